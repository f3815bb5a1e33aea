/*
 * Moves whole files between memory and disk, reporting failure as false plus a message that names
 * the path.
 */
#include "web/FileStore.hpp"

#include <cstring>
#include <fstream>

#include "core/FileRead.hpp"

namespace sp::web {

bool FileStore::WriteAtomic(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
                            std::string& error) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::filesystem::path temp = path;
  // Appends to the file name, so index.json is first written as index.json.tmp in the same folder.
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      error = "cannot write " + temp.string() + ": " + std::strerror(errno);
      return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Pushes buffered bytes out now, so that a write error shows in the check below.
    out.flush();
    if (!out) {
      error = "writing " + temp.string() + " failed";
      out.close();
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  // The stream was closed by the end of its block, so the complete file is what gets moved.
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    error = "cannot move " + temp.string() + " into place: " + ec.message();
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

bool FileStore::ReadAll(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes, std::string& error,
                        std::size_t maxBytes) {
  std::string text, why;
  const FileReadResult read = ReadFileCapped(path, maxBytes, text, why);
  if (read != FileReadResult::Ok) {
    error = path.string() + (read == FileReadResult::Missing ? ": no such file" : ": " + why);
    return false;
  }
  // Reached only after a successful read; on failure the caller's bytes keep their old content.
  bytes.assign(text.begin(), text.end());
  return true;
}

} // namespace sp::web
