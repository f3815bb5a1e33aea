#include "app/Autoplay.hpp"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/AutoplayShop.hpp"
#include "app/BotInput.hpp"
#include "app/BuildPaths.hpp"
#include "app/DemoRecorder.hpp"
#include "app/PointerLink.hpp"
#include "app/Runners.hpp"
#include "audio/AudioSystem.hpp"
#include "core/DebugLog.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/StateHash.hpp"
#include "fps/FpsHud.hpp"
#include "input/InputSystem.hpp"
#include "level/Game_Manager.hpp"
#include "level/UI_Manager.hpp"
#include "native/DeviceClock.hpp"
#include "player/AmmoBank.hpp"
#include "player/PlayerController.hpp"
#include "progress/ProgressKeys.hpp"
#include "scenes/Scenes.hpp"
#include "ui/Text.hpp"
#include "ui/UiSystem.hpp"

namespace app {

namespace {
// A 16-bit stereo PCM WAV file of the samples (interleaved); false when it cannot be written.
bool WriteWav(const std::filesystem::path& file, const std::vector<std::int16_t>& samples, int rate) {
  std::ofstream out(file, std::ios::binary);
  if (!out) return false;
  const auto put32 = [&out](std::uint32_t v) {
    for (int k = 0; k < 4; ++k) out.put(static_cast<char>((v >> (8 * k)) & 0xFF));
  };
  const auto put16 = [&out](std::uint16_t v) {
    out.put(static_cast<char>(v & 0xFF));
    out.put(static_cast<char>(v >> 8));
  };
  const auto bytes = static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t));
  out.write("RIFF", 4);
  put32(36 + bytes);
  out.write("WAVEfmt ", 8);
  put32(16);
  put16(1); // PCM
  put16(2); // stereo
  put32(static_cast<std::uint32_t>(rate));
  put32(static_cast<std::uint32_t>(rate) * 4);
  put16(4);
  put16(16);
  out.write("data", 4);
  put32(bytes);
  for (std::int16_t v : samples) put16(static_cast<std::uint16_t>(v));
  return static_cast<bool>(out);
}

constexpr int kLevelCount = 30;

bool Showing(const sp::Handle<sp::GameObject>& screen) {
  const sp::GameObject* o = screen.Get();
  return o && o->activeInHierarchy();
}

int HudHealth(sp::Engine& engine) {
  for (sp::fps::FpsHud* h : engine.scene().FindObjectsOfType<sp::fps::FpsHud>())
    if (const sp::ui::Text* t = h->healthText.Get()) return std::atoi(t->text.c_str());
  return 0;
}
} // namespace

std::filesystem::path ScratchDataDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "strikepoint-autoplay-XXXXXX").string();
  if (!mkdtemp(pattern.data()))
    return std::filesystem::temp_directory_path() / fmt::format("strikepoint-autoplay-{}", getpid());
  return pattern;
}

AutoplayResult PlayLevelWithBot(Game& game, int level, float skill, std::uint64_t seed, const FrameStep& plainStep,
                                DemoWriter* demo) {
  sp::Engine& engine = game.engine();
  AutoplayResult result;
  result.level = level;
  result.outcome = "timeout";
  progress::Write(progress::LevelNo, level);
  engine.time().SetTimeScale(1.0f);
  if (!engine.LoadSceneNow(scenes::kGameplayScene)) {
    result.outcome = "lost";
    return result;
  }
  sp::InputSystem& system = GameInput(engine);
  // Without a window nothing hands the fingers to the UI; the bot's taps need it.
  auto* ui = engine.System<sp::ui::UiSystem>();
  const bool linkPointer = engine.config().headless && ui;
  if (linkPointer) LinkPointersToUi(system, *ui);
  std::optional<DemoRecorder> recorder;
  if (demo) recorder.emplace(engine, system, *demo, kVirtualFrame);
  const FrameStep step = [&] {
    const std::int64_t before = engine.time().frameCount();
    const bool more = plainStep();
    // A step that ran no frame (the run was already over) records none.
    if (recorder && engine.time().frameCount() != before) recorder->EndFrame();
    return more;
  };
  InputSystemBotInput input(system);
  AutoplayBot bot(engine, input, skill, seed + static_cast<std::uint64_t>(level));
  const double start = engine.time().unscaledTime();
  while (engine.time().unscaledTime() - start < kAutoplayTimeout) {
    bot.Think();
    if (!step()) break;
    level::UI_Manager* ui = level::UI_Manager::Instance.Get();
    if (ui && Showing(ui->GameCompete_GUI)) result.outcome = "won";
    else if (ui && Showing(ui->GameOver_GUI)) result.outcome = "lost";
    if (result.outcome != "timeout") break;
  }
  if (recorder) recorder->Finish();
  if (linkPointer) system.SetPointerSink({});
  result = LevelResult(engine, level);
  result.seconds = engine.time().unscaledTime() - start;
  result.tally = bot.tally();
  return result;
}

AutoplayResult LevelResult(sp::Engine& engine, int level) {
  AutoplayResult result;
  result.level = level;
  result.outcome = "timeout";
  level::UI_Manager* ui = level::UI_Manager::Instance.Get();
  if (ui && Showing(ui->GameCompete_GUI)) result.outcome = "won";
  else if (ui && Showing(ui->GameOver_GUI)) result.outcome = "lost";
  if (level::Game_Manager* gm = level::Game_Manager::Instance.Get()) result.kills = gm->EnemyKilled;
  result.health = HudHealth(engine);
  if (player::PlayerController* pc = player::PlayerController::Instance.Get())
    if (const player::AmmoBank* bank = pc->PlayerInventory.Get())
      for (int gun : {player::AmmoBank::kPistol, player::AmmoBank::kAssaultRifle, player::AmmoBank::kShotgun})
        if (!bank->IsRemoved(gun)) result.ammo += bank->Units(gun) + bank->ReserveUnits(gun);
  return result;
}

std::string ResultLine(const AutoplayResult& r) {
  return fmt::format(
      R"({{"level":{},"outcome":"{}","seconds":{:.1f},"kills":{},"health":{},"shots":{},"hits":{},"grenades":{},"rockets":{},"ammo":{}}})",
      r.level, r.outcome, r.seconds, r.kills, r.health, r.tally.shots, r.tally.hits, r.tally.grenades, r.tally.rockets,
      r.ammo);
}

namespace {
Kit KitAfter(const AutoplayResult& r) {
  // What is left of the saved kit: grenades and rockets the level started with, less those
  // thrown and fired (found ones go first only once the saved ones are spent; count it so).
  Kit kit;
  kit.packs = std::max(0, r.tally.packs);
  kit.grenades = std::max(0, r.tally.firstGrenades - r.tally.grenades);
  kit.missiles = std::max(0, r.tally.firstMissiles - r.tally.rockets);
  return kit;
}

void ShopBeforeLevel(Game& game, int level, const Kit& kit, const FrameStep& step) {
  sp::Engine& engine = game.engine();
  sp::InputSystem& system = GameInput(engine);
  auto* ui = engine.System<sp::ui::UiSystem>();
  const bool linkPointer = engine.config().headless && ui;
  if (linkPointer) LinkPointersToUi(system, *ui);
  InputSystemBotInput input(system);
  AutoplayShopper shopper(engine, input);
  std::vector<std::string> bought;
  const bool reached = shopper.Shop(level, kit, step, bought);
  if (linkPointer) system.SetPointerSink({});
  if (!reached) sp::LogWarning("autoplay: could not reach the store before level {}", level);
  for (const std::string& b : bought) sp::Log("autoplay: before level {}: {}", level, b);
}

} // namespace

void PinAutoplayClock(sp::Engine& engine, std::int64_t ticks) {
  if (auto* clock = engine.System<sp::native::DeviceClock>()) clock->Set(ticks);
}

int RunAutoplay(Game& game, const Options& options, std::ostream& out, const FrameStep& plainStep) {
  // The bot's game does not hang on the day it is played.
  PinAutoplayClock(game.engine(), kAutoplayClock);
  std::optional<DemoWriter> demo;
  if (!options.record.empty()) {
    DemoHeader header;
    header.version = GameVersion();
    header.content = ContentHash(options.contentDir);
    header.seed = game.engine().config().seed;
    header.level = options.autoplayLevel;
    header.skill = options.botSkill;
    header.frame = kVirtualFrame;
    header.clock = kAutoplayClock;
    header.headless = options.headless;
    header.width = options.width;
    header.height = options.height;
    demo.emplace(options.record, header);
    if (!demo->ok()) {
      std::cerr << "strikepoint: cannot write the demo " << options.record.string() << '\n';
      return 2;
    }
  }
  // What the player hears, kept as 16-bit samples and written as a WAV file at the end.
  std::vector<std::int16_t> heard;
  if (!options.audioOut.empty())
    if (auto* audio = game.engine().System<sp::AudioSystem>())
      audio->SetCapture([&heard](const float* stereo, std::size_t frames) {
        for (std::size_t i = 0; i < frames * 2; ++i)
          heard.push_back(static_cast<std::int16_t>(std::lround(std::clamp(stereo[i], -1.0f, 1.0f) * 32767.0f)));
      });
  std::ofstream hashLog;
  if (!options.hashLog.empty()) {
    hashLog.open(options.hashLog);
    if (!hashLog) {
      std::cerr << "strikepoint: cannot write the hash log " << options.hashLog.string() << '\n';
      return 2;
    }
  }
  const FrameStep step = [&] {
    const bool more = plainStep();
    if (hashLog) {
      const sp::StateHashes hashes = sp::HashState(game.engine());
      hashLog << game.engine().time().frameCount() << ' ' << fmt::format("{:016x}", sp::CombinedHash(hashes));
      for (const auto& h : hashes) hashLog << ' ' << h.name << '=' << fmt::format("{:016x}", h.hash);
      hashLog << '\n';
    }
    return more;
  };
  const std::uint64_t seed = options.seed.value_or(0);
  const int first = options.autoplayCampaign ? 0 : options.autoplayLevel;
  const int last = options.autoplayCampaign ? kLevelCount - 1 : options.autoplayLevel;
  bool allWon = true;
  Kit kit;
  for (int level = first; level <= last; ++level) {
    // A campaign player who loses a level tries it again (a line for each try); one level
    // alone is played once.
    const int tries = options.autoplayCampaign ? kCampaignTries : 1;
    bool won = false;
    for (int attempt = 0; attempt < tries && !won; ++attempt) {
      // Between campaign levels and tries: the store, with what the last one left.
      if (options.autoplayCampaign && (level > first || attempt > 0)) ShopBeforeLevel(game, level, kit, step);
      const std::uint64_t trySeed = seed + static_cast<std::uint64_t>(attempt) * kTrySeedStep;
      // --frames cuts each level short (a short demo, a quick look).
      int framesPlayed = 0;
      const FrameStep capped = [&] {
        if (options.frames && framesPlayed >= *options.frames) return false;
        ++framesPlayed;
        return step();
      };
      const AutoplayResult r =
          PlayLevelWithBot(game, level, options.botSkill, trySeed, capped, demo ? &*demo : nullptr);
      kit = KitAfter(r);
      out << ResultLine(r) << std::endl;
      won = r.outcome == "won";
    }
    if (!won) {
      allWon = false;
      if (options.autoplayCampaign) break; // the next level is not open yet
    }
  }
  if (!options.audioOut.empty()) {
    if (auto* audio = game.engine().System<sp::AudioSystem>()) audio->SetCapture({});
    if (!WriteWav(options.audioOut, heard, sp::AudioSystem::kOutputRate)) {
      std::cerr << "strikepoint: cannot write " << options.audioOut.string() << '\n';
      return 2;
    }
  }
  return allWon ? 0 : 1;
}

} // namespace app
