// The level-pack format: what is written reads back, and every broken rule refuses the
// bundle whole with an error naming the place.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "physics/BoxCollider.hpp"
#include "platform/web/PackTestData.hpp"
#include "render/MeshRenderer.hpp"
#include "support/EngineFixture.hpp"
#include "web/AssetBundle.hpp"
#include "web/PackReader.hpp"

namespace {

using sp::web::PackData;
using sp::web::PackReader;

// Checks the pack format in both directions and then the bundle built from it. PackReader::Write
// turns even a broken PackData into bytes with a matching header, so a test can spoil one value
// and see Read refuse it by its content rules. Damage to the header or the length is done on the
// bytes themselves, and WithHeader seals an altered payload again when the fault should lie deeper
// than the checksum. The last tests skip the bytes and hand PackData straight to AssetBundle,
// checking how its textures are prepared and its templates built in a scene.
std::string ErrorOf(const std::vector<std::uint8_t>& bytes) {
  std::string error;
  EXPECT_FALSE(PackReader::Read(bytes, error).has_value());
  return error;
}

// A header in front of a payload, with the right checksum and size.
std::vector<std::uint8_t> WithHeader(const std::vector<std::uint8_t>& payload) {
  // The magic and the format version are borrowed from a real pack, and everything after the
  // header is then cut off.
  std::vector<std::uint8_t> out = PackReader::Write(sptest::SmallPack());
  out.resize(sp::web::PackLimits::kHeaderSize);
  const std::uint64_t sum = PackReader::Checksum(payload);
  const std::uint64_t size = payload.size();
  // The checksum fills bytes 8 to 15 and the payload size bytes 16 to 23. Both cover the payload
  // alone, so the header's own bytes do not enter the sum.
  std::memcpy(out.data() + 8, &sum, 8);
  std::memcpy(out.data() + 16, &size, 8);
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

TEST(PackReaderTest, WhatIsWrittenReadsBack) {
  const PackData in = sptest::SmallPack();
  std::string error;
  auto out = PackReader::Read(PackReader::Write(in), error);
  ASSERT_TRUE(out) << error;
  // Pictures are compared as encoded PNG bytes; nothing is decoded here.
  ASSERT_EQ(out->pictures, in.pictures);
  ASSERT_EQ(out->templates.size(), 1u);
  const auto& nodes = out->templates[0].nodes;
  ASSERT_EQ(nodes.size(), 4u);
  EXPECT_EQ(nodes[3].name, "Roof");
  // Nodes are stored flat and name their parent by index: 0 is the root, 1 Floor, 2 Top and 3
  // Roof, so Roof hangs under Top.
  EXPECT_EQ(nodes[3].parent, 2);
  EXPECT_EQ(nodes[3].rotation.y, 45.0f);
  EXPECT_EQ(nodes[3].seed, 9u);
  EXPECT_EQ(nodes[1].textureKind, sp::web::PackTextureKind::Picture);
  EXPECT_TRUE(nodes[1].collider);
}

TEST(PackReaderTest, EveryBrokenRuleRefusesTheBundleAndNamesThePlace) {
  struct Case {
    const char* name;
    std::function<void(PackData&)> spoil;
    const char* errorHas;
  };
  // Returns a reference into the first template, so a row can change the pack in place. Resizing
  // the node list may move the nodes, so such a reference must not be kept across it.
  const auto node = [](PackData& d, int i) -> sp::web::PackNode& {
    return d.templates[0].nodes[static_cast<std::size_t>(i)];
  };
  // Each row breaks one rule, and errorHas holds the part of the message that names the place or
  // the value. Where a row needs many items, the other rules have to stay satisfied or a different
  // error would come first. For the two pictures of 2048 x 1025, each has 2099200 pixels and
  // passes alone, but together they make 4198400, which is 4096 over the limit; the error
  // therefore names picture 1.
  const Case cases[] = {
      {"no templates", [](PackData& d) { d.templates.clear(); }, "template count 0"},
      {"too many templates",
       [](PackData& d) {
         // With the template already there this makes 17. The names T0 to T15 differ, so the rule
         // against a name used twice does not step in.
         for (int k = 0; k < 16; ++k) d.templates.push_back(sptest::SmallPack("T" + std::to_string(k)).templates[0]);
       },
       "template count 17"},
      {"same name twice", [](PackData& d) { d.templates.push_back(d.templates[0]); }, "is taken"},
      {"no nodes", [](PackData& d) { d.templates[0].nodes.clear(); }, "node count 0"},
      {"too many nodes", [&](PackData& d) { d.templates[0].nodes.resize(257, node(d, 1)); }, "node count 257"},
      {"root with a parent", [&](PackData& d) { node(d, 0).parent = 0; }, "node 0: the root has parent 0"},
      {"parent later", [&](PackData& d) { node(d, 2).parent = 3; }, "node 2: parent 3 is not an earlier node"},
      {"parent below -1", [&](PackData& d) { node(d, 1).parent = -2; }, "node 1: parent -2"},
      {"too deep",
       [&](PackData& d) {
         auto& nodes = d.templates[0].nodes;
         // Only the root is kept, and each new node hangs under the one before it. Node k is k + 1
         // deep, so node 16 is the first at 17.
         nodes.resize(1);
         for (int k = 1; k < 17; ++k) {
           sp::web::PackNode n;
           n.name = "N" + std::to_string(k);
           n.parent = k - 1;
           nodes.push_back(n);
         }
       },
       "node 16: nested 17 deep"},
      {"empty name", [&](PackData& d) { node(d, 1).name.clear(); }, "name length 0"},
      {"long name", [&](PackData& d) { node(d, 1).name.assign(65, 'a'); }, "name length 65"},
      {"unprintable name", [&](PackData& d) { node(d, 1).name = "a\nb"; }, "not printable"},
      {"position not a number", [&](PackData& d) { node(d, 1).position.x = NAN; }, "node 1 position"},
      {"far away", [&](PackData& d) { node(d, 1).position.z = 1e6f; }, "node 1 position"},
      {"zero scale", [&](PackData& d) { node(d, 1).scale.y = 0; }, "node 1 scale"},
      // Every value within its limits, but composed they reach infinity or far away.
      {"nested scales",
       [&](PackData& d) {
         auto& nodes = d.templates[0].nodes;
         nodes.resize(1);
         // The chain ends at node 15, 16 deep, so the nesting rule has nothing to refuse. Node 1
         // has scale 9000, which passes, and node 2 composes to 9000 x 9000 = 8.1e+07, which does
         // not.
         for (int k = 1; k < 16; ++k) {
           sp::web::PackNode n;
           n.name = "N" + std::to_string(k);
           n.parent = k - 1;
           n.scale = glm::vec3(9000.0f);
           nodes.push_back(n);
         }
       },
       "node 2: scale 8.1e+07 once composed"},
      {"far once composed",
       [&](PackData& d) {
         // Each offset is accepted by itself. Once node 2 hangs under node 1 it lands at (9000, 0,
         // 9000), about 12728 from the root.
         node(d, 1).position = {9000.0f, 0.0f, 0.0f};
         node(d, 2).parent = 1;
         node(d, 2).position = {0.0f, 0.0f, 9000.0f};
       },
       "node 2: reaches"},
      {"negative size", [&](PackData& d) { node(d, 1).size.x = -1; }, "node 1 size"},
      {"colour above 1", [&](PackData& d) { node(d, 1).color.g = 2; }, "node 1 colour"},
      {"unknown shape", [&](PackData& d) { node(d, 1).shape = static_cast<sp::web::PackShape>(9); }, "unknown shape 9"},
      {"unknown texture kind", [&](PackData& d) { node(d, 1).textureKind = static_cast<sp::web::PackTextureKind>(7); },
       "unknown texture kind 7"},
      {"picture not in the bundle", [&](PackData& d) { node(d, 1).texture = 1; }, "picture 1 is not in the bundle"},
      {"unknown procedural texture", [&](PackData& d) { node(d, 3).texture = 99; }, "unknown procedural texture 99"},
      {"too many pictures", [](PackData& d) { d.pictures.resize(17, d.pictures[0]); }, "picture count 17"},
      {"empty picture", [](PackData& d) { d.pictures[0].clear(); }, "picture 0: size 0"},
      {"picture that is not one",
       [](PackData& d) {
         // Four bytes get past the empty-picture rule, so the missing PNG signature is what is
         // reported.
         d.pictures[0] = {1, 2, 3, 4};
       },
       "picture 0: not a PNG picture"},
      {"picture too wide", [](PackData& d) { d.pictures[0] = sp::web::Png::Encode(sp::Image(4097, 1)); }, "4097 x 1"},
      // What a pack costs once loaded: 16 pictures of 4096 x 4096 once took 1.1 GB.
      {"one picture over the pixels of a pack", [](PackData& d) { d.pictures[0] = sptest::PngClaiming(4096, 4096); },
       "picture 0: the pictures so far decode to 16777216 pixels, above the 4194304"},
      {"pictures over the pixels of a pack together",
       [](PackData& d) { d.pictures.assign(2, sptest::PngClaiming(2048, 1025)); },
       "picture 1: the pictures so far decode to 4198400 pixels"},
      {"too many procedural textures",
       [&](PackData& d) {
         // Roof, node 3, already uses one procedural texture, and each copy brings a seed of its
         // own. Copies start at node 4, so node 35 is the copy with k = 31 and needs the 33rd
         // texture.
         for (std::uint32_t k = 0; k < 40; ++k) {
           sp::web::PackNode n = node(d, 3);
           n.name = "R" + std::to_string(k);
           n.seed = 100 + k;
           d.templates[0].nodes.push_back(n);
         }
       },
       "node 35: more than 32 procedural textures"},
      {"too many nodes in the pack",
       [&](PackData& d) {
         // 256 nodes are still allowed in one template. Four such templates hold exactly 1024, so
         // the fifth, template 4, is the first to go over, at 1280.
         d.templates[0].nodes.resize(256, node(d, 1));
         // The copy is renamed at once, since two templates of one name would be refused for that
         // instead.
         for (int k = 0; k < 4; ++k)
           d.templates.push_back(d.templates[0]), d.templates.back().name = "T" + std::to_string(k);
       },
       "template 4: 1280 nodes so far, above the 1024"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every row starts from a fresh valid pack, so no damage carries over to the next.
    PackData d = sptest::SmallPack();
    c.spoil(d);
    EXPECT_NE(ErrorOf(PackReader::Write(d)).find(c.errorHas), std::string::npos) << ErrorOf(PackReader::Write(d));
  }
}

TEST(PackReaderTest, DamagedBytesAreRefused) {
  const auto good = PackReader::Write(sptest::SmallPack());
  struct Case {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> spoil;
    const char* errorHas;
  };
  // Bytes 0 and 4 lie in the magic and the version, byte 40 in the payload. Dropping or adding a
  // byte would also upset the checksum, yet the expected error is about the size, so the size has
  // to be checked first.
  const Case cases[] = {
      {"empty", [](auto& b) { b.clear(); }, "cut short"},
      {"wrong magic", [](auto& b) { b[0] = 'X'; }, "wrong magic"},
      {"newer format", [](auto& b) { b[4] = 2; }, "format version 2"},
      {"flipped payload byte", [](auto& b) { b[40] ^= 0x40; }, "checksum does not match"},
      {"cut short", [](auto& b) { b.pop_back(); }, "payload should be"},
      {"one byte too many", [](auto& b) { b.push_back(0); }, "payload should be"},
      {"bytes after the last template",
       [](auto& b) {
         // The extra byte is covered by a new size and checksum, so the header fits and only the
         // check for leftovers after the last template can catch it.
         std::vector<std::uint8_t> payload(b.begin() + sp::web::PackLimits::kHeaderSize, b.end());
         payload.push_back(7);
         b = WithHeader(payload);
       },
       "1 bytes follow the last template"},
      {"payload cut inside a node",
       [](auto& b) {
         // Ten bytes are missing from the end, but the new header agrees with the shorter payload.
         // The reader finds out only when it runs out of data while parsing.
         std::vector<std::uint8_t> payload(b.begin() + sp::web::PackLimits::kHeaderSize, b.end() - 10);
         b = WithHeader(payload);
       },
       "cut short"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto bytes = good;
    c.spoil(bytes);
    const std::string error = ErrorOf(bytes);
    EXPECT_NE(error.find(c.errorHas), std::string::npos) << error;
  }
}

// Loading an asset creates game objects, so these tests need an engine and a scene, unlike the
// reader tests above.
class AssetBundleTest : public sptest::EngineFixture {};

TEST_F(AssetBundleTest, PreparingDoesOneTextureAStepThenLoadingMakesNone) {
  sp::Scene& s = Load([](sp::Scene&) {});
  PackData d = sptest::SmallPack();
  for (std::uint32_t k = 0; k < 3; ++k) {
    // A copy of Roof with another seed needs another texture. Its parent index 2 stays valid
    // because the new nodes are appended at the end.
    sp::web::PackNode n = d.templates[0].nodes[3];
    n.name = "Roof" + std::to_string(k);
    n.seed = 50 + k;
    d.templates[0].nodes.push_back(n);
  }
  sp::web::AssetBundle bundle(d);
  // One picture and four procedural textures (seeds 9, 50, 51, 52): five steps of work.
  int steps = 0;
  while (!bundle.PrepareStep()) ASSERT_LE(++steps, 10);
  // The counter goes up only when PrepareStep returns false: five calls each do one piece of work
  // and the sixth returns true. The bound of 10 in the loop ends the test if preparing never
  // finishes.
  EXPECT_EQ(steps, 5);
  sp::GameObject* hut = bundle.LoadAsset(s, "Hut");
  ASSERT_NE(hut, nullptr);
  EXPECT_TRUE(bundle.PrepareStep());
}

TEST_F(AssetBundleTest, TemplatesAreBuiltByNameAndStayAfterUnload) {
  sp::Scene& s = Load([](sp::Scene&) {});
  sp::web::AssetBundle bundle(sptest::SmallPack());
  EXPECT_EQ(bundle.AssetNames(), std::vector<std::string>{"Hut"});
  EXPECT_EQ(bundle.LoadAsset(s, "Nope"), nullptr);
  sp::GameObject* hut = bundle.LoadAsset(s, "Hut");
  ASSERT_NE(hut, nullptr);
  EXPECT_TRUE(hut->IsTemplate());
  // Floor and Top are the root's direct children; Roof is one level further down, under Top.
  ASSERT_EQ(hut->transform().childCount(), 2u);
  sp::GameObject& floor = hut->transform().GetChild(0)->gameObject();
  EXPECT_EQ(floor.name(), "Floor");
  ASSERT_NE(floor.GetComponent<sp::MeshRenderer>(), nullptr);
  ASSERT_NE(floor.GetComponent<sp::BoxCollider>(), nullptr);
  // The collider takes the node's size, 4 x 0.2 x 3.
  EXPECT_EQ(floor.GetComponent<sp::BoxCollider>()->size, glm::vec3(4, 0.2f, 3));
  const auto& floorTexture = floor.GetComponent<sp::MeshRenderer>()->materials[0].mainTexture;
  ASSERT_NE(floorTexture, nullptr);
  // The pack's picture is 2 x 2, so a width of 2 shows that the floor got the bundled picture.
  EXPECT_EQ(floorTexture->width, 2);
  sp::GameObject& roof = hut->transform().GetChild(1)->GetChild(0)->gameObject();
  EXPECT_EQ(roof.name(), "Roof");
  // Roof has no offset of its own; the height of 2 comes from its parent Top.
  EXPECT_NEAR(roof.transform().position().y, 2.0f, 1e-5f);
  bundle.Unload();
  EXPECT_TRUE(bundle.AssetNames().empty());
  EXPECT_EQ(bundle.LoadAsset(s, "Hut"), nullptr);
  // The scene's objects do not depend on the bundle's data, so hut may still be used after Unload.
  EXPECT_EQ(hut->transform().childCount(), 2u) << "templates taken from the bundle stay";
}

} // namespace
