// The asset-bundle cache over a real loopback server: a bundle is fetched once and then read
// from disk (also by the next run), a new version or a damaged entry is fetched again, and a
// failed or damaged download stores nothing.

#include <algorithm>
#include <fstream>

#include "core/DebugLog.hpp"
#include "platform/web/PackTestData.hpp"
#include "platform/web/WebFixture.hpp"
#include "web/PackReader.hpp"

namespace {

using sp::web::PackData;

using sptest::TestHttpServer;

// Runs the bundle cache against a loopback server that counts hits, so a test can tell a download
// from a read off disk. SetUp serves one small valid pack and lets a frame pass so that the cache
// has its index before the first request. Tests then ask through Load, which runs a frame when the
// answer is not there yet, and check the request, the hit count and the .spk files left in the
// folder. Tests about start-up build a second cache over the same directory and call its Input by
// hand, because the engine does not drive that one.
class AssetBundleCacheTest : public sptest::WebFixture {
protected:
  void SetUp() override {
    WebFixture::SetUp();
    bundle_ = sp::web::PackReader::Write(sptest::SmallPack());
    server_.Serve("/hut.spk", bundle_);
    Frames(1); // the index is read in the first frame
  }
  // A cached bundle is done when the call returns and costs no frame. Otherwise one frame is
  // enough, because the fixture's web client waits for its transfers.
  sp::web::BundleRequestPtr Load(const std::string& address, int version) {
    auto r = cache_->LoadFromCacheOrDownload(address, version);
    if (!r->IsDone()) Frames(1);
    return r;
  }
  // The folder may not exist before the first store, and directory_iterator throws on a missing
  // one. The index lies in the same folder, so only files ending in .spk are counted.
  std::vector<std::filesystem::path> StoredBundles() const {
    std::vector<std::filesystem::path> out;
    if (!std::filesystem::exists(cache_->folder())) return out;
    for (const auto& e : std::filesystem::directory_iterator(cache_->folder()))
      if (e.path().extension() == ".spk") out.push_back(e.path());
    return out;
  }
  std::vector<std::uint8_t> bundle_;
};

TEST_F(AssetBundleCacheTest, ABundleIsFetchedOnceThenTakenFromTheCacheAlsoByTheNextRun) {
  EXPECT_TRUE(cache_->ready());
  auto first = Load(server_.Url("/hut.spk"), 3);
  ASSERT_TRUE(first->IsDone());
  ASSERT_TRUE(first->error().empty()) << first->error();
  EXPECT_FALSE(first->fromCache());
  ASSERT_NE(first->assetBundle(), nullptr);
  EXPECT_EQ(first->assetBundle()->AssetNames(), std::vector<std::string>{"Hut"});
  EXPECT_EQ(StoredBundles().size(), 1u);
  EXPECT_TRUE(cache_->IsCached(server_.Url("/hut.spk"), 3));

  // Called directly and not through Load, whose extra frame would hide a cached request that was
  // not finished at once.
  auto second = cache_->LoadFromCacheOrDownload(server_.Url("/hut.spk"), 3);
  EXPECT_TRUE(second->IsDone()) << "a cached bundle is there at once";
  EXPECT_TRUE(second->fromCache());
  EXPECT_EQ(server_.Hits("/hut.spk"), 1);

  // The next run reads the index left by this one.
  sp::web::AssetBundleCache again(*web_, engine().config().cacheDir);
  // Constructing the cache does not read the index; the first Input does, and until then ready()
  // is false.
  EXPECT_FALSE(again.ready());
  again.Input();
  EXPECT_TRUE(again.ready());
  auto third = again.LoadFromCacheOrDownload(server_.Url("/hut.spk"), 3);
  ASSERT_TRUE(third->IsDone());
  EXPECT_TRUE(third->fromCache());
  EXPECT_EQ(server_.Hits("/hut.spk"), 1);
}

TEST_F(AssetBundleCacheTest, ANewVersionIsFetchedAndReplacesTheOldFile) {
  Load(server_.Url("/hut.spk"), 1);
  auto newer = Load(server_.Url("/hut.spk"), 2);
  EXPECT_TRUE(newer->error().empty()) << newer->error();
  EXPECT_FALSE(newer->fromCache());
  EXPECT_EQ(server_.Hits("/hut.spk"), 2);
  // Both versions share one address, so the new file must take the place of the old one: one file
  // remains, not two.
  EXPECT_EQ(StoredBundles().size(), 1u);
  EXPECT_FALSE(cache_->IsCached(server_.Url("/hut.spk"), 1));
  EXPECT_TRUE(cache_->IsCached(server_.Url("/hut.spk"), 2));
}

TEST_F(AssetBundleCacheTest, ADamagedEntryIsFetchedAgain) {
  sp::ScopedLogMute mute;
  Load(server_.Url("/hut.spk"), 1);
  ASSERT_EQ(StoredBundles().size(), 1u);
  {
    // Opening for both reading and writing keeps the existing content; with out alone the file
    // would be truncated. Offset 30 lies past the 24-byte header, so one payload byte changes
    // while the file keeps its length.
    std::fstream f(StoredBundles()[0], std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(30);
    f.put('\x7f');
  }
  auto r = Load(server_.Url("/hut.spk"), 1);
  ASSERT_TRUE(r->IsDone());
  EXPECT_TRUE(r->error().empty()) << r->error();
  EXPECT_FALSE(r->fromCache());
  // One hit stored the entry and the second replaced it after the damage was noticed. The caller
  // sees only a normal download without an error.
  EXPECT_EQ(server_.Hits("/hut.spk"), 2);
  EXPECT_EQ(sp::DebugLog::Get().CountContaining("is damaged"), 1u);
  // The fresh copy serves the next request.
  EXPECT_TRUE(cache_->LoadFromCacheOrDownload(server_.Url("/hut.spk"), 1)->fromCache());
}

TEST_F(AssetBundleCacheTest, FailedAndDamagedDownloadsStoreNothing) {
  sp::ScopedLogMute mute;
  // One byte over the fixture's cap of 65536, so 65537 bytes.
  const std::string big(kTestBundleCap + 1, 'x');
  const std::string goodBody(bundle_.begin(), bundle_.end());
  // The 24 header bytes stay and the payload becomes zeros of the same length. Magic, version and
  // size still fit, which leaves the checksum as the rule that refuses it.
  const std::string damaged = goodBody.substr(0, 24) + std::string(goodBody.size() - 24, '\0');
  struct Case {
    const char* name;
    TestHttpServer::Answer answer;
    const char* errorHas;
  };
  // The slow answer takes 2000 ms against a total timeout of 700 ms. The truncated row has an
  // empty errorHas, which find matches in any string, so that row asks only for some error.
  const Case cases[] = {
      {"missing", TestHttpServer::Answer::With(404, "gone"), "404"},
      {"server error", TestHttpServer::Answer::With(500, "boom"), "500"},
      {"slow", TestHttpServer::Answer::Slow(goodBody, 2000), "imed out"},
      {"truncated", TestHttpServer::Answer::Truncated(goodBody, 100), ""},
      {"oversized", TestHttpServer::Answer::With(200, big), "larger than"},
      {"damaged", TestHttpServer::Answer::With(200, damaged),
       "the bundle is damaged: header: the checksum does not match"},
      {"not a bundle", TestHttpServer::Answer::With(200, "<html>hello</html>"), "wrong magic"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = std::string("/") + c.name + ".spk";
    // Case names hold spaces, which do not belong in a URL path: "server error" is served as
    // /server_error.spk.
    std::replace(path.begin(), path.end(), ' ', '_');
    server_.Route(path, c.answer);
    auto r = Load(server_.Url(path), 1);
    ASSERT_TRUE(r->IsDone());
    EXPECT_FALSE(r->error().empty());
    EXPECT_NE(r->error().find(c.errorHas), std::string::npos) << r->error();
    EXPECT_EQ(r->assetBundle(), nullptr);
    EXPECT_FALSE(cache_->IsCached(server_.Url(path), 1));
    // The folder is shared by all rows, so a file left by an earlier row would also fail here.
    EXPECT_TRUE(StoredBundles().empty());
  }
}

TEST_F(AssetBundleCacheTest, AnUnreadableIndexStartsAnEmptyCache) {
  sp::ScopedLogMute mute;
  // Nothing has been stored yet, so the folder must be made before the index can be written into
  // it. The fixture's own cache read its index during SetUp, hence the fresh one below.
  std::filesystem::create_directories(cache_->folder());
  std::ofstream(cache_->folder() / sp::web::AssetBundleCache::kIndexFile) << "{ not json";
  sp::web::AssetBundleCache fresh(*web_, engine().config().cacheDir);
  fresh.Input();
  EXPECT_TRUE(fresh.ready());
  EXPECT_FALSE(fresh.IsCached(server_.Url("/hut.spk"), 1));
}

TEST_F(AssetBundleCacheTest, AnIndexOverItsCapIsNotReadAndStartsAnEmptyCache) {
  // A sparse file of 6 GB costs no disk, but reading it whole once cost 6 GB of memory.
  sp::ScopedLogMute mute;
  std::filesystem::create_directories(cache_->folder());
  const auto index = cache_->folder() / sp::web::AssetBundleCache::kIndexFile;
  // The content starts as valid JSON, so the refusal comes from the size and not from parsing.
  std::ofstream(index) << "{\"entries\": []}";
  // The shift is done in uintmax_t because 6 << 30 is 6442450944, too large for a 32-bit int.
  std::filesystem::resize_file(index, std::uintmax_t{6} << 30);
  sp::DebugLog::Get().ClearHistory();
  sp::web::AssetBundleCache fresh(*web_, engine().config().cacheDir);
  fresh.Input();
  EXPECT_TRUE(fresh.ready());
  EXPECT_EQ(sp::DebugLog::Get().CountContaining("is larger than the 1048576 bytes allowed"), 1u);
  std::filesystem::remove(index);
}

TEST_F(AssetBundleCacheTest, PacksOverWhatARunMayLoadTogetherAreRefusedOnceCountedPacksStillLoad) {
  // Each pack holds pictures of 2048 x 2048, the most one pack may: four fit in a run, not five.
  PackData heavy = sptest::SmallPack();
  // 2048 x 2048 is 4194304 pixels, so four packs reach exactly 16777216 and a fifth would make
  // 20971520. Only the PNG header claims that size, which keeps the file itself under the download
  // cap.
  heavy.pictures[0] = sptest::PngClaiming(2048, 2048);
  const auto bytes = sp::web::PackReader::Write(heavy);
  // The five packs have identical bytes and differ only in address, and each address still counts
  // towards the run's total.
  for (int k = 0; k < 5; ++k) server_.Serve("/heavy" + std::to_string(k) + ".spk", bytes);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const auto r = Load(server_.Url("/heavy" + std::to_string(k) + ".spk"), 1);
    EXPECT_TRUE(r->error().empty()) << r->error();
  }
  const auto fifth = Load(server_.Url("/heavy4.spk"), 1);
  EXPECT_NE(fifth->error().find("above the 16777216 allowed"), std::string::npos) << fifth->error();
  EXPECT_EQ(fifth->assetBundle(), nullptr);
  // A pack the run has counted loads again (from the cache), however often it is asked for.
  const auto again = Load(server_.Url("/heavy0.spk"), 1);
  EXPECT_TRUE(again->error().empty()) << again->error();
  EXPECT_TRUE(again->fromCache());
}

} // namespace
