// A crash in a child process leaves a report: the signal, a backtrace that names functions,
// the version and the last log lines; the path goes to standard error and the child dies of
// the same signal. Signals that arrive while the child is busy in the allocator (or a second
// one while the report is written) still leave one report and an ended process.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "app/BuildPaths.hpp"
#include "app/CrashHandler.hpp"
#include "core/DebugLog.hpp"
#include "support/EngineFixture.hpp"
#include "support/SourcePaths.hpp"

// Exported and never inlined, so the backtrace has a name of ours to show.
[[gnu::noinline]] void CrashingStrikepointFrame(int sig) {
  // Logged before the signal is raised, so it is the newest line in the log tail that the report
  // has to carry.
  sp::Log("about to crash with signal {}", sig);
  std::raise(sig);
}

namespace {

// A file that cannot be opened reads as an empty string, so the text searches on it fail instead
// of throwing.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(CrashHandlerTest, EachSignalLeavesAReportAndTheSameExitStatus) {
  for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS}) {
    SCOPED_TRACE("signal " + std::to_string(sig));
    sptest::TempDir dir;
    // The test creates none of these directories, so a report can only appear if the handler side
    // makes the whole path.
    const auto folder = dir.path() / "state" / "strikepoint" / "crashes";
    const auto errFile = dir.path() / "stderr.txt";
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // Opened and put on descriptor 2 in the child only, so the parent's own standard error stays
      // where it was.
      const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(err, 2);
      app::InstallCrashHandler(folder);
      for (int i = 0; i < 60; ++i) sp::Log("log line {}", i);
      CrashingStrikepointFrame(sig);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A child that survives the raise reaches _exit(0) and fails here. The assertion leaves the
    // whole test, so the remaining signals are not tried.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child should die of the signal, status " << status;
    EXPECT_EQ(WTERMSIG(status), sig);

    std::vector<std::filesystem::path> reports;
    if (std::filesystem::exists(folder))
      for (const auto& e : std::filesystem::directory_iterator(folder)) reports.push_back(e.path());
    // Fatal, because reports[0] is read below.
    ASSERT_EQ(reports.size(), 1u);
    const std::string err = ReadAll(errFile);
    EXPECT_NE(err.find(reports[0].string()), std::string::npos) << err;
    const std::string report = ReadAll(reports[0]);
    EXPECT_NE(report.find("signal: " + std::to_string(sig)), std::string::npos) << report;
    EXPECT_NE(report.find(std::string("version: ") + app::GameVersion()), std::string::npos);
    // The bare name is enough here, as it is also contained in the mangled symbol.
    EXPECT_NE(report.find("CrashingStrikepointFrame"), std::string::npos) << "a symbolised backtrace:\n" << report;
    EXPECT_NE(report.find("about to crash with signal"), std::string::npos);
    EXPECT_NE(report.find("log line 59"), std::string::npos);
    EXPECT_EQ(report.find("log line 8\n"), std::string::npos) << "only the last 50 lines";
  }
}

// A missing folder gives an empty list, where directory_iterator alone would throw. Every entry
// counts, whatever its name, so a stray second file fails the checks for exactly one report.
std::vector<std::filesystem::path> ReportsIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> reports;
  if (std::filesystem::exists(folder))
    for (const auto& e : std::filesystem::directory_iterator(folder)) reports.push_back(e.path());
  return reports;
}

// A child that keeps its allocator and its log busy on three threads until a signal ends it;
// it writes one byte to `ready` once the handler is in place.
[[noreturn]] void BusyChild(const std::filesystem::path& folder, int ready) {
  const int null = ::open("/dev/null", O_WRONLY);
  ::dup2(null, 2);
  sp::DebugLog::Get().SetStderr(false);
  app::InstallCrashHandler(folder);
  // Each round replaces one of 64 kept strings, freeing the old one, and then does a malloc and
  // free of 1 to 65536 bytes. Every 64th round also logs, so a signal can land inside either kind
  // of work.
  const auto churn = [](unsigned seed) {
    std::minstd_rand r(seed);
    std::vector<std::string> keep(64);
    for (std::uint64_t i = 0;; ++i) {
      keep[r() % keep.size()] = std::string(r() % 4096, 'x');
      void* p = std::malloc(r() % 65536 + 1);
      std::free(p);
      if (i % 64 == 0) sp::Log("busy {} {}", seed, i);
    }
  };
  // Two threads and the calling one make three, each with its own seed. A signal sent to the
  // process may be handled on any of them that does not block it.
  std::thread a(churn, 1), b(churn, 2);
  const char byte = 1;
  (void)!::write(ready, &byte, 1);
  // The loop in churn has no exit, so the main thread stays here until a signal ends the process.
  churn(3);
  a.join();
  b.join();
  ::_exit(0);
}

TEST(CrashHandlerTest, SignalsAtRandomMomentsEachLeaveOneReportAndAnEndedProcess) {
  // 200 children, some sent SIGSEGV and then SIGABRT while the first report is written.
  constexpr int kChildren = 200;
  constexpr int kAtOnce = 20;
  // A fixed seed repeats the same delays on each run, though where a signal lands still depends on
  // scheduling.
  std::minstd_rand random(20270102);
  sptest::TempDir dir;
  int ended = 0, withOneReport = 0;
  for (int batch = 0; batch < kChildren / kAtOnce; ++batch) {
    struct Child {
      pid_t pid;
      std::filesystem::path folder;
      bool twice;
    };
    std::vector<Child> children;
    for (int i = 0; i < kAtOnce; ++i) {
      // The number runs on across batches, so batch 3 with i 7 gives child67 and no two children
      // share a folder.
      const auto folder = dir.path() / ("child" + std::to_string(batch * kAtOnce + i));
      int pipe[2];
      ASSERT_EQ(::pipe(pipe), 0);
      const pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) BusyChild(folder, pipe[1]);
      char byte = 0;
      // Blocks until the child reports that its handler is installed; a signal sent sooner could
      // kill it without a report.
      ASSERT_EQ(::read(pipe[0], &byte, 1), 1);
      ::close(pipe[0]);
      ::close(pipe[1]);
      // Indexes 0, 3, up to 18 get the second signal: 7 in each batch of 20, 70 of the 200.
      children.push_back({pid, folder, i % 3 == 0});
    }
    for (const Child& c : children) {
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
      ::kill(c.pid, SIGSEGV);
      if (c.twice) {
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 500));
        ::kill(c.pid, SIGABRT);
      }
    }
    for (const Child& c : children) {
      int status = 0;
      pid_t done = 0;
      // Each child gets its own deadline, counted from its turn in this loop: the handler's time
      // limit plus five seconds of slack.
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(app::kCrashHandlerSeconds + 5);
      while ((done = ::waitpid(c.pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      // A child still running is killed and reaped so it does not outlive the test, and its report
      // is not examined.
      if (done != c.pid) {
        ::kill(c.pid, SIGKILL);
        ::waitpid(c.pid, &status, 0);
        ADD_FAILURE() << "child " << c.folder.filename() << " did not end";
        continue;
      }
      // Either signal is accepted for every child, since one sent both may die of the second.
      if (WIFSIGNALED(status) && (WTERMSIG(status) == SIGSEGV || WTERMSIG(status) == SIGABRT)) ++ended;
      else ADD_FAILURE() << "child " << c.folder.filename() << " ended with status " << status;
      const auto reports = ReportsIn(c.folder);
      // The log heading must be there too, so a report cut off before that section does not count.
      if (reports.size() == 1 && ReadAll(reports[0]).find("last 50 log lines:") != std::string::npos) ++withOneReport;
      else ADD_FAILURE() << "child " << c.folder.filename() << " left " << reports.size() << " reports";
    }
  }
  EXPECT_EQ(ended, kChildren);
  EXPECT_EQ(withOneReport, kChildren);
}

TEST(CrashHandlerTest, TheSymbolizeScriptNamesTheFunctionsAndLinesOfAReport) {
  sptest::TempDir dir;
  const auto folder = dir.path() / "crashes";
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 2);
    app::InstallCrashHandler(folder);
    CrashingStrikepointFrame(SIGSEGV);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  const auto reports = ReportsIn(folder);
  ASSERT_EQ(reports.size(), 1u);
  const auto script = std::filesystem::path(sptest::ShippedContentDir()).parent_path() / "scripts" / "symbolize";
  const auto out = dir.path() / "symbolized.txt";
  // Both output streams go to one file, so the script's error text can be shown if it fails.
  const std::string command = script.string() + " " + reports[0].string() + " > " + out.string() + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadAll(out);
  const std::string text = ReadAll(out);
  // The parameter list asks for the demangled name, which is stricter than the bare name looked
  // for in the raw report.
  EXPECT_NE(text.find("CrashingStrikepointFrame(int)"), std::string::npos) << text;
  EXPECT_NE(text.find("CrashHandlerTest.cpp:"), std::string::npos) << "a source line:\n" << text;
}

} // namespace
