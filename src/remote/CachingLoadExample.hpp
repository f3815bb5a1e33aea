#pragma once
// The fetcher of the downloadable level packs. It survives scene loads; the first copy is
// Instance and any later copy (the menu scene places one each time it loads) removes itself.
// Patches holds the template of each loaded pack by pack index, empty until it has loaded.
// This build carries no pack downloads: MainCall says so in the log and leaves Patches as
// they are, so a shop waiting for a pack keeps waiting.

#include <string>
#include <vector>

#include "core/Component.hpp"
#include "core/Handle.hpp"

namespace sp {
class GameObject;
}

namespace remote {

class CachingLoadExample final : public sp::ComponentOf<CachingLoadExample> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "CachingLoadExample";
  // The fields and operations the console reaches.
  static void Reflect(sp::TypeBuilder<CachingLoadExample>& t);

  // Level packs the game knows about.
  static constexpr int kPackCount = 5;

  // The first copy to start.
  static sp::Handle<CachingLoadExample> Instance;

  // Loaded template by pack index; empty until that pack has loaded.
  std::vector<sp::Handle<sp::GameObject>> Patches = std::vector<sp::Handle<sp::GameObject>>(kPackCount);

  // The first copy stays across scene loads; a later one removes itself.
  void Start() override;
  // Ask for the next level pack.
  void MainCall();
  // Record that pack `index` (0..4) has loaded as this template; an index outside the slots
  // is refused with a log line. Tests and the pack loader use it.
  bool SetPatch(int index, sp::GameObject& packTemplate);
  // Whether pack `index` has loaded; false outside the slots.
  [[nodiscard]] bool HasPatch(int index) const;
};

} // namespace remote
