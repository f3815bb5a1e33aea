#pragma once
// What a collider stands for when a bullet meets it, beyond the object it belongs to: a
// soldier's head (the hit goes to the soldier's root with the head's damage) or something that
// blows up when shot (an oil drum). Scene builders put it on the collider's object.

#include "core/Component.hpp"

namespace sp {
class GameObject;
}

namespace sp::fps {

class HitZone final : public ComponentOf<HitZone> {
public:
  static constexpr const char* kTypeName = "FpsHitZone";
  static void Reflect(TypeBuilder<HitZone>& t);

  bool head = false;             // a head: the shot kills outright
  Handle<GameObject> owner;      // where a head hit is delivered (the soldier's root); null: here
  bool explodesWhenShot = false; // told to explode after the shot's damage
};

} // namespace sp::fps
