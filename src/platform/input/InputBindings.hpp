#pragma once
// Which physical inputs drive each of the game's actions and axes, and the feel settings of
// looking around. Kept in `input.json` under the data folder; the file is written with the
// defaults on the first run. A file that cannot be used is named in one log line and left
// untouched, and the defaults apply for that run.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "input/InputSource.hpp"

namespace sp {

// Keys (or buttons) that push an axis one way or the other, and analog sources added to them.
struct AxisBinding {
  std::vector<InputSource> positive;
  std::vector<InputSource> negative;
  std::vector<InputSource> analog; // controller axes only
};

// How looking around and the controller feel.
struct InputSettings {
  float mouseSensitivity = 0.15f; // degrees of look per mouse pixel
  bool invertY = false;           // pushing up (mouse or stick) looks down
  float stickLookRate = 180.0f;   // degrees per second at full stick deflection
  float stickDeadZone = 0.2f;     // share of a stick's travel (radial) or a trigger's that reads as 0
  float triggerThreshold = 0.5f;  // an axis bound to an action presses it from this deflection
};

class InputBindings {
public:
  // The actions the game reads, in the order of `actions`.
  static constexpr std::array<std::string_view, 16> kActions = {
      "Fire",  "Zoom", "Reload",     "Crouch",  "Run",     "NextWeapon", "Grenade", "HealthPack",
      "Pause", "Jump", "PrevWeapon", "Weapon1", "Weapon2", "Weapon3",    "Weapon4", "Weapon5"};
  // The axes the game reads, in the order of `axes`: strafe right, move forward, look right, look up.
  static constexpr std::array<std::string_view, 4> kAxes = {"MoveX", "MoveY", "LookX", "LookY"};
  // The file name under the data folder.
  static constexpr const char* kFileName = "input.json";

  // Index of the action in kActions, or -1.
  [[nodiscard]] static int ActionIndex(std::string_view name);
  // Index of the axis in kAxes, or -1.
  [[nodiscard]] static int AxisIndex(std::string_view name);

  // Keyboard and mouse plus a standard controller layout.
  [[nodiscard]] static InputBindings Defaults();
  // Bindings from the text of a bindings file; actions and axes it leaves out keep their
  // defaults. Answers an error naming the place ("line 3, column 7", "actions.Fire[1]").
  [[nodiscard]] static std::variant<InputBindings, std::string> FromJson(std::string_view text);
  // The text of a bindings file (FromJson reads it back to equal bindings).
  [[nodiscard]] std::string ToJson() const;
  // Read `file`; write the defaults there when it is absent. Never throws; problems are logged.
  [[nodiscard]] static InputBindings LoadOrCreate(const std::filesystem::path& file);

  std::array<std::vector<InputSource>, kActions.size()> actions;
  std::array<AxisBinding, kAxes.size()> axes;
  InputSettings settings;
};

} // namespace sp
