/*
 * Compares the saved-key lists with a second, hand-typed table, then runs the read, write, add and
 * change-notice helpers on a real key-value store. The table tests need no store. The others open
 * a new database in a temporary folder and bind it to sp::Prefs, the shared access point through
 * which the helpers reach it, so a store must be bound before a helper is called. Several checks
 * read the store directly, so a wrong key or type cannot hide behind a helper that makes the same
 * mistake both ways.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <string>

#include "progress/ProgressKeys.hpp"
#include "store/KeyValueStore.hpp"
#include "store/Prefs.hpp"

namespace progress {
namespace {

namespace fs = std::filesystem;

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

// One row of the saved-key table, typed out apart from the header so a typo in either place shows.
struct Row {
  const char* name;
  const char* type;
  const char* def; // as text: "500", "0.0", ""
  KeyUse use;
};

// A key added to the header needs a row here too, or the size checks below fail. Row order is
// free, since keys are looked up by name.
const Row kExpectedKeys[] = {
    {"UnlockedLevels", "int", "0", KeyUse::Read},
    {"LevelNo", "int", "0", KeyUse::Read},
    {"LevelMode", "int", "0", KeyUse::Read},
    {"LevelSelect", "int", "0", KeyUse::Read},
    {"GamePlayedForFirstTime", "int", "0", KeyUse::PresenceOnly},
    {"GameStatus", "string", "", KeyUse::WriteOnly},
    {"TotalCoins", "int", "500", KeyUse::Read},
    {"TotalGold", "int", "2", KeyUse::Read},
    {"Armour", "int", "0", KeyUse::Read},
    {"HealthPack", "int", "0", KeyUse::Read},
    {"Grenades", "int", "0", KeyUse::Read},
    {"Missiles", "int", "0", KeyUse::Read},
    {"Secondary_Weapon", "int", "1", KeyUse::Read},
    {"Bought_Weapon", "int", "0", KeyUse::Read},
    {"BoughtRPG_Weapon", "int", "0", KeyUse::Read},
    {"RPG_Weapon", "int", "0", KeyUse::WriteOnly},
    {"Pistol", "int", "0", KeyUse::WriteOnly},
    {"M4", "int", "0", KeyUse::WriteOnly},
    {"AK", "int", "0", KeyUse::WriteOnly},
    {"AKC", "int", "0", KeyUse::WriteOnly},
    {"MG", "int", "0", KeyUse::WriteOnly},
    {"FirstTime", "int", "0", KeyUse::Read},
    {"FirstTimeBtns", "int", "0", KeyUse::Read},
    {"Music", "int", "1", KeyUse::Read},
    {"Sound", "int", "1", KeyUse::Read},
    {"GamePlayed", "int", "0", KeyUse::Read},
    {"RateisOver", "int", "0", KeyUse::Read},
    {"AddsFree", "int", "0", KeyUse::Read},
    {"TouchControls", "int", "0", KeyUse::Read},
    {"PatchToBeDownload", "int", "0", KeyUse::Read},
    {"MoreGamesVersion", "float", "0.0", KeyUse::Read},
    {"FeaturedGameDownloaded", "int", "0", KeyUse::WriteOnly},
    {"sysString", "string", "", KeyUse::Read},
};

// Returns a copy of the first match, or nullopt. Key is deduced from the argument, so the caller
// must pass a real std::span; a vector or array would not convert.
template <class Key>
std::optional<Key> Find(std::span<const Key> keys, std::string_view name) {
  const auto it = std::find_if(keys.begin(), keys.end(), [&](const Key& k) { return k.name == name; });
  if (it == keys.end()) return std::nullopt;
  return *it;
}

TEST(ProgressKeysTableTest, EveryKeyHasItsNameTypeDefaultAndUse) {
  std::size_t ints = 0, floats = 0, strings = 0;
  for (const Row& row : kExpectedKeys) {
    SCOPED_TRACE(row.name);
    const std::string type = row.type;
    // The name is looked up in all three lists, not just the one its row names, so a key filed
    // under a second type fails as well.
    const auto i = Find(AllIntKeys(), row.name);
    const auto f = Find(AllFloatKeys(), row.name);
    const auto s = Find(AllStringKeys(), row.name);
    EXPECT_EQ(i.has_value(), type == "int");
    EXPECT_EQ(f.has_value(), type == "float");
    EXPECT_EQ(s.has_value(), type == "string");
    // A missing key has already failed above; the guard keeps the empty optional from being read.
    if (i) {
      ++ints;
      // Defaults are text so that one row type can serve ints, floats and strings: "500" becomes
      // 500 here.
      EXPECT_EQ(i->def, std::stoi(row.def));
      EXPECT_EQ(i->use, row.use);
    }
    if (f) {
      ++floats;
      EXPECT_EQ(f->def, std::stof(row.def));
      EXPECT_EQ(f->use, row.use);
    }
    if (s) {
      ++strings;
      EXPECT_EQ(s->def, row.def);
      EXPECT_EQ(s->use, row.use);
    }
  }
  // No key beyond the expected ones, and none listed twice.
  EXPECT_EQ(AllIntKeys().size(), ints);
  EXPECT_EQ(AllFloatKeys().size(), floats);
  EXPECT_EQ(AllStringKeys().size(), strings);
  std::set<std::string_view> names;
  for (const auto& k : AllIntKeys()) names.insert(k.name);
  for (const auto& k : AllFloatKeys()) names.insert(k.name);
  for (const auto& k : AllStringKeys()) names.insert(k.name);
  // The set spans the three lists. Were a key typed twice both here and in the header, the counts
  // above would still agree, but the set would come out one short.
  EXPECT_EQ(names.size(), std::size(kExpectedKeys));
}

TEST(ProgressKeysTableTest, ReaderSpecificDefaultsAndWeaponSlots) {
  // Some readers pass their own default in place of the key's: TotalCoins falls back to 500 by
  // itself, but to 0 for these readers.
  EXPECT_EQ(kTotalCoinsShopWeaponDefault, 0);
  EXPECT_EQ(kTotalCoinsShopRefreshTextDefault, 0);
  EXPECT_EQ(kTotalCoinsComebackDefault, 0);
  EXPECT_EQ(kTotalGoldShopRefreshTextDefault, 0);
  EXPECT_EQ(kTotalGoldComebackDefault, 0);
  EXPECT_EQ(kSecondaryWeaponEquipMarkerDefault, 0);
  // The position is the slot number, so order matters: slot 2 must be "AK".
  const char* slots[] = {"Pistol", "M4", "AK", "AKC", "MG"};
  for (std::size_t slot = 0; slot < std::size(slots); ++slot)
    EXPECT_EQ(kShopWeaponOwnedKeys.at(slot).name, slots[slot]) << "slot " << slot;
}

class ProgressKeysTest : public ::testing::Test {
protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test's name and a random number keep runs at the same time from sharing a folder.
    dir_ = fs::temp_directory_path() / fmt::format("sp-progress-{}-{}", info->name(), std::random_device{}());
    fs::remove_all(dir_);
    store_.emplace(dir_ / "prefs.db");
    sp::Prefs::Bind(&*store_);
  }
  void TearDown() override {
    // Order matters: Prefs lets go of the store before it is destroyed, and the store ends before
    // its folder is deleted. The error_code overload keeps a failed delete from throwing.
    sp::Prefs::Bind(nullptr);
    store_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
  // Optional because the path is not known until SetUp, and so that TearDown can end the store
  // before the fixture itself goes.
  std::optional<sp::KeyValueStore> store_;
};

TEST_F(ProgressKeysTest, FreshInstallReadsTheDefaults) {
  EXPECT_EQ(Read(TotalCoins), 500);
  EXPECT_EQ(Read(TotalGold), 2);
  EXPECT_EQ(Read(TotalCoins, kTotalCoinsShopWeaponDefault), 0);
  EXPECT_EQ(Read(Secondary_Weapon), 1);
  EXPECT_EQ(Read(Secondary_Weapon, kSecondaryWeaponEquipMarkerDefault), 0);
  EXPECT_EQ(Read(Music), 1);
  EXPECT_EQ(Read(MoreGamesVersion), 0.0f);
  EXPECT_EQ(Read(sysString), "");
  EXPECT_EQ(Read(sysString, "x"), "x");
  EXPECT_FALSE(Has(GamePlayedForFirstTime));
  // This key was read a few lines up and is still absent: a read hands back the default without
  // storing it.
  EXPECT_FALSE(Has(MoreGamesVersion));
  EXPECT_FALSE(Has(GameStatus));
}

TEST_F(ProgressKeysTest, HelpersWriteUnderTheExactKeyWithItsType) {
  Write(GamePlayedForFirstTime, 1);
  Write(MoreGamesVersion, 1.1f);
  Write(GameStatus, "Playing");
  EXPECT_TRUE(Has(GamePlayedForFirstTime));
  EXPECT_TRUE(Has(MoreGamesVersion));
  EXPECT_TRUE(Has(GameStatus));
  // Asked of the store itself, by literal name, to prove the key's spelling and type independently
  // of the helpers.
  EXPECT_EQ(store_->TypeOf("GamePlayedForFirstTime"), sp::KeyValueStore::ValueType::Int);
  EXPECT_EQ(store_->GetFloat("MoreGamesVersion"), 1.1f);
  EXPECT_EQ(store_->GetString("GameStatus"), "Playing");
  // A stored value beats every reader's default.
  Write(TotalCoins, 40);
  EXPECT_EQ(Read(TotalCoins), 40);
  EXPECT_EQ(Read(TotalCoins, kTotalCoinsShopWeaponDefault), 40);
}

struct AddCase {
  std::optional<int> stored; // nothing = key absent
  int delta;
  int def;
  int expected;
};

TEST_F(ProgressKeysTest, AddReadsWithTheDefaultAndSaturatesAtTheLimits) {
  // The sum stops at the int limits instead of wrapping: kMax - 5 plus 10 would pass the top by 5
  // and gives kMax. Opposite extremes are not clamped, as kMax + kMin is exactly -1.
  const AddCase cases[] = {
      {std::nullopt, 250, TotalCoins.def, 750}, // the first reward on a fresh install
      {std::nullopt, 250, kTotalCoinsComebackDefault, 250},
      {std::nullopt, -600, TotalCoins.def, -100}, // no validation of the result
      {10, -3, TotalCoins.def, 7},
      {kMax - 5, 10, 0, kMax},
      {kMax, kMax, 0, kMax},
      {kMax, 0, 0, kMax},
      {kMin + 5, -10, 0, kMin},
      {kMin, kMin, 0, kMin},
      {kMax, kMin, 0, -1},
      {kMin, kMax, 0, -1},
  };
  for (const AddCase& c : cases) {
    // -7777 merely marks an absent key in the failure text.
    SCOPED_TRACE(::testing::Message() << "stored " << c.stored.value_or(-7777) << " delta " << c.delta << " def "
                                      << c.def);
    // The case's index names its file, so each case starts with an empty store. The subtraction
    // works because c is a reference into cases; a copy would break it.
    sp::KeyValueStore fresh(dir_ / fmt::format("add-{}.db", &c - cases));
    // The previous pass's store has ended by now, so this must come before Write or Add.
    sp::Prefs::Bind(&fresh);
    if (c.stored) Write(TotalCoins, *c.stored);
    EXPECT_EQ(Add(TotalCoins, c.delta, c.def), c.expected);
    EXPECT_EQ(fresh.GetInt("TotalCoins"), c.expected);
  }
}

TEST_F(ProgressKeysTest, AddWithoutDefaultUsesTheKeysOwn) {
  // The key is absent, so its own default of 2 counts: 2 + 3 = 5. The next Add starts from that
  // stored 5 and saturates.
  EXPECT_EQ(Add(TotalGold, 3), 5);
  EXPECT_EQ(Add(TotalGold, kMax), kMax);
  EXPECT_EQ(Read(TotalGold), kMax);
}

} // namespace
} // namespace progress

namespace progress {
namespace {

TEST_F(ProgressKeysTest, AWriteOrAddIsAnnouncedToTheKeysReceiversOnlyWhileConnected) {
  // Declared before the connections, so the vectors outlive the callbacks that hold references to
  // them.
  std::vector<int> coins, gold;
  sp::Connection coinsSeen = OnChange(TotalCoins, [&](int v) { coins.push_back(v); });
  {
    sp::Connection goldSeen = OnChange(TotalGold, [&](int v) { gold.push_back(v); });
    Write(TotalCoins, 700);
    // The receiver gets the resulting value, not the delta: 700 plus kMax arrives as kMax.
    EXPECT_EQ(Add(TotalCoins, kMax), kMax);
    Add(TotalGold, 3); // from the default 2
    Write(Armour, 4);  // nobody follows it
  }
  Add(TotalGold, 1); // the gold connection has ended
  EXPECT_EQ(coins, (std::vector<int>{700, kMax})) << "the value written, saturated";
  EXPECT_EQ(gold, std::vector<int>{5});
  // An explicit Disconnect must silence the receiver just as leaving the scope did for gold, so
  // the write of 1 adds no third entry.
  coinsSeen.Disconnect();
  Write(TotalCoins, 1);
  EXPECT_EQ(coins.size(), 2u);
}

} // namespace
} // namespace progress
