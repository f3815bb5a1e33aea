/*
 * Fetches downloadable level packs one at a time and places copies of them in the world. MainCall
 * takes the pack index from a saved counter and starts DownloadAndCache, which waits for the
 * bundle cache, loads the bundle, moves the counter on and stores the template in Patches. Patch1
 * to Patch5 then go through PlacePatch, which combines that template with Positions and the fixed
 * placement table. The downloading_ flag turns away further MainCall requests while a transfer is
 * running.
 */
#include "remote/CachingLoadExample.hpp"

#include <array>
#include <glm/gtc/quaternion.hpp>

#include "core/DebugLog.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "store/Prefs.hpp"
#include "web/AssetBundleCache.hpp"

namespace remote {

namespace {
// Rotation and local scale of each placed pack; 90.00001 is one single-precision step above 90.
struct Placement {
  // When false, euler is ignored and the copy gets the identity rotation.
  bool rotated;
  glm::vec3 euler;
  glm::vec3 scale;
};
constexpr float kScaleA = 110.3781f;
constexpr float kScaleB = 110.3782f;
// A quarter turn about y lays the local z axis along x, so kScaleB ends up on the parent's x axis
// in all five rows, whether or not the row is rotated.
const std::array<Placement, CachingLoadExample::kPackCount> kPlacements{{
    {true, {0.0f, -90.0f, 0.0f}, {kScaleA, kScaleA, kScaleB}},
    {false, {0.0f, 0.0f, 0.0f}, {kScaleB, kScaleA, kScaleA}},
    {true, {0.0f, 90.00001f, 0.0f}, {kScaleA, kScaleA, kScaleB}},
    {false, {0.0f, 0.0f, 0.0f}, {kScaleB, kScaleA, kScaleA}},
    {true, {0.0f, 270.0f, 0.0f}, {kScaleA, kScaleA, kScaleB}},
}};

// A pack index read from the outside is used only inside the list it indexes.
template <class List>
bool Within(int index, const List& list) {
  return index >= 0 && static_cast<std::size_t>(index) < list.size();
}
} // namespace

sp::Handle<CachingLoadExample> CachingLoadExample::Instance;

void CachingLoadExample::Reflect(sp::TypeBuilder<CachingLoadExample>& t) {
  t.Instance(&Instance);
  t.Field("BundleURL", &CachingLoadExample::BundleURL)
      .Field("AssetName", &CachingLoadExample::AssetName)
      .Field("version", &CachingLoadExample::version)
      .Field("Patches", &CachingLoadExample::Patches)
      .Field("Positions", &CachingLoadExample::Positions)
      .Field("downloading", &CachingLoadExample::downloading_);
  t.Op("MainCall", &CachingLoadExample::MainCall)
      .Op("DownloadAndCache", &CachingLoadExample::DownloadAndCache)
      .Op("Patch1", &CachingLoadExample::Patch1)
      .Op("Patch2", &CachingLoadExample::Patch2)
      .Op("Patch3", &CachingLoadExample::Patch3)
      .Op("Patch4", &CachingLoadExample::Patch4)
      .Op("Patch5", &CachingLoadExample::Patch5);
}

void CachingLoadExample::Start() {
  // A later copy leaves before the DontDestroyOnLoad step below, so it stays tied to its own
  // scene.
  if (Instance) return;
  Instance = this;
  // Only a root object can outlive its scene.
  if (gameObject().transform().Parent() == nullptr) scene().DontDestroyOnLoad(gameObject());
  else sp::LogWarning("level packs: {} is not a root object and goes with its scene", gameObject().name());
}

void CachingLoadExample::MainCall() {
  if (downloading_) {
    // A second press while a pack is on its way would fetch the same pack twice and skip the next.
    sp::Log("level packs: a download is already running; this request is ignored");
    return;
  }
  if (!sp::Prefs::HasKey(kCounterKey)) sp::Prefs::SetInt(kCounterKey, 0);
  StartRoutine(DownloadAndCache(sp::Prefs::GetInt(kCounterKey, 0)));
  sp::Log("Startttttt");
}

sp::Routine CachingLoadExample::DownloadAndCache(int packIndex) {
  sp::Log("{}", packIndex);
  auto* cache = engine().System<sp::web::AssetBundleCache>();
  if (!cache) {
    sp::LogError("level packs: this build has no asset-bundle cache");
    co_return;
  }
  downloading_ = true;
  while (!cache->ready()) co_await sp::NextFrame{};
  co_await sp::NextFrame{};
  if (!Within(packIndex, BundleURL)) {
    sp::LogError("WWW download had an error:");
    sp::Log("level packs: pack {} has no address ({} addresses)", packIndex, BundleURL.size());
    downloading_ = false;
    co_return;
  }
  // Copied because the address is still needed for log lines after the waits below, when BundleURL
  // may have been changed.
  const std::string address = BundleURL[static_cast<std::size_t>(packIndex)];
  sp::web::BundleRequestPtr request = cache->LoadFromCacheOrDownload(address, version);
  co_await request;
  // Cleared before the result is examined, so a failed transfer can be requested again. On success
  // nothing suspends between here and the counter update, so the next MainCall already sees the
  // new counter.
  downloading_ = false;
  if (!request->error().empty()) {
    sp::LogError("WWW download had an error:");
    sp::Log("level packs: {}: {}", address, request->error());
    co_return;
  }
  sp::web::AssetBundlePtr bundle = request->assetBundle();
  // The step is taken from the saved counter, not from packIndex, so a direct call with another
  // index still moves the counter by one. It runs 0, 1, 2, 3, 4, 5 and then returns to 0.
  const int counter = sp::Prefs::GetInt(kCounterKey, 0);
  if (counter < kLastCounter) {
    sp::Prefs::SetInt(kCounterKey, counter + 1);
    sp::Log("Patch = {}", counter + 1);
  } else {
    sp::Prefs::SetInt(kCounterKey, 0);
  }
  // Patches has five slots by default, so index 5, which the counter can reach, takes the else
  // branch even after a successful download.
  if (Within(packIndex, AssetName) && Within(packIndex, Patches)) {
    auto& slot = Patches[static_cast<std::size_t>(packIndex)];
    // Pictures and procedural textures one a frame, so a heavy pack does not stall the game.
    while (!bundle->PrepareStep()) co_await sp::NextFrame{};
    sp::GameObject* loaded = bundle->LoadAsset(scene(), AssetName[static_cast<std::size_t>(packIndex)]);
    slot = loaded;
    if (loaded) {
      // The template goes with its loader from scene to scene.
      scene().DontDestroyOnLoad(*loaded);
    } else {
      sp::LogWarning("level packs: {} holds no template \"{}\"", address,
                     AssetName[static_cast<std::size_t>(packIndex)]);
    }
  } else {
    sp::LogWarning("level packs: pack {} has no template name or slot", packIndex);
  }
  bundle->Unload();
}

sp::GameObject* CachingLoadExample::PlacePatch(int number) {
  const int i = number - 1;
  // Patches is a reflected list whose length can differ from kPackCount, so the last test
  // separately guards the fixed placement table. Pack 3 gives i = 2, the row turned by 90.00001
  // degrees.
  if (!Within(i, Patches) || !Patches[static_cast<std::size_t>(i)] || i >= kPackCount) return nullptr;
  if (!Within(i, Positions)) {
    sp::LogWarning("level packs: no position for pack {}", number);
    return nullptr;
  }
  const Placement& p = kPlacements[static_cast<std::size_t>(i)];
  sp::GameObject& copy =
      scene().Instantiate(*Patches[static_cast<std::size_t>(i)], transform().position(), glm::quat(1, 0, 0, 0));
  // Replaces the loader's own position, which was only the spawn point.
  copy.transform().SetPosition(Positions[static_cast<std::size_t>(i)]);
  if (p.rotated) copy.transform().SetEulerAngles(p.euler);
  else copy.transform().SetRotation(glm::quat(1, 0, 0, 0));
  copy.transform().SetLocalScale(p.scale);
  return &copy;
}

void CachingLoadExample::Patch1() { PlacePatch(1); }
void CachingLoadExample::Patch2() { PlacePatch(2); }
void CachingLoadExample::Patch3() { PlacePatch(3); }
void CachingLoadExample::Patch4() { PlacePatch(4); }
void CachingLoadExample::Patch5() { PlacePatch(5); }

bool CachingLoadExample::SetPatch(int index, sp::GameObject& packTemplate) {
  if (!Within(index, Patches)) {
    sp::LogWarning("level packs: no slot {} for a pack (slots 0..{})", index, Patches.size() - 1);
    return false;
  }
  // Only the handle is recorded. Unlike the download path, this does not mark the template to
  // outlive its scene, so the caller has to see to that.
  Patches[static_cast<std::size_t>(index)] = &packTemplate;
  return true;
}

bool CachingLoadExample::HasPatch(int index) const {
  return Within(index, Patches) && static_cast<bool>(Patches[static_cast<std::size_t>(index)]);
}

} // namespace remote
