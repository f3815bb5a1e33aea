// Activities: attempts and their conditions (own hooks and other components'), the started and
// stopped hooks, death ending everything, and the named forms.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DebugLog.hpp"
#include "platform/fps/FpsFixture.hpp"

namespace {

using sp::fps::Activities;
using sp::fps::Activity;

// A game's activities: no running while zoomed, no stopping the zoom at all; records the hooks.
class GameActivities final : public sp::ComponentOf<GameActivities, Activities> {
public:
  static constexpr const char* kTypeName = "TestGameActivities";
  static void Reflect(sp::TypeBuilder<GameActivities>&) {}
  bool CanStart(Activity a) override {
    // The game's own rule comes first; whatever it does not refuse still has to pass the base
    // class's conditions.
    if (a == Activity::Run && IsActive(Activity::Zoom)) return false;
    return Activities::CanStart(a);
  }
  // Zoom is refused before the base class is asked, so TryStop can never end it; only a forced
  // SetActive does.
  bool CanStop(Activity a) override { return a != Activity::Zoom && Activities::CanStop(a); }
  // Starts are logged with "+" and stops with "-" into one list, so a test can check their order
  // against each other.
  void OnStarted(Activity a) override { log.push_back("+" + std::string(sp::fps::ActivityName(a))); }
  void OnStopped(Activity a) override { log.push_back("-" + std::string(sp::fps::ActivityName(a))); }
  std::vector<std::string> log;
};

// Another component with a say: refuses to let Interact start until allowed.
class Gate final : public sp::ComponentOf<Gate>, public sp::fps::ActivityParticipant {
public:
  static constexpr const char* kTypeName = "TestActivityGate";
  static void Reflect(sp::TypeBuilder<Gate>&) {}
  bool open = false;
  int heardStarts = 0;
  // Refuses Interact alone while closed; a participant must let through the activities it has no
  // opinion on, or it would block them all.
  bool AllowStart(Activity a) override { return a != Activity::Interact || open; }
  // Counts starts of whatever kind, including those that this gate has no say in.
  void ActivityStarted(Activity) override { ++heardStarts; }
};

class ActivitiesTest : public sptest::FpsFixture {};

TEST_F(ActivitiesTest, ConditionsOfTheGameAndOfOtherComponentsDecideAttempts) {
  sp::GameObject& o = scene().CreateObject("Player");
  auto& acts = o.AddComponent<GameActivities>();
  auto& gate = o.AddComponent<Gate>();
  Frames(1);

  EXPECT_TRUE(acts.TryStart(Activity::Run));
  EXPECT_TRUE(acts.TryStart(Activity::Run)) << "already on answers on";
  // Asking for an activity that is already on succeeds without a new start, so neither the count
  // nor the hooks move.
  EXPECT_EQ(acts.startCounts[static_cast<int>(Activity::Run)], 1) << "and does not start again";
  EXPECT_TRUE(acts.TryStop(Activity::Run));
  EXPECT_TRUE(acts.TryStart(Activity::Zoom));
  EXPECT_FALSE(acts.TryStart(Activity::Run)) << "the game's own rule";
  EXPECT_FALSE(acts.TryStop(Activity::Zoom));
  EXPECT_TRUE(acts.IsActive(Activity::Zoom));
  acts.SetActive(Activity::Zoom, false); // forcing passes the rules
  EXPECT_FALSE(acts.IsActive(Activity::Zoom));

  EXPECT_FALSE(acts.TryStart(Activity::Interact)) << "another component refuses";
  gate.open = true;
  EXPECT_TRUE(acts.TryStart(Activity::Interact));
  // Refused and repeated attempts leave no entry. "-Zoom" comes from the forced stop: forcing
  // skips the conditions but still calls the hook.
  EXPECT_EQ(acts.log, (std::vector<std::string>{"+Run", "-Run", "+Zoom", "-Zoom", "+Interact"}));
  // Run, Zoom and Interact each started once; the repeated Run and the refused attempts were not
  // announced to the participant.
  EXPECT_EQ(gate.heardStarts, 3);
}

TEST_F(ActivitiesTest, DeathStopsEveryActivityAndBlocksNewOnesUntilItEnds) {
  sp::GameObject& o = scene().CreateObject("Player");
  auto& acts = o.AddComponent<GameActivities>();
  Frames(1);
  // Four activities are on at the same time, so that death has several to end.
  for (Activity a : {Activity::Attack, Activity::Run, Activity::Crouch, Activity::Climb}) ASSERT_TRUE(acts.TryStart(a));
  // Drops the four starts, so the list below holds only what the death causes.
  acts.log.clear();
  EXPECT_TRUE(acts.TryStart(Activity::Dead));
  for (std::size_t i = 0; i < sp::fps::kActivityCount; ++i)
    EXPECT_EQ(acts.IsActive(static_cast<Activity>(i)), static_cast<Activity>(i) == Activity::Dead)
        << sp::fps::kActivityNames[i];
  // The start of Dead is reported first and the stops it brings follow, so a stop hook already
  // runs after the death was announced.
  EXPECT_EQ(acts.log, (std::vector<std::string>{"+Dead", "-Attack", "-Run", "-Crouch", "-Climb"}));
  for (std::size_t i = 0; i < sp::fps::kActivityCount; ++i)
    if (static_cast<Activity>(i) != Activity::Dead) {
      // Each of the others is refused while Dead is on, including those that were never started
      // here.
      EXPECT_FALSE(acts.TryStart(static_cast<Activity>(i))) << sp::fps::kActivityNames[i];
    }
  // Dead itself can be stopped like other activities. Run then needs a new start; the activities
  // that death ended were not kept for later.
  EXPECT_TRUE(acts.TryStop(Activity::Dead));
  EXPECT_TRUE(acts.TryStart(Activity::Run)) << "alive again";
}

TEST_F(ActivitiesTest, NamedFormsReachTheSameStateAndUnknownNamesDoNothing) {
  sp::GameObject& o = scene().CreateObject("Player");
  // The plain base component is used here, so none of the game's extra rules take part.
  auto& acts = o.AddComponent<Activities>();
  Frames(1);
  // The message name picks the operation and its value carries the activity's name as text, so the
  // sender needs no access to the enum.
  o.SendMessage("TryStart", sp::Value("Crouch"));
  EXPECT_TRUE(acts.IsActive(Activity::Crouch));
  EXPECT_TRUE(acts.IsActiveNamed("Crouch"));
  o.SendMessage("TryStop", sp::Value("Crouch"));
  EXPECT_FALSE(acts.IsActive(Activity::Crouch));
  const std::size_t before = sp::DebugLog::Get().CountContaining("unknown activity \"Swim\"");
  acts.TryStartNamed("Swim");
  EXPECT_FALSE(acts.IsActiveNamed("Swim"));
  // The attempt and the query with the unknown name together add exactly one line.
  EXPECT_EQ(sp::DebugLog::Get().CountContaining("unknown activity \"Swim\""), before + 1);
  // Goes through every activity to make sure that an unknown name did not fall through to some
  // other one.
  for (std::size_t i = 0; i < sp::fps::kActivityCount; ++i) EXPECT_FALSE(acts.IsActive(static_cast<Activity>(i)));
}

} // namespace
