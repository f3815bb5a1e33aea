/*
 * Moves a character by casting rays for a capsule whose feet sit at the transform's origin. Each
 * fixed step turns the throttle into a velocity, moves sideways with sliding along walls, then
 * moves vertically to find ceiling or ground. The activity hooks feed into this between steps: a
 * jump sets the upward velocity, a crouch changes the capsule and the speed, and a climb replaces
 * the usual velocity rules. The grounded flag carries over from step to step, and its value at the
 * start of a step decides between following the ground and falling. Update only eases the camera
 * pivot towards the eye height.
 */
#include "fps/CharacterMotor.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <optional>

#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "fps/RayFilter.hpp"
#include "input/InputSystem.hpp"
#include "physics/CapsuleCollider.hpp"
#include "physics/PhysicsWorld.hpp"

namespace sp::fps {

namespace {
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
// Lateral offsets of the wall probes, as shares of the radius (0 is the centre line).
constexpr std::array<float, 3> kLateral = {0.0f, 0.7f, -0.7f};
// Offsets of the ground probes from the centre, as shares of the radius.
constexpr std::array<glm::vec2, 5> kFootprint = {glm::vec2{0, 0}, {0.6f, 0}, {-0.6f, 0}, {0, 0.6f}, {0, -0.6f}};

// Horizontal unit direction, or zero when the vector is practically vertical: (3, 4, 0) gives (1,
// 0, 0). Callers must allow for the zero result.
glm::vec3 Flat(glm::vec3 v) {
  v.y = 0.0f;
  const float len = glm::length(v);
  return len > 1e-6f ? v / len : glm::vec3(0.0f);
}
} // namespace

// Running state such as grounded and velocity is registered beside the settings, while
// currentHeight_, eye_ and stepGrounded_ are not.
void CharacterMotor::Reflect(TypeBuilder<CharacterMotor>& t) {
  t.Field("walkSpeed", &CharacterMotor::walkSpeed)
      .Field("runSpeed", &CharacterMotor::runSpeed)
      .Field("crouchSpeed", &CharacterMotor::crouchSpeed)
      .Field("climbSpeed", &CharacterMotor::climbSpeed)
      .Field("jumpSpeed", &CharacterMotor::jumpSpeed)
      .Field("airControl", &CharacterMotor::airControl)
      .Field("gravityScale", &CharacterMotor::gravityScale)
      .Field("maxFallSpeed", &CharacterMotor::maxFallSpeed)
      .Field("radius", &CharacterMotor::radius)
      .Field("height", &CharacterMotor::height)
      .Field("crouchHeight", &CharacterMotor::crouchHeight)
      .Field("stepHeight", &CharacterMotor::stepHeight)
      .Field("slopeLimit", &CharacterMotor::slopeLimit)
      .Field("skinWidth", &CharacterMotor::skinWidth)
      .Field("layerMask", &CharacterMotor::layerMask)
      .Field("cameraPivot", &CharacterMotor::cameraPivot)
      .Field("eyeHeight", &CharacterMotor::eyeHeight)
      .Field("crouchEyeHeight", &CharacterMotor::crouchEyeHeight)
      .Field("eyeRate", &CharacterMotor::eyeRate)
      .Field("fallDamageMinSpeed", &CharacterMotor::fallDamageMinSpeed)
      .Field("fallDamagePerSpeed", &CharacterMotor::fallDamagePerSpeed)
      .Field("damageMessage", &CharacterMotor::damageMessage)
      .Field("controlsEnabled", &CharacterMotor::controlsEnabled)
      .Field("useExternalThrottle", &CharacterMotor::useExternalThrottle)
      .Field("externalThrottle", &CharacterMotor::externalThrottle)
      .Field("grounded", &CharacterMotor::grounded)
      .Field("velocity", &CharacterMotor::velocity)
      .Field("lastLandingSpeed", &CharacterMotor::lastLandingSpeed)
      .Field("lastFallDamage", &CharacterMotor::lastFallDamage)
      .Op("SetCollidersEnabled", &CharacterMotor::SetCollidersEnabledOp)
      .Op("SetControlsEnabled", &CharacterMotor::SetControlsEnabledOp)
      .Op("Teleport", &CharacterMotor::TeleportOp);
}

Activities* CharacterMotor::Acts() const { return gameObject().GetComponent<Activities>(); }

// An object without Activities reads as doing nothing, so the motor still walks and falls.
bool CharacterMotor::Active(Activity a) const {
  Activities* acts = Acts();
  return acts && acts->IsActive(a);
}

void CharacterMotor::Awake() {
  currentHeight_ = height;
  // Starting at the full eye height keeps the first frames from easing up from somewhere else.
  eye_ = eyeHeight;
  ShapeCollider(height);
  if (Transform* pivot = cameraPivot.Get()) pivot->SetLocalPosition({0.0f, eye_, 0.0f});
}

void CharacterMotor::ShapeCollider(float h) {
  if (auto* capsule = gameObject().GetComponent<CapsuleCollider>()) {
    capsule->SetRadius(radius);
    capsule->SetHeight(h);
    // Half the height puts the capsule's bottom at the feet, so crouching lowers the head and
    // leaves the feet in place.
    capsule->SetCenter({0.0f, h * 0.5f, 0.0f});
  }
}

// Overrides the input system until ClearExternalThrottle is called, even when the throttle given
// is zero.
void CharacterMotor::SetExternalThrottle(glm::vec2 throttle) {
  useExternalThrottle = true;
  externalThrottle = glm::clamp(throttle, glm::vec2(-1.0f), glm::vec2(1.0f));
}

void CharacterMotor::ClearExternalThrottle() {
  useExternalThrottle = false;
  externalThrottle = {0.0f, 0.0f};
}

void CharacterMotor::SetCollidersEnabled(bool on) {
  for (auto* c : gameObject().GetComponentsInChildren<Collider>(true)) c->SetEnabled(on);
}

// Clearing the velocity forgets the fall so far, so it causes no damage at the new place. With
// grounded off, the next fixed step looks for ground as if in the air.
void CharacterMotor::Teleport(glm::vec3 feet) {
  transform().SetPosition(feet);
  velocity = glm::vec3(0.0f);
  grounded = false;
}

glm::vec2 CharacterMotor::ReadThrottle() {
  glm::vec2 t = externalThrottle;
  if (!useExternalThrottle) {
    auto* input = engine().System<InputSystem>();
    t = input ? glm::vec2(input->Axis("MoveX"), input->Axis("MoveY")) : glm::vec2(0.0f);
  }
  return t;
}

// Only the speed above the threshold hurts: with a minimum of 10 and 5 per unit of speed, an
// impact at 14 costs 20 and one at 10 costs nothing.
float CharacterMotor::FallDamage(float impactSpeed) {
  if (impactSpeed <= fallDamageMinSpeed) return 0.0f;
  return (impactSpeed - fallDamageMinSpeed) * fallDamagePerSpeed;
}

bool CharacterMotor::AllowStart(Activity a) {
  switch (a) {
    case Activity::Jump:
      return grounded && !Active(Activity::Climb);
    case Activity::Run:
      return !Active(Activity::Crouch);
    default:
      return true;
  }
}

// Standing up needs room for the full height, or the capsule would grow into a low ceiling.
// Without a physics world there is nothing to test, so the stop is allowed.
bool CharacterMotor::AllowStop(Activity a) {
  if (a != Activity::Crouch) return true;
  auto* world = engine().System<PhysicsWorld>();
  return !world || Headroom(*world, height);
}

void CharacterMotor::ActivityStarted(Activity a) {
  if (a == Activity::Jump) {
    // Set rather than added, so each jump leaves at the same speed; clearing grounded makes the
    // next fixed step use the airborne rules.
    velocity.y = jumpSpeed;
    grounded = false;
  } else if (a == Activity::Crouch) {
    // Forced with SetActive, so no condition can refuse and leave the character both running and
    // crouched.
    if (Activities* acts = Acts()) acts->SetActive(Activity::Run, false);
    currentHeight_ = crouchHeight;
    ShapeCollider(crouchHeight);
  } else if (a == Activity::Climb) {
    velocity = glm::vec3(0.0f);
  }
}

void CharacterMotor::ActivityStopped(Activity a) {
  if (a == Activity::Crouch) {
    currentHeight_ = height;
    ShapeCollider(height);
  }
}

// Casts one ray up the centre line, from inside the capsule to just past the top of height h. With
// h = 1.8 and radius 0.3 it starts 0.3 above the feet and runs 1.5 plus the skin.
bool CharacterMotor::Headroom(PhysicsWorld& world, float h) const {
  const glm::vec3 feet = transform().position();
  const float from = std::min(radius, h * 0.5f);
  const auto hit = NearestHit(world, feet + kUp * from, kUp, h - from + skinWidth,
                              static_cast<std::uint32_t>(layerMask), &gameObject());
  return !hit;
}

// Returns how far the capsule can go along dir, at most length, using nine rays: three heights by
// three lateral offsets. The normal is written only when something shortens the move, so the
// caller sets it beforehand.
float CharacterMotor::SweepHorizontal(PhysicsWorld& world, glm::vec3 dir, float length, glm::vec3& normal) const {
  const glm::vec3 feet = transform().position();
  const glm::vec3 side = glm::cross(kUp, dir);
  const float cosLimit = std::cos(glm::radians(slopeLimit));
  // The lower bound keeps the top probe above the lowest one when the capsule is hardly taller
  // than a step.
  const float top = std::max(currentHeight_ - skinWidth, stepHeight + 2.0f * skinWidth);
  // The lowest probe passes just over stepHeight, so lower ledges do not block and are left to the
  // ground probe.
  const std::array<float, 3> heights = {stepHeight + skinWidth, (stepHeight + top) * 0.5f, top};
  float allowed = length;
  for (float h : heights) {
    for (float lateral : kLateral) {
      const float offset = lateral * radius;
      // Distance from the ray's start to the capsule's round side: for radius 0.5 and offset 0.35
      // it is about 0.36, against 0.5 on the centre line.
      const float reach = std::sqrt(std::max(radius * radius - offset * offset, 0.0f));
      const glm::vec3 origin = feet + kUp * h + side * offset;
      const auto hit = NearestHit(world, origin, dir, reach + skinWidth + length, static_cast<std::uint32_t>(layerMask),
                                  &gameObject());
      // Walkable ground in the way is climbed by the ground probe, not bumped into.
      if (!hit || hit->normal.y >= cosLimit) continue;
      const float free = std::max(hit->distance - reach - skinWidth, 0.0f);
      if (free < allowed) {
        allowed = free;
        normal = Flat(hit->normal);
        // A surface facing straight down has no horizontal normal; opposing the movement makes it
        // act as a wall met head-on.
        if (glm::length(normal) < 0.5f) normal = -dir;
      }
    }
  }
  return allowed;
}

// Moves up to the first obstacle, then spends the rest along it, at most three times so that
// corners settle; what remains after that is dropped.
void CharacterMotor::MoveHorizontal(PhysicsWorld& world, glm::vec3 delta) {
  glm::vec3 remaining{delta.x, 0.0f, delta.z};
  for (int i = 0; i < 3; ++i) {
    const float len = glm::length(remaining);
    if (len < 1e-6f) return;
    const glm::vec3 dir = remaining / len;
    glm::vec3 normal{0.0f};
    const float allowed = SweepHorizontal(world, dir, len, normal);
    transform().SetPosition(transform().position() + dir * allowed);
    if (allowed >= len - 1e-6f) return;
    // Slide: keep the part of what is left that runs along the wall.
    remaining = dir * (len - allowed);
    // With normal (-1, 0, 0), a remainder of (0.1, 0, 0.1) becomes (0, 0, 0.1).
    remaining -= normal * glm::dot(remaining, normal);
    const float into = glm::dot(velocity, normal);
    // Removes only the part heading into the wall, so speed along it survives. The normal is
    // horizontal, so the fall speed is untouched.
    if (into < 0.0f) velocity -= normal * into;
  }
}

void CharacterMotor::MoveVertical(PhysicsWorld& world, float dy) {
  glm::vec3 pos = transform().position();
  const auto mask = static_cast<std::uint32_t>(layerMask);
  if (dy > 0.0f) {
    const float from = std::min(radius, currentHeight_ * 0.5f);
    const float toTop = currentHeight_ - from;
    const auto hit = NearestHit(world, pos + kUp * from, kUp, toTop + skinWidth + dy, mask, &gameObject());
    if (hit) {
      // With 1.5 to the top, a skin of 0.02 and a ceiling hit at 1.6, the rise is cut to 0.08.
      // Zeroing the velocity lets the fall begin at once instead of pressing against the ceiling.
      dy = std::max(hit->distance - toTop - skinWidth, 0.0f);
      velocity.y = 0.0f;
    }
    pos.y += dy;
    transform().SetPosition(pos);
    grounded = false;
    return;
  }
  const float cosLimit = std::cos(glm::radians(slopeLimit));
  // Standing ground follows steps and slopes down by up to a step; in the air only the fall counts.
  const float below = -dy + (stepGrounded_ ? stepHeight : 0.0f);
  // Rays start above the feet so that the top of a step up to stepHeight high is still below them.
  const float start = stepHeight + skinWidth;
  bool found = false;
  float groundY = 0.0f;
  std::optional<RaycastHit> centre;
  for (glm::vec2 f : kFootprint) {
    const glm::vec3 origin = pos + glm::vec3(f.x * radius, start, f.y * radius);
    const auto hit = NearestHit(world, origin, -kUp, start + below + skinWidth, mask, &gameObject());
    if (!hit || hit->normal.y < cosLimit) continue;
    // The centre must come first in kFootprint, because the other probes are compared with the
    // plane it found.
    if (f == kFootprint[0]) centre = hit;
    // Around the centre only another surface counts (a step's edge); the slope the centre
    // stands on would lift the capsule off it.
    if (centre && f != kFootprint[0] && std::abs(glm::dot(hit->point - centre->point, centre->normal)) < 0.01f)
      continue;
    if (!found || hit->point.y > groundY) groundY = hit->point.y;
    found = true;
  }
  const float target = pos.y + dy;
  // In the air the feet must reach the ground to land; a character that began the step grounded is
  // snapped to whatever was found, up or down, which keeps it on stairs and slopes.
  if (found && (target <= groundY + 1e-4f || stepGrounded_)) {
    // Taken before the velocity is cleared, as Land needs the speed of the fall.
    const float impact = -velocity.y;
    pos.y = groundY;
    transform().SetPosition(pos);
    velocity.y = 0.0f;
    grounded = true;
    // Following the ground is no landing, so walking down stairs does no fall damage.
    if (!stepGrounded_) Land(impact);
    return;
  }
  pos.y = target;
  transform().SetPosition(pos);
  grounded = false;
}

// Ends the jump, records the landing and delivers any damage before OnLanded runs, so the hook
// sees the finished result. A soft landing resets lastFallDamage to 0.
void CharacterMotor::Land(float impactSpeed) {
  lastLandingSpeed = impactSpeed;
  if (Activities* acts = Acts()) acts->SetActive(Activity::Jump, false);
  const float damage = FallDamage(impactSpeed);
  lastFallDamage = damage;
  if (damage > 0.0f) {
    Hit hit;
    hit.amount = damage;
    hit.kind = DamageKind::Fall;
    hit.point = transform().position();
    hit.direction = {0.0f, -1.0f, 0.0f};
    (void)DeliverHitAs(gameObject(), hit, damageMessage);
  }
  OnLanded(impactSpeed);
}

void CharacterMotor::FixedUpdate() {
  auto* world = engine().System<PhysicsWorld>();
  if (!world) return;
  const float dt = engine().time().fixedDeltaTime();
  // The dead fall where they stand, whatever the stick says.
  glm::vec2 throttle = controlsEnabled && !Active(Activity::Dead) ? ReadThrottle() : glm::vec2(0.0f);
  // Repeated here because externalThrottle is a reflected field and can be written without
  // SetExternalThrottle.
  throttle = glm::clamp(throttle, glm::vec2(-1.0f), glm::vec2(1.0f));
  // Full diagonal input (1, 1) would be 1.41 times as fast; it becomes about (0.71, 0.71), while a
  // half-pushed stick keeps its smaller value.
  if (glm::length(throttle) > 1.0f) throttle = glm::normalize(throttle);

  const glm::vec3 forward = Flat(transform().forward());
  const glm::vec3 right = Flat(transform().right());
  const float speed = Active(Activity::Crouch) ? crouchSpeed : Active(Activity::Run) ? runSpeed : walkSpeed;
  const glm::vec3 wish = (right * throttle.x + forward * throttle.y) * speed;
  // Saved before the moves, since MoveVertical overwrites grounded but still needs to know how the
  // step began.
  stepGrounded_ = grounded;

  if (Active(Activity::Climb)) {
    // Forward throttle becomes upward speed and gravity is left out, so a climber without input
    // hangs still.
    velocity = right * throttle.x * speed + kUp * throttle.y * climbSpeed;
    MoveHorizontal(*world, velocity * dt);
    if (velocity.y > 0.0f) MoveVertical(*world, velocity.y * dt);
    else {
      // Turns off the snap to the ground, which would otherwise pull a climber near the floor down
      // by up to a step.
      stepGrounded_ = false;
      MoveVertical(*world, velocity.y * dt);
    }
    return;
  }
  if (grounded) {
    velocity.x = wish.x;
    velocity.z = wish.z;
  } else {
    // Share of the gap to the wished velocity closed in this step: airControl 2 over 0.02 s gives
    // about 0.04. At 0 the momentum of the take-off is kept.
    const float turn = 1.0f - std::exp(-airControl * dt);
    velocity.x += (wish.x - velocity.x) * turn;
    velocity.z += (wish.z - velocity.z) * turn;
  }
  // Skipped while standing, so no fall speed builds up to be released on walking off a ledge.
  if (!grounded || velocity.y > 0.0f) {
    velocity.y += world->gravity().y * gravityScale * dt;
    velocity.y = std::max(velocity.y, -maxFallSpeed);
  }
  // Sideways first, so that the ground is probed where the character ends up and a step just
  // entered is climbed in the same fixed step.
  MoveHorizontal(*world, velocity * dt);
  if (velocity.y > 0.0f) stepGrounded_ = false;
  MoveVertical(*world, velocity.y * dt);
}

void CharacterMotor::Update() {
  const float target = Active(Activity::Crouch) ? crouchEyeHeight : eyeHeight;
  // Exponential easing gives much the same motion at different frame rates and never overshoots
  // for a positive rate; a frame of zero scaled length leaves the eye where it is.
  eye_ += (target - eye_) * (1.0f - std::exp(-eyeRate * engine().time().deltaTime()));
  if (Transform* pivot = cameraPivot.Get()) {
    glm::vec3 p = pivot->localPosition();
    p.y = eye_;
    pivot->SetLocalPosition(p);
  }
}

} // namespace sp::fps
