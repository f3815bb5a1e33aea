#pragma once
// --autoplay: the bot plays one level, or the whole campaign on one save, and a JSON line
// tells how each level went.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>

#include "app/AutoplayBot.hpp"
#include "app/DemoFile.hpp"
#include "app/Game.hpp"
#include "app/Options.hpp"
#include "app/Runners.hpp"

namespace app {

// A level the bot has not won after this much game time has timed out.
inline constexpr double kAutoplayTimeout = 360.0;
// Tries a campaign gives a level before it stops there.
inline constexpr int kCampaignTries = 3;
// How far apart the bot's seeds of two tries lie, so a try is not the last one over again.
inline constexpr std::uint64_t kTrySeedStep = 1000;

// The local date and time a bot's run (and its demo) sees at the start: 22 December 2026,
// noon, in ticks of 100 ns since 1 January of year 1.
inline constexpr std::int64_t kAutoplayClock = 639'335'376'000'000'000;
// Set the device clock to `ticks`; from then on it moves with the engine's time.
void PinAutoplayClock(sp::Engine& engine, std::int64_t ticks);

// How one level went.
struct AutoplayResult {
  int level = 0;
  std::string outcome; // "won", "lost" or "timeout"
  double seconds = 0;  // game time from the start until the end screen showed
  int kills = 0;
  int health = 0; // the HUD's health at the end
  int ammo = 0;   // rounds left in the guns and their reserves at the end
  BotTally tally;
};

// The bot plays `level` on the game's current save from a fresh load of the gameplay scene.
// With a `demo`, the level's inputs and state hashes are recorded into it.
[[nodiscard]] AutoplayResult PlayLevelWithBot(Game& game, int level, float skill, std::uint64_t seed,
                                              const FrameStep& step, DemoWriter* demo = nullptr);
// How the level in play stands now: the end screen showing ("won", "lost", else "timeout"),
// kills, the HUD's health and the rounds left; no time and no tally.
[[nodiscard]] AutoplayResult LevelResult(sp::Engine& engine, int level);
// The result as one JSON line (no newline).
[[nodiscard]] std::string ResultLine(const AutoplayResult& result);
// The whole --autoplay run as the options ask; answers the exit status (0 when every level
// played was won).
int RunAutoplay(Game& game, const Options& options, std::ostream& out, const FrameStep& step);
// A new empty folder for a fresh save.
[[nodiscard]] std::filesystem::path ScratchDataDir();

} // namespace app
