/*
 * One running count picks the slot to fill and tells the dump where the oldest line sits.
 */
#include "core/LogRing.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace sp {

namespace {

void WriteAll(int fd, const char* text, std::size_t size) noexcept {
  while (size > 0) {
    // One call may take only part of the text.
    const ssize_t n = ::write(fd, text, size);
    if (n <= 0) return;
    text += n;
    size -= static_cast<std::size_t>(n);
  }
}

} // namespace

void LogRing::Add(std::string_view line) noexcept {
  const std::uint64_t index = added_.load(std::memory_order_relaxed);
  char* slot = lines_[index % kLines];
  // Leaves room for the terminator: a 300-byte line keeps 255.
  const std::size_t n = std::min(line.size(), kLineBytes - 1);
  std::memcpy(slot, line.data(), n);
  slot[n] = '\0';
  // Published last, so the new count is never seen before its text.
  added_.store(index + 1, std::memory_order_release);
}

void LogRing::WriteTo(int fd) const noexcept {
  const std::uint64_t added = added_.load(std::memory_order_acquire);
  // After 53 lines this is 3: slots 3 to 49 go out, then 0 to 2.
  const std::uint64_t first = added > kLines ? added - kLines : 0;
  for (std::uint64_t i = first; i < added; ++i) {
    const char* slot = lines_[i % kLines];
    std::size_t n = 0;
    while (n < kLineBytes && slot[n] != '\0') ++n;
    WriteAll(fd, slot, n);
    WriteAll(fd, "\n", 1);
  }
}

} // namespace sp
