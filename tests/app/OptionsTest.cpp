// The command line: what each option sets, what it refuses, and the default folders.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "app/BuildPaths.hpp"
#include "app/Options.hpp"
#include "store/KeyValueStore.hpp"

namespace apptest {
namespace {

// Feeds argument lists to app::ParseOptions and checks both outcomes of the variant it returns: an
// Options when the list is accepted, a message string when it is refused. Lists that must be
// accepted go through Parsed, which records a test failure on a refusal and hands back default
// options so the remaining checks still run. Refused lists are examined directly or through
// Refusal, which reduces the result to its text. The default folders depend on process-wide
// environment variables, so the folder tests hold ScopedEnv guards alive while they parse.
app::Options Parsed(const std::vector<std::string>& args) {
  auto result = app::ParseOptions(args);
  if (auto* error = std::get_if<std::string>(&result)) {
    ADD_FAILURE() << "refused: " << *error;
    return {};
  }
  return std::get<app::Options>(result);
}

TEST(OptionsTest, QualityNamesALevelOrIsRefused) {
  EXPECT_FALSE(Parsed({}).quality.has_value()) << "no flag: the saved setting decides";
  EXPECT_EQ(Parsed({"--quality", "low"}).quality, sp::RenderQuality::Low);
  EXPECT_EQ(Parsed({"--quality", "medium"}).quality, sp::RenderQuality::Medium);
  EXPECT_EQ(Parsed({"--quality", "high"}).quality, sp::RenderQuality::High);
  // A missing value, an unknown level, the wrong case and an empty string must all be refused, so
  // levels match exactly. On failure the printed size tells the missing value (1) from the bad
  // ones (2).
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
           {"--quality"}, {"--quality", "ultra"}, {"--quality", "HIGH"}, {"--quality", ""}}) {
    const auto result = app::ParseOptions(bad);
    ASSERT_TRUE(std::holds_alternative<std::string>(result)) << bad.size();
    EXPECT_NE(std::get<std::string>(result).find("low, medium or high"), std::string::npos);
  }
}

TEST(OptionsTest, EachOptionSetsItsPart) {
  const app::Options o = Parsed({"--console", "--data-dir", "/tmp/d", "--cache-dir", "/tmp/c", "--seed", "42"});
  EXPECT_TRUE(o.console);
  EXPECT_TRUE(o.headless) << "the console runs headless";
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.cacheDir, "/tmp/c");
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.contentDir, app::ContentDir()) << "the shipped content unless told otherwise";
  EXPECT_EQ(Parsed({"--content-dir", "/tmp/mod"}).contentDir, "/tmp/mod");

  const app::Options script = Parsed({"--script", "run.txt"});
  EXPECT_TRUE(script.console);
  EXPECT_TRUE(script.headless);
  EXPECT_EQ(script.script, "run.txt");

  // A frame count alone also means headless, but must not switch the console on.
  const app::Options frames = Parsed({"--frames", "5"});
  EXPECT_TRUE(frames.headless);
  EXPECT_FALSE(frames.console);
  EXPECT_EQ(frames.frames, 5);

  // 64 and 16384 are the outermost sizes accepted: the refusal test below turns away a width of 63
  // and a height of 16385.
  const app::Options window = Parsed({"--width", "64", "--height", "16384", "--fullscreen"});
  EXPECT_FALSE(window.headless);
  EXPECT_EQ(window.width, 64);
  EXPECT_EQ(window.height, 16384);
  EXPECT_TRUE(window.fullscreen);
  EXPECT_TRUE(window.sizeGiven) << "a size on the command line wins over the saved one";
  EXPECT_FALSE(Parsed({"--fullscreen"}).sizeGiven);

  const app::Options drawn = Parsed({"--console", "--windowed"});
  EXPECT_TRUE(drawn.console);
  EXPECT_TRUE(drawn.windowed);
  EXPECT_TRUE(Parsed({"--version"}).version);
  EXPECT_NE(app::VersionText().find(app::GameVersion()), std::string::npos);

  EXPECT_TRUE(Parsed({"--help"}).help);
  EXPECT_TRUE(Parsed({"-h"}).help);
  // This is 2^64 - 1, the largest unsigned 64-bit value, so a seed must not pass through a signed
  // or narrower type.
  EXPECT_EQ(Parsed({"--seed", "18446744073709551615"}).seed, 18446744073709551615u);
  EXPECT_EQ(Parsed({"--frames", "0"}).frames, 0);
}

TEST(OptionsTest, BadValuesAndUnknownOptionsAreRefusedWithAMessage) {
  // Numbers must be plain decimal and used up to the last character: "5x" and "0x10" both fail,
  // and 99999999999 does not fit in 32 bits. A valid option earlier in the list does not rescue a
  // later unknown one.
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},
      {"headless"},
      {"--frames"},
      {"--frames", "-1"},
      {"--frames", "five"},
      {"--frames", "5x"},
      {"--frames", "99999999999"},
      {"--seed"},
      {"--seed", "-1"},
      {"--seed", "0x10"},
      {"--width", "63"},
      {"--height", "16385"},
      {"--width", ""},
      {"--data-dir"},
      {"--data-dir", ""},
      {"--cache-dir"},
      {"--script"},
      {"--console", "--nonsense"},
      {"--windowed"}, // only the console draws its frames on request
  };
  for (const auto& args : cases) {
    const auto result = app::ParseOptions(args);
    const auto* error = std::get_if<std::string>(&result);
    // Has to be an ASSERT, since the next line dereferences the pointer.
    ASSERT_NE(error, nullptr) << "accepted: " << ::testing::PrintToString(args);
    EXPECT_FALSE(error->empty());
  }
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
  // The old value is copied before setenv runs, because the pointer from getenv may not survive a
  // change to the environment. A null value unsets the variable, while "" leaves it set but empty;
  // the folder tests need both.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  // A variable that did not exist before is removed again rather than left empty. Guards unwind in
  // reverse order, so nested ones on the same name end at the outermost old value.
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }
  // A copy would restore the variable a second time, possibly after someone else had changed it.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  // Borrowed, not copied: the name must outlive the guard, which string literals do.
  const char* name_;
  // Empty means the variable was unset, which differs from holding an empty string.
  std::optional<std::string> old_;
};

TEST(OptionsTest, DefaultFoldersFollowTheXdgVariablesThenHome) {
  {
    ScopedEnv data("XDG_DATA_HOME", "/xdg/data");
    ScopedEnv cache("XDG_CACHE_HOME", "/xdg/cache");
    const app::Options o = Parsed({});
    EXPECT_EQ(o.dataDir, "/xdg/data/strikepoint");
    EXPECT_EQ(o.cacheDir, "/xdg/cache/strikepoint");
  }
  {
    ScopedEnv data("XDG_DATA_HOME", ""); // set but empty counts as unset
    ScopedEnv cache("XDG_CACHE_HOME", nullptr);
    ScopedEnv home("HOME", "/home/tester");
    EXPECT_EQ(app::DefaultDataDir(), "/home/tester/.local/share/strikepoint");
    EXPECT_EQ(app::DefaultCacheDir(), "/home/tester/.cache/strikepoint");
  }
  ScopedEnv data("XDG_DATA_HOME", "/xdg/data");
  EXPECT_EQ(Parsed({"--data-dir", "/mine"}).dataDir, "/mine") << "the option wins over the default";
}

// An accepted list yields "(accepted)", which contains none of the phrases the callers search for,
// so their checks fail and print that word.
std::string Refusal(const std::vector<std::string>& args) {
  auto result = app::ParseOptions(args);
  const auto* error = std::get_if<std::string>(&result);
  return error ? *error : std::string("(accepted)");
}

TEST(OptionsTest, RelativeXdgFoldersAreIgnoredAndWithoutHomeTheGameRefusesToGuess) {
  {
    ScopedEnv data("XDG_DATA_HOME", "relative/data");
    ScopedEnv cache("XDG_CACHE_HOME", "./cache");
    ScopedEnv home("HOME", "/home/tester");
    EXPECT_EQ(app::DefaultDataDir(), "/home/tester/.local/share/strikepoint");
    EXPECT_EQ(app::DefaultCacheDir(), "/home/tester/.cache/strikepoint");
  }
  ScopedEnv data("XDG_DATA_HOME", nullptr);
  ScopedEnv cache("XDG_CACHE_HOME", nullptr);
  // The cast gives the braced list a single element type; a bare nullptr beside string literals
  // would not compile here.
  for (const char* home : {static_cast<const char*>(nullptr), "", "not/absolute"}) {
    SCOPED_TRACE(home ? home : "(unset)");
    // Built inside the loop so that HOME is put back before the next value is tried.
    ScopedEnv h("HOME", home);
    EXPECT_TRUE(app::DefaultDataDir().empty());
    // Both folders are missing here, yet the message is about the data folder. Supplying that one
    // below moves the refusal on to the cache folder.
    const std::string data = Refusal({"--headless"});
    EXPECT_NE(data.find("no data folder"), std::string::npos) << data;
    EXPECT_NE(data.find("--data-dir DIR"), std::string::npos) << data;
    const std::string cacheError = Refusal({"--headless", "--data-dir", "/d"});
    EXPECT_NE(cacheError.find("no cache folder"), std::string::npos) << cacheError;
    // Given folders need no HOME.
    EXPECT_EQ(Parsed({"--headless", "--data-dir", "/d", "--cache-dir", "/c"}).dataDir, "/d");
  }
}

TEST(OptionsTest, AnOverLongFolderIsRefusedAtStartWithItsReason) {
  // The leading slash counts too, so this path is exactly one byte over the limit.
  const std::string longData = "/" + std::string(sp::KeyValueStore::MaxFolderBytes(), 'd');
  const std::string data = Refusal({"--data-dir", longData, "--cache-dir", "/c"});
  EXPECT_NE(data.find("data folder's path is " + std::to_string(longData.size()) + " bytes long"), std::string::npos)
      << data;
  const std::string longCache = "/" + std::string(5000, 'c');
  const std::string cache = Refusal({"--data-dir", "/d", "--cache-dir", longCache});
  EXPECT_NE(cache.find("cache folder's path is 5001 bytes long"), std::string::npos) << cache;
  // The longest data folder that fits is taken.
  const std::string fits = "/" + std::string(sp::KeyValueStore::MaxFolderBytes() - 1, 'd');
  // One slash plus the limit less one gives exactly the limit, which is still accepted.
  EXPECT_EQ(Parsed({"--data-dir", fits, "--cache-dir", "/c"}).dataDir, fits);
}

} // namespace
} // namespace apptest
