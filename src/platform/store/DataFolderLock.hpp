#pragma once
// One owner per data folder: an exclusive flock on a file in the folder, held for as long as
// the object lives. The holder's process id is written into the file, so a second process can
// say who owns the folder. The kernel drops the lock when its holder ends, however it ends.

#include <filesystem>
#include <string>

namespace sp {

class DataFolderLock {
public:
  // The lock file's name inside the data folder.
  static constexpr const char* kFileName = "strikepoint.lock";

  // Tries once to take the lock (never waits).
  explicit DataFolderLock(const std::filesystem::path& folder);
  // Releases the lock.
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // Another process holds the folder: this one must not write to it.
  [[nodiscard]] bool Taken() const { return taken_; }
  // The process id the owner wrote into the lock file (0 when it cannot be read).
  [[nodiscard]] long Owner() const { return owner_; }
  // Why no lock is held although the folder is not taken (no folder, a file system without
  // locks); empty when the lock is held or taken by another.
  [[nodiscard]] const std::string& Problem() const { return problem_; }

private:
  int fd_ = -1;
  bool taken_ = false;
  long owner_ = 0;
  std::string problem_;
};

} // namespace sp
