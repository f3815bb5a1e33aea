#pragma once
// The player's settings put to work: every value of the settings table (progress/SettingKeys)
// is read from the store and applied to the engine at start, at every scene load and at once
// when changed; key and controller bindings are changed here too and kept in input.json.
// The window's own settings (fullscreen, size, vsync) go to whoever drives the window.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/EngineSystem.hpp"
#include "input/InputBindings.hpp"
#include "progress/SettingKeys.hpp"
#include "render/RenderQuality.hpp"

namespace sp {
class Engine;
}

namespace frontend {

class GameSettings final : public sp::EngineSystem {
public:
  // What the window should look like now.
  struct Display {
    bool fullscreen = false;
    int width = 1280;
    int height = 720;
    bool vsync = true;
  };

  explicit GameSettings(sp::Engine& engine);

  // The engine's settings system, or null when the game has none (tests of single systems).
  [[nodiscard]] static GameSettings* Of(sp::Engine& engine);

  // The stored value of the setting (its default when absent), clamped to its range. The
  // graphics quality answers the level drawn now (the renderer's own pick, or the one given on
  // the command line) while a renderer exists.
  [[nodiscard]] float Get(std::string_view key) const;
  // A quality for this run that wins over the stored one until the player changes it (--quality).
  void SetQualityOverride(std::optional<sp::RenderQuality> quality) { qualityOverride_ = quality; }
  // Store and apply at once; answers the value stored (clamped, whole for int settings), or
  // nothing for an unknown key.
  std::optional<float> Set(std::string_view key, float value);
  // Put every setting to work now.
  void Apply();
  // The window's settings as stored.
  [[nodiscard]] static Display StoredDisplay();
  // Called with the window's settings whenever one of them changes.
  void SetDisplaySink(std::function<void(const Display&)> sink) { displaySink_ = std::move(sink); }

  // --- Bindings (input.json) ---
  // An action or axis direction that can be bound: "Fire", "MoveX+" (right), "MoveY-" (back).
  struct Slot {
    int action = -1; // index into InputBindings::kActions, or -1 for an axis direction
    int axis = -1;   // index into InputBindings::kAxes
    bool positive = true;
  };
  // Every slot the settings screen offers, in its order.
  [[nodiscard]] static const std::vector<Slot>& Slots();
  // The slot's name as shown ("Fire", "Move forward").
  [[nodiscard]] static std::string SlotLabel(const Slot& slot);
  // The sources bound to the slot now.
  [[nodiscard]] std::vector<sp::InputSource> Sources(const Slot& slot) const;
  // The slot other than `slot` that `source` is bound to, if any.
  [[nodiscard]] std::optional<Slot> Clash(const Slot& slot, const sp::InputSource& source) const;
  // Bind `source` to the slot in place of the slot's sources of the same kind (keyboard and
  // mouse, or controller), taking it away from any other slot; applied and saved at once.
  void Bind(const Slot& slot, const sp::InputSource& source);
  // Back to the default bindings and settings (Music and Sound are left as they are); saved.
  void ResetToDefaults();
  // Where the bindings are saved (empty: nowhere, as in tests without a data folder).
  [[nodiscard]] const std::filesystem::path& bindingsFile() const { return bindingsFile_; }

  // A new scene: its cameras and controls get the settings.
  void SceneLoaded(sp::Scene& scene) override;

private:
  void SaveBindings(const sp::InputBindings& bindings);
  // Music or Sound changed during a level: its music and its listener follow at once.
  void ApplySwitchInLevel(std::string_view key, bool on);

  sp::Engine& engine_;
  std::filesystem::path bindingsFile_;
  std::function<void(const Display&)> displaySink_;
  std::optional<sp::RenderQuality> qualityOverride_;
};

} // namespace frontend
