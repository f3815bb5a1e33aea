// The level packs in the running game: fetched over a real loopback server into the cache,
// the counter's run, failures that leave everything as it was, the placement table, and the
// pack standing in the level after the shop's wait.

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "app/BuildPaths.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "remote/CachingLoadExample.hpp"
#include "support/GameFixture.hpp"
#include "support/TestHttpServer.hpp"
#include "web/FileStore.hpp"
#include "web/WebClient.hpp"

namespace {

using remote::CachingLoadExample;

// The two lists run in parallel, and their order is the slot order: index 2 is bridge.spk, which
// holds the object "Bridge" and is placed as patch number 3.
const char* const kPacks[] = {"bunker", "watchtower", "bridge", "depot", "wreck"};
const char* const kNames[] = {"Bunker", "Watchtower", "Bridge", "Depot", "Wreck"};

class CachingLoadExampleTest : public sptest::GameFixture {
protected:
  // Serves the built packs from the loopback server, then points the loader's addresses at it once
  // scene 0 is loaded. A failed ASSERT here makes the framework skip the test body.
  void SetUp() override {
    GameFixture::SetUp();
    for (const char* pack : kPacks) {
      std::vector<std::uint8_t> bytes;
      std::string error;
      ASSERT_TRUE(sp::web::FileStore::ReadAll(
          std::filesystem::path(app::BuiltContentDir()) / "packs" / (std::string(pack) + ".spk"), bytes, error,
          sp::web::kBundleCap))
          << error;
      server_.Serve("/packs/" + std::string(pack) + ".spk", bytes);
    }
    ASSERT_EQ(Ask("scene 0"), "ok");
    for (int k = 0; k < 5; ++k)
      ASSERT_EQ(Ask("set CachingLoadExample.BundleURL[" + std::to_string(k) + "] \"" +
                    server_.Url("/packs/" + std::string(kPacks[k]) + ".spk") + "\""),
                "ok");
  }
  // Dereferenced without a check, so call it while a loader exists.
  CachingLoadExample& Loader() { return *CachingLoadExample::Instance.Get(); }
  // One press of the download button and the frames the fetch and the pack's textures take
  // (one procedural texture a frame).
  void Download() {
    ASSERT_EQ(Ask("call CachingLoadExample.MainCall"), "ok");
    ASSERT_EQ(Ask("frames 20"), "ok");
  }
  // Gives -1 for an absent key, which tells "not created yet" from a stored 0. Otherwise the
  // number is read from the eleventh character of the answer; strtol yields 0 if no digits stand
  // there, so a change in the answer's wording would look like a counter of 0.
  long Counter() {
    const std::string got = Ask("pref.get PatchToBeDownload");
    return got == "ok null" ? -1 : std::strtol(got.c_str() + 10, nullptr, 10);
  }
  // The framework builds a new fixture for each test, so hit counts start at zero.
  sptest::TestHttpServer server_;
};

TEST_F(CachingLoadExampleTest, TheFirstDownloadCreatesTheCounterAndLaterTheCacheServesThePack) {
  EXPECT_EQ(Counter(), -1);
  Download();
  EXPECT_EQ(Counter(), 1);
  EXPECT_EQ(Ask("log.count \"Patch = 1\""), "ok 1");
  EXPECT_EQ(Ask("log.count \"Startttttt\""), "ok 1");
  ASSERT_TRUE(Loader().HasPatch(0));
  EXPECT_EQ(Loader().Patches[0]->name(), "Bunker");
  EXPECT_TRUE(Loader().Patches[0]->IsTemplate());
  EXPECT_EQ(server_.Hits("/packs/bunker.spk"), 1);

  // Asking for the same pack again finds it in the cache.
  ASSERT_EQ(Ask("pref.set int PatchToBeDownload 0"), "ok");
  Download();
  // With the counter back at 0 the press asked for pack 0 again, yet the server saw no second
  // request.
  EXPECT_EQ(server_.Hits("/packs/bunker.spk"), 1);
  EXPECT_EQ(Counter(), 1);
  ASSERT_TRUE(Loader().HasPatch(0));
}

TEST_F(CachingLoadExampleTest, TheCounterRunsZeroToFiveAndBackToZero) {
  // A sixth pack, as the settings may give one.
  Loader().BundleURL.push_back(server_.Url("/packs/wreck.spk"));
  Loader().AssetName.push_back("Wreck");
  // Addresses, names and slots are indexed by the same counter, so all three lists must grow
  // together.
  Loader().Patches.resize(6);
  // A press uses the counter as its index and then advances it: the first fetches index 0 and
  // leaves 1, the sixth fetches index 5 and wraps to 0.
  const long expected[] = {1, 2, 3, 4, 5, 0};
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    Download();
    EXPECT_EQ(Counter(), expected[k]);
    EXPECT_TRUE(Loader().HasPatch(k));
  }
  EXPECT_EQ(Loader().Patches[5]->name(), "Wreck");
}

TEST_F(CachingLoadExampleTest, AFailedFetchLeavesTheCounterAndTheSlotsAlone) {
  // Arrives with status 200 but is no pack, so the failure comes after the transfer, unlike the
  // error status on the next route.
  server_.Route("/broken.spk", sptest::TestHttpServer::Answer::With(200, std::string(200, 'x')));
  server_.Route("/error.spk", sptest::TestHttpServer::Answer::With(500, "boom"));
  const std::string addresses[] = {server_.Url("/missing.spk"), server_.Url("/error.spk"), server_.Url("/broken.spk"),
                                   "ftp://127.0.0.1/pack.spk"};
  int errors = 0;
  for (const auto& address : addresses) {
    SCOPED_TRACE(address);
    ASSERT_EQ(Ask("set CachingLoadExample.BundleURL[0] \"" + address + "\""), "ok");
    Download();
    // The log is not cleared between addresses, so the expected count climbs from 1 to 4.
    EXPECT_EQ(Ask("log.count \"WWW download had an error:\""), "ok " + std::to_string(++errors));
    // 0 rather than -1: the press creates the key even when the fetch fails, but does not advance
    // it.
    EXPECT_EQ(Counter(), 0);
    EXPECT_FALSE(Loader().HasPatch(0));
    EXPECT_FALSE(Loader().Downloading()) << "a failed fetch lets the next press through";
  }
  // Not even the body that arrived in full may leave a cache index behind.
  EXPECT_FALSE(std::filesystem::exists(engine().config().cacheDir / "bundles" / "index.json"));
}

TEST_F(CachingLoadExampleTest, IndexesBeyondTheListsEndTheFetchWhereTheyMust) {
  // Beyond the addresses: nothing fetched, counter unchanged.
  ASSERT_EQ(Ask("pref.set int PatchToBeDownload 3"), "ok");
  // Two addresses cover indexes 0 and 1, so the counter of 3 points past the end. The counter
  // carries on through the parts below: they fetch at index 3 and then 4.
  Loader().BundleURL.resize(2);
  Download();
  EXPECT_EQ(Counter(), 3);
  EXPECT_EQ(Ask("log.count \"WWW download had an error:\""), "ok 1");
  // Beyond the names: fetched, counter advanced, nothing stored.
  Loader().BundleURL.assign(5, server_.Url("/packs/depot.spk"));
  // Three names end at index 2, while the fetch runs at index 3.
  Loader().AssetName.resize(3);
  Download();
  EXPECT_EQ(Counter(), 4);
  for (int k = 0; k < 5; ++k) EXPECT_FALSE(Loader().HasPatch(k)) << k;
  // A name the bundle does not hold: counter advanced, the slot stays empty.
  Loader().AssetName.assign(5, "NoSuchThing");
  Download();
  EXPECT_EQ(Counter(), 5);
  EXPECT_FALSE(Loader().HasPatch(4));
}

TEST_F(CachingLoadExampleTest, ASecondPressWhileFetchingIsIgnoredSoNoPackIsSkipped) {
  ASSERT_EQ(Ask("call CachingLoadExample.MainCall"), "ok");
  // No frame runs between the two calls, so the first fetch is still under way when the second
  // press comes.
  ASSERT_EQ(Ask("call CachingLoadExample.MainCall"), "ok");
  ASSERT_EQ(Ask("frames 4"), "ok");
  EXPECT_EQ(Ask("log.count \"a download is already running\""), "ok 1");
  // Had the second press counted, this would be 2 and pack 1 would have been passed over.
  EXPECT_EQ(Counter(), 1);
  EXPECT_EQ(server_.Hits("/packs/bunker.spk"), 1);
  EXPECT_EQ(Ask("log.count \"Startttttt\""), "ok 1");
}

TEST_F(CachingLoadExampleTest, PatchesArePlacedAsTheTableSaysAndOnlyOnceLoaded) {
  // Nothing is loaded yet, so the call is answered "ok" but places no object.
  ASSERT_EQ(Ask("call CachingLoadExample.Patch3"), "ok");
  EXPECT_EQ(Ask("count.name Bridge"), "ok 0");
  for (int k = 0; k < 3; ++k) Download();
  struct Row {
    int number;
    glm::vec3 euler;
    glm::vec3 scale;
  };
  const Row rows[] = {{1, {0, -90, 0}, {110.3781f, 110.3781f, 110.3782f}},
                      {2, {0, 0, 0}, {110.3782f, 110.3781f, 110.3781f}},
                      {3, {0, 90.00001f, 0}, {110.3781f, 110.3781f, 110.3782f}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.number);
    // Patch numbers start at 1 and the lists at 0: number 3 takes its name and position from index
    // 2.
    sp::GameObject* copy = Loader().PlacePatch(row.number);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsTemplate());
    EXPECT_EQ(copy->name(), kNames[row.number - 1]);
    const glm::vec3 at = Loader().Positions[static_cast<std::size_t>(row.number - 1)];
    EXPECT_NEAR(glm::distance(copy->transform().position(), at), 0.0f, 1e-4f);
    EXPECT_EQ(copy->transform().localScale(), row.scale);
    const glm::quat expected(glm::radians(row.euler));
    // A quaternion and its negative describe the same rotation, so a dot product of -1 is as good
    // as 1; hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(copy->transform().rotation(), expected)), 1.0f, 1e-5f);
  }
  EXPECT_EQ(Ask("call CachingLoadExample.Patch2"), "ok");
  // One copy from the loop and one from this call; the template of the same name is not counted.
  EXPECT_EQ(Ask("count.name Watchtower"), "ok 2");
  // Three downloads filled slots 0 to 2, so number 4 has no template to copy.
  EXPECT_EQ(Ask("call CachingLoadExample.Patch4"), "ok");
  EXPECT_EQ(Ask("count.name Depot"), "ok 0");
}

TEST_F(CachingLoadExampleTest, TheShopsWaitEndsInTheLevelWithThePackStandingThere) {
  ASSERT_EQ(Ask("call shop.Call_DownloadingScreen"), "ok");
  ASSERT_EQ(Ask("call shop.Patch1Active"), "ok");
  // Runs the game past the shop's wait, which must end with the scene changed to index 1.
  ASSERT_EQ(Ask("advance 3.2"), "ok");
  ASSERT_EQ(engine().scene().index(), 1);
  EXPECT_EQ(Ask("count.name Bunker"), "ok 1");
  EXPECT_EQ(Ask("pos /Bunker"), "ok [-52,0,-50]");
  ASSERT_TRUE(Loader().HasPatch(0)) << "the template came along with its loader";
  // And it is still there for the next level.
  ASSERT_EQ(Ask("scene 1"), "ok");
  // Exactly one: loading the scene again must neither lose the pack nor add a second.
  EXPECT_EQ(Ask("count.name Bunker"), "ok 1");
}

TEST_F(CachingLoadExampleTest, TheShippedFileAddressesWorkWithoutANetwork) {
  EXPECT_EQ(Ask("get CachingLoadExample.BundleURL[1]"), "ok \"" + server_.Url("/packs/watchtower.spk") + "\"");
  // A fresh run takes the shipped settings.
  console_.reset();
  game_.reset();
  app::Options options;
  options.headless = true;
  // New data and cache folders, so neither the settings made in SetUp nor a stored counter or
  // cached pack carries over.
  options.dataDir = dir_->path() / "data2";
  options.cacheDir = dir_->path() / "cache2";
  game_ = std::make_unique<app::Game>(options);
  console_ = std::make_unique<app::Console>(game_->engine());
  ASSERT_EQ(Ask("scene 0"), "ok");
  EXPECT_EQ(Ask("get CachingLoadExample.BundleURL[0]"), "ok \"file:packs/bunker.spk\"");
  Download();
  // The "file:" address goes through the same press, and the counter advances just as it does for
  // a served pack.
  EXPECT_EQ(Counter(), 1);
  EXPECT_TRUE(CachingLoadExample::Instance->HasPatch(0));
}

} // namespace
