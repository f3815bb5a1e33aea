#pragma once
// The last log lines in fixed storage, for the crash handler: adding copies into a slot of a
// ring (no allocation), and writing them out needs nothing but write(2), so it is safe inside
// a signal handler. A line being added at the moment of a crash may show half-written.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sp {

class LogRing {
public:
  // Lines kept; older ones are overwritten.
  static constexpr std::size_t kLines = 50;
  // Bytes kept of each line (a longer line is cut).
  static constexpr std::size_t kLineBytes = 256;

  // Keep the line (callers serialise Add among themselves; the log does it under its lock).
  void Add(std::string_view line) noexcept;
  // Write the kept lines to the file descriptor, oldest first, one per line; async-signal-safe.
  void WriteTo(int fd) const noexcept;

private:
  char lines_[kLines][kLineBytes] = {};
  std::atomic<std::uint64_t> added_{0};
};

} // namespace sp
