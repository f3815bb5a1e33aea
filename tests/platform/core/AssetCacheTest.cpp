// Procedural assets kept on disk: read back as made, and made again when their file is
// missing, damaged, stale, or holds another recipe; without a folder nothing is kept.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "audio/AudioLibrary.hpp"
#include "audio/Synth.hpp"
#include "core/AssetCache.hpp"
#include "core/DebugLog.hpp"
#include "support/EngineFixture.hpp"

namespace {

// Checks that procedural pictures and sounds are kept on disk and made again when their file
// cannot be used. The cache's folder is one setting for the whole process, so the fixture points
// it at a temporary directory before each test and clears it afterwards. Get hands the cache a
// recipe with Make as the fallback, so the made_ counter tells whether a picture was made or came
// from its file. Read and Write change kept files behind the cache's back, and the sound test
// reaches the same folder through AudioLibrary.
class AssetCacheTest : public ::testing::Test {
protected:
  void SetUp() override { sp::AssetCache::SetFolder(dir_.path() / "assets"); }
  void TearDown() override { sp::AssetCache::SetFolder({}); }

  // A 3x2 picture whose pixels depend on the seed; counts how often it is made.
  sp::ImagePtr Make(int seed) {
    ++made_;
    auto image = std::make_shared<sp::Image>(3, 2);
    // Different seeds give different bytes, so the pixels show which call made a picture.
    for (std::size_t i = 0; i < image->rgba.size(); ++i) image->rgba[i] = static_cast<std::uint8_t>(i * 7 + seed);
    return image;
  }
  sp::ImagePtr Get(const std::string& recipe, std::uint32_t version = 1, int seed = 0) {
    // The seed is not part of the key: a kept picture comes back with its old pixels whatever seed
    // is asked for. The tests use this to tell old from new.
    return sp::AssetCache::GetOrMakeImage(recipe, version, [&] { return Make(seed); });
  }
  static std::vector<char> Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void Write(const std::filesystem::path& p, const std::vector<char>& bytes) {
    // Truncating lets shorter bytes really shorten the file; binary mode keeps them from being
    // translated on platforms that do so for text.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  sptest::TempDir dir_;
  int made_ = 0;
};

TEST_F(AssetCacheTest, APictureIsMadeOnceAndReadBackAsMade) {
  const sp::ImagePtr first = Get("texture/sand/3");
  const sp::ImagePtr second = Get("texture/sand/3");
  EXPECT_EQ(made_, 1);
  ASSERT_TRUE(second);
  EXPECT_NE(first.get(), second.get()) << "the second came from the file";
  EXPECT_EQ(second->width, 3);
  EXPECT_EQ(second->height, 2);
  EXPECT_EQ(second->rgba, first->rgba);
  EXPECT_TRUE(std::filesystem::exists(sp::AssetCache::PathOf("texture/sand/3")));
}

// Each way a kept file can go wrong makes the picture again and keeps the new one.
TEST_F(AssetCacheTest, DamagedStaleOrForeignFilesAreMadeAgain) {
  const std::string recipe = "texture/rock/1";
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> spoil;
    // A version other than the 1 the file was stored with makes an undamaged file stale, so that
    // case needs no spoiling.
    std::uint32_t version; // asked for after spoiling
  };
  const std::vector<Case> cases = {
      {"a flipped pixel byte",
       [](const std::filesystem::path& p) {
         auto b = Read(p);
         b.back() ^= 0x5a;
         Write(p, b);
       },
       1},
      {"a flipped bit in the middle",
       [](const std::filesystem::path& p) {
         auto b = Read(p);
         b[b.size() / 2] ^= 0x01;
         Write(p, b);
       },
       1},
      {"two words of the picture swapped",
       [](const std::filesystem::path& p) {
         auto b = Read(p);
         // Swaps two 8-byte words, 32 and 16 bytes from the end. Length and content stay the same
         // apart from order, so a checksum that merely adds or xors words would not notice.
         std::swap_ranges(b.end() - 32, b.end() - 24, b.end() - 16);
         Write(p, b);
       },
       1},
      {"a byte longer",
       [](const std::filesystem::path& p) {
         auto b = Read(p);
         b.push_back('\0');
         Write(p, b);
       },
       1},
      {"cut short",
       [](const std::filesystem::path& p) {
         auto b = Read(p);
         b.resize(b.size() - 5);
         Write(p, b);
       },
       1},
      {"cut inside the header",
       [](const std::filesystem::path& p) {
         auto b = Read(p);
         b.resize(9);
         Write(p, b);
       },
       1},
      {"empty", [](const std::filesystem::path& p) { Write(p, {}); }, 1},
      {"not ours at all", [](const std::filesystem::path& p) { Write(p, std::vector<char>(64, 'x')); }, 1},
      {"gone", [](const std::filesystem::path& p) { std::filesystem::remove(p); }, 1},
      {"made by an older recipe", [](const std::filesystem::path&) {}, 2},
      {"holding another recipe",
       [](const std::filesystem::path& p) {
         (void)sp::AssetCache::GetOrMakeImage("texture/other", 1, [] { return std::make_shared<sp::Image>(1, 1); });
         // The copied file is whole and valid in itself; only the recipe it was stored for is
         // wrong. The target already exists, so without the overwrite option the copy would throw.
         std::filesystem::copy_file(sp::AssetCache::PathOf("texture/other"), p,
                                    std::filesystem::copy_options::overwrite_existing);
       },
       1},
  };
  sp::ScopedLogMute mute;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts without any file, so nothing left by the one before can answer. The folder
    // goes too, and the cache has to create it again.
    std::filesystem::remove_all(sp::AssetCache::Folder());
    (void)Get(recipe, 1, 1);
    c.spoil(sp::AssetCache::PathOf(recipe));
    made_ = 0;
    // The file was stored with seed 1, so pixels of seed 2 prove that the spoilt one was not used.
    const sp::ImagePtr again = Get(recipe, c.version, 2);
    EXPECT_EQ(made_, 1) << "made again";
    ASSERT_TRUE(again);
    EXPECT_EQ(again->rgba, Make(2)->rgba);
    // The Make call in the comparison above was counted as well, so the counter starts again.
    made_ = 0;
    // Seed 3 would show in the pixels if the picture were made a third time.
    const sp::ImagePtr kept = Get(recipe, c.version, 3);
    EXPECT_EQ(made_, 0) << "the remade picture was kept";
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->rgba, again->rgba);
  }
}

TEST_F(AssetCacheTest, WithoutAFolderNothingIsKept) {
  sp::AssetCache::SetFolder({});
  (void)Get("texture/snow/0");
  (void)Get("texture/snow/0");
  EXPECT_EQ(made_, 2);
  EXPECT_FALSE(sp::AssetCache::Load("texture/snow/0", 1));
  const std::vector<std::uint8_t> bytes = {1, 2, 3};
  EXPECT_FALSE(sp::AssetCache::Store("texture/snow/0", 1, bytes));
  EXPECT_TRUE(sp::AssetCache::PathOf("texture/snow/0").empty());
}

// A synthesised sound read back from the cache is the sound the synthesiser makes, sample for
// sample; a damaged file is made again.
TEST_F(AssetCacheTest, SynthesisedSoundsComeBackSampleForSample) {
  // Made directly by the synthesiser, without the cache, as the reference for both passes.
  const std::optional<sp::AudioClip> fresh = sp::Synth::Make(sp::Synth::kRicochet);
  ASSERT_TRUE(fresh);
  {
    // This library only serves to get the file written; it is gone before the passes begin.
    sp::AudioLibrary first;
    ASSERT_TRUE(first.Get(sp::Synth::kRicochet));
  }
  const std::filesystem::path file = sp::AssetCache::PathOf(std::string("sound/") + sp::Synth::kRicochet);
  ASSERT_TRUE(std::filesystem::exists(file));
  // The intact pass comes first, because the damage is done to the same file.
  for (const bool damage : {false, true}) {
    SCOPED_TRACE(damage ? "damaged" : "intact");
    if (damage) {
      auto b = Read(file);
      b[b.size() / 2] ^= 0x11;
      Write(file, b);
    }
    sp::ScopedLogMute mute;
    // A new library for each pass holds no clip in memory and must turn to the file or the
    // synthesiser.
    sp::AudioLibrary library;
    const auto clip = library.Get(sp::Synth::kRicochet);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), sp::Synth::kRicochet);
    EXPECT_EQ(clip->sampleRate(), fresh->sampleRate());
    EXPECT_EQ(clip->loopable(), fresh->loopable());
    EXPECT_EQ(clip->samples(), fresh->samples());
  }
}

} // namespace
