#pragma once
// The wave groups of one level: entry w is the enemy group released as wave w.

#include <vector>

#include "core/Handle.hpp"
#include "core/Reflection.hpp"

namespace sp {
class GameObject;
}

namespace level {

struct EnemiesSpawner {
  // Entry 0 is never released by the manager; waves 1 and up are.
  std::vector<sp::Handle<sp::GameObject>> EnemiesForWave;

  // The wave groups, for the console.
  static void Reflect(sp::RecordBuilder<EnemiesSpawner>& r) {
    r.Field("EnemiesForWave", &EnemiesSpawner::EnemiesForWave);
  }
};

} // namespace level
