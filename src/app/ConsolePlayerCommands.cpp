// The console's player commands: the weapon in hand, the weapon list, the banks and the
// health of the level's player.

#include <optional>

#include "app/Console.hpp"
#include "app/JsonText.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "fps/Weapon.hpp"
#include "fps/WeaponHolder.hpp"
#include "player/AmmoBank.hpp"
#include "player/PlayerController.hpp"
#include "player/SoldierHealth.hpp"

namespace app {

namespace {
using Answer = Console::Answer;
using Args = Console::Args;

// Looked up at each call, so a command acts on the controller that is current at that moment; null
// when there is none.
sp::GameObject* ThePlayer() {
  player::PlayerController* pc = player::PlayerController::Instance.Get();
  return pc ? &pc->gameObject() : nullptr;
}

// Finds a component of the player, or sets error and returns null. The two go together, so a
// handler may dereference error exactly when the pointer is null. A player lacking the component
// gives the same message as no player at all.
template <class T>
T* OnPlayer(std::optional<Answer>& error) {
  sp::GameObject* p = ThePlayer();
  T* c = p ? p->GetComponent<T>() : nullptr;
  if (!c) error = Answer::Error("no player in this scene");
  return c;
}

// The single whole-number argument of a command, or an error answer.
std::optional<long> IndexArg(const Args& a, const char* usage, std::optional<Answer>& error) {
  std::string parseError;
  // A wrong number of words leaves v empty, so that, unreadable text and a number such as 1.5 all
  // end in the same usage answer.
  auto v = a.tokens.size() == 1 ? ParseJson(a.tokens[0].text, parseError) : std::nullopt;
  if (!v || !v->IsInt()) {
    error = Answer::Error(std::string("usage: ") + usage);
    return std::nullopt;
  }
  return static_cast<long>(v->AsInt());
}
} // namespace

void AddPlayerCommands(Console&) {
  Console::Register("player.weapon", [](Console&, const Args& a) {
    if (!a.tokens.empty()) return Answer::Error("usage: player.weapon");
    std::optional<Answer> error;
    auto* holder = OnPlayer<sp::fps::WeaponHolder>(error);
    return holder ? Answer::Ok(Quote(holder->CurrentWeaponName())) : *error;
  });
  Console::Register("player.weapons", [](Console&, const Args& a) {
    if (!a.tokens.empty()) return Answer::Error("usage: player.weapons");
    std::optional<Answer> error;
    auto* holder = OnPlayer<sp::fps::WeaponHolder>(error);
    if (!holder) return *error;
    std::string out = "[";
    bool first = true;
    // Empty slots are skipped, so the comma depends on first and not on the position: with slot 0
    // empty, an index test would start the list with a comma.
    for (const auto& w : holder->weapons) {
      if (!w) continue;
      out += (first ? "" : ",") + Quote(w->weaponName);
      first = false;
    }
    return Answer::Ok(out + "]");
  });
  Console::Register("player.bank", [](Console&, const Args& a) {
    std::optional<Answer> error;
    const auto i = IndexArg(a, "player.bank I", error);
    if (!i) return *error;
    auto* inv = OnPlayer<player::AmmoBank>(error);
    if (!inv) return *error;
    sp::fps::WeaponBank* bank = inv->Bank(static_cast<int>(*i));
    if (!bank) return Answer::Error("no weapon bank " + std::to_string(*i));
    // A removed bank still exists under its number, so it answers null, where a number with no
    // bank is an error.
    if (bank->removed) return Answer::Ok("null");
    return Answer::Ok("[" + std::to_string(bank->units) + "," + std::to_string(inv->Capacity(*bank)) + "]");
  });
  Console::Register("player.reserve", [](Console&, const Args& a) {
    std::optional<Answer> error;
    const auto i = IndexArg(a, "player.reserve I", error);
    if (!i) return *error;
    auto* inv = OnPlayer<player::AmmoBank>(error);
    if (!inv) return *error;
    // Tested before asking for the units, so that an index without a reserve gets an error and not
    // a figure.
    if (!inv->Reserve(static_cast<int>(*i))) return Answer::Error("no reserve bank " + std::to_string(*i));
    return Answer::Ok(std::to_string(inv->ReserveUnits(static_cast<int>(*i))));
  });
  Console::Register("player.health", [](Console&, const Args& a) {
    if (!a.tokens.empty()) return Answer::Error("usage: player.health");
    std::optional<Answer> error;
    auto* h = OnPlayer<player::SoldierHealth>(error);
    return h ? Answer::Ok("[" + FormatFloat(h->health) + "," + FormatFloat(h->maxHealth) + "]") : *error;
  });
  Console::Register("player.sethealth", [](Console&, const Args& a) {
    std::string parseError;
    auto v = a.tokens.size() == 1 ? ParseJson(a.tokens[0].text, parseError) : std::nullopt;
    if (!v || !v->IsNumber()) return Answer::Error("usage: player.sethealth H");
    std::optional<Answer> error;
    auto* h = OnPlayer<player::SoldierHealth>(error);
    if (!h) return *error;
    // Written straight into the field: no damage or healing call is made, and maxHealth is not
    // applied here. The accessor follows the kind of number parsed.
    h->health = v->IsInt() ? static_cast<float>(v->AsInt()) : static_cast<float>(v->AsReal());
    return Answer::Ok();
  });
}

} // namespace app
