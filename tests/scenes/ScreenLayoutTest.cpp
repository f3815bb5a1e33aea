// Every screen a player can reach, laid out by the UI system at four window sizes from 4:3 to
// 21:9: each button and text lies inside the window, and no two of them overlap, apart from
// a cover laid exactly over what it stands in for (a lock over Play, BUY over EQUIP). What a
// full-window cover (a screen's backdrop, a pop-up's dimming, an ad) hides does not count.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/ObjectPaths.hpp"
#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "support/GameFixture.hpp"
#include "ui/Button.hpp"
#include "ui/Image.hpp"
#include "ui/ScrollRect.hpp"
#include "ui/Text.hpp"
#include "ui/UiSystem.hpp"
#include "ui/UiTree.hpp"

namespace {

// Pixels a rectangle may stray past the window or into a neighbour (rounding of the scale).
constexpr float kSlack = 1.0f;

// Size in window pixels, passed as it stands to the UI system's SetScreenSize.
struct WindowSize {
  int width, height;
};
// 1280x720 and 1920x1080 share one shape, so between them only the scale differs; 1024x768 and
// 2560x1080 change the proportions and so move whatever is anchored to the sides.
constexpr WindowSize kSizes[] = {{1280, 720}, {1024, 768}, {1920, 1080}, {2560, 1080}};

// A screen and the commands that reach it from a fresh install; "ad" closes a full-screen ad.
struct ScreenCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores, as GoogleTest demands.
  const char* name;
  // Run in order against one running game, each step relying on the state the one before it left.
  std::vector<std::string> steps;
};

// One control as laid out: its object and window rectangle.
struct Placed {
  // Not owned: it points into the live scene, so a list of these is used up before any further
  // command runs.
  sp::GameObject* object;
  sp::ui::Rect rect;
};

// True when the rectangle reaches all four window edges to within the slack; one larger than the
// window counts too. At 1280x720 a rectangle at x 0.5 with width 1279 passes sideways, as 0.5 <= 1
// and 1279.5 >= 1279.
bool Covers(const sp::ui::Rect& r, float w, float h) {
  return r.x <= kSlack && r.y <= kSlack && r.x + r.width >= w - kSlack && r.y + r.height >= h - kSlack;
}

// Compares position and size, each on its own, so a small control lying inside a big one is not
// the same and still goes on to the overlap check.
bool Same(const sp::ui::Rect& a, const sp::ui::Rect& b) {
  return std::abs(a.x - b.x) < kSlack && std::abs(a.y - b.y) < kSlack && std::abs(a.width - b.width) < kSlack &&
         std::abs(a.height - b.height) < kSlack;
}

// The width and height of the shared area, negative where the two are apart. Both must exceed the
// slack: neighbours at x 0 to 100 and 99.5 to 200 share only 0.5 pixels and do not overlap,
// however tall they are.
bool Overlap(const sp::ui::Rect& a, const sp::ui::Rect& b) {
  const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return w > kSlack && h > kSlack;
}

// The walk starts at b's parent, so an object is not its own ancestor.
bool IsAncestor(const sp::GameObject& a, const sp::GameObject& b) {
  for (const sp::Transform* t = b.transform().Parent(); t; t = t->Parent())
    if (&t->gameObject() == &a) return true;
  return false;
}

// A caption of a button belongs to the button: it is checked as the button's rectangle.
bool InsideButton(const sp::GameObject& o) {
  // Starts at the parent as well: a text on the very object that carries the button is not
  // "inside" it, but that object is listed anyway for its button.
  for (const sp::Transform* t = o.transform().Parent(); t; t = t->Parent())
    if (t->gameObject().GetComponent<sp::ui::Button>()) return true;
  return false;
}

// GoogleTest builds a new fixture for every pairing of a test with a row of the table, so each
// starts over: Reach brings up the screen, then the test body lays it out at one size after
// another.
class ScreenLayoutTest : public sptest::GameFixture, public ::testing::WithParamInterface<ScreenCase> {
protected:
  // The visible controls in drawing order, from the topmost full-window cover on.
  std::vector<Placed> Controls(WindowSize size) {
    auto* ui = engine().System<sp::ui::UiSystem>();
    // Must come before Collect, which is given the screen size to lay the tree out in.
    ui->SetScreenSize(size.width, size.height);
    sp::ui::UiTree tree;
    tree.Collect(ui->RootCanvases(), ui->ScreenSize());
    const auto& nodes = tree.nodes();
    std::size_t first = 0;
    // Runs to the end instead of stopping at the first match, so a later cover, drawn over the
    // earlier ones, wins. With no cover at all, first stays 0 and the whole tree counts.
    for (std::size_t k = 0; k < nodes.size(); ++k) {
      const auto* image = nodes[k].object->GetComponent<sp::ui::Image>();
      // A cover need not be opaque: a half-clear dimming counts as long as it is visible and takes
      // the clicks meant for what lies under it.
      if (image && image->raycastTarget && image->color.a > 0 && nodes[k].alpha > 0 && nodes[k].blocksRaycasts &&
          Covers(nodes[k].screen, static_cast<float>(size.width), static_cast<float>(size.height)))
        first = k;
    }
    // A paged view shows only what lies in its window: pages scrolled away are not on screen.
    std::map<const sp::GameObject*, sp::ui::Rect> views;
    // Gathered before the main loop so that a control can look up the window of the view it sits
    // in by walking up its parents.
    for (const sp::ui::UiNode& n : nodes)
      if (n.object->GetComponent<sp::ui::ScrollRect>()) views[n.object] = n.screen;
    // The nearest scroll view above the node decides and the walk ends there. A node that shows by
    // more than the slack stays in, with its full rectangle and not just the visible part; one
    // under no scroll view is never scrolled away.
    const auto scrolledAway = [&](const sp::ui::UiNode& n) {
      for (const sp::Transform* t = n.object->transform().Parent(); t; t = t->Parent())
        if (auto it = views.find(&t->gameObject()); it != views.end()) return !Overlap(n.screen, it->second);
      return false;
    };
    std::vector<Placed> out;
    // Begins at the cover itself, so a cover that is also a button or holds text is still listed.
    for (std::size_t k = first; k < nodes.size(); ++k) {
      const sp::ui::UiNode& n = nodes[k];
      if (n.alpha <= 0 || scrolledAway(n)) continue;
      const auto* text = n.object->GetComponent<sp::ui::Text>();
      const bool control =
          n.object->GetComponent<sp::ui::Button>() || (text && !text->text.empty() && !InsideButton(*n.object));
      // Copies the rectangle, so the result stays usable after the local tree is gone.
      if (control) out.push_back({n.object, n.screen});
    }
    return out;
  }

  // A failed ASSERT leaves only this function, not the test that called it; callers therefore have
  // to look at HasFatalFailure before going on.
  void Reach(const ScreenCase& c) {
    for (const std::string& step : c.steps) {
      // Not a console command: it is handled here and never reaches Ask.
      if (step == "ad") {
        DismissAd();
        continue;
      }
      const std::string got = Ask(step);
      // Searching backwards from position 0 can match only at the start, so this is a prefix test:
      // "ok" and "ok true" both pass, an "error" reply stops the walk and is printed with its
      // step.
      ASSERT_EQ(got.rfind("ok", 0), 0u) << c.name << ": " << step << " -> " << got;
    }
  }
};

TEST_P(ScreenLayoutTest, NothingIsCutOffOrOverlapsAtAnySize) {
  const ScreenCase& c = GetParam();
  Reach(c);
  if (HasFatalFailure()) return;
  // The screen is reached once and then only laid out anew for each size; the steps are not
  // replayed.
  for (const WindowSize size : kSizes) {
    const std::vector<Placed> controls = Controls(size);
    // Without this, a screen that lists nothing would pass, since both loops below would have
    // nothing to check.
    ASSERT_FALSE(controls.empty()) << c.name;
    const auto where = [&](const Placed& p) {
      return fmt::format("{} [{:.0f},{:.0f} {:.0f}x{:.0f}]", app::PathOf(*p.object), p.rect.x, p.rect.y, p.rect.width,
                         p.rect.height);
    };
    for (const Placed& p : controls) {
      // At 1280 pixels wide, a left edge down to -1 and a right edge up to 1281 are accepted.
      const bool inside = p.rect.x >= -kSlack && p.rect.y >= -kSlack &&
                          p.rect.x + p.rect.width <= static_cast<float>(size.width) + kSlack &&
                          p.rect.y + p.rect.height <= static_cast<float>(size.height) + kSlack;
      EXPECT_TRUE(inside) << c.name << " at " << size.width << "x" << size.height << ": cut off: " << where(p);
    }
    // b starts after a, so each pair is compared once and no control is compared with itself.
    for (std::size_t a = 0; a < controls.size(); ++a)
      for (std::size_t b = a + 1; b < controls.size(); ++b) {
        const Placed& pa = controls[a];
        const Placed& pb = controls[b];
        // A control nested in another is meant to lie over it, whichever of the two comes first in
        // the list.
        if (IsAncestor(*pa.object, *pb.object) || IsAncestor(*pb.object, *pa.object)) continue;
        if (Same(pa.rect, pb.rect)) continue; // a cover over what it stands in for
        EXPECT_FALSE(Overlap(pa.rect, pb.rect))
            << c.name << " at " << size.width << "x" << size.height << ": " << where(pa) << " overlaps " << where(pb);
      }
  }
}

// Every visible text's letters lie inside its own rectangle: a label that runs past its box
// runs into whatever stands beside it (a key binding, a coin plate) though the boxes are apart.
TEST_P(ScreenLayoutTest, EveryTextFitsItsBox) {
  const ScreenCase& c = GetParam();
  Reach(c);
  if (HasFatalFailure()) return;
  auto* ui = engine().System<sp::ui::UiSystem>();
  for (const WindowSize size : kSizes) {
    ui->SetScreenSize(size.width, size.height);
    sp::ui::UiTree tree;
    tree.Collect(ui->RootCanvases(), ui->ScreenSize());
    // Walks the whole tree rather than the list from Controls, so button captions, texts under a
    // cover and texts scrolled out of view are measured too.
    for (const sp::ui::UiNode& n : tree.nodes()) {
      auto* text = n.object->GetComponent<sp::ui::Text>();
      if (!text || text->text.empty() || n.alpha <= 0) continue;
      const sp::ui::TextLayoutResult& laid = text->Layout(ui->atlas(), n.screen, n.scale);
      // A text can lay out to no glyphs at all, and the next line reads the first one.
      if (laid.quads.empty()) continue;
      // Starts as a point at the first glyph's corner; the loop widens it to the box around all
      // glyphs.
      float left = laid.quads[0].screen.x, right = left, top = laid.quads[0].screen.y, bottom = top;
      for (const sp::ui::GlyphQuad& q : laid.quads) {
        left = std::min(left, q.screen.x);
        right = std::max(right, q.screen.x + q.screen.width);
        top = std::min(top, q.screen.y);
        bottom = std::max(bottom, q.screen.y + q.screen.height);
      }
      // Glyphs of a tall line may reach a little past a tight box; a whole letter may not.
      const float room = std::max(2.0f, 0.2f * text->fontSize * n.scale);
      // Tighter than the room above and below: 30-point text at scale 1 may stray 3 pixels
      // sideways but 6 up or down. The floor of 2 pixels takes over here below a scaled size of
      // 20, and for the room below 10.
      const float side = std::max(2.0f, 0.1f * text->fontSize * n.scale); // a letter's overhang
      const bool fits = left >= n.screen.x - side && right <= n.screen.x + n.screen.width + side &&
                        top >= n.screen.y - room && bottom <= n.screen.y + n.screen.height + room;
      EXPECT_TRUE(fits) << c.name << " at " << size.width << "x" << size.height << ": \"" << text->text << "\" of "
                        << app::PathOf(*n.object)
                        << fmt::format(" [{:.0f},{:.0f} {:.0f}x{:.0f}] drawn over [{:.0f},{:.0f} {:.0f}x{:.0f}]",
                                       n.screen.x, n.screen.y, n.screen.width, n.screen.height, left, top, right - left,
                                       bottom - top);
    }
  }
}

// Saved values are set ahead of the "scene" step, so they are in place when the scene loads. Rows
// on scene 0 are menus and the shop, those on scene 1 a level picked by LevelNo. The paths name
// live objects, so renaming one in the scene means changing it here.
const std::vector<ScreenCase> kScreens = {
    {"MainMenu", {"scene 0", "frames 2"}},
    {"MainMenuToast", {"scene 0", "frames 2", "press /Canvas/Menu/FbLike", "frames 1"}},
    {"FirstPlayMenu", {"scene 0", "frames 2", "active /Canvas/Menu/FirstTimePlay"}},
    {"Settings", {"scene 0", "frames 2", "press /Canvas/Menu/Settings", "ad"}},
    {"SettingsControls",
     {"scene 0", "frames 2", "press /Canvas/Menu/Settings", "ad", "press /Canvas/Setting/SettingsScreen/TabCONTROLS"}},
    {"ExitPrompt", {"scene 0", "frames 2", "press /Canvas/Menu/Exit", "ad"}},
    {"RateUs", {"pref.set int GamePlayed 2", "scene 0", "frames 2", "active /Canvas/RateUs_PopUp"}},
    {"InAppPopUp", {"scene 0", "frames 2", "press /Canvas/Menu/InApp"}},
    {"MoreGames", {"scene 0", "frames 2", "press /Canvas/Menu/MoreGames"}},
    {"Missions", {"scene 0", "frames 2", "press /Canvas/Menu/Missions"}},
    {"MissionChosen", {"scene 0", "frames 2", "press /Canvas/Menu/Missions", "press /Canvas/GameMode/Mission1"}},
    {"LevelSelection", {"scene 0", "frames 2", "press /Canvas/Menu/Play"}},
    {"LevelSelectionFromMissions",
     {"scene 0", "frames 2", "press /Canvas/Menu/Missions", "press /Canvas/GameMode/Mission1",
      "press /Canvas/GameMode/Play"}},
    {"LevelSelectionLockedStep",
     {"scene 0", "frames 2", "press /Canvas/Menu/Missions", "press /Canvas/GameMode/Mission1",
      "press /Canvas/GameMode/Play", "press /Canvas/LevelSelection/LevelNo_Selection/R_Btn"}},
    {"ShopWeapons", {"scene 0", "frames 2", "press /Canvas/Menu/Play", "press /Canvas/LevelSelection/Play"}},
    {"ShopWeaponsOwned",
     {"pref.set int Bought_Weapon 1", "pref.set int BoughtRPG_Weapon 1", "scene 0", "frames 2",
      "press /Canvas/Menu/Store"}},
    {"ShopPowerUps", {"scene 0", "frames 2", "press /Canvas/Menu/Store", "press /Canvas/Shop/TopBar/PowerUpsTabBtn"}},
    {"ShopMediKits",
     {"scene 0", "frames 2", "press /Canvas/Menu/Store", "press /Canvas/Shop/TopBar/MediKitsTabBtn",
      "press /Canvas/Shop/PackageBtns/Pkg2"}},
    {"ShopMissiles", {"scene 0", "frames 2", "press /Canvas/Menu/Store", "press /Canvas/Shop/TopBar/MissilesTabBtn"}},
    {"ShopWarning", {"scene 0", "frames 2", "press /Canvas/Menu/Store", "press /Canvas/Shop/WeaponsTab/Shotgun/Buy"}},
    {"ShopPurchased",
     {"pref.set int TotalCoins 90000", "pref.set int TotalGold 90", "scene 0", "frames 2", "press /Canvas/Menu/Store",
      "press /Canvas/Shop/WeaponsTab/Shotgun/Buy"}},
    {"WeaponLockerWarning",
     {"scene 0", "frames 2", "press /Canvas/Menu/Store", "press /Canvas/Shop/WeaponsTab/WeaponLocker"}},
    {"WeaponLocker",
     {"scene 0", "frames 2", "press /Canvas/Menu/Store", "press /Canvas/Shop/WeaponsTab/WeaponLocker",
      "press /Canvas/Shop/WeaponSlots/FirstTimeWarning/Panel/Back"}},
    {"WeaponLockerNoCoins",
     {"scene 0", "frames 2", "press /Canvas/Menu/Store", "press /Canvas/Shop/WeaponsTab/WeaponLocker",
      "press /Canvas/Shop/WeaponSlots/FirstTimeWarning/Panel/Back", "press /Canvas/Shop/WeaponSlots/Weapon0/Buy"}},
    {"LevelTutorial", {"pref.set int LevelNo 0", "scene 1", "frames 10"}},
    {"LevelHud",
     {"pref.set int LevelNo 7", "scene 1", "frames 10", "press /GameUI/Tutorial_Image/Window/Close", "frames 2"}},
    {"LevelHudTouch",
     {"pref.set int TouchControls 1", "pref.set int LevelNo 3", "scene 1", "frames 10",
      "press /GameUI/Tutorial_Image/Window/Close", "frames 2", "active /GameUI/InGameGUI/Fire"}},
    {"LevelPaused",
     {"pref.set int LevelNo 12", "scene 1", "frames 10", "press /GameUI/Tutorial_Image/Window/Close",
      "press /GameUI/InGameGUI/Pause"}},
    {"LevelPausedSettings",
     {"pref.set int LevelNo 12", "scene 1", "frames 10", "press /GameUI/Tutorial_Image/Window/Close",
      "press /GameUI/InGameGUI/Pause", "press /GameUI/Pause_GUI/Settings"}},
    {"LevelFailed",
     {"pref.set int LevelNo 3", "scene 1", "frames 10", "press /GameUI/Tutorial_Image/Window/Close",
      "call UI_Manager.GameOver", "advance 6"}},
    {"LevelComplete",
     {"pref.set int LevelNo 0", "scene 1", "frames 10", "press /GameUI/Tutorial_Image/Window/Close",
      "call UI_Manager.LevelFinsihed 0 0", "advance 6"}},
};

// Runs both tests above on every row and names each run after its screen instead of its index, so
// a single screen can be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(AllScreens, ScreenLayoutTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

} // namespace
