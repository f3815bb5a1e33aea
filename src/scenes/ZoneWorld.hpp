#pragma once
// The six zones of the gameplay world, one per mission: their ground, their cover props, the
// navigation geometry the props carve out and the look of sky and fog.

#include <glm/vec3.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "core/Image.hpp"
#include "render/RenderSettings.hpp"

namespace sp {
class Engine;
class Scene;
class Transform;
struct NavGeometry;
} // namespace sp

namespace scenes {

struct LevelLayouts;

// One piece of cover or scenery. Positions are world positions; the collider and the
// navigation obstacle are the kind's box, scaled.
struct ZoneProp {
  // What the prop is; each kind has its own model and box.
  enum class Kind { Wall, Crate, Sandbags, Rock, Boulder, Tent, Tree, Log, Barrel, Container, Building, Car };
  Kind kind = Kind::Crate;  // its kind
  glm::vec3 position{0.0f}; // the centre of the base
  float yawDegrees = 0;     // turn about +y
  glm::vec3 scale{1.0f};    // of the kind's model and box
};

class ZoneWorld {
public:
  static constexpr int kZoneCount = 6; // zones the levels are played in

  // The props of a zone, the same on every run: the scattered ones, none within reach of a
  // keep-clear point nor on a piece of `cover`, then the cover itself.
  [[nodiscard]] static std::vector<ZoneProp> Props(int zone, const std::vector<glm::vec3>& keepClear,
                                                   const std::vector<ZoneProp>& cover = {});
  // Everything the scattered props of a zone keep clear of (world positions): where the levels
  // of the zone start, what their players walk through, where their enemies stand and fight.
  [[nodiscard]] static std::vector<glm::vec3> KeepClear(const LevelLayouts& layouts, int zone);
  // The cover props of every level of a zone, in world positions.
  [[nodiscard]] static std::vector<ZoneProp> CoverOf(const LevelLayouts& layouts, int zone);
  // The kind a name in a layout file stands for ("Wall", "Crate", ...), if any.
  [[nodiscard]] static std::optional<ZoneProp::Kind> KindNamed(std::string_view name);
  // The name of a kind, as layout files and object names spell it.
  [[nodiscard]] static const char* KindName(ZoneProp::Kind kind);
  // The solid box of a kind before scaling (full size; its base at y = 0).
  [[nodiscard]] static glm::vec3 BoxOf(ZoneProp::Kind kind);
  // The zone's floor and its props as navigation geometry.
  static void AddToNavigation(sp::NavGeometry& geometry, int zone, const std::vector<ZoneProp>& props);
  // The zone's ground and props as scene objects under root; with its surroundings (the land
  // round it and its landmarks) for the zone being played, whose horizon they are: another
  // zone's would stand in this one's sky.
  static void Build(sp::Scene& scene, int zone, const std::vector<ZoneProp>& props, sp::Transform* root,
                    bool surroundings);
  // Only the surroundings, round the zone's origin (the menu's view of the den has them).
  static void BuildSurroundings(sp::Scene& scene, int zone, sp::Transform* root);
  // The sky, fog and ambient light of the zone.
  [[nodiscard]] static sp::RenderSettings Look(int zone);
  // The zone's sun: where it stands (pitch, yaw in degrees), its colour and strength.
  struct Sun {
    glm::vec3 euler;
    glm::vec3 color;
    float intensity;
  };
  [[nodiscard]] static Sun SunOf(int zone);
  // A picture of the zone for its mission's card: its sky, sun and haze, the land round it
  // (the same crests as in the level) and its ground, width x height, opaque.
  [[nodiscard]] static sp::ImagePtr Postcard(int zone, int width, int height);
  // Give the renderer a look (no renderer headless: nothing to do).
  static void ApplyLook(sp::Engine& engine, const sp::RenderSettings& look);
  // The zone's name, for object names and logs.
  [[nodiscard]] static const char* Name(int zone);
};

} // namespace scenes
