/*
 * Carries player settings from the preference store to the input, audio, rendering and scene
 * objects that use them, and edits the input bindings. Set writes one value and then runs Apply,
 * which reads the settings back and pushes them out again, so the store is the one source and a
 * missing system is simply skipped. Music and Sound need an extra step inside a level, and window
 * settings go out through the display sink. Binding changes are made on a copy, handed to the
 * input system as a whole, applied and then saved to disk.
 */
#include "frontend/GameSettings.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>

#include "audio/AudioListener.hpp"
#include "audio/AudioSource.hpp"
#include "audio/AudioSystem.hpp"
#include "core/DebugLog.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "fps/Crosshair.hpp"
#include "fps/FirstPersonLook.hpp"
#include "input/InputSystem.hpp"
#include "level/Game_Manager.hpp"
#include "level/UI_Manager.hpp"
#include "render/Renderer.hpp"
#include "store/Prefs.hpp"

namespace frontend {

namespace {
// The in-level controls that stay whatever the touch-controls setting says.

bool IsPadSource(const sp::InputSource& s) {
  return s.device == sp::InputDevice::PadButton || s.device == sp::InputDevice::PadAxis;
}

// Returns a reference into the given bindings, so they must outlive it, and edits to a copy take
// effect only once that copy is passed to SetBindings. An action index of 0 or more wins;
// otherwise the axis index must be valid.
std::vector<sp::InputSource>& SourcesOf(sp::InputBindings& b, const GameSettings::Slot& slot) {
  if (slot.action >= 0) return b.actions[static_cast<std::size_t>(slot.action)];
  auto& axis = b.axes[static_cast<std::size_t>(slot.axis)];
  return slot.positive ? axis.positive : axis.negative;
}

// The direction matters only for axes: two slots with the same action are equal whatever their
// positive flag says.
bool SameSlot(const GameSettings::Slot& a, const GameSettings::Slot& b) {
  return a.action == b.action && a.axis == b.axis && (a.action >= 0 || a.positive == b.positive);
}
} // namespace

GameSettings::GameSettings(sp::Engine& engine) : engine_(engine) {
  // Without a data folder the path stays empty, which SaveBindings takes as nothing to write.
  if (!engine.config().dataDir.empty()) bindingsFile_ = engine.config().dataDir / sp::InputBindings::kFileName;
  // A sensitivity or invert set by hand in input.json before these settings existed carries over.
  if (auto* input = engine.System<sp::InputSystem>()) {
    const sp::InputSettings& s = input->bindings().settings;
    if (!sp::Prefs::HasKey(progress::MouseSensitivity.name) && s.mouseSensitivity != progress::MouseSensitivity.def)
      progress::WriteSetting(*progress::FindSetting(progress::MouseSensitivity.name), s.mouseSensitivity);
    if (!sp::Prefs::HasKey(progress::InvertY.name) && s.invertY)
      progress::WriteSetting(*progress::FindSetting(progress::InvertY.name), 1);
  }
  // A touch screen shows its on-screen controls from the first start, and the setting says so.
  if (!sp::Prefs::HasKey(progress::ShowTouchControls.name) && sp::InputSystem::HasTouchScreen())
    progress::WriteSetting(*progress::FindSetting(progress::ShowTouchControls.name), 1);
}

GameSettings* GameSettings::Of(sp::Engine& engine) { return engine.System<GameSettings>(); }

float GameSettings::Get(std::string_view key) const {
  if (key == progress::GraphicsQuality.name)
    if (const auto* renderer = engine_.System<sp::Renderer>())
      return static_cast<float>(static_cast<int>(renderer->Quality()));
  // Also reached for the graphics quality when there is no renderer, which then answers the stored
  // value. An unknown key gives 0.
  const progress::Setting* s = progress::FindSetting(key);
  return s ? progress::ReadSetting(*s) : 0.0f;
}

std::optional<float> GameSettings::Set(std::string_view key, float value) {
  const progress::Setting* s = progress::FindSetting(key);
  if (!s) return std::nullopt;
  const bool display =
      key == progress::Fullscreen.name || key == progress::WindowSize.name || key == progress::Vsync.name;
  // The value must be stored before Apply, because Apply takes its values from the store and not
  // from this argument.
  const float stored = progress::WriteSetting(*s, value);
  // This has to come before Apply, which hands the override to the renderer; left in place, it
  // would still win over the new pick.
  if (key == progress::GraphicsQuality.name) qualityOverride_.reset(); // the player's pick wins from now on
  Apply();
  if (key == progress::Music.name || key == progress::Sound.name) ApplySwitchInLevel(key, stored >= 0.5f);
  if (display && displaySink_) displaySink_(StoredDisplay());
  return stored;
}

GameSettings::Display GameSettings::StoredDisplay() {
  Display d;
  d.fullscreen = progress::ReadSetting(*progress::FindSetting(progress::Fullscreen.name)) >= 0.5f;
  // The stored number is an index into kWindowSizes, so the setting's range has to match the
  // length of that table.
  const auto size = static_cast<std::size_t>(progress::ReadSetting(*progress::FindSetting(progress::WindowSize.name)));
  d.width = progress::kWindowSizes[size].width;
  d.height = progress::kWindowSizes[size].height;
  d.vsync = progress::ReadSetting(*progress::FindSetting(progress::Vsync.name)) >= 0.5f;
  return d;
}

void GameSettings::Apply() {
  if (auto* input = engine_.System<sp::InputSystem>()) {
    input->SetMouseSensitivity(Get(progress::MouseSensitivity.name));
    input->SetInvertY(Get(progress::InvertY.name) >= 0.5f);
  }
  if (auto* audio = engine_.System<sp::AudioSystem>())
    audio->SetVolumes(Get(progress::MasterVolume.name), Get(progress::MusicVolume.name),
                      Get(progress::EffectsVolume.name));
  const float fov = progress::VerticalFieldOfView(Get(progress::FieldOfView.name));
  for (sp::fps::FirstPersonLook* look : engine_.scene().FindObjectsOfType<sp::fps::FirstPersonLook>())
    look->normalFieldOfView = fov;
  for (sp::fps::Crosshair* cross : engine_.scene().FindObjectsOfType<sp::fps::Crosshair>()) {
    const auto style = static_cast<std::size_t>(Get(progress::CrosshairStyle.name));
    const auto color = static_cast<std::size_t>(Get(progress::CrosshairColor.name));
    // Both indices are capped before use: a style of 7 becomes 2, and a color past the end becomes
    // the last entry of the table.
    cross->style = static_cast<sp::fps::CrosshairStyle>(std::min<std::size_t>(style, 2));
    cross->size = Get(progress::CrosshairSize.name);
    const auto& c = progress::kCrosshairColors[std::min(color, progress::kCrosshairColors.size() - 1)];
    cross->color = {c.r, c.g, c.b, 1.0f};
    cross->opacity = Get(progress::CrosshairOpacity.name);
  }
  if (auto* renderer = engine_.System<sp::Renderer>()) {
    renderer->SetQualityOverride(qualityOverride_);
    // The choice stays empty until the player has stored one, leaving the renderer to its own
    // pick. It is read from the store and not through Get, since Get answers the level drawn now
    // and would turn that automatic pick into a player's choice.
    std::optional<sp::RenderQuality> choice;
    if (sp::Prefs::HasKey(progress::GraphicsQuality.name))
      choice = static_cast<sp::RenderQuality>(
          static_cast<int>(progress::ReadSetting(*progress::FindSetting(progress::GraphicsQuality.name))));
    renderer->SetQualityChoice(choice);
  }
  // The touch controls follow their setting themselves (player::TouchControlsSwitch).
}

void GameSettings::SceneLoaded(sp::Scene&) { Apply(); }

void GameSettings::ApplySwitchInLevel(std::string_view key, bool on) {
  // The menu switches its own music and clicks (MainMenu); a level reads both at its start,
  // so a change from its pause screen is put to work here.
  if (!level::UI_Manager::Instance) return;
  if (key == progress::Music.name) {
    if (level::Game_Manager* manager = level::Game_Manager::Instance.Get())
      if (auto* music = manager->gameObject().GetComponent<sp::AudioSource>()) {
        // Play is called only when the music is silent, so switching on what already plays does
        // not restart the track.
        if (!on) music->Stop();
        else if (!music->isPlaying()) music->Play();
      }
  } else {
    // Set calls this for Music and Sound alone, so this branch is Sound. It works on the
    // listeners, not on the single sources.
    for (sp::AudioListener* ears : engine_.scene().FindObjectsOfType<sp::AudioListener>()) ears->SetEnabled(on);
  }
}

const std::vector<GameSettings::Slot>& GameSettings::Slots() {
  // Built once, on the first call, and then shared. The order is forward, backward, left, right,
  // which is why MoveX lists its negative side first, followed by the actions in the order of
  // kActions.
  static const std::vector<Slot> slots = [] {
    std::vector<Slot> out;
    const int moveY = sp::InputBindings::AxisIndex("MoveY");
    const int moveX = sp::InputBindings::AxisIndex("MoveX");
    out.push_back({-1, moveY, true});
    out.push_back({-1, moveY, false});
    out.push_back({-1, moveX, false});
    out.push_back({-1, moveX, true});
    for (std::size_t i = 0; i < sp::InputBindings::kActions.size(); ++i) out.push_back({static_cast<int>(i), -1, true});
    return out;
  }();
  return slots;
}

std::string GameSettings::SlotLabel(const Slot& slot) {
  if (slot.action >= 0) {
    static const char* const kNames[] = {
        "Fire",  "Zoom", "Reload",          "Crouch",   "Run",      "Next weapon", "Grenade",  "Health pack",
        "Pause", "Jump", "Previous weapon", "Weapon 1", "Weapon 2", "Weapon 3",    "Weapon 4", "Weapon 5"};
    // Labels are matched to actions by position. The assertion catches a differing count but not a
    // differing order, so a reordered kActions needs the same change here.
    static_assert(std::size(kNames) == sp::InputBindings::kActions.size());
    return kNames[slot.action];
  }
  if (sp::InputBindings::kAxes[static_cast<std::size_t>(slot.axis)] == "MoveY")
    return slot.positive ? "Forward" : "Backward";
  return slot.positive ? "Strafe right" : "Strafe left";
}

std::vector<sp::InputSource> GameSettings::Sources(const Slot& slot) const {
  auto* input = engine_.System<sp::InputSystem>();
  if (!input) return {};
  // SourcesOf needs bindings it may change, so it is given a local copy, and the caller receives
  // its own list.
  sp::InputBindings b = input->bindings();
  return SourcesOf(b, slot);
}

std::optional<GameSettings::Slot> GameSettings::Clash(const Slot& slot, const sp::InputSource& source) const {
  auto* input = engine_.System<sp::InputSystem>();
  if (!input) return std::nullopt;
  sp::InputBindings b = input->bindings();
  for (const Slot& other : Slots()) {
    // The slot itself is skipped, so choosing an input it already has is no clash. Among several
    // others, the first in the order of Slots is reported.
    if (SameSlot(other, slot)) continue;
    for (const sp::InputSource& s : SourcesOf(b, other))
      if (s == source) return other;
  }
  return std::nullopt;
}

void GameSettings::Bind(const Slot& slot, const sp::InputSource& source) {
  auto* input = engine_.System<sp::InputSystem>();
  if (!input) return;
  // All edits are made on this copy, so the input system gets the finished result in one step. If
  // Reload holds a key and a controller button, binding another key replaces the old key and
  // leaves the button alone.
  sp::InputBindings b = input->bindings();
  // The clash is resolved by taking the input away from the other slot.
  for (const Slot& other : Slots())
    if (!SameSlot(other, slot)) std::erase(SourcesOf(b, other), source);
  auto& mine = SourcesOf(b, slot);
  // One key (or mouse input) and one controller input per slot; the new one replaces its kind.
  std::erase_if(mine, [&](const sp::InputSource& s) { return IsPadSource(s) == IsPadSource(source); });
  mine.push_back(source);
  input->SetBindings(b);
  Apply();
  // The bindings object also carries mouse sensitivity and invert, so Apply runs after the swap to
  // set the stored values again, and what the input system then holds is saved, not the local
  // copy.
  SaveBindings(input->bindings());
}

void GameSettings::ResetToDefaults() {
  // The defaults go into the store first, so that the Apply below picks them up.
  for (const progress::Setting& s : progress::kSettings)
    if (s.key != progress::Music.name && s.key != progress::Sound.name) progress::WriteSetting(s, s.def);
  if (auto* input = engine_.System<sp::InputSystem>()) {
    input->SetBindings(sp::InputBindings::Defaults());
    Apply();
    SaveBindings(input->bindings());
  } else {
    // Without an input system there are no bindings to reset or save, but the other settings still
    // have to take effect.
    Apply();
  }
  // The sink is told in any case, without checking whether a window setting really changed.
  if (displaySink_) displaySink_(StoredDisplay());
}

void GameSettings::SaveBindings(const sp::InputBindings& bindings) {
  if (bindingsFile_.empty()) return;
  std::error_code ec;
  // The error code keeps a failure from throwing. It is not looked at here, since a missing folder
  // shows up when the file below cannot be written.
  std::filesystem::create_directories(bindingsFile_.parent_path(), ec);
  // Written beside and renamed over, so a crash mid-write never leaves half a file.
  const auto temp = bindingsFile_.string() + ".new";
  {
    // The enclosing block closes the stream before the rename, so the buffered text has been
    // handed over and the file is no longer open. A failed write returns early and leaves the
    // previous bindings file as it was.
    std::ofstream out(temp, std::ios::trunc);
    out << bindings.ToJson();
    if (!out) {
      sp::LogError("settings: cannot write {}", temp);
      return;
    }
  }
  std::filesystem::rename(temp, bindingsFile_, ec);
  if (ec) sp::LogError("settings: cannot save the bindings to {}: {}", bindingsFile_.string(), ec.message());
}

} // namespace frontend
