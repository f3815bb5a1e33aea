/*
 * Gives typed access to the persistent store: the key's type picks the store call, and the key or
 * the caller supplies the default. Integer writes also go out on one shared signal, which OnChange
 * filters by key name. Add is built from Read and Write, so its changes reach the same listeners.
 */
#include "progress/ProgressKeys.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "store/Prefs.hpp"

namespace progress {

namespace {

// Listed by hand in the header's order; a new integer key must be added here too, or AllIntKeys
// leaves it out.
constexpr std::array kIntKeys{
    UnlockedLevels,
    LevelNo,
    LevelMode,
    LevelSelect,
    GamePlayedForFirstTime,
    TotalCoins,
    TotalGold,
    Armour,
    HealthPack,
    Grenades,
    Missiles,
    Secondary_Weapon,
    Bought_Weapon,
    BoughtRPG_Weapon,
    RPG_Weapon,
    Pistol,
    M4,
    AK,
    AKC,
    MG,
    FirstTime,
    FirstTimeBtns,
    Music,
    Sound,
    TouchControls,
    GamePlayed,
    RateisOver,
    AddsFree,
    PatchToBeDownload,
    FeaturedGameDownloaded,
};
constexpr std::array kFloatKeys{MoreGamesVersion};
constexpr std::array kStringKeys{GameStatus, sysString};

} // namespace

std::span<const IntKey> AllIntKeys() { return kIntKeys; }
std::span<const FloatKey> AllFloatKeys() { return kFloatKeys; }
std::span<const StringKey> AllStringKeys() { return kStringKeys; }

int Read(IntKey key) { return sp::Prefs::GetInt(key.name, key.def); }
int Read(IntKey key, int def) { return sp::Prefs::GetInt(key.name, def); }
float Read(FloatKey key) { return sp::Prefs::GetFloat(key.name, key.def); }
float Read(FloatKey key, float def) { return sp::Prefs::GetFloat(key.name, def); }
std::string Read(StringKey key) { return sp::Prefs::GetString(key.name, key.def); }
std::string Read(StringKey key, std::string_view def) { return sp::Prefs::GetString(key.name, def); }

namespace {
// Integer keys written through this file: the key's name and the new value.
sp::Signal<std::string_view, int>& IntWrites() {
  // Created on first use, so connecting works even while other files' globals are still being
  // initialised.
  static sp::Signal<std::string_view, int> signal;
  return signal;
}
} // namespace

void Write(IntKey key, int value) {
  // Stored before the signal goes out, so a listener that reads the key back gets the new value.
  // An unchanged value is announced too.
  sp::Prefs::SetInt(key.name, value);
  IntWrites().Emit(key.name, value);
}

sp::Connection OnChange(IntKey key, std::function<void(int)> fn) {
  // The name is kept as a view, so its text must outlive the connection. Matching by name lets a
  // separately built IntKey with the same name reach fn.
  return IntWrites().Connect([name = key.name, fn = std::move(fn)](std::string_view written, int value) {
    if (written == name) fn(value);
  });
}
void Write(FloatKey key, float value) { sp::Prefs::SetFloat(key.name, value); }
void Write(StringKey key, std::string_view value) { sp::Prefs::SetString(key.name, value); }

bool Has(IntKey key) { return sp::Prefs::HasKey(key.name); }
bool Has(FloatKey key) { return sp::Prefs::HasKey(key.name); }
bool Has(StringKey key) { return sp::Prefs::HasKey(key.name); }

int Add(IntKey key, int delta) { return Add(key, delta, key.def); }

// Limited only by the int range, not at zero: adding -600 to a fresh 500 coins stores -100.
int Add(IntKey key, int delta, int def) {
  // The sum of two 32-bit values always fits in 64 bits, so clamping it is exact.
  const std::int64_t sum = std::int64_t{Read(key, def)} + delta;
  const auto value =
      static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  Write(key, value);
  return value;
}

} // namespace progress
