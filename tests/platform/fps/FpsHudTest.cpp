// The HUD: the health number beside its own "%" label, the ammunition of the weapon in hand,
// the crosshair (hidden while zoomed or switched off), hit feedback, and switching it off.

#include <gtest/gtest.h>

#include "fps/Crosshair.hpp"
#include "fps/FpsHud.hpp"
#include "fps/HitscanBullet.hpp"
#include "platform/fps/FpsFixture.hpp"
#include "ui/Canvas.hpp"
#include "ui/Image.hpp"
#include "ui/Text.hpp"

namespace {

using sp::fps::Activity;
using sp::fps::FpsHud;

// A game's display: health times ten, never below 1 while alive.
class ScaledHud final : public sp::ComponentOf<ScaledHud, FpsHud> {
public:
  // ScaledHud has no reflected fields of its own; the name here is what its type registers under.
  static constexpr const char* kTypeName = "TestScaledHud";
  static void Reflect(sp::TypeBuilder<ScaledHud>&) {}
  float DisplayedHealth(const sp::fps::DamageHandler& h) override {
    const float v = h.health * 10.0f;
    // The two bounds face opposite ways: a dead character's value is capped at 0 but may go below
    // it, while a living one's is raised to at least 1. Health 0.05 scales to 0.5 and shows as 1;
    // health -2.95 scales to -29.5 and passes through unchanged.
    return h.IsDead() ? std::min(v, 0.0f) : std::max(v, 1.0f);
  }
};

// Each test arms a player, hangs a HUD with its widgets on it, runs frames so the labels get
// written, and then reads the widgets back.
class FpsHudTest : public sptest::FpsFixture {
protected:
  // H may be FpsHud or a class derived from it, so a test can put its own display rule behind the
  // same set of widgets.
  template <class H = FpsHud>
  H& Hud(sp::GameObject& player) {
    sp::GameObject& canvas = scene().CreateObject("Hud");
    canvas.AddComponent<sp::ui::Canvas>();
    auto text = [&](const std::string& name) {
      return sp::Handle<sp::ui::Text>(&scene().CreateObject(name, &canvas.transform()).AddComponent<sp::ui::Text>());
    };
    auto& hud = player.AddComponent<H>();
    hud.healthText = text("Health");
    hud.percentText = text("Percent");
    hud.ammoText = text("Ammo");
    hud.reserveText = text("Reserve");
    sp::GameObject& mark = scene().CreateObject("Crosshair", &canvas.transform());
    auto& cross = mark.AddComponent<sp::fps::Crosshair>();
    // The crosshair lives under the canvas, not on the player, so it has to be handed the player's
    // activities to learn about zooming. The player must therefore already carry that component.
    cross.activities = sp::Handle<sp::fps::Activities>(player.GetComponent<sp::fps::Activities>());
    // The lines are children of the crosshair's object; tests look at the first one to see whether
    // the drawn pieces follow the crosshair.
    for (int i = 0; i < 4; ++i) scene().CreateObject("Line", &mark.transform()).AddComponent<sp::ui::Image>();
    hud.crosshair = sp::Handle<sp::fps::Crosshair>(&cross);
    sp::GameObject& flash = scene().CreateObject("Flash", &canvas.transform());
    // Starts inactive, so finding it active later proves that the HUD switched it on.
    flash.SetActive(false);
    hud.damageFlash = sp::Handle<sp::GameObject>(&flash);
    return hud;
  }
  sp::GameObject& ArmedPlayer() {
    sp::GameObject& player = Character();
    auto& inv = *player.GetComponent<sp::fps::Inventory>();
    // 7 units in a magazine of 9, with 30 more in an unlimited reserve: the two numbers differ so
    // that a label showing the wrong one is noticed.
    inv.weaponBanks.push_back({"gun", "pistol", 7, 9, false});
    inv.reserveBanks.push_back({"9mm", 30, sp::fps::kUnlimited});
    auto& w = scene().CreateObject("Pistol", &player.transform()).AddComponent<sp::fps::Weapon>();
    w.reserveBank = 0;
    player.GetComponent<sp::fps::WeaponHolder>()->weapons.emplace_back(&w);
    auto& h = *player.GetComponent<sp::fps::DamageHandler>();
    // Maximum and current health are set together so the player starts full, at a number that is
    // easy to follow through the damage.
    h.maxHealth = h.health = 100.0f;
    return player;
  }
  // Dereferences the handle, so the label must have been set and still exist.
  static std::string Text(const sp::Handle<sp::ui::Text>& t) { return t->text; }
};

TEST_F(FpsHudTest, ShowsHealthWithASeparatePercentLabelAndTheAmmunitionInHand) {
  sp::GameObject& player = ArmedPlayer();
  auto& hud = Hud(player);
  Frames(2);
  EXPECT_EQ(Text(hud.healthText), "100");
  EXPECT_EQ(Text(hud.percentText), "%");
  EXPECT_EQ(Text(hud.ammoText), "7");
  EXPECT_EQ(Text(hud.reserveText), "30");

  // 100 - 24.9 leaves 75.1, which must show as 75, and taking 3 of the 7 units must leave 4. Both
  // changes are made before one frame, which has to refresh both labels.
  player.SendMessage("Damage", sp::Value(24.9f));
  player.GetComponent<sp::fps::Inventory>()->TakeUnits(0, 3);
  Frames(1);
  EXPECT_EQ(Text(hud.healthText), "75") << "truncated, never rounded up";
  EXPECT_EQ(Text(hud.ammoText), "4");
  EXPECT_TRUE(hud.damageFlash->activeSelf()) << "being hurt flashes";
  // Half a second is 30 frames, long enough for the flash to have gone out by itself.
  Seconds(0.5);
  EXPECT_FALSE(hud.damageFlash->activeSelf());

  // Health falls to about -424.9, far below zero, so the default rule has to stop the number at 0.
  player.SendMessage("Damage", sp::Value(500.0f));
  Frames(1);
  EXPECT_EQ(Text(hud.healthText), "0") << "the plain display never goes negative";
}

TEST_F(FpsHudTest, AGamesDisplayRuleChangesTheNumber) {
  sp::GameObject& player = ArmedPlayer();
  auto& hud = Hud<ScaledHud>(player);
  Frames(2);
  EXPECT_EQ(Text(hud.healthText), "1000");
  auto& h = *player.GetComponent<sp::fps::DamageHandler>();
  h.health = 0.05f; // scaled to 0.5: shown as 1 while alive
  Frames(1);
  EXPECT_EQ(Text(hud.healthText), "1");
  // 0.05 - 3 is -2.95, and ten times that is -29.5. The text drops the fraction towards zero,
  // giving -29 and not -30.
  player.SendMessage("Damage", sp::Value(3.0f));
  Frames(1);
  EXPECT_EQ(Text(hud.healthText), "-29") << "the dead show their true (negative) number";
}

TEST_F(FpsHudTest, SwitchingTheHudOffHidesItsWidgetsAndOnShowsThem) {
  sp::GameObject& player = ArmedPlayer();
  auto& hud = Hud(player);
  Frames(2);
  sp::GameObject& line = hud.crosshair->transform().GetChild(0)->gameObject();
  EXPECT_TRUE(line.activeSelf());
  // The checks that follow run without a frame in between, so switching off has to hide the
  // widgets within the call itself. Switching on is given one frame before it is checked.
  hud.SetEnabled(false);
  for (const auto* t : {&hud.healthText, &hud.percentText, &hud.ammoText, &hud.reserveText})
    EXPECT_FALSE((*t)->gameObject().activeSelf());
  EXPECT_FALSE(hud.crosshair->enabled());
  EXPECT_FALSE(line.activeSelf()) << "the crosshair's pieces hide with it";
  hud.SetEnabled(true);
  Frames(1);
  for (const auto* t : {&hud.healthText, &hud.percentText, &hud.ammoText, &hud.reserveText})
    EXPECT_TRUE((*t)->gameObject().activeSelf());
  EXPECT_TRUE(line.activeSelf());
}

TEST_F(FpsHudTest, TheCrosshairHidesWhileZoomedAndHitFeedbackShowsBriefly) {
  sp::GameObject& player = ArmedPlayer();
  auto& hud = Hud(player);
  sp::GameObject& marker = scene().CreateObject("HitMarker");
  marker.SetActive(false);
  hud.hitMarker = sp::Handle<sp::GameObject>(&marker);
  Frames(2);
  auto& cross = *hud.crosshair;
  EXPECT_TRUE(cross.Shown());
  player.GetComponent<sp::fps::Activities>()->TryStart(Activity::Zoom);
  Frames(1);
  EXPECT_FALSE(cross.Shown());
  EXPECT_FALSE(cross.transform().GetChild(0)->gameObject().activeSelf());
  player.GetComponent<sp::fps::Activities>()->TryStop(Activity::Zoom);
  Frames(1);
  EXPECT_TRUE(cross.Shown());

  // The message goes to the player, where the HUD component hears it. The marker must be active at
  // once, before a frame has run.
  player.SendMessage(sp::fps::HitscanBullet::kHitConfirmedMessage);
  EXPECT_TRUE(marker.activeSelf());
  // 12 frames here and 6 more below bracket the marker's time on screen: still there after 0.2 s,
  // gone after 0.3 s.
  Seconds(0.2);
  EXPECT_TRUE(marker.activeSelf());
  Seconds(0.1);
  EXPECT_FALSE(marker.activeSelf());
}

} // namespace
