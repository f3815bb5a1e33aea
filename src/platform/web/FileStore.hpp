#pragma once
// Whole-file reads and writes for caches and saved pictures. A write goes to a temporary file
// beside the target and is renamed over it, so a crash never leaves half a file in place.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sp::web {

class FileStore {
public:
  // Replace the file with the bytes; false with the reason in error.
  static bool WriteAtomic(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
                          std::string& error);
  // The whole file, at most maxBytes; false with the reason in error.
  static bool ReadAll(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes, std::string& error,
                      std::uintmax_t maxBytes = UINTMAX_MAX);
};

} // namespace sp::web
