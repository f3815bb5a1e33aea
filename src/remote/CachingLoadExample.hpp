#pragma once
// The fetcher of the downloadable level packs. It survives scene loads; the first copy to
// start is Instance, later copies (the menu places one each time it loads) stay idle in
// their own scene. MainCall fetches the pack that "PatchToBeDownload" names through the
// platform's asset-bundle cache, keeps its template in Patches (the template outlives scene
// loads like its loader) and moves the counter on; Patch1..Patch5 place a copy of a loaded
// pack into the world. Patches live in memory only: after a restart every slot is empty
// until a new MainCall, which finds the bundle in the cache while address and version hold.

#include <glm/vec3.hpp>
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

  // Placement slots (Patch1..Patch5); the counter may name one more pack than this.
  static constexpr int kPackCount = 5;
  // The counter's last value before it goes back to 0.
  static constexpr int kLastCounter = 5;
  // The saved key naming the next pack to fetch.
  static constexpr const char* kCounterKey = "PatchToBeDownload";

  // The first copy to start.
  static sp::Handle<CachingLoadExample> Instance;

  // Address of each pack's bundle, by pack index (a setting).
  std::vector<std::string> BundleURL;
  // Name of the template inside each bundle, by pack index (a setting).
  std::vector<std::string> AssetName;
  // Cache version of the bundles (a setting).
  int version = 0;
  // Loaded template by pack index; empty until that pack has loaded.
  std::vector<sp::Handle<sp::GameObject>> Patches = std::vector<sp::Handle<sp::GameObject>>(kPackCount);
  // World position of each pack's copy, by pack index (a setting).
  std::vector<glm::vec3> Positions = std::vector<glm::vec3>(kPackCount, glm::vec3(0.0f));

  // The first copy stays across scene loads; a later one removes itself.
  void Start() override;
  // Fetch the pack that "PatchToBeDownload" names; ignored while a fetch is running.
  void MainCall();
  // Fetch pack `packIndex`, keep its template and advance the counter.
  sp::Routine DownloadAndCache(int packIndex);
  // Place a copy of pack 1..5 as in the placement table; nothing while it is not loaded.
  void Patch1();
  void Patch2(); // place pack 2
  void Patch3(); // place pack 3
  void Patch4(); // place pack 4
  void Patch5(); // place pack 5

  // Record that pack `index` has loaded as this template; an index outside the slots is
  // refused with a log line.
  bool SetPatch(int index, sp::GameObject& packTemplate);
  // Whether pack `index` has loaded; false outside the slots.
  [[nodiscard]] bool HasPatch(int index) const;
  // Place the copy of pack `number` (1..5); answers the copy, null when nothing was placed.
  sp::GameObject* PlacePatch(int number);
  // A fetch is running.
  [[nodiscard]] bool Downloading() const { return downloading_; }

private:
  bool downloading_ = false;
};

} // namespace remote
