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
  // The whole regular file when it holds at most maxBytes (every caller names the cap of its
  // kind of file); false with the reason in error.
  static bool ReadAll(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes, std::string& error,
                      std::size_t maxBytes);
};

} // namespace sp::web
