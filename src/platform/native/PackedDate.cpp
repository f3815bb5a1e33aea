/*
 * Converts between tick counts, packed saved values, calendar fields and text. Saved text runs
 * through ParseLocal into UnpackToLocal, which splits off the kind and shifts UTC values by the
 * machine's offset. ISO text is split into fields by ParseIso and validated by FromCivil, while
 * Format goes the other way through ToCivil. Calendar work rests on two inverse day-count helpers
 * based on 1970, so callers add or subtract kDaysToUnixEpoch to reach year 1. There is no shared
 * state; only the clock and the time zone come from outside.
 */
#include "native/PackedDate.hpp"

#include <fmt/format.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <ctime>

namespace sp::native {

namespace {
constexpr std::uint64_t kTicksMask = (std::uint64_t{1} << 62) - 1;
constexpr int kKindShift = 62;
// Days from 1 January of year 1 to 1 January 1970.
constexpr std::int64_t kDaysToUnixEpoch = 719'162;

// Days since 1970-01-01 of a proleptic Gregorian date (after H. Hinnant's civil algorithms).
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from 1 March, so January and February belong to the year before and a leap
  // day falls at the very end.
  y -= m <= 2;
  // Division truncates toward zero, so a negative year is lowered by 399 first to get the floor;
  // yoe then stays within 0..399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year: 1 March gives 0 and 1 January gives (153 * 10 + 2) / 5 = 306.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing by 365. On the era's last day, 146096, this is (146096
  // - 100 + 4 - 1) / 365 = 399; without the correction it would be 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // Months 1 and 2 were counted with the previous March-based year, so the civil year is one
  // higher.
  y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Exactly `digits` decimal digits at text[pos].
bool Digits(std::string_view text, std::size_t pos, std::size_t digits, int& out) {
  // Checking the length here lets ParseIso ask for digits beyond the end of its text and simply
  // get false.
  if (pos + digits > text.size()) return false;
  out = 0;
  for (std::size_t i = pos; i < pos + digits; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}
} // namespace

std::int64_t PackedDate::Pack(std::int64_t ticks, DateKind kind) {
  // The mask keeps the ticks out of the kind bits. Local is 2, which lands on the sign bit, so
  // packed local dates are negative numbers.
  const std::uint64_t bits =
      (static_cast<std::uint64_t>(ticks) & kTicksMask) | (static_cast<std::uint64_t>(kind) << kKindShift);
  return static_cast<std::int64_t>(bits);
}

std::optional<std::int64_t> PackedDate::UnpackToLocal(std::int64_t packed) {
  const auto bits = static_cast<std::uint64_t>(packed);
  const auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
  // 62 bits can hold more than kMaxTicks, so the upper bound needs a test; the masked value cannot
  // be negative.
  if (ticks > kMaxTicks) return std::nullopt;
  // Kind 3 is a local date too (a local time that falls twice when the clocks go back).
  if ((bits >> kKindShift) != static_cast<std::uint64_t>(DateKind::Utc)) return ticks;
  const std::int64_t local = ticks + LocalOffsetSeconds(ticks) * kTicksPerSecond;
  // The offset can push a date near either end out of range: tick 0 in a zone behind UTC would
  // become negative.
  if (local < 0 || local > kMaxTicks) return std::nullopt;
  return local;
}

std::optional<std::int64_t> PackedDate::ParseLocal(std::string_view text) {
  std::int64_t packed = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, packed);
  // from_chars stops quietly at the first character that doesn't fit, so ptr must have reached the
  // end, or "12x" would pass as 12.
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return UnpackToLocal(packed);
}

std::optional<std::int64_t> PackedDate::FromCivil(const CivilTime& c) {
  // The month is tested before DaysInMonth is called, because that function indexes its table with
  // it.
  if (c.year < 1 || c.year > 9999 || c.month < 1 || c.month > 12 || c.day < 1 || c.day > DaysInMonth(c.year, c.month))
    return std::nullopt;
  if (c.hour < 0 || c.hour > 23 || c.minute < 0 || c.minute > 59 || c.second < 0 || c.second > 59) return std::nullopt;
  if (c.fraction < 0 || c.fraction >= kTicksPerSecond) return std::nullopt;
  const std::int64_t days =
      DaysFromCivil(c.year, static_cast<unsigned>(c.month), static_cast<unsigned>(c.day)) + kDaysToUnixEpoch;
  return days * kTicksPerDay + c.hour * kTicksPerHour + c.minute * kTicksPerMinute + c.second * kTicksPerSecond +
         c.fraction;
}

CivilTime PackedDate::ToCivil(std::int64_t ticks) {
  CivilTime c;
  const std::int64_t days = ticks / kTicksPerDay;
  std::int64_t rest = ticks % kTicksPerDay;
  CivilFromDays(days - kDaysToUnixEpoch, c.year, c.month, c.day);
  c.hour = static_cast<int>(rest / kTicksPerHour);
  rest %= kTicksPerHour;
  c.minute = static_cast<int>(rest / kTicksPerMinute);
  rest %= kTicksPerMinute;
  c.second = static_cast<int>(rest / kTicksPerSecond);
  c.fraction = rest % kTicksPerSecond;
  return c;
}

std::optional<std::int64_t> PackedDate::ParseIso(std::string_view t) {
  CivilTime c;
  if (t.size() < 10 || !Digits(t, 0, 4, c.year) || t[4] != '-' || !Digits(t, 5, 2, c.month) || t[7] != '-' ||
      !Digits(t, 8, 2, c.day))
    return std::nullopt;
  std::size_t pos = 10;
  if (pos < t.size()) {
    // Digits checks its own bounds, but the colon is read directly and needs the explicit length
    // test.
    if ((t[pos] != 'T' && t[pos] != ' ') || !Digits(t, pos + 1, 2, c.hour) || pos + 3 >= t.size() ||
        t[pos + 3] != ':' || !Digits(t, pos + 4, 2, c.minute))
      return std::nullopt;
    pos += 6;
    if (pos < t.size()) {
      if (t[pos] != ':' || !Digits(t, pos + 1, 2, c.second)) return std::nullopt;
      pos += 3;
      if (pos < t.size()) {
        // One to seven fraction digits are accepted, since a tick is the seventh decimal place; a
        // bare trailing dot is refused.
        if (t[pos] != '.' || pos + 1 == t.size() || t.size() - pos - 1 > 7) return std::nullopt;
        int digit = 0;
        std::int64_t scale = kTicksPerSecond;
        for (std::size_t i = pos + 1; i < t.size(); ++i) {
          if (!Digits(t, i, 1, digit)) return std::nullopt;
          // Each digit is worth a tenth of the one before: ".25" adds 2 * 1000000 and 5 * 100000,
          // giving 2500000 ticks.
          scale /= 10;
          c.fraction += digit * scale;
        }
      }
    }
  }
  // Only the shape has been checked so far; FromCivil rejects impossible dates such as 2023-02-30.
  return FromCivil(c);
}

std::string PackedDate::Format(std::int64_t ticks) {
  const CivilTime c = ToCivil(ticks);
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", c.year, c.month, c.day, c.hour, c.minute, c.second);
}

std::string PackedDate::FormatSpan(std::int64_t ticks) {
  const bool negative = ticks < 0;
  // The magnitude of the most negative span still fits once taken as unsigned.
  const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
  const auto perDay = static_cast<std::uint64_t>(kTicksPerDay);
  const std::uint64_t days = magnitude / perDay;
  std::uint64_t rest = magnitude % perDay;
  const std::uint64_t hours = rest / kTicksPerHour;
  rest %= kTicksPerHour;
  const std::uint64_t minutes = rest / kTicksPerMinute;
  rest %= kTicksPerMinute;
  const std::uint64_t seconds = rest / kTicksPerSecond;
  const std::uint64_t fraction = rest % kTicksPerSecond;
  std::string out = negative ? "-" : "";
  // Days appear only when there are some: 90061 seconds gives "1.01:01:01", and minus half a
  // second gives "-00:00:00.5000000".
  if (days > 0) out += fmt::format("{}.", days);
  out += fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds);
  if (fraction > 0) out += fmt::format(".{:07}", fraction);
  return out;
}

std::int64_t PackedDate::SystemLocalNow() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const std::int64_t utc = kUnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
  return utc + LocalOffsetSeconds(utc) * kTicksPerSecond;
}

std::int64_t PackedDate::LocalOffsetSeconds(std::int64_t utcTicks) {
  const std::time_t seconds = static_cast<std::time_t>((utcTicks - kUnixEpochTicks) / kTicksPerSecond);
  std::tm local{};
  // The offset is the one in force at that instant, so it can differ between summer and winter. If
  // the conversion fails, local time is taken as equal to UTC.
  if (localtime_r(&seconds, &local) == nullptr) return 0;
  return local.tm_gmtoff;
}

} // namespace sp::native
