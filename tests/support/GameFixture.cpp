#include "support/GameFixture.hpp"

#include <cstdlib>

#include "ads/AdMediation.hpp"

namespace sptest {

void GameFixture::SetUp() {
  mute_ = std::make_unique<sp::ScopedLogMute>();
  sp::DebugLog::Get().ClearHistory();
  dir_ = std::make_unique<TempDir>();
  app::Options options;
  options.headless = true;
  options.dataDir = dir_->path() / "data";
  options.cacheDir = dir_->path() / "cache";
  game_ = std::make_unique<app::Game>(options);
  // Most game tests watch what the ads do, so a network fills them unless a test says not.
  if (houseAds_)
    if (auto* ads = game_->engine().System<sp::ads::AdMediation>()) ads->SetNetwork(sp::ads::AdNetwork::House);
  console_ = std::make_unique<app::Console>(game_->engine());
}

void GameFixture::TearDown() {
  // Reverse order of creation: the console was built on the game's engine, and the game was given
  // paths inside the folder.
  console_.reset();
  game_.reset();
  dir_.reset();
  mute_.reset();
}

// Silence becomes an empty string here, so use Expect to check for it.
std::string GameFixture::Ask(const std::string& line) { return console_->Execute(line).value_or(""); }

void GameFixture::Expect(const Script& script) { ExpectAnswers(*console_, script); }

void GameFixture::PlayLevel(int level) {
  ASSERT_EQ(Ask("pref.set int LevelNo " + std::to_string(level)), "ok");
  ASSERT_EQ(Ask("scene 1"), "ok");
}

void GameFixture::DismissAd() {
  auto* ads = engine().System<sp::ads::AdMediation>();
  ASSERT_NE(ads, nullptr);
  if (ads->OverlayUp()) ads->CloseOverlay();
  // The drawn overlay follows the service at the end of the frame.
  ASSERT_EQ(Ask("frames 1"), "ok");
}

long GameFixture::GetInt(const std::string& field) {
  const std::string got = Ask("get " + field);
  EXPECT_EQ(got.rfind("ok ", 0), 0u) << field << " -> " << got;
  // Skips the three characters of "ok ": "ok 12" gives 12, while a bare "ok" gives -1.
  return got.size() > 3 ? std::strtol(got.c_str() + 3, nullptr, 10) : -1;
}

} // namespace sptest
