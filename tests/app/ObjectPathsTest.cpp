// Object paths: every object has one path that leads back to it, "#K" only where siblings
// share a name, "Name" alone meaning "Name#0", and malformed paths rejected with a message.

#include <gtest/gtest.h>

#include <set>

#include "app/ConsoleFixture.hpp"
#include "app/ObjectPaths.hpp"

namespace apptest {
namespace {

class ObjectPathsTest : public ConsoleFixture {
protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    LoadScene();
  }
  sp::GameObject* Resolve(const std::string& path) {
    std::string error;
    sp::GameObject* o = app::ResolvePath(scene(), path, error);
    EXPECT_EQ(o == nullptr, !error.empty()) << path << ": an error message exactly when nothing is found";
    return o;
  }
};

TEST_F(ObjectPathsTest, EveryObjectRoundTripsThroughItsUniquePath) {
  std::set<std::string> seen;
  for (const auto& o : scene().Objects()) {
    const std::string path = app::PathOf(*o);
    EXPECT_TRUE(seen.insert(path).second) << "two objects share " << path;
    EXPECT_EQ(Resolve(path), o.get()) << path;
  }
  EXPECT_EQ(seen.size(), scene().Objects().size());
}

TEST_F(ObjectPathsTest, PathsNumberOnlyTheStepsWhoseNameIsShared) {
  struct Case {
    std::string lookup; // found by the fixture's own walk (first of a name)
    std::string path;
  };
  const std::vector<Case> cases = {
      {"/Player", "/Player"},
      {"/Managers/Main", "/Managers/Main"},
      {"/Hidden/Child", "/Hidden/Child"}, // inactive objects have paths too
      {"/Squad", "/Squad#0"},
      {"/Squad/Soldier", "/Squad#0/Soldier#0"},
  };
  for (const auto& c : cases) EXPECT_EQ(app::PathOf(At(c.lookup)), c.path);
}

TEST_F(ObjectPathsTest, ANameAloneIsTheFirstOfThatName) {
  struct Case {
    std::string path;
    int level; // the Console_Helper on the object reached
  };
  const std::vector<Case> cases = {
      {"/Squad/Soldier", 1},   {"/Squad#0/Soldier#0", 1}, {"/Squad/Soldier#0", 1},
      {"/Squad#0/Soldier", 1}, {"/Squad#1/Soldier", 2},   {"/Squad#1/Soldier#0", 2},
      {"/Squad/Soldier#1", 3}, {"/Squad/Soldier#2", 4},   {"/Hidden/Child", 5},
  };
  for (const auto& c : cases) {
    sp::GameObject* o = Resolve(c.path);
    ASSERT_NE(o, nullptr) << c.path;
    ASSERT_NE(o->GetComponent<Console_Helper>(), nullptr) << c.path;
    EXPECT_EQ(o->GetComponent<Console_Helper>()->Level, c.level) << c.path;
  }
}

TEST_F(ObjectPathsTest, MalformedAndMissingPathsAreErrors) {
  for (const std::string path :
       {"", "Squad", "/", "//Squad", "/Squad/", "/Squad//Soldier", "/Squad#2", "/Squad/Soldier#3", "/Squad#1/Soldier#1",
        "/Nobody", "/Squad/Nobody", "/Squad#x", "/Squad#-1", "/Soldier", "/Player/Soldier", "#0"})
    EXPECT_EQ(Resolve(path), nullptr) << path;
}

TEST_F(ObjectPathsTest, PathsFollowRemovalsOfSiblings) {
  scene().Destroy(At("/Squad/Soldier"));
  engine_->Step(1.0 / 60.0);
  // The former second soldier is now the first of its name.
  sp::GameObject* now = Resolve("/Squad/Soldier");
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->GetComponent<Console_Helper>()->Level, 3);
  EXPECT_EQ(app::PathOf(*now), "/Squad#0/Soldier#0");
  // Once the other Squad root is gone, the step carries no number.
  scene().Destroy(*Resolve("/Squad#1"));
  engine_->Step(1.0 / 60.0);
  EXPECT_EQ(app::PathOf(*now), "/Squad/Soldier#0");
  EXPECT_EQ(Resolve("/Squad#1"), nullptr);
}

} // namespace
} // namespace apptest
