/*
 * Opens the lock file, tries a non-blocking flock and keeps the descriptor open as the lock
 * itself. On failure it records either the owner or the problem.
 */
#include "store/DataFolderLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace sp {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
  std::error_code ec;
  // The error is ignored because a missing folder makes the open below fail.
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path file = folder / kFileName;
  // O_CLOEXEC stops an exec'd child from inheriting the descriptor and prolonging the lock.
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) {
    problem_ = "cannot open " + file.string() + ": " + std::strerror(errno);
    return;
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    if (err == EWOULDBLOCK) {
      taken_ = true;
      char text[32] = {};
      const ssize_t n = ::pread(fd_, text, sizeof text - 1, 0);
      if (n > 0) owner_ = std::strtol(text, nullptr, 10);
    } else {
      problem_ = "cannot lock " + file.string() + ": " + std::strerror(err);
    }
    ::close(fd_);
    fd_ = -1;
    return;
  }
  const std::string pid = std::to_string(::getpid()) + "\n";
  // Written only once locked, so a refused process leaves the owner's id intact.
  if (::ftruncate(fd_, 0) == 0) (void)!::pwrite(fd_, pid.data(), pid.size(), 0);
}

DataFolderLock::~DataFolderLock() {
  // Closing the descriptor releases the lock; the file stays (removing it would race the next owner).
  if (fd_ >= 0) ::close(fd_);
}

} // namespace sp
