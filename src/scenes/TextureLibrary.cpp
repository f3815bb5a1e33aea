/*
 * Hands out shared pictures by kind and seed. Each public method forms a text key and a maker;
 * Cached looks the key up in memory, then asks the disk cache, which runs the maker if it holds no
 * such picture. A key must therefore name everything the picture depends on.
 */
#include "scenes/TextureLibrary.hpp"

#include <map>
#include <mutex>

#include "core/AssetCache.hpp"

namespace scenes {

template <class Make>
sp::ImagePtr TextureLibrary::Cached(const std::string& key, Make&& make) {
  // Scene preparation may run on a loader thread while the main thread builds another scene.
  static std::mutex mutex;
  // Each lambda passed in has its own type, so each kind of texture gets its own map and lock. The
  // lock is held while a picture is made: a second caller of that kind waits and then finds it,
  // and a maker must not ask for its own kind again.
  static std::map<std::string, sp::ImagePtr> cache;
  std::lock_guard lock(mutex);
  auto it = cache.find(key);
  // Kept on disk too, so a later start reads the picture instead of making it again.
  if (it == cache.end())
    it = cache.emplace(key, sp::AssetCache::GetOrMakeImage("texture/" + key, sp::TextureFactory::kRecipeVersion, make))
             .first;
  return it->second;
}

sp::ImagePtr TextureLibrary::Camouflage(sp::CamoPalette palette, std::uint32_t seed) {
  // The slash keeps palette and seed apart: palette 2 with seed 1 gives "camo2/1".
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
  // The Metal recipe with a dark grey passed in, so it needs its own prefix to keep the two apart
  // on disk.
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

} // namespace scenes
