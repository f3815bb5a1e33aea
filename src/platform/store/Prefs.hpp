#pragma once
// The game's entry to saved settings and progress: static reads and writes on the store the
// engine has bound. Main thread only, like the store itself.

#include <string>
#include <string_view>

namespace sp {

class KeyValueStore;

class Prefs {
public:
  // Only static calls; there is nothing to construct.
  Prefs() = delete;

  // The engine binds its store at start-up and passes nullptr before destroying it; the
  // store must outlive the binding. Binding also re-arms the one-off unbound warning.
  static void Bind(KeyValueStore* store);
  // The bound store, or nullptr.
  [[nodiscard]] static KeyValueStore* Bound();

  // The stored integer, or def (also when nothing is bound).
  [[nodiscard]] static int GetInt(std::string_view key, int def = 0);
  // The stored float, or def (also when nothing is bound).
  [[nodiscard]] static float GetFloat(std::string_view key, float def = 0.0f);
  // The stored string, or def (also when nothing is bound).
  [[nodiscard]] static std::string GetString(std::string_view key, std::string_view def = {});
  // Stores an integer; dropped with a log line when nothing is bound.
  static void SetInt(std::string_view key, int value);
  // Stores a float; dropped with a log line when nothing is bound.
  static void SetFloat(std::string_view key, float value);
  // Stores a string; dropped with a log line when nothing is bound.
  static void SetString(std::string_view key, std::string_view value);
  // Whether the key holds a value of any type; false when nothing is bound.
  [[nodiscard]] static bool HasKey(std::string_view key);
};

} // namespace sp
