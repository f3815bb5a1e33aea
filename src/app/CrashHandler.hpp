#pragma once
// What a crash leaves behind: on SIGSEGV, SIGABRT, SIGFPE or SIGBUS the game writes a report
// (the signal, the version and build, the backtrace as raw frame addresses with the names the
// dynamic symbol table gives, the process's memory map, the last log lines) to a new file in
// the crash folder, names the file on standard error and then dies of the same signal, so the
// exit status says what happened.
//
// The handler does only async-signal-safe work: everything it needs is prepared in fixed
// buffers at installation, it never allocates or takes a lock (a crash inside malloc cannot
// hang it), and an alarm ends the process should the handler itself stall. Names and source
// lines are resolved afterwards from the report: `scripts/symbolize REPORT`.

#include <cstddef>
#include <filesystem>

namespace app {

// Log lines a report carries.
inline constexpr std::size_t kCrashLogLines = 50;
// Seconds the handler may take before the alarm ends the process.
inline constexpr unsigned kCrashHandlerSeconds = 5;

// Where reports go: $XDG_STATE_HOME/strikepoint/crashes, or ~/.local/state/strikepoint/crashes;
// empty when neither names an absolute folder (then reports go to standard error).
[[nodiscard]] std::filesystem::path DefaultCrashDir();
// Catch the four signals from now on, writing reports into `folder` (made when a crash needs it;
// empty: standard error). Calling it again moves the folder.
void InstallCrashHandler(const std::filesystem::path& folder);

} // namespace app
