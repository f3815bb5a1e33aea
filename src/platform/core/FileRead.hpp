#pragma once
// Whole-file reads of the game's data files with a size cap fitting each kind of file, so a
// file that is a folder, a device (a link to /dev/zero) or far too large is refused with a
// reason instead of being read without bound or stopping the game.

#include <cstddef>
#include <filesystem>
#include <string>

namespace sp {

// How a capped read ended.
enum class FileReadResult { Ok, Missing, Failed };

// Reads the regular file (links followed) into `text` when it holds at most maxBytes.
// Missing: the file does not exist; Failed: `error` says why (a folder, not a regular file,
// too large, unreadable). Never throws.
[[nodiscard]] FileReadResult ReadFileCapped(const std::filesystem::path& file, std::size_t maxBytes, std::string& text,
                                            std::string& error);

} // namespace sp
