// Weak handles read null once their target is destroyed and never see a later tenant.

#include <gtest/gtest.h>

#include "core/Scene.hpp"
#include "support/EngineFixture.hpp"

namespace {

// An empty component with no hooks or fields; the tests only need a concrete type to attach, look
// up and hold through a typed handle.
class Marker : public sp::ComponentOf<Marker> {
public:
  static constexpr const char* kTypeName = "HandleMarker";
  static void Reflect(sp::TypeBuilder<Marker>&) {}
};

class HandleTest : public sptest::EngineFixture {};

TEST_F(HandleTest, HandlesToObjectsAndComponentsReadNullAfterTheFrameOfTheirDestruction) {
  Load([](sp::Scene& s) { s.CreateObject("A").AddComponent<Marker>(); });
  sp::Handle<sp::GameObject> object = scene().Find("A");
  sp::Handle<Marker> marker = object->GetComponent<Marker>();
  // The same component is also held through its base type, so the null check covers a converted
  // handle as well as the original one.
  sp::Handle<sp::Component> asBase = marker;
  ASSERT_TRUE(object && marker && asBase);
  scene().Destroy(*object);
  EXPECT_TRUE(object) << "still there until the end of the frame";
  Frames(1);
  EXPECT_FALSE(object);
  EXPECT_FALSE(marker);
  EXPECT_EQ(asBase.Get(), nullptr);
}

TEST_F(HandleTest, AReusedSlotDoesNotReviveOldHandles) {
  Load([](sp::Scene& s) { s.CreateObject("A"); });
  sp::Handle<sp::GameObject> old = scene().Find("A");
  // The key is copied while the object is alive, so its slot and generation can later be compared
  // with those of the object that takes the slot.
  const sp::HandleKey oldKey = old.Key();
  scene().Destroy(*old);
  Frames(1);
  // Create until the freed slot is taken again.
  sp::GameObject* tenant = nullptr;
  // Which free slot is handed out first is not assumed, so up to 64 objects are tried. If none
  // lands in the old slot, tenant stays null and the assertion below ends the test.
  for (int i = 0; i < 64 && !tenant; ++i) {
    sp::GameObject& o = scene().CreateObject("B");
    if (o.Key().slot == oldKey.slot) tenant = &o;
  }
  ASSERT_NE(tenant, nullptr);
  EXPECT_FALSE(old);
  // Slot numbers match here, so the generation is what tells the new object from the old one.
  EXPECT_NE(tenant->Key().generation, oldKey.generation);
}

TEST_F(HandleTest, RemovingOneComponentLeavesTheObject) {
  Load([](sp::Scene& s) { s.CreateObject("A").AddComponent<Marker>(); });
  sp::Handle<sp::GameObject> object = scene().Find("A");
  sp::Handle<Marker> marker = object->GetComponent<Marker>();
  // Destroying a component, unlike destroying its object, must leave the object and its handle
  // intact.
  scene().Destroy(*marker);
  Frames(1);
  EXPECT_FALSE(marker);
  ASSERT_TRUE(object);
  EXPECT_EQ(object->GetComponent<Marker>(), nullptr);
}

} // namespace
