#pragma once
// The engine's debug log: free text lines sent to stderr, to a file under the data folder and
// to an in-memory history that the automation console reads. Safe to call from any thread.

#include <fmt/format.h>

#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/LogRing.hpp"

namespace spdlog {
class logger;
}

namespace sp {

// Severity of a log line; it decides the prefix and nothing else.
enum class LogLevel { Info, Warning, Error };

class DebugLog {
public:
  // Lines the history keeps; older ones fall out (log.count counts within this window).
  static constexpr std::size_t kHistoryLines = 100000;
  // The log file is moved aside once it would grow past this size ("x.log" -> "x.1.log").
  static constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;
  // Older log files kept beside the current one ("x.1.log" is the newest, then "x.2.log", ...).
  static constexpr std::size_t kKeptFiles = 3;

  // The process-wide log.
  static DebugLog& Get();

  // Write one line (a line break inside the text is kept as it is).
  void Write(LogLevel level, std::string_view text);
  // Also write every later line to this file (appending, rotated at maxBytes); replaces
  // an earlier file sink.
  void AttachFile(const std::filesystem::path& file, std::size_t maxBytes = kMaxFileBytes);
  // Stop writing to the file sink.
  void DetachFile();
  // Whether lines go to standard error (tests mute expected errors with this).
  void SetStderr(bool on);
  [[nodiscard]] bool StderrOn() const;

  // The last n lines of the history, oldest first.
  [[nodiscard]] std::vector<std::string> Last(std::size_t n) const;
  // As Last, but answers false at once when another thread (or the crashed code) holds the
  // log; for the crash handler, which must not wait.
  [[nodiscard]] bool TryLast(std::size_t n, std::vector<std::string>& out) const;
  // The last lines in fixed storage, for a crash report (see LogRing).
  [[nodiscard]] const LogRing& ring() const { return ring_; }
  // How many lines of the history contain the text.
  [[nodiscard]] std::size_t CountContaining(std::string_view text) const;
  // Forget the history (a fresh engine in tests).
  void ClearHistory();

private:
  DebugLog();
  void Rebuild();

  mutable std::mutex mutex_;
  std::deque<std::string> history_;
  LogRing ring_; // written under mutex_, read without it by the crash handler
  std::shared_ptr<spdlog::logger> logger_;
  bool stderrOn_ = true;
  std::filesystem::path file_;
  std::size_t fileMaxBytes_ = kMaxFileBytes;
};

// Mutes standard error for the lifetime of the guard; history and file still receive lines.
class ScopedLogMute {
public:
  ScopedLogMute() : was_(DebugLog::Get().StderrOn()) { DebugLog::Get().SetStderr(false); }
  ~ScopedLogMute() { DebugLog::Get().SetStderr(was_); }
  ScopedLogMute(const ScopedLogMute&) = delete;
  ScopedLogMute& operator=(const ScopedLogMute&) = delete;

private:
  bool was_;
};

template <class... A>
void Log(fmt::format_string<A...> format, A&&... args) {
  DebugLog::Get().Write(LogLevel::Info, fmt::format(format, std::forward<A>(args)...));
}
template <class... A>
void LogWarning(fmt::format_string<A...> format, A&&... args) {
  DebugLog::Get().Write(LogLevel::Warning, fmt::format(format, std::forward<A>(args)...));
}
template <class... A>
void LogError(fmt::format_string<A...> format, A&&... args) {
  DebugLog::Get().Write(LogLevel::Error, fmt::format(format, std::forward<A>(args)...));
}

} // namespace sp
