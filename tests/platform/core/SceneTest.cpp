// Finds by tag and name, template cloning with references remapped, timed removal.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <utility>

#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "support/EngineFixture.hpp"

namespace {

// Checks how a scene finds objects by tag and name, copies templates, removes objects late and
// moves them with their parents. Apart from the last test, each builds its scene in the callback
// given to Load and then works on scene(); Frames runs the engine on, which is when removals are
// carried out. Link carries handles to its own object, a child, a component elsewhere in the tree
// and an object outside it, so that a copy can be checked for each kind of reference. The last
// test follows the count that tells a reader its world matrix is out of date.
class Link : public sp::ComponentOf<Link> {
public:
  static constexpr const char* kTypeName = "SceneLink";
  // A member left out of this list is invisible to code that works by reflection, so a new field
  // belongs here too.
  static void Reflect(sp::TypeBuilder<Link>& t) {
    t.Field("Self", &Link::Self)
        .Field("Child", &Link::Child)
        .Field("Muzzle", &Link::Muzzle)
        .Field("Outside", &Link::Outside)
        .Field("Points", &Link::Points)
        .Field("Life", &Link::Life);
  }
  sp::Handle<sp::GameObject> Self;
  sp::Handle<sp::Transform> Child;
  sp::Handle<Link> Muzzle; // a component elsewhere in the same tree
  sp::Handle<sp::GameObject> Outside;
  // Holds targets inside and outside the tree, so each element has to be judged by itself.
  std::vector<sp::Handle<sp::Transform>> Points;
  // A plain value, to show when a copy takes its values from the template.
  int Life = 100;
};

class SceneTest : public sptest::EngineFixture {};

TEST_F(SceneTest, FindByTagSeesActiveObjectsInCreationOrderAndFollowsRetagging) {
  Load([](sp::Scene& s) {
    for (int i = 0; i < 5; ++i) s.CreateObject("E" + std::to_string(i)).SetTag("Enemy");
    s.CreateObject("P").SetTag("Player");
  });
  sp::Scene& s = scene();
  // Fetched while still active, since Find skips inactive objects and could not return it later.
  sp::GameObject* e1 = s.Find("E1");
  e1->SetActive(false);
  auto names = [&] {
    std::vector<std::string> out;
    for (auto* o : s.FindGameObjectsWithTag("Enemy")) out.push_back(o->name());
    return out;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"E0", "E2", "E3", "E4"}));
  EXPECT_EQ(s.CountWithTag("Enemy"), 4u);
  // E0 leaves the tag, P joins it and E1 comes back last; E1 must still lead the list because it
  // was created before the others.
  s.Find("E0")->SetTag("Dead");
  s.Find("P")->SetTag("Enemy");
  e1->SetActive(true);
  EXPECT_EQ(names(), (std::vector<std::string>{"E1", "E2", "E3", "E4", "P"})) << "creation order, not tagging order";
  EXPECT_EQ(s.FindWithTag("Enemy")->name(), "E1");
  EXPECT_EQ(s.FindWithTag("Nobody"), nullptr);
  s.Destroy(*s.Find("E2"));
  // Destroy only marks the object; running a frame carries the removal out.
  Frames(1);
  EXPECT_EQ(names(), (std::vector<std::string>{"E1", "E3", "E4", "P"}));
}

// The tag index holds only findable objects; it must follow every way an object is switched
// on or off: its own flag, a parent's, a new parent, a copy, a removal, a scene load.
TEST_F(SceneTest, FindByTagFollowsParentsCopiesRemovalsAndSceneLoads) {
  // These pointers are kept because the test switches the objects off, after which lookups no
  // longer return them.
  sp::GameObject* squad = nullptr;
  sp::GameObject* loose = nullptr;
  std::vector<sp::GameObject*> flashes;
  Load([&](sp::Scene& s) {
    squad = &s.CreateObject("Squad");
    for (int i = 0; i < 3; ++i) {
      flashes.push_back(&s.CreateObject("Flash" + std::to_string(i), &squad->transform()));
      flashes.back()->SetTag("Enemy_MuzzleFlash");
    }
    loose = &s.CreateObject("Loose");
    loose->SetTag("Enemy_MuzzleFlash");
  });
  sp::Scene& s = scene();
  auto first = [&] {
    sp::GameObject* o = s.FindWithTag("Enemy_MuzzleFlash");
    return o ? o->name() : std::string("none");
  };
  EXPECT_EQ(first(), "Flash0");
  // The flashes' own flags stay on; the parent alone takes all three out, which leaves Loose as
  // the only one found.
  squad->SetActive(false);
  EXPECT_EQ(first(), "Loose");
  EXPECT_EQ(s.CountWithTag("Enemy_MuzzleFlash"), 1u);
  // Loose is never switched off itself here; moving it under Squad is enough to hide it.
  s.Find("Loose")->transform().SetParent(&squad->transform(), false);
  EXPECT_EQ(first(), "none") << "moved under a switched-off parent";
  squad->SetActive(true);
  // The three flashes and Loose, which came back with their parent.
  EXPECT_EQ(s.CountWithTag("Enemy_MuzzleFlash"), 4u);
  // Each taker hides what it took, as soldiers do with their flashes.
  for (const char* expected : {"Flash0", "Flash1", "Flash2", "Loose"}) {
    // Each turn hides the object it found, so the next lookup must move on in creation order. An
    // index entry left behind would return the same object again.
    sp::GameObject* o = s.FindWithTag("Enemy_MuzzleFlash");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->name(), expected);
    o->SetActive(false);
  }
  EXPECT_EQ(first(), "none");
  // A copy of a switched-off object is switched off too; a copy of a live one is found.
  s.Instantiate(*flashes[0]).SetName("HiddenCopy");
  EXPECT_EQ(first(), "none");
  flashes[1]->SetActive(true);
  s.Instantiate(*flashes[1]).SetName("LiveCopy");
  // Flash1 and its copy; the copy of Flash0 took over the switched-off flag and is not counted.
  EXPECT_EQ(s.CountWithTag("Enemy_MuzzleFlash"), 2u);
  s.Destroy(*flashes[1]);
  EXPECT_EQ(first(), "Flash1") << "found until the removal is carried out at the end of the frame";
  Frames(1);
  EXPECT_EQ(first(), "LiveCopy");
  // A persistent object is found in the next scene; the rest of the old scene is not.
  loose->transform().SetParent(nullptr, false);
  // Loose has just been detached from Squad, so it no longer depends on a parent that goes with
  // the old scene.
  s.DontDestroyOnLoad(*loose);
  // The loop above switched it off, and an inactive object would not be found after the load.
  loose->SetActive(true);
  Load([](sp::Scene& next) { next.CreateObject("New").SetTag("Enemy_MuzzleFlash"); });
  std::vector<std::string> names;
  // The scene is asked for again, since s was taken before the load. Loose comes before New
  // because it is older.
  for (sp::GameObject* o : scene().FindGameObjectsWithTag("Enemy_MuzzleFlash")) names.push_back(o->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Loose", "New"}));
}

TEST_F(SceneTest, ManyRemovalsInOneFrameLeaveTheIndexesExact) {
  Load([](sp::Scene& s) {
    // Odd and even objects alternate, 25 of each, so removals from one tag leave gaps between
    // objects of the other.
    for (int i = 0; i < 50; ++i) s.CreateObject(i % 2 ? "Odd" : "Even").SetTag(i % 2 ? "Enemy" : "Drum");
  });
  std::vector<sp::GameObject*> odd = scene().FindGameObjectsWithTag("Enemy");
  ASSERT_EQ(odd.size(), 25u);
  // Takes indices 0, 2 and so on to 24, which is 13 of 25. The objects live until the frame ends,
  // so the pointers stay usable through the loop.
  for (std::size_t i = 0; i < odd.size(); i += 2) scene().Destroy(*odd[i]);
  Frames(1);
  const std::vector<sp::GameObject*> left = scene().FindGameObjectsWithTag("Enemy");
  ASSERT_EQ(left.size(), 12u);
  // The survivors are those at odd indices: left[0] is odd[1] and left[11] is odd[23]. Only
  // addresses are compared, so removed objects are not touched.
  for (std::size_t i = 0; i < left.size(); ++i) EXPECT_EQ(left[i], odd[2 * i + 1]) << "creation order kept";
  EXPECT_EQ(scene().CountWithName("Odd"), 12u);
  EXPECT_EQ(scene().CountWithTag("Drum"), 25u);
  // 50 created less 13 removed.
  EXPECT_EQ(scene().Objects().size(), 37u);
}

TEST_F(SceneTest, FindByNameSkipsInactiveObjectsAndInactiveParents) {
  Load([](sp::Scene& s) {
    sp::GameObject& hidden = s.CreateObject("Group");
    // Created before the visible one of the same name, so a search that ignored the parent's flag
    // would come upon this one first.
    s.CreateObject("Target", &hidden.transform());
    hidden.SetActive(false);
    s.CreateObject("Target");
  });
  sp::GameObject* found = scene().Find("Target");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->transform().Parent(), nullptr) << "the one under the inactive group is not seen";
  EXPECT_EQ(scene().CountWithName("Target"), 1u);
}

TEST_F(SceneTest, CloningRemapsReferencesInsideTheTreeAndKeepsOthers) {
  sp::GameObject* templ = nullptr;
  sp::GameObject* outside = nullptr;
  Load([&](sp::Scene& s) {
    outside = &s.CreateObject("Player");
    templ = &s.CreateTemplate("Soldier");
    sp::GameObject& gun = s.CreateTemplate("Gun", &templ->transform());
    sp::GameObject& nosel = s.CreateTemplate("Nosel", &gun.transform());
    Link& gunLink = gun.AddComponent<Link>();
    Link& root = templ->AddComponent<Link>();
    root.Self = templ;
    root.Child = &nosel.transform();
    root.Muzzle = &gunLink;
    root.Outside = outside;
    // One point inside the tree and one outside it: the first must be remapped, the second kept.
    root.Points = {&gun.transform(), &outside->transform()};
    gunLink.Self = templ;
  });
  // Nobody switched the template off; being a template is enough to make it inactive.
  EXPECT_FALSE(templ->activeInHierarchy());
  EXPECT_EQ(scene().Find("Soldier"), nullptr) << "templates are outside the scene";

  // The quaternion takes w first, so this is no rotation.
  sp::GameObject& copy = scene().Instantiate(*templ, glm::vec3(3, 0, 4), glm::quat(1, 0, 0, 0));
  Link* link = copy.GetComponent<Link>();
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->Self.Get(), &copy);
  // The expected objects are found by walking the copy's own tree, so a handle still pointing into
  // the template fails.
  EXPECT_EQ(&link->Child->gameObject(), &copy.transform().Find("Gun/Nosel")->gameObject());
  EXPECT_EQ(link->Muzzle.Get(), copy.transform().Find("Gun")->gameObject().GetComponent<Link>());
  EXPECT_EQ(link->Muzzle->Self.Get(), &copy) << "references in children remap too";
  EXPECT_EQ(link->Outside.Get(), outside) << "references outside the tree stay shared";
  ASSERT_EQ(link->Points.size(), 2u);
  EXPECT_EQ(link->Points[0].Get(), copy.transform().Find("Gun"));
  EXPECT_EQ(link->Points[1].Get(), &outside->transform());
  EXPECT_EQ(copy.transform().position(), glm::vec3(3, 0, 4));
  // The copy must be live although its source is inactive.
  EXPECT_TRUE(copy.activeInHierarchy());
  // The template is untouched.
  EXPECT_EQ(templ->GetComponent<Link>()->Self.Get(), templ);
}

TEST_F(SceneTest, ChangingATemplateChangesLaterCopiesOnly) {
  sp::GameObject* templ = nullptr;
  Load([&](sp::Scene& s) {
    templ = &s.CreateTemplate("Drum");
    templ->AddComponent<Link>().Life = 30;
  });
  sp::GameObject& first = scene().Instantiate(*templ);
  // Values are copied when Instantiate runs: the first copy keeps 30, and the second, made after
  // this line, has 75.
  templ->GetComponent<Link>()->Life = 75;
  sp::GameObject& second = scene().Instantiate(*templ);
  EXPECT_EQ(first.GetComponent<Link>()->Life, 30);
  EXPECT_EQ(second.GetComponent<Link>()->Life, 75);
}

TEST_F(SceneTest, AnObjectCreatedUnderATemplateIsPartOfItAndCopiedWithIt) {
  sp::GameObject* templ = nullptr;
  Load([&](sp::Scene& s) {
    templ = &s.CreateTemplate("Grenade");
    // CreateObject normally makes live objects; here the parent decides, and the child becomes
    // part of the template.
    s.CreateObject("Shell", &templ->transform()).SetTag("Marker");
  });
  EXPECT_EQ(scene().CountWithTag("Marker"), 0u) << "nothing of a template lives in the scene";
  sp::GameObject& copy = scene().Instantiate(*templ);
  Frames(1);
  // Asserted before the child is indexed below, as an empty list would make that access invalid.
  ASSERT_EQ(copy.transform().Children().size(), 1u);
  EXPECT_EQ(copy.transform().Children()[0]->gameObject().name(), "Shell");
  EXPECT_EQ(scene().CountWithTag("Marker"), 1u);
  EXPECT_TRUE(copy.transform().Children()[0]->gameObject().activeInHierarchy());
}

TEST_F(SceneTest, TimedRemovalHappensAfterItsDelayInScaledTime) {
  Load([](sp::Scene& s) { s.CreateObject("Flash"); });
  // A handle turns false when its object is removed, so it can be tested afterwards where a plain
  // pointer would dangle.
  sp::Handle<sp::GameObject> flash = scene().Find("Flash");
  scene().Destroy(*flash, 0.5);
  // The object outlasts 29 frames and goes with the thirtieth, as 30 steps of 1/60 s make up the
  // 0.5 s.
  Frames(29);
  EXPECT_TRUE(flash);
  engine().time().SetTimeScale(0);
  // At a time scale of 0 these frames add nothing to the delay; counting them would remove the
  // object long before.
  Frames(100);
  EXPECT_TRUE(flash) << "paused time does not count";
  engine().time().SetTimeScale(1);
  Frames(1);
  EXPECT_FALSE(flash);
}

TEST_F(SceneTest, ReparentingKeepsTheWorldPoseAndDrivesActivation) {
  Load([](sp::Scene& s) {
    sp::GameObject& a = s.CreateObject("A");
    a.transform().SetPosition({10, 0, 0});
    a.transform().SetLocalScale({2, 2, 2});
    a.SetActive(false);
    s.CreateObject("B").transform().SetPosition({12, 0, 0});
  });
  sp::GameObject* a = nullptr;
  // A is inactive, so Find would not return it; the list of roots holds it all the same.
  for (auto* r : scene().Roots())
    if (r->name() == "A") a = r;
  sp::GameObject* b = scene().Find("B");
  // Without a second argument the world pose is kept: B stays at x 12, and its local x becomes (12
  // - 10) / 2 = 1 under a parent at 10 with scale 2.
  b->transform().SetParent(&a->transform());
  EXPECT_FALSE(b->activeInHierarchy());
  EXPECT_TRUE(b->activeSelf());
  EXPECT_NEAR(b->transform().position().x, 12.0f, 1e-5);
  EXPECT_NEAR(b->transform().localPosition().x, 1.0f, 1e-5);
  // B's local x of 1 times the parent's scale of 2 now gives 2 in the world.
  a->transform().SetPosition({0, 0, 0});
  EXPECT_NEAR(b->transform().position().x, 2.0f, 1e-5) << "children follow their parent";
}

} // namespace

// A system that read a matrix keeps the change count beside it and skips what kept its count:
// every later move of the object, a parent or a grandparent, and every reparenting, must show,
// even a second move made before anyone read the first.
TEST_F(SceneTest, TheWorldChangeCountShowsEveryMoveSinceTheMatrixWasRead) {
  sp::GameObject& top = scene().CreateObject("Top");
  sp::GameObject& mid = scene().CreateObject("Mid", &top.transform());
  sp::GameObject& leaf = scene().CreateObject("Leaf", &mid.transform());
  sp::GameObject& other = scene().CreateObject("Other");
  sp::Transform& t = leaf.transform();
  const auto read = [&] {
    (void)t.LocalToWorld();
    // Taken after the matrix has been read, so the count belongs to that matrix.
    return t.worldChanges();
  };
  // The moves build on one another. Reparenting comes last because it cuts the leaf off from Mid
  // and Top, and it passes false so that the world pose changes; keeping the pose would leave the
  // matrix equal and fail the check.
  const std::pair<const char*, std::function<void()>> moves[] = {
      {"own position",
       [&] {
         t.SetLocalPosition({1, 0, 0});
       }},
      {"parent's rotation", [&] { mid.transform().SetLocalRotation(glm::angleAxis(0.5f, glm::vec3(0, 1, 0))); }},
      {"grandparent's scale",
       [&] {
         top.transform().SetLocalScale({2, 2, 2});
       }},
      {"grandparent twice, unread between",
       [&] {
         top.transform().SetLocalPosition({0, 3, 0});
         top.transform().SetLocalPosition({0, 4, 0});
       }},
      {"reparented", [&] { t.SetParent(&other.transform(), false); }},
  };
  for (const auto& [what, move] : moves) {
    const std::uint32_t before = read();
    const glm::mat4 matrix = t.LocalToWorld();
    EXPECT_EQ(t.worldChanges(), before) << what << ": reading changes nothing";
    move();
    // Checked before the matrix is read again: the change has to show in the count without a
    // reader first asking for the matrix.
    EXPECT_NE(t.worldChanges(), before) << what;
    EXPECT_NE(t.LocalToWorld(), matrix) << what;
  }
  // A move of something elsewhere leaves the count as it was.
  const std::uint32_t settled = read();
  // Mid is no longer above the leaf since the last move, so this must not reach it.
  mid.transform().SetLocalPosition({5, 0, 0});
  EXPECT_EQ(t.worldChanges(), settled);
}
