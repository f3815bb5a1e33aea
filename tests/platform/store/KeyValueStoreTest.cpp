/*
 * Checks the key-value store from the outside: values go in through its setters, and a second
 * store or a raw SQLite connection on the same file shows what reached the disk. The fixture gives
 * each test its own folder and a cleared log history, because several tests count log lines. The
 * damage tests spoil a closed file, reopen it and compare the moved-aside copy with the spoiled
 * bytes. The lock tests let a raw connection hold an exclusive lock while the store opens or
 * writes. Inner scopes decide when a store closes, so moving a brace can change what a test
 * proves.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "core/DebugLog.hpp"
#include "store/KeyValueStore.hpp"

namespace sp {
namespace {

namespace fs = std::filesystem;
using ValueType = KeyValueStore::ValueType;

// The same count and seed give the same bytes each time, so a test can call this again to get the
// expected content instead of keeping a copy.
std::vector<char> RandomBytes(std::size_t count, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<char> bytes(count);
  for (char& b : bytes) b = static_cast<char>(rng() & 0xff);
  return bytes;
}

// Replaces the whole content; an empty vector leaves a file of zero bytes. The stream closes on
// return, so a store may open the file straight away.
void WriteBytes(const fs::path& file, const std::vector<char>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<char> ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Overwrites bytes [from, from + count) of the file with noise.
void Garble(const fs::path& file, std::size_t from, std::size_t count) {
  std::vector<char> bytes = ReadBytes(file);
  // Keeps the copy below from running past the end of the vector. An ASSERT in a helper leaves
  // only the helper; the calling test goes on with the failure recorded.
  ASSERT_GE(bytes.size(), from + count) << file;
  const std::vector<char> noise = RandomBytes(count, 99);
  std::copy(noise.begin(), noise.end(), bytes.begin() + static_cast<std::ptrdiff_t>(from));
  WriteBytes(file, bytes);
}

// A second, raw connection to the file, for looking behind the store's back.
struct RawDb {
  // Creates the file when it is missing, which the foreign layout case relies on. A constructor
  // cannot use ASSERT, which returns from the function, hence EXPECT.
  explicit RawDb(const fs::path& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK); }
  // Closing a null handle does nothing, so a test may close db early and set it to null.
  ~RawDb() { sqlite3_close(db); }
  int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
  // Answers the first column of the first row as text, with numbers converted by SQLite. A
  // statement that fails or finds nothing gives "<no row>", which then shows up in the failed
  // comparison.
  std::string Text(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    std::string out = "<no row>";
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
      out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    // Comes after the text was copied into out, because the column's memory belongs to the
    // statement and goes with it.
    sqlite3_finalize(stmt);
    return out;
  }
  sqlite3* db = nullptr;
};

class KeyValueStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The random part keeps parallel or repeated runs of the same test out of each other's folder.
    dir_ = fs::temp_directory_path() / fmt::format("sp-kvstore-{}-{}", info->name(), std::random_device{}());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    file_ = dir_ / "prefs.db";
    // The log is shared by the whole process, so lines left by an earlier test would upset the
    // counts.
    DebugLog::Get().ClearHistory();
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Files next to the store whose name marks them as a moved-aside database (not journals).
  [[nodiscard]] std::vector<fs::path> AsideFiles() const {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      // A moved journal carries the database's aside name plus a suffix; leaving it out makes one
      // damaged store count as one file.
      const bool journal = name.ends_with("-wal") || name.ends_with("-shm");
      if (name.starts_with("prefs.db.corrupt-") && !journal) out.push_back(entry.path());
    }
    return out;
  }

  // Whether one log line names both paths.
  static bool LoggedBoth(const fs::path& a, const fs::path& b) {
    // Both paths must stand in the same line; two lines naming one each do not count.
    for (const auto& line : DebugLog::Get().Last(50))
      if (line.find(a.string()) != std::string::npos && line.find(b.string()) != std::string::npos) return true;
    return false;
  }

  fs::path dir_;
  fs::path file_;
};

using Stored = std::variant<int, float, std::string>;

struct RoundTripCase {
  std::string key;
  Stored value;
};

void ExpectHolds(KeyValueStore& store, const RoundTripCase& c) {
  SCOPED_TRACE(c.key);
  ASSERT_TRUE(store.HasKey(c.key));
  // Relies on Stored listing int, float and string in the order of the ValueType values;
  // reordering either one breaks this cast.
  EXPECT_EQ(store.TypeOf(c.key), static_cast<ValueType>(c.value.index()));
  if (const int* i = std::get_if<int>(&c.value)) {
    // The defaults here and below differ from every value in the cases, so a read that falls back
    // to its default cannot pass as a match.
    EXPECT_EQ(store.GetInt(c.key, 12345), *i);
  } else if (const float* f = std::get_if<float>(&c.value)) {
    // Bit patterns, so -0.0 and the last bit of 0.1f count.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat(c.key, 9.5f)), std::bit_cast<std::uint32_t>(*f));
  } else {
    EXPECT_EQ(store.GetString(c.key, "default"), std::get<std::string>(c.value));
  }
}

TEST_F(KeyValueStoreTest, ValuesRoundTripExactlyInMemoryAndAfterReopen) {
  // Picked for values a database could change: 3.0f must not come back as an int, "0123" must not
  // lose its zero, and "a\0b" is built with its length so the text does not end at the NUL. The
  // empty key is a key like the others.
  const std::vector<RoundTripCase> cases = {
      {"zero", 0},
      {"one", 1},
      {"minusOne", -1},
      {"intMax", std::numeric_limits<int>::max()},
      {"intMin", std::numeric_limits<int>::min()},
      {"tenth", 0.1f},
      {"third", 1.0f / 3.0f},
      {"negZero", -0.0f},
      {"integralFloat", 3.0f},
      {"denormMin", std::numeric_limits<float>::denorm_min()},
      {"floatMax", std::numeric_limits<float>::max()},
      {"floatLowest", std::numeric_limits<float>::lowest()},
      {"infinity", std::numeric_limits<float>::infinity()},
      {"minusInfinity", -std::numeric_limits<float>::infinity()},
      {"empty", std::string()},
      {"word", std::string("Playing")},
      {"numericText", std::string("0123")},
      {"utf8", std::string("Grüße \xe2\x9c\x93")},
      {"embeddedNul", std::string("a\0b", 3)},
      {"long", std::string(100000, 'x')},
      {"", std::string("empty key")},
      {"key with 'quotes' and spaces", 7},
  };
  {
    KeyValueStore store(file_);
    for (const auto& c : cases) {
      std::visit(
          [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // The setter is chosen from the variant's held type at compile time, so each value is
            // written through the method for its own type.
            if constexpr (std::is_same_v<T, int>) store.SetInt(c.key, v);
            else if constexpr (std::is_same_v<T, float>) store.SetFloat(c.key, v);
            else store.SetString(c.key, v);
          },
          c.value);
    }
    // Runs only after all writes, so a key that overwrote another would be noticed.
    for (const auto& c : cases) ExpectHolds(store, c);
  }
  KeyValueStore reopened(file_);
  for (const auto& c : cases) ExpectHolds(reopened, c);
}

TEST_F(KeyValueStoreTest, NanSurvivesReopenAsNan) {
  { KeyValueStore(file_).SetFloat("nan", std::numeric_limits<float>::quiet_NaN()); }
  // The reopen is the real check, since SQLite has no NaN and turns one bound as a real into NULL.
  // NaN equals nothing, itself included, hence isnan below.
  KeyValueStore store(file_);
  EXPECT_EQ(store.TypeOf("nan"), ValueType::Float);
  EXPECT_TRUE(std::isnan(store.GetFloat("nan", 1.0f)));
}

TEST_F(KeyValueStoreTest, MissingKeysAnswerTheCallersDefault) {
  KeyValueStore store(file_);
  // A stored zero, so the last checks can tell a stored value from a missing one.
  store.SetInt("Music", 0);
  EXPECT_EQ(store.GetInt("TotalCoins", 500), 500);
  EXPECT_EQ(store.GetInt("TotalCoins"), 0);
  EXPECT_EQ(store.GetFloat("MoreGamesVersion", 2.5f), 2.5f);
  EXPECT_EQ(store.GetFloat("MoreGamesVersion"), 0.0f);
  EXPECT_EQ(store.GetString("sysString", "x"), "x");
  EXPECT_EQ(store.GetString("sysString"), "");
  // Keys are case-sensitive: "music" is another, absent key.
  EXPECT_EQ(store.GetInt("music", 1), 1);
  EXPECT_FALSE(store.HasKey("music"));
  EXPECT_FALSE(store.HasKey("TotalCoins"));
  EXPECT_EQ(store.TypeOf("TotalCoins"), std::nullopt);
  // A stored value wins over any default, including one equal to it.
  EXPECT_EQ(store.GetInt("Music", 1), 0);
  EXPECT_EQ(store.File(), file_);
}

TEST_F(KeyValueStoreTest, HasKeyIsTrueForEveryTypeOnceWritten) {
  KeyValueStore store(file_);
  EXPECT_FALSE(store.HasKey("i"));
  EXPECT_FALSE(store.HasKey("f"));
  EXPECT_FALSE(store.HasKey("s"));
  // These values equal what the getters answer for a missing key, so only HasKey can tell that
  // they were written.
  store.SetInt("i", 0);
  store.SetFloat("f", 0.0f);
  store.SetString("s", "");
  EXPECT_TRUE(store.HasKey("i"));
  EXPECT_TRUE(store.HasKey("f"));
  EXPECT_TRUE(store.HasKey("s"));
}

TEST_F(KeyValueStoreTest, WritingAnotherTypeReplacesValueAndTypeOnDisk) {
  {
    KeyValueStore store(file_);
    store.SetInt("k", 5);
    store.SetString("k", "five");
    EXPECT_EQ(store.TypeOf("k"), ValueType::String);
    store.SetFloat("k", 5.5f);
    store.SetInt("other", 1);
    store.SetInt("other", 2);
  }
  KeyValueStore store(file_);
  EXPECT_EQ(store.TypeOf("k"), ValueType::Float);
  EXPECT_EQ(store.GetFloat("k"), 5.5f);
  EXPECT_EQ(store.GetInt("other"), 2);
  RawDb raw(file_);
  // Three writes to "k" and two to "other" leave two rows: a write replaces the row of its key,
  // whatever type it had.
  EXPECT_EQ(raw.Text("SELECT count(*) FROM kv"), "2");
}

TEST_F(KeyValueStoreTest, WrongTypedReadAnswersDefaultAndLogsOncePerKeyAndType) {
  ScopedLogMute mute;
  KeyValueStore store(file_);
  store.SetString("GameStatus", "Playing");
  EXPECT_EQ(store.GetInt("GameStatus", 42), 42);
  // A different default but the same key and asked type, so this second read must add no line.
  EXPECT_EQ(store.GetInt("GameStatus", 43), 43);
  ASSERT_EQ(DebugLog::Get().CountContaining("\"GameStatus\""), 1u);
  // The newest line; it must name both the type stored and the type asked for.
  const std::string line = DebugLog::Get().Last(1).front();
  EXPECT_NE(line.find("string"), std::string::npos) << line;
  EXPECT_NE(line.find("int"), std::string::npos) << line;

  EXPECT_EQ(store.GetFloat("GameStatus", 1.5f), 1.5f);
  // Asking for a float is a new pair of key and type, so the count goes from 1 to 2.
  EXPECT_EQ(DebugLog::Get().CountContaining("\"GameStatus\""), 2u);
  EXPECT_NE(DebugLog::Get().Last(1).front().find("float"), std::string::npos);
  // The value itself is untouched by the wrong reads.
  EXPECT_EQ(store.GetString("GameStatus"), "Playing");
}

TEST_F(KeyValueStoreTest, CreatesMissingFoldersAndUsesWal) {
  // SetUp creates only dir_, so the store has to make both folders itself.
  const fs::path nested = dir_ / "a" / "b" / "prefs.db";
  KeyValueStore store(nested);
  store.SetInt("LevelNo", 3);
  RawDb raw(nested);
  // WAL mode is recorded in the database file, so a separate connection reports what the store
  // set.
  EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
}

TEST_F(KeyValueStoreTest, EveryWriteIsCommittedWhileTheStoreStaysOpen) {
  KeyValueStore store(file_);
  store.SetInt("UnlockedLevels", 4);
  store.SetString("GameStatus", "Playing");
  // Another connection sees only committed data.
  RawDb raw(file_);
  EXPECT_EQ(raw.Text("SELECT value FROM kv WHERE key = 'UnlockedLevels'"), "4");
  EXPECT_EQ(raw.Text("SELECT value FROM kv WHERE key = 'GameStatus'"), "Playing");
}

// How a test damages a file that was a healthy store.
struct DamageCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table may capture nothing. It is called while
  // no store has the file open.
  void (*damage)(const fs::path& file);
};

// The offsets assume pages of 4096 bytes. The first 16 bytes are SQLite's magic text, 100 + 3996 =
// 4096 covers the rest of page 1 after the header, and 4096 to 8192 is page 2. Cutting at 4096 +
// 1000 leaves one whole page and part of the next.
const DamageCase kDamageCases[] = {
    {"random bytes", [](const fs::path& f) { WriteBytes(f, RandomBytes(8192, 1)); }},
    {"a few random bytes", [](const fs::path& f) { WriteBytes(f, RandomBytes(10, 2)); }},
    {"text file",
     [](const fs::path& f) {
       WriteBytes(f, {'{', '"', 'a', '"', ':', '1', '}'});
     }},
    {"header magic garbled", [](const fs::path& f) { Garble(f, 0, 16); }},
    {"schema page garbled", [](const fs::path& f) { Garble(f, 100, 3996); }},
    {"table page garbled", [](const fs::path& f) { Garble(f, 4096, 4096); }},
    {"truncated mid-page", [](const fs::path& f) { fs::resize_file(f, 4096 + 1000); }},
    // Only the integrity check sees this: every row still reads back.
    {"free page garbled",
     [](const fs::path& f) {
       { RawDb(f).Exec("DELETE FROM kv WHERE key > 'key1'"); }
       // Read after the raw connection above has closed, so the deletes have moved from the
       // journal into the main file and its header lists the free pages.
       const std::vector<char> bytes = ReadBytes(f);
       std::uint32_t trunk = 0;
       for (int i = 32; i < 36; ++i) trunk = (trunk << 8) | static_cast<unsigned char>(bytes[i]);
       ASSERT_GT(trunk, 1u) << "the deletes should leave free pages";
       // Page numbers start at 1, so page 3 begins at byte 8192. Only a page without rows is hit,
       // which leaves key0 and key1 readable.
       Garble(f, std::size_t{trunk - 1} * 4096, 4096);
     }},
    {"foreign layout",
     [](const fs::path& f) {
       // The old file has to go first, since its kv table would make the CREATE fail. The result
       // is a sound SQLite file whose columns are simply not the store's.
       fs::remove(f);
       RawDb raw(f);
       raw.Exec("CREATE TABLE kv(id INTEGER PRIMARY KEY, blob BLOB)");
     }},
};

TEST_F(KeyValueStoreTest, DamagedFileIsMovedAsideAndAFreshStoreWorks) {
  ScopedLogMute mute;
  for (const auto& c : kDamageCases) {
    SCOPED_TRACE(c.name);
    // Empties the folder between cases, or the aside file of the previous case would be counted
    // again.
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove(entry.path());
    DebugLog::Get().ClearHistory();
    {
      KeyValueStore healthy(file_);
      for (int i = 0; i < 200; ++i) healthy.SetString(fmt::format("key{}", i), std::string(50, 'v'));
    }
    // The cases overwrite page 2 or cut inside it, so the healthy file must reach beyond it for
    // them to do damage.
    ASSERT_GE(fs::file_size(file_), 3u * 4096u) << "the store should span several pages";
    c.damage(file_);
    // Taken before the store opens, because opening moves this file away and puts a fresh one in
    // its place.
    const std::vector<char> damagedBytes = ReadBytes(file_);

    {
      KeyValueStore store(file_);
      // Rows still readable are carried over, and only with their true values.
      for (int i = 0; i < 200; ++i) {
        const std::string key = fmt::format("key{}", i);
        // A lost row is acceptable for a damaged file; a row that is present with another value is
        // not.
        if (store.HasKey(key)) {
          EXPECT_EQ(store.GetString(key), std::string(50, 'v')) << key;
        }
      }
      // This damage touches no row, so here the rescue must bring back both remaining keys instead
      // of merely being allowed to.
      if (std::string_view(c.name) == "free page garbled") {
        EXPECT_EQ(store.GetString("key0"), std::string(50, 'v')) << "every row of this file still reads";
        EXPECT_EQ(store.GetString("key1"), std::string(50, 'v'));
        EXPECT_EQ(DebugLog::Get().CountContaining("rescued from the damaged file"), 1u);
      }
      // Written to the fresh store and read again after the reopen below, which shows that the
      // replacement file works on disk too.
      store.SetInt("TotalCoins", 650);
      EXPECT_EQ(store.GetInt("TotalCoins", 500), 650);
    }
    const std::vector<fs::path> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), damagedBytes) << "the damaged bytes must be kept as they were";
    EXPECT_TRUE(LoggedBoth(file_, aside[0]));

    KeyValueStore reopened(file_);
    EXPECT_EQ(reopened.GetInt("TotalCoins", 500), 650);
    EXPECT_EQ(AsideFiles().size(), 1u) << "the fresh store must not look damaged";
  }
}

TEST_F(KeyValueStoreTest, DamagedFileTakesItsJournalFilesAlong) {
  ScopedLogMute mute;
  WriteBytes(file_, RandomBytes(4096, 3));
  // += appends to a copy of the path without a separator, giving "prefs.db-wal"; file_ itself
  // stays as it is.
  const fs::path wal = fs::path(file_) += "-wal";
  const std::vector<char> walBytes = RandomBytes(5000, 4);
  WriteBytes(wal, walBytes);
  KeyValueStore store(file_);
  const std::vector<fs::path> aside = AsideFiles();
  ASSERT_EQ(aside.size(), 1u);
  // The journal must take the new name of its database plus "-wal", the name under which SQLite
  // looks for it.
  EXPECT_EQ(ReadBytes(fs::path(aside[0]) += "-wal"), walBytes);
  // The fresh store may have its own journal, but not the damaged one.
  if (fs::exists(wal)) {
    EXPECT_NE(ReadBytes(wal), walBytes);
  }
}

TEST_F(KeyValueStoreTest, DamageTwiceInOneSecondKeepsBothCopies) {
  ScopedLogMute mute;
  WriteBytes(file_, RandomBytes(4096, 5));
  { KeyValueStore store(file_); }
  // The second damage follows at once, so an aside name built from the time alone could repeat and
  // overwrite the first copy.
  WriteBytes(file_, RandomBytes(4096, 6));
  { KeyValueStore store(file_); }
  const std::vector<fs::path> aside = AsideFiles();
  ASSERT_EQ(aside.size(), 2u);
  const std::vector<char> first = RandomBytes(4096, 5);
  const std::vector<char> second = RandomBytes(4096, 6);
  const std::vector<char> a = ReadBytes(aside[0]);
  const std::vector<char> b = ReadBytes(aside[1]);
  // Folder listings come in no fixed order, so either pairing is right as long as both contents
  // are there.
  EXPECT_TRUE((a == first && b == second) || (a == second && b == first));
}

TEST_F(KeyValueStoreTest, EmptyFileIsAnEmptyStoreNotDamage) {
  // SQLite treats a file of zero bytes as a new, empty database.
  WriteBytes(file_, {});
  KeyValueStore store(file_);
  store.SetInt("Sound", 0);
  EXPECT_EQ(store.GetInt("Sound", 1), 0);
  EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(KeyValueStoreTest, RowsWithUnreadableValuesAreSkippedAndTheRestLoads) {
  ScopedLogMute mute;
  { KeyValueStore(file_).SetInt("good", 1); }
  {
    RawDb raw(file_);
    // Three ways a row can be wrong: text under the int type, a type number the store does not
    // know, and 5000000000, which is above the int maximum of 2147483647.
    ASSERT_EQ(raw.Exec("INSERT INTO kv VALUES('textAsInt', 0, 'abc'), ('unknownType', 7, 1), "
                       "('tooBig', 0, 5000000000)"),
              SQLITE_OK);
  }
  KeyValueStore store(file_);
  EXPECT_EQ(store.GetInt("good"), 1);
  for (const char* key : {"textAsInt", "unknownType", "tooBig"}) {
    EXPECT_FALSE(store.HasKey(key)) << key;
    EXPECT_EQ(DebugLog::Get().CountContaining(key), 1u) << key;
  }
  // Bad rows are a matter of content; the file itself is sound and must stay in place.
  EXPECT_TRUE(AsideFiles().empty());
  // Writing such a key again repairs its row.
  store.SetInt("tooBig", 3);
  EXPECT_EQ(KeyValueStore(dir_ / "prefs.db").GetInt("tooBig"), 3);
}

TEST_F(KeyValueStoreTest, RefusedWritesStayInMemoryAndAreSavedLater) {
  ScopedLogMute mute;
  // Held by pointer so that reset() can close the store at a chosen point, before the file is
  // opened again.
  auto store = std::make_unique<KeyValueStore>(file_);
  store->SetInt("TotalCoins", 100);
  {
    // Another writer holding the lock makes the store's commits fail.
    RawDb locker(file_);
    // In WAL mode this lock stops other writers while readers carry on, so the store's commits are
    // refused.
    ASSERT_EQ(locker.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    store->SetInt("TotalCoins", 700);
    store->SetString("GameStatus", "Playing");
    EXPECT_EQ(store->GetInt("TotalCoins"), 700);
    EXPECT_EQ(store->GetString("GameStatus"), "Playing");
    EXPECT_EQ(DebugLog::Get().CountContaining("cannot save"), 1u) << "one line, not one per write";
    EXPECT_TRUE(LoggedBoth(file_, "TotalCoins"));
    locker.Exec("COMMIT");
  }
  // The first write after the lock is gone must also bring the earlier refused values to disk. The
  // raw reads below check this while the store is still open, so closing it cannot be what saved
  // them.
  store->SetInt("Armour", 3);
  {
    RawDb raw(file_);
    EXPECT_EQ(raw.Text("SELECT value FROM kv WHERE key = 'TotalCoins'"), "700");
    EXPECT_EQ(raw.Text("SELECT value FROM kv WHERE key = 'GameStatus'"), "Playing");
  }
  store.reset();
  KeyValueStore reopened(file_);
  EXPECT_EQ(reopened.GetInt("TotalCoins"), 700);
  EXPECT_EQ(reopened.GetInt("Armour"), 3);
}

TEST_F(KeyValueStoreTest, RefusedWriteIsSavedWhenTheStoreCloses) {
  ScopedLogMute mute;
  {
    KeyValueStore store(file_);
    // Declared after the store and therefore destroyed before it, so the locker is gone when the
    // store closes.
    RawDb locker(file_);
    ASSERT_EQ(locker.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    store.SetInt("LevelNo", 12);
    // No write follows the release of the lock, which leaves closing the store as the one chance
    // to save LevelNo.
    locker.Exec("COMMIT");
  }
  EXPECT_EQ(KeyValueStore(file_).GetInt("LevelNo"), 12);
}

TEST_F(KeyValueStoreTest, UnopenableFileLeavesAWorkingMemoryOnlyStore) {
  ScopedLogMute mute;
  // A regular file stands where a folder is needed, so neither the folder nor the database can be
  // created, even by root.
  const fs::path blocker = dir_ / "not-a-folder";
  WriteBytes(blocker, {'x'});
  const fs::path file = blocker / "prefs.db";
  KeyValueStore store(file);
  store.SetInt("Music", 0);
  EXPECT_EQ(store.GetInt("Music", 1), 0);
  EXPECT_EQ(store.File(), file);
  // The failure is reported once; the write that follows must not add another line about the file.
  EXPECT_EQ(DebugLog::Get().CountContaining(file.string()), 1u);
  EXPECT_EQ(ReadBytes(blocker), std::vector<char>{'x'});
}

TEST_F(KeyValueStoreTest, LockedFileAtOpenIsNotMistakenForDamage) {
  ScopedLogMute mute;
  { KeyValueStore(file_).SetInt("UnlockedLevels", 9); }
  // The store above was a temporary and is already closed. Leaving WAL mode needs the file to have
  // no other connection.
  RawDb locker(file_);
  // A rollback-journal exclusive lock blocks even readers of the file.
  ASSERT_EQ(locker.Exec("PRAGMA journal_mode=DELETE"), SQLITE_OK);
  ASSERT_EQ(locker.Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE"), SQLITE_OK);
  {
    KeyValueStore store(file_);
    // The value is on disk but cannot be read under the lock, so this store starts without it.
    EXPECT_FALSE(store.HasKey("UnlockedLevels"));
  }
  EXPECT_TRUE(AsideFiles().empty()) << "a busy file must never be moved aside";
  locker.Exec("COMMIT");
  // Exclusive locking mode keeps the lock even after COMMIT. Going back to normal mode and
  // touching the file again releases it, and WAL is restored along the way.
  ASSERT_EQ(locker.Exec("PRAGMA locking_mode=NORMAL; PRAGMA journal_mode=WAL"), SQLITE_OK);
  sqlite3_close(locker.db);
  // Keeps the destructor from closing the same handle a second time.
  locker.db = nullptr;
  // Reading 9 shows that the store opened under the lock neither replaced nor emptied the file.
  EXPECT_EQ(KeyValueStore(file_).GetInt("UnlockedLevels"), 9);
}

} // namespace
} // namespace sp
