#pragma once
// Hashes of the simulation's state, one per system, so two runs that ought to be the same can
// be compared frame by frame and a difference named. What counts: every object's name, flags
// and world pose, every component's reflected fields (health, ammunition, enemy states, the
// level's counters), the random streams, the clock, and what the engine systems add (bodies'
// velocities, navigation agents). Nothing read from the real clock, a pointer or a thread
// goes in, so a hash is the same in any process that ran the same frames.

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace sp {

class Engine;

// A running 64-bit hash of values fed in order.
class StateHasher {
public:
  void Add(std::uint64_t v);
  void Add(std::int64_t v) { Add(static_cast<std::uint64_t>(v)); }
  void Add(int v) { Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(v))); }
  void Add(bool v) { Add(static_cast<std::uint64_t>(v ? 1 : 0)); }
  // Reals by their bits; every NaN counts as one value and -0 as 0.
  void Add(float v);
  void Add(double v);
  void Add(std::string_view s);
  void Add(const char* s) { Add(std::string_view(s)); }
  void Add(const std::string& s) { Add(std::string_view(s)); }
  void Add(glm::vec3 v);
  void Add(glm::quat q);
  [[nodiscard]] std::uint64_t value() const;

private:
  std::uint64_t state_ = 0x243f6a8885a308d3ull;
  std::uint64_t count_ = 0;
};

// One system's hash.
struct SystemHash {
  std::string name;
  std::uint64_t hash = 0;
  friend bool operator==(const SystemHash&, const SystemHash&) = default;
};

// Every system's hash for one frame, sorted by name.
using StateHashes = std::vector<SystemHash>;

// The engine's state now: "clock", "random", "objects", one entry per component type that
// has live components (named after the type) and one per engine system that adds its own.
[[nodiscard]] StateHashes HashState(Engine& engine);
// One hash of all of them.
[[nodiscard]] std::uint64_t CombinedHash(const StateHashes& hashes);
// The names of the systems whose hashes differ between two frames' tables (a system found in
// only one of them counts as differing).
[[nodiscard]] std::vector<std::string> DifferingSystems(const StateHashes& a, const StateHashes& b);

} // namespace sp
