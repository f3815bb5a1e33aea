// The player's settings: every default, persistence across a restart, the live effect of each
// on the engine (look, camera, mixer, in-level controls), bindings with their clashes, and
// reset.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/Game.hpp"
#include "audio/AudioSource.hpp"
#include "audio/AudioSystem.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "fps/CharacterMotor.hpp"
#include "fps/Crosshair.hpp"
#include "frontend/GameSettings.hpp"
#include "input/InputSystem.hpp"
#include "platform/input/SdlEvents.hpp"
#include "progress/SettingKeys.hpp"
#include "render/Renderer.hpp"
#include "store/Prefs.hpp"
#include "support/GameFixture.hpp"

namespace {

using frontend::GameSettings;

// Runs the whole game headless and gives the tests direct access to its settings, input and audio.
// The accessors ask the current engine on every call, so they stay right after Restart has
// replaced the game, whereas a reference kept across Restart would dangle.
class GameSettingsTest : public sptest::GameFixture {
protected:
  GameSettings& Settings() {
    GameSettings* s = GameSettings::Of(engine());
    EXPECT_NE(s, nullptr);
    return *s;
  }
  sp::InputSystem& Input() { return *engine().System<sp::InputSystem>(); }
  sp::AudioSystem& Audio() { return *engine().System<sp::AudioSystem>(); }
  // Close the game and start it again on the same data folder.
  void Restart() {
    // The console was built on the game's engine, so it goes first. The old game is gone before
    // the new one opens the same folders.
    console_.reset();
    game_.reset();
    app::Options options;
    options.headless = true;
    options.dataDir = dir_->path() / "data";
    options.cacheDir = dir_->path() / "cache";
    game_ = std::make_unique<app::Game>(options);
    console_ = std::make_unique<app::Console>(game_->engine());
  }
  static GameSettings::Slot ActionSlot(std::string_view name) {
    // The index is looked up by name, so the tests do not depend on the order of the actions.
    return {sp::InputBindings::ActionIndex(name), -1, true};
  }
  // The names keep the order in which the settings list the sources, so comparing with an expected
  // list checks the order as well.
  std::vector<std::string> Bound(std::string_view action) {
    std::vector<std::string> out;
    for (const auto& s : Settings().Sources(ActionSlot(action))) out.push_back(sp::InputSourceName(s));
    return out;
  }
  // Music can be quiet at any single moment, so the highest peak over many frames is taken. Frames
  // run one at a time so that each one's peak is read before the next replaces it.
  float LoudestOver(int frames) {
    Audio().SetMixWithoutDevice(true); // headless: nothing is mixed unless asked
    float peak = 0;
    for (int i = 0; i < frames; ++i) {
      Ask("frames 1");
      peak = std::max(peak, Audio().lastPeak());
    }
    return peak;
  }
};

TEST_F(GameSettingsTest, AFreshInstallHasEveryDefault) {
  const std::vector<std::pair<std::string_view, float>> expected = {
      {"MouseSensitivity", 0.15f},
      {"InvertY", 0},
      {"FieldOfView", 90},
      {"CrosshairStyle", 0},
      {"CrosshairSize", 1},
      {"CrosshairColor", 0},
      {"CrosshairOpacity", 0.9f},
      {"MasterVolume", 1},
      {"Music", 1},
      {"MusicVolume", 1},
      {"Sound", 1},
      {"EffectsVolume", 1},
      {"Fullscreen", 0},
      {"WindowSize", 0},
      {"Vsync", 1},
      {"GraphicsQuality", 2},
      {"ShowTouchControls", 0},
      {"PauseOnFocusLoss", 1},
  };
  // A setting added to the table fails here until its default is listed above.
  ASSERT_EQ(expected.size(), progress::kSettings.size());
  for (const auto& [key, value] : expected) {
    EXPECT_FLOAT_EQ(Settings().Get(key), value) << key;
    EXPECT_FALSE(sp::Prefs::HasKey(key)) << key << ": nothing is written until the player changes it";
  }
  // The window size is stored as an index: 0 gives 1280 by 720 here, and 2 gives 1920 by 1080 in
  // the restart test.
  const auto display = GameSettings::StoredDisplay();
  EXPECT_EQ(display.width, 1280);
  EXPECT_EQ(display.height, 720);
  EXPECT_FALSE(display.fullscreen);
  EXPECT_TRUE(display.vsync);
  EXPECT_FLOAT_EQ(Input().bindings().settings.mouseSensitivity, 0.15f);
  EXPECT_FLOAT_EQ(Audio().masterVolume(), 1.0f);
}

TEST_F(GameSettingsTest, ValuesAreClampedToTheirRangesAndWholeWhereTheyMustBe) {
  struct Case {
    const char* key;
    float set;
    float stored;
  };
  // Values beyond a range stop at its end, as 200 becomes 110. Whole settings round to the nearest
  // number, so 1.4 becomes 1 and 0.7 also becomes 1. NaN has no place in a range and leaves the
  // sensitivity at its default of 0.15.
  const Case cases[] = {
      {"FieldOfView", 30, 60}, {"FieldOfView", 200, 110}, {"FieldOfView", 95, 95}, {"MasterVolume", -1, 0},
      {"WindowSize", 9, 3},    {"WindowSize", 1.4f, 1},   {"InvertY", 0.7f, 1},    {"MouseSensitivity", NAN, 0.15f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(*Settings().Set(c.key, c.set), c.stored) << c.key << " " << c.set;
    EXPECT_FLOAT_EQ(Settings().Get(c.key), c.stored) << c.key;
  }
  // Set answers with the value it stored, which the loop above reads, or with nothing when the key
  // is unknown.
  EXPECT_FALSE(Settings().Set("NoSuchSetting", 1));
  // This write goes around Set and its clamping, so the 110 below shows that Get limits what it
  // reads as well.
  ASSERT_EQ(Ask("pref.set float FieldOfView 500"), "ok"); // a store edited by hand
  EXPECT_FLOAT_EQ(Settings().Get("FieldOfView"), 110);
}

TEST_F(GameSettingsTest, ChangesSurviveARestartAndApplyAtStart) {
  // Every value here differs from its default, so one that was lost would show. Nothing calls
  // Apply after the restart, so the engine's values must come from the start itself.
  Settings().Set("MouseSensitivity", 0.4f);
  Settings().Set("InvertY", 1);
  Settings().Set("MasterVolume", 0.5f);
  Settings().Set("WindowSize", 2);
  Settings().Set("Fullscreen", 1);
  Settings().Set("PauseOnFocusLoss", 0);
  Restart();
  EXPECT_FLOAT_EQ(Settings().Get("MouseSensitivity"), 0.4f);
  EXPECT_FLOAT_EQ(Input().bindings().settings.mouseSensitivity, 0.4f);
  EXPECT_TRUE(Input().bindings().settings.invertY);
  EXPECT_FLOAT_EQ(Audio().masterVolume(), 0.5f);
  EXPECT_FLOAT_EQ(Settings().Get("PauseOnFocusLoss"), 0);
  const auto display = GameSettings::StoredDisplay();
  EXPECT_EQ(display.width, 1920);
  EXPECT_EQ(display.height, 1080);
  EXPECT_TRUE(display.fullscreen);
}

TEST_F(GameSettingsTest, GraphicsQualityGoesToTheRendererAndThePlayersPickWinsOverTheFlag) {
  // The renderer is added after the game has started, so Apply has to be called by hand to pass
  // the settings on to it.
  auto& renderer = static_cast<sp::Renderer&>(engine().AddSystem(std::make_unique<sp::Renderer>(engine())));
  Settings().Apply();
  // Never chosen: the renderer picks (high on a GPU that is not a software one), and the row says so.
  EXPECT_EQ(renderer.Quality(), sp::RenderQuality::High);
  EXPECT_FLOAT_EQ(Settings().Get("GraphicsQuality"), 2);
  EXPECT_FALSE(sp::Prefs::HasKey("GraphicsQuality"));

  // With no stored choice the override decides, and Get reports the level in use instead of the
  // default of 2.
  Settings().SetQualityOverride(sp::RenderQuality::Low); // --quality low
  Settings().Apply();
  EXPECT_EQ(renderer.Quality(), sp::RenderQuality::Low);
  EXPECT_FLOAT_EQ(Settings().Get("GraphicsQuality"), 0) << "the row shows the level drawn";

  // Set reaches the renderer without a call to Apply, and from here on the stored choice outranks
  // the override.
  EXPECT_FLOAT_EQ(*Settings().Set("GraphicsQuality", 1), 1);
  EXPECT_EQ(renderer.Quality(), sp::RenderQuality::Medium) << "the player's change wins over the flag";
  EXPECT_FLOAT_EQ(*Settings().Set("GraphicsQuality", 7), 2) << "clamped to high";
  EXPECT_EQ(renderer.Quality(), sp::RenderQuality::High);
  // Low is chosen because the renderer picks High when left alone. The override was not given to
  // the new game either, so Low after the restart can only come from the stored value.
  Settings().Set("GraphicsQuality", 0);
  Restart();
  auto& again = static_cast<sp::Renderer&>(engine().AddSystem(std::make_unique<sp::Renderer>(engine())));
  Settings().Apply();
  EXPECT_EQ(again.Quality(), sp::RenderQuality::Low) << "kept in the saved progress";
}

TEST_F(GameSettingsTest, SensitivityAndInvertScaleTheLookAtOnce) {
  Input().SetMouseCaptured(true);
  // The same motion of 10 by 4 is sent each time, so a different result can only come from the
  // settings. At 0.15 the 10 becomes 1.5, and at 0.3 it becomes 3.
  const auto lookAfterMotion = [&] {
    Input().HandleEvent(sptest::MouseMotion(0, 0, 10, 4));
    Ask("frames 1");
    return Input().LookDelta();
  };
  const glm::vec2 before = lookAfterMotion();
  EXPECT_NEAR(before.x, 10 * 0.15f, 1e-5f);
  Settings().Set("MouseSensitivity", 0.3f);
  EXPECT_NEAR(lookAfterMotion().x, 10 * 0.3f, 1e-5f);
  Settings().Set("InvertY", 1);
  // The sensitivity went from 0.15 to 0.3, hence the factor 2. Comparing with the first result
  // keeps the check independent of which vertical direction counts as positive.
  EXPECT_NEAR(lookAfterMotion().y, -before.y * 2, 1e-5f) << "inverted, at the new sensitivity";
  Input().SetMouseCaptured(false);
}

TEST_F(GameSettingsTest, FieldOfViewReachesThePlayersCameraAndSurvivesTheNextLevel) {
  PlayLevel(0);
  // The setting is the angle across a 16:9 view; the camera keeps the matching vertical angle.
  Settings().Set("FieldOfView", 95);
  // The vertical angle is 2 * atan(tan(95 / 2) * 9 / 16). The tangent is about 1.091, times 9/16
  // about 0.614, whose arc tangent is 31.55 degrees, and doubled that gives 63.09.
  const float vertical = progress::VerticalFieldOfView(95);
  EXPECT_NEAR(vertical, 63.09f, 0.01f);
  ASSERT_EQ(Ask("advance 1"), "ok");
  // The queries below name the Camera component without a path, so there must be just one for the
  // answer to be the player's.
  ASSERT_EQ(Ask("objects Camera"), "ok [\"/Player/Main Camera\"]") << "the player's is the only camera";
  const auto number = [&](const std::string& field) {
    const std::string got = Ask("get " + field);
    EXPECT_EQ(got.rfind("ok ", 0), 0u) << got;
    // The first three characters are "ok ". A shorter answer gives 0, because stof would throw on
    // an empty string.
    return got.size() > 3 ? std::stof(got.substr(3)) : 0.0f;
  };
  EXPECT_NEAR(number("FpsLook.normalFieldOfView"), vertical, 1e-3f);
  EXPECT_NEAR(number("Camera.fieldOfView"), vertical, 0.5f);
  ASSERT_EQ(Ask("scene 1"), "ok"); // a new scene gets the setting as it loads
  EXPECT_NEAR(number("FpsLook.normalFieldOfView"), vertical, 1e-3f);
  EXPECT_NEAR(progress::VerticalFieldOfView(90), 58.72f, 0.01f) << "the default";
  EXPECT_NEAR(progress::VerticalFieldOfView(60), 35.98f, 0.01f);
}

TEST_F(GameSettingsTest, VolumesScaleTheMixerAndMusicFollowsItsOwn) {
  ASSERT_EQ(Ask("scene 0"), "ok"); // the menu music plays
  const float full = LoudestOver(30);
  // Without audible music at full volume, the checks for silence below would pass without proving
  // anything.
  ASSERT_GT(full, 0.01f);
  Settings().Set("MusicVolume", 0);
  EXPECT_FLOAT_EQ(LoudestOver(30), 0.0f) << "only music plays, and it is at 0";
  // Music goes back to full first, so the next silence is due to the master volume alone.
  Settings().Set("MusicVolume", 1);
  Settings().Set("MasterVolume", 0);
  EXPECT_FLOAT_EQ(LoudestOver(30), 0.0f);
  Settings().Set("MasterVolume", 0.5f);
  const float half = LoudestOver(30);
  EXPECT_GT(half, 0.0f);
  // The two measurements cover different stretches of the music, so the peak is not expected to be
  // exactly half; three quarters leaves room for that.
  EXPECT_LT(half, full * 0.75f);
  // An effect at 0 is silent and not recorded; music is untouched by the effects volume.
  Settings().Set("EffectsVolume", 0);
  // The latest entry of the audio log is compared before and after the button's sound, which would
  // have changed it had it been recorded.
  const std::string before = Ask("audio.last 1");
  ASSERT_EQ(Ask("call MainMenu.Btn_Sound"), "ok");
  Ask("frames 2");
  EXPECT_EQ(Ask("audio.last 1"), before);
  EXPECT_GT(LoudestOver(30), 0.0f);
}

TEST_F(GameSettingsTest, MusicAndSoundSwitchedInALevelActAtOnce) {
  PlayLevel(0);
  ASSERT_EQ(Ask("frames 2"), "ok");
  auto* music = engine().scene().Find("Game_Manager")->GetComponent<sp::AudioSource>();
  ASSERT_TRUE(music->isPlaying());
  Settings().Set("Music", 0);
  // No frame runs between the change and this check, so Set itself must stop the music. The same
  // holds for the three switches below.
  EXPECT_FALSE(music->isPlaying());
  EXPECT_EQ(Ask("pref.get Music"), "ok {\"int\":0}");
  Settings().Set("Music", 1);
  EXPECT_TRUE(music->isPlaying());
  Settings().Set("Sound", 0);
  EXPECT_EQ(Audio().ActiveListener(), nullptr) << "nothing is heard";
  Settings().Set("Sound", 1);
  EXPECT_NE(Audio().ActiveListener(), nullptr);
}

TEST_F(GameSettingsTest, TouchControlsHideButNotThePauseButton) {
  PlayLevel(0);
  Settings().Set("ShowTouchControls", 0);
  // Scene 1 is loaded halfway through to show that a level built after the change hides the
  // controls too.
  Expect({
      {"active.self /GameUI/InGameGUI/Fire", "ok false"},
      {"active.self /GameUI/InGameGUI/MoveStick", "ok false"},
      {"active.self /GameUI/InGameGUI/Pause", "ok true"},
      {"scene 1", "ok"},
      {"active.self /GameUI/InGameGUI/Fire", "ok false"},
  });
  // Switching them on again must work in the level already running, without a reload.
  Settings().Set("ShowTouchControls", 1);
  EXPECT_EQ(Ask("active.self /GameUI/InGameGUI/Fire"), "ok true");
}

TEST_F(GameSettingsTest, ABindingTakenFromAnotherActionIsNamedMovedAndSaved) {
  const auto jump = ActionSlot("Jump");
  const auto r = *sp::ParseInputSource("key:R");
  // Clash only reports which slot holds the source; nothing moves until Bind is called.
  const auto clash = Settings().Clash(jump, r);
  ASSERT_TRUE(clash.has_value());
  EXPECT_EQ(GameSettings::SlotLabel(*clash), "Reload");
  EXPECT_FALSE(Settings().Clash(jump, *sp::ParseInputSource("key:F")).has_value());

  // Bind takes R away from Reload, which keeps its pad button, and puts it at the end of Jump's
  // list in place of the old key.
  Settings().Bind(jump, r);
  EXPECT_EQ(Bound("Jump"), (std::vector<std::string>{"pad:a", "key:R"}))
      << "the key replaces Space; the pad button stays";
  EXPECT_EQ(Bound("Reload"), (std::vector<std::string>{"pad:x"}));
  // A real key event shows that live input follows the new table, not just the listing. The key is
  // released afterwards so that it does not stay held.
  Input().HandleEvent(sptest::Key(SDL_SCANCODE_R, true));
  Ask("frames 1");
  EXPECT_TRUE(Input().WasPressed("Jump"));
  EXPECT_FALSE(Input().WasPressed("Reload"));
  Input().HandleEvent(sptest::Key(SDL_SCANCODE_R, false));

  // A controller button replaces only the controller binding.
  Settings().Bind(jump, *sp::ParseInputSource("pad:y"));
  EXPECT_EQ(Bound("Jump"), (std::vector<std::string>{"key:R", "pad:y"}));
  EXPECT_EQ(Bound("NextWeapon"), (std::vector<std::string>{"key:Q", "wheel:Down"}));

  // The file is read while the game is still running, so the bindings must have been written by
  // Bind and not at shutdown.
  std::ifstream file(Settings().bindingsFile());
  std::stringstream text;
  text << file.rdbuf();
  // The result holds either the bindings or something else in their place, so its type tells
  // whether the text could be read.
  auto saved = sp::InputBindings::FromJson(text.str());
  ASSERT_TRUE(std::holds_alternative<sp::InputBindings>(saved)) << text.str();
  Restart();
  EXPECT_EQ(Bound("Jump"), (std::vector<std::string>{"key:R", "pad:y"})) << "input.json keeps them";
  EXPECT_EQ(Bound("Reload"), (std::vector<std::string>{"pad:x"}));
}

TEST_F(GameSettingsTest, ResetBringsBackEveryDefaultButLeavesMusicAndSound) {
  ASSERT_EQ(Ask("scene 0"), "ok");
  ASSERT_EQ(Ask("call MainMenu.Music_OnBtn"), "ok"); // music off, the menu's own way
  Settings().Set("FieldOfView", 100);
  Settings().Set("EffectsVolume", 0.2f);
  // The bindings have to differ from the defaults first, or the comparison after the reset would
  // prove nothing.
  Settings().Bind(ActionSlot("Fire"), *sp::ParseInputSource("key:F"));
  Settings().ResetToDefaults();
  EXPECT_FLOAT_EQ(Settings().Get("FieldOfView"), 90);
  EXPECT_FLOAT_EQ(Settings().Get("EffectsVolume"), 1);
  EXPECT_FLOAT_EQ(Audio().effectsVolume(), 1);
  // Comparing the JSON texts covers all the bindings in one check, along with the input settings
  // stored beside them.
  EXPECT_EQ(Input().bindings().ToJson(), sp::InputBindings::Defaults().ToJson());
  // Music has a default of 1, so a 0 here means that the reset left the player's switch alone.
  EXPECT_EQ(Ask("pref.get Music"), "ok {\"int\":0}");
  Restart();
  EXPECT_EQ(Input().bindings().ToJson(), sp::InputBindings::Defaults().ToJson()) << "the reset was saved";
}

TEST_F(GameSettingsTest, AnOldInputFilesSensitivityCarriesOver) {
  // The game is closed before the file is put in place, so the old one cannot write over it.
  // Restart resets both pointers again, which does nothing when they are empty.
  console_.reset();
  game_.reset();
  sp::InputBindings old = sp::InputBindings::Defaults();
  old.settings.mouseSensitivity = 0.5f;
  old.settings.invertY = true;
  std::filesystem::create_directories(dir_->path() / "data");
  // The stream is a temporary and closes at the end of this statement, so the file is complete
  // before Restart reads it.
  std::ofstream(dir_->path() / "data" / "input.json") << old.ToJson();
  Restart();
  // This test never sets a preference, so both values can only have come from the input file.
  EXPECT_FLOAT_EQ(Settings().Get("MouseSensitivity"), 0.5f);
  EXPECT_FLOAT_EQ(Settings().Get("InvertY"), 1);
  EXPECT_FLOAT_EQ(Input().bindings().settings.mouseSensitivity, 0.5f);
}

} // namespace

namespace {

TEST_F(GameSettingsTest, TheCrosshairTakesItsStyleSizeColourAndOpacityFromTheSettings) {
  PlayLevel(0);
  auto* cross = engine().scene().FindObjectOfType<sp::fps::Crosshair>();
  ASSERT_NE(cross, nullptr);
  // All four values differ from the defaults, and the crosshair is checked before any frame runs,
  // so Set must hand them over directly.
  Settings().Set("CrosshairStyle", 2);
  Settings().Set("CrosshairSize", 1.5f);
  Settings().Set("CrosshairColor", 1);
  Settings().Set("CrosshairOpacity", 0.5f);
  EXPECT_EQ(cross->style, sp::fps::CrosshairStyle::CrossAndDot);
  EXPECT_FLOAT_EQ(cross->size, 1.5f);
  EXPECT_FLOAT_EQ(cross->color.g, progress::kCrosshairColors[1].g);
  EXPECT_FLOAT_EQ(cross->opacity, 0.5f);
  ASSERT_EQ(Ask("frames 2"), "ok");
  ASSERT_EQ(Ask("call UI_Manager.Hide_Tutorial"), "ok");
  ASSERT_EQ(Ask("frames 2"), "ok");
  EXPECT_EQ(Ask("active /PlayerHUD/Crosshair/Dot"), "ok true") << "the dot shows with this style";
  EXPECT_EQ(Ask("active /PlayerHUD/Crosshair/Up"), "ok true");
  // The arms of the cross are switched only as frames run, unlike the style value itself, so two
  // frames pass before the look.
  Settings().Set("CrosshairStyle", 1);
  ASSERT_EQ(Ask("frames 2"), "ok");
  EXPECT_EQ(Ask("active /PlayerHUD/Crosshair/Up"), "ok false") << "a dot alone";
  // The gap opens as the player walks and closes when it stops.
  const float resting = cross->Opening();
  auto* motor = engine().scene().Find("Player")->GetComponent<sp::fps::CharacterMotor>();
  ASSERT_NE(motor, nullptr);
  // A running motor could overwrite the velocity set here, and the crosshair's gap depends on that
  // velocity.
  motor->SetEnabled(false); // the test moves it by hand
  motor->velocity = {5, 0, 0};
  // The gap moves over several frames: 20 are given to widen it by more than 4, and 60 to bring it
  // back below 0.5.
  ASSERT_EQ(Ask("frames 20"), "ok");
  EXPECT_GT(cross->Opening(), resting + 4.0f);
  motor->velocity = {0, 0, 0};
  ASSERT_EQ(Ask("frames 60"), "ok");
  EXPECT_LT(cross->Opening(), 0.5f);
}

} // namespace
