// Named messages up the parent chain with none, whole, real and string arguments.

#include <gtest/gtest.h>

#include "core/Scene.hpp"
#include "support/EngineFixture.hpp"

namespace {
using sptest::Events;

// Logs each call with its label and the argument as received, which shows both who was reached and
// how the argument was converted.
class Receiver : public sp::ComponentOf<Receiver> {
public:
  static constexpr const char* kTypeName = "MessageReceiver";
  static void Reflect(sp::TypeBuilder<Receiver>& t) {
    // Messages are matched against the names registered here, and the parameter type of the bound
    // method decides what the argument is converted to.
    t.Op("Damage", &Receiver::Damage)
        .Op("Dg", &Receiver::Dg)
        .Op("Explode", &Receiver::Explode)
        .Op("Say", &Receiver::Say);
  }
  std::string label;
  // std::to_string prints a float with six decimals, so 12.5 is logged as "12.500000" and a whole
  // 7 as "7.000000".
  void Damage(float amount) { Events().push_back(label + " Damage " + std::to_string(amount)); }
  void Dg(int amount) { Events().push_back(label + " Dg " + std::to_string(amount)); }
  void Explode() { Events().push_back(label + " Explode"); }
  void Say(const std::string& text) { Events().push_back(label + " Say " + text); }
};

class MessageTest : public sptest::EngineFixture {
protected:
  sp::GameObject* leaf = nullptr;
  void SetUp() override {
    EngineFixture::SetUp();
    // Builds Root > Mid > Leaf. Mid has no receiver, so a message must pass through it to reach
    // Root, and Leaf carries two receivers to show that delivery does not stop at the first.
    Load([this](sp::Scene& s) {
      sp::GameObject& root = s.CreateObject("Root");
      root.AddComponent<Receiver>().label = "root";
      sp::GameObject& mid = s.CreateObject("Mid", &root.transform()); // no receiver here
      leaf = &s.CreateObject("Leaf", &mid.transform());
      leaf->AddComponent<Receiver>().label = "leaf";
      auto& off = leaf->AddComponent<Receiver>();
      off.label = "leaf-disabled";
      // Being disabled stops per-frame hooks but not messages; the expected lists include this
      // receiver.
      off.SetEnabled(false);
    });
    Events().clear();
  }
};

// One message with its argument and the log lines it must produce, in order. An empty arg means
// the message is sent without an argument.
struct MessageCase {
  const char* name;
  sp::Value arg;
  std::vector<std::string> expected;
};

TEST_F(MessageTest, MessagesReachEveryDeclaringComponentAndEachAncestor) {
  // Receivers on the leaf come first, in the order they were added, then the ancestors. Numbers
  // are converted to the receiver's type: 7 reaches a float as 7.0, 10.9 reaches an int as 10, and
  // -2.7 becomes -2, so the cut is towards zero and not down to -3.
  const std::vector<MessageCase> cases = {
      {"Explode", {}, {"leaf Explode", "leaf-disabled Explode", "root Explode"}},
      {"Damage",
       sp::Value(12.5f),
       {"leaf Damage 12.500000", "leaf-disabled Damage 12.500000", "root Damage 12.500000"}},
      {"Damage", sp::Value(7), {"leaf Damage 7.000000", "leaf-disabled Damage 7.000000", "root Damage 7.000000"}},
      {"Dg", sp::Value(10.0f), {"leaf Dg 10", "leaf-disabled Dg 10", "root Dg 10"}},
      {"Dg", sp::Value(10.9), {"leaf Dg 10", "leaf-disabled Dg 10", "root Dg 10"}},
      {"Dg", sp::Value(-2.7f), {"leaf Dg -2", "leaf-disabled Dg -2", "root Dg -2"}},
      {"Say", sp::Value("hi"), {"leaf Say hi", "leaf-disabled Say hi", "root Say hi"}},
  };
  for (const auto& c : cases) {
    Events().clear();
    leaf->SendMessageUpwards(c.name, c.arg);
    // The kind of the argument is part of the failure text because several cases share a message
    // name.
    EXPECT_EQ(Events(), c.expected) << c.name << " " << c.arg.KindName();
  }
}

TEST_F(MessageTest, NoReceiverOrAWrongArgumentIsNotAnError) {
  leaf->SendMessageUpwards("NobodyListens", sp::Value(3));
  leaf->SendMessageUpwards("Say", sp::Value(3)); // a number for a string receiver: skipped
  leaf->SendMessageUpwards("Dg");                // a receiver that needs an argument gets none
  // One check covers the three calls above: a receiver whose argument does not fit is skipped, not
  // called with a default.
  EXPECT_TRUE(Events().empty());
}

TEST_F(MessageTest, SendMessageStaysOnTheObject) {
  // Root also handles "Explode", so its absence from the list shows that the message did not
  // travel up.
  leaf->SendMessage("Explode");
  EXPECT_EQ(Events(), (std::vector<std::string>{"leaf Explode", "leaf-disabled Explode"}));
}

} // namespace
