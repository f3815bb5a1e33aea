// The more-games feed over a real loopback server: entries taken, the version rule, the
// picture cache in the data folder, and a failed picture that changes nothing.

#include <gtest/gtest.h>

#include "core/DebugLog.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "platform/web/WebFixture.hpp"
#include "remote/PagerLoader.hpp"
#include "store/Prefs.hpp"
#include "ui/Image.hpp"
#include "web/Png.hpp"

namespace {

using remote::PagerLoader;

// A 600 x 375 picture of one colour.
std::vector<std::uint8_t> Picture(std::uint8_t shade, int w = PagerLoader::kShownWidth,
                                  int h = PagerLoader::kShownHeight) {
  // Image bytes run four to a pixel, and every fourth one (k % 4 == 3) is alpha. With shade 40 the
  // bytes are 40, 40, 40, 255 and so on, so the picture is opaque whatever the shade.
  sp::Image image(w, h);
  for (std::size_t k = 0; k < image.rgba.size(); ++k) image.rgba[k] = k % 4 == 3 ? 255 : shade;
  return sp::web::Png::Encode(image);
}

// Picture addresses are relative to the feed while store links are absolute, so a test can tell
// whether the loader resolved an address. Entry k uses k in both, which makes a mixed-up order
// visible.
std::string Feed(const std::string& version, int entries) {
  std::string xml = "<MoreGames version=\"" + version + "\">";
  for (int k = 0; k < entries; ++k)
    xml += "<Game><Large>pictures/" + std::to_string(k) + ".png</Large><PlayStoreLink>https://store/" +
           std::to_string(k) + "</PlayStoreLink></Game>";
  return xml + "</MoreGames>";
}

// Each test gets one loader with three pages, and drives it either through TakeFeed, over the
// server, or by calling ProcessGames or LoadAllData directly.
class PagerLoaderTest : public sptest::WebFixture {
protected:
  void SetUp() override {
    WebFixture::SetUp();
    // Held as a member so that the mute outlasts SetUp and covers the test body.
    mute_ = std::make_unique<sp::ScopedLogMute>();
    // Five pictures are served although three are taken, so a five-entry feed names nothing that
    // is absent. The shades run 0, 40, 80, 120, 160 and fit a byte.
    for (int k = 0; k < 5; ++k)
      server_.Serve("/feed/pictures/" + std::to_string(k) + ".png", Picture(static_cast<std::uint8_t>(40 * k)));
    Load([this](sp::Scene& s) {
      sp::GameObject& o = s.CreateObject("PagerLoader");
      loader_ = &o.AddComponent<PagerLoader>();
      for (int k = 0; k < PagerLoader::kGames; ++k) {
        auto& image = s.CreateObject("Game" + std::to_string(k), &o.transform()).AddComponent<sp::ui::Image>();
        // Every page starts with its own sprite, also kept in preset_. Comparing the pointers
        // later shows whether the loader replaced a page's picture, without looking at pixels.
        // preset_ has three places, so kGames must not exceed that.
        image.sprite = preset_[static_cast<std::size_t>(k)] = std::make_shared<sp::ui::Sprite>();
        loader_->FeaturedGames[static_cast<std::size_t>(k)] = &image;
      }
    });
    // Lines logged while the scene loads are dropped, so LogCount sees what the test itself
    // causes.
    sp::DebugLog::Get().ClearHistory();
  }
  // Runs the whole path from feed to pictures. The tests assert straight afterwards, so the
  // downloads have to end within these three frames. Calling it again in one test needs count set
  // back to 0 first, or no entries are taken.
  void TakeFeed(const std::string& version, int entries = 3) {
    server_.Serve("/feed/feed.xml", Feed(version, entries), "text/xml");
    loader_->FeedURL = server_.Url("/feed/feed.xml");
    loader_->StartRoutine(loader_->LoadFeed());
    Frames(3);
  }
  const sp::ui::SpritePtr& Shown(int k) { return loader_->FeaturedGames[static_cast<std::size_t>(k)]->sprite; }
  bool CacheFile(int k) { return std::filesystem::exists(loader_->CachePath(k)); }
  std::size_t LogCount(const char* text) { return sp::DebugLog::Get().CountContaining(text); }

  std::unique_ptr<sp::ScopedLogMute> mute_;
  PagerLoader* loader_ = nullptr;
  std::array<sp::ui::SpritePtr, 3> preset_;
};

TEST_F(PagerLoaderTest, OnlyTheFirstThreeEntriesAreTaken) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(Feed("1", 5).c_str()));
  std::vector<pugi::xml_node> nodes(doc.document_element().begin(), doc.document_element().end());
  // Called without a feed address, so the picture addresses stay relative as written in the XML.
  loader_->ProcessGames(nodes);
  EXPECT_EQ(loader_->count, 3);
  EXPECT_EQ(loader_->URL, (std::vector<std::string>{"pictures/0.png", "pictures/1.png", "pictures/2.png"}));
  EXPECT_EQ(loader_->OpenURL[2], "https://store/2");
  // count is never reset: a second feed takes nothing.
  loader_->ProcessGames(nodes);
  // The list is still rebuilt with three places, but with count already at 3 none of them is
  // filled.
  EXPECT_EQ(loader_->URL, std::vector<std::string>(3));
}

// The second entry has a picture but no store link, so its address is dropped too and count stays
// at 1. The third entry is complete, yet it is not reached.
TEST_F(PagerLoaderTest, AnEntryWithoutItsChildStopsTheReadingWithNotFound) {
  pugi::xml_document doc;
  ASSERT_TRUE(
      doc.load_string("<F><G><Large>a.png</Large><PlayStoreLink>https://s/a</PlayStoreLink></G>"
                      "<G><Large>b.png</Large></G>"
                      "<G><Large>c.png</Large><PlayStoreLink>https://s/c</PlayStoreLink></G></F>"));
  std::vector<pugi::xml_node> nodes(doc.document_element().begin(), doc.document_element().end());
  loader_->ProcessGames(nodes);
  EXPECT_EQ(LogCount("Not Found"), 1u);
  EXPECT_EQ(loader_->count, 1);
  EXPECT_EQ(loader_->URL[0], "a.png");
  EXPECT_EQ(loader_->URL[1], "");
  EXPECT_EQ(loader_->URL[2], "");
}

TEST_F(PagerLoaderTest, AFirstRunDownloadsSavesAndThenStoresTheVersion) {
  TakeFeed("2.5", 5);
  EXPECT_EQ(loader_->VersionNumber, "2.5");
  EXPECT_EQ(loader_->URL[1], server_.Url("/feed/pictures/1.png")) << "picture addresses follow the feed's own";
  EXPECT_EQ(loader_->totalCount, 3);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(CacheFile(k));
    EXPECT_NE(Shown(k), preset_[static_cast<std::size_t>(k)]);
    EXPECT_EQ(Shown(k)->width, 600);
    EXPECT_EQ(Shown(k)->height, 375);
    EXPECT_EQ(Shown(k)->pivot, glm::vec2(0.0f));
    EXPECT_EQ(loader_->LargeGame[static_cast<std::size_t>(k)].width, 600);
  }
  EXPECT_EQ(LogCount("Saved"), 1u);
  // The fallbacks here and on the next check differ from the expected values, so a key that was
  // never written fails the test. For the second key, -1 tells "absent" from a stored 0.
  EXPECT_FLOAT_EQ(sp::Prefs::GetFloat(PagerLoader::kVersionKey, 0), 2.5f);
  EXPECT_EQ(sp::Prefs::GetInt(PagerLoader::kDownloadedKey, -1), 0);
  EXPECT_TRUE(std::filesystem::exists(engine().config().dataDir / "SaveDataLargeFeatured0"));
}

TEST_F(PagerLoaderTest, TheSameVersionShowsTheCacheAHigherOneFetchesAgain) {
  TakeFeed("2.5");
  // Taken after the first download, so the later checks measure only what each LoadAllData call
  // adds. The addresses from that feed stay in the loader and serve the 2.6 download.
  const int hits = server_.Hits("/feed/pictures/0.png");
  // The same version: pictures from the files, no download.
  loader_->VersionNumber = "2.5";
  loader_->LoadAllData();
  Frames(2);
  EXPECT_EQ(server_.Hits("/feed/pictures/0.png"), hits);
  EXPECT_EQ(loader_->LargeGame[0].width, 600);
  // 2.6 fetches them all again and stores 2.6.
  loader_->VersionNumber = "2.6";
  loader_->LoadAllData();
  Frames(2);
  EXPECT_EQ(server_.Hits("/feed/pictures/0.png"), hits + 1);
  EXPECT_FLOAT_EQ(sp::Prefs::GetFloat(PagerLoader::kVersionKey, 0), 2.6f);
}

TEST_F(PagerLoaderTest, AVersionThatIsNotANumberChangesNothing) {
  // "2.5x" starts with a number and "nan" and "inf" are accepted by the standard float parsers, so
  // a plain conversion would let them through.
  for (const char* version : {"", "abc", "2.5x", "nan", "inf"}) {
    SCOPED_TRACE(version);
    loader_->VersionNumber = version;
    loader_->LoadAllData();
    Frames(2);
    EXPECT_EQ(Shown(0), preset_[0]);
    // Shows that the cache was not tried either: with no files saved, a read would have logged
    // this.
    EXPECT_EQ(LogCount("Data not found"), 0u);
  }
}

TEST_F(PagerLoaderTest, AMissingCacheFileFetchesThePicturesAgain) {
  TakeFeed("1");
  // One file of three is enough to send the loader back to the server, even though the stored
  // version matches.
  std::filesystem::remove(loader_->CachePath(1));
  loader_->LoadAllData(); // same version: the cache is read
  Frames(2);
  EXPECT_EQ(LogCount("Data not found "), 1u);
  EXPECT_TRUE(CacheFile(1));
}

TEST_F(PagerLoaderTest, AFailedOrUndecodablePictureKeepsThePageAndTheVersionIsNotStored) {
  struct Case {
    const char* name;
    sptest::TestHttpServer::Answer answer;
  };
  const auto smallPicture = Picture(9, 300, 200);
  // Built from iterators because PNG data contains zero bytes, which would cut short a string made
  // from a plain pointer.
  const std::string small(smallPicture.begin(), smallPicture.end());
  const Case cases[] = {{"missing", sptest::TestHttpServer::Answer::With(404, "gone")},
                        {"not a picture", sptest::TestHttpServer::Answer::With(200, "<html>oops</html>")},
                        {"too small", sptest::TestHttpServer::Answer::With(200, small)}};
  // The cases share one loader and one data folder. Since a failure leaves the stored version at
  // 0, version 3 still counts as new and the next case downloads again.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server_.Route("/feed/pictures/1.png", c.answer);
    loader_->count = 0; // each case is a fresh start's feed
    TakeFeed("3");
    EXPECT_EQ(Shown(1), preset_[1]) << "the page keeps its picture";
    EXPECT_FALSE(CacheFile(1));
    EXPECT_FLOAT_EQ(sp::Prefs::GetFloat(PagerLoader::kVersionKey, 0), 0.0f) << "tried again at the next start";
    // One bad picture does not hold back the others: page 0 shows its download.
    EXPECT_NE(Shown(0), preset_[0]);
  }
  // The next start with the picture back saves all three and the version.
  server_.Serve("/feed/pictures/1.png", Picture(77));
  loader_->count = 0;
  TakeFeed("3");
  EXPECT_NE(Shown(1), preset_[1]);
  EXPECT_TRUE(CacheFile(0) && CacheFile(1) && CacheFile(2));
  EXPECT_FLOAT_EQ(sp::Prefs::GetFloat(PagerLoader::kVersionKey, 0), 3.0f);
}

TEST_F(PagerLoaderTest, AFeedFromTheNetworkCannotNameLocalFiles) {
  server_.Serve("/feed/feed.xml",
                "<F version=\"1\"><G><Large>file:/etc/passwd</Large><PlayStoreLink>https://s/a</PlayStoreLink></G>"
                "<G><Large>pictures/1.png</Large><PlayStoreLink>https://s/b</PlayStoreLink></G></F>",
                "text/xml");
  loader_->FeedURL = server_.Url("/feed/feed.xml");
  loader_->StartRoutine(loader_->LoadFeed());
  Frames(3);
  // A refused address leaves its place empty and reading goes on to the next entry, unlike an
  // entry with a missing child, which ends it.
  EXPECT_EQ(loader_->URL[0], "");
  EXPECT_EQ(loader_->URL[1], server_.Url("/feed/pictures/1.png"));
  EXPECT_EQ(LogCount("names the local file"), 1u);
}

TEST_F(PagerLoaderTest, AnUnreachableFeedShowsTheSavedPictures) {
  TakeFeed("1");
  // A copy of the pointer, not a reference: Shown returns the page's own field, which would change
  // along with the page. Holding it also keeps the old sprite alive, so a new one cannot get the
  // same address.
  const auto shown = Shown(2);
  server_.Route("/feed/feed.xml", sptest::TestHttpServer::Answer::With(500, "down"));
  loader_->StartRoutine(loader_->LoadFeed());
  Frames(3);
  EXPECT_NE(Shown(2), shown) << "shown again from the file";
  EXPECT_EQ(Shown(2)->width, 600);
}

} // namespace
