#pragma once
// Every key the game keeps in the persistent store, with its type and the default its
// readers supply. Nothing is written at install: a key stays absent until its first write,
// so these defaults are the fresh-install state (the opening 500 coins and 2 gold exist
// only here). Other code names keys through these constants, never through string literals.

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "core/Signal.hpp"

namespace progress {

// How the game looks at a key, so a reader of a write-only key stands out in review.
enum class KeyUse {
  Read,         // read with a default
  PresenceOnly, // only whether it exists is tested (Has)
  WriteOnly,    // written, never read
};

// An integer key (32-bit signed) and the default most readers supply.
struct IntKey {
  std::string_view name;     // exact store key; case-sensitive, odd spellings included
  int def;                   // default on read
  KeyUse use = KeyUse::Read; // how the game looks at it
};

// A float key and the default most readers supply.
struct FloatKey {
  std::string_view name;     // exact store key
  float def;                 // default on read
  KeyUse use = KeyUse::Read; // how the game looks at it
};

// A string key and the default most readers supply.
struct StringKey {
  std::string_view name;     // exact store key
  std::string_view def;      // default on read
  KeyUse use = KeyUse::Read; // how the game looks at it
};

// --- Progress and level choice ---

// Highest playable level index = levels completed in order, 0..30.
inline constexpr IntKey UnlockedLevels{"UnlockedLevels", 0};
// Level index 0..29 chosen or being played; mission = index / 5 + 1.
inline constexpr IntKey LevelNo{"LevelNo", 0};
// Mission last chosen, 1..6; 0 until one has been chosen.
inline constexpr IntKey LevelMode{"LevelMode", 0};
// 1 = the next menu start opens level selection directly; the menu sets it back to 0.
inline constexpr IntKey LevelSelect{"LevelSelect", 0};
// Written 1 when the first level is completed; while absent the player is a first-timer.
inline constexpr IntKey GamePlayedForFirstTime{"GamePlayedForFirstTime", 0, KeyUse::PresenceOnly};
// "Playing" from each gameplay scene start; nothing reads it.
inline constexpr StringKey GameStatus{"GameStatus", "", KeyUse::WriteOnly};

// --- Currencies and consumables ---

// Coin balance; a fresh install reads 500.
inline constexpr IntKey TotalCoins{"TotalCoins", 500};
// Gold balance; a fresh install reads 2.
inline constexpr IntKey TotalGold{"TotalGold", 2};
// Armour units held; cut to 5 when a level starts, 0 after a death.
inline constexpr IntKey Armour{"Armour", 0};
// Health packs held.
inline constexpr IntKey HealthPack{"HealthPack", 0};
// Grenades held.
inline constexpr IntKey Grenades{"Grenades", 0};
// Rocket-launcher missiles held.
inline constexpr IntKey Missiles{"Missiles", 0};

// The shop's single-weapon purchase checks the coin balance with this default, so on a fresh
// install it sees 0 coins.
inline constexpr int kTotalCoinsShopWeaponDefault = 0;
// The shop's balance refresh after a purchase shows coins read with this default (its own copy
// of the balance still reads TotalCoins.def).
inline constexpr int kTotalCoinsShopRefreshTextDefault = 0;
// The comeback reward adds its coins to the balance read with this default.
inline constexpr int kTotalCoinsComebackDefault = 0;
// The shop's balance refresh after a purchase shows gold read with this default.
inline constexpr int kTotalGoldShopRefreshTextDefault = 0;
// The comeback reward adds its gold to the balance read with this default.
inline constexpr int kTotalGoldComebackDefault = 0;

// --- Weapons and shop state ---

// Equipped secondary weapon: 1 = assault rifle, 2 = shotgun (equip buttons may store 3 or 4).
inline constexpr IntKey Secondary_Weapon{"Secondary_Weapon", 1};
// The shop's equip-marker refresh reads the secondary weapon with this default.
inline constexpr int kSecondaryWeaponEquipMarkerDefault = 0;
// 1 = the shotgun has been bought.
inline constexpr IntKey Bought_Weapon{"Bought_Weapon", 0};
// 1 = the rocket launcher has been bought.
inline constexpr IntKey BoughtRPG_Weapon{"BoughtRPG_Weapon", 0};
// Set to 1 together with BoughtRPG_Weapon; nothing reads it.
inline constexpr IntKey RPG_Weapon{"RPG_Weapon", 0, KeyUse::WriteOnly};
// Set to 1 when the single-weapon purchase of slot 0 succeeds; nothing reads it.
inline constexpr IntKey Pistol{"Pistol", 0, KeyUse::WriteOnly};
// Set to 1 when the single-weapon purchase of slot 1 succeeds; nothing reads it.
inline constexpr IntKey M4{"M4", 0, KeyUse::WriteOnly};
// Set to 1 when the single-weapon purchase of slot 2 succeeds; nothing reads it.
inline constexpr IntKey AK{"AK", 0, KeyUse::WriteOnly};
// Set to 1 when the single-weapon purchase of slot 3 succeeds; nothing reads it.
inline constexpr IntKey AKC{"AKC", 0, KeyUse::WriteOnly};
// Set to 1 when the single-weapon purchase of slot 4 succeeds; nothing reads it.
inline constexpr IntKey MG{"MG", 0, KeyUse::WriteOnly};
// The owned-marker keys by slot of the shop's weapon list.
inline constexpr std::array<IntKey, 5> kShopWeaponOwnedKeys{Pistol, M4, AK, AKC, MG};
// First step counter of the shop's first-purchase guidance, 0..2.
inline constexpr IntKey FirstTime{"FirstTime", 0};
// Second step counter of the shop's first-purchase guidance, 0..2.
inline constexpr IntKey FirstTimeBtns{"FirstTimeBtns", 0};

// --- Settings and prompts ---

// 1 = background music on, 0 = off.
inline constexpr IntKey Music{"Music", 1};
// 1 = sound effects on, 0 = off (0 also switches off the player's audio listener).
inline constexpr IntKey Sound{"Sound", 1};
// 1 = the on-screen touch controls are always shown; 0 = only once the screen is touched.
inline constexpr IntKey TouchControls{"TouchControls", 0};
// Levels completed since the rate-us prompt was last shown.
inline constexpr IntKey GamePlayed{"GamePlayed", 0};
// 1 = the player accepted the rate-us prompt; it never opens again.
inline constexpr IntKey RateisOver{"RateisOver", 0};
// 1 = the player bought the removal of ads.
inline constexpr IntKey AddsFree{"AddsFree", 0};

// --- Remote content and services ---

// Index 0..5 of the next downloadable level pack, wrapping from 5 to 0.
inline constexpr IntKey PatchToBeDownload{"PatchToBeDownload", 0};
// Version of the more-games feed last laid out; a higher version replaces it.
inline constexpr FloatKey MoreGamesVersion{"MoreGamesVersion", 0.0f};
// Set to 0 once the feed's pictures are saved; nothing reads it.
inline constexpr IntKey FeaturedGameDownloaded{"FeaturedGameDownloaded", 0, KeyUse::WriteOnly};
// Last visit date as decimal text of a packed 64-bit local date; stored by the visit check
// when absent or malformed, and with every comeback grant.
inline constexpr StringKey sysString{"sysString", ""};

// Every integer key, in the order above.
[[nodiscard]] std::span<const IntKey> AllIntKeys();
// Every float key.
[[nodiscard]] std::span<const FloatKey> AllFloatKeys();
// Every string key.
[[nodiscard]] std::span<const StringKey> AllStringKeys();

// The stored value, or the key's own default.
[[nodiscard]] int Read(IntKey key);
// The stored value, or def (for readers with their own default, like the k...Default above).
[[nodiscard]] int Read(IntKey key, int def);
// The stored value, or the key's own default.
[[nodiscard]] float Read(FloatKey key);
// The stored value, or def.
[[nodiscard]] float Read(FloatKey key, float def);
// The stored value, or the key's own default.
[[nodiscard]] std::string Read(StringKey key);
// The stored value, or def.
[[nodiscard]] std::string Read(StringKey key, std::string_view def);

// Stores the value under the key.
void Write(IntKey key, int value);
// Stores the value under the key.
void Write(FloatKey key, float value);
// Stores the value under the key.
void Write(StringKey key, std::string_view value);

// Whether the key has been written (any type).
[[nodiscard]] bool Has(IntKey key);
// Whether the key has been written (any type).
[[nodiscard]] bool Has(FloatKey key);
// Whether the key has been written (any type).
[[nodiscard]] bool Has(StringKey key);

// Calls fn with the new value each time the key is written through Write or Add, while the
// returned connection lives (the menu's balances follow the coins and gold so).
[[nodiscard]] sp::Connection OnChange(IntKey key, std::function<void(int)> fn);

// Reads with the key's default, adds delta and writes back; the result saturates at the
// 32-bit limits so a balance can never wrap. Returns the value written.
int Add(IntKey key, int delta);
// As above, reading with def instead of the key's default.
int Add(IntKey key, int delta, int def);

} // namespace progress
