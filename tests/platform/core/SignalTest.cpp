// Typed signals: receivers in connection order, connections that end with their object, and
// receivers that connect or disconnect others (or themselves) while an emission runs.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/Signal.hpp"

namespace {

TEST(SignalTest, ReceiversHearEachEmissionInOrderUntilTheirConnectionEnds) {
  sp::Signal<std::string, int> signal;
  std::vector<std::string> heard;
  sp::Connection a =
      signal.Connect([&](const std::string& s, int n) { heard.push_back("a " + s + std::to_string(n)); });
  {
    sp::Connection b =
        signal.Connect([&](const std::string& s, int n) { heard.push_back("b " + s + std::to_string(n)); });
    signal.Emit("x", 1);
  }
  signal.Emit("y", 2);
  EXPECT_EQ(heard, (std::vector<std::string>{"a x1", "b x1", "a y2"}));
  EXPECT_EQ(signal.ReceiverCount(), 1u);

  sp::Connection moved = std::move(a);
  EXPECT_FALSE(a.Connected());
  sp::Connection copy(moved);
  EXPECT_FALSE(copy.Connected()) << "a copy is not connected";
  signal.Emit("z", 3);
  EXPECT_EQ(heard.back(), "a z3");
  EXPECT_EQ(heard.size(), 4u) << "moving handed the one connection over";
}

TEST(SignalTest, ReceiversMayChangeTheReceiversWhileAnEmissionRuns) {
  sp::Signal<> signal;
  std::vector<int> calls;
  std::optional<sp::Connection> second, late;
  sp::Connection first = signal.Connect([&] {
    calls.push_back(1);
    second.reset(); // the second is not called after this
    if (!late) late = signal.Connect([&] { calls.push_back(3); });
  });
  second = signal.Connect([&] { calls.push_back(2); });
  signal.Emit();
  EXPECT_EQ(calls, std::vector<int>{1}) << "one added during the emission waits for the next";
  signal.Emit();
  EXPECT_EQ(calls, (std::vector<int>{1, 1, 3}));
}

TEST(SignalTest, AConnectionMayOutliveItsSignal) {
  sp::Connection c;
  {
    sp::Signal<int> signal;
    c = signal.Connect([](int) {});
  }
  EXPECT_TRUE(c.Connected());
  c.Disconnect(); // nothing to end; no fault
  EXPECT_FALSE(c.Connected());
}

} // namespace
