#pragma once
// The real game headless with its console, for driving the menu scene the way a player and
// the automation scripts do. Progress is set with pref.set before the scene starts.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/GameFixture.hpp"

namespace fetest {

using sptest::Script;

class MenuTest : public sptest::GameFixture {
protected:
  void Run(const Script& script) { Expect(script); }
  void SetPref(const std::string& key, int value) {
    ASSERT_EQ(Ask("pref.set int " + key + " " + std::to_string(value)), "ok") << key;
  }
  std::string PrefInt(const std::string& key) { return Ask("pref.get " + key); }
  static std::string Int(int v) { return "ok {\"int\":" + std::to_string(v) + "}"; }
  void StartMenu() { ASSERT_EQ(Ask("scene 0"), "ok"); }
};

} // namespace fetest
