#include "progress/SettingKeys.hpp"

#include <algorithm>
#include <cmath>

#include "store/Prefs.hpp"

namespace progress {

const Setting* FindSetting(std::string_view key) {
  for (const Setting& s : kSettings)
    if (s.key == key) return &s;
  return nullptr;
}

float ReadSetting(const Setting& setting) {
  const float v = setting.isFloat ? sp::Prefs::GetFloat(setting.key, setting.def)
                                  : static_cast<float>(sp::Prefs::GetInt(setting.key, static_cast<int>(setting.def)));
  // A value written by hand or by an older build may be out of range or not a number.
  if (!std::isfinite(v)) return setting.def;
  return std::clamp(v, setting.min, setting.max);
}

float VerticalFieldOfView(float degreesAcross) {
  constexpr double kPi = 3.14159265358979323846;
  const double across = std::clamp<double>(degreesAcross, 1.0, 179.0) * kPi / 180.0;
  return static_cast<float>(2.0 * std::atan(std::tan(across / 2.0) * 9.0 / 16.0) * 180.0 / kPi);
}

float WriteSetting(const Setting& setting, float value) {
  if (!std::isfinite(value)) value = setting.def;
  value = std::clamp(value, setting.min, setting.max);
  if (setting.isFloat) {
    sp::Prefs::SetFloat(setting.key, value);
    return value;
  }
  const int whole = static_cast<int>(std::lround(value));
  // Through Write, so whoever follows the key (OnChange) hears of it.
  Write(IntKey{setting.key, static_cast<int>(setting.def)}, whole);
  return static_cast<float>(whole);
}

} // namespace progress
