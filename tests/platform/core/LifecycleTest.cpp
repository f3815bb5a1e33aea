// Lifecycle order: Awake and OnEnable when created on an active object, Start deferred to the
// next frame step, per-frame hooks only for started, enabled, active components.

#include <gtest/gtest.h>

#include "core/Scene.hpp"
#include "support/EngineFixture.hpp"

namespace {
using sptest::Events;

// Writes its hooks to the shared event list as "label.Hook", so one list shows the order across
// several probes. FixedUpdate is only counted, which keeps fixed steps out of the expected lists.
class Probe : public sp::ComponentOf<Probe> {
public:
  static constexpr const char* kTypeName = "LifecycleProbe";
  static void Reflect(sp::TypeBuilder<Probe>&) {}
  // Can only be changed once AddComponent has returned. Inside a scene builder that is early
  // enough, because Awake waits for the builder to finish; during play Awake has already run by
  // then and is logged with the default "p".
  std::string label = "p";
  int updates = 0, fixedUpdates = 0, lateUpdates = 0;
  void Awake() override { Events().push_back(label + ".Awake"); }
  void OnEnable() override { Events().push_back(label + ".OnEnable"); }
  void Start() override { Events().push_back(label + ".Start"); }
  void Update() override {
    ++updates;
    Events().push_back(label + ".Update");
  }
  void FixedUpdate() override { ++fixedUpdates; }
  void LateUpdate() override {
    ++lateUpdates;
    Events().push_back(label + ".LateUpdate");
  }
  void OnDisable() override { Events().push_back(label + ".OnDisable"); }
  void OnDestroy() override { Events().push_back(label + ".OnDestroy"); }
};

// Activates another object from its Update and records what the other has seen by then.
class Activator : public sp::ComponentOf<Activator> {
public:
  static constexpr const char* kTypeName = "LifecycleActivator";
  static void Reflect(sp::TypeBuilder<Activator>&) {}
  sp::Handle<sp::GameObject> target;
  bool done = false;
  void Update() override {
    // The done flag makes this a one-time switch, and a null target is left alone instead of being
    // dereferenced.
    if (done || !target) return;
    done = true;
    target->SetActive(true);
    // Logged after SetActive has returned, so whatever the target logs ahead of this entry ran
    // inside that call.
    Events().push_back("activator returned");
  }
};

class LifecycleTest : public sptest::EngineFixture {};

TEST_F(LifecycleTest, BuilderWakesObjectsInCreationOrderAfterBuildingAndStartsNextFrame) {
  // Uses DefineScene and LoadSceneNow rather than Load, because Load also runs a frame and would
  // mix the Start and Update events into the first list.
  DefineScene(0, [](sp::Scene& s) {
    s.CreateObject("A").AddComponent<Probe>().label = "a";
    Events().push_back("built a");
    s.CreateObject("B").AddComponent<Probe>().label = "b";
    Events().push_back("built b");
  });
  engine().LoadSceneNow(0);
  EXPECT_EQ(Events(),
            (std::vector<std::string>{"built a", "built b", "a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  // Emptied so that the second list holds just what the first frame adds: both Starts, then both
  // Updates, then both LateUpdates.
  Events().clear();
  Frames(1);
  EXPECT_EQ(Events(),
            (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, StartOfAnActivatedComponentWaitsUntilTheActivatingCodeHasReturned) {
  Load([](sp::Scene& s) {
    sp::GameObject& hidden = s.CreateObject("Hidden");
    // Switched off before the probe is added, so the builder's end does not wake it and its Awake
    // is left for the activator to trigger.
    hidden.SetActive(false);
    hidden.AddComponent<Probe>().label = "h";
    s.CreateObject("Switch").AddComponent<Activator>().target = &hidden;
  });
  // Frame 1 ran inside Load: the activator switched the hidden object on during its Update.
  EXPECT_EQ(Events(), (std::vector<std::string>{"h.Awake", "h.OnEnable", "activator returned"}));
  Events().clear();
  Frames(1);
  ASSERT_FALSE(Events().empty());
  // Only the first entry is checked: Start has to precede anything else the probe logs in this
  // frame.
  EXPECT_EQ(Events().front(), "h.Start");
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectSleepsUntilActivated) {
  Probe* probe = nullptr;
  Load([&](sp::Scene& s) {
    sp::GameObject& parent = s.CreateObject("Parent");
    parent.SetActive(false);
    // The child's own flag stays on; it sleeps purely because its parent is off. The pointer is
    // kept because a search by name will not find it in that state.
    probe = &s.CreateObject("Child", &parent.transform()).AddComponent<Probe>();
  });
  Frames(3);
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(probe->updates, 0);
  EXPECT_EQ(scene().Find("Child"), nullptr);
  // The inactive parent is reached through the probe. Awake and OnEnable run inside SetActive,
  // which is why they are expected before another frame has passed.
  probe->gameObject().transform().Parent()->gameObject().SetActive(true);
  EXPECT_EQ(Events(), (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  // One frame is enough for both the pending Start and the first Update.
  Frames(1);
  EXPECT_EQ(probe->updates, 1);
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdatesButEnableHooksRunEachTime) {
  Probe* probe = nullptr;
  Load([&](sp::Scene& s) { probe = &s.CreateObject("A").AddComponent<Probe>(); });
  // Lets the probe start and update first, so the later event list shows that enabling it again
  // does not repeat Start.
  Frames(2);
  const int before = probe->updates;
  const int fixedBefore = probe->fixedUpdates;
  Events().clear();
  probe->SetEnabled(false);
  // Several frames pass while disabled, so the unchanged counters cover fixed steps as well as
  // updates.
  Frames(5);
  EXPECT_EQ(probe->updates, before);
  EXPECT_EQ(probe->fixedUpdates, fixedBefore);
  probe->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(probe->updates, before + 1);
  EXPECT_EQ(Events(), (std::vector<std::string>{"p.OnDisable", "p.OnEnable", "p.Update", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentDisabledBeforeItsFirstFrameStartsOnlyWhenEnabled) {
  Probe* probe = nullptr;
  Load([&](sp::Scene& s) {
    probe = &s.CreateObject("A").AddComponent<Probe>();
    // Disabled while the scene is still being built. Awake depends on the object being active, so
    // it still runs, while OnEnable and Start wait for the component to be enabled.
    probe->SetEnabled(false);
  });
  Frames(3);
  EXPECT_EQ(Events(), (std::vector<std::string>{"p.Awake"}));
  probe->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(Events(), (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyRunsDisableThenDestroyHooksAtTheEndOfTheFrameForTheWholeTree) {
  Load([&](sp::Scene& s) {
    sp::GameObject& root = s.CreateObject("Root");
    root.AddComponent<Probe>().label = "root";
    s.CreateObject("Kid", &root.transform()).AddComponent<Probe>().label = "kid";
  });
  Frames(1);
  Events().clear();
  sp::GameObject* root = scene().Find("Root");
  sp::Handle<sp::GameObject> kid = scene().Find("Kid");
  // Only the root is passed; the child has to go with it.
  scene().Destroy(*root);
  EXPECT_TRUE(Events().empty()) << "nothing happens before the end of the frame";
  EXPECT_TRUE(kid);
  Frames(1);
  EXPECT_FALSE(kid);
  // The object still gets its Update and LateUpdate in its last frame, so those come first in the
  // list. The last four entries are the removal itself: both objects are disabled, parent first,
  // before either gets OnDestroy.
  const std::vector<std::string> tail(Events().end() - 4, Events().end());
  EXPECT_EQ(tail, (std::vector<std::string>{"root.OnDisable", "kid.OnDisable", "root.OnDestroy", "kid.OnDestroy"}));
  EXPECT_EQ(scene().Objects().size(), 0u);
}

TEST_F(LifecycleTest, ComponentAddedDuringPlayWakesAtOnceAndUpdatesFromTheNextFrame) {
  Load([](sp::Scene& s) { s.CreateObject("A"); });
  // Outside a builder nothing postpones the wake-up, so Awake and OnEnable have run by the time
  // AddComponent returns. Start and the first Update still wait for the next frame.
  Probe& p = scene().Find("A")->AddComponent<Probe>();
  EXPECT_EQ(Events(), (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  EXPECT_FALSE(p.HasStarted());
  Frames(1);
  EXPECT_TRUE(p.HasStarted());
  EXPECT_EQ(p.updates, 1);
}

// Logs only the three per-frame hooks, without a label, so the expected list is exactly the phases
// of one frame.
struct Order : sp::ComponentOf<Order> {
  static constexpr const char* kTypeName = "LifecycleOrder";
  static void Reflect(sp::TypeBuilder<Order>&) {}
  void FixedUpdate() override { Events().push_back("fixed"); }
  void Update() override { Events().push_back("update"); }
  void LateUpdate() override { Events().push_back("late"); }
};

TEST_F(LifecycleTest, FrameRunsFixedThenUpdateThenLateInThatOrder) {
  Load([](sp::Scene& s) { s.CreateObject("A").AddComponent<Order>(); });
  // Load has already run a frame; its entries are dropped so that the list covers the single step
  // below.
  Events().clear();
  engine().Step(0.02); // exactly one fixed step
  EXPECT_EQ(Events(), (std::vector<std::string>{"fixed", "update", "late"}));
}

} // namespace
