// Bindings: the default controls, input names, the bindings file on first run, and files
// that cannot be used (named in one log line, defaults used, the file left alone).

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/DebugLog.hpp"
#include "input/InputBindings.hpp"
#include "support/EngineFixture.hpp"

namespace {
using sp::InputBindings;
using sp::InputSource;

// Looks up an action's input list by name. EXPECT_GE only records a failure and carries on, so a
// negative index is clamped to 0 to keep the cast to size_t from wrapping to a huge value. The
// result refers into `b`, so a temporary passed here lasts only to the end of the full expression.
const std::vector<InputSource>& ActionSources(const InputBindings& b, std::string_view action) {
  const int i = InputBindings::ActionIndex(action);
  EXPECT_GE(i, 0) << action;
  return b.actions.at(static_cast<std::size_t>(std::max(i, 0)));
}

// Turns sources into their written names, in list order, so a failed comparison prints readable
// text and a changed order counts as a difference.
std::vector<std::string> Names(const std::vector<InputSource>& sources) {
  std::vector<std::string> out;
  for (const auto& s : sources) out.push_back(sp::InputSourceName(s));
  return out;
}

// Binary mode keeps line endings untranslated, so the result can be compared byte for byte with
// ToJson() or with the text a test wrote.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces the whole content. The folder must already exist, since ofstream does not create one.
// The stream closes on return, so the text is on disk before the next load.
void WriteAll(const std::filesystem::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

TEST(InputBindingsTest, DefaultsBindEveryControlOfTheGame) {
  const InputBindings b = InputBindings::Defaults();
  // The order inside each list matters, because the vectors are compared element by element.
  const std::vector<std::pair<std::string_view, std::vector<std::string>>> expected = {
      {"Fire", {"mouse:Left", "pad:righttrigger"}},
      {"Zoom", {"mouse:Right", "pad:lefttrigger"}},
      {"Reload", {"key:R", "pad:x"}},
      {"Crouch", {"key:C", "key:Left Ctrl", "pad:b"}},
      {"Run", {"key:Left Shift", "pad:leftstick"}},
      {"NextWeapon", {"key:Q", "wheel:Down", "pad:y"}},
      {"PrevWeapon", {"wheel:Up"}},
      {"Weapon1", {"key:1"}},
      {"Weapon2", {"key:2"}},
      {"Weapon3", {"key:3"}},
      {"Weapon4", {"key:4"}},
      {"Weapon5", {"key:5"}},
      {"Grenade", {"key:G", "pad:rightshoulder"}},
      {"HealthPack", {"key:H", "pad:leftshoulder"}},
      {"Pause", {"key:Escape", "key:P", "pad:start"}},
      {"Jump", {"key:Space", "pad:a"}},
  };
  // The loop below visits only the actions listed here, so the size check is what makes a newly
  // added action fail until it gets a row.
  ASSERT_EQ(expected.size(), InputBindings::kActions.size());
  for (const auto& [action, names] : expected) EXPECT_EQ(Names(ActionSources(b, action)), names) << action;

  const auto& moveX = b.axes[static_cast<std::size_t>(InputBindings::AxisIndex("MoveX"))];
  EXPECT_EQ(Names(moveX.positive), (std::vector<std::string>{"key:D", "key:Right"}));
  EXPECT_EQ(Names(moveX.negative), (std::vector<std::string>{"key:A", "key:Left"}));
  EXPECT_EQ(Names(moveX.analog), (std::vector<std::string>{"pad:leftx"}));
  // SDL reports a stick pushed up as negative. The leading minus flips it: a stick fully up reads
  // -1 and becomes +1, the same direction as W.
  const auto& moveY = b.axes[static_cast<std::size_t>(InputBindings::AxisIndex("MoveY"))];
  EXPECT_EQ(Names(moveY.positive), (std::vector<std::string>{"key:W", "key:Up"}));
  EXPECT_EQ(Names(moveY.analog), (std::vector<std::string>{"-pad:lefty"})) << "stick up is forward";
  const auto& lookY = b.axes[static_cast<std::size_t>(InputBindings::AxisIndex("LookY"))];
  EXPECT_EQ(Names(lookY.analog), (std::vector<std::string>{"-pad:righty"}));
  EXPECT_FALSE(b.settings.invertY);
}

TEST(InputBindingsTest, TheFileTextReadsBackToTheSameBindings) {
  InputBindings b = InputBindings::Defaults();
  // Differs from the defaults on purpose, with an inverted pad axis among the sources, so a reader
  // that fell back to the defaults would not pass.
  b.actions[0] = {*sp::ParseInputSource("key:F"), *sp::ParseInputSource("-pad:lefty")};
  b.settings.invertY = true;
  b.settings.mouseSensitivity = 0.5f;
  const auto back = InputBindings::FromJson(b.ToJson());
  // FromJson gives either bindings or an error text. The text is fetched only when the assertion
  // fails, which is when the variant holds it.
  ASSERT_TRUE(std::holds_alternative<InputBindings>(back)) << std::get<std::string>(back);
  EXPECT_EQ(std::get<InputBindings>(back).ToJson(), b.ToJson());
}

TEST(InputBindingsTest, InputNamesParseAndUnknownOnesAreRefused) {
  struct Case {
    const char* name;
    bool valid;
    const char* canonical; // what it is written back as
  };
  // Names match whatever their case and are written back in one spelling: "key:left shift" returns
  // as "key:Left Shift". A leading minus is accepted on a pad axis but refused on a key or a pad
  // button.
  const std::vector<Case> cases = {
      {"key:W", true, "key:W"},
      {"key:left shift", true, "key:Left Shift"},
      {"key:Escape", true, "key:Escape"},
      {"mouse:right", true, "mouse:Right"},
      {"wheel:Down", true, "wheel:Down"},
      {"pad:start", true, "pad:start"},
      {"pad:righttrigger", true, "pad:righttrigger"},
      {"-pad:righty", true, "-pad:righty"},
      {"key:", false, ""},
      {"key:NoSuchKey", false, ""},
      {"-key:W", false, ""},
      {"-pad:a", false, ""},
      {"mouse:Side", false, ""},
      {"wheel:Left", false, ""},
      {"pad:turbo", false, ""},
      {"joystick:a", false, ""},
      {"W", false, ""},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    const auto s = sp::ParseInputSource(c.name);
    EXPECT_EQ(s.has_value(), c.valid) << c.name;
    // A wrong verdict is already reported above; this guard keeps an empty optional from being
    // dereferenced.
    if (s && c.valid) {
      EXPECT_EQ(sp::InputSourceName(*s), c.canonical) << c.name;
    }
  }
}

TEST(InputBindingsTest, FirstRunWritesTheDefaultsAndLaterRunsReadThem) {
  sptest::TempDir dir;
  // The test never creates the "data" folder, so the first load has to make it as well as the
  // file.
  const auto file = dir.path() / "data" / InputBindings::kFileName;
  const InputBindings first = InputBindings::LoadOrCreate(file);
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(ReadAll(file), InputBindings::Defaults().ToJson());
  EXPECT_EQ(first.ToJson(), InputBindings::Defaults().ToJson());

  // A player's edit is kept and used; what the edit leaves out keeps its default.
  WriteAll(file, R"({"actions": {"Reload": ["key:T"]}, "settings": {"invertY": true}})");
  // The edit names one action and one setting, so Reload becomes T alone while Fire still has its
  // default inputs.
  const InputBindings edited = InputBindings::LoadOrCreate(file);
  EXPECT_EQ(Names(ActionSources(edited, "Reload")), (std::vector<std::string>{"key:T"}));
  EXPECT_EQ(Names(ActionSources(edited, "Fire")), Names(ActionSources(InputBindings::Defaults(), "Fire")));
  EXPECT_TRUE(edited.settings.invertY);
  EXPECT_NE(ReadAll(file).find("key:T"), std::string::npos) << "a readable file is never rewritten";
}

TEST(InputBindingsTest, AFileThatCannotBeUsedIsNamedOnceAndTheDefaultsApply) {
  struct Case {
    const char* text;
    const char* place; // what the log line must point at
  };
  // Positions in the text count from 1: in the first case the stray brace follows two spaces on
  // the third line, hence column 3. List entries count from 0, so the second Fire input is [1].
  // 1e999 is too large even for a double and is reported by position, while 1e39 fits a double but
  // not a float and is reported by setting name.
  const std::vector<Case> cases = {
      {"{ \"actions\": {\n  \"Fire\": [\"mouse:Left\",\n  }\n", "line 3, column 3"},
      {"", "line 1, column 1"},
      {R"({"actions": {"Fly": ["key:Space"]}})", "unknown action \"Fly\""},
      {R"({"actions": {"Fire": ["mouse:Left", "key:Nope"]}})", "actions.Fire[1]: unknown input name \"key:Nope\""},
      {R"({"actions": {"Fire": "mouse:Left"}})", "actions.Fire: expected a list"},
      {R"({"axes": {"MoveX": {"analog": ["key:D"]}}})", "axes.MoveX.analog[0]"},
      {R"({"axes": {"Strafe": {}}})", "unknown axis \"Strafe\""},
      {R"({"settings": {"stickDeadZone": 1.5}})", "settings.stickDeadZone"},
      {R"({"settings": {"invertY": "yes"}})", "settings.invertY"},
      {R"({"bindings": {}})", "unknown entry \"bindings\""},
      {R"([1, 2])", "top level"},
      {R"({"settings": {"mouseSensitivity": 1e999}})", "number too large (1e999) at line 1, column 35"},
      {R"({"settings": {"mouseSensitivity": 1e39}})", "settings.mouseSensitivity"},
  };
  const sp::ScopedLogMute mute;
  for (const Case& c : cases) {
    sptest::TempDir dir;
    const auto file = dir.path() / InputBindings::kFileName;
    WriteAll(file, c.text);
    // Clearing per case makes the counts below belong to this load alone.
    sp::DebugLog::Get().ClearHistory();
    const InputBindings b = InputBindings::LoadOrCreate(file);
    EXPECT_EQ(b.ToJson(), InputBindings::Defaults().ToJson()) << c.text;
    // Exactly one line may name the file, so a second complaint about the same file fails too.
    EXPECT_EQ(sp::DebugLog::Get().CountContaining(file.string()), 1u) << c.text;
    EXPECT_EQ(sp::DebugLog::Get().CountContaining(c.place), 1u)
        << c.text << "\nlog: " << ::testing::PrintToString(sp::DebugLog::Get().Last(3));
    EXPECT_EQ(ReadAll(file), c.text) << "the bad file is left as the player wrote it";
  }
}

} // namespace

namespace {
// A bindings file that is a folder, or a link to an endless device, is refused unread.
TEST(InputBindingsTest, AFolderOrADeviceInPlaceOfTheFileGivesTheDefaults) {
  const sp::ScopedLogMute mute;
  sptest::TempDir dir;
  const auto file = dir.path() / InputBindings::kFileName;
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*make)(const std::filesystem::path&);
    const char* says;
  };
  const Case cases[] = {
      {"folder", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); }, "is a folder"},
      {"link to /dev/zero", [](const std::filesystem::path& f) { std::filesystem::create_symlink("/dev/zero", f); },
       "is not a regular file"},
      {"a megabyte of blanks",
       [](const std::filesystem::path& f) {
         // 1,048,576 blanks followed by an empty object: well-formed JSON, so its size is the only
         // ground for refusing it.
         std::string text(1 << 20, ' ');
         text += "{}";
         WriteAll(f, text);
       },
       "is larger than"},
  };
  for (const Case& c : cases) {
    // Each case builds at the same path, so the previous folder or link must go first. For a link,
    // remove_all deletes the link and not the device it points to. On the first pass there is
    // nothing to remove, which is not an error.
    std::filesystem::remove_all(file);
    c.make(file);
    sp::DebugLog::Get().ClearHistory();
    const InputBindings b = InputBindings::LoadOrCreate(file);
    EXPECT_EQ(b.ToJson(), InputBindings::Defaults().ToJson()) << c.name;
    EXPECT_EQ(sp::DebugLog::Get().CountContaining(c.says), 1u)
        << c.name << ": " << ::testing::PrintToString(sp::DebugLog::Get().Last(2));
  }
}
} // namespace
