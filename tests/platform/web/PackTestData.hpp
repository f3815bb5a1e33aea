#pragma once
// A small valid level pack for the tests: one picture and a template "Hut" with a root, a
// textured floor cube with a collider and a procedural-textured roof under a "Top" node.

#include "web/PackData.hpp"
#include "web/Png.hpp"

namespace sptest {

inline sp::web::PackData SmallPack(const std::string& name = "Hut") {
  sp::web::PackData d;
  sp::Image picture(2, 2);
  for (auto& b : picture.rgba) b = 200;
  d.pictures.push_back(sp::web::Png::Encode(picture));
  sp::web::PackTemplate t;
  t.name = name;
  sp::web::PackNode root;
  root.name = name;
  sp::web::PackNode floor;
  floor.name = "Floor";
  floor.parent = 0;
  floor.shape = sp::web::PackShape::Cube;
  floor.size = {4, 0.2f, 3};
  floor.textureKind = sp::web::PackTextureKind::Picture;
  floor.texture = 0;
  floor.collider = true;
  sp::web::PackNode top;
  top.name = "Top";
  top.parent = 0;
  top.position = {0, 2, 0};
  sp::web::PackNode roof;
  roof.name = "Roof";
  roof.parent = 2;
  roof.shape = sp::web::PackShape::Cone;
  roof.size = {2, 1, 1};
  roof.rotation = {0, 45, 0};
  roof.color = {0.5f, 0.4f, 0.3f, 1};
  roof.textureKind = sp::web::PackTextureKind::Procedural;
  roof.texture = static_cast<std::uint16_t>(sp::web::PackProcedural::Metal);
  roof.seed = 9;
  t.nodes = {root, floor, top, roof};
  d.templates.push_back(t);
  return d;
}

// A tiny PNG whose header claims w x h pixels: the reader sizes pictures from the header alone.
inline std::vector<std::uint8_t> PngClaiming(std::uint32_t w, std::uint32_t h) {
  auto png = sp::web::Png::Encode(sp::Image(1, 1));
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
    png[20 + i] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
  }
  return png;
}

} // namespace sptest
