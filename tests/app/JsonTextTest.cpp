// The console's JSON: shortest round-tripping numbers, escaped strings, vectors and lists,
// and the parser that reads command arguments.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

#include "app/JsonText.hpp"
#include "core/GameObject.hpp" // Value equality compares handles

namespace apptest {
namespace {

// Checks both directions of the console's JSON: numbers and values to text, and text back to
// values. The tables pin exact output, while the random and quoting tests format first and feed
// the result to ParseJson, so the two sides verify each other. Infinity and NaN have no JSON form
// and become null. A float is printed with just enough digits to restore it, so a third is
// 0.33333334 and not the longer digits of a double.
TEST(JsonTextTest, FloatsUseTheShortestTextThatReadsBack) {
  struct Case {
    float value;
    std::string text;
  };
  const std::vector<Case> cases = {
      {0.39999986f, "0.39999986"},
      {12.4f, "12.4"},
      {1.0f, "1"},
      {0.0f, "0"},
      {-2.5f, "-2.5"},
      {0.1f, "0.1"},
      {1.0f / 3.0f, "0.33333334"},
      {16777216.0f, "16777216"},
      {std::numeric_limits<float>::infinity(), "null"},
      {std::numeric_limits<float>::quiet_NaN(), "null"},
  };
  for (const auto& c : cases) EXPECT_EQ(app::FormatFloat(c.value), c.text) << c.value;
}

// Random bit patterns cover all exponents, including very small and very large values, and the
// fixed seed makes a failure repeatable.
TEST(JsonTextTest, EveryFiniteFloatReadsBackToItself) {
  std::mt19937 gen(12345);
  std::uniform_int_distribution<std::uint32_t> bits;
  int checked = 0;
  for (int i = 0; i < 20000; ++i) {
    const std::uint32_t b = bits(gen);
    float f;
    // Copying the bytes gives the float with exactly these bits; a cast would convert the number
    // instead.
    std::memcpy(&f, &b, sizeof f);
    // One exponent value in 256 means infinity or NaN, so about 78 of 20000 patterns are skipped.
    // That leaves the limit of 19000 below plenty of room.
    if (!std::isfinite(f)) continue;
    const std::string text = app::FormatFloat(f);
    std::string error;
    const auto parsed = app::ParseJson(text, error);
    ASSERT_TRUE(parsed.has_value()) << text << " is not JSON: " << error;
    // Text such as "16777216" parses as a whole number, so AsReal has to serve both kinds before
    // narrowing to float.
    ASSERT_EQ(static_cast<float>(parsed->AsReal()), f) << text;
    ++checked;
  }
  EXPECT_GT(checked, 19000);
}

TEST(JsonTextTest, ValuesOfEveryKindAreJson) {
  struct Case {
    sp::Value value;
    std::string text;
  };
  // The long integer is one beyond 2^53 in magnitude, which a double cannot hold; a detour through
  // double would change its last digit.
  const std::vector<Case> cases = {
      {sp::Value(), "null"},
      {sp::Value(true), "true"},
      {sp::Value(false), "false"},
      {sp::Value(std::int64_t{-9007199254740993}), "-9007199254740993"},
      {sp::Value(0.1), "0.1"}, // a double keeps double precision
      {sp::Value(0.1f), "0.1"},
      {sp::Value("tab\there \"q\" \\ \n"), "\"tab\\there \\\"q\\\" \\\\ \\n\""},
      {sp::Value(glm::vec3(0.5f, -1.0f, 12.4f)), "[0.5,-1,12.4]"},
      {sp::Value(sp::ValueList{1, "a", sp::ValueList{}}), "[1,\"a\",[]]"},
      {sp::Value(sp::ObjectRef{}), "null"}, // a reference to nothing
  };
  for (const auto& c : cases) EXPECT_EQ(app::FormatValue(c.value), c.text);
}

// Each console answer takes one line, so a raw line break inside a string would split it. Parsing
// the quoted text back shows that escaping loses nothing, not even the control character.
TEST(JsonTextTest, QuoteKeepsTheTextOnOneLine) {
  const std::string quoted = app::Quote("line one\nline two\r\x01");
  EXPECT_EQ(quoted.find('\n'), std::string::npos);
  EXPECT_EQ(quoted.find('\r'), std::string::npos);
  std::string error;
  const auto back = app::ParseJson(quoted, error);
  ASSERT_TRUE(back.has_value()) << error;
  EXPECT_EQ(back->AsString(), "line one\nline two\r\x01");
}

TEST(JsonTextTest, ParseKeepsWholeAndRealNumbersApart) {
  struct Case {
    std::string text;
    sp::Value value;
  };
  // A decimal point or an exponent makes a number real even when its value is whole, so 5 and 5.0
  // are different values here.
  const std::vector<Case> cases = {
      {"5", sp::Value(5)},
      {"-5", sp::Value(-5)},
      {"5.0", sp::Value(5.0)},
      {"1e3", sp::Value(1000.0)},
      {"true", sp::Value(true)},
      {"null", sp::Value()},
      {"\"a b\"", sp::Value("a b")},
      {" [1, 2.5, \"x\"] ", sp::Value(sp::ValueList{1, 2.5, "x"})},
      {"18446744073709551615", sp::Value(18446744073709551615.0)}, // beyond int64: a real
  };
  for (const auto& c : cases) {
    std::string error;
    const auto v = app::ParseJson(c.text, error);
    ASSERT_TRUE(v.has_value()) << c.text << ": " << error;
    EXPECT_EQ(*v, c.value) << c.text;
  }
}

TEST(JsonTextTest, ParseRejectsMalformedTextAndObjects) {
  // The object is valid JSON but refused, as the console's values have no such kind. "1 2" fails
  // on the text left after the first value and "01" on its leading zero.
  for (const std::string text : {"", "five", "\"open", "[1,", "1 2", "{\"a\":1}", "'single'", "01", "NaN"}) {
    std::string error;
    EXPECT_FALSE(app::ParseJson(text, error).has_value()) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

} // namespace
} // namespace apptest
