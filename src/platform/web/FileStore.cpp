/*
 * Writes and reads whole files, reporting failure through the return value and a message:
 * WriteAtomic fills a sibling temporary file and renames it, and ReadAll checks the size before it
 * allocates.
 */
#include "web/FileStore.hpp"

#include <cstring>
#include <fstream>

namespace sp::web {

bool FileStore::WriteAtomic(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
                            std::string& error) {
  std::error_code ec;
  // A failure here is not reported by itself; opening the temporary file below then fails and
  // gives the message.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::filesystem::path temp = path;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      error = "cannot write " + temp.string() + ": " + std::strerror(errno);
      return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Pushes buffered bytes out, so a full disk shows in the stream state before the rename.
    out.flush();
    if (!out) {
      error = "writing " + temp.string() + " failed";
      out.close();
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  // The scope above has closed the stream, and the temporary file shares the target's folder, so
  // this is a plain rename.
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    error = "cannot move " + temp.string() + " into place: " + ec.message();
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

bool FileStore::ReadAll(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes, std::string& error,
                        std::uintmax_t maxBytes) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    error = "cannot read " + path.string() + ": " + ec.message();
    return false;
  }
  // Exactly maxBytes is accepted.
  if (size > maxBytes) {
    error = path.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  bytes.resize(static_cast<std::size_t>(size));
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    error = "cannot read " + path.string();
    return false;
  }
  return true;
}

} // namespace sp::web
