#pragma once
// Dates as the device keeps them: ticks of 100 ns since 1 January of year 1 (proleptic
// Gregorian calendar), and the packed 64-bit form in which a date is saved: the ticks in the
// low 62 bits and the date's kind (unspecified, UTC, local) in the top two. The saved text is
// the packed value as a signed 64-bit decimal number.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sp::native {

// What a packed date's ticks are counted in.
enum class DateKind { Unspecified = 0, Utc = 1, Local = 2 };

// A calendar date and time of day.
struct CivilTime {
  int year = 1, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
  std::int64_t fraction = 0; // ticks within the second, 0..9999999
};

class PackedDate {
public:
  // Ticks in one second, minute, hour and day.
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
  static constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
  static constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;
  // The last tick of 31 December 9999, the latest date there is.
  static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;
  // Ticks at 1 January 1970, 00:00.
  static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

  // The packed value of the ticks with their kind.
  [[nodiscard]] static std::int64_t Pack(std::int64_t ticks, DateKind kind);
  // The local-time ticks a packed value stands for (a UTC value is moved to local time);
  // nothing when the ticks lie outside years 1..9999.
  [[nodiscard]] static std::optional<std::int64_t> UnpackToLocal(std::int64_t packed);
  // Parse saved text (a signed 64-bit decimal number, nothing around it) and unpack it;
  // nothing when it is not such a number or not a date.
  [[nodiscard]] static std::optional<std::int64_t> ParseLocal(std::string_view text);

  // Ticks of a calendar time; nothing when a field is out of range.
  [[nodiscard]] static std::optional<std::int64_t> FromCivil(const CivilTime& civil);
  // The calendar time of ticks in 0..kMaxTicks.
  [[nodiscard]] static CivilTime ToCivil(std::int64_t ticks);
  // "YYYY-MM-DD", "YYYY-MM-DDTHH:MM", "...:SS" or "...:SS.fffffff" (a blank may stand for
  // the T); nothing when malformed or not a real date.
  [[nodiscard]] static std::optional<std::int64_t> ParseIso(std::string_view text);
  // "YYYY-MM-DD HH:MM:SS" of ticks.
  [[nodiscard]] static std::string Format(std::int64_t ticks);
  // A span of ticks as "[-][d.]hh:mm:ss[.fffffff]".
  [[nodiscard]] static std::string FormatSpan(std::int64_t ticks);

  // The machine's local time now, in ticks.
  [[nodiscard]] static std::int64_t SystemLocalNow();
  // Seconds the machine's local time is ahead of UTC at a given UTC instant (ticks).
  [[nodiscard]] static std::int64_t LocalOffsetSeconds(std::int64_t utcTicks);
};

} // namespace sp::native
