#pragma once
// A fresh headless engine with a console and a small known scene for each console test.
//
// The scene (index kConsoleScene), in creation order:
//   /Managers                       at (0,0,0)
//   /Managers/Probe                 Console_Probe, Life 1 (the first live one)
//   /Managers/Main                  Console_Probe, Life 100, the shared instance;
//                                   Target -> /Player, Helper -> /Squad/Soldier#1
//   /Squad                          at (10,0,0), scale 2 (written /Squad#0: a root shares its name)
//   /Squad/Soldier#0   tag Enemy    Console_Helper Level 1, local (1,0,0)
//   /Squad#1                        a second root named Squad
//   /Squad#1/Soldier   tag Enemy    Console_Helper Level 2
//   /Squad/Soldier#1   tag Enemy    Console_Helper Level 3
//   /Squad/Soldier#2   tag Enemy    Console_Helper Level 4, own flag off
//   /Hidden                         own flag off
//   /Hidden/Child                   Console_Probe and Console_Helper Level 5, own flag on
//   /Player            tag Player   at (1,2,3), scale 2

#include <gtest/gtest.h>

#include <filesystem>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "app/Console.hpp"
#include "core/DebugLog.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "support/ConsoleScript.hpp"
#include "support/EngineFixture.hpp"

namespace apptest {

inline constexpr int kConsoleScene = 7;

// A record held by value: its fields are reached as Type.field.sub.
struct Wave {
  int Count = 0;
  float Delay = 0;
  std::vector<int> Ids;
  static void Reflect(sp::RecordBuilder<Wave>& r) {
    r.Field("Count", &Wave::Count).Field("Delay", &Wave::Delay).Field("Ids", &Wave::Ids);
  }
};

// The component other fields point at; it has no shared instance.
class Console_Helper : public sp::ComponentOf<Console_Helper> {
public:
  static constexpr const char* kTypeName = "Console_Helper";
  static void Reflect(sp::TypeBuilder<Console_Helper>& t) { t.Field("Level", &Console_Helper::Level); }
  int Level = 0;
};

// A component with one reflected field of every kind the console reads and writes.
class Console_Probe : public sp::ComponentOf<Console_Probe> {
public:
  static constexpr const char* kTypeName = "Console_Probe";
  static inline sp::Handle<Console_Probe> Instance;

  static void Reflect(sp::TypeBuilder<Console_Probe>& t) {
    t.Instance(&Console_Probe::Instance)
        .Field("Life", &Console_Probe::Life)
        .Field("Speed", &Console_Probe::Speed)
        .Field("Alive", &Console_Probe::Alive)
        .Field("Label", &Console_Probe::Label)
        .Field("Offset", &Console_Probe::Offset)
        .Field("Scores", &Console_Probe::Scores)
        .Field("Boss", &Console_Probe::Boss)
        .Field("Waves", &Console_Probe::Waves)
        .Field("Target", &Console_Probe::Target)
        .Field("Helper", &Console_Probe::Helper)
        .Field("Phase", &Console_Probe::Phase)
        .Field("Ticks", &Console_Probe::Ticks)
        .Field("FixedTicks", &Console_Probe::FixedTicks)
        .Field("Pauses", &Console_Probe::Pauses)
        .Field("Paused", &Console_Probe::Paused)
        .Op("Reset", &Console_Probe::Reset)
        .Op("Hit", &Console_Probe::Hit)
        .Op("Rename", &Console_Probe::Rename)
        .Op("Say", &Console_Probe::Say)
        .Op("DropTarget", &Console_Probe::DropTarget)
        .Op("Vanish", &Console_Probe::Vanish)
        .Op("Countdown", &Console_Probe::Countdown);
  }

  void Update() override { ++Ticks; }
  void FixedUpdate() override { ++FixedTicks; }
  void OnApplicationPause(bool paused) override {
    ++Pauses;
    Paused = paused;
  }

  void Reset() { Life = 100; }
  void Hit(int damage) { Life -= damage; }
  void Rename(const std::string& label, int life) {
    Label = label;
    Life = life;
  }
  void Say(const std::string& text) { sp::Log("{}", text); }
  void DropTarget() {
    if (sp::GameObject* o = Target.Get()) scene().Destroy(*o);
  }
  void Vanish() { scene().Destroy(gameObject()); }
  // Phase 1 at once, phase 2 one second of scaled time later.
  sp::Routine Countdown() {
    Phase = 1;
    co_await sp::Wait{1.0};
    Phase = 2;
  }

  int Life = 0;
  float Speed = 2.5f;
  bool Alive = true;
  std::string Label = "Soldier";
  glm::vec3 Offset{1.0f, 2.0f, 3.0f};
  std::vector<int> Scores{10, 20, 30};
  Wave Boss{3, 1.5f, {7, 8}};
  std::vector<Wave> Waves{{1, 0.5f, {1}}, {2, 0.25f, {4, 5, 6}}};
  sp::Handle<sp::GameObject> Target;
  sp::Handle<Console_Helper> Helper;
  int Phase = 0;
  int Ticks = 0;
  int FixedTicks = 0;
  int Pauses = 0;
  bool Paused = false;
};

using ScratchDir = sptest::TempDir;
using sptest::Exchange;
using sptest::IsAnswerLine;

class ConsoleFixture : public sptest::EngineFixture {
protected:
  void SetUp() override;
  void TearDown() override;
  // The console tests run headless on their own seed.
  void Configure(sp::EngineConfig& config) override;

  // The console's answer to one line; "" when it answers nothing.
  std::string Ask(const std::string& line);
  // Run the exchanges in order, as sptest::ExpectAnswers checks them.
  void Expect(const sptest::Script& table);
  // Load the test scene through the console.
  void LoadScene();
  // The whole number a `get` answers for the field (fails the test on any other answer).
  long GetInt(const std::string& field);

  // The object at a path of names, inactive objects included (duplicates: the first).
  sp::GameObject& At(const std::string& path);

  std::unique_ptr<app::Console> console_;
  std::unique_ptr<sp::ScopedLogMute> mute_;
};

} // namespace apptest
