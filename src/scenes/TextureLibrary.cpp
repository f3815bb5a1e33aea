/*
 * Hands out shared procedural textures by kind and seed. Each public method builds a text key and
 * a lambda that makes the picture, and passes both to Cached, which runs the lambda only when
 * neither its map nor the disk cache has the picture. Most pictures come from TextureFactory;
 * burlap and charred metal are painted here, pixel by pixel, through PaintSquare. Callers receive
 * the same image pointer for the same key, so a change to its pixels would show for every user.
 */
#include "scenes/TextureLibrary.hpp"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <mutex>

#include "core/AssetCache.hpp"
#include "render/TileNoise.hpp"

namespace scenes {

// Being a template, this has a separate mutex and map for each lambda type, that is, for each
// texture method. The disk key has no such split, so every method needs its own key prefix.
template <class Make>
sp::ImagePtr TextureLibrary::Cached(const std::string& key, Make&& make) {
  // Scene preparation may run on a loader thread while the main thread builds another scene.
  static std::mutex mutex;
  static std::map<std::string, sp::ImagePtr> cache;
  // Held while the picture is made too: a second thread asking the same method waits and then
  // finds the entry, instead of making it twice.
  std::lock_guard lock(mutex);
  auto it = cache.find(key);
  // Kept on disk too, so a later start reads the picture instead of making it again.
  if (it == cache.end())
    it = cache.emplace(key, sp::AssetCache::GetOrMakeImage("texture/" + key, sp::TextureFactory::kRecipeVersion, make))
             .first;
  return it->second;
}

sp::ImagePtr TextureLibrary::Camouflage(sp::CamoPalette palette, std::uint32_t seed) {
  // The slash keeps the two numbers apart: palette 1 with seed 11 gives "camo1/11", palette 11
  // with seed 1 gives "camo11/1".
  return Cached("camo" + std::to_string(static_cast<int>(palette)) + "/" + std::to_string(seed),
                [&] { return sp::TextureFactory::Camouflage(palette, seed); });
}
sp::ImagePtr TextureLibrary::Skin(std::uint32_t seed) {
  return Cached("skin/" + std::to_string(seed), [&] { return sp::TextureFactory::Skin(seed); });
}
sp::ImagePtr TextureLibrary::Metal(std::uint32_t seed) {
  return Cached("metal/" + std::to_string(seed), [&] { return sp::TextureFactory::Metal(seed); });
}
sp::ImagePtr TextureLibrary::DarkMetal(std::uint32_t seed) {
  // Same recipe as Metal with a darker colour, so it must not share Metal's key.
  return Cached("darkmetal/" + std::to_string(seed), [&] {
    return sp::TextureFactory::Metal(seed, {0.3f, 0.3f, 0.32f});
  });
}
sp::ImagePtr TextureLibrary::Sand(std::uint32_t seed) {
  return Cached("sand/" + std::to_string(seed), [&] { return sp::TextureFactory::Sand(seed); });
}
sp::ImagePtr TextureLibrary::Concrete(std::uint32_t seed) {
  return Cached("concrete/" + std::to_string(seed), [&] { return sp::TextureFactory::Concrete(seed); });
}
sp::ImagePtr TextureLibrary::Rock(std::uint32_t seed) {
  return Cached("rock/" + std::to_string(seed), [&] { return sp::TextureFactory::Rock(seed); });
}
sp::ImagePtr TextureLibrary::Snow(std::uint32_t seed) {
  return Cached("snow/" + std::to_string(seed), [&] { return sp::TextureFactory::Snow(seed); });
}
sp::ImagePtr TextureLibrary::Grass(std::uint32_t seed) {
  return Cached("grass/" + std::to_string(seed), [&] { return sp::TextureFactory::Grass(seed); });
}
sp::ImagePtr TextureLibrary::Dirt(std::uint32_t seed) {
  return Cached("dirt/" + std::to_string(seed), [&] { return sp::TextureFactory::Dirt(seed); });
}

namespace {
// Our own pictures' recipes; a change of any of them changes this, so caches make them again.
constexpr std::uint32_t kOwnRecipes = 1;

// Calls shade once per pixel with u and v at the pixel's centre, so both stay strictly between 0
// and 1.
template <class Shade>
sp::ImagePtr PaintSquare(int size, const Shade& shade) {
  auto img = std::make_shared<sp::Image>(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Shades may overshoot; without the clamp a value such as 1.1 would become 281 and not fit
      // the byte below.
      const glm::vec3 c = glm::clamp(shade((static_cast<float>(x) + 0.5f) / static_cast<float>(size),
                                           (static_cast<float>(y) + 0.5f) / static_cast<float>(size)),
                                     glm::vec3(0.0f), glm::vec3(1.0f));
      std::uint8_t* p = img->At(x, y);
      for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(std::lround(c[k] * 255.0f));
      p[3] = 255;
    }
  return img;
}
} // namespace

sp::ImagePtr TextureLibrary::Burlap(std::uint32_t seed) {
  return Cached("burlap/" + std::to_string(seed) + "/" + std::to_string(kOwnRecipes), [&] {
    const sp::TileNoise n(seed);
    return PaintSquare(sp::TextureFactory::kSize, [&](float u, float v) {
      // A coarse weave: threads across and along, each with its own thickness.
      constexpr float kThreads = 48.0f;
      // A whole number of threads across the picture makes the sine meet itself at opposite edges,
      // so the weave tiles.
      const float warp = 0.5f + 0.5f * std::sin(6.2831853f * kThreads * u);
      const float weft = 0.5f + 0.5f * std::sin(6.2831853f * kThreads * v);
      // A checkerboard of thread-sized cells: warp lies on top where the cell numbers add up to an
      // even number, weft on the others.
      const bool over = (static_cast<int>(u * kThreads) + static_cast<int>(v * kThreads)) % 2 == 0;
      const float thread = over ? warp : weft;
      const float slub = n.Value(u, v, 64, 3) - 0.5f;
      const float dirt = n.Fbm(u, v, 4, 4, 0.5f, 5) - 0.5f;
      // With both noises at zero, brightness runs from 0.78 between threads to 1.0 on a thread's
      // crest.
      const float k = 0.78f + 0.22f * thread + 0.12f * slub + 0.3f * dirt;
      return glm::vec3(0.72f, 0.62f, 0.44f) * k;
    });
  });
}

sp::ImagePtr TextureLibrary::Charred(std::uint32_t seed) {
  return Cached("charred/" + std::to_string(seed) + "/" + std::to_string(kOwnRecipes), [&] {
    const sp::TileNoise n(seed);
    return PaintSquare(sp::TextureFactory::kSize, [&](float u, float v) {
      const float soot = n.Fbm(u, v, 4, 5, 0.55f, 11);
      const float rust = n.Fbm(u, v, 6, 4, 0.5f, 13);
      const auto flakes = n.Cellular(u, v, 10, 17);
      // Blistered paint: cells with dark seams, some burnt through to rust, a few scraped bare.
      const float seam = std::clamp((flakes.f2 - flakes.f1) * 14.0f, 0.0f, 1.0f);
      const glm::vec3 black(0.05f, 0.045f, 0.04f), ash(0.2f, 0.19f, 0.18f), brown(0.36f, 0.17f, 0.07f),
          bare(0.42f, 0.42f, 0.44f);
      // The layers go on in order, each over the last: soot 0.5 gives 45% ash over black.
      glm::vec3 c = glm::mix(black, ash, std::clamp(soot * 1.4f - 0.25f, 0.0f, 1.0f));
      // Rust starts above 0.55 and stops at 85%, so some soot still shows through.
      c = glm::mix(c, brown, std::clamp((rust - 0.55f) * 4.0f, 0.0f, 0.85f));
      // Scrapes come last and lie over the rust; noise of 0.9 gives 24% bare metal.
      c = glm::mix(c, bare, std::clamp((n.Value(u, v, 24, 19) - 0.86f) * 6.0f, 0.0f, 0.7f));
      // Seams darken whatever lies there, down to 55% where the two cell distances are equal.
      return c * (0.55f + 0.45f * seam);
    });
  });
}

} // namespace scenes
