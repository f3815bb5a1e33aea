// A crash in a child process leaves a report: the signal, a backtrace that names functions,
// the version and the last log lines; the path goes to standard error and the child dies of
// the same signal.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "app/BuildPaths.hpp"
#include "app/CrashHandler.hpp"
#include "core/DebugLog.hpp"
#include "support/EngineFixture.hpp"

// Exported and never inlined, so the backtrace has a name of ours to show.
[[gnu::noinline]] void CrashingStrikepointFrame(int sig) {
  sp::Log("about to crash with signal {}", sig);
  std::raise(sig);
}

namespace {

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
    const auto folder = dir.path() / "state" / "strikepoint" / "crashes";
    const auto errFile = dir.path() / "stderr.txt";
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(err, 2);
      app::InstallCrashHandler(folder);
      for (int i = 0; i < 60; ++i) sp::Log("log line {}", i);
      CrashingStrikepointFrame(sig);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child should die of the signal, status " << status;
    EXPECT_EQ(WTERMSIG(status), sig);

    std::vector<std::filesystem::path> reports;
    if (std::filesystem::exists(folder))
      for (const auto& e : std::filesystem::directory_iterator(folder)) reports.push_back(e.path());
    ASSERT_EQ(reports.size(), 1u);
    const std::string err = ReadAll(errFile);
    EXPECT_NE(err.find(reports[0].string()), std::string::npos) << err;
    const std::string report = ReadAll(reports[0]);
    EXPECT_NE(report.find("signal: " + std::to_string(sig)), std::string::npos) << report;
    EXPECT_NE(report.find(std::string("version: ") + app::GameVersion()), std::string::npos);
    EXPECT_NE(report.find("CrashingStrikepointFrame"), std::string::npos) << "a symbolised backtrace:\n" << report;
    EXPECT_NE(report.find("about to crash with signal"), std::string::npos);
    EXPECT_NE(report.find("log line 59"), std::string::npos);
    EXPECT_EQ(report.find("log line 8\n"), std::string::npos) << "only the last 50 lines";
  }
}

} // namespace
