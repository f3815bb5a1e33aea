/*
 * Feeds a demo's recorded inputs and frame times to a freshly loaded level and compares the
 * engine's state hash after each step. ReplayLevel runs that loop but leaves the stepping to a
 * callback, so RunReplay can step at once when headless, or hold a frame back in a window until it
 * is due. Either way the engine gets the recorded frame times, whatever the playback speed. The
 * report then becomes printed lines and an exit code.
 */
#include "app/Replay.hpp"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <ostream>

#include "app/PointerLink.hpp"
#include "app/RenderLink.hpp"
#include "app/Runners.hpp"
#include "core/Engine.hpp"
#include "core/StateHash.hpp"
#include "input/InputSystem.hpp"
#include "progress/ProgressKeys.hpp"
#include "scenes/Scenes.hpp"
#include "ui/UiSystem.hpp"

namespace app {

namespace {
// Playback speeds in a window: + and - step through them; 1 is as recorded.
constexpr double kSpeeds[] = {0.125, 0.25, 0.5, 1.0, 2.0, 4.0, 8.0};
// An index into kSpeeds, not a factor. The key handling clamps to 0 and 6, the ends of that array,
// so resizing it means changing those too.
constexpr int kNormalSpeed = 3;
} // namespace

ReplayReport ReplayLevel(Game& game, const Demo& demo, const std::function<bool(double)>& step) {
  ReplayReport report;
  sp::Engine& engine = game.engine();
  const DemoHeader& h = demo.header;
  // The same start as the recorded run: the day, the level, a fresh load.
  PinAutoplayClock(engine, h.clock);
  // Written before the load below, so that the scene starts with the demo's level number already
  // in place.
  progress::Write(progress::LevelNo, h.level);
  engine.time().SetTimeScale(1.0f);
  if (!engine.LoadSceneNow(scenes::kGameplayScene)) {
    report.error = fmt::format("level {} could not be loaded", h.level);
    return report;
  }
  sp::InputSystem& input = GameInput(engine);
  auto* ui = engine.System<sp::ui::UiSystem>();
  const bool linkPointer = engine.config().headless && ui;
  if (linkPointer) LinkPointersToUi(input, *ui);
  input.SetReplaying(true);
  const double start = engine.time().unscaledTime();
  // The order matters: inputs first, then the step, then the hash of the state that step left. A
  // frame refused by the step is not counted in the report.
  for (const DemoFrame& f : demo.frames) {
    for (const sp::InputRecord& r : f.inputs) input.Replay(r);
    // A frame without a time of its own uses the header's.
    if (!step(f.dt.value_or(h.frame))) {
      report.stopped = true;
      break;
    }
    ++report.frames;
    const sp::StateHashes hashes = sp::HashState(engine);
    // Only the low 32 bits of the combined hash are compared with the recorded one.
    const bool same = static_cast<std::uint32_t>(sp::CombinedHash(hashes)) == f.hash;
    std::vector<std::string> differing;
    if (f.all) differing = sp::DifferingSystems(*f.all, hashes);
    // After the first difference no frame counts as checked, even if its hash matches again, so
    // checked stays at firstDiff - 1. Play goes on only to reach a frame that can name the
    // systems.
    if (same && differing.empty() && !report.firstDiff) {
      ++report.checked;
      continue;
    }
    if (!report.firstDiff) report.firstDiff = report.frames;
    // The systems are named at the first frame that carries every system's hash.
    if (f.all) {
      report.namedAt = report.frames;
      report.systems = std::move(differing);
      break;
    }
  }
  input.SetReplaying(false);
  if (linkPointer) input.SetPointerSink({});
  report.result = LevelResult(engine, h.level);
  // Engine time since the replay began, so time that passed before it is left out.
  report.result.seconds = engine.time().unscaledTime() - start;
  return report;
}

std::string ReplaySummary(const ReplayReport& r) {
  if (!r.error.empty()) return "replay: " + r.error + "\n";
  std::string out;
  // A difference outranks a stop: a replay closed after one still reports the difference.
  if (r.firstDiff) {
    out += fmt::format("replay: the game went another way at frame {} (hashes matched up to frame {})\n", r.firstDiff,
                       r.checked);
    if (r.namedAt)
      out += fmt::format(
          "replay: systems that differ at frame {}: {}\n", r.namedAt,
          r.systems.empty() ? std::string("(only the frame hash)") : fmt::format("{}", fmt::join(r.systems, ", ")));
    else out += "replay: the demo ends before a frame that names the systems\n";
  } else if (r.stopped) {
    out += fmt::format("replay: stopped at frame {}; every hash matched so far\n", r.frames);
  } else {
    out += fmt::format("replay: {} frames, every hash matched\n", r.frames);
  }
  const AutoplayResult& e = r.result;
  return out +
         fmt::format(R"({{"level":{},"outcome":"{}","seconds":{:.1f},"kills":{},"health":{},"ammo":{}}})", e.level,
                     e.outcome, e.seconds, e.kills, e.health, e.ammo) +
         "\n";
}

int RunReplay(Game& game, const Options& options, const Demo& demo, std::unique_ptr<GlWindow>& window,
              std::ostream& out, std::ostream& err) {
  sp::Engine& engine = game.engine();
  ReplayReport report;
  if (!options.replayInWindow) {
    report = ReplayLevel(game, demo, [&engine](double dt) {
      engine.Step(dt);
      return true;
    });
  } else {
    auto opened = GlWindow::Open(GlWindow::Settings::VirtualClock(options.width, options.height));
    if (auto* error = std::get_if<std::string>(&opened)) {
      err << "strikepoint: cannot open a window for the replay: " << *error << " (--headless replays without one)\n";
      return 1;
    }
    window = std::move(std::get<std::unique_ptr<GlWindow>>(opened));
    RenderLink link(engine, GameInput(engine));
    int ww = 0, wh = 0, dw = 0, dh = 0;
    window->WindowSize(ww, wh);
    window->DrawableSize(dw, dh);
    link.Resize(ww, wh, dw, dh);
    int speed = kNormalSpeed;
    bool paused = false;
    Uint64 shown = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    // Real time passed is scaled by the speed and added here; a frame runs once this covers its
    // dt. At speed 4, 5 ms of real time adds 20 ms, enough for a 16 ms frame, and 4 ms carries
    // over.
    double owed = 0.0; // seconds of play the screen is behind the recorded pace
    // The window's own keys steer the playback; nothing reaches the game, which takes only
    // the demo's inputs.
    const auto pump = [&]() -> bool {
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) return false;
        if (e.type != SDL_KEYDOWN || e.key.repeat) continue;
        const SDL_Keycode k = e.key.keysym.sym;
        if (k == SDLK_SPACE || k == SDLK_p) paused = !paused;
        else if (k == SDLK_PLUS || k == SDLK_EQUALS || k == SDLK_KP_PLUS) speed = std::min(speed + 1, 6);
        else if (k == SDLK_MINUS || k == SDLK_KP_MINUS) speed = std::max(speed - 1, 0);
        else if (k == SDLK_ESCAPE) return false;
      }
      return true;
    };
    report = ReplayLevel(game, demo, [&](double dt) {
      for (;;) {
        // Keys are read on each pass of the wait, so a paused or slowed replay can still be
        // resumed or closed.
        if (!pump()) return false;
        const Uint64 now = SDL_GetPerformanceCounter();
        owed += static_cast<double>(now - shown) / freq * kSpeeds[speed];
        shown = now;
        if (!paused && owed >= dt) break;
        // The clock keeps moving during a pause; dropping the debt keeps the replay from rushing
        // ahead on resume.
        if (paused) owed = 0.0;
        link.DrawFallback();
        window->Swap();
        SDL_Delay(paused ? 16 : 1);
      }
      // The remainder is capped, so after a long stall at most a quarter second of play is caught
      // up in a burst.
      owed = std::min(owed - dt, 0.25);
      engine.Step(dt);
      link.DrawFallback();
      window->Swap();
      return true;
    });
  }
  out << ReplaySummary(report);
  if (!report.error.empty()) return 1;
  return report.firstDiff ? 3 : 0;
}

} // namespace app
