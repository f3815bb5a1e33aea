// The animator: transitions chosen by bool, int, float and trigger parameters; exit times;
// unknown parameters; graphs from files (shared, or broken); copies; switched-off animators.

#include <functional>

#include "core/GameObject.hpp"
#include "platform/anim/AnimTestSupport.hpp"

namespace {
using animtest::AnimFixture;

// Idle is the hub, and most other states lead back to it when their condition no longer holds. The
// Speed thresholds are strict on both sides: at exactly 2.5, Idle does not enter Run and Run does
// not leave. Shoot has no condition and leaves by exit time 1, the end of its clip. Dead has no
// way out, and the Die trigger reaches it from wherever the animator is. Tests below rely on these
// lengths and thresholds.
constexpr const char* kLocomotion = R"({
  "parameters": [{"name": "Walk", "type": "bool"}, {"name": "Weapons", "type": "int", "default": 1},
                 {"name": "Speed", "type": "float"}, {"name": "Fire", "type": "trigger"}, {"name": "Die", "type": "trigger"}],
  "states": [
    {"name": "Idle", "length": 1, "loop": true, "transitions": [
      {"to": "Walk", "conditions": [{"parameter": "Walk", "mode": "equals", "value": true}]},
      {"to": "Run", "conditions": [{"parameter": "Speed", "mode": "greater", "value": 2.5}]},
      {"to": "Crawl", "conditions": [{"parameter": "Speed", "mode": "less", "value": -0.5}]},
      {"to": "Rifle", "conditions": [{"parameter": "Weapons", "mode": "equals", "value": 2}]},
      {"to": "Unarmed", "conditions": [{"parameter": "Weapons", "mode": "less", "value": 1}]},
      {"to": "Shoot", "conditions": [{"parameter": "Fire"}]}]},
    {"name": "Walk", "length": 1, "loop": true,
     "transitions": [{"to": "Idle", "conditions": [{"parameter": "Walk", "mode": "notEqual", "value": true}]}]},
    {"name": "Run", "length": 0.5, "loop": true,
     "transitions": [{"to": "Idle", "conditions": [{"parameter": "Speed", "mode": "less", "value": 2.5}]}]},
    {"name": "Crawl", "length": 1, "loop": true,
     "transitions": [{"to": "Idle", "conditions": [{"parameter": "Speed", "mode": "greater", "value": -0.5}]}]},
    {"name": "Rifle", "length": 1, "loop": true,
     "transitions": [{"to": "Idle", "conditions": [{"parameter": "Weapons", "mode": "notEqual", "value": 2}]}]},
    {"name": "Unarmed", "length": 1, "loop": true,
     "transitions": [{"to": "Idle", "conditions": [{"parameter": "Weapons", "mode": "greater", "value": 0}]}]},
    {"name": "Shoot", "length": 0.5, "transitions": [{"to": "Idle", "exitTime": 1}]},
    {"name": "Dead", "length": 2}
  ],
  "transitions": [{"from": "any", "to": "Dead", "conditions": [{"parameter": "Die"}]}]
})";

// Writes parameters every frame, some unknown, some of the wrong type.
struct Spammer : sp::ComponentOf<Spammer> {
  static constexpr const char* kTypeName = "AnimSpammer";
  static void Reflect(sp::TypeBuilder<Spammer>&) {}
  void Update() override {
    // Looked up again on each update. The object must carry an Animator, since the result is used
    // without a check.
    auto* a = gameObject().GetComponent<sp::Animator>();
    a->SetBool("Crouch", true);
    a->SetFloat("Crouch", 1.0f);
    (void)a->GetInteger("Crouch");
    a->SetInteger("Walk", 3); // Walk is a bool
  }
};

// Fixture with one soldier that carries an animator and an event probe. Both pointers are borrowed
// from the scene and are set by LoadSoldier, so a test has to call that, or fill anim itself,
// before using them.
class AnimatorTest : public AnimFixture {
protected:
  sp::Animator* anim = nullptr;
  sp::GameObject* soldier = nullptr;
  void LoadSoldier(const std::string& graphText) {
    auto g = Graph(graphText);
    // The builder captures by reference, including the local g, which works because Load runs it
    // before returning.
    Load([&](sp::Scene& s) {
      soldier = &s.CreateObject("Enemy");
      soldier->AddComponent<animtest::EventProbe>();
      anim = &soldier->AddComponent<sp::Animator>();
      anim->SetGraph(g);
    });
  }
};

// One change to the parameters and the state it must lead to from Idle, one frame later.
struct TransitionCase {
  const char* what;
  std::function<void(sp::Animator&)> set;
  const char* expected;
};

TEST_F(AnimatorTest, ParametersChooseTheStateAndTheAnyStateTransitionBringsItBack) {
  LoadSoldier(kLocomotion);
  ASSERT_EQ(anim->currentState(), "Idle");
  // The rows start from Idle with the default values. Two of them must not move: Speed at 2.5 is
  // not greater than 2.5, and Weapons at 3 is neither equal to 2 nor less than 1.
  const std::vector<TransitionCase> cases = {
      {"bool equals", [](sp::Animator& a) { a.SetBool("Walk", true); }, "Walk"},
      {"float greater", [](sp::Animator& a) { a.SetFloat("Speed", 3.0f); }, "Run"},
      {"float at the threshold is not greater", [](sp::Animator& a) { a.SetFloat("Speed", 2.5f); }, "Idle"},
      {"float less", [](sp::Animator& a) { a.SetFloat("Speed", -1.0f); }, "Crawl"},
      {"int equals", [](sp::Animator& a) { a.SetInteger("Weapons", 2); }, "Rifle"},
      {"int less", [](sp::Animator& a) { a.SetInteger("Weapons", 0); }, "Unarmed"},
      {"int not matching", [](sp::Animator& a) { a.SetInteger("Weapons", 3); }, "Idle"},
      {"trigger", [](sp::Animator& a) { a.SetTrigger("Fire"); }, "Shoot"},
  };
  for (const auto& c : cases) {
    c.set(*anim);
    Frames(1);
    EXPECT_EQ(anim->currentState(), c.expected) << c.what;
    // Back to the defaults: each state's own way back leads to Idle (Shoot by its exit time).
    anim->SetBool("Walk", false);
    anim->SetFloat("Speed", 0);
    anim->SetInteger("Weapons", 1);
    // Shoot needs 30 frames to reach its exit (0.5 s at 60 frames per second), so 40 bring even
    // the trigger row back to Idle. Fire needs no reset above because the transition has already
    // consumed it.
    Frames(40);
    EXPECT_EQ(anim->currentState(), "Idle") << c.what;
  }
}

TEST_F(AnimatorTest, ATriggerIsConsumedByTheTransitionThatTestsItAndResetTriggerClearsIt) {
  LoadSoldier(kLocomotion);
  anim->SetTrigger("Fire");
  // GetBool also reads triggers: true while one is waiting, false once a transition has taken it.
  EXPECT_TRUE(anim->GetBool("Fire"));
  Frames(1);
  EXPECT_EQ(anim->currentState(), "Shoot");
  EXPECT_FALSE(anim->GetBool("Fire"));
  // Shoot lasts 0.5 s and leaves at its end: 30 frames of play, then the transition.
  Frames(29);
  EXPECT_EQ(anim->currentState(), "Shoot");
  // The frame that entered Shoot already played 1/60 s, so 1 + 29 frames put the clip at its 0.5 s
  // end with the state unchanged. The exit follows on a later frame, and two frames leave one
  // spare.
  Frames(2);
  EXPECT_EQ(anim->currentState(), "Idle");
  // Not consumed again: Idle stays.
  Frames(5);
  EXPECT_EQ(anim->currentState(), "Idle");

  anim->SetTrigger("Fire");
  // Cleared before a frame has run, so no transition gets to see the trigger.
  anim->ResetTrigger("Fire");
  Frames(1);
  EXPECT_EQ(anim->currentState(), "Idle");

  // The any-state transition leaves from wherever the animator is, and only once.
  anim->SetBool("Walk", true);
  Frames(1);
  ASSERT_EQ(anim->currentState(), "Walk");
  anim->SetTrigger("Die");
  Frames(1);
  EXPECT_EQ(anim->currentState(), "Dead");
  EXPECT_FALSE(anim->GetBool("Die"));
  // Remembered to tell playing on from starting over. Entering Dead again would reset the time,
  // while staying makes it grow by exactly the five frames below.
  const double t = anim->stateTime();
  anim->SetTrigger("Die"); // the state already playing is not entered again
  Frames(5);
  EXPECT_EQ(anim->currentState(), "Dead");
  EXPECT_NEAR(anim->stateTime(), t + 5.0 / 60, 1e-9);
}

TEST_F(AnimatorTest, NormalizedTimeCountsLoopsAndHoldsAtTheEndOfAClipThatDoesNotLoop) {
  LoadSoldier(kLocomotion);
  anim->SetFloat("Speed", 3.0f); // Run: 0.5 s, looping
  Frames(1);
  ASSERT_EQ(anim->currentState(), "Run");
  Frames(44); // 45 frames in Run = 0.75 s = 1.5 loops
  EXPECT_NEAR(anim->normalizedTime(), 1.5, 1e-6);
  anim->SetFloat("Speed", 0);
  // Shoot can be entered only from Idle, so this frame first lets Run fall back there.
  Frames(1);
  anim->SetTrigger("Fire");
  Frames(1);
  ASSERT_EQ(anim->currentState(), "Shoot");
  // The entering frame counts as play: 1/60 s of a 0.5 s clip is 1/30.
  EXPECT_NEAR(anim->normalizedTime(), 1.0 / 30, 1e-6);
  anim->speed = 0.5f; // half speed: 0.25 s of clip per 0.5 s
  Frames(30);
  // At half speed, 30 frames advance the clip by as much as 15 normal ones. With the one already
  // played that makes 16/30, about 0.53.
  EXPECT_NEAR(anim->normalizedTime(), (1.0 + 15.0) / 30, 1e-6);
}

TEST_F(AnimatorTest, UnknownParametersAndWrongTypesLogOncePerNameAndChangeNothing) {
  LoadSoldier(kLocomotion);
  soldier->AddComponent<Spammer>();
  Frames(20);
  anim->SetTrigger("Jump");
  anim->SetTrigger("Jump");
  // Over 20 frames the spammer used this name 60 times, through three different calls. The message
  // belongs to the name, so it appears once.
  EXPECT_EQ(LogCount("no parameter named \"Crouch\""), 1u);
  EXPECT_EQ(LogCount("parameter \"Walk\" is a bool, not an int"), 1u);
  EXPECT_EQ(LogCount("no parameter named \"Jump\""), 1u);
  // The refused SetInteger must not turn into a true bool, which would also have moved the
  // animator to Walk.
  EXPECT_FALSE(anim->GetBool("Walk"));
  EXPECT_EQ(anim->currentState(), "Idle");
}

// An animator with neither a graph nor a path still accepts calls. Reads give empty or zero
// values, and the two SetBool calls below share one log line.
TEST_F(AnimatorTest, WithoutAGraphEverythingIsSafeAndEmpty) {
  Load([&](sp::Scene& s) { anim = &s.CreateObject("Bare").AddComponent<sp::Animator>(); });
  anim->SetBool("Walk", true);
  anim->SetBool("Walk", true);
  Frames(5);
  EXPECT_EQ(anim->currentState(), "");
  EXPECT_EQ(anim->normalizedTime(), 0);
  EXPECT_FALSE(anim->GetBool("Walk"));
  EXPECT_EQ(LogCount("no parameter named \"Walk\" (no graph loaded)"), 1u);
}

TEST_F(AnimatorTest, AGraphFileIsReadOnceAndSharedByEveryAnimatorNamingIt) {
  Write("anim/soldier.json", kLocomotion);
  sp::Animator* a = nullptr;
  sp::Animator* b = nullptr;
  Load([&](sp::Scene& s) {
    a = &s.CreateObject("A").AddComponent<sp::Animator>();
    b = &s.CreateObject("B").AddComponent<sp::Animator>();
    // The path is relative to the animation system's content root, which is the fixture's
    // temporary folder.
    a->graph = b->graph = "anim/soldier.json";
  });
  ASSERT_NE(a->Graph(), nullptr);
  // Equal pointers show that the graph itself is shared, not merely parsed twice with the same
  // result.
  EXPECT_EQ(a->Graph(), b->Graph());
  EXPECT_EQ(a->currentState(), "Idle");
  a->SetBool("Walk", true);
  Frames(1);
  EXPECT_EQ(a->currentState(), "Walk");
  EXPECT_EQ(b->currentState(), "Idle"); // parameters are each animator's own
}

TEST_F(AnimatorTest, ABrokenGraphFileLogsOneErrorNamingFileAndPlaceAndLeavesAnimatorsEmpty) {
  Write("anim/broken.json", R"({"parameters": [{"name": "Walk", "type": "bool"}],
    "states": [{"name": "A", "length": 1, "transitions": [{"to": "A", "conditions": [{"parameter": "Run", "value": true}]}]}]})");
  std::vector<sp::Animator*> animators;
  Load([&](sp::Scene& s) {
    // Three animators name the same broken file and then run for three frames, yet a single error
    // is expected in the log.
    for (int i = 0; i < 3; ++i) {
      auto& a = s.CreateObject("Enemy").AddComponent<sp::Animator>();
      a.graph = "anim/broken.json";
      animators.push_back(&a);
    }
  });
  Frames(3);
  // The error starts with the full path, content root included, so the expected text is built from
  // the fixture's folder.
  const std::string where = (dir_->path() / "anim/broken.json").string() +
                            ": states[0].transitions[0].conditions[0]: unknown parameter \"Run\"";
  EXPECT_EQ(LogCount(where), 1u);
  for (sp::Animator* a : animators) {
    EXPECT_EQ(a->Graph(), nullptr);
    EXPECT_EQ(a->currentState(), "");
    a->SetBool("Walk", true); // logged, not crashed
  }
}

TEST_F(AnimatorTest, ChangingTheGraphPathLoadsTheNewGraphFromItsDefaults) {
  Write("a.json", R"({"states": [{"name": "First", "length": 1}]})");
  Write(
      "b.json",
      R"({"parameters": [{"name": "Level", "type": "int", "default": 4}], "states": [{"name": "Second", "length": 1}]})");
  Load([&](sp::Scene& s) {
    anim = &s.CreateObject("Enemy").AddComponent<sp::Animator>();
    anim->graph = "a.json";
  });
  EXPECT_EQ(anim->currentState(), "First");
  anim->graph = "b.json";
  // Read before a frame has run, so the read itself has to notice the changed path and load the
  // new graph. The value 4 is that graph's default.
  EXPECT_EQ(anim->GetInteger("Level"), 4);
  Frames(1);
  EXPECT_EQ(anim->currentState(), "Second");
}

TEST_F(AnimatorTest, ACopyStartsOverFromTheDefaultsWithTheSameGraph) {
  LoadSoldier(kLocomotion);
  anim->SetBool("Walk", true);
  Frames(10);
  ASSERT_EQ(anim->currentState(), "Walk");
  sp::GameObject& copy = scene().Instantiate(*soldier);
  auto* copied = copy.GetComponent<sp::Animator>();
  ASSERT_NE(copied, nullptr);
  // The copy shares the same graph object, but its parameters start from the defaults. Walk is
  // false on the copy even though it is true on the original, and the two then go separate ways.
  EXPECT_EQ(copied->Graph(), anim->Graph());
  EXPECT_FALSE(copied->GetBool("Walk"));
  Frames(1);
  EXPECT_EQ(copied->currentState(), "Idle");
  EXPECT_EQ(anim->currentState(), "Walk");
}

// Time is added up in steps of 0.1 s around pauses of ten frames, which must add nothing. A pause
// that did count would add about 0.17 s, far outside the tolerance.
TEST_F(AnimatorTest, SwitchedOffInactiveOrTimeScaleZeroHoldsThePose) {
  LoadSoldier(kLocomotion);
  const double t0 = anim->stateTime();
  anim->SetEnabled(false);
  Frames(10);
  EXPECT_DOUBLE_EQ(anim->stateTime(), t0);
  anim->SetEnabled(true);
  Frames(6);
  EXPECT_NEAR(anim->stateTime(), t0 + 0.1, 1e-9);

  soldier->SetActive(false);
  Frames(10);
  soldier->SetActive(true);
  Frames(6);
  EXPECT_NEAR(anim->stateTime(), t0 + 0.2, 1e-9);

  engine().time().SetTimeScale(0);
  Frames(10);
  EXPECT_NEAR(anim->stateTime(), t0 + 0.2, 1e-9);
  engine().time().SetTimeScale(2);
  // Three frames at double speed are worth six normal ones, so they add another 0.1 s.
  Frames(3);
  EXPECT_NEAR(anim->stateTime(), t0 + 0.3, 1e-9);
}

TEST_F(AnimatorTest, TheConsoleReachesTheParameterOperationsAndSpeedByName) {
  LoadSoldier(kLocomotion);
  const sp::TypeInfo& type = anim->Type();
  ASSERT_NE(type.FindOp("SetBool"), nullptr);
  // Operations are found by name and take generic values. An empty error text means the call went
  // through.
  EXPECT_TRUE(type.FindOp("SetBool")->invoke(*anim, {sp::Value("Walk"), sp::Value(true)}).error.empty());
  EXPECT_TRUE(type.FindOp("SetInteger")->invoke(*anim, {sp::Value("Weapons"), sp::Value(7)}).error.empty());
  EXPECT_TRUE(type.FindOp("SetFloat")->invoke(*anim, {sp::Value("Speed"), sp::Value(1.25)}).error.empty());
  EXPECT_TRUE(type.FindOp("SetTrigger")->invoke(*anim, {sp::Value("Fire")}).error.empty());
  // No frame has run since the values were set, so no transition has consumed Fire and it still
  // reads true.
  EXPECT_TRUE(anim->GetBool("Walk"));
  EXPECT_EQ(anim->GetInteger("Weapons"), 7);
  EXPECT_FLOAT_EQ(anim->GetFloat("Speed"), 1.25f);
  EXPECT_TRUE(anim->GetBool("Fire"));
  const sp::FieldInfo* speed = type.FindField("speed");
  ASSERT_NE(speed, nullptr);
  // Fields are written by address through their type, and set also reports success with an empty
  // text.
  EXPECT_TRUE(speed->type->set(speed->address(anim), sp::Value(0.85)).empty());
  EXPECT_FLOAT_EQ(anim->speed, 0.85f);
}

} // namespace
