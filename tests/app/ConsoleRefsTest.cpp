// Splitting and resolving the console's references: "[/Path:]Type.member", and OBJ given as a
// path or as a field that holds an object or a component.

#include <gtest/gtest.h>

#include "app/ConsoleFixture.hpp"
#include "app/ConsoleRefs.hpp"

namespace apptest {
namespace {

// In "/A.b/C#1:Type.f[0]" the first dot comes before the colon and is skipped; the split falls at
// the dot after Type. Later dots and indexes stay in the member unparsed.
TEST(ConsoleRefsSplitTest, TheOwnerEndsAtTheFirstDotAfterThePath) {
  struct Case {
    std::string reference, owner, member;
  };
  const std::vector<Case> cases = {
      {"Type.field", "Type", "field"},
      {"Type.field.sub", "Type", "field.sub"},
      {"Type.list[2].sub", "Type", "list[2].sub"},
      {"/A/B:Type.field", "/A/B:Type", "field"},
      {"/A.b/C#1:Type.f[0]", "/A.b/C#1:Type", "f[0]"}, // dots inside the path are names
      {"Game_Manager.EnemiesWaves[10].EnemiesForWave[1]", "Game_Manager", "EnemiesWaves[10].EnemiesForWave[1]"},
  };
  for (const auto& c : cases) {
    std::string_view owner, member;
    std::string error;
    ASSERT_TRUE(app::ConsoleRefs::SplitMember(c.reference, owner, member, error)) << c.reference << ": " << error;
    EXPECT_EQ(owner, c.owner) << c.reference;
    EXPECT_EQ(member, c.member) << c.reference;
  }
}

// Each reference lacks a type, a member or both. "/A/B.field" has no colon, so its dot belongs to
// the path and no type is named.
TEST(ConsoleRefsSplitTest, ReferencesWithoutTypeOrMemberAreErrors) {
  for (const std::string reference :
       {"", "Type", "Type.", ".field", "/A/B", "/A/B.field", "/A:.field", "/A:Type", "/A:Type."}) {
    std::string_view owner, member;
    // Declared inside the loop so that a message left by one reference cannot satisfy the check
    // for the next.
    std::string error;
    EXPECT_FALSE(app::ConsoleRefs::SplitMember(reference, owner, member, error)) << reference;
    EXPECT_FALSE(error.empty()) << reference;
  }
}

class ConsoleRefsTest : public ConsoleFixture {
protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    LoadScene();
  }
};

TEST_F(ConsoleRefsTest, AnObjectIsAPathOrAFieldHoldingAnObjectOrComponent) {
  const app::ConsoleRefs refs(scene());
  sp::GameObject& squad = At("/Squad");
  // Under the first Squad the children are levels 1, 3 and 4, so index 1 is the soldier that
  // Main's Helper points to. At takes no "#1" suffix, hence the walk by index.
  sp::GameObject& secondSoldier = squad.transform().GetChild(1)->gameObject();
  // Confirms the index before the cases rely on it; a change to the builder's order stops the test
  // here.
  ASSERT_EQ(secondSoldier.GetComponent<Console_Helper>()->Level, 3);
  struct Case {
    std::string reference;
    sp::GameObject* expected;
  };
  const std::vector<Case> cases = {
      {"/Player", &At("/Player")},
      {"/Squad/Soldier#1", &secondSoldier},
      {"Console_Probe.Target", &At("/Player")},
      {"Console_Probe.Helper", &secondSoldier}, // a component field names its object
      {"/Managers/Main:Console_Probe.Helper", &secondSoldier},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(refs.Object(c.reference, error), c.expected) << c.reference << ": " << error;
  }
}

// Two live probes exist, which lets the test tell the one on the path from the shared instance
// that a bare type name gives.
TEST_F(ConsoleRefsTest, AComponentOnAPathIsThatObjectsAndNoOther) {
  const app::ConsoleRefs refs(scene());
  std::string error;
  sp::Component* onPath = refs.Component("/Managers/Probe:Console_Probe", error);
  EXPECT_EQ(onPath, At("/Managers/Probe").GetComponent<Console_Probe>()) << error;
  EXPECT_EQ(refs.Component("Console_Probe", error), Console_Probe::Instance.Get()) << error;
  // Both children of Managers carry a probe, so a null result shows that the lookup does not
  // descend from the named object.
  EXPECT_EQ(refs.Component("/Managers:Console_Probe", error), nullptr) << "the parent carries none";
  EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace apptest
