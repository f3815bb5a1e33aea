// The bot's finds by type answer what the scene's own search by type answers, frame after
// frame, while objects are made, switched off, removed, and the scene changes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/BotFinds.hpp"
#include "core/Component.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "support/EngineFixture.hpp"

namespace {

class Marker final : public sp::ComponentOf<Marker> {
public:
  static constexpr const char* kTypeName = "BotFindsMarker";
  static void Reflect(sp::TypeBuilder<Marker>&) {}
};

class BotFindsTest : public sptest::EngineFixture {
protected:
  void ExpectSameAsTheScene(const char* when) {
    EXPECT_EQ(finds.Live(scene()), scene().FindObjectsOfType<Marker>()) << when;
  }
  app::BotFinds<Marker> finds;
};

TEST_F(BotFindsTest, AnswersAsTheScenesSearchThroughChanges) {
  std::vector<sp::GameObject*> made;
  Load([&](sp::Scene& s) {
    for (int i = 0; i < 4; ++i) {
      sp::GameObject& o = s.CreateObject("M" + std::to_string(i));
      o.AddComponent<Marker>();
      if (i == 2) o.AddComponent<Marker>(); // two on one object
      made.push_back(&o);
    }
    made[1]->SetActive(false); // off from the start, on later
    s.CreateObject("Plain");
  });
  ExpectSameAsTheScene("at the start");
  EXPECT_EQ(finds.Live(scene()).size(), 4u);

  made[1]->SetActive(true);
  ExpectSameAsTheScene("switched on");
  sp::GameObject& later = scene().CreateObject("Later");
  later.AddComponent<Marker>();
  sp::GameObject& child = scene().CreateObject("Child", &made[0]->transform());
  child.AddComponent<Marker>();
  ExpectSameAsTheScene("made since");
  scene().Destroy(*made[3]);
  ExpectSameAsTheScene("marked for removal");
  Frames(1);
  ExpectSameAsTheScene("removed");
  made[0]->SetActive(false);
  ExpectSameAsTheScene("a parent off");
  EXPECT_EQ(finds.Live(scene()).size(), 4u);

  Load([&](sp::Scene& s) { s.CreateObject("Other").AddComponent<Marker>(); });
  ExpectSameAsTheScene("another scene");
  EXPECT_EQ(finds.Live(scene()).size(), 1u);
}

} // namespace
