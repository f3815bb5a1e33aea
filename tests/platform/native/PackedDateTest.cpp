// Dates in ticks since year 1, their packed 64-bit form and the texts they are read from.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "native/PackedDate.hpp"

namespace {

using sp::native::CivilTime;
using sp::native::DateKind;
using sp::native::PackedDate;

// Civil fields, ISO texts and saved packed numbers are all turned into ticks and compared there,
// at ten million ticks to the second. The first test ties FromCivil to fixed values, and the ISO
// test then uses it to compute what it expects. The packing tests in turn start from ParseIso, so
// a failure early in the file can explain later ones.
TEST(PackedDateTest, CalendarDatesHaveTheirKnownTicks) {
  EXPECT_EQ(PackedDate::FromCivil({1, 1, 1, 0, 0, 0, 0}), 0);
  EXPECT_EQ(PackedDate::FromCivil({1970, 1, 1, 0, 0, 0, 0}), PackedDate::kUnixEpochTicks);
  EXPECT_EQ(PackedDate::FromCivil({9999, 12, 31, 23, 59, 59, 9'999'999}), PackedDate::kMaxTicks);
  // A leap day, and the day after it, are one day apart.
  const auto leap = PackedDate::FromCivil({2024, 2, 29, 12, 0, 0, 0});
  ASSERT_TRUE(leap);
  EXPECT_EQ(*PackedDate::FromCivil({2024, 3, 1, 12, 0, 0, 0}) - *leap, PackedDate::kTicksPerDay);
  // The round trip covers both ends of the range, and the extra 123 ticks show that the part below
  // a second survives.
  for (const std::int64_t ticks : {std::int64_t{0}, *leap, PackedDate::kMaxTicks, PackedDate::kUnixEpochTicks + 123}) {
    const CivilTime c = PackedDate::ToCivil(ticks);
    EXPECT_EQ(PackedDate::FromCivil(c), ticks);
  }
}

TEST(PackedDateTest, IsoTextsAreReadOrRefused) {
  struct Case {
    const char* text;
    std::optional<CivilTime> expected;
  };
  // A fraction counts as seven digits, so ".25" becomes 2'500'000 and eight digits are refused. A
  // time needs at least hours and minutes, and a zone suffix is not accepted.
  const std::vector<Case> cases = {
      {"2026-12-24", CivilTime{2026, 12, 24, 0, 0, 0, 0}},
      {"2026-12-24T08:30", CivilTime{2026, 12, 24, 8, 30, 0, 0}},
      {"2026-12-24 08:30:15", CivilTime{2026, 12, 24, 8, 30, 15, 0}},
      {"2026-12-24T08:30:15.25", CivilTime{2026, 12, 24, 8, 30, 15, 2'500'000}},
      {"2024-02-29T00:00:00", CivilTime{2024, 2, 29, 0, 0, 0, 0}},
      {"2023-02-29", std::nullopt},
      {"2026-13-01", std::nullopt},
      {"2026-00-10", std::nullopt},
      {"2026-12-24T24:00", std::nullopt},
      {"2026-12-24T10:60", std::nullopt},
      {"2026-12-24T10:00:00Z", std::nullopt},
      {"2026-12-24T10:00:00+01:00", std::nullopt},
      {"2026-12-24T10:00:00.12345678", std::nullopt},
      {"2026-12-24T10", std::nullopt},
      {"0000-01-01", std::nullopt},
      {"26-12-24", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto got = PackedDate::ParseIso(c.text);
    if (!c.expected) {
      EXPECT_FALSE(got) << c.text;
      continue;
    }
    ASSERT_TRUE(got) << c.text;
    EXPECT_EQ(*got, *PackedDate::FromCivil(*c.expected)) << c.text;
  }
}

TEST(PackedDateTest, APackedLocalDateReadsBackAndTheKindSitsInTheTopBits) {
  const std::int64_t ticks = *PackedDate::ParseIso("2026-12-24T10:00:00");
  const std::int64_t packed = PackedDate::Pack(ticks, DateKind::Local);
  // Kind 2 sets the top bit, so the saved text is a negative number.
  EXPECT_LT(packed, 0);
  // The cast makes the shift fill with zeros. On the signed value the sign bit would be copied
  // down, giving -2 instead of 2.
  EXPECT_EQ(static_cast<std::uint64_t>(packed) >> 62, 2u);
  EXPECT_EQ(PackedDate::ParseLocal(std::to_string(packed)), ticks);
  EXPECT_EQ(PackedDate::ParseLocal(std::to_string(PackedDate::Pack(ticks, DateKind::Unspecified))), ticks);
  // A UTC date is moved to local time by the machine's offset at that moment.
  const std::int64_t utc = PackedDate::Pack(ticks, DateKind::Utc);
  // The offset is asked of the machine, so the test holds in any zone: one hour ahead of UTC,
  // 10:00 must read back as 11:00.
  EXPECT_EQ(PackedDate::ParseLocal(std::to_string(utc)),
            ticks + PackedDate::LocalOffsetSeconds(ticks) * PackedDate::kTicksPerSecond);
}

TEST(PackedDateTest, MalformedSavedTextsAreNotDates) {
  // The twenty-digit number does not fit in 64 bits, while the last entry does and is refused for
  // its range alone.
  const std::vector<std::string> texts = {
      "",
      "abc",
      "12x",
      " 12",
      "12 ",
      "1.5",
      "99999999999999999999",
      "--1",
      // Ticks past 31 December 9999.
      std::to_string(PackedDate::kMaxTicks + 1),
  };
  for (const auto& t : texts) EXPECT_FALSE(PackedDate::ParseLocal(t)) << t;
}

TEST(PackedDateTest, SpansAreWrittenAsDaysHoursMinutesSeconds) {
  const std::int64_t h = PackedDate::kTicksPerHour;
  EXPECT_EQ(PackedDate::FormatSpan(0), "00:00:00");
  EXPECT_EQ(PackedDate::FormatSpan(2 * PackedDate::kTicksPerDay + 23 * h), "2.23:00:00");
  // The sign is written once in front, and the day part is left out when it is zero.
  EXPECT_EQ(PackedDate::FormatSpan(-(h + 5 * PackedDate::kTicksPerMinute)), "-01:05:00");
  // One tick is the seventh decimal place; the fraction appears only when it is not zero.
  EXPECT_EQ(PackedDate::FormatSpan(PackedDate::kTicksPerSecond + 1), "00:00:01.0000001");
  EXPECT_EQ(PackedDate::Format(*PackedDate::ParseIso("2026-01-02T03:04:05")), "2026-01-02 03:04:05");
}

} // namespace
