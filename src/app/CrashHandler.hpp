#pragma once
// What a crash leaves behind: on SIGSEGV, SIGABRT, SIGFPE or SIGBUS the game writes a report
// (the signal, a symbolised backtrace, the version and build, the last log lines) to a new
// file in the crash folder, names the file on standard error and then dies of the same
// signal, so the exit status says what happened.

#include <filesystem>

namespace app {

// Log lines a report carries.
inline constexpr std::size_t kCrashLogLines = 50;

// Where reports go: $XDG_STATE_HOME/strikepoint/crashes, or ~/.local/state/strikepoint/crashes.
[[nodiscard]] std::filesystem::path DefaultCrashDir();
// Catch the four signals from now on, writing reports into `folder` (made when a crash needs it).
// Calling it again moves the folder.
void InstallCrashHandler(const std::filesystem::path& folder);

} // namespace app
