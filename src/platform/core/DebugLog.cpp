/*
 * Formats each line by severity, then under one mutex hands it to an spdlog logger, a crash ring
 * and a bounded history. The sinks are fixed when a logger is built, so attaching or detaching the
 * file or switching stderr changes the settings and rebuilds the logger. Queries read only the
 * history.
 */
#include "core/DebugLog.hpp"

#include <spdlog/logger.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

namespace sp {

DebugLog& DebugLog::Get() {
  static DebugLog log;
  return log;
}

// Needs no lock: other threads cannot reach the static object until its construction ends.
DebugLog::DebugLog() { Rebuild(); }

// Called with mutex_ held: one logger with the sinks that are switched on.
void DebugLog::Rebuild() {
  std::vector<spdlog::sink_ptr> sinks;
  if (stderrOn_) sinks.push_back(std::make_shared<spdlog::sinks::stderr_sink_mt>());
  if (!file_.empty()) {
    try {
      sinks.push_back(
          std::make_shared<spdlog::sinks::rotating_file_sink_mt>(file_.string(), fileMaxBytes_, kKeptFiles));
    } catch (const std::exception& e) {
      // Goes straight into the history, because Write would lock mutex_ a second time. Clearing
      // file_ then keeps later rebuilds from retrying the path.
      history_.push_back(fmt::format("[error] cannot open log file {}: {}", file_.string(), e.what()));
      file_.clear();
    }
  }
  logger_ = std::make_shared<spdlog::logger>("strikepoint", sinks.begin(), sinks.end());
  logger_->set_pattern("%v");
  // Write logs every severity at info level, so this flushes after each line.
  logger_->flush_on(spdlog::level::info);
}

void DebugLog::Write(LogLevel level, std::string_view text) {
  std::string line;
  switch (level) {
    case LogLevel::Info:
      line = std::string(text);
      break;
    case LogLevel::Warning:
      line = fmt::format("[warning] {}", text);
      break;
    case LogLevel::Error:
      line = fmt::format("[error] {}", text);
      break;
  }
  std::lock_guard lock(mutex_);
  logger_->info(line);
  ring_.Add(line);
  history_.push_back(std::move(line));
  if (history_.size() > kHistoryLines) history_.pop_front();
}

void DebugLog::AttachFile(const std::filesystem::path& file, std::size_t maxBytes) {
  std::lock_guard lock(mutex_);
  fileMaxBytes_ = maxBytes;
  // A failure here does not throw; opening the file in Rebuild decides the outcome.
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  file_ = file;
  Rebuild();
}

void DebugLog::DetachFile() {
  std::lock_guard lock(mutex_);
  file_.clear();
  Rebuild();
}

void DebugLog::SetStderr(bool on) {
  std::lock_guard lock(mutex_);
  // An unchanged setting must not open the log file again.
  if (stderrOn_ == on) return;
  stderrOn_ = on;
  Rebuild();
}

bool DebugLog::StderrOn() const {
  std::lock_guard lock(mutex_);
  return stderrOn_;
}

std::vector<std::string> DebugLog::Last(std::size_t n) const {
  std::lock_guard lock(mutex_);
  // Keeps the iterator in range: asking for 10 of 3 lines returns all 3.
  n = std::min(n, history_.size());
  return {history_.end() - static_cast<std::ptrdiff_t>(n), history_.end()};
}

bool DebugLog::TryLast(std::size_t n, std::vector<std::string>& out) const {
  std::unique_lock lock(mutex_, std::try_to_lock);
  // out is left untouched here.
  if (!lock.owns_lock()) return false;
  n = std::min(n, history_.size());
  out.assign(history_.end() - static_cast<std::ptrdiff_t>(n), history_.end());
  return true;
}

// Counts lines, not occurrences: a line holding the text twice adds one.
std::size_t DebugLog::CountContaining(std::string_view text) const {
  std::lock_guard lock(mutex_);
  std::size_t count = 0;
  for (const auto& line : history_)
    if (line.find(text) != std::string::npos) ++count;
  return count;
}

void DebugLog::ClearHistory() {
  std::lock_guard lock(mutex_);
  history_.clear();
}

} // namespace sp
