// The content build: turns the level-pack sources of content/packs/ into bundles, draws the
// more-games pictures and copies the remote documents, all under one output folder that the
// game reads through file addresses and scripts/serve-content serves over HTTP.
//
//   sp_build_content SOURCE_CONTENT_DIR OUTPUT_DIR

#include <fmt/format.h>
#include <stb_truetype.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <glm/common.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "web/FileStore.hpp"
#include "web/PackReader.hpp"
#include "web/Png.hpp"
#include "web/WebClient.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kPictureWidth = 600;
constexpr int kPictureHeight = 375;
constexpr const char* kTitleFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr float kTitlePixels = 54.0f;

// Missing trailing components come from def: "size": [2] with a default of (1, 1, 1) gives (2, 1,
// 1). An empty array throws at a.at(0), and elements past the third are ignored.
glm::vec3 Vec3(const json& j, const char* key, glm::vec3 def) {
  if (!j.contains(key)) return def;
  const auto& a = j.at(key);
  if (a.size() == 1) return {a[0].get<float>(), def.y, def.z};
  if (a.size() == 2) return {a[0].get<float>(), a[1].get<float>(), def.z};
  return {a.at(0).get<float>(), a.at(1).get<float>(), a.at(2).get<float>()};
}

// Flattens each template into a node list where a parent is an index into the same list. Node 0 is
// the root, node 1 is "Model", and the parts follow from 2 in source order. Missing required keys
// and unknown shape or texture names throw, which main reports as a failure of that one pack.
sp::web::PackData PackFromSource(const json& src) {
  static const std::map<std::string, sp::web::PackShape> kShapes{
      {"none", sp::web::PackShape::None},     {"cube", sp::web::PackShape::Cube},
      {"sphere", sp::web::PackShape::Sphere}, {"cylinder", sp::web::PackShape::Cylinder},
      {"cone", sp::web::PackShape::Cone},     {"capsule", sp::web::PackShape::Capsule}};
  static const std::map<std::string, sp::web::PackProcedural> kTextures{
      {"concrete", sp::web::PackProcedural::Concrete},
      {"metal", sp::web::PackProcedural::Metal},
      {"sand", sp::web::PackProcedural::Sand},
      {"rock", sp::web::PackProcedural::Rock},
      {"dirt", sp::web::PackProcedural::Dirt},
      {"desert-camo", sp::web::PackProcedural::DesertCamo},
      {"woodland-camo", sp::web::PackProcedural::WoodlandCamo},
      {"snow", sp::web::PackProcedural::Snow},
      {"grass", sp::web::PackProcedural::Grass}};
  sp::web::PackData data;
  for (const auto& t : src.at("templates")) {
    sp::web::PackTemplate tpl;
    tpl.name = t.at("name").get<std::string>();
    sp::web::PackNode root;
    root.name = tpl.name;
    tpl.nodes.push_back(root);
    sp::web::PackNode model;
    model.name = "Model";
    model.parent = 0;
    // The scale sits on "Model" so that one number resizes all parts below it while the root keeps
    // its own scale.
    model.scale = glm::vec3(t.value("unitScale", 1.0f));
    tpl.nodes.push_back(model);
    // Holds names seen so far in this template. The root is not entered, so parts without a parent
    // hang under "Model".
    std::map<std::string, int> index{{"Model", 1}};
    for (const auto& p : t.at("parts")) {
      sp::web::PackNode n;
      n.name = p.at("name").get<std::string>();
      const std::string parent = p.value("parent", "Model");
      // Parents must be listed before their children, which also keeps every parent index lower
      // than the child's and rules out cycles.
      if (!index.contains(parent))
        throw std::runtime_error(fmt::format("part {}: no earlier part \"{}\"", n.name, parent));
      n.parent = index.at(parent);
      n.shape = kShapes.at(p.value("shape", "none"));
      n.size = Vec3(p, "size", {1, 1, 1});
      n.position = Vec3(p, "at", {0, 0, 0});
      n.rotation = Vec3(p, "rot", {0, 0, 0});
      n.scale = Vec3(p, "scale", {1, 1, 1});
      if (p.contains("color")) {
        const auto& c = p.at("color");
        n.color = {c.at(0).get<float>(), c.at(1).get<float>(), c.at(2).get<float>(), c.at(3).get<float>()};
      }
      if (p.contains("texture")) {
        const auto& tex = p.at("texture");
        // A string names a built-in procedural texture; otherwise an object with a "picture"
        // number is expected.
        if (tex.is_string()) {
          n.textureKind = sp::web::PackTextureKind::Procedural;
          n.texture = static_cast<std::uint16_t>(kTextures.at(tex.get<std::string>()));
        } else {
          n.textureKind = sp::web::PackTextureKind::Picture;
          n.texture = tex.at("picture").get<std::uint16_t>();
        }
      }
      n.seed = p.value("seed", 0u);
      n.collider = p.value("collider", false);
      // Taken before push_back, so the size is the index this node is about to get. A repeated
      // name replaces the earlier entry, and later children attach to the newer part.
      index[n.name] = static_cast<int>(tpl.nodes.size());
      tpl.nodes.push_back(n);
    }
    data.templates.push_back(std::move(tpl));
  }
  return data;
}

// One featured picture: a sky, hills, a motif and the game's title.
struct Poster {
  const char* file;
  const char* title;
  glm::vec3 skyTop, skyBottom, ground, motif;
  int motifKind; // 0 dunes and sun, 1 ridge and scope, 2 tank silhouette
};

constexpr Poster kPosters[] = {
    {"pictures/desert_storm.png",
     "DESERT STORM",
     {0.95f, 0.55f, 0.25f},
     {1.0f, 0.85f, 0.55f},
     {0.78f, 0.6f, 0.36f},
     {1.0f, 0.95f, 0.7f},
     0},
    {"pictures/sniper_ridge.png",
     "SNIPER RIDGE",
     {0.2f, 0.3f, 0.45f},
     {0.62f, 0.72f, 0.8f},
     {0.22f, 0.32f, 0.22f},
     {0.1f, 0.1f, 0.1f},
     1},
    {"pictures/tank_front.png",
     "TANK FRONT",
     {0.35f, 0.35f, 0.33f},
     {0.7f, 0.62f, 0.5f},
     {0.36f, 0.3f, 0.22f},
     {0.15f, 0.16f, 0.13f},
     2},
};

// Blends colour c over the pixel with weight a and leaves it opaque. Points outside the image are
// dropped, so callers need not clip. White at a = 0.5 over a black pixel gives 127.5, rounded to
// 128. Only c is clamped; a must already lie in 0 to 1.
void Put(sp::Image& img, int x, int y, glm::vec3 c, float a = 1.0f) {
  if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
  std::uint8_t* p = img.At(x, y);
  for (int k = 0; k < 3; ++k)
    p[k] = static_cast<std::uint8_t>(std::lround(p[k] * (1 - a) + std::clamp(c[k], 0.0f, 1.0f) * 255.0f * a));
  p[3] = 255;
}

sp::Image Draw(const Poster& poster, const std::vector<unsigned char>& font) {
  sp::Image img(kPictureWidth, kPictureHeight);
  const int w = img.width, h = img.height;
  for (int y = 0; y < h; ++y) {
    const float t = static_cast<float>(y) / static_cast<float>(h);
    for (int x = 0; x < w; ++x) {
      const float fx = static_cast<float>(x);
      // Horizon height as a fraction of the picture, between 0.54 and 0.70. At x = 0 it is about
      // 0.649, so rows 0 to 243 are sky and row 244 starts the ground.
      const float hill = 0.62f + 0.05f * std::sin(fx * 0.011f) + 0.03f * std::sin(fx * 0.037f + 1.3f);
      // Dividing by hill makes the sky gradient end at skyBottom exactly on the horizon, wherever
      // the wave puts it.
      if (t < hill) Put(img, x, y, glm::mix(poster.skyTop, poster.skyBottom, t / hill));
      else Put(img, x, y, poster.ground * (1.0f - 0.35f * (t - hill)));
    }
  }
  const auto disc = [&](float cx, float cy, float r, glm::vec3 c, float a) {
    for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y)
      for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x) {
        const float d = std::hypot(static_cast<float>(x) - cx, static_cast<float>(y) - cy);
        // The last pixel of the radius fades out to smooth the edge: with r = 48, a pixel at
        // distance 47.5 gets half weight and one at 46 gets full weight.
        if (d <= r) Put(img, x, y, c, a * std::clamp(r - d, 0.0f, 1.0f));
      }
  };
  // The x1 and y1 edges are exclusive, so a box from 169 to 172 is three rows high.
  const auto box = [&](int x0, int y0, int x1, int y1, glm::vec3 c) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) Put(img, x, y, c);
  };
  if (poster.motifKind == 0) {
    disc(450, 120, 48, poster.motif, 1.0f);
  } else if (poster.motifKind == 1) {
    // At radius 76 an angle step of 0.002 moves about 0.15 pixels, small enough to leave no gaps
    // in the ring.
    for (float a = 0; a < 6.2832f; a += 0.002f)
      for (float r = 70; r < 76; r += 0.5f)
        Put(img, static_cast<int>(420 + r * std::cos(a)), static_cast<int>(170 + r * std::sin(a)), poster.motif);
    // The two bars are three pixels thick and cross at (420, 170), the centre of the ring.
    box(350, 169, 490, 172, poster.motif);
    box(419, 100, 422, 240, poster.motif);
  } else {
    box(300, 205, 520, 245, poster.motif);
    // Overlaps the hull by one row, and the barrel below overlaps this box by ten columns, so no
    // background shows between them.
    box(350, 180, 450, 206, poster.motif);
    box(440, 188, 575, 196, poster.motif);
    // Six wheels with centres from x = 318 to 503, drawn last so that their lighter shade covers
    // the hull's lower edge.
    for (int k = 0; k < 6; ++k) disc(318.0f + 37.0f * static_cast<float>(k), 250, 14, poster.motif * 1.6f, 1.0f);
  }
  // Without a readable font the picture is still produced, just untitled.
  if (!font.empty()) {
    stbtt_fontinfo info;
    if (stbtt_InitFont(&info, font.data(), stbtt_GetFontOffsetForIndex(font.data(), 0))) {
      const float scale = stbtt_ScaleForPixelHeight(&info, kTitlePixels);
      float pen = 36;
      const int baseline = h - 48;
      for (const char* c = poster.title; *c; ++c) {
        int adv = 0, lsb = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointHMetrics(&info, *c, &adv, &lsb);
        stbtt_GetCodepointBitmapBox(&info, *c, scale, scale, &x0, &y0, &x1, &y1);
        const int gw = x1 - x0, gh = y1 - y0;
        // A blank has no bitmap, so it only moves the pen.
        if (gw > 0 && gh > 0) {
          std::vector<unsigned char> glyph(static_cast<std::size_t>(gw * gh));
          stbtt_MakeCodepointBitmap(&info, glyph.data(), gw, gh, gw, scale, scale, *c);
          for (int y = 0; y < gh; ++y)
            for (int x = 0; x < gw; ++x) {
              const float a = glyph[static_cast<std::size_t>(y * gw + x)] / 255.0f;
              // The box offsets are relative to the pen and the baseline; y0 is negative for the
              // part of a glyph above the baseline.
              const int px = static_cast<int>(pen) + x0 + x, py = baseline + y0 + y;
              // The shadow lands three pixels right and down, on a spot this scan has yet to
              // reach, so the glyph's own face is painted over it later.
              Put(img, px + 3, py + 3, {0, 0, 0}, a * 0.6f);
              Put(img, px, py, {1.0f, 0.97f, 0.88f}, a);
            }
        }
        // The advance is in font units and needs the scale; keeping pen as a float stops rounding
        // errors from adding up along the title.
        pen += static_cast<float>(adv) * scale;
      }
    }
  }
  return img;
}

bool Write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::string error;
  if (!sp::web::FileStore::WriteAtomic(path, bytes, error)) {
    std::fprintf(stderr, "sp_build_content: %s\n", error.c_str());
    return false;
  }
  return true;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: sp_build_content SOURCE_CONTENT_DIR OUTPUT_DIR\n");
    return 2;
  }
  const fs::path source = argv[1];
  const fs::path out = argv[2];
  // Failures are counted rather than ending the run, so one bad pack or file does not hold back
  // the others; any count above zero makes the exit code 1.
  int failures = 0;
  for (const auto& entry : fs::directory_iterator(source / "packs")) {
    if (entry.path().extension() != ".json") continue;
    try {
      std::ifstream in(entry.path());
      const json src = json::parse(in);
      const auto bytes = sp::web::PackReader::Write(PackFromSource(src));
      std::string error;
      // Reads the bundle back before saving it, so one the reader rejects never reaches the output
      // folder.
      if (!sp::web::PackReader::Read(bytes, error)) throw std::runtime_error(error);
      if (!Write(out / "packs" / (entry.path().stem().string() + ".spk"), bytes)) ++failures;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "sp_build_content: %s: %s\n", entry.path().string().c_str(), e.what());
      ++failures;
    }
  }
  std::vector<unsigned char> font;
  {
    std::ifstream in(kTitleFont, std::ios::binary);
    // A font file that cannot be opened leaves this empty, which Draw accepts.
    font.assign(std::istreambuf_iterator<char>(in), {});
  }
  for (const Poster& p : kPosters)
    if (!Write(out / "remote" / p.file, sp::web::Png::Encode(Draw(p, font)))) ++failures;
  // Copies only the files directly in this folder; subfolders are skipped.
  for (const auto& entry : fs::directory_iterator(source / "remote")) {
    if (!entry.is_regular_file()) continue;
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!sp::web::FileStore::ReadAll(entry.path(), bytes, error, sp::web::kXmlCap) ||
        !Write(out / "remote" / entry.path().filename(), bytes)) {
      std::fprintf(stderr, "sp_build_content: %s\n", error.c_str());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
