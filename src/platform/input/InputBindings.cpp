/*
 * Converts the input bindings to and from JSON text and supplies the built-in layout. LoadOrCreate
 * reads the file and hands its text to FromJson, which lays the entries over a copy of Defaults.
 * The helpers throw a BindingError naming the offending place, and FromJson turns it into a
 * returned message. One bad entry therefore rejects the whole text, and a half-applied set of
 * bindings never reaches the caller.
 */
#include "input/InputBindings.hpp"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "core/DebugLog.hpp"
#include "core/FileRead.hpp"
#include "core/JsonErrors.hpp"

namespace sp {

namespace {
using json = nlohmann::ordered_json;

// A bindings file is a few kilobytes; anything far larger is not one.
constexpr std::size_t kMaxFileBytes = 256 * 1024;

// Thrown inside FromJson with the place and problem; caught at its boundary.
struct BindingError {
  // The complete message, beginning with the place, such as `actions.Fire[1]: expected an input
  // name`.
  std::string message;
};

// For names fixed in the code only: each must be one ParseInputSource accepts, because the
// optional is dereferenced without a test. Names from a file go through ReadSources instead.
std::vector<InputSource> Sources(std::initializer_list<const char*> names) {
  std::vector<InputSource> out;
  for (const char* n : names) out.push_back(*ParseInputSource(n));
  return out;
}

json SourceList(const std::vector<InputSource>& sources) {
  json list = json::array();
  for (const InputSource& s : sources) list.push_back(InputSourceName(s));
  return list;
}

// Keeps the order of the list and any duplicates. An empty list is valid and leaves the action or
// axis part with no source.
std::vector<InputSource> ReadSources(const json& value, const std::string& place, bool analogOnly) {
  if (!value.is_array()) throw BindingError{place + ": expected a list of input names"};
  std::vector<InputSource> out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // Indices count from 0, so the third name under Fire is reported as `actions.Fire[2]`.
    const std::string at = fmt::format("{}[{}]", place, i);
    if (!value[i].is_string()) throw BindingError{at + ": expected an input name"};
    const std::string name = value[i].get<std::string>();
    const auto source = ParseInputSource(name);
    if (!source) throw BindingError{fmt::format("{}: unknown input name \"{}\"", at, name)};
    // A name can be valid and still be refused here: `key:W` parses, but a key has no deflection
    // to add to an axis.
    if (analogOnly && source->device != InputDevice::PadAxis)
      throw BindingError{fmt::format("{}: \"{}\" is not a controller axis", at, name)};
    out.push_back(*source);
  }
  return out;
}

float ReadNumber(const json& value, const std::string& place, float lo, float hi) {
  if (!value.is_number()) throw BindingError{place + ": expected a number"};
  const double v = value.get<double>();
  // Written as a negated range test so that a NaN, for which both comparisons are false, is
  // refused as well. The check is made on the double, before narrowing to float.
  if (!(v >= lo && v <= hi)) throw BindingError{fmt::format("{}: {} is outside {} to {}", place, v, lo, hi)};
  return static_cast<float>(v);
}

// Writes straight into `s`, so settings not mentioned keep their values. A throw halfway leaves
// earlier ones changed, which does no harm because FromJson then drops the whole object.
void ReadSettings(const json& value, InputSettings& s) {
  if (!value.is_object()) throw BindingError{"settings: expected an object"};
  for (const auto& [key, v] : value.items()) {
    const std::string at = "settings." + key;
    if (key == "mouseSensitivity") s.mouseSensitivity = ReadNumber(v, at, 0.0f, 100.0f);
    else if (key == "stickLookRate") s.stickLookRate = ReadNumber(v, at, 0.0f, 10000.0f);
    else if (key == "stickDeadZone") s.stickDeadZone = ReadNumber(v, at, 0.0f, 0.95f);
    else if (key == "triggerThreshold") s.triggerThreshold = ReadNumber(v, at, 0.05f, 1.0f);
    else if (key == "invertY") {
      if (!v.is_boolean()) throw BindingError{at + ": expected true or false"};
      s.invertY = v.get<bool>();
    } else {
      // An unknown key is an error rather than skipped, so a misspelt setting shows up in the log
      // instead of silently having no effect.
      throw BindingError{fmt::format("settings: unknown setting \"{}\"", key)};
    }
  }
}
} // namespace

// The match is exact, including case. The result also indexes `actions` and the per-action state
// in InputSystem, so the order of kActions ties them together.
int InputBindings::ActionIndex(std::string_view name) {
  for (std::size_t i = 0; i < kActions.size(); ++i)
    if (kActions[i] == name) return static_cast<int>(i);
  return -1;
}

int InputBindings::AxisIndex(std::string_view name) {
  for (std::size_t i = 0; i < kAxes.size(); ++i)
    if (kAxes[i] == name) return static_cast<int>(i);
  return -1;
}

InputBindings InputBindings::Defaults() {
  InputBindings b;
  // The name must be in kActions: the -1 for an unknown one would turn into a huge index in the
  // cast. A new default therefore needs its entry in kActions first.
  auto action = [&b](std::string_view name, std::initializer_list<const char*> sources) {
    b.actions[static_cast<std::size_t>(ActionIndex(name))] = Sources(sources);
  };
  action("Fire", {"mouse:Left", "pad:righttrigger"});
  action("Zoom", {"mouse:Right", "pad:lefttrigger"});
  action("Reload", {"key:R", "pad:x"});
  action("Crouch", {"key:C", "key:Left Ctrl", "pad:b"});
  action("Run", {"key:Left Shift", "pad:leftstick"});
  action("NextWeapon", {"key:Q", "wheel:Down", "pad:y"});
  action("PrevWeapon", {"wheel:Up"});
  // Number keys pick a weapon by its number in the game's list of weapons.
  action("Weapon1", {"key:1"});
  action("Weapon2", {"key:2"});
  action("Weapon3", {"key:3"});
  action("Weapon4", {"key:4"});
  action("Weapon5", {"key:5"});
  action("Grenade", {"key:G", "pad:rightshoulder"});
  action("HealthPack", {"key:H", "pad:leftshoulder"});
  action("Pause", {"key:Escape", "key:P", "pad:start"});
  action("Jump", {"key:Space", "pad:a"});
  // The same condition holds here for kAxes. All three parts are overwritten, so an axis driven by
  // the stick alone passes empty lists for the keys.
  auto axis = [&b](std::string_view name, std::initializer_list<const char*> positive,
                   std::initializer_list<const char*> negative, std::initializer_list<const char*> analog) {
    AxisBinding& a = b.axes[static_cast<std::size_t>(AxisIndex(name))];
    a.positive = Sources(positive);
    a.negative = Sources(negative);
    a.analog = Sources(analog);
  };
  // Controller y axes read positive downwards; forward and up are positive here.
  axis("MoveX", {"key:D", "key:Right"}, {"key:A", "key:Left"}, {"pad:leftx"});
  axis("MoveY", {"key:W", "key:Up"}, {"key:S", "key:Down"}, {"-pad:lefty"});
  axis("LookX", {}, {}, {"pad:rightx"});
  axis("LookY", {}, {}, {"-pad:righty"});
  return b;
}

// Writes every action and axis, even those without sources, so a reader of the file can see all
// the names there are. The ordered JSON type keeps them in the order of kActions and kAxes.
std::string InputBindings::ToJson() const {
  json doc;
  json& acts = doc["actions"] = json::object();
  for (std::size_t i = 0; i < kActions.size(); ++i) acts[std::string(kActions[i])] = SourceList(actions[i]);
  // `acts` must not be used from here on: the ordered object stores its members in a vector, and
  // inserting another may move them and leave the reference dangling. The same goes for `axs` once
  // the settings are added.
  json& axs = doc["axes"] = json::object();
  for (std::size_t i = 0; i < kAxes.size(); ++i) {
    axs[std::string(kAxes[i])] = {
        {"positive", SourceList(axes[i].positive)},
        {"negative", SourceList(axes[i].negative)},
        {"analog", SourceList(axes[i].analog)},
    };
  }
  // Floats are widened to double, so 0.2 appears as 0.20000000298023224; narrowing it on reading
  // gives the same float back.
  doc["settings"] = {
      {"mouseSensitivity", settings.mouseSensitivity}, {"invertY", settings.invertY},
      {"stickLookRate", settings.stickLookRate},       {"stickDeadZone", settings.stickDeadZone},
      {"triggerThreshold", settings.triggerThreshold},
  };
  return doc.dump(2) + "\n";
}

std::variant<InputBindings, std::string> InputBindings::FromJson(std::string_view text) {
  json doc;
  try {
    doc = json::parse(text.begin(), text.end());
  } catch (const json::exception& e) {
    // Syntax errors and numbers too large for any type (1e999) alike.
    return DescribeJsonError(text, e);
  }
  // Starting from the defaults is what lets a file name only the entries it wants to change.
  InputBindings b = Defaults();
  try {
    if (!doc.is_object()) throw BindingError{"top level: expected an object"};
    for (const auto& [key, value] : doc.items()) {
      if (key == "actions") {
        if (!value.is_object()) throw BindingError{"actions: expected an object"};
        for (const auto& [name, list] : value.items()) {
          const int index = ActionIndex(name);
          if (index < 0) throw BindingError{fmt::format("actions: unknown action \"{}\"", name)};
          // Replaces the default list instead of adding to it: `"Fire": ["key:F"]` drops the mouse
          // button and the trigger, and an empty list unbinds Fire.
          b.actions[static_cast<std::size_t>(index)] = ReadSources(list, "actions." + name, false);
        }
      } else if (key == "axes") {
        if (!value.is_object()) throw BindingError{"axes: expected an object"};
        for (const auto& [name, entry] : value.items()) {
          const int index = AxisIndex(name);
          if (index < 0) throw BindingError{fmt::format("axes: unknown axis \"{}\"", name)};
          const std::string at = "axes." + name;
          if (!entry.is_object()) throw BindingError{at + ": expected an object"};
          // Starts empty, not from the default axis. A MoveX entry with only `positive` thus loses
          // its default negative keys and its stick, whereas leaving MoveX out keeps all three.
          AxisBinding axis;
          for (const auto& [part, list] : entry.items()) {
            if (part == "positive") axis.positive = ReadSources(list, at + ".positive", false);
            else if (part == "negative") axis.negative = ReadSources(list, at + ".negative", false);
            else if (part == "analog") axis.analog = ReadSources(list, at + ".analog", true);
            else throw BindingError{fmt::format("{}: unknown part \"{}\"", at, part)};
          }
          b.axes[static_cast<std::size_t>(index)] = std::move(axis);
        }
      } else if (key == "settings") {
        ReadSettings(value, b.settings);
      } else {
        throw BindingError{fmt::format("top level: unknown entry \"{}\"", key)};
      }
    }
  } catch (const BindingError& e) {
    return e.message;
  } catch (const json::exception& e) {
    // Catches what the JSON library itself throws while values are being read, so callers get a
    // message here too and not an exception.
    return fmt::format("unusable entry: {}", e.what());
  }
  return b;
}

InputBindings InputBindings::LoadOrCreate(const std::filesystem::path& file) {
  std::error_code ec;
  // With the error code overload a failed lookup answers false instead of throwing, and is then
  // handled like an absent file.
  if (!std::filesystem::exists(file, ec)) {
    std::filesystem::create_directories(file.parent_path(), ec);
    // Written beside and renamed into place, so a crash never leaves half a file to refuse later.
    const std::filesystem::path temp = file.string() + ".tmp";
    {
      // The inner block closes the stream before the rename. A folder that could not be created
      // shows up here as a failed stream.
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      out << Defaults().ToJson();
      if (!out) {
        LogWarning("{}: cannot write the default input bindings", file.string());
        return Defaults();
      }
    }
    // The temporary file lies in the same folder, so this is a rename and not a copy between file
    // systems. If it fails, the run goes on with the defaults.
    std::filesystem::rename(temp, file, ec);
    if (ec) LogWarning("{}: cannot write the default input bindings: {}", file.string(), ec.message());
    return Defaults();
  }
  std::string text, error;
  // Covers a file over the size cap as well as one that cannot be read. An empty error text is
  // logged as `gone`.
  if (ReadFileCapped(file, kMaxFileBytes, text, error) != FileReadResult::Ok) {
    LogError("{}: cannot read the input bindings ({}); using the defaults", file.string(),
             error.empty() ? "gone" : error);
    return Defaults();
  }
  auto parsed = FromJson(text);
  if (auto* error = std::get_if<std::string>(&parsed)) {
    LogError("{}: {}; using the default input bindings", file.string(), *error);
    return Defaults();
  }
  return std::get<InputBindings>(std::move(parsed));
}

} // namespace sp
