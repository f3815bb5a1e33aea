#include "app/AutoplayBot.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <string>

#include "audio/AudioSource.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "enemies/Enemy_Controller.hpp"
#include "enemies/Heli.hpp"
#include "enemies/TankController.hpp"
#include "enemies/TurretGun.hpp"
#include "fps/FpsHud.hpp"
#include "fps/WeaponHolder.hpp"
#include "input/InputSystem.hpp"
#include "level/TriggerCollision.hpp"
#include "level/UI_Manager.hpp"
#include "nav/NavigationSystem.hpp"
#include "physics/Collider.hpp"
#include "physics/PhysicsWorld.hpp"
#include "physics/Rigidbody.hpp"
#include "player/AmmoCrate.hpp"
#include "player/PlayerController.hpp"
#include "player/SoldierHud.hpp"
#include "render/Camera.hpp"
#include "scenes/LoadoutCounts.hpp"
#include "ui/Button.hpp"
#include "ui/Text.hpp"
#include "ui/UiSystem.hpp"

namespace app {

namespace {
// Sight and hearing.
constexpr float kSightRange = 90.0f;  // metres the eye picks a soldier out at
constexpr float kFieldOfView = 70.0f; // degrees either side of where it looks that it notices
constexpr const char* kEnemyTag = "EnemyBody";
constexpr const char* kHeadName = "genSWAT_Head"; // a soldier's head collider
constexpr float kChestAbove = 0.4f;               // metres from a soldier's middle up to its chest
// Aiming: a share of the remaining error closed per frame, and the error the skill leaves.
constexpr float kAimGain = 0.35f;
// The aim's error at the default skill, in metres per metre of distance; it grows with the
// square of the shortfall in skill, so a poor shot is much worse and a good one much better.
constexpr float kAimErrorAtHalf = 0.03f;
constexpr int kAimErrorFrames = 30;   // a new small error every half second
constexpr float kMinReaction = 0.15f; // seconds from seeing to firing at skill 1
constexpr float kSlowReaction = 0.6f; // added at skill 0
constexpr float kFireCone = 0.35f;    // metres off the aim point that still fire
// Bursts: frames held and frames between.
constexpr int kBurstMin = 10, kBurstMax = 26, kPauseMin = 6, kPauseMax = 18;
// Health (as the HUD shows it, 0..100) at which the bot heals or hides.
constexpr int kHealAt = 40;
constexpr int kHideAt = 55;
// Walking.
constexpr float kCornerReached = 0.7f;
constexpr float kRunDistance = 25.0f; // farther than this it runs
constexpr float kStandOff = 12.0f;    // a visible enemy farther than this is walked at
constexpr int kRepathFrames = 45;
constexpr int kStuckFrames = 90;
constexpr float kStuckDistance = 0.6f;
// Cover: rings searched around the bot, and how high a crouched eye is.
constexpr float kCoverRadii[] = {2.5f, 4.5f, 7.0f};
constexpr int kCoverDirections = 16;
constexpr float kCrouchedEye = 0.9f;
constexpr int kCoverHold = 150; // frames it stays in cover
constexpr int kActionCooldown = 45;
// Exploring: how far the next look-around point lies, how many are tried, how long one is kept.
constexpr float kExploreMin = 15.0f, kExploreMax = 45.0f;
constexpr int kExploreTries = 24;
constexpr int kExploreFrames = 900;
constexpr int kLookAroundFrames = 240;                // a full turn at the rate below takes four seconds
constexpr float kLookAroundRate = 0.5f;               // of the stick, turning right
constexpr int kTrailFrames = 60;                      // a point of the trail walked every second
constexpr float kHearingRange = 150.0f;               // metres a shot or an engine is heard over
constexpr int kHearingMemory = 600;                   // frames a heard place stays the one gone to
constexpr float kHeardReached = 4.0f;                 // metres from a heard place that count as there
constexpr float kSwitchShare = 0.5f;                  // a new sound this much nearer takes over
constexpr float kGunRight = 0.15f, kGunBelow = 0.15f; // where the gun in hand sits from the eye
constexpr int kGunBlockedFrames = 30;                 // frames of a blocked line before it moves for a better one
constexpr int kMissesBeforeMoving = 15;               // rounds fired without a hit before it moves in
constexpr int kCloseInFrames = 300;                   // frames it then walks at the target
constexpr float kCloseEnough = 6.0f;                  // metres it stops short of it
constexpr int kWaitForReturn = 60;                    // frames it waits for a soldier that ducked out of sight
constexpr int kTapCooldown = 30;
constexpr float kFrame = 1.0f / 60.0f;
// Resupply: rounds left (magazine and reserve) below which the bot goes for a crate it saw.
constexpr int kLowAmmo = 90;
constexpr float kCrateLook = 0.4f; // the height on a crate the eye looks for
constexpr int kCrateLookFrames = 10;
constexpr int kDryFrames = 120;        // frames with no round in any gun before it goes looking
constexpr float kCrateProgress = 1.0f; // metres nearer a crate that count as getting there
constexpr int kCrateGiveUp = 600;      // frames without getting nearer before a crate is given up
constexpr float kGrabRange = 15.0f;    // a crate seen this near is worth the few steps at once
// Explosives. Rockets fly straight and burst on what they meet; too close and the blast
// reaches the bot too.
constexpr float kRocketMinRange = 10.0f;
constexpr float kRocketMaxRange = 80.0f;
constexpr float kRocketCone = 0.8f;       // metres off a vehicle's middle that still fire
constexpr float kRocketSteadiness = 0.4f; // the share of the usual aim error left over the sight
constexpr int kRocketSettle = 8;          // frames aimed before the press
constexpr float kRocketSafety = 5.0f;     // no rocket with a soldier this much nearer than a blast's reach
constexpr float kRocketSlack = 3.0f;      // metres short of a vehicle's middle a rocket may meet something
constexpr float kRocketSpeed = 45.0f;     // how fast a rocket flies, for leading a moving vehicle
constexpr int kNoClearShot = 90;          // frames without a clear line before the guns take over
constexpr float kNearStep = 0.5f;         // metres between the looks along the rocket's first stretch
constexpr float kNearRadius = 0.4f;       // and how far to the side each looks
constexpr float kShoulder = 0.3f;         // how far right of and below the eye the launcher sits
constexpr float kSoldiersFirst = 20.0f;   // soldiers nearer than this are fought before far vehicles
constexpr int kRocketCooldown = 75;       // frames between rockets (the launcher's own rate is 0.8 s)
constexpr float kThrowMinRange = 8.0f;    // metres: nearer, a grenade is a risk to the thrower
constexpr float kThrowMaxRange = 21.0f;   // farther than a throw carries
constexpr float kThrowSpeed = 14.0f;      // the grenade leaves the hand this fast
constexpr float kThrowUpAngle = 12.0f;    // and this far above the look
constexpr float kThrowShort = 0.85f;      // the share of the distance it flies; it rolls the rest
constexpr float kLobTolerance = 1.5f;     // degrees off the throw's aim that still throw
constexpr int kThrowCooldown = 240;       // frames between grenades at soldiers
constexpr float kGroupRadius = 3.0f;      // soldiers this close to their middle are one grenade's work
constexpr int kGroupSize = 2;
constexpr int kWeaponSwitchFrames = 40; // frames a weapon change may take before giving up
constexpr const char* kLauncherKey = "Weapon5";
constexpr const char* kLauncherName = "5RocketLauncher";
constexpr const char* kGrenadeName = "4Grenade";
// The guns to take back up, best first ("2AssaultRifle", "3Shotgun", "1Pistol").
constexpr const char* kGunKeys[] = {"Weapon2", "Weapon3", "Weapon1"};

int TextNumber(const sp::Handle<sp::ui::Text>& t) {
  const sp::ui::Text* text = t.Get();
  return text ? DisplayedNumber(text->text) : 0;
}

// What the eye makes of a tagged enemy: a live soldier, a live vehicle (on the ground or in
// the air), or nothing to fight (a fallen soldier lies as a body, a wreck stands and burns).
enum class Enemy { None, Soldier, Vehicle, Aircraft };
Enemy LiveEnemy(const sp::GameObject& enemy) {
  if (const auto* tank = enemy.GetComponent<enemies::TankController>())
    return tank->isActiveAndEnabled() ? Enemy::Vehicle : Enemy::None;
  if (const auto* heli = enemy.GetComponent<enemies::Heli>())
    return heli->isActiveAndEnabled() ? Enemy::Aircraft : Enemy::None;
  const auto* soldier = enemy.GetComponent<enemies::Enemy_Controller>();
  return soldier && soldier->isActiveAndEnabled() ? Enemy::Soldier : Enemy::None;
}

glm::vec3 Flat(glm::vec3 v) {
  v.y = 0.0f;
  const float l = glm::length(v);
  return l > 1e-5f ? v / l : glm::vec3(0.0f);
}

float FlatDistance(glm::vec3 a, glm::vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The second number of a line such as "Grenades 2   Missiles 1".
int SecondNumber(const std::string& text) {
  std::size_t k = text.find_first_of("0123456789");
  while (k != std::string::npos && k < text.size() && text[k] >= '0' && text[k] <= '9') ++k;
  return k == std::string::npos ? 0 : DisplayedNumber(text.substr(k));
}

// The look pitch (degrees, up positive) that lobs a grenade `distance` metres away onto ground
// `drop` metres below the hand, or none if a throw does not carry that far.
std::optional<float> LobPitch(float distance, float drop) {
  const float g = 9.81f, want = distance * kThrowShort;
  for (float pitch = -25.0f; pitch <= 40.0f; pitch += 0.5f) {
    const float a = glm::radians(pitch + kThrowUpAngle);
    const float vx = kThrowSpeed * std::cos(a), vy = kThrowSpeed * std::sin(a);
    const float t = (vy + std::sqrt(std::max(0.0f, vy * vy + 2.0f * g * drop))) / g;
    if (vx * t >= want) return pitch;
  }
  return std::nullopt;
}

bool IsGun(const std::string& weapon) { return !weapon.empty() && weapon != kLauncherName && weapon != kGrenadeName; }

bool SameTree(const sp::GameObject* a, const sp::GameObject* b) {
  return a && b && &a->transform().root() == &b->transform().root();
}

// Whether `part` is `unit` or one of its pieces. Every enemy hangs under the level's shared
// group objects, so the roots of two enemies are the same: a piece is told by its parents.
bool PartOf(const sp::GameObject* part, const sp::GameObject* unit) {
  if (!part || !unit) return false;
  for (const sp::Transform* t = &part->transform(); t; t = t->Parent())
    if (&t->gameObject() == unit) return true;
  return false;
}

// The whole of a gun turret: the highest object above its gun that holds no other enemy.
sp::GameObject& TurretUnit(enemies::TurretGun& turret) {
  sp::Transform* unit = &turret.transform();
  while (sp::Transform* up = unit->Parent()) {
    const sp::GameObject& o = up->gameObject();
    if (o.GetComponentsInChildren<enemies::TurretGun>().size() > 1 ||
        !o.GetComponentsInChildren<enemies::Enemy_Controller>().empty() ||
        !o.GetComponentsInChildren<enemies::TankController>().empty() ||
        !o.GetComponentsInChildren<enemies::Heli>().empty())
      break;
    unit = up;
  }
  return unit->gameObject();
}

sp::GameObject* PlayerObject() {
  player::PlayerController* pc = player::PlayerController::Instance.Get();
  return pc ? &pc->gameObject() : nullptr;
}
} // namespace

int DisplayedNumber(const std::string& text) {
  int v = 0;
  const char* b = text.data();
  while (b < text.data() + text.size() && (*b < '0' || *b > '9') && *b != '-') ++b;
  std::from_chars(b, text.data() + text.size(), v);
  return v;
}

AutoplayBot::AutoplayBot(sp::Engine& engine, BotInput& input, float skill, std::uint64_t seed)
    : engine_(engine),
      input_(input),
      skill_(std::clamp(skill, 0.0f, 1.0f)),
      random_(static_cast<std::uint32_t>(seed)) {}

std::optional<AutoplayBot::Eye> AutoplayBot::See() const {
  sp::GameObject* player = PlayerObject();
  if (!player || !player->activeInHierarchy()) return std::nullopt;
  for (sp::Camera* camera : cameras_.Live(engine_.scene())) {
    if (!camera->isActiveAndEnabled() || !SameTree(&camera->gameObject(), player)) continue;
    return Eye{camera->transform().position(), camera->transform().forward(), camera->transform().right()};
  }
  return std::nullopt;
}

AutoplayBot::Hud AutoplayBot::ReadHud() const {
  Hud hud;
  for (sp::fps::FpsHud* h : huds_.Live(engine_.scene())) {
    if (!h->isActiveAndEnabled()) continue;
    hud.health = TextNumber(h->healthText);
    hud.magazine = TextNumber(h->ammoText);
    hud.reserve = TextNumber(h->reserveText);
    const sp::GameObject* marker = h->hitMarker.Get();
    hud.hitMarker = marker && marker->activeInHierarchy();
    break;
  }
  if (player::SoldierHud* s = player::SoldierHud::Instance.Get()) hud.packs = TextNumber(s->No_of_MK);
  for (scenes::LoadoutCounts* counts : loadoutCounts_.Live(engine_.scene())) {
    const auto* line = counts->gameObject().GetComponent<sp::ui::Text>();
    if (!line || !counts->isActiveAndEnabled()) continue;
    hud.grenades = DisplayedNumber(line->text);
    hud.missiles = SecondNumber(line->text);
    break;
  }
  // The weapon in hand is what the eye sees of the bot's own gun.
  if (sp::GameObject* player = PlayerObject())
    if (const auto* holder = player->GetComponent<sp::fps::WeaponHolder>()) hud.weapon = holder->CurrentWeaponName();
  return hud;
}

// Soldiers and vehicles the eye can pick out: in front, in range, and the first thing a ray
// from the eye meets on the way to them. The dead have no collider left to meet.
std::vector<AutoplayBot::Target> AutoplayBot::VisibleTargets(const Eye& eye) const {
  std::vector<Target> seen;
  auto* physics = engine_.System<sp::PhysicsWorld>();
  sp::GameObject* player = PlayerObject();
  if (!physics) return seen;
  const float cosView = std::cos(glm::radians(kFieldOfView));
  const auto look = [&](sp::GameObject& enemy, bool vehicle, bool airborne) {
    // Where the eye looks for it: a soldier's chest, then its head (over low cover), then its
    // middle; a vehicle's middle. The dead have no collider left to meet.
    std::vector<glm::vec3> looks;
    for (sp::Collider* c : enemy.GetComponentsInChildren<sp::Collider>()) {
      if (!c->isActiveAndEnabled() || c->isTrigger) continue;
      const glm::vec3 middle = c->transform().TransformPoint(c->center);
      if (!vehicle && c->gameObject().name() == kHeadName) {
        looks.insert(looks.begin() + std::min<std::ptrdiff_t>(1, std::ssize(looks)), middle);
      } else if (looks.empty()) {
        if (!vehicle) looks.push_back(middle + glm::vec3(0.0f, kChestAbove, 0.0f));
        looks.push_back(middle);
      }
    }
    for (const glm::vec3& aim : looks) {
      const glm::vec3 to = aim - eye.position;
      const float d = glm::length(to);
      if (d < 0.3f || d > kSightRange || glm::dot(to / d, eye.forward) < cosView) continue;
      bool visible = false;
      for (const sp::RaycastHit& hit : physics->RaycastAll(eye.position, to / d, d + 0.5f)) {
        sp::GameObject* o = hit.gameObject.Get();
        if (SameTree(o, player)) continue;
        visible = PartOf(o, &enemy);
        break;
      }
      if (!visible) continue;
      seen.push_back({sp::Handle<sp::GameObject>(enemy), aim, d, vehicle, airborne});
      break; // one sighting an enemy
    }
  };
  engine_.scene().ForEachWithTag(kEnemyTag, [&](sp::GameObject& enemy) {
    const Enemy kind = LiveEnemy(enemy);
    if (kind != Enemy::None) look(enemy, kind != Enemy::Soldier, kind == Enemy::Aircraft);
  });
  // Gun turrets stand apart from the enemy groups; once blown apart they are rubble.
  for (enemies::TurretGun* turret : turrets_.Live(engine_.scene()))
    if (!turret->Destroyed()) look(TurretUnit(*turret), true, false);
  std::sort(seen.begin(), seen.end(), [](const Target& a, const Target& b) { return a.distance < b.distance; });
  return seen;
}

// Out of sight the fighting is still heard: the bot heads for the nearest enemy left.
std::optional<glm::vec3> AutoplayBot::Heard(const Eye& eye) {
  std::optional<glm::vec3> best;
  float bestD = kHearingRange;
  engine_.scene().ForEachWithTag(kEnemyTag, [&](sp::GameObject& enemy) {
    // Engines and rotors are heard from far off, until the wreck falls silent; a soldier only
    // while its gun (or its voice) sounds.
    const Enemy kind = LiveEnemy(enemy);
    if (kind == Enemy::None) return; // a death cry is no one left to fight
    if (const auto* voice = enemy.GetComponent<sp::AudioSource>();
        kind == Enemy::Soldier && (!voice || !voice->isPlaying()))
      return;
    bool alive = false;
    for (sp::Collider* c : enemy.GetComponentsInChildren<sp::Collider>())
      if (c->isActiveAndEnabled() && !c->isTrigger) alive = true;
    if (!alive) return;
    const glm::vec3 p = enemy.transform().position();
    const float d = glm::distance(p, eye.position);
    if (d < bestD) {
      bestD = d;
      best = p;
    }
  });
  // A player goes after one sound until there, not after each new one in turn: a place once
  // chosen is kept a while unless something sounds much nearer.
  const bool keep =
      heardFrame_ >= 0 && frame_ - heardFrame_ < kHearingMemory && FlatDistance(heard_, eye.position) > kHeardReached;
  if (best && (!keep || bestD < kSwitchShare * glm::distance(heard_, eye.position))) {
    heard_ = *best;
    heardFrame_ = frame_;
  } else if (keep) {
    best = heard_; // where the shots came from
  }
  return best;
}

// Crates the eye falls on are remembered until they are gone.
void AutoplayBot::SpotCrates(const Eye& eye) {
  auto* physics = engine_.System<sp::PhysicsWorld>();
  sp::GameObject* player = PlayerObject();
  if (!physics) return;
  std::erase_if(crates_, [](const sp::Handle<sp::GameObject>& c) { return !c.Get() || !c.Get()->activeInHierarchy(); });
  engine_.scene().ForEachWithTag(player::AmmoCrate::kTag, [&](sp::GameObject& crate) {
    if (std::find(crates_.begin(), crates_.end(), sp::Handle<sp::GameObject>(crate)) != crates_.end()) return;
    const glm::vec3 top = crate.transform().position() + glm::vec3(0.0f, kCrateLook, 0.0f);
    const glm::vec3 to = top - eye.position;
    const float d = glm::length(to);
    if (d > kSightRange || d < 0.1f || glm::dot(to / d, eye.forward) < std::cos(glm::radians(kFieldOfView))) return;
    for (const sp::RaycastHit& hit : physics->RaycastAll(eye.position, to / d, d)) {
      if (SameTree(hit.gameObject.Get(), player)) continue;
      return; // something stands between
    }
    crates_.emplace_back(crate);
  });
}

std::optional<glm::vec3> AutoplayBot::NearestCrate(const Eye& eye) {
  std::optional<glm::vec3> goal;
  sp::Handle<sp::GameObject> nearest;
  float best = 1e9f;
  for (const auto& c : crates_)
    if (const sp::GameObject* crate = c.Get();
        crate && crate->activeInHierarchy() &&
        std::find(unreachable_.begin(), unreachable_.end(), c) == unreachable_.end()) {
      const float d = glm::distance(crate->transform().position(), eye.position);
      if (d < best) {
        best = d;
        goal = crate->transform().position();
        nearest = c;
      }
    }
  // A crate it walks at without getting nearer stands where no one can reach: give it up.
  if (frame_ != crateFrame_) {
    crateFrame_ = frame_;
    if (!(nearest == crateChase_) || best < crateBest_ - kCrateProgress) {
      crateChase_ = nearest;
      crateBest_ = best;
      crateSince_ = frame_;
    } else if (frame_ - crateSince_ > kCrateGiveUp) {
      unreachable_.push_back(nearest);
      crateChase_ = {};
      return std::nullopt;
    }
  }
  return goal;
}

// With the fighting here over, a player goes on along the road: the nearest stretch of the
// level not yet walked into.
std::optional<glm::vec3> AutoplayBot::Ahead(const Eye& eye) const {
  std::optional<glm::vec3> best;
  float bestD = 1e9f;
  for (level::TriggerCollision* t : roadTriggers_.Live(engine_.scene())) {
    if (t->Measure_Distance || !t->gameObject().activeInHierarchy()) continue;
    const glm::vec3 p = t->transform().position();
    const float d = FlatDistance(p, eye.position);
    if (d < bestD) {
      bestD = d;
      best = p;
    }
  }
  return best;
}

// Nothing heard and the road walked: look around the places not yet been to. The bot keeps
// where it has been and heads for the reachable point farthest from all of it.
std::optional<glm::vec3> AutoplayBot::Explore(const Eye& eye) {
  auto* nav = engine_.System<sp::NavigationSystem>();
  sp::GameObject* player = PlayerObject();
  if (!nav || !player) return std::nullopt;
  const glm::vec3 feet = player->transform().position();
  if (frame_ % kTrailFrames == 0) trail_.push_back(feet);
  if (explore_ && FlatDistance(*explore_, feet) > kCornerReached * 3.0f && frame_ < exploreUntil_) return explore_;
  // There: a look all round before the next place (someone standing still makes no sound).
  if (explore_ && frame_ < exploreUntil_) lookAroundFrames_ = kLookAroundFrames;
  std::uniform_real_distribution<float> angle(0.0f, glm::two_pi<float>()), reach(kExploreMin, kExploreMax);
  float best = -1.0f;
  explore_.reset();
  for (int k = 0; k < kExploreTries; ++k) {
    const float a = angle(random_), r = reach(random_);
    glm::vec3 spot;
    if (!nav->SamplePosition(feet + glm::vec3(std::cos(a) * r, 0.0f, std::sin(a) * r), 3.0f, spot)) continue;
    float nearest = 1e9f;
    for (const glm::vec3& been : trail_) nearest = std::min(nearest, FlatDistance(been, spot));
    if (nearest > best && nav->PathLength(feet, spot) < r * 2.0f) {
      best = nearest;
      explore_ = spot;
    }
  }
  exploreUntil_ = frame_ + kExploreFrames;
  return explore_;
}

// A point on the mesh near the bot where a crouched eye is hidden from `threat`.
std::optional<glm::vec3> AutoplayBot::CoverFrom(glm::vec3 threat) const {
  auto* physics = engine_.System<sp::PhysicsWorld>();
  auto* nav = engine_.System<sp::NavigationSystem>();
  sp::GameObject* player = PlayerObject();
  if (!physics || !nav || !player) return std::nullopt;
  const glm::vec3 feet = player->transform().position();
  for (float r : kCoverRadii) {
    for (int i = 0; i < kCoverDirections; ++i) {
      const float a = glm::two_pi<float>() * static_cast<float>(i) / kCoverDirections;
      glm::vec3 spot;
      if (!nav->SamplePosition(feet + glm::vec3(std::cos(a) * r, 0.0f, std::sin(a) * r), 1.5f, spot)) continue;
      const glm::vec3 head = spot + glm::vec3(0.0f, kCrouchedEye, 0.0f);
      const glm::vec3 to = head - threat;
      const float d = glm::length(to);
      if (d < 1.0f) continue;
      bool hidden = false;
      for (const sp::RaycastHit& hit : physics->RaycastAll(threat, to / d, d - 0.3f)) {
        sp::GameObject* o = hit.gameObject.Get();
        if (SameTree(o, player) || hit.rigidbody.Get()) continue; // people and loose things are no cover
        if (hit.distance > 1.0f) hidden = true;
        break;
      }
      if (hidden && nav->PathLength(feet, spot) < r * 1.8f) return spot;
    }
  }
  return std::nullopt;
}

float AutoplayBot::HealthBar(const sp::Handle<sp::GameObject>& enemy) {
  const sp::GameObject* o = enemy.Get();
  const auto* soldier = o ? o->GetComponent<enemies::Enemy_Controller>() : nullptr;
  const sp::GameObject* bar = soldier ? soldier->EnemyLife.Get() : nullptr;
  return bar ? bar->transform().localScale().x : -1.0f;
}

// The buttons a person would tap to get on with the level (the first game's explanation).
bool AutoplayBot::TapVisibleButtons() {
  if (tapCooldown_ > 0) return false;
  level::UI_Manager* ui = level::UI_Manager::Instance.Get();
  auto* uiSystem = engine_.System<sp::ui::UiSystem>();
  if (!ui || !uiSystem) return false;
  sp::GameObject* picture = ui->Tutorial_Image.Get();
  if (!picture || !picture->activeInHierarchy()) return false;
  for (sp::ui::Button* b : picture->GetComponentsInChildren<sp::ui::Button>()) {
    const sp::ui::Rect r = uiSystem->ScreenRectOf(b->gameObject());
    const glm::vec2 screen = uiSystem->ScreenSize();
    if (screen.x <= 0 || screen.y <= 0) return false;
    input_.Tap(r.center().x / screen.x, r.center().y / screen.y);
    tapCooldown_ = kTapCooldown;
    return true;
  }
  return false;
}

void AutoplayBot::Hold(std::string_view action, bool down) {
  const auto it = std::find(held_.begin(), held_.end(), action);
  if (down == (it != held_.end())) return;
  if (down) {
    held_.push_back(action);
    input_.Press(action);
  } else {
    held_.erase(it);
    input_.Release(action);
  }
}

void AutoplayBot::Tap(std::string_view action) {
  input_.Press(action);
  input_.Release(action);
}

void AutoplayBot::AimAt(const Eye& eye, glm::vec3 point, float& yawError, float& pitchError) {
  const glm::vec3 want = glm::normalize(point - eye.position);
  const glm::vec3 f = Flat(eye.forward), w = Flat(want), r = Flat(eye.right);
  yawError = glm::degrees(std::atan2(glm::dot(w, r), glm::dot(w, f)));
  pitchError =
      glm::degrees(std::asin(std::clamp(want.y, -1.0f, 1.0f)) - std::asin(std::clamp(eye.forward.y, -1.0f, 1.0f)));
  float rate = 180.0f;
  if (auto* in = engine_.System<sp::InputSystem>()) rate = in->bindings().settings.stickLookRate;
  const float dt = engine_.time().unscaledDeltaTime() > 0.0f ? engine_.time().unscaledDeltaTime() : kFrame;
  const float step = std::max(1e-3f, rate * dt);
  input_.Look(std::clamp(yawError * kAimGain / step, -1.0f, 1.0f),
              std::clamp(pitchError * kAimGain / step, -1.0f, 1.0f));
}

void AutoplayBot::AimLob(const Eye& eye, glm::vec3 point, float pitch, float& yawError, float& pitchError) {
  // The yaw toward the point, the pitch of the throw.
  float ignored = 0;
  const glm::vec3 level = {point.x, eye.position.y + std::tan(glm::radians(pitch)) * FlatDistance(point, eye.position),
                           point.z};
  AimAt(eye, level, yawError, ignored);
  pitchError = pitch - glm::degrees(std::asin(std::clamp(eye.forward.y, -1.0f, 1.0f)));
}

bool AutoplayBot::GunLineClear(const Eye& eye, const Target& target) const {
  auto* physics = engine_.System<sp::PhysicsWorld>();
  sp::GameObject* player = PlayerObject();
  if (!physics) return false;
  const glm::vec3 from = eye.position + eye.right * kGunRight - glm::vec3(0.0f, kGunBelow, 0.0f);
  const glm::vec3 to = target.aim - from;
  const float d = glm::length(to);
  if (d < 1e-3f) return true;
  for (const sp::RaycastHit& hit : physics->RaycastAll(from, to / d, d + 0.5f)) {
    const sp::GameObject* o = hit.gameObject.Get();
    if (SameTree(o, player) || (hit.collider.Get() && hit.collider.Get()->isTrigger)) continue;
    return PartOf(o, target.object.Get());
  }
  return true;
}

// Nothing near in the rocket's way: the line of sight and the line from the launcher at the
// shoulder meet the target, or nothing closer than a blast's reach.
bool AutoplayBot::ClearShot(const Eye& eye, const Target& target) const {
  auto* physics = engine_.System<sp::PhysicsWorld>();
  sp::GameObject* player = PlayerObject();
  if (!physics) return false;
  // The launcher sits at the shoulder, below and right of the eye: the lines from around it.
  constexpr glm::vec2 kAround[] = {{0, 0}, {0.5f, 0.5f}, {1, 1}, {1, 1.6f}, {1.5f, 1}, {0.5f, 1.6f}};
  for (const glm::vec2 off : kAround) {
    const glm::vec3 from = eye.position + eye.right * (off.x * kShoulder) - glm::vec3(0.0f, off.y * kShoulder, 0.0f);
    for (const sp::RaycastHit& hit : physics->RaycastAll(from, eye.forward, target.distance + 1.0f)) {
      const sp::GameObject* o = hit.gameObject.Get();
      if (SameTree(o, player) || (hit.collider.Get() && hit.collider.Get()->isTrigger)) continue;
      // Someone or something short of the target would take the rocket.
      if (!PartOf(o, target.object.Get()) && hit.distance < target.distance - kRocketSlack) return false;
      break;
    }
  }
  // And nothing at all in the first stretch, where a graze would bring the blast home.
  const glm::vec3 launcher = eye.position + eye.right * kShoulder - glm::vec3(0.0f, kShoulder, 0.0f);
  const float near = std::min(kRocketMinRange, target.distance - kRocketSlack);
  for (float along = kNearStep; along <= near; along += kNearStep)
    for (sp::Collider* c : physics->OverlapSphere(launcher + eye.forward * along, kNearRadius)) {
      const sp::GameObject* o = &c->gameObject();
      if (c->isTrigger || SameTree(o, player) || PartOf(o, target.object.Get())) continue;
      return false;
    }
  return true;
}

void AutoplayBot::RenewAimError() {
  if (++aimErrorAge_ <= kAimErrorFrames) return;
  const float shortfall = (1.0f - skill_) / (1.0f - kDefaultSkill);
  std::normal_distribution<float> n(0.0f, kAimErrorAtHalf * shortfall * shortfall);
  aimError_ = {n(random_), n(random_), n(random_)};
  aimErrorAge_ = 0;
}

void AutoplayBot::TakeUpGun(const Hud& hud) {
  if (blast_ != Blast::None || IsGun(hud.weapon) || hud.weapon.empty()) {
    gunFrames_ = 0;
    return;
  }
  if (gunFrames_++ % 20 != 0) return;
  Tap(kGunKeys[gunTry_++ % std::size(kGunKeys)]);
}

void AutoplayBot::EndBlast(int cooldown) {
  Hold("Fire", false);
  blast_ = Blast::None;
  blastOn_ = {};
  blastCooldown_ = cooldown;
  blastPress_ = 0;
  gunFrames_ = 0;
}

bool AutoplayBot::UseExplosives(const Eye& eye, const Hud& hud, const std::vector<Target>& seen) {
  if (blastCooldown_ > 0) --blastCooldown_;
  if (blastPress_ > 0 && --blastPress_ == 0) Hold("Fire", false);
  if (blast_ == Blast::None) {
    if (blastCooldown_ > 0) return false;
    const Target* vehicle = nullptr;
    bool soldierNear = false; // a soldier close by is the first danger, before a far vehicle
    for (const Target& t : seen) {
      if (t.vehicle && !vehicle) vehicle = &t;
      if (!t.vehicle && t.distance < kSoldiersFirst) soldierNear = true;
    }
    if (vehicle && soldierNear && vehicle->distance > kSoldiersFirst) vehicle = nullptr;
    if (vehicle && hud.missiles > 0 && vehicle->distance >= kRocketMinRange && vehicle->distance <= kRocketMaxRange) {
      blast_ = Blast::Rocket;
      blastOn_ = vehicle->object;
    } else if (vehicle && !vehicle->airborne && hud.grenades > 0 && vehicle->distance >= kThrowMinRange &&
               vehicle->distance <= kThrowMaxRange) {
      blast_ = Blast::Grenade;
      blastAt_ = vehicle->object.Get()->transform().position();
    } else if (hud.grenades > 0 && (!vehicle || hud.missiles > 0)) {
      // Two or more soldiers close together, in throwing range: one grenade for them all.
      for (const Target& t : seen) {
        if (t.vehicle || t.distance < kThrowMinRange || t.distance > kThrowMaxRange) continue;
        glm::vec3 middle{0.0f};
        int near = 0;
        for (const Target& u : seen)
          if (!u.vehicle && glm::distance(u.aim, t.aim) < kGroupRadius * 2.0f) {
            middle += u.aim;
            ++near;
          }
        if (near < kGroupSize) continue;
        middle /= static_cast<float>(near);
        blast_ = Blast::Grenade;
        blastAt_ = {middle.x, middle.y - 1.0f, middle.z}; // at their feet
        break;
      }
    }
    if (blast_ == Blast::None) return false;
    Hold("Fire", false);
    Hold("Crouch", false);
    Hold("Run", false);
    Tap(blast_ == Blast::Rocket ? kLauncherKey : "Grenade");
    blastFrames_ = 0;
    blockedFrames_ = 0;
    blastWait_ = 0;
    aimedFrames_ = 0;
  }
  ++blastFrames_;
  input_.Move(0.0f, 0.0f);
  const char* wanted = blast_ == Blast::Rocket ? kLauncherName : kGrenadeName;
  if (hud.weapon != wanted && blastPress_ == 0 && blastFrames_ > kWeaponSwitchFrames) {
    EndBlast(kThrowCooldown); // the weapon would not come up
    return false;
  }
  float yaw = 0, pitch = 0;
  if (blast_ == Blast::Rocket) {
    const Target* t = nullptr;
    for (const Target& u : seen)
      if (u.object == blastOn_) t = &u;
    if (!t || hud.missiles == 0 || t->distance < kRocketMinRange) {
      EndBlast(kActionCooldown);
      return t != nullptr && hud.missiles > 0; // too close now: the guns, and back off
    }
    RenewAimError();
    // A moving vehicle is led by the time the rocket takes to get there.
    const float dt = engine_.time().deltaTime() > 0.0f ? engine_.time().deltaTime() : kFrame;
    if (blastFrames_ > 1) leadVelocity_ = glm::mix(leadVelocity_, (t->aim - leadLast_) / dt, 0.2f);
    else leadVelocity_ = glm::vec3(0.0f);
    leadLast_ = t->aim;
    const glm::vec3 ahead = t->aim + leadVelocity_ * (t->distance / kRocketSpeed);
    // A rocket is aimed with care, over the launcher's sight.
    AimAt(eye, ahead + aimError_ * (t->distance * kRocketSteadiness), yaw, pitch);
    const float offBy = std::tan(glm::radians(std::hypot(yaw, pitch))) * t->distance;
    aimedFrames_ = offBy < kRocketCone ? aimedFrames_ + 1 : 0;
    if (blastWait_ > 0) --blastWait_;
    // A soldier close by may step into the rocket's way at the muzzle: the guns for him first.
    bool soldierClose = false;
    for (const Target& u : seen)
      if (!u.vehicle && u.distance < kRocketMinRange + kRocketSafety) soldierClose = true;
    const bool clear = !soldierClose && ClearShot(eye, *t);
    blockedFrames_ = clear ? 0 : blockedFrames_ + 1;
    if (blockedFrames_ > kNoClearShot) {
      EndBlast(kThrowCooldown); // the soldiers in the way first
      return false;
    }
    if (hud.weapon == wanted && aimedFrames_ >= kRocketSettle && blastWait_ == 0 && clear) {
      Hold("Fire", true);
      blastPress_ = 3;
      blastWait_ = kRocketCooldown;
    }
    return true;
  }
  // A grenade: the throw's pitch for where it must land, then one press.
  const std::optional<float> lob = LobPitch(FlatDistance(blastAt_, eye.position), eye.position.y - blastAt_.y);
  if (!lob) {
    EndBlast(kActionCooldown);
    return false;
  }
  AimLob(eye, blastAt_, *lob, yaw, pitch);
  aimedFrames_ = std::abs(yaw) < kLobTolerance && std::abs(pitch) < kLobTolerance ? aimedFrames_ + 1 : 0;
  if (blastWait_ > 0 && --blastWait_ == 0) {
    EndBlast(kThrowCooldown);
    return false;
  }
  if (blastWait_ == 0 && hud.weapon == wanted && aimedFrames_ >= kRocketSettle) {
    Hold("Fire", true);
    blastPress_ = 3;
    blastWait_ = 30; // the arm goes through before the gun comes back
  }
  return true;
}

void AutoplayBot::WalkTo(const Eye& eye, glm::vec3 goal, bool faceIt) {
  sp::GameObject* player = PlayerObject();
  auto* nav = engine_.System<sp::NavigationSystem>();
  if (!player || !nav) return;
  const glm::vec3 feet = player->transform().position();
  if (path_.empty() || ++pathAge_ > kRepathFrames || glm::distance(goal, pathGoal_) > 2.0f) {
    path_ = nav->PathCorners(feet, goal);
    pathGoal_ = goal;
    pathAge_ = 0;
  }
  while (!path_.empty() && FlatDistance(path_.front(), feet) < kCornerReached) path_.erase(path_.begin());
  const glm::vec3 next = path_.empty() ? goal : path_.front();
  const glm::vec3 d = Flat(next - feet);
  if (glm::length(d) < 1e-4f) {
    input_.Move(0.0f, 0.0f);
    return;
  }
  // Stuck against something the mesh does not know: sidestep for a moment and look again.
  if (++stuckFrames_ > kStuckFrames) {
    if (glm::distance(feet, lastPosition_) < kStuckDistance) path_.clear();
    lastPosition_ = feet;
    stuckFrames_ = 0;
  }
  const glm::vec3 f = Flat(eye.forward), r = Flat(eye.right);
  input_.Move(glm::dot(d, r), glm::dot(d, f));
  if (faceIt) {
    float yaw = 0, pitch = 0;
    AimAt(eye, eye.position + d * 10.0f, yaw, pitch);
  }
}

void AutoplayBot::Think() {
  ++frame_;
  if (tapCooldown_ > 0) --tapCooldown_;
  if (actionCooldown_ > 0) --actionCooldown_;
  if (TapVisibleButtons()) return;
  const std::optional<Eye> eye = See();
  if (!eye || engine_.time().timeScale() <= 0) {
    LetGo();
    return;
  }
  const Hud hud = ReadHud();
  CountShotsAndHits(hud);
  HealAndReload(hud);
  if (frame_ % kCrateLookFrames == 0) SpotCrates(*eye);
  std::vector<Target> seen = VisibleTargets(*eye);
  CountExplosives(hud);
  TakeUpGun(hud);
  if (UseExplosives(*eye, hud, seen)) return;
  if (BackAwayFromNearVehicle(*eye, hud, seen)) return;
  // The guns are for soldiers: bullets do nothing to a vehicle.
  std::erase_if(seen, [](const Target& t) { return t.vehicle; });
  if (SeekRoundsWhenDry(*eye, hud)) return;
  if (WaitForDuckedSoldier(*eye, hud, seen)) return;
  if (seen.empty()) {
    Roam(*eye, hud);
    return;
  }
  Fight(*eye, hud, seen);
}

void AutoplayBot::LetGo() {
  for (std::string_view a : std::vector<std::string_view>(held_)) Hold(a, false);
  input_.Move(0.0f, 0.0f);
  input_.Look(0.0f, 0.0f);
}

void AutoplayBot::CountShotsAndHits(const Hud& hud) {
  if (lastMagazine_ >= 0 && hud.magazine < lastMagazine_ && lastMagazine_ - hud.magazine <= 5) {
    tally_.shots += lastMagazine_ - hud.magazine;
    missed_ += lastMagazine_ - hud.magazine;
  }
  lastMagazine_ = hud.magazine;
  // The hit marker shows a hit as it lands; a soldier also shows its hurt on the bar over its
  // head (the marker may still be up from the last round). One hit a frame at most.
  bool landed = hud.hitMarker && !lastHitMarker_;
  lastHitMarker_ = hud.hitMarker;
  const float bar = HealthBar(current_);
  if (bar >= 0.0f && lastBar_ >= 0.0f && bar < lastBar_ - 1e-4f) landed = true;
  lastBar_ = bar;
  if (landed) {
    ++tally_.hits;
    missed_ = 0;
  }
  // Round after round and nothing lands (a low wall takes them, the eye sees over it): go
  // at the target for a while instead of standing there.
  if (missed_ > kMissesBeforeMoving) {
    missed_ = 0;
    closeInFrames_ = kCloseInFrames;
  }
  if (closeInFrames_ > 0) --closeInFrames_;
}

void AutoplayBot::HealAndReload(const Hud& hud) {
  if (hud.health > 0 && hud.health < kHealAt && hud.packs > 0 && actionCooldown_ == 0) {
    Tap("HealthPack");
    actionCooldown_ = kActionCooldown;
  }
  if (hud.magazine == 0 && actionCooldown_ == 0 && blast_ == Blast::None && IsGun(hud.weapon)) {
    Hold("Fire", false);
    Tap(hud.reserve > 0 ? "Reload" : "NextWeapon");
    actionCooldown_ = kActionCooldown;
  }
}

void AutoplayBot::CountExplosives(const Hud& hud) {
  if (lastGrenades_ >= 0 && hud.grenades < lastGrenades_) tally_.grenades += lastGrenades_ - hud.grenades;
  if (lastMissiles_ >= 0 && hud.missiles < lastMissiles_) tally_.rockets += lastMissiles_ - hud.missiles;
  if (lastGrenades_ < 0) {
    tally_.firstGrenades = hud.grenades;
    tally_.firstMissiles = hud.missiles;
  }
  lastGrenades_ = hud.grenades;
  lastMissiles_ = hud.missiles;
  tally_.packs = hud.packs;
}

bool AutoplayBot::BackAwayFromNearVehicle(const Eye& eye, const Hud& hud, const std::vector<Target>& seen) {
  // A vehicle too near for a rocket's blast: back away from it, facing it, until one can go.
  for (const Target& t : seen)
    if (t.vehicle && hud.missiles > 0 && t.distance < kRocketMinRange) {
      Hold("Fire", false);
      float yaw = 0, pitch = 0;
      AimAt(eye, t.aim, yaw, pitch);
      input_.Move(0.0f, -1.0f);
      return true;
    }
  return false;
}

bool AutoplayBot::SeekRoundsWhenDry(const Eye& eye, const Hud& hud) {
  // Out of rounds in every gun: fighting is over until a crate is found, so look for one.
  if (hud.magazine + hud.reserve == 0) ++dryFrames_;
  else dryFrames_ = 0;
  if (dryFrames_ <= kDryFrames) return false;
  Hold("Fire", false);
  Hold("Crouch", false);
  std::optional<glm::vec3> goal = NearestCrate(eye);
  if (!goal) goal = Ahead(eye);
  if (!goal) return false;
  Hold("Run", true);
  WalkTo(eye, *goal, true);
  return true;
}

bool AutoplayBot::WaitForDuckedSoldier(const Eye& eye, const Hud& hud, const std::vector<Target>& seen) {
  // A soldier that just ducked out of sight comes back: wait for it a moment, aimed where it was.
  if (!seen.empty() || lastSeenFrame_ < 0 || frame_ - lastSeenFrame_ >= kWaitForReturn || hud.magazine <= 0)
    return false;
  Hold("Fire", false);
  input_.Move(0.0f, 0.0f);
  float yaw = 0, pitch = 0;
  AimAt(eye, lastSeen_, yaw, pitch);
  return true;
}

void AutoplayBot::Roam(const Eye& eye, const Hud& hud) {
  Hold("Fire", false);
  Hold("Crouch", false);
  sightFrames_ = 0;
  current_ = {};
  std::optional<glm::vec3> goal = NearestCrate(eye);
  // Short of rounds, or a crate just here: to the nearest crate seen, before going on.
  if (goal && hud.magazine + hud.reserve >= kLowAmmo && glm::distance(*goal, eye.position) > kGrabRange) goal.reset();
  if (!goal) goal = Heard(eye);
  if (!goal) goal = Ahead(eye);
  if (!goal) goal = Explore(eye);
  if (lookAroundFrames_ > 0) {
    --lookAroundFrames_;
    Hold("Run", false);
    input_.Move(0.0f, 0.0f);
    input_.Look(kLookAroundRate, 0.0f);
    return;
  }
  if (goal) {
    const float d = glm::distance(*goal, eye.position);
    Hold("Run", d > kRunDistance);
    WalkTo(eye, *goal, true);
  } else {
    input_.Move(0.0f, 0.0f);
    input_.Look(0.0f, 0.0f);
  }
}

void AutoplayBot::Fight(const Eye& eye, const Hud& hud, const std::vector<Target>& seen) {
  Hold("Run", false);
  const Target* target = &seen.front();
  for (const Target& t : seen)
    if (t.object == current_) target = &t;
  if (!(target->object == current_)) {
    current_ = target->object;
    lastBar_ = HealthBar(current_);
    sightFrames_ = 0;
  }
  ++sightFrames_;
  RenewAimError();
  const glm::vec3 aim = target->aim + aimError_ * target->distance;
  float yaw = 0, pitch = 0;
  AimAt(eye, aim, yaw, pitch);
  const float offBy = std::tan(glm::radians(std::hypot(yaw, pitch))) * target->distance;
  lastSeen_ = target->aim;
  lastSeenFrame_ = frame_;
  MoveInFight(eye, hud, seen, *target);
  FireInBursts(eye, hud, *target, offBy);
}

void AutoplayBot::MoveInFight(const Eye& eye, const Hud& hud, const std::vector<Target>& seen, const Target& target) {
  // Hurt or reloading: into cover from this enemy, crouched, until it has healed or reloaded.
  // Hiding heals nothing by itself: it is for a health pack, a reload, or for fighting a group
  // from behind something rather than in the open.
  const bool wantsCover = (hud.health < kHideAt && (hud.packs > 0 || seen.size() >= kGroupSize)) || hud.magazine == 0;
  if (wantsCover && coverFrames_ <= 0) {
    cover_ = CoverFrom(target.aim);
    coverFrames_ = kCoverHold;
  }
  if (coverFrames_ > 0) --coverFrames_;
  if (cover_ && coverFrames_ > 0 && wantsCover) {
    sp::GameObject* player = PlayerObject();
    const glm::vec3 feet = player ? player->transform().position() : eye.position;
    if (FlatDistance(*cover_, feet) > kCornerReached) WalkTo(eye, *cover_, false);
    else input_.Move(0.0f, 0.0f);
    Hold("Crouch", true);
    return;
  }
  cover_.reset();
  const std::optional<glm::vec3> crate = NearestCrate(eye);
  if (crate && glm::distance(*crate, eye.position) < kGrabRange) WalkTo(eye, *crate, false);
  else if (closeInFrames_ > 0 && target.distance <= kCloseEnough && !GunLineClear(eye, target))
    input_.Move(strafe_, 0.0f); // near and the rounds would meet cover: step round it
  else if (target.distance > kStandOff || (closeInFrames_ > 0 && target.distance > kCloseEnough))
    WalkTo(eye, target.object.Get()->transform().position(), false);
  else input_.Move(0.0f, 0.0f);
  Hold("Crouch", target.distance > kStandOff * 0.5f && target.distance <= kStandOff);
}

void AutoplayBot::FireInBursts(const Eye& eye, const Hud& hud, const Target& target, float offBy) {
  // Fire in bursts once the sight is on and the eye has taken the target in.
  if (pauseFrames_ > 0) {
    --pauseFrames_;
    Hold("Fire", false);
    return;
  }
  // The gun sits below and right of the eye: over low cover the eye may see what the rounds
  // cannot reach. Then hold fire and move for a better line.
  const bool gunClear = GunLineClear(eye, target);
  if (!gunClear && ++gunBlockedFrames_ > kGunBlockedFrames) {
    gunBlockedFrames_ = 0;
    closeInFrames_ = kCloseInFrames;
    strafe_ = std::bernoulli_distribution(0.5)(random_) ? 1.0f : -1.0f;
  }
  const int reaction = static_cast<int>((kMinReaction + kSlowReaction * (1.0f - skill_)) * 60.0f);
  // Bursts are for a gun: with the launcher or a grenade still in hand, wait for the gun.
  if (offBy < kFireCone && sightFrames_ > reaction && hud.magazine > 0 && gunClear && IsGun(hud.weapon)) {
    if (burstFrames_ == 0) burstFrames_ = std::uniform_int_distribution<int>(kBurstMin, kBurstMax)(random_);
    Hold("Fire", true);
    if (--burstFrames_ <= 0) {
      burstFrames_ = 0;
      pauseFrames_ = std::uniform_int_distribution<int>(kPauseMin, kPauseMax)(random_);
      Hold("Fire", false);
    }
  } else {
    Hold("Fire", false);
  }
}

} // namespace app
