#pragma once
// The mobile analytics service, simulated: it keeps the collection switch, the user
// properties and the session timing it is given, and records every call (with its
// arguments) and every event logged, for the console and the tests. Events logged while
// collection is off are recorded as calls but not counted as collected.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "core/EngineSystem.hpp"

namespace sp::ads {

class MobileAnalytics final : public sp::EngineSystem {
public:
  // The service's predefined user property for how the player signed up.
  static constexpr const char* kUserPropertySignUpMethod = "sign_up_method";
  // The service's predefined login event.
  static constexpr const char* kEventLogin = "login";
  // Calls the record keeps; older ones fall out.
  static constexpr std::size_t kHistoryLength = 1024;
  // Session timing before the game sets its own, seconds.
  static constexpr double kDefaultMinimumSessionSeconds = 10.0;
  static constexpr double kDefaultSessionTimeoutSeconds = 1800.0;

  // Switch the collection of events on or off.
  void SetAnalyticsCollectionEnabled(bool on);
  // Set one user property; an empty name is refused with a warning.
  void SetUserProperty(const std::string& name, const std::string& value);
  // Shortest session that counts, seconds (negative is refused).
  void SetMinimumSessionDuration(double seconds);
  // Idle time after which a new session begins, seconds (negative is refused).
  void SetSessionTimeoutDuration(double seconds);
  // Log a named event without parameters.
  void LogEvent(const std::string& name);

  [[nodiscard]] bool CollectionEnabled() const { return collection_; }
  // A user property's value, or "" when unset.
  [[nodiscard]] std::string UserProperty(const std::string& name) const;
  [[nodiscard]] double MinimumSessionDuration() const { return minimumSession_; }
  [[nodiscard]] double SessionTimeoutDuration() const { return sessionTimeout_; }
  // The last n calls as text ("LogEvent(login)"), oldest first.
  [[nodiscard]] std::vector<std::string> LastCalls(std::size_t n) const;
  // Names of events logged while collection was on, oldest first.
  [[nodiscard]] const std::vector<std::string>& CollectedEvents() const { return collected_; }

private:
  void Record(std::string call);

  bool collection_ = false;
  std::map<std::string, std::string> properties_;
  double minimumSession_ = kDefaultMinimumSessionSeconds;
  double sessionTimeout_ = kDefaultSessionTimeoutSeconds;
  std::deque<std::string> history_;
  std::vector<std::string> collected_;
};

} // namespace sp::ads
