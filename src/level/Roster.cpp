/*
 * Tracks each enemy from Enlist to ReportKilled, moving it from its kind's live list to fallen_
 * and announcing the death once. OutOfTheFight draws on fallen_ and on the enlisted controllers to
 * judge any object in an enemy's hierarchy.
 */
#include "level/Roster.hpp"

#include <algorithm>

#include "core/GameObject.hpp"
#include "core/Transform.hpp"

namespace level {

void Roster::Reflect(sp::TypeBuilder<Roster>& t) {
  t.Field("Player", &Roster::Player)
      .Field("PlayerBody", &Roster::PlayerBody)
      .Field("PlayerBodyHigh", &Roster::PlayerBodyHigh)
      .Field("PlayerAim", &Roster::PlayerAim)
      .Field("Catalogue", &Roster::Catalogue)
      .Field("Clock", &Roster::Clock)
      .Field("Waves", &Roster::Waves)
      .Field("Waypoint", &Roster::Waypoint)
      .Instance(&Roster::Instance);
}

void Roster::Awake() {
  if (!Instance) Instance = this;
}

void Roster::OnDestroy() {
  if (Instance.Get() == this) Instance = nullptr;
}

namespace {
bool Holds(const std::vector<sp::Handle<sp::GameObject>>& list, const sp::GameObject& o) {
  // Compares addresses; a handle whose object is gone gives null and matches nothing.
  return std::any_of(list.begin(), list.end(), [&](const auto& h) { return h.Get() == &o; });
}
} // namespace

void Roster::Enlist(EnemyKind kind, sp::Component& controller) {
  sp::GameObject& enemy = controller.gameObject();
  // The kind's number is the index, so kEnemyKindCount must grow with EnemyKind.
  auto& live = live_[static_cast<int>(kind)];
  if (Holds(live, enemy) || Holds(fallen_, enemy)) return;
  // Gone enemies are dropped here, so the lists do not grow over a level.
  std::erase_if(live, [](const auto& h) { return !h.Get(); });
  std::erase_if(enlisted_, [](const Entry& e) { return !e.root.Get(); });
  live.emplace_back(&enemy);
  enlisted_.push_back({sp::Handle<sp::GameObject>(&enemy), sp::Handle<sp::Component>(&controller)});
}

void Roster::ReportKilled(EnemyKind kind, sp::GameObject& enemy, bool exploded) {
  if (Holds(fallen_, enemy)) return;
  std::erase_if(live_[static_cast<int>(kind)], [&](const auto& h) { return !h.Get() || h.Get() == &enemy; });
  // Recorded before the signal goes out, so a listener that asks KillCount or OutOfTheFight
  // already sees this death.
  fallen_.emplace_back(&enemy);
  Killed.Emit(Kill{kind, sp::Handle<sp::GameObject>(&enemy), exploded});
}

// Returns the list itself: Enlist and ReportKilled change it, so a loop over it must not call
// either.
const std::vector<sp::Handle<sp::GameObject>>& Roster::Live(EnemyKind kind) const {
  return live_[static_cast<int>(kind)];
}

bool Roster::OutOfTheFight(const sp::GameObject& object) const {
  // Climbs from the object to its topmost parent, so a body part is judged by the enemy it hangs
  // under. The first enlisted ancestor settles the answer, and a controller that no longer exists
  // counts as still fighting.
  for (const sp::Transform* t = &object.transform(); t; t = t->Parent()) {
    const sp::GameObject& o = t->gameObject();
    if (Holds(fallen_, o)) return true;
    for (const Entry& e : enlisted_)
      if (e.root.Get() == &o) {
        const sp::Component* c = e.controller.Get();
        return c && !c->enabled();
      }
  }
  return false;
}

} // namespace level
