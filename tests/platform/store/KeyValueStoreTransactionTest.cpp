// Values and a table of the same file changed in one transaction: both land or neither does,
// in the file and in memory.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "core/DebugLog.hpp"
#include "store/KeyValueStore.hpp"
#include "support/EngineFixture.hpp"

namespace {

using sp::KeyValueStore;

// Counts the rows of marks, or gives -1 when the query yields no row. If the table does not exist,
// prepare leaves s null, and SQLite answers the step with an error and ignores the finalize, so a
// failed query cannot pass for an empty table.
int Marks(sqlite3* db) {
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT count(*) FROM marks", -1, &s, nullptr);
  const int n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
  sqlite3_finalize(s);
  return n;
}

class KeyValueStoreTransactionTest : public ::testing::Test {
protected:
  void SetUp() override {
    file_ = dir_.path() / "prefs.db";
    store_ = std::make_unique<KeyValueStore>(file_);
    ASSERT_NE(store_->Connection(), nullptr);
    // The primary key is what makes a second insert of the same id fail; the rollback test relies
    // on it.
    ASSERT_EQ(sqlite3_exec(store_->Connection(), "CREATE TABLE marks(id TEXT PRIMARY KEY)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    store_->SetInt("coins", 500);
  }
  // The grant of one test: a value changed and a row added.
  static bool Grant(sqlite3* db, KeyValueStore& store, const char* id) {
    // Adds to the current value instead of setting a fixed one, so a grant that was wrongly kept
    // shows up: 500 becomes 3500 after one and 6500 after two.
    store.SetInt("coins", store.GetInt("coins") + 3000);
    store.SetString("fresh", "yes");
    const std::string sql = std::string("INSERT INTO marks VALUES('") + id + "')";
    // The insert comes last and its outcome is the body's answer to InTransaction, so both values
    // have already changed when a duplicate id turns it into false.
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  // Members are destroyed in reverse order, so store_ goes before the directory that holds its
  // file.
  sptest::TempDir dir_;
  std::filesystem::path file_;
  std::unique_ptr<KeyValueStore> store_;
};

TEST_F(KeyValueStoreTransactionTest, ACommittedTransactionKeepsBothChangesAcrossAReopen) {
  EXPECT_TRUE(store_->InTransaction([&](sqlite3* db) { return Grant(db, *store_, "a"); }));
  EXPECT_EQ(store_->GetInt("coins"), 3500);
  // Destroys the first store so that the values below must come from the file, not from its
  // memory.
  store_.reset();
  KeyValueStore reopened(file_);
  EXPECT_EQ(reopened.GetInt("coins"), 3500);
  EXPECT_EQ(reopened.GetString("fresh"), "yes");
  EXPECT_EQ(Marks(reopened.Connection()), 1);
}

TEST_F(KeyValueStoreTransactionTest, AFailedPartRollsEverythingBackInMemoryAndOnDisk) {
  sp::ScopedLogMute mute;
  ASSERT_TRUE(store_->InTransaction([&](sqlite3* db) { return Grant(db, *store_, "a"); }));
  // The second grant's mark collides with the first: the value change must go too.
  EXPECT_FALSE(store_->InTransaction([&](sqlite3* db) { return Grant(db, *store_, "a"); }));
  // A throwing body rolls back as well.
  EXPECT_FALSE(store_->InTransaction([&](sqlite3* db) -> bool {
    store_->SetInt("coins", 1);
    throw std::runtime_error("boom");
  }));
  // 3500 is the first grant alone: neither the 6500 of the colliding grant nor the 1 set before
  // the throw survives.
  EXPECT_EQ(store_->GetInt("coins"), 3500);
  EXPECT_EQ(Marks(store_->Connection()), 1);
  store_.reset();
  KeyValueStore reopened(file_);
  EXPECT_EQ(reopened.GetInt("coins"), 3500);
  EXPECT_EQ(Marks(reopened.Connection()), 1);
}

TEST_F(KeyValueStoreTransactionTest, AKeyFirstWrittenInARolledBackTransactionIsAbsentAgain) {
  // No SQL fails and nothing throws here: returning false is enough to roll back. The key had no
  // earlier value, so the undo has to remove it, not restore something.
  store_->InTransaction([&](sqlite3*) {
    store_->SetString("fresh", "yes");
    return false;
  });
  EXPECT_FALSE(store_->HasKey("fresh"));
  store_.reset();
  EXPECT_FALSE(KeyValueStore(file_).HasKey("fresh"));
}

TEST_F(KeyValueStoreTransactionTest, ATransactionInsideAnotherIsRefusedAndTheOuterOneStillCommits) {
  sp::ScopedLogMute mute;
  // Starts as true so that the check below can only pass if the nested call itself returned false.
  bool inner = true;
  EXPECT_TRUE(store_->InTransaction([&](sqlite3* db) {
    // This body would succeed, so the refusal comes from the nesting alone.
    inner = store_->InTransaction([](sqlite3*) { return true; });
    return Grant(db, *store_, "b");
  }));
  EXPECT_FALSE(inner);
  EXPECT_EQ(store_->GetInt("coins"), 3500);
}

TEST_F(KeyValueStoreTransactionTest, GrantsOfTwoConnectionsOnOneFileAllCount) {
  // Two games on one file, each granting 3 000 coins 20 times in turn: each grant reads the
  // balance inside its transaction, so none undoes the other's.
  KeyValueStore other(file_);
  ASSERT_NE(other.Connection(), nullptr);
  for (int i = 0; i < 20; ++i) {
    const std::string a = "a" + std::to_string(i), b = "b" + std::to_string(i);
    ASSERT_TRUE(store_->InTransaction([&](sqlite3* db) { return Grant(db, *store_, a.c_str()); }));
    ASSERT_TRUE(other.InTransaction([&](sqlite3* db) { return Grant(db, other, b.c_str()); }));
  }
  EXPECT_EQ(other.GetInt("coins"), 500 + 40 * 3000);
  store_.reset();
  KeyValueStore reopened(file_);
  EXPECT_EQ(reopened.GetInt("coins"), 500 + 40 * 3000);
  EXPECT_EQ(Marks(reopened.Connection()), 40);
}

} // namespace
