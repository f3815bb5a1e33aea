#pragma once
// Every setting of the settings screen with its store key, default and range: the one place
// that names them. Bindings are not here; they live in input.json (see InputBindings). Music
// and Sound are the menu's own switches and keep their keys (see ProgressKeys.hpp).

#include <array>
#include <span>
#include <string_view>

#include "progress/ProgressKeys.hpp"

namespace progress {

// Degrees of look per mouse pixel.
inline constexpr FloatKey MouseSensitivity{"MouseSensitivity", 0.15f};
// 1 = pushing the mouse or stick up looks down.
inline constexpr IntKey InvertY{"InvertY", 0};
// Field of view of the player's camera when not zoomed, in degrees across a 16:9 view (how
// players quote it); the camera keeps the matching vertical angle at every window shape, so a
// wider window sees more at the sides. 90 across is 58.7 degrees up and down.
inline constexpr FloatKey FieldOfView{"FieldOfView", 90.0f};
// The camera's vertical field of view for a field of view across a 16:9 view.
[[nodiscard]] float VerticalFieldOfView(float degreesAcross);
// Loudness of everything, 0..1.
inline constexpr FloatKey MasterVolume{"MasterVolume", 1.0f};
// Loudness of the music, 0..1, under the master volume.
inline constexpr FloatKey MusicVolume{"MusicVolume", 1.0f};
// Loudness of the sound effects, 0..1, under the master volume.
inline constexpr FloatKey EffectsVolume{"EffectsVolume", 1.0f};
// 1 = the window covers the screen.
inline constexpr IntKey Fullscreen{"Fullscreen", 0};
// Index into kWindowSizes of the window's size when not fullscreen.
inline constexpr IntKey WindowSize{"WindowSize", 0};
// 1 = frames wait for the screen's refresh.
inline constexpr IntKey Vsync{"Vsync", 1};
// 1 = the on-screen buttons and stick show in a level (touch screens, and mouse players who
// like them). Off on a computer; a first start on a device with a touch screen turns it on.
inline constexpr IntKey ShowTouchControls{"ShowTouchControls", 0};
// The crosshair's look: style (0 cross, 1 dot, 2 cross and dot), size (a scale), colour (an
// index into kCrosshairColors) and opacity (0..1).
inline constexpr IntKey CrosshairStyle{"CrosshairStyle", 0};
inline constexpr FloatKey CrosshairSize{"CrosshairSize", 1.0f};
inline constexpr IntKey CrosshairColor{"CrosshairColor", 0};
inline constexpr FloatKey CrosshairOpacity{"CrosshairOpacity", 0.9f};
// The crosshair styles and colours the settings offer, by name.
inline constexpr std::array<std::string_view, 3> kCrosshairStyles{"Cross", "Dot", "Cross and dot"};
struct CrosshairColorChoice {
  std::string_view name;
  float r, g, b;
};
inline constexpr std::array<CrosshairColorChoice, 5> kCrosshairColors{{{"White", 1.0f, 1.0f, 1.0f},
                                                                       {"Green", 0.35f, 1.0f, 0.35f},
                                                                       {"Yellow", 1.0f, 0.9f, 0.2f},
                                                                       {"Cyan", 0.3f, 0.95f, 1.0f},
                                                                       {"Red", 1.0f, 0.3f, 0.25f}}};
// How much the renderer draws: 0 low, 1 medium, 2 high (names in kGraphicsQualities). Absent
// until the player picks one: then a software renderer starts at low, any other at high.
inline constexpr IntKey GraphicsQuality{"GraphicsQuality", 2};
inline constexpr std::array<std::string_view, 3> kGraphicsQualities{"Low", "Medium", "High"};
// 1 = a level pauses when the window loses focus or is minimised.
inline constexpr IntKey PauseOnFocusLoss{"PauseOnFocusLoss", 1};

// A window size the settings screen offers, in screen points.
struct WindowSizeChoice {
  int width;
  int height;
};
// The window sizes offered, smallest first; index 0 is the default.
inline constexpr std::array<WindowSizeChoice, 4> kWindowSizes{{{1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}}};

// How the settings screen shows a setting.
enum class SettingKind {
  Toggle, // 0 or 1
  Slider, // a real number from min to max in steps
  Choice, // a whole number from min to max, each with its own label
};

// One row of the settings screen.
struct Setting {
  std::string_view key;   // the store key
  std::string_view label; // what the screen calls it
  SettingKind kind;
  bool isFloat; // stored as a float (else an int)
  float def;    // the fresh-install value
  float min;
  float max;
  float step; // one press of left or right
};

// Every setting in the order the screen shows them.
inline constexpr std::array<Setting, 18> kSettings{{
    {MouseSensitivity.name, "Mouse sensitivity", SettingKind::Slider, true, MouseSensitivity.def, 0.02f, 1.0f, 0.01f},
    {InvertY.name, "Invert Y", SettingKind::Toggle, false, 0, 0, 1, 1},
    {FieldOfView.name, "Field of view", SettingKind::Slider, true, FieldOfView.def, 60.0f, 110.0f, 5.0f},
    {CrosshairStyle.name, "Crosshair", SettingKind::Choice, false, 0, 0,
     static_cast<float>(kCrosshairStyles.size() - 1), 1},
    {CrosshairSize.name, "Crosshair size", SettingKind::Slider, true, CrosshairSize.def, 0.5f, 2.0f, 0.1f},
    {CrosshairColor.name, "Crosshair colour", SettingKind::Choice, false, 0, 0,
     static_cast<float>(kCrosshairColors.size() - 1), 1},
    {CrosshairOpacity.name, "Crosshair opacity", SettingKind::Slider, true, CrosshairOpacity.def, 0.2f, 1.0f, 0.1f},
    {MasterVolume.name, "Master volume", SettingKind::Slider, true, MasterVolume.def, 0.0f, 1.0f, 0.05f},
    {Music.name, "Music", SettingKind::Toggle, false, static_cast<float>(Music.def), 0, 1, 1},
    {MusicVolume.name, "Music volume", SettingKind::Slider, true, MusicVolume.def, 0.0f, 1.0f, 0.05f},
    {Sound.name, "Sound", SettingKind::Toggle, false, static_cast<float>(Sound.def), 0, 1, 1},
    {EffectsVolume.name, "Effects volume", SettingKind::Slider, true, EffectsVolume.def, 0.0f, 1.0f, 0.05f},
    {Fullscreen.name, "Fullscreen", SettingKind::Toggle, false, 0, 0, 1, 1},
    {WindowSize.name, "Window size", SettingKind::Choice, false, 0, 0, static_cast<float>(kWindowSizes.size() - 1), 1},
    {Vsync.name, "Vsync", SettingKind::Toggle, false, 1, 0, 1, 1},
    {GraphicsQuality.name, "Graphics quality", SettingKind::Choice, false, static_cast<float>(GraphicsQuality.def), 0,
     static_cast<float>(kGraphicsQualities.size() - 1), 1},
    {ShowTouchControls.name, "Show touch controls", SettingKind::Toggle, false, 0, 0, 1, 1},
    {PauseOnFocusLoss.name, "Pause on focus loss", SettingKind::Toggle, false, 1, 0, 1, 1},
}};

// The setting stored under `key`, or null.
[[nodiscard]] const Setting* FindSetting(std::string_view key);
// The stored value clamped to the setting's range, or its default when absent.
[[nodiscard]] float ReadSetting(const Setting& setting);
// Store the value, clamped to the range and snapped to a whole number for int settings.
// Answers the value stored.
float WriteSetting(const Setting& setting, float value);

} // namespace progress
