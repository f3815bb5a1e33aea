#pragma once
// The whole game headless, as `strikepoint --console` runs it: every system, both scenes,
// a fresh data and cache folder per test, driven through the console.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Console.hpp"
#include "app/Game.hpp"
#include "core/DebugLog.hpp"
#include "support/ConsoleScript.hpp"
#include "support/EngineFixture.hpp"

namespace sptest {

class GameFixture : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // The console's answer to one line.
  std::string Ask(const std::string& line);
  // Run the exchanges in order, as ExpectAnswers checks them.
  void Expect(const Script& script);
  // Store the level and load the gameplay scene.
  void PlayLevel(int level);
  // Close a full-screen ad the way the player's click does, then let the drawing follow.
  void DismissAd();
  // The whole number a `get` answers (fails the test on anything else).
  long GetInt(const std::string& field);
  sp::Engine& engine() { return game_->engine(); }

  // Whether the house ad network fills ads (the shipped settings configure none); set before
  // SetUp runs.
  bool houseAds_ = true;
  std::unique_ptr<sp::ScopedLogMute> mute_;
  std::unique_ptr<TempDir> dir_;
  std::unique_ptr<app::Game> game_;
  std::unique_ptr<app::Console> console_;
};

} // namespace sptest
