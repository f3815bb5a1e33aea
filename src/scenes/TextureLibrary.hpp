#pragma once
// The game's procedural textures, made once per run and shared: making a 256x256 noise
// texture costs milliseconds, and every scene load would otherwise make them all again.

#include <cstdint>
#include <string>

#include "core/Image.hpp"
#include "render/TextureFactory.hpp"

namespace scenes {

class TextureLibrary {
public:
  // Camouflage in a palette. Each texture here is made once per seed and shared.
  [[nodiscard]] static sp::ImagePtr Camouflage(sp::CamoPalette palette, std::uint32_t seed);
  [[nodiscard]] static sp::ImagePtr Skin(std::uint32_t seed);      // faces and hands
  [[nodiscard]] static sp::ImagePtr Metal(std::uint32_t seed);     // bare metal
  [[nodiscard]] static sp::ImagePtr DarkMetal(std::uint32_t seed); // gun metal
  [[nodiscard]] static sp::ImagePtr Sand(std::uint32_t seed);      // desert ground
  [[nodiscard]] static sp::ImagePtr Concrete(std::uint32_t seed);  // walls and buildings
  [[nodiscard]] static sp::ImagePtr Rock(std::uint32_t seed);      // rocks and boulders
  [[nodiscard]] static sp::ImagePtr Snow(std::uint32_t seed);      // snowy ground
  [[nodiscard]] static sp::ImagePtr Grass(std::uint32_t seed);     // green ground
  [[nodiscard]] static sp::ImagePtr Dirt(std::uint32_t seed);      // bare earth
  [[nodiscard]] static sp::ImagePtr Burlap(std::uint32_t seed);    // sacking: sandbags
  [[nodiscard]] static sp::ImagePtr Charred(std::uint32_t seed);   // burnt-out hulls: soot, rust, bare scrapes

private:
  template <class Make>
  static sp::ImagePtr Cached(const std::string& key, Make&& make);
};

} // namespace scenes
