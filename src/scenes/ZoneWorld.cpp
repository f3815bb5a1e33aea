#include "scenes/ZoneWorld.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>
#include <memory>
#include <mutex>
#include <tuple>
#include <utility>
#include <vector>

#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Random.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "level/LevelTables.hpp"
#include "nav/NavGeometry.hpp"
#include "physics/BoxCollider.hpp"
#include "render/MeshFactory.hpp"
#include "render/MeshRenderer.hpp"
#include "render/Renderer.hpp"
#include "scenes/LevelLayout.hpp"
#include "scenes/Models.hpp"
#include "scenes/TextureLibrary.hpp"

namespace scenes {

namespace {
using Kind = ZoneProp::Kind;
// Added to half of the prop's own diagonal in Props, so it is a gap beyond the prop's reach rather
// than a distance from its centre. Cover from the layouts is exempt.
constexpr float kClearance = 5.0f;     // no prop stands this close to a start point or a trigger
constexpr float kCoverMargin = 0.5f;   // room between a piece of cover and any scattered prop
// Added on both sides, so the drawn plane is 120 units wider than the zone, while the navigation
// floor in AddToNavigation keeps to the zone itself.
constexpr float kGroundMargin = 60.0f; // ground beyond the fought-over square, so edges stay in the fog

// What a zone is made of: how many of each prop kind and their size range.
struct Recipe {
  Kind kind;
  // The number of tries, not a promise: Props drops a piece that lands on a blocked spot and
  // doesn't try again.
  int count;
  // Equal bounds, as in 1 and 1, give a fixed size.
  float minScale, maxScale;
};

// Rows are in zone order. Within a row the order matters too: all entries draw from one random
// sequence, so changing a count or inserting an entry moves every prop of the entries after it in
// that zone.
const std::array<std::vector<Recipe>, ZoneWorld::kZoneCount>& Recipes() {
  static const std::array<std::vector<Recipe>, ZoneWorld::kZoneCount> recipes{{
      // desert den: concrete walls, crates, sandbag rings, low rocks
      {{Kind::Wall, 14, 1, 1}, {Kind::Crate, 28, 0.8f, 1.3f}, {Kind::Sandbags, 12, 1, 1}, {Kind::Rock, 14, 0.6f, 2.0f}},
      // rocky trail: boulders and rocks, a few log barricades
      {{Kind::Boulder, 22, 0.8f, 2.2f},
       {Kind::Rock, 30, 0.6f, 2.2f},
       {Kind::Log, 12, 1, 1.3f},
       {Kind::Sandbags, 6, 1, 1}},
      // snow field: tents, walls, crates, ice rocks
      {{Kind::Tent, 10, 1, 1.3f}, {Kind::Wall, 10, 1, 1}, {Kind::Crate, 18, 0.8f, 1.2f}, {Kind::Rock, 16, 0.6f, 1.8f}},
      // the dying forest: trees, fallen logs, rocks
      {{Kind::Tree, 60, 0.8f, 1.4f}, {Kind::Log, 16, 1, 1.4f}, {Kind::Rock, 12, 0.6f, 1.6f}},
      // nuclear dump: barrels, containers, walls
      {{Kind::Barrel, 40, 1, 1}, {Kind::Container, 14, 1, 1}, {Kind::Wall, 10, 1, 1}, {Kind::Crate, 10, 0.8f, 1.2f}},
      // civil defence: buildings, cars, walls, crates
      {{Kind::Building, 16, 0.9f, 1.3f}, {Kind::Car, 16, 1, 1}, {Kind::Wall, 12, 1, 1}, {Kind::Crate, 14, 0.8f, 1.2f}},
  }};
  return recipes;
}

// A wall of sandbags: courses of four, three and two fat, flattened bags, each laid over the
// joints of the one below, so it reads as bags and not as tubes.
sp::MeshPtr SandbagWall() {
  std::vector<sp::MeshPart> bags;
  constexpr float kBagLength = 0.9f, kBagRadius = 0.3f, kFlatten = 0.62f;
  constexpr float kCourse = kBagRadius * 2.0f * kFlatten * 0.9f; // each course sits into the one below
  const sp::MeshPtr bag = sp::MeshFactory::Capsule(kBagRadius, kBagLength, 12, 4);
  for (int course = 0; course < 3; ++course) {
    const int count = 4 - course;
    for (int k = 0; k < count; ++k) {
      // Laid a little askew and out of line, as stacked by hand.
      const float jitter = std::sin(static_cast<float>(course * 5 + k) * 1.7f);
      const float x = kBagLength * (static_cast<float>(k) - 0.5f * static_cast<float>(count - 1));
      const float y = kBagRadius * kFlatten + kCourse * static_cast<float>(course);
      glm::mat4 at = Models::At({x, y, 0.03f * jitter}, {0, 4.0f * jitter, 90});
      at = glm::scale(at, {kFlatten, 1.0f, 1.0f}); // flat top and bottom, round at the front
      bags.push_back({bag, at, 0});
    }
  }
  return sp::MeshFactory::Combine(bags);
}

// The kind's mesh with its base at y = 0 (shared by every copy).
const sp::MeshPtr& MeshOf(Kind kind) {
  using sp::MeshFactory;
  static const std::array<sp::MeshPtr, 12> meshes = [] {
    std::array<sp::MeshPtr, 12> m;
    auto box = [](glm::vec3 s) {
      return MeshFactory::Combine({{MeshFactory::Cube(s), Models::At({0, s.y * 0.5f, 0}), 0}});
    };
    m[static_cast<int>(Kind::Wall)] = box(ZoneWorld::BoxOf(Kind::Wall));
    m[static_cast<int>(Kind::Crate)] = box(ZoneWorld::BoxOf(Kind::Crate));
    m[static_cast<int>(Kind::Container)] = box(ZoneWorld::BoxOf(Kind::Container));
    m[static_cast<int>(Kind::Building)] = MeshFactory::Combine({
        {MeshFactory::Cube({10, 9, 10}), Models::At({0, 4.5f, 0}), 0},
        {MeshFactory::Cube({10.4f, 0.4f, 10.4f}), Models::At({0, 9.2f, 0}), 1},
    });
    m[static_cast<int>(Kind::Sandbags)] = SandbagWall();
    m[static_cast<int>(Kind::Rock)] =
        MeshFactory::Combine({{MeshFactory::Sphere(1.0f, 12, 8), Models::At({0, 0.35f, 0}), 0}});
    m[static_cast<int>(Kind::Boulder)] = MeshFactory::Combine({
        {MeshFactory::Sphere(1.4f, 14, 9), Models::At({0, 1.0f, 0}), 0},
        {MeshFactory::Sphere(0.9f, 12, 8), Models::At({0.9f, 0.6f, 0.4f}), 0},
    });
    m[static_cast<int>(Kind::Tent)] = MeshFactory::Combine({
        {MeshFactory::Cone(2.6f, 3.0f, 4), Models::At({0, 0, 0}, {0, 45, 0}), 0},
    });
    m[static_cast<int>(Kind::Tree)] = MeshFactory::Combine({
        {MeshFactory::Cylinder(0.3f, 4.0f, 10), Models::At({0, 2.0f, 0}), 0},
        {MeshFactory::Cone(2.2f, 4.5f, 12), Models::At({0, 3.2f, 0}), 1},
        {MeshFactory::Cone(1.6f, 3.5f, 12), Models::At({0, 5.4f, 0}), 1},
    });
    m[static_cast<int>(Kind::Log)] = MeshFactory::Combine({
        {MeshFactory::Cylinder(0.35f, 4.0f, 10), Models::At({0, 0.35f, 0}, {0, 0, 90}), 0},
        {MeshFactory::Cylinder(0.3f, 3.6f, 10), Models::At({0, 0.95f, 0.05f}, {0, 0, 90}), 0},
    });
    m[static_cast<int>(Kind::Barrel)] = MeshFactory::Combine({
        {MeshFactory::Cylinder(0.45f, 1.3f, 14), Models::At({0, 0.65f, 0}), 0},
        {MeshFactory::Cylinder(0.47f, 0.08f, 14), Models::At({0, 0.4f, 0}), 1},
        {MeshFactory::Cylinder(0.47f, 0.08f, 14), Models::At({0, 0.95f, 0}), 1},
    });
    m[static_cast<int>(Kind::Car)] = MeshFactory::Combine({
        {MeshFactory::Cube({1.9f, 0.8f, 4.4f}), Models::At({0, 0.7f, 0}), 0},
        {MeshFactory::Cube({1.7f, 0.7f, 2.2f}), Models::At({0, 1.45f, -0.2f}), 1},
        {MeshFactory::Cylinder(0.35f, 0.25f, 12), Models::At({-0.95f, 0.35f, 1.4f}, {0, 0, 90}), 2},
        {MeshFactory::Cylinder(0.35f, 0.25f, 12), Models::At({0.95f, 0.35f, 1.4f}, {0, 0, 90}), 2},
        {MeshFactory::Cylinder(0.35f, 0.25f, 12), Models::At({-0.95f, 0.35f, -1.4f}, {0, 0, 90}), 2},
        {MeshFactory::Cylinder(0.35f, 0.25f, 12), Models::At({0.95f, 0.35f, -1.4f}, {0, 0, 90}), 2},
    });
    return m;
  }();
  return meshes[static_cast<std::size_t>(kind)];
}

std::vector<sp::Material> MaterialsOf(Kind kind, int zone) {
  const bool snow = zone == 2;
  switch (kind) {
    case Kind::Wall:
      return {sp::Material(snow ? glm::vec4{0.95f, 0.96f, 1, 1} : glm::vec4{0.9f, 0.88f, 0.84f, 1},
                           TextureLibrary::Concrete(8))};
    case Kind::Crate:
      return {sp::Material({0.8f, 0.68f, 0.48f, 1}, TextureLibrary::Concrete(21))};
    case Kind::Container:
      return {sp::Material(zone == 4 ? glm::vec4{0.55f, 0.62f, 0.35f, 1} : glm::vec4{0.7f, 0.3f, 0.22f, 1},
                           TextureLibrary::Metal(5))};
    case Kind::Building:
      return {sp::Material({0.82f, 0.78f, 0.72f, 1}, TextureLibrary::Concrete(13)),
              sp::Material({0.4f, 0.38f, 0.36f, 1}, TextureLibrary::Concrete(14))};
    case Kind::Sandbags:
      return {sp::Material({0.86f, 0.8f, 0.64f, 1}, TextureLibrary::Burlap(9))};
    case Kind::Rock:
    case Kind::Boulder:
      return {sp::Material(snow ? glm::vec4{0.85f, 0.9f, 0.95f, 1} : glm::vec4{0.72f, 0.66f, 0.6f, 1},
                           TextureLibrary::Rock(4))};
    case Kind::Tent:
      return {sp::Material({0.62f, 0.66f, 0.5f, 1}, TextureLibrary::Camouflage(sp::CamoPalette::Snow, 3))};
    case Kind::Tree:
      return {sp::Material({0.45f, 0.33f, 0.22f, 1}, TextureLibrary::Dirt(6)),
              sp::Material({0.42f, 0.5f, 0.3f, 1}, TextureLibrary::Grass(7))};
    case Kind::Log:
      return {sp::Material({0.5f, 0.38f, 0.26f, 1}, TextureLibrary::Dirt(6))};
    case Kind::Barrel:
      return {sp::Material({0.86f, 0.72f, 0.12f, 1}, TextureLibrary::Metal(11)),
              sp::Material({0.2f, 0.2f, 0.2f, 1}, TextureLibrary::DarkMetal(12))};
    case Kind::Car:
      return {sp::Material({0.35f, 0.42f, 0.55f, 1}, TextureLibrary::Metal(15)),
              sp::Material({0.25f, 0.3f, 0.38f, 1}, TextureLibrary::Metal(16)),
              sp::Material({0.1f, 0.1f, 0.1f, 1}, TextureLibrary::DarkMetal(17))};
  }
  return {sp::Material({1, 1, 1, 1})};
}

// The names must stay in the enum's order. They serve both as scene object names in Build and as
// the words KindNamed accepts, so renaming one also changes which layout names are understood.
const char* NameOf(Kind kind) {
  static constexpr std::array<const char*, 12> names{"Wall", "Crate", "Sandbags", "Rock",      "Boulder",  "Tent",
                                                     "Tree", "Log",   "Barrel",   "Container", "Building", "Car"};
  return names[static_cast<std::size_t>(kind)];
}

sp::ImagePtr GroundOf(int zone) {
  switch (zone) {
    case 0:
      return TextureLibrary::Sand(3);
    case 1:
      return TextureLibrary::Dirt(31);
    case 2:
      return TextureLibrary::Snow(32);
    case 3:
      return TextureLibrary::Grass(33);
    case 4:
      return TextureLibrary::Dirt(34);
    default:
      return TextureLibrary::Concrete(35);
  }
}

// The colour the ground's texture is tinted with: the trail's dirt is warm and red, the
// dump's is poisoned olive, so no two missions stand on the same ground.
glm::vec4 GroundTintOf(int zone) {
  switch (zone) {
    case 1:
      return {1.0f, 0.86f, 0.74f, 1};
    case 4:
      return {0.78f, 0.84f, 0.5f, 1};
    default:
      return {1, 1, 1, 1};
  }
}

// The land round a zone: a ring beyond the fought-over ground that rises from the ground's edge
// into dunes, ridges, ice or rubble and runs out into the haze, so the ground meets a horizon.
// Made from fixed waves (no random stream), so every run and every machine builds the same.
struct Skyline {
  float height;   // the crests' height, metres
  float ridged;   // 0 rolling dunes .. 1 sharp ridges
  float detail;   // how much the small waves add
  glm::vec4 tint; // over the zone's ground texture
  float phase;    // so no two zones share a horizon
};

constexpr std::array<Skyline, ZoneWorld::kZoneCount> kSkylines{{
    {22.0f, 0.0f, 0.25f, {0.96f, 0.86f, 0.66f, 1}, 0.3f}, // dunes round the den
    {48.0f, 0.9f, 0.55f, {0.72f, 0.6f, 0.5f, 1}, 1.7f},   // red rock mountains over the trail
    {38.0f, 0.7f, 0.35f, {0.95f, 0.97f, 1.0f, 1}, 2.9f},  // ice ridges
    {30.0f, 0.2f, 0.45f, {0.42f, 0.5f, 0.36f, 1}, 4.1f},  // dark wooded hills
    {18.0f, 0.4f, 0.7f, {0.66f, 0.68f, 0.44f, 1}, 5.3f},  // heaps of spoil round the dump
    {14.0f, 0.3f, 0.6f, {0.55f, 0.55f, 0.56f, 1}, 0.9f},  // rubble under the city's towers
}};

constexpr float kHorizonInner = 134.0f; // just inside the ground's edge, so no gap shows
constexpr float kHorizonCrest = 195.0f; // the crests run from here...
constexpr float kHorizonBack = 215.0f;  // ...to here, then the land falls away
// Back at the ground by the time it would reach the next zone's ring (zones lie 400 m apart).
constexpr float kHorizonOuter = kZoneSpacing - kHorizonInner;
constexpr int kHorizonSegments = 192;
constexpr int kHorizonRings = 18;

// The land's height at an angle (radians) and a distance from the zone's centre.
float HorizonHeight(const Skyline& k, float angle, float radius) {
  const auto smooth = [](float from, float to, float x) {
    const float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
  };
  const float rise =
      smooth(kHorizonInner, kHorizonCrest, radius) * (1.0f - smooth(kHorizonBack, kHorizonOuter, radius));
  // Whole numbers of waves round the ring, so it closes on itself.
  const float wander = 0.35f * std::sin(radius * 0.013f + k.phase);
  const float a = angle + wander;
  float wave = 0.5f + 0.22f * std::sin(3.0f * a + k.phase) + 0.16f * std::sin(5.0f * a + 2.0f * k.phase) +
               0.12f * std::sin(8.0f * a - k.phase);
  const float ridge = 1.0f - std::abs(std::sin(11.0f * a + 3.0f * k.phase));
  wave = wave * (1.0f - k.ridged) + (wave * 0.6f + ridge * 0.55f) * k.ridged;
  const float small = std::sin(23.0f * a + radius * 0.05f) * std::sin(37.0f * a - k.phase) * k.detail * 0.3f;
  return rise * k.height * std::max(0.05f, wave + small);
}

// Made once per zone and shared; a level's preparation may run on a loader thread.
std::mutex gMadeOnce;

const sp::MeshPtr& HorizonOf(int zone) {
  static std::array<sp::MeshPtr, ZoneWorld::kZoneCount> made;
  std::lock_guard lock(gMadeOnce);
  sp::MeshPtr& mesh = made[static_cast<std::size_t>(zone)];
  if (mesh) return mesh;
  const Skyline& k = kSkylines[static_cast<std::size_t>(zone)];
  auto m = std::make_shared<sp::Mesh>();
  constexpr int kAround = kHorizonSegments + 1; // the seam's column twice, for its texture coordinates
  const auto index = [](int ring, int column) { return static_cast<std::uint32_t>(ring * kAround + column); };
  for (int ring = 0; ring <= kHorizonRings; ++ring) {
    const float u = static_cast<float>(ring) / kHorizonRings;
    const float radius = kHorizonInner + (kHorizonOuter - kHorizonInner) * u;
    for (int column = 0; column < kAround; ++column) {
      const float angle = 6.2831853f * static_cast<float>(column) / kHorizonSegments;
      sp::Vertex v;
      v.position = {radius * std::cos(angle), HorizonHeight(k, angle, radius), radius * std::sin(angle)};
      v.uv = {angle * radius / 24.0f, radius / 24.0f};
      m->vertices.push_back(v);
    }
  }
  for (int ring = 0; ring < kHorizonRings; ++ring)
    for (int column = 0; column < kHorizonSegments; ++column) {
      const std::uint32_t a = index(ring, column), b = index(ring, column + 1), c = index(ring + 1, column),
                          d = index(ring + 1, column + 1);
      // Counter-clockwise seen from above.
      m->indices.insert(m->indices.end(), {a, b, c, b, d, c});
    }
  // Smooth normals: each vertex takes the faces round it.
  for (sp::Vertex& v : m->vertices) v.normal = glm::vec3(0.0f);
  for (std::size_t i = 0; i + 2 < m->indices.size(); i += 3) {
    sp::Vertex& p = m->vertices[m->indices[i]];
    sp::Vertex& q = m->vertices[m->indices[i + 1]];
    sp::Vertex& r = m->vertices[m->indices[i + 2]];
    const glm::vec3 n = glm::cross(q.position - p.position, r.position - p.position);
    p.normal += n;
    q.normal += n;
    r.normal += n;
  }
  for (sp::Vertex& v : m->vertices) {
    v.normal = glm::length(v.normal) > 0.0f ? glm::normalize(v.normal) : glm::vec3(0, 1, 0);
  }
  m->SetSingleSubMesh();
  m->RecalculateBounds();
  mesh = std::move(m);
  return mesh;
}

// The city's towers beyond its rubble: plain blocks of many heights, far enough to stay grey.
sp::MeshPtr CityTowers() {
  std::vector<sp::MeshPart> parts;
  constexpr int kTowers = 44;
  for (int i = 0; i < kTowers; ++i) {
    const float angle = 6.2831853f * (static_cast<float>(i) + 0.5f * std::sin(i * 1.7f)) / kTowers;
    const float radius = 205.0f + 40.0f * (0.5f + 0.5f * std::sin(i * 2.3f));
    const float height = 28.0f + 46.0f * (0.5f + 0.5f * std::sin(i * 0.9f + 0.4f)) * (0.6f + 0.4f * std::cos(i * 3.1f));
    const float width = 14.0f + 10.0f * (0.5f + 0.5f * std::cos(i * 1.3f));
    const glm::vec3 at{radius * std::cos(angle), height * 0.5f + 8.0f, radius * std::sin(angle)};
    parts.push_back(
        {sp::MeshFactory::Cube({width, height, width * 0.8f}), Models::At(at, {0, -glm::degrees(angle), 0}), 0});
  }
  return sp::MeshFactory::Combine(parts);
}

// Landmarks: one or two big things per zone beyond the fought-over square (no closer than 92 m
// to the centre along an axis), so a mission is known at a glance: the den's ruined fort, the
// trail's watchtower and mesas, the polar radar station, the forest's dark edge, the dump's
// cooling tower, the city's broken blocks. Solid parts get boxes, as everything else does.
enum class Shape { Box, Cylinder, Cone, Sphere };
struct Piece {
  Shape shape;
  glm::vec3 size; // box: its size; cylinder and cone: diameter, height, diameter; sphere: diameters
  glm::vec3 at;   // the centre (cones and spheres: of their bounding box), from the landmark's foot
  float yaw = 0;
  int slot = 0;
  bool solid = true;
};
struct Landmark {
  const char* name;
  glm::vec3 at; // from the zone's centre
  float yaw;
  std::vector<Piece> pieces;
};

sp::MeshPtr ShapeMesh(const Piece& p) {
  using sp::MeshFactory;
  switch (p.shape) {
    case Shape::Box:
      return MeshFactory::Cube(p.size);
    case Shape::Cylinder:
      return MeshFactory::Cylinder(p.size.x * 0.5f, p.size.y, 20);
    case Shape::Cone:
      return MeshFactory::Cone(p.size.x * 0.5f, p.size.y, 16);
    case Shape::Sphere:
      return MeshFactory::Sphere(0.5f, 16, 10);
  }
  return MeshFactory::Cube(p.size);
}

std::vector<Landmark> LandmarksOf(int zone) {
  std::vector<Landmark> out;
  switch (zone) {
    case 0: { // a ruined mud-brick fort north of the den, its tower standing, and two palms
      Landmark fort{"Fort", {6, 0, 114}, 8, {}};
      fort.pieces = {{Shape::Box, {26, 6, 1.6f}, {0, 3, -12}},
                     {Shape::Box, {10, 5, 1.6f}, {-8, 2.5f, 12}},
                     {Shape::Box, {7, 3.5f, 1.6f}, {9.5f, 1.75f, 12}},
                     {Shape::Box, {1.6f, 6, 26}, {-13, 3, 0}},
                     {Shape::Box, {1.6f, 4.2f, 14}, {13, 2.1f, -6}},
                     {Shape::Cylinder, {7, 11, 7}, {-13, 5.5f, -12}, 0, 1},
                     {Shape::Cylinder, {7.8f, 1.2f, 7.8f}, {-13, 11.4f, -12}, 0, 1}};
      for (int k = 0; k < 8; ++k) {
        const float a = 6.2831853f * static_cast<float>(k) / 8.0f;
        fort.pieces.push_back(
            {Shape::Box, {1.2f, 1.2f, 1.2f}, {-13 + 3.4f * std::cos(a), 12.6f, -12 + 3.4f * std::sin(a)}, 0, 1, false});
      }
      for (float x = -10.0f; x <= 10.0f; x += 4.0f) // merlons along the north wall
        fort.pieces.push_back({Shape::Box, {1.6f, 1.1f, 1.8f}, {x, 6.55f, -12}, 0, 0, false});
      out.push_back(std::move(fort));
      for (const auto& [x, z, lean] : {std::tuple{-108.0f, -24.0f, 7.0f}, std::tuple{-114.0f, -12.0f, -5.0f}}) {
        Landmark palm{"Palm", {x, 0, z}, lean * 10.0f, {{Shape::Cylinder, {0.7f, 9, 0.7f}, {0, 4.5f, 0}, 0, 2}}};
        for (int k = 0; k < 6; ++k)
          palm.pieces.push_back(
              {Shape::Box, {0.5f, 0.12f, 4.2f}, {0, 9.1f, 0}, 60.0f * static_cast<float>(k), 3, false});
        palm.pieces.push_back({Shape::Sphere, {1.3f, 1.1f, 1.3f}, {0, 9.0f, 0}, 0, 3, false});
        out.push_back(std::move(palm));
      }
      break;
    }
    case 1: { // a timber watchtower over the trail, and stacked mesas
      Landmark tower{"Watchtower", {112, 0, -40}, 20, {}};
      for (float sx : {-1.5f, 1.5f})
        for (float sz : {-1.5f, 1.5f}) tower.pieces.push_back({Shape::Box, {0.35f, 9, 0.35f}, {sx, 4.5f, sz}, 0, 0});
      tower.pieces.push_back({Shape::Box, {4.4f, 0.3f, 4.4f}, {0, 9.1f, 0}, 0, 0});
      tower.pieces.push_back({Shape::Box, {4.4f, 1.1f, 0.15f}, {0, 9.8f, 2.15f}, 0, 0, false});
      tower.pieces.push_back({Shape::Box, {4.4f, 1.1f, 0.15f}, {0, 9.8f, -2.15f}, 0, 0, false});
      tower.pieces.push_back({Shape::Cone, {6.2f, 2.4f, 6.2f}, {0, 12.6f, 0}, 45, 0, false});
      out.push_back(std::move(tower));
      Landmark mesa{"Mesa", {-116, 0, 30}, 0, {}};
      mesa.pieces = {{Shape::Sphere, {26, 14, 22}, {0, 4, 0}, 0, 1},
                     {Shape::Sphere, {18, 12, 16}, {-6, 12, 3}, 0, 1},
                     {Shape::Sphere, {11, 9, 10}, {-3, 19, 2}, 0, 1},
                     {Shape::Sphere, {16, 10, 14}, {10, 3, -10}, 0, 1}};
      out.push_back(std::move(mesa));
      break;
    }
    case 2: { // a polar radar station: a dome, a hut, a mast
      Landmark station{"RadarStation", {-20, 0, -116}, 0, {}};
      station.pieces = {{Shape::Sphere, {14, 14, 14}, {0, 2, 0}, 0, 0},
                        {Shape::Box, {12, 4, 8}, {14, 2, 2}, 0, 1},
                        {Shape::Box, {12.6f, 0.4f, 8.6f}, {14, 4.2f, 2}, 0, 2},
                        {Shape::Cylinder, {0.5f, 20, 0.5f}, {-12, 10, 4}, 0, 2},
                        {Shape::Box, {3, 0.2f, 3}, {-12, 19, 4}, 0, 2, false}};
      out.push_back(std::move(station));
      break;
    }
    case 3: { // the forest's dark edge: a wall of tall pines all round
      for (int k = 0; k < 48; ++k) {
        const float a = 6.2831853f * (static_cast<float>(k) + 0.4f * std::sin(static_cast<float>(k) * 2.1f)) / 48.0f;
        const float r = 112.0f + 12.0f * (0.5f + 0.5f * std::sin(static_cast<float>(k) * 1.3f));
        const float h = 1.6f + 0.5f * (0.5f + 0.5f * std::cos(static_cast<float>(k) * 0.7f));
        Landmark pine{"Pine", {r * std::cos(a), 0, r * std::sin(a)}, 0, {}};
        pine.pieces = {{Shape::Cylinder, {0.9f * h, 8 * h, 0.9f * h}, {0, 4 * h, 0}, 0, 0},
                       {Shape::Cone, {6.5f * h, 7 * h, 6.5f * h}, {0, 6.5f * h, 0}, 0, 1, false},
                       {Shape::Cone, {5 * h, 6 * h, 5 * h}, {0, 9.5f * h, 0}, 0, 1, false},
                       {Shape::Cone, {3.4f * h, 5 * h, 3.4f * h}, {0, 12.5f * h, 0}, 0, 1, false}};
        out.push_back(std::move(pine));
      }
      break;
    }
    case 4: { // a cooling tower over the dump, and a stack of drums
      Landmark cooling{"CoolingTower", {118, 0, 56}, 0, {}};
      const float radii[] = {13, 11.5f, 10, 9.2f, 9.0f, 9.4f};
      for (int k = 0; k < 6; ++k)
        cooling.pieces.push_back({Shape::Cylinder,
                                  {radii[k] * 2, 5.2f, radii[k] * 2},
                                  {0, 2.6f + 5.0f * static_cast<float>(k), 0},
                                  0,
                                  0,
                                  k < 2});
      out.push_back(std::move(cooling));
      Landmark drums{"DrumStack", {-100, 0, -70}, 30, {}};
      for (int row = 0; row < 3; ++row)
        for (int k = 0; k < 4 - row; ++k)
          drums.pieces.push_back({Shape::Cylinder,
                                  {0.9f, 1.3f, 0.9f},
                                  {static_cast<float>(k) * 1.0f + 0.5f * static_cast<float>(row) - 1.5f,
                                   0.65f + 1.32f * static_cast<float>(row), 0},
                                  0,
                                  1});
      out.push_back(std::move(drums));
      break;
    }
    default: { // the city's broken blocks
      for (const auto& [x, z, w, h, d, yaw] : {std::tuple{-114.0f, -40.0f, 16.0f, 22.0f, 12.0f, 10.0f},
                                               std::tuple{108.0f, 70.0f, 14.0f, 30.0f, 14.0f, -15.0f},
                                               std::tuple{24.0f, 118.0f, 20.0f, 16.0f, 10.0f, 4.0f}}) {
        Landmark block{"Block", {x, 0, z}, yaw, {}};
        block.pieces = {{Shape::Box, {w, h, d}, {0, h * 0.5f, 0}, 0, 0},
                        // The broken top: a storey half gone, a slab hanging at an angle.
                        {Shape::Box, {w * 0.55f, 3.5f, d}, {-w * 0.22f, h + 1.75f, 0}, 0, 0, false},
                        {Shape::Box, {w * 0.3f, 0.4f, d * 0.9f}, {w * 0.3f, h + 0.8f, 0}, 12, 1, false}};
        // Rows of dark windows on the two long faces.
        for (float y = 3.0f; y < h - 1.0f; y += 3.2f)
          for (float side : {-1.0f, 1.0f})
            block.pieces.push_back(
                {Shape::Box, {w * 0.86f, 1.2f, 0.1f}, {0, y, side * (d * 0.5f + 0.05f)}, 0, 1, false});
        out.push_back(std::move(block));
      }
      break;
    }
  }
  return out;
}

std::vector<sp::Material> LandmarkMaterials(int zone) {
  switch (zone) {
    case 0:
      return {sp::Material({0.86f, 0.7f, 0.52f, 1}, TextureLibrary::Concrete(41)),
              sp::Material({0.8f, 0.64f, 0.46f, 1}, TextureLibrary::Concrete(42)),
              sp::Material({0.55f, 0.42f, 0.3f, 1}, TextureLibrary::Dirt(43)),
              sp::Material({0.36f, 0.5f, 0.24f, 1}, TextureLibrary::Grass(44))};
    case 1:
      return {sp::Material({0.5f, 0.38f, 0.26f, 1}, TextureLibrary::Dirt(45)),
              sp::Material({0.7f, 0.52f, 0.42f, 1}, TextureLibrary::Rock(46))};
    case 2:
      return {sp::Material({0.92f, 0.93f, 0.95f, 1}, TextureLibrary::Metal(47)),
              sp::Material({0.62f, 0.2f, 0.16f, 1}, TextureLibrary::Metal(48)),
              sp::Material({0.4f, 0.42f, 0.45f, 1}, TextureLibrary::DarkMetal(49))};
    case 3:
      return {sp::Material({0.4f, 0.3f, 0.2f, 1}, TextureLibrary::Dirt(6)),
              sp::Material({0.25f, 0.36f, 0.22f, 1}, TextureLibrary::Grass(7))};
    case 4:
      return {sp::Material({0.72f, 0.72f, 0.66f, 1}, TextureLibrary::Concrete(50)),
              sp::Material({0.86f, 0.72f, 0.12f, 1}, TextureLibrary::Metal(11))};
    default:
      return {sp::Material({0.62f, 0.62f, 0.64f, 1}, TextureLibrary::Concrete(51)),
              sp::Material({0.16f, 0.17f, 0.2f, 1}, TextureLibrary::DarkMetal(52))};
  }
}

void BuildLandmarks(sp::Scene& scene, int zone, sp::Transform& area) {
  static std::array<std::vector<std::pair<Landmark, sp::MeshPtr>>, ZoneWorld::kZoneCount> made;
  std::unique_lock lock(gMadeOnce);
  auto& mine = made[static_cast<std::size_t>(zone)];
  if (mine.empty())
    for (Landmark& l : LandmarksOf(zone)) {
      std::vector<sp::MeshPart> parts;
      for (const Piece& p : l.pieces) {
        glm::mat4 at = Models::At(p.at, {0, p.yaw, 0});
        if (p.shape == Shape::Cone) at = glm::translate(at, {0, -p.size.y * 0.5f, 0}); // cones stand on their base
        if (p.shape == Shape::Sphere) at = glm::scale(at, p.size);
        parts.push_back({ShapeMesh(p), at, p.slot});
      }
      sp::MeshPtr mesh = sp::MeshFactory::Combine(parts);
      mine.emplace_back(std::move(l), std::move(mesh));
    }
  lock.unlock(); // made once, then only read
  const std::vector<sp::Material> materials = LandmarkMaterials(zone);
  for (const auto& [l, mesh] : mine) {
    sp::GameObject& o = Models::Place(scene, l.name, mesh, materials, ZoneOrigin(zone) + l.at, l.yaw, &area);
    for (const Piece& p : l.pieces) {
      if (!p.solid) continue;
      sp::GameObject& solid = scene.CreateObject("Solid", &o.transform());
      solid.transform().SetLocalPosition(p.at);
      solid.transform().SetLocalEulerAngles({0, p.yaw, 0});
      glm::vec3 size = p.size;
      if (p.shape == Shape::Cylinder) size = {p.size.x * 0.8f, p.size.y, p.size.x * 0.8f}; // inside the round
      if (p.shape == Shape::Sphere) size = p.size * 0.7f;
      solid.AddComponent<sp::BoxCollider>().SetSize(size);
    }
  }
}

// The turned, scaled box of a prop as an axis-aligned box, for the navigation mesh.
void Bounds(const ZoneProp& p, glm::vec3& min, glm::vec3& max) {
  // The size is scaled before it is turned, and the footprint then grows to enclose the turned
  // box. A wall of 6 by 0.5 turned by 90 degrees becomes 0.5 by 6; at 45 degrees it becomes a
  // square of about 4.6 by 4.6.
  const glm::vec3 size = ZoneWorld::BoxOf(p.kind) * p.scale;
  const float yaw = glm::radians(p.yawDegrees);
  const float c = std::abs(std::cos(yaw)), s = std::abs(std::sin(yaw));
  const glm::vec3 half{(size.x * c + size.z * s) * 0.5f, size.y * 0.5f, (size.x * s + size.z * c) * 0.5f};
  // The position is the middle of the prop's base, so the box rises from it by the full height
  // instead of reaching half a height down.
  min = p.position + glm::vec3(-half.x, 0, -half.z);
  max = p.position + glm::vec3(half.x, size.y, half.z);
}
} // namespace

// Sizes are at scale 1; Bounds multiplies by the prop's scale itself, while Build leaves that to
// the object's transform. Changing a size here moves scattered props, obstacles and colliders, but
// only walls, crates and containers redraw to match.
glm::vec3 ZoneWorld::BoxOf(Kind kind) {
  switch (kind) {
    case Kind::Wall:
      return {6.0f, 2.2f, 0.5f};
    case Kind::Crate:
      return {1.3f, 1.3f, 1.3f};
    case Kind::Sandbags:
      return {3.6f, 1.1f, 0.7f};
    case Kind::Rock:
      return {2.0f, 1.2f, 2.0f};
    case Kind::Boulder:
      return {3.4f, 2.4f, 3.0f};
    case Kind::Tent:
      return {3.6f, 3.0f, 3.6f};
    case Kind::Tree:
      return {0.6f, 4.0f, 0.6f}; // the trunk: the crown is out of reach
    case Kind::Log:
      return {4.0f, 1.3f, 0.8f};
    case Kind::Barrel:
      return {0.9f, 1.3f, 0.9f};
    case Kind::Container:
      return {2.4f, 2.6f, 6.0f};
    case Kind::Building:
      return {10.4f, 9.4f, 10.4f};
    case Kind::Car:
      return {1.9f, 1.8f, 4.4f};
  }
  return glm::vec3(1.0f);
}

// The match is exact, including case: "Crate" is found, "crate" gives nullopt. The loop ends at
// Car, so Car has to remain the last kind.
std::optional<Kind> ZoneWorld::KindNamed(std::string_view name) {
  for (int k = 0; k <= static_cast<int>(Kind::Car); ++k)
    if (name == NameOf(static_cast<Kind>(k))) return static_cast<Kind>(k);
  return std::nullopt;
}

const char* ZoneWorld::KindName(Kind kind) { return NameOf(kind); }

// Gathers the points of all levels played in the zone, since they share one set of props. Repeated
// points do no harm, as Props merely tests each of them.
std::vector<glm::vec3> ZoneWorld::KeepClear(const LevelLayouts& layouts, int zone) {
  std::vector<glm::vec3> points;
  const glm::vec3 origin = ZoneOrigin(zone);
  auto group = [&](const EnemyGroup& g) {
    for (const auto& e : g.enemies) {
      if (e.kind == "heli" || e.kind == "jet") continue; // in the air, over whatever stands there
      points.push_back(origin + e.at);
      if (e.hasCombat) points.push_back(origin + e.combat);
    }
    for (const auto& d : g.drums) points.push_back(origin + d);
  };
  // A zone owns a consecutive run of levels: zone 2 covers 2 * kLevelsPerMission up to, but not
  // including, 3 * kLevelsPerMission. The layouts must hold that many entries, because the index
  // isn't checked.
  for (int n = zone * level::kLevelsPerMission; n < (zone + 1) * level::kLevelsPerMission; ++n) {
    const LevelLayout& l = layouts.levels[static_cast<std::size_t>(n)];
    points.push_back(origin + l.start);
    points.push_back(origin + l.distanceTarget);
    group(l.firstGroup);
    for (const auto& w : l.waves) group(w);
    for (const auto& t : l.triggers) {
      points.push_back(origin + t.center);
      group(t.area);
    }
    for (const auto& c : l.checkpoints) points.push_back(origin + c.center);
    for (const auto& c : l.crates) points.push_back(origin + c.at);
  }
  return points;
}

// Walks the same run of levels as KeepClear and puts the cover of all of them into one list, at
// scale 1 and in world positions.
std::vector<ZoneProp> ZoneWorld::CoverOf(const LevelLayouts& layouts, int zone) {
  std::vector<ZoneProp> cover;
  const glm::vec3 origin = ZoneOrigin(zone);
  for (int n = zone * level::kLevelsPerMission; n < (zone + 1) * level::kLevelsPerMission; ++n)
    for (const CoverPlacement& c : layouts.levels[static_cast<std::size_t>(n)].cover)
      cover.push_back({c.kind, origin + c.at, c.yaw, glm::vec3(1.0f)});
  return cover;
}

// Needs a zone from 0 to kZoneCount - 1, as the recipe lookup has no fallback. Scattered props are
// tested against the keep-clear points and the cover, but not against each other, so they may
// overlap among themselves.
std::vector<ZoneProp> ZoneWorld::Props(int zone, const std::vector<glm::vec3>& keepClear,
                                       const std::vector<ZoneProp>& cover) {
  // The cover's ground, kept free of scattered props.
  std::vector<std::pair<glm::vec3, glm::vec3>> taken;
  for (const ZoneProp& c : cover) {
    glm::vec3 min, max;
    Bounds(c, min, max);
    taken.emplace_back(min - glm::vec3(kCoverMargin), max + glm::vec3(kCoverMargin));
  }
  std::vector<ZoneProp> props;
  sp::Random layout(static_cast<std::uint64_t>(100 + zone)); // the same zone every run, whatever the seed
  const glm::vec3 origin = ZoneOrigin(zone);
  // Holds a prop's centre 4 units inside the zone's edge.
  const float half = kZoneSize * 0.5f - 4.0f;
  for (const Recipe& r : Recipes()[static_cast<std::size_t>(zone)]) {
    for (int k = 0; k < r.count; ++k) {
      ZoneProp p;
      p.kind = r.kind;
      // Position, turn and scale are drawn before any test, so a rejected piece uses up the same
      // draws as an accepted one. Moving a keep-clear point or a piece of cover therefore adds or
      // removes props nearby without shifting the others.
      p.position = origin + glm::vec3(layout.Range(-half, half), 0, layout.Range(-half, half));
      p.yawDegrees = layout.Range(0.0f, 180.0f);
      const float s = layout.Range(r.minScale, r.maxScale);
      // Rocks and boulders are flattened and widened: s = 2 gives a scale of 2.4, 1.6 and 2.
      p.scale = r.kind == Kind::Rock || r.kind == Kind::Boulder ? glm::vec3(s * 1.2f, s * 0.8f, s) : glm::vec3(s);
      // Half the box's diagonal covers the prop at any turn. A wall's diagonal is about 6.4, so
      // its centre must be more than 3.2 + 5 = 8.2 units from every point, measured on the ground
      // plane.
      const float reach = glm::length(BoxOf(r.kind) * p.scale) * 0.5f + kClearance;
      bool clear = true;
      for (const glm::vec3& q : keepClear) {
        const glm::vec2 d{p.position.x - q.x, p.position.z - q.z};
        clear = clear && glm::length(d) > reach;
      }
      glm::vec3 min, max;
      Bounds(p, min, max);
      // Two boxes are apart if a gap separates them along x or z; height is ignored, and boxes
      // that just touch count as overlapping.
      for (const auto& [lo, hi] : taken)
        clear = clear && (max.x < lo.x || min.x > hi.x || max.z < lo.z || min.z > hi.z);
      if (clear) props.push_back(p);
    }
  }
  // Cover goes in whole and untested, because its places are set by the layouts.
  props.insert(props.end(), cover.begin(), cover.end());
  return props;
}

// Obstacles are the upright boxes from Bounds, so a slanted wall blocks more ground here than its
// collider does in Build.
void ZoneWorld::AddToNavigation(sp::NavGeometry& geometry, int zone, const std::vector<ZoneProp>& props) {
  const glm::vec3 origin = ZoneOrigin(zone);
  const float half = kZoneSize * 0.5f;
  geometry.AddFloor(origin + glm::vec3(-half, 0, -half), origin + glm::vec3(half, 0, half));
  for (const ZoneProp& p : props) {
    glm::vec3 min, max;
    Bounds(p, min, max);
    geometry.AddObstacle(min, max);
  }
}

void ZoneWorld::BuildSurroundings(sp::Scene& scene, int zone, sp::Transform* root) {
  const int look = std::clamp(zone, 0, kZoneCount - 1);
  Models::Place(scene, "Horizon", HorizonOf(look),
                {sp::Material(kSkylines[static_cast<std::size_t>(look)].tint, GroundOf(look))}, ZoneOrigin(zone), 0,
                root);
  if (root) BuildLandmarks(scene, look, *root);
  if (look == kZoneCount - 1) {
    static const sp::MeshPtr towers = CityTowers();
    Models::Place(scene, "Towers", towers, {sp::Material({0.5f, 0.52f, 0.56f, 1}, TextureLibrary::Concrete(36))},
                  ZoneOrigin(zone), 0, root);
  }
}

void ZoneWorld::Build(sp::Scene& scene, int zone, const std::vector<ZoneProp>& props, sp::Transform* root,
                      bool surroundings) {
  sp::GameObject& area = scene.CreateObject(Name(zone), root);
  area.transform().SetPosition(ZoneOrigin(zone));
  const float ground = kZoneSize + kGroundMargin * 2;
  Models::Place(scene, "Ground", sp::MeshFactory::Plane(ground, ground, 40, 40, ground / 6.0f),
                {sp::Material(GroundTintOf(zone), GroundOf(zone))}, ZoneOrigin(zone), 0, &area.transform());
  if (surroundings) BuildSurroundings(scene, zone, &area.transform());
  for (const ZoneProp& p : props) {
    sp::GameObject& o = Models::Place(scene, NameOf(p.kind), MeshOf(p.kind), MaterialsOf(p.kind, zone), p.position,
                                      p.yawDegrees, &area.transform());
    o.transform().SetLocalScale(p.scale);
    auto& box = o.AddComponent<sp::BoxCollider>();
    const glm::vec3 size = BoxOf(p.kind);
    box.SetSize(size);
    box.SetCenter({0, size.y * 0.5f, 0});
  }
}

sp::RenderSettings ZoneWorld::Look(int zone) {
  struct Tint {
    glm::vec3 sky, fog, ambient;
    float fogEnd;
  };
  static constexpr std::array<Tint, kZoneCount> kTints{{
      {{0.4f, 0.58f, 0.85f}, {0.85f, 0.79f, 0.66f}, {0.42f, 0.4f, 0.36f}, 240.0f},  // warm haze over sand
      {{0.45f, 0.55f, 0.7f}, {0.68f, 0.62f, 0.55f}, {0.38f, 0.36f, 0.34f}, 240.0f}, // dusty brown trail
      {{0.62f, 0.72f, 0.86f}, {0.88f, 0.91f, 0.95f}, {0.5f, 0.52f, 0.56f}, 200.0f}, // white-out over the ice
      {{0.4f, 0.5f, 0.55f}, {0.5f, 0.56f, 0.48f}, {0.3f, 0.34f, 0.3f}, 180.0f},     // dim green forest
      {{0.55f, 0.56f, 0.4f}, {0.66f, 0.66f, 0.46f}, {0.36f, 0.36f, 0.3f}, 240.0f},  // sickly yellow dump
      {{0.5f, 0.55f, 0.62f}, {0.6f, 0.62f, 0.66f}, {0.36f, 0.37f, 0.4f}, 240.0f},   // grey city smog
  }};
  // A zone outside the table takes the last row, whereas SunOf and Name take the first.
  const Tint& t = kTints[static_cast<std::size_t>(zone < 0 || zone >= kZoneCount ? kZoneCount - 1 : zone)];
  sp::RenderSettings look;
  look.skyColor = t.sky;
  look.fogColor = t.fog;
  look.ambientColor = t.ambient;
  look.fogStart = 40.0f;
  look.fogEnd = t.fogEnd;
  return look;
}

ZoneWorld::Sun ZoneWorld::SunOf(int zone) {
  static constexpr std::array<Sun, kZoneCount> kSuns{{
      {{58.0f, 35.0f, 0.0f}, {1.0f, 0.93f, 0.78f}, 1.25f},  // high desert noon
      {{32.0f, -60.0f, 0.0f}, {1.0f, 0.8f, 0.6f}, 1.05f},   // low afternoon sun over the boulders
      {{25.0f, 120.0f, 0.0f}, {0.86f, 0.92f, 1.0f}, 0.95f}, // pale polar sun
      {{45.0f, 10.0f, 0.0f}, {0.85f, 0.95f, 0.8f}, 0.8f},   // light through the canopy haze
      {{50.0f, -20.0f, 0.0f}, {0.95f, 1.0f, 0.7f}, 1.0f},   // sickly glare over the dump
      {{38.0f, 80.0f, 0.0f}, {0.95f, 0.92f, 0.9f}, 0.9f},   // hazy city light
  }};
  return kSuns[static_cast<std::size_t>(zone < 0 || zone >= kZoneCount ? 0 : zone)];
}

sp::ImagePtr ZoneWorld::Postcard(int zone, int width, int height) {
  const int look = std::clamp(zone, 0, kZoneCount - 1);
  const sp::RenderSettings sky = Look(look);
  const Skyline& k = kSkylines[static_cast<std::size_t>(look)];
  const Sun sun = SunOf(look);
  // The ground's colour: the zone's texture tint over the texture's own middle colour.
  static constexpr std::array<glm::vec3, kZoneCount> kGround{{{0.84f, 0.72f, 0.5f},
                                                              {0.6f, 0.4f, 0.3f},
                                                              {0.9f, 0.93f, 0.97f},
                                                              {0.3f, 0.42f, 0.2f},
                                                              {0.5f, 0.5f, 0.3f},
                                                              {0.55f, 0.55f, 0.56f}}};
  const glm::vec3 ground = kGround[static_cast<std::size_t>(look)];
  constexpr float kHorizon = 0.68f; // of the height, from the top
  auto image = std::make_shared<sp::Image>(width, height);
  const glm::vec2 sunAt{0.78f, kHorizon - 0.5f * std::sin(glm::radians(sun.euler.x))};
  for (int x = 0; x < width; ++x) {
    const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
    // Two rows of crests, the far one paler in the haze; a quarter of the ring across.
    const float angle = 1.2f + u * 1.57f;
    const float far = HorizonHeight(k, angle, (kHorizonCrest + kHorizonBack) * 0.5f) / 60.0f;
    const float near = HorizonHeight(k, angle + 2.0f, kHorizonCrest - 20.0f) / 90.0f;
    for (int y = 0; y < height; ++y) {
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
      glm::vec3 c;
      if (v < kHorizon - far * 0.5f) {
        c = glm::mix(sky.skyColor, sky.fogColor, std::pow(v / kHorizon, 2.0f));
        const float d = glm::length((glm::vec2(u, v) - sunAt) * glm::vec2(static_cast<float>(width) / height, 1.0f));
        c = glm::mix(c, sun.color, std::clamp(1.0f - d / 0.07f, 0.0f, 1.0f) + 0.25f * std::exp(-d * 9.0f));
      } else if (v < kHorizon - near * 0.4f) {
        c = glm::mix(glm::vec3(k.tint), sky.fogColor, 0.62f);
      } else if (v < kHorizon) {
        c = glm::mix(glm::vec3(k.tint) * 0.85f, sky.fogColor, 0.35f);
      } else {
        const float t = (v - kHorizon) / (1.0f - kHorizon);
        c = glm::mix(glm::mix(ground, sky.fogColor, 0.45f), ground * 0.8f, t);
      }
      std::uint8_t* p = image->At(x, y);
      for (int ch = 0; ch < 3; ++ch)
        p[ch] = static_cast<std::uint8_t>(std::lround(std::clamp(c[ch], 0.0f, 1.0f) * 255.0f));
      p[3] = 255;
    }
  }
  return image;
}

// Replaces the renderer's settings as a whole, including fields Look leaves at their defaults, so
// other adjustments must come after this call. Without a renderer it does nothing.
void ZoneWorld::ApplyLook(sp::Engine& engine, const sp::RenderSettings& look) {
  if (auto* renderer = engine.System<sp::Renderer>()) renderer->settings() = look;
}

const char* ZoneWorld::Name(int zone) {
  static constexpr std::array<const char*, kZoneCount> names{"DesertDen",   "RockyTrail",  "SnowField",
                                                             "DyingForest", "NuclearDump", "CityDefence"};
  return names[static_cast<std::size_t>(zone < 0 || zone >= kZoneCount ? 0 : zone)];
}

} // namespace scenes
