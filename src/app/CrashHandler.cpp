#include "app/CrashHandler.hpp"

#if defined(__EMSCRIPTEN__)
// The browser keeps no backtraces of its own: a report there has the rest without frames.
static int backtrace(void** /*frames*/, int /*size*/) { return 0; }
static void backtrace_symbols_fd(void* const* /*frames*/, int /*count*/, int /*fd*/) {}
#else
#include <execinfo.h>
#endif
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "app/BuildPaths.hpp"
#include "app/DemoRecorder.hpp"
#include "core/DebugLog.hpp"

namespace app {

namespace {
// Frames the backtrace keeps (deep recursion is cut here).
constexpr int kMaxFrames = 128;
// The handler runs on a stack of its own, so a stack overflow can still be reported.
constexpr std::size_t kAltStackSize = 64 * 1024;
constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGBUS};
constexpr std::size_t kPathBytes = 4096;

// Set up before any crash, so the handler has nothing to allocate.
char gFolder[kPathBytes] = {};
char gVersion[512] = {};
// The first thread in the handler writes the report; a later one waits for the end.
std::atomic<bool> gCrashing{false};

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

void Put(int fd, const char* text, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, text, size);
    if (n <= 0) return;
    text += n;
    size -= static_cast<std::size_t>(n);
  }
}

void Put(int fd, const char* text) { Put(fd, text, std::strlen(text)); }

// A small text built in a fixed buffer (no formatting library: none is signal-safe).
class Line {
public:
  Line& operator<<(const char* text) {
    while (*text && size_ < sizeof text_ - 1) text_[size_++] = *text++;
    text_[size_] = '\0';
    return *this;
  }
  // An unsigned number in the base, padded with zeros to width digits.
  Line& Num(std::uint64_t v, unsigned base = 10, int width = 1) {
    char digits[24];
    int n = 0;
    do {
      digits[n++] = "0123456789abcdef"[v % base];
      v /= base;
    } while (v > 0 && n < 24);
    while (n < width && n < 24) digits[n++] = '0';
    while (n > 0 && size_ < sizeof text_ - 1) text_[size_++] = digits[--n];
    text_[size_] = '\0';
    return *this;
  }
  [[nodiscard]] const char* c_str() const { return text_; }
  // Keep only the first n characters.
  void Truncate(std::size_t n) {
    size_ = std::min(size_, n);
    text_[size_] = '\0';
  }
  void WriteTo(int fd) const { Put(fd, text_, size_); }

private:
  char text_[kPathBytes + 128] = {};
  std::size_t size_ = 0;
};

// The UTC calendar date and time of a count of seconds (days to civil date, without the C
// library's time functions, which may lock).
struct Utc {
  std::int64_t year;
  unsigned month, day, hour, minute, second;
};

Utc ToUtc(std::int64_t seconds) {
  std::int64_t days = seconds / 86400;
  std::int64_t rest = seconds % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto doe = static_cast<unsigned>(days - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0),
          m,
          d,
          static_cast<unsigned>(rest / 3600),
          static_cast<unsigned>(rest / 60 % 60),
          static_cast<unsigned>(rest % 60)};
}

Utc Now() {
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  return ToUtc(ts.tv_sec);
}

// The process's memory map, so the raw frame addresses can be resolved afterwards.
void CopyMaps(int fd) {
  const int maps = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (maps < 0) {
    Put(fd, "(no memory map)\n");
    return;
  }
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(maps, buffer, sizeof buffer);
    if (n <= 0) break;
    Put(fd, buffer, static_cast<std::size_t>(n));
  }
  ::close(maps);
}

// Copy the demo being recorded, as far as it has been written, to `to` with nothing but system
// calls; false when there is none or it cannot be copied.
bool KeepDemo(const char* to) {
  const char* from = RecordingDemoPath();
  if (!from) return false;
  const int in = ::open(from, O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  const int out = ::open(to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (out < 0) {
    ::close(in);
    return false;
  }
  char buffer[4096];
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    if (::write(out, buffer, static_cast<std::size_t>(n)) != n) {
      ok = false;
      break;
    }
  }
  ::close(in);
  ::close(out);
  return ok;
}

// demo: the copy of the running game's demo beside the report, or null.
void WriteReport(int fd, int sig, const char* demo = nullptr) {
  const Utc t = Now();
  Line head;
  head << "Strikepoint crash report\nsignal: ";
  head.Num(static_cast<std::uint64_t>(sig)) << " " << SignalName(sig) << "\nversion: " << gVersion << "\ntime: ";
  head.Num(static_cast<std::uint64_t>(t.year), 10, 4) << "-";
  head.Num(t.month, 10, 2) << "-";
  head.Num(t.day, 10, 2) << " ";
  head.Num(t.hour, 10, 2) << ":";
  head.Num(t.minute, 10, 2) << ":";
  head.Num(t.second, 10, 2) << " UTC\npid: ";
  head.Num(static_cast<std::uint64_t>(::getpid())) << "\n";
  if (demo) head << "demo: " << demo << " (strikepoint --replay " << demo << " plays the game up to the crash)\n";
  head << "\nbacktrace:\n";
  head.WriteTo(fd);

  void* frames[kMaxFrames];
  const int count = ::backtrace(frames, kMaxFrames);
  ::backtrace_symbols_fd(frames, count, fd);
  Put(fd, "\nframes:\n");
  for (int i = 0; i < count; ++i) {
    Line frame;
    frame << "#";
    frame.Num(static_cast<std::uint64_t>(i)) << " 0x";
    frame.Num(reinterpret_cast<std::uintptr_t>(frames[i]), 16) << "\n";
    frame.WriteTo(fd);
  }
  Put(fd, "(scripts/symbolize REPORT names the functions and source lines of these frames)\n\nmaps:\n");
  CopyMaps(fd);
  Line tail;
  tail << "\nlast ";
  tail.Num(kCrashLogLines) << " log lines:\n";
  tail.WriteTo(fd);
  sp::DebugLog::Get().ring().WriteTo(fd);
}

// mkdir -p with nothing but system calls, so nothing is made on disk until a crash needs it.
void MakeFolders(const char* folder) {
  char partial[kPathBytes];
  const std::size_t n = ::strnlen(folder, sizeof partial - 1);
  for (std::size_t i = 1; i <= n; ++i) {
    if (i == n || folder[i] == '/') {
      std::memcpy(partial, folder, i);
      partial[i] = '\0';
      ::mkdir(partial, 0700);
    }
  }
}

void OnSignal(int sig) {
  if (gCrashing.exchange(true)) {
    // Another thread is writing the report and will end the process (or its alarm will).
    for (;;) ::pause();
  }
  // Should anything below stall, the alarm's default action ends the process.
  struct sigaction alarmDefault {};
  alarmDefault.sa_handler = SIG_DFL;
  sigemptyset(&alarmDefault.sa_mask);
  ::sigaction(SIGALRM, &alarmDefault, nullptr);
  sigset_t alarmOnly;
  sigemptyset(&alarmOnly);
  sigaddset(&alarmOnly, SIGALRM);
  ::pthread_sigmask(SIG_UNBLOCK, &alarmOnly, nullptr);
  ::alarm(kCrashHandlerSeconds);

  int fd = -1;
  Line path;
  if (gFolder[0] != '\0') {
    MakeFolders(gFolder);
    const Utc t = Now();
    path << gFolder << "/crash-";
    path.Num(static_cast<std::uint64_t>(t.year), 10, 4);
    path.Num(t.month, 10, 2);
    path.Num(t.day, 10, 2) << "-";
    path.Num(t.hour, 10, 2);
    path.Num(t.minute, 10, 2);
    path.Num(t.second, 10, 2) << "-";
    path.Num(static_cast<std::uint64_t>(::getpid())) << ".txt";
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  }
  if (fd >= 0) {
    // The demo so far, beside the report under the same name, so the crash can be replayed.
    Line demo;
    const std::size_t stem = ::strnlen(path.c_str(), kPathBytes) - 4; // without ".txt"
    demo << path.c_str();
    demo.Truncate(stem);
    demo << ".demo";
    const bool kept = KeepDemo(demo.c_str());
    WriteReport(fd, sig, kept ? demo.c_str() : nullptr);
    ::close(fd);
    Put(STDERR_FILENO, "strikepoint: crashed; the report is in ");
    Put(STDERR_FILENO, path.c_str());
    Put(STDERR_FILENO, "\n");
  } else {
    Put(STDERR_FILENO, "strikepoint: crashed; no report could be written, here it is:\n");
    WriteReport(STDERR_FILENO, sig);
  }
  // The handler was reset on entry: the same signal, unblocked, now ends the process with its
  // status. Should it not (a fault's signal raised by hand), the exit still ends it.
  sigset_t self;
  sigemptyset(&self);
  sigaddset(&self, sig);
  ::pthread_sigmask(SIG_UNBLOCK, &self, nullptr);
  ::raise(sig);
  ::_exit(128 + sig);
}

void Copy(char* to, std::size_t size, const std::string& from) {
  const std::size_t n = std::min(from.size(), size - 1);
  std::memcpy(to, from.data(), n);
  to[n] = '\0';
}
} // namespace

std::filesystem::path DefaultCrashDir() {
  if (const char* v = std::getenv("XDG_STATE_HOME"); v && *v == '/')
    return std::filesystem::path(v) / "strikepoint" / "crashes";
  if (const char* home = std::getenv("HOME"); home && *home == '/')
    return std::filesystem::path(home) / ".local/state/strikepoint/crashes";
  return {};
}

void InstallCrashHandler(const std::filesystem::path& folder) {
  // A folder too long for the buffer would write elsewhere: such reports go to standard error.
  const std::string f = folder.string();
  Copy(gFolder, sizeof gFolder, f.size() < kPathBytes - 64 ? f : std::string());
  Copy(gVersion, sizeof gVersion, std::string(GameVersion()) + " (" + GameBuild() + ")");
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
  // While the report is written, the other crash signals wait: one report, then the end.
  sigemptyset(&action.sa_mask);
  for (int sig : kSignals) sigaddset(&action.sa_mask, sig);
  for (int sig : kSignals) ::sigaction(sig, &action, nullptr);
}

} // namespace app
