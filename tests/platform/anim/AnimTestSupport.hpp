#pragma once
// Shared pieces of the animation tests: a fixture with the animation system, graphs built
// from text, and a component that records the clip events it receives.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "anim/AnimationSystem.hpp"
#include "anim/Animator.hpp"
#include "core/DebugLog.hpp"
#include "core/Engine.hpp"
#include "core/Scene.hpp"
#include "support/EngineFixture.hpp"

namespace animtest {

// Records each clip event as "Name@frame" (with its argument when it has one).
class EventProbe : public sp::ComponentOf<EventProbe> {
public:
  static constexpr const char* kTypeName = "AnimEventProbe";
  static void Reflect(sp::TypeBuilder<EventProbe>& t) {
    t.Op("Call_Player_Pistol_Muzzle", &EventProbe::Call_Player_Pistol_Muzzle)
        .Op("Stop_Player_Pistol_Muzzle", &EventProbe::Stop_Player_Pistol_Muzzle)
        .Op("Enemy_Texture", &EventProbe::Enemy_Texture)
        .Op("Count", &EventProbe::Count)
        .Op("Scale", &EventProbe::Scale)
        .Op("Say", &EventProbe::Say)
        .Op("SwitchOff", &EventProbe::SwitchOff);
  }
  void Call_Player_Pistol_Muzzle() { Note("Call"); }
  void Stop_Player_Pistol_Muzzle() { Note("Stop"); }
  void Enemy_Texture() { Note("Texture"); }
  void Count(int n) { Note("Count " + std::to_string(n)); }
  void Scale(float f) { Note("Scale " + std::to_string(f)); }
  void Say(const std::string& s) { Note("Say " + s); }
  // Switches the object's animator off from inside an event.
  void SwitchOff();

private:
  void Note(const std::string& what);
};

class AnimFixture : public sptest::EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    sp::DebugLog::Get().ClearHistory();
    engine().AddSystem(std::make_unique<sp::AnimationSystem>(dir_->path()));
  }
  // A graph parsed from text; the test fails when it does not parse.
  static std::shared_ptr<const sp::AnimatorGraph> Graph(const std::string& text) {
    std::string error;
    auto g = sp::AnimatorGraph::Parse(text, "test.json", error);
    EXPECT_TRUE(g) << error;
    return g;
  }
  // Write a file under the test's folder (the animation system's content root).
  void Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories((dir_->path() / name).parent_path());
    std::ofstream(dir_->path() / name) << text;
  }
  static std::size_t LogCount(const std::string& text) { return sp::DebugLog::Get().CountContaining(text); }
  sp::ScopedLogMute mute_;
};

} // namespace animtest
