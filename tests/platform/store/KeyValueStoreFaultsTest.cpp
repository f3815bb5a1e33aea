// The store against files and values that are not what it expects: a folder that cannot be
// written, folder names that mean something in a URI, values over the size limit, rows
// written by hand.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/DebugLog.hpp"
#include "store/KeyValueStore.hpp"

namespace sp {
namespace {

namespace fs = std::filesystem;

// The user tests drop to when they run as root, so file permissions apply to them.
constexpr uid_t kNobody = 65534;

std::vector<char> ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Closing the connection matters as much as running the SQL: when the last connection to a WAL
// database closes, SQLite copies the journal into the main file, so ReadBytes sees the change
// afterwards.
int Exec(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return rc;
}

// Runs `body` in a child process without the right to write files it does not own; answers
// the child's exit code (0 when every check in it held; it says which failed on stderr).
int RunWithoutWriteRights(const std::function<int()>& body) {
  // Empties the stdio buffers first, or the child would start with a copy of unwritten output and
  // could print it a second time.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The group goes first, because a process that has given up root may no longer change it. Code
    // 100 lies outside the bit sums a body answers (at most 1+2+4+8+16 = 31).
    if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(100);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal has no exit code; 200 makes it count as a failure.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

class KeyValueStoreFaultsTest : public ::testing::Test {
protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / fmt::format("sp-kvfaults-{}-{}", info->name(), std::random_device{}());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    DebugLog::Get().ClearHistory();
  }
  void TearDown() override {
    std::error_code ec;
    // Write rights come back before the delete, since entries of a read-only folder cannot be
    // removed. The iterator enters a folder only on its next step, after that folder's own
    // permissions were widened.
    for (const auto& entry : fs::recursive_directory_iterator(dir_, ec))
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

TEST_F(KeyValueStoreFaultsTest, AStoreInAReadOnlyFolderIsReadWithItsValues) {
  const fs::path folder = dir_ / "data";
  const fs::path file = folder / "prefs.db";
  {
    KeyValueStore store(file);
    store.SetInt("TotalCoins", 4321);
    store.SetString("GameStatus", "Playing");
  }
  // Taken after the store has closed, so it can be compared byte for byte with the file after the
  // read-only run.
  const std::vector<char> before = ReadBytes(file);
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // A folder without write permission also keeps SQLite from creating the -wal and -shm files
  // beside the database.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  // Each failed check sets its own bit, so one exit code can report several: 6 means both values
  // were lost. The child works on its own copy of the log, which SetUp cleared.
  const int failed = RunWithoutWriteRights([&file] {
    ScopedLogMute mute;
    KeyValueStore store(file);
    int bad = 0;
    if (!store.ReadOnly()) bad |= 1;
    if (store.GetInt("TotalCoins", 500) != 4321) bad |= 2;
    if (store.GetString("GameStatus") != "Playing") bad |= 4;
    if (DebugLog::Get().CountContaining("cannot be written") != 1) bad |= 8;
    // Changes last for the run.
    store.SetInt("TotalCoins", 10);
    if (store.GetInt("TotalCoins") != 10) bad |= 16;
    if (bad) std::fprintf(stderr, "read-only store checks failed: %d\n", bad);
    return bad;
  });
  EXPECT_EQ(failed, 0) << "1 not read-only, 2/4 values lost, 8 not logged once, 16 change not kept";
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
  fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(ReadBytes(file), before) << "a read-only open must leave the file as it was";
  // 4321 rather than 10 shows that the child's change stayed in its memory, and rights are back so
  // this open is an ordinary one.
  EXPECT_EQ(KeyValueStore(file).GetInt("TotalCoins", 500), 4321);
}

TEST_F(KeyValueStoreFaultsTest, ARescueReadsTheDamagedFileOfItsOwnFolderWhateverItsName) {
  ScopedLogMute mute;
  // "x%41y" reads as "xAy" once unescaped: its neighbour must not be taken for it.
  {
    KeyValueStore neighbour(dir_ / "xAy" / "prefs.db");
    neighbour.SetInt("TotalCoins", 999999);
  }
  for (const char* name : {"x%41y", "a#b", "what?", "100%", "sp ace"}) {
    SCOPED_TRACE(name);
    const fs::path file = dir_ / name / "prefs.db";
    {
      KeyValueStore healthy(file);
      healthy.SetInt("TotalCoins", 777);
      for (int i = 0; i < 200; ++i) healthy.SetString(fmt::format("key{}", i), std::string(50, 'v'));
    }
    // A garbled free page fails the integrity check while every row still reads.
    ASSERT_EQ(Exec(file, "DELETE FROM kv WHERE key > 'key1' AND key <> 'TotalCoins'"), SQLITE_OK);
    std::vector<char> bytes = ReadBytes(file);
    std::uint32_t trunk = 0;
    // Bytes 32 to 35 of an SQLite header hold the first free-list page, high byte first. The cast
    // to unsigned char stops bytes above 0x7f from being sign-extended.
    for (int i = 32; i < 36; ++i) trunk = (trunk << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    // Zero would mean no free page, and page 1 holds the header, so neither may be overwritten
    // here.
    ASSERT_GT(trunk, 1u);
    // Pages count from 1: page 5 starts at (5 - 1) * 4096 = 16384.
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>((trunk - 1) * 4096), 4096, '\x5a');
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the store opens it.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    DebugLog::Get().ClearHistory();
    KeyValueStore store(file);
    // 999999 would mean the neighbour's file was read, 500 that nothing was rescued.
    EXPECT_EQ(store.GetInt("TotalCoins", 500), 777);
    EXPECT_EQ(store.GetString("key1"), std::string(50, 'v'));
    EXPECT_EQ(DebugLog::Get().CountContaining("rescued from the damaged file"), 1u);
  }
}

TEST_F(KeyValueStoreFaultsTest, ImmutableUriEscapesEverythingButPlainPathCharacters) {
  // The percent sign itself becomes %25, so %41 turns into %2541 and unescapes back to the literal
  // name. A bare # or ? would end the path part of the URI.
  EXPECT_EQ(KeyValueStore::ImmutableUri("/d/x%41y/a#b?c/p.db"), "file:/d/x%2541y/a%23b%3Fc/p.db?immutable=1");
  EXPECT_EQ(KeyValueStore::ImmutableUri("rel/ok-_.~/p.db"), "file:rel/ok-_.~/p.db?immutable=1");
  // Escaping goes byte by byte: the two UTF-8 bytes of one letter give two escapes.
  EXPECT_EQ(KeyValueStore::ImmutableUri("/\xc3\xa9 &="), "file:/%C3%A9%20%26%3D?immutable=1");
}

TEST_F(KeyValueStoreFaultsTest, ValuesOverTheSizeLimitAreRefusedAndTheOldValueStays) {
  ScopedLogMute mute;
  const fs::path file = dir_ / "prefs.db";
  {
    KeyValueStore store(file);
    ASSERT_TRUE(store.SetString("Name", "Ann"));
    EXPECT_FALSE(store.SetString("Name", std::string(KeyValueStore::kMaxValueBytes + 1, 'x')));
    EXPECT_EQ(store.GetString("Name"), "Ann");
    // The limit is inclusive: exactly kMaxValueBytes is accepted, one byte more is refused.
    EXPECT_TRUE(store.SetString("Edge", std::string(KeyValueStore::kMaxValueBytes, 'e')));
    const std::string longKey(KeyValueStore::kMaxKeyBytes + 1, 'k');
    EXPECT_FALSE(store.SetInt(longKey, 1));
    EXPECT_FALSE(store.HasKey(longKey));
    // One line for the long value and one for the long key.
    EXPECT_EQ(DebugLog::Get().CountContaining("not stored"), 2u);
  }
  KeyValueStore reopened(file);
  EXPECT_EQ(reopened.GetString("Name"), "Ann");
  EXPECT_EQ(reopened.GetString("Edge").size(), KeyValueStore::kMaxValueBytes);
}

TEST_F(KeyValueStoreFaultsTest, HandWrittenRowsOfEveryShapeLoadOrAreSkipped) {
  ScopedLogMute mute;
  const fs::path file = dir_ / "prefs.db";
  { KeyValueStore(file).SetInt("good", 1); }
  // SQLite reads 9e999 as infinity, and x'6b' is a blob holding the single byte "k".
  ASSERT_EQ(Exec(file,
                 "INSERT INTO kv VALUES('hugeFloat', 1, 1e300), ('tinyFloat', 1, 1e-300), "
                 "('infFloat', 1, 9e999), ('blobString', 2, x'00ff'), (x'6b', 0, 5)"),
            SQLITE_OK);
  KeyValueStore store(file);
  EXPECT_EQ(store.GetInt("good"), 1);
  EXPECT_FALSE(store.HasKey("hugeFloat")) << "a real beyond a float's range is not a stored float";
  // 1e-300 is below the smallest float and rounds to zero; the default of 1 shows that the row was
  // loaded, not skipped.
  EXPECT_EQ(store.GetFloat("tinyFloat", 1.0f), 0.0f);
  EXPECT_TRUE(std::isinf(store.GetFloat("infFloat")));
  EXPECT_FALSE(store.HasKey("blobString"));
  EXPECT_EQ(store.GetInt("k"), 5) << "a key written as a blob reads as its bytes";
}

} // namespace
} // namespace sp
