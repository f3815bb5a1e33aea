// The browser build reads and writes real numbers with strtod and snprintf (core/Charconv.hpp);
// here both forms run beside the standard library's, which must agree with them.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/Charconv.hpp"

namespace {

template <class T>
void ExpectSameRead(const std::string& text) {
  T expected = T(-7), got = T(-7);
  const auto want = std::from_chars(text.data(), text.data() + text.size(), expected);
  const auto have = sp::StrtodFromChars(text.data(), text.data() + text.size(), got);
  EXPECT_EQ(static_cast<int>(have.ec), static_cast<int>(want.ec)) << '"' << text << '"';
  EXPECT_EQ(have.ptr - text.data(), want.ptr - text.data()) << '"' << text << '"';
  if (want.ec == std::errc()) {
    if (std::isnan(expected)) EXPECT_TRUE(std::isnan(got)) << '"' << text << '"';
    else EXPECT_EQ(got, expected) << '"' << text << '"';
  }
}

TEST(Charconv, ReadsAsTheStandardLibraryDoes) {
  const std::vector<std::string> texts = {"0", "1", "-1", "2.5", "0.39999986", "12.4", "1e10", "1E-3", "-0", ".5", "5.",
                                          "3.40282347e38", "123abc", "1.5 2", "1e", "1e+", "0x10", "inf", "-infinity",
                                          "nan",
                                          // refused: empty, a sign '+', leading blanks, no digits
                                          "", "+1", " 1", "\t1", "-", ".", "abc", "e5",
                                          // out of range for float, double or both
                                          "1e39", "-1e39", "1e-50", "1e309", "1e-400",
                                          // either side of where a float rounds to infinity
                                          "3.4028235e38", "3.4028236e38"};
  for (const std::string& t : texts) {
    ExpectSameRead<float>(t);
    ExpectSameRead<double>(t);
  }
}

template <class T>
void ExpectShortestRoundTrip(T value) {
  char want[64], have[64];
  const auto w = std::to_chars(want, want + sizeof want, value);
  const auto h = sp::SnprintfToChars(have, have + sizeof have, value);
  ASSERT_EQ(h.ec, std::errc());
  const std::string mine(have, h.ptr);
  T back{};
  std::from_chars(mine.data(), mine.data() + mine.size(), back);
  EXPECT_EQ(back, value) << mine;
  // The same number of significant digits as the standard's shortest form (the spelling of
  // the exponent may differ: "1e+10" against "1e+10" or "10000000000").
  const auto digits = [](const std::string& s) {
    std::string d;
    for (char c : s.substr(0, s.find_first_of("eE")))
      if (c >= '0' && c <= '9') d += c;
    const auto first = d.find_first_not_of('0');
    d = first == std::string::npos ? "0" : d.substr(first);
    const auto lastNonZero = d.find_last_not_of('0');
    return lastNonZero == std::string::npos ? std::string("0") : d.substr(0, lastNonZero + 1);
  };
  EXPECT_EQ(digits(mine), digits(std::string(want, w.ptr))) << mine << " vs " << std::string(want, w.ptr);
}

TEST(Charconv, WritesTheShortestTextThatReadsBack) {
  for (float f :
       {0.0f, 1.0f, -1.0f, 0.1f, 0.39999986f, 12.4f, 1e10f, 3.0e-5f, 16777217.0f, std::numeric_limits<float>::max(),
        std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min()})
    ExpectShortestRoundTrip(f);
  for (double d : {0.0, 0.1, 1.0 / 3.0, 2.5, -1e300, 123456789.125, std::numeric_limits<double>::max(),
                   std::numeric_limits<double>::denorm_min()})
    ExpectShortestRoundTrip(d);
}

TEST(Charconv, WriteRefusesABufferTooSmall) {
  char small[3];
  const auto r = sp::SnprintfToChars(small, small + sizeof small, 0.123456f);
  EXPECT_EQ(r.ec, std::errc::value_too_large);
  EXPECT_EQ(r.ptr, small + sizeof small);
}

} // namespace
