#pragma once
// Keeps the set of touching collider pairs from one physics step to the next and turns the
// pairs that are new into callbacks: a pair reports once, and again only after it separated.
// Callbacks are collected first and delivered after, so handlers may add, switch off or
// destroy anything.

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "core/Handle.hpp"

class btDispatcher;
class btPersistentManifold;

namespace sp {

class Collider;
class Rigidbody;
struct ColliderEntry;

class ContactTracker {
public:
  // A pair that began touching in the last step; a is the collider with the lower id.
  struct Begin {
    bool trigger = false;
    Handle<Collider> a, b;
    Handle<Rigidbody> bodyA, bodyB;
    glm::vec3 point{0.0f};
    glm::vec3 normalTowardA{0.0f};
    glm::vec3 velocityBMinusA{0.0f};
  };

  // Read the touching pairs from the step's contact manifolds; new ones go to the begun list.
  void Collect(btDispatcher& dispatcher);
  // The pairs begun since the last call, handed over for delivery.
  [[nodiscard]] std::vector<Begin> TakeBegun();
  // A collider left the world: its pairs will count as new when it comes back.
  void Forget(std::uint64_t colliderId);
  // Call OnCollisionEnter / OnTriggerEnter on both sides of each pair.
  static void Deliver(const std::vector<Begin>& begun);
  // Pairs touching after the last step.
  [[nodiscard]] std::size_t TouchingCount() const { return previous_.size(); }

private:
  struct Pair {
    std::uint64_t a = 0, b = 0;
    friend auto operator<=>(const Pair&, const Pair&) = default;
  };
  // The deepest point of one pair in one manifold; its contact details are worked out only
  // when the pair is new.
  struct Touch {
    Pair key;
    float distance = 0.0f;
    ColliderEntry* a = nullptr;
    ColliderEntry* b = nullptr;
    const btPersistentManifold* manifold = nullptr;
    int point = 0;
    bool swapped = false; // a is the manifold's second object
  };
  std::vector<Touch> current_;
  std::vector<Pair> previous_;
  std::vector<Pair> next_;
  std::vector<Begin> begun_;
};

} // namespace sp
