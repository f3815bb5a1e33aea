#pragma once
// One hit, as every weapon, blast and fall delivers it, and the interface of whatever can take
// one. A hit travels up the hit object's parents: each receiver on the way decides from the
// kind whether it answers (soft targets take shots, splash and falls; armour takes blasts).

#include <cstdint>
#include <glm/vec3.hpp>
#include <string_view>

#include "core/Handle.hpp"
#include "core/MessageName.hpp"

namespace sp {
class Collider;
class GameObject;
} // namespace sp

namespace sp::fps {

// The named message that carries damage to receivers declared by name (content, the console);
// a damage-message field left at it sends typed hits instead.
inline constexpr const char* kDamageMessage = "Damage";
// The same for the blasts that armour answers to.
inline constexpr const char* kBlastMessage = "Dg";

// Told to whatever goes off when shot or set off (explosions, thrown charges, drums).
inline constexpr Message<> kExplode{"Explode"};
// Told to the shooter when its shot met something with hit points.
inline constexpr Message<> kHitConfirmed{"HitConfirmed"};

// What dealt a hit, which decides who answers it.
enum class DamageKind : std::uint8_t {
  Shot,   // a round from a gun, hit-scan or flying
  Splash, // the share of a radius explosion, falling off with distance
  Fall,   // landing too hard
  Blast,  // heavy ordnance (rockets, shells, drums): the damage armour answers to
};

// One hit. Amounts are points of damage; a head hit carries the head's own amount.
struct Hit {
  float amount = 0.0f;
  DamageKind kind = DamageKind::Shot;
  Handle<GameObject> attacker;  // who fired or threw (null for falls and level hazards)
  Handle<GameObject> inflictor; // the bullet, blast or shell that hit
  glm::vec3 point{0.0f};        // where it landed, world space
  glm::vec3 direction{0.0f};    // the way it travelled (unit length, or zero when unknown)
  Handle<Collider> collider;    // the collider it met, when it met one
  bool head = false;            // a head hit on a soldier
};

// What one receiver made of a hit.
enum class HitResult : std::uint8_t {
  Ignored, // not this receiver's kind of hit, or nothing left to hurt
  Taken,   // it hurt
  Killed,  // it hurt, and this hit killed or destroyed the receiver
};

// What a delivery came to over every receiver it reached.
struct Delivery {
  int taken = 0;       // receivers the hit hurt (kills included)
  bool killed = false; // one of them died of it
};

// Told to the shooter when its shot hurt something: the HitMark of the hit, as a whole number.
enum class HitMark : std::uint8_t { Hit = 1, Head = 2, Kill = 3 };
inline constexpr Message<int> kHitScored{"HitScored"};

// Anything that takes hits. Components implement it beside their component base.
class Damageable {
public:
  // Take the hit if this kind of hit hurts this receiver, and say what came of it.
  virtual HitResult TakeHit(const Hit& hit) = 0;

protected:
  Damageable() = default;
  Damageable(const Damageable&) = default;
  Damageable& operator=(const Damageable&) = default;
  ~Damageable() = default;
};

// Deliver the hit to every receiver on the object and then on each ancestor in turn (enabled or
// not, as named messages are), snapshotting each object's receivers so a death mid-way is safe.
// A component that is no Damageable but declares the damage message ("Dg" for blasts) by name,
// as content may, gets the amount through it (which counts as taken).
Delivery DeliverHit(GameObject& target, const Hit& hit);

// Deliver the hit as DeliverHit does when `message` is the standard damage message; a component's
// field naming another message (content may) sends the amount by that name instead, which
// reports nothing back.
Delivery DeliverHitAs(GameObject& target, const Hit& hit, std::string_view message);

// The whole points of an amount for receivers that count in whole numbers: truncated toward
// zero, saturating at the 32-bit range, 0 for what is not a number.
[[nodiscard]] int WholePoints(float amount);

} // namespace sp::fps
