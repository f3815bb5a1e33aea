#pragma once
// The real game headless with its console, for driving the menu scene the way a player and
// the automation scripts do. Progress is set with pref.set before the scene starts.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Console.hpp"
#include "ads/AdMediation.hpp"
#include "app/Game.hpp"
#include "core/DebugLog.hpp"
#include "support/EngineFixture.hpp"

namespace fetest {

// Console lines and the answers they must give; "error" accepts any error answer.
using Script = std::vector<std::pair<std::string, std::string>>;

class MenuTest : public ::testing::Test {
protected:
  void SetUp() override {
    app::Options options;
    options.headless = true;
    options.dataDir = dir_.path() / "data";
    options.cacheDir = dir_.path() / "cache";
    game_ = std::make_unique<app::Game>(options);
    console_ = std::make_unique<app::Console>(game_->engine());
  }
  std::string Ask(const std::string& line) { return console_->Execute(line).value_or(""); }
  void Run(const Script& script) {
    for (const auto& [command, answer] : script) {
      const std::string got = Ask(command);
      if (answer == "error") EXPECT_EQ(got.rfind("error", 0), 0u) << command << " -> " << got;
      else EXPECT_EQ(got, answer) << command;
    }
  }
  void SetPref(const std::string& key, int value) {
    ASSERT_EQ(Ask("pref.set int " + key + " " + std::to_string(value)), "ok") << key;
  }
  std::string PrefInt(const std::string& key) { return Ask("pref.get " + key); }
  static std::string Int(int v) { return "ok {\"int\":" + std::to_string(v) + "}"; }
  void StartMenu() { ASSERT_EQ(Ask("scene 0"), "ok"); }
  sp::Engine& engine() { return game_->engine(); }
  // Close a full-screen ad the way the player's click does, so the menu can be used again.
  void DismissAd() {
    auto* ads = engine().System<sp::ads::AdMediation>();
    ASSERT_NE(ads, nullptr);
    if (ads->OverlayUp()) ads->CloseOverlay();
    // The drawn overlay follows the service at the end of the frame.
    ASSERT_EQ(Ask("frames 1"), "ok");
  }

  sp::ScopedLogMute mute_;
  bool cleared_ = (sp::DebugLog::Get().ClearHistory(), true);
  sptest::TempDir dir_;
  std::unique_ptr<app::Game> game_;
  std::unique_ptr<app::Console> console_;
};

} // namespace fetest
