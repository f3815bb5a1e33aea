// The native message box: recorded always, drawn as a modal dialog in a window, one at a time.

#include <gtest/gtest.h>

#include "core/GameObject.hpp"
#include "native/NativePopup.hpp"
#include "support/EngineFixture.hpp"
#include "ui/Text.hpp"

namespace {

using sp::native::NativePopup;

// Each test adds a popup system to a fresh engine, loads an empty scene, calls Show and runs a
// frame before it looks for the dialog. The constructor flag picks the mode: false draws the
// boxes, true only records them.
class NativePopupTest : public sptest::EngineFixture {};

// The path must lead to an object with a Text component, because neither lookup is checked for
// null.
std::string TextAt(sp::GameObject& root, const char* path) {
  return root.transform().Find(path)->gameObject().GetComponent<sp::ui::Text>()->text;
}

TEST_F(NativePopupTest, BoxesWaitTheirTurnAndEachOneIsDrawnWithItsTexts) {
  auto& popups = static_cast<NativePopup&>(engine().AddSystem(std::make_unique<NativePopup>(false)));
  Load([](sp::Scene&) {});
  popups.Show("Error", "first");
  popups.Show("Notice", "second");
  Frames(1);
  sp::GameObject* dialog = scene().Find(NativePopup::kDialogObject);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(TextAt(*dialog, "Dialog/Title"), "Error");
  EXPECT_EQ(TextAt(*dialog, "Dialog/Text"), "first");
  popups.Dismiss();
  Frames(1);
  // The same dialog pointer is read again: the next box reuses the object with new texts.
  EXPECT_EQ(TextAt(*dialog, "Dialog/Text"), "second");
  popups.Dismiss();
  Frames(1);
  // With nothing left waiting, the object stays in the scene but is switched off.
  EXPECT_FALSE(dialog->activeSelf());
  EXPECT_FALSE(popups.DialogUp());
  // The record keeps both, oldest first.
  const auto last = popups.Last(5);
  ASSERT_EQ(last.size(), 2u);
  EXPECT_EQ(last[0].text, "first");
  EXPECT_EQ(last[1].title, "Notice");
}

TEST_F(NativePopupTest, HeadlessBoxesAreOnlyRecorded) {
  auto& popups = static_cast<NativePopup&>(engine().AddSystem(std::make_unique<NativePopup>(true)));
  Load([](sp::Scene&) {});
  popups.Show("Error", "text");
  Frames(1);
  EXPECT_FALSE(popups.DialogUp());
  EXPECT_EQ(scene().Find(NativePopup::kDialogObject), nullptr);
  EXPECT_EQ(popups.ShownCount(), 1u);
}

} // namespace
