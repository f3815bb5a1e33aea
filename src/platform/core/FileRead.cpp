#include "core/FileRead.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace sp {

namespace {
// Bytes asked of the system per read call.
constexpr std::size_t kChunkBytes = 64 * 1024;

// Closes the descriptor on every way out.
class Descriptor {
public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  [[nodiscard]] int get() const { return fd_; }

private:
  int fd_;
};
} // namespace

FileReadResult ReadFileCapped(const std::filesystem::path& file, std::size_t maxBytes, std::string& text,
                              std::string& error) {
  text.clear();
  error.clear();
  // Non-blocking, so opening a named pipe cannot hang the game; it is refused below.
  const Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) {
    if (errno == ENOENT) return FileReadResult::Missing;
    error = std::strerror(errno);
    return FileReadResult::Failed;
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    error = std::strerror(errno);
    return FileReadResult::Failed;
  }
  if (S_ISDIR(info.st_mode)) {
    error = "is a folder, not a file";
    return FileReadResult::Failed;
  }
  if (!S_ISREG(info.st_mode)) {
    error = "is not a regular file";
    return FileReadResult::Failed;
  }
  const auto tooLarge = [&] {
    error = fmt::format("is larger than the {} bytes allowed for it", maxBytes);
    text.clear();
    return FileReadResult::Failed;
  };
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return tooLarge();
  text.reserve(static_cast<std::size_t>(info.st_size));
  // The file may grow while it is read: one byte past the cap is enough to refuse it.
  char chunk[kChunkBytes];
  while (true) {
    const std::size_t want = std::min(kChunkBytes, maxBytes + 1 - text.size());
    const ssize_t got = ::read(fd.get(), chunk, want);
    if (got < 0) {
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      text.clear();
      return FileReadResult::Failed;
    }
    if (got == 0) break;
    text.append(chunk, static_cast<std::size_t>(got));
    if (text.size() > maxBytes) return tooLarge();
  }
  return FileReadResult::Ok;
}

} // namespace sp
