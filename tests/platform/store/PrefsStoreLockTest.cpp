// One owner per data folder: a second store on a folder in use is told which process holds it,
// reads the saved values and saves nothing; the folder is free again once the owner ends.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "core/DebugLog.hpp"
#include "store/DataFolderLock.hpp"
#include "store/Prefs.hpp"
#include "store/PrefsStore.hpp"
#include "support/EngineFixture.hpp"

namespace {

using sp::DataFolderLock;
using sp::PrefsStore;

TEST(PrefsStoreLockTest, ASecondStoreOnAFolderInUseReadsButSavesNothing) {
  sptest::TempDir dir;
  sp::ScopedLogMute mute;
  sp::DebugLog::Get().ClearHistory();
  {
    PrefsStore first(dir.path());
    ASSERT_TRUE(first.store().Saves());
    first.store().SetInt("TotalCoins", 700);
    {
      PrefsStore second(dir.path());
      EXPECT_TRUE(second.store().ReadOnly());
      EXPECT_FALSE(second.store().Saves());
      EXPECT_EQ(second.store().GetInt("TotalCoins"), 700);
      second.store().SetInt("TotalCoins", 5);
      const std::string owner = "in use by process " + std::to_string(::getpid());
      EXPECT_EQ(sp::DebugLog::Get().CountContaining(owner), 1u);
    }
    EXPECT_EQ(first.store().GetInt("TotalCoins"), 700);
  }
  // The owner has gone: the next store owns the folder and sees only the owner's write.
  PrefsStore next(dir.path());
  EXPECT_TRUE(next.store().Saves());
  EXPECT_EQ(next.store().GetInt("TotalCoins"), 700);
}

TEST(PrefsStoreLockTest, TheLockNamesTheOwningProcessAndEndsWithIt) {
  sptest::TempDir dir;
  int ready[2], release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    DataFolderLock lock(dir.path());
    const char byte = lock.Taken() ? 0 : 1;
    (void)!::write(ready[1], &byte, 1);
    char wait = 0;
    (void)!::read(release[0], &wait, 1);
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 1) << "the child should own the folder";
  {
    DataFolderLock second(dir.path());
    EXPECT_TRUE(second.Taken());
    EXPECT_EQ(second.Owner(), pid);
  }
  const char go = 1;
  ASSERT_EQ(::write(release[1], &go, 1), 1);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  DataFolderLock after(dir.path());
  EXPECT_FALSE(after.Taken());
  EXPECT_TRUE(after.Problem().empty()) << after.Problem();
}

} // namespace
