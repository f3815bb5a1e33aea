#include "app/CrashHandler.hpp"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "app/BuildPaths.hpp"
#include "core/DebugLog.hpp"

namespace app {

namespace {
// Frames the backtrace keeps (deep recursion is cut here).
constexpr int kMaxFrames = 128;
// The handler runs on a stack of its own, so a stack overflow can still be reported.
constexpr std::size_t kAltStackSize = 64 * 1024;
constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGBUS};

// Set up before any crash: a crash must not have to allocate to know where to write.
std::string gFolder;
std::string gVersion;

const char* SignalName(int sig) {
  switch (sig) {
    case SIGSEGV:
      return "SIGSEGV (invalid memory access)";
    case SIGABRT:
      return "SIGABRT (abort)";
    case SIGFPE:
      return "SIGFPE (arithmetic error)";
    case SIGBUS:
      return "SIGBUS (bus error)";
    default:
      return "unknown signal";
  }
}

void Put(int fd, const char* text) {
  std::size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t n = ::write(fd, text, left);
    if (n <= 0) return;
    text += n;
    left -= static_cast<std::size_t>(n);
  }
}

// One frame as "#3 0x55d0c1 app::Game::Game(...) + 0x2a (/usr/bin/strikepoint)". The
// demangler allocates; after a crash that is a risk worth taking for a readable report.
void PutFrame(int fd, int index, void* address) {
  char line[1024];
  Dl_info info{};
  if (::dladdr(address, &info) && info.dli_fname) {
    const char* name = info.dli_sname;
    char* demangled = nullptr;
    if (name) {
      int status = 0;
      demangled = abi::__cxa_demangle(name, nullptr, nullptr, &status);
      if (status == 0 && demangled) name = demangled;
    }
    const auto offset = static_cast<unsigned long>(
        static_cast<char*>(address) - static_cast<char*>(name && info.dli_saddr ? info.dli_saddr : info.dli_fbase));
    std::snprintf(line, sizeof line, "#%-3d %p %s + 0x%lx (%s)\n", index, address, name ? name : "??", offset,
                  info.dli_fname);
    std::free(demangled);
  } else {
    std::snprintf(line, sizeof line, "#%-3d %p ??\n", index, address);
  }
  Put(fd, line);
}

void WriteReport(int fd, int sig) {
  char line[512];
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char when[64];
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S UTC", &utc);
  std::snprintf(line, sizeof line, "Strikepoint crash report\nsignal: %d %s\nversion: %s\ntime: %s\npid: %d\n\n", sig,
                SignalName(sig), gVersion.c_str(), when, static_cast<int>(::getpid()));
  Put(fd, line);
  Put(fd, "backtrace:\n");
  void* frames[kMaxFrames];
  const int count = ::backtrace(frames, kMaxFrames);
  for (int i = 0; i < count; ++i) PutFrame(fd, i, frames[i]);
  Put(fd, "(frames shown as ?? are internal functions: addr2line -Cfe FILE OFFSET names them)\n");
  std::snprintf(line, sizeof line, "\nlast %zu log lines:\n", kCrashLogLines);
  Put(fd, line);
  std::vector<std::string> lines;
  if (sp::DebugLog::Get().TryLast(kCrashLogLines, lines)) {
    for (const std::string& l : lines) {
      Put(fd, l.c_str());
      Put(fd, "\n");
    }
  } else {
    Put(fd, "(the log was busy when the game crashed)\n");
  }
}

// mkdir -p with nothing but system calls, so nothing is made on disk until a crash needs it.
void MakeFolders(const std::string& folder) {
  char partial[4096];
  const std::size_t n = std::min(folder.size(), sizeof partial - 1);
  for (std::size_t i = 1; i <= n; ++i) {
    if (i == n || folder[i] == '/') {
      std::memcpy(partial, folder.data(), i);
      partial[i] = '\0';
      ::mkdir(partial, 0700);
    }
  }
}

void OnSignal(int sig) {
  MakeFolders(gFolder);
  char path[4096];
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  std::snprintf(path, sizeof path, "%s/crash-%s-%d.txt", gFolder.c_str(), stamp, static_cast<int>(::getpid()));
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) {
    WriteReport(fd, sig);
    ::close(fd);
    Put(STDERR_FILENO, "strikepoint: crashed; the report is in ");
    Put(STDERR_FILENO, path);
    Put(STDERR_FILENO, "\n");
  } else {
    Put(STDERR_FILENO, "strikepoint: crashed; no report could be written, here it is:\n");
    WriteReport(STDERR_FILENO, sig);
  }
  // The handler was reset on entry: the same signal now ends the process with its status.
  std::raise(sig);
}
} // namespace

std::filesystem::path DefaultCrashDir() {
  if (const char* v = std::getenv("XDG_STATE_HOME"); v && *v)
    return std::filesystem::path(v) / "strikepoint" / "crashes";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local/state/strikepoint/crashes";
  return std::filesystem::temp_directory_path() / "strikepoint" / "crashes";
}

void InstallCrashHandler(const std::filesystem::path& folder) {
  gFolder = folder.string();
  gVersion = std::string(GameVersion()) + " (" + GameBuild() + ")";
  // Load what backtrace() needs now; the first call may allocate and open libgcc.
  void* warm[1];
  (void)::backtrace(warm, 1);

  static std::vector<char> altStack(kAltStackSize);
  stack_t ss{};
  ss.ss_sp = altStack.data();
  ss.ss_size = altStack.size();
  ::sigaltstack(&ss, nullptr);
  struct sigaction action {};
  action.sa_handler = OnSignal;
  action.sa_flags = SA_RESETHAND | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int sig : kSignals) ::sigaction(sig, &action, nullptr);
}

} // namespace app
