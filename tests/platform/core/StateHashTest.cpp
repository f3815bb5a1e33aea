// State hashes: what goes in and what does not, how two tables are compared, and the random
// streams of the systems.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/Component.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Reflection.hpp"
#include "core/StateHash.hpp"
#include "core/Transform.hpp"
#include "support/EngineFixture.hpp"

namespace {

// A component with a reflected counter, a real and a reference, as a game's would have.
class Counter final : public sp::ComponentOf<Counter> {
public:
  // The hash of all components of this type is reported under this name, which the cases below
  // expect.
  static constexpr const char* kTypeName = "HashTestCounter";
  static void Reflect(sp::TypeBuilder<Counter>& t) {
    t.Field("Count", &Counter::Count).Field("Speed", &Counter::Speed).Field("Target", &Counter::Target);
  }
  int Count = 0;
  float Speed = 1.0f;
  sp::Handle<sp::GameObject> Target;
};

// Each call starts a new hasher, so two results differ only through what was fed in.
std::uint64_t Of(const std::function<void(sp::StateHasher&)>& feed) {
  sp::StateHasher h;
  feed(h);
  return h.value();
}

TEST(StateHasherTest, ValuesCountByWhatTheyAreAndInOrder) {
  EXPECT_EQ(Of([](auto& h) { h.Add(0.0f); }), Of([](auto& h) { h.Add(-0.0f); })) << "-0 is 0";
  EXPECT_EQ(Of([](auto& h) { h.Add(std::nanf("1")); }), Of([](auto& h) { h.Add(std::nanf("2")); }))
      << "every NaN is one value";
  // The next float above 1 differs in the lowest bit alone, the smallest change there is.
  EXPECT_NE(Of([](auto& h) { h.Add(1.0f); }), Of([](auto& h) { h.Add(std::nextafter(1.0f, 2.0f)); }))
      << "the last bit of a real counts";
  EXPECT_NE(Of([](auto& h) {
              h.Add(1);
              h.Add(2);
            }),
            Of([](auto& h) {
              h.Add(2);
              h.Add(1);
            }))
      << "order counts";
  // Both sides feed the same characters, abc in all; only where one string ends and the next
  // begins tells them apart.
  EXPECT_NE(Of([](auto& h) {
              h.Add("ab");
              h.Add("c");
            }),
            Of([](auto& h) {
              h.Add("a");
              h.Add("bc");
            }))
      << "strings keep their bounds";
  EXPECT_NE(Of([](auto&) {}), Of([](auto& h) { h.Add(std::uint64_t{0}); })) << "a zero is not nothing";
}

TEST(StateHasherTest, DifferingSystemsNamesChangedMissingAndExtraParts) {
  // The parts are in order of name, and so are the differences expected below.
  const sp::StateHashes a = {{"clock", 1}, {"objects", 2}, {"physics", 3}};
  struct Case {
    sp::StateHashes b;
    std::vector<std::string> expected;
  };
  // A part is named if its value differs or only one table has it. In the last case clock changed,
  // navigation is extra and physics is missing, and all three appear in one sorted list.
  const std::vector<Case> cases = {
      {{{"clock", 1}, {"objects", 2}, {"physics", 3}}, {}},
      {{{"clock", 1}, {"objects", 9}, {"physics", 3}}, {"objects"}},
      {{{"clock", 1}, {"physics", 3}}, {"objects"}},
      {{{"clock", 1}, {"objects", 2}, {"physics", 3}, {"random", 4}}, {"random"}},
      {{{"clock", 0}, {"navigation", 5}, {"objects", 2}}, {"clock", "navigation", "physics"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sp::DifferingSystems(a, c.b), c.expected);
    // The combined hashes must agree exactly when no part differs, so the single number can stand
    // for the whole table.
    EXPECT_EQ(c.expected.empty(), sp::CombinedHash(a) == sp::CombinedHash(c.b));
  }
}

class StateHashEngineTest : public sptest::EngineFixture {};

TEST_F(StateHashEngineTest, AChangeIsNamedByThePartItBelongsTo) {
  Counter* counter = nullptr;
  sp::GameObject* mover = nullptr;
  Load([&](sp::Scene& s) {
    mover = &s.CreateObject("Mover");
    counter = &mover->AddComponent<Counter>();
    counter->Target = &s.CreateObject("Goal");
  });
  const sp::StateHashes before = sp::HashState(engine());
  // Hashing twice must give the same table; a hash that drew a random number or altered an object
  // would show here.
  EXPECT_EQ(sp::HashState(engine()), before) << "hashing changes nothing";

  struct Case {
    const char* what;
    std::function<void()> change, undo;
    // The list is exact: a change that leaked into a second part fails as surely as one that went
    // unseen.
    std::vector<std::string> named;
  };
  const std::vector<Case> cases = {
      {"a reflected whole number", [&] { counter->Count = 3; }, [&] { counter->Count = 0; }, {"HashTestCounter"}},
      {"a reflected real", [&] { counter->Speed = 1.5f; }, [&] { counter->Speed = 1.0f; }, {"HashTestCounter"}},
      {"a reference",
       [&] { counter->Target.Reset(); },
       [&] { counter->Target = scene().Find("Goal"); },
       {"HashTestCounter"}},
      {"a component switched off",
       [&] { counter->SetEnabled(false); },
       [&] { counter->SetEnabled(true); },
       {"HashTestCounter"}},
      {"a position",
       [&] {
         // A tenth of a millimetre at one unit to the metre, to show that small moves are not
         // rounded away.
         mover->transform().SetPosition({0.0f, 0.0f, 1e-4f});
       },
       [&] {
         mover->transform().SetPosition({0.0f, 0.0f, 0.0f});
       },
       {"objects"}},
      {"an object switched off", [&] { mover->SetActive(false); }, [&] { mover->SetActive(true); }, {"objects"}},
      {"a draw from a random stream", [&] { (void)engine().random("weapons").Value(); }, [] {}, {"random"}},
  };
  // The table to compare with moves along with the cases. A random draw has no undo, so going back
  // to the first table each time would report it again in any case placed after it.
  sp::StateHashes current = before;
  for (const Case& c : cases) {
    c.change();
    const sp::StateHashes after = sp::HashState(engine());
    EXPECT_EQ(sp::DifferingSystems(current, after), c.named) << c.what;
    c.undo();
    current = sp::HashState(engine());
  }
}

TEST_F(StateHashEngineTest, EachStreamIsItsOwnAndFollowsTheSeed) {
  // What one system draws leaves another's numbers where they were.
  std::vector<float> alone;
  {
    // Drawing from a copy shows the stream's next five numbers while the engine's own stream stays
    // where it is.
    sp::Random copy = engine().random("soldiers");
    for (int i = 0; i < 5; ++i) alone.push_back(copy.Value());
  }
  // Draws from another stream and from the unnamed one; with shared state, the soldiers' numbers
  // below would have moved on.
  for (int i = 0; i < 50; ++i) (void)engine().random("weapons").Value();
  (void)engine().random().Value();
  for (float expected : alone) EXPECT_EQ(engine().random("soldiers").Value(), expected);
  // Streams of other names start elsewhere; a stream is seeded from the run's seed and its name.
  EXPECT_NE(engine().random("a").Peek(), engine().random("b").Peek());
  // Rebuilds the seed by hand: the run's seed first, then the name. Since order counts in the
  // hasher, swapping the two would start every named stream elsewhere and change the numbers a
  // given seed produces.
  sp::StateHasher seedOfA;
  seedOfA.Add(engine().config().seed);
  seedOfA.Add("a");
  EXPECT_EQ(sp::Random(seedOfA.value()).Peek(), engine().random("a").Peek());
}

} // namespace
