// The main menu's screens: the menu itself, settings, the exit prompt, the more-games panel
// and the balances; and the pop-ups laid over every screen.

#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "frontend/MainMenu.hpp"
#include "frontend/MenuToast.hpp"
#include "frontend/ScreenLink.hpp"
#include "frontend/SettingsScreen.hpp"
#include "frontend/SocialLink.hpp"
#include "frontend/shop.hpp"
#include "scenes/Icons.hpp"
#include "scenes/MenuSceneParts.hpp"
#include "scenes/SettingsScreenBuilder.hpp"
#include "services/IAPs.hpp"
#include "services/Share.hpp"
#include "ui/CanvasGroup.hpp"
#include "ui/Image.hpp"
#include "ui/RectTransform.hpp"
#include "ui/Text.hpp"

namespace scenes::menu {

namespace {
// Anchor points as fractions of the parent, y up. From kTop or kTopLeft an offset into the parent
// has a negative y, as in the title's {0, -125}; from kBottom it is positive.
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kBottom{0.5f, 0.0f};
constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
// The service objects the menu's buttons call, placed by the menu scene builder first.
constexpr const char* kIapObject = "IAPs";
constexpr const char* kShareObject = "Share";

// Builds the start screen and hands the menu the objects it works with later: the screen itself,
// the recruit button, the ads button and the EXIT back button. The four social buttons must stay
// direct children of this screen under their present names, because BuildToast finds them that
// way.
void BuildMenu(sp::Scene& s, sp::GameObject& canvas, sp::GameObject& m, frontend::MainMenu& menu) {
  sp::GameObject& screen = Screen(s, "Menu", canvas, {0, 0, 0, 0}, true);
  menu.Menu = &screen;
  Caption(s, "Title", screen, "STRIKEPOINT", 92, kTop, {900, 100}, {0, -125}, {0.97f, 0.93f, 0.78f, 1}, true);
  Caption(s, "Tagline", screen, "Six missions. Thirty levels. One soldier.", 28, kTop, {900, 44}, {0, -200}, kDim);

  // The way forward in the middle, the rest to the sides.
  On(Btn(s, "Play", screen, "PLAY", kCentre, {380, 96}, {0, 20}, kGo, 44), m, frontend::MainMenu::kMainMenu_play_Btn);
  // Sends the same message as PLAY, so both lead to the same handler. It starts hidden, and the
  // menu holds it so that it can be shown.
  menu.FirstTimePlay_Btn = &Shown(On(Btn(s, "FirstTimePlay", screen, "NEW RECRUIT? START HERE", kCentre, {380, 44},
                                         {0, 94}, {0.93f, 0.70f, 0.20f, 1}, 20),
                                     m, frontend::MainMenu::kMainMenu_play_Btn),
                                  false);
  // This button is its own receiver: the ScreenLink added to it takes the click, so MainMenu gets
  // no message from here.
  auto& missions = Btn(s, "Missions", screen, "MISSIONS", kCentre, {380, 66}, {0, -68});
  missions.AddComponent<frontend::ScreenLink>();
  On(missions, missions, frontend::ScreenLink::kOpen);
  On(Btn(s, "Store", screen, "STORE", kCentre, {380, 66}, {0, -146}), m, frontend::MainMenu::kStore_Btn);

  // The side columns hang from the left and right edges and share their rows. Rows are 72 apart
  // and buttons 60 tall, which leaves 12 between them: y is 60, -12, -84 and, on the left, -156.
  On(Btn(s, "Settings", screen, "SETTINGS", {0, 0.5f}, {250, 60}, {165, 60}), m, frontend::MainMenu::kSettings_Btn);
  On(Btn(s, "RateUs", screen, "RATE US", {0, 0.5f}, {250, 60}, {165, -12}), m, frontend::MainMenu::kRateUs_Btn);
  On(Btn(s, "MoreGames", screen, "MORE GAMES", {0, 0.5f}, {250, 60}, {165, -84}), m, frontend::MainMenu::kMoreGames);
  // Without a Share object in the scene the button is not built at all. With one, a click sends
  // two messages, the click sound to the menu and the share request to the service; On returns the
  // button, which is why the calls can nest.
  if (sp::GameObject* share = s.Find(kShareObject))
    On(On(Btn(s, "ShareGame", screen, "SHARE GAME", {0, 0.5f}, {250, 60}, {165, -156}), m,
          frontend::MainMenu::kBtn_Sound),
       *share, services::Share::kshare);
  On(Btn(s, "InApp", screen, "BUY COINS & GOLD", {1, 0.5f}, {250, 60}, {-165, 60}, {0.55f, 0.45f, 0.12f, 1}, 22), m,
     frontend::MainMenu::kIN_APP_Button);
  // Sends the same message as BUY COINS & GOLD. The purchase itself is asked for by the remove_ads
  // button inside the in-app pop-up.
  menu.RemoveAdds_Btn = &On(Btn(s, "RemoveAdds", screen, "REMOVE ADS", {1, 0.5f}, {250, 60}, {-165, -12}), m,
                            frontend::MainMenu::kIN_APP_Button);
  // The way out is also the main menu's back button: one EXIT, hidden with the other back
  // buttons while another screen is up.
  menu.Back_Btns[frontend::MainMenu::kBackMenu] =
      &On(Btn(s, "Exit", screen, "EXIT", {1, 0.5f}, {250, 60}, {-165, -84}, kStop), m, frontend::MainMenu::kExit_Btn);

  // Our other games, bottom left; the social buttons, bottom right.
  Caption(s, "LinksTitle", screen, "MORE FROM OUR STUDIO", 18, {0, 0}, {420, 26}, {240, 156}, kDim, true);
  // linkOps and linkNames run in parallel: entry k of one belongs to entry k of the other, so
  // reorder them together.
  const sp::Message<> linkOps[] = {frontend::MainMenu::kLink1_Btn, frontend::MainMenu::kLink2_Btn,
                                   frontend::MainMenu::kLink3_Btn};
  const char* linkNames[] = {"DESERT STORM", "SNIPER RIDGE", "TANK FRONT"};
  // Buttons 146 wide start every 152, leaving gaps of 6: x is 95, 247 and 399.
  for (int k = 0; k < 3; ++k)
    On(Btn(s, "Link" + std::to_string(k + 1), screen, linkNames[k], {0, 0}, {146, 48}, {95.0f + 152.0f * k, 112}, kCard,
           16),
       m, linkOps[k]);
  // Names, operations and captions are matched by index. The names are also looked up by
  // BuildToast, so a renamed button would lose its link and its toast message.
  const char* socialNames[] = {"FB", "FbShare", "FbLike", "FbInvite"};
  const sp::Message<> socialOps[] = {frontend::MainMenu::kFB_Btn, frontend::MainMenu::kFb_Share_Btn,
                                     frontend::MainMenu::kFb_Like_Btn, frontend::MainMenu::kFb_Invite_Btn};
  const char* socialCaptions[] = {"PAGE", "SHARE", "LIKE", "INVITE"};
  Caption(s, "SocialTitle", screen, "FOLLOW US", 18, {1, 0}, {300, 26}, {-300, 156}, kDim, true);
  // Measured from the right edge, x runs -416, -298, -180, -62; the step of 118 leaves 6 between
  // buttons 112 wide.
  for (int k = 0; k < 4; ++k)
    On(Btn(s, socialNames[k], screen, socialCaptions[k], {1, 0}, {112, 48}, {-416.0f + 118.0f * k, 112},
           {0.20f, 0.30f, 0.52f, 1}, 16),
       m, socialOps[k]);
}

// Sets two panels side by side on one screen that starts closed: the music and sound switches,
// wired straight to MainMenu, and the general settings panel, which is given the menu as the
// target of its back button.
void BuildSettings(sp::Scene& s, sp::GameObject& canvas, sp::GameObject& m, frontend::MainMenu& menu) {
  sp::GameObject& screen = Screen(s, "Setting", canvas, {0, 0, 0, 0}, false);
  menu.Setting = &screen;
  // The music and sound switches on the left, every other setting beside them.
  sp::GameObject& panel = Box(s, "Panel", screen, kCentre, {400, 420}, {-410, -10}, kPanel);
  Caption(s, "Title", panel, "SOUND", 46, kTop, {360, 70}, {0, -50}, kSand, true);
  // Makes one switch out of two buttons in the same spot, ON visible and OFF hidden. Slot 0 of the
  // field holds ON and slot 1 holds OFF; swapping them would make the menu show the wrong one.
  // Both must sit at the same y, or the switch would jump when it is flipped.
  const auto row = [&](const char* label, const char* onName, const char* offName, const sp::Message<>& onOp,
                       const sp::Message<>& offOp, float y, std::array<sp::Handle<sp::GameObject>, 2>& field) {
    Caption(s, std::string(label) + "Label", panel, label, 30, kCentre, {160, 60}, {-95, y}, kSand, true,
            sp::ui::TextAnchor::MiddleLeft);
    field[0] = &On(Btn(s, onName, panel, "ON", kCentre, {160, 64}, {85, y}, {0.25f, 0.52f, 0.22f, 1}), m, onOp);
    field[1] = &Shown(On(Btn(s, offName, panel, "OFF", kCentre, {160, 64}, {85, y}, kLockedGrey), m, offOp), false);
  };
  // The rows are 90 apart (50 and -40), so buttons 64 tall leave 26 between them.
  row("MUSIC", "MusicOn", "MusicOff", frontend::MainMenu::kMusic_OnBtn, frontend::MainMenu::kMusic_OffBtn, 50,
      menu.Music_Btns);
  row("SOUND", "SoundOn", "SoundOff", frontend::MainMenu::kSound_OnBtn, frontend::MainMenu::kSound_OffBtn, -40,
      menu.Sound_Btns);
  // Hidden at the start like the other back buttons recorded in Back_Btns, except the main menu's
  // EXIT, whose screen is the one open first.
  menu.Back_Btns[frontend::MainMenu::kBackSettings] = &Shown(
      On(Btn(s, "Back", panel, "BACK", kBottom, {220, 60}, {0, 60}), m, frontend::MainMenu::kSetting_Back_Btn), false);
  // With offsets measured to the centres, the sound panel spans x -610 to -210 and this one -185
  // to 615, so 25 stays free between them. Widening either means moving the other.
  SettingsScreenLayout layout;
  layout.size = {800, 590};
  layout.offset = {215, -5};
  // The left panel already has these switches; a second pair here would be another control for the
  // same settings.
  layout.soundSwitches = false;
  frontend::SettingsScreen& more = BuildSettingsScreen(s, screen, layout);
  more.BackTarget = &m;
  // The operation is given as text, while the button above uses the constant kSetting_Back_Btn.
  // The compiler does not compare the two, so a renamed operation has to be changed here by hand.
  more.BackOp = "Setting_Back_Btn";
}

// Builds the closed exit prompt: YES goes to the menu's kYes_Btn, while NO and the corner BACK
// button share one message, so backing out and declining take the same path.
void BuildExit(sp::Scene& s, sp::GameObject& canvas, sp::GameObject& m, frontend::MainMenu& menu) {
  sp::GameObject& screen = Screen(s, "Exit", canvas, {0, 0, 0, 0}, false);
  menu.Exit = &screen;
  sp::GameObject& panel = Box(s, "Panel", screen, kCentre, {620, 320}, {0, 0}, kPanel);
  Caption(s, "Question", panel, "Leave the battlefield?", 40, kTop, {580, 70}, {0, -80}, kSand, true);
  Caption(s, "Hint", panel, "Your progress is saved.", 24, kTop, {580, 40}, {0, -135}, kDim);
  On(Btn(s, "Yes", panel, "YES", kBottom, {220, 70}, {-130, 70}, kStop), m, frontend::MainMenu::kYes_Btn);
  On(Btn(s, "No", panel, "NO", kBottom, {220, 70}, {130, 70}, kOlive), m, frontend::MainMenu::kNo_Btn);
  menu.Back_Btns[frontend::MainMenu::kBackExit] = &Shown(
      On(Btn(s, "Back", screen, "BACK", kTopLeft, {110, 50}, {70, -40}, kOlive, 20), m, frontend::MainMenu::kNo_Btn),
      false);
}

void BuildMoreGames(sp::Scene& s, sp::GameObject& canvas, sp::GameObject& m, frontend::MainMenu& menu) {
  // Always active: the canvas group hides it and lets pointers through while closed.
  // Solid, so the menu under it does not read through.
  sp::GameObject& panel = Screen(s, "MoreGamesPanel", canvas, {0.03f, 0.04f, 0.03f, 1.0f}, true);
  // The menu gets the canvas group here, not the screen object as with the other screens, since
  // this panel is closed through its group while the object stays active.
  menu.moregames = &panel.AddComponent<sp::ui::CanvasGroup>();
  // Top left, clear of the balances at the top right at every window width.
  Caption(s, "Title", panel, "MORE GAMES", 54, {0, 1}, {480, 80}, {280, -60}, kSand, true);
  BuildMoreGamesPager(s, panel, menu);
  // This button is neither recorded in Back_Btns nor hidden at the start; it appears and
  // disappears with the panel's group.
  On(Btn(s, "Back", panel, "BACK", kBottom, {240, 64}, {0, 90}), m, frontend::MainMenu::kMoreGamesBack);
}

// Fills one bar with an icon and a number for each currency. Both texts start at "0", and the menu
// holds them so that it can write the balances. The icon lines use the Image without a check, so
// they rely on Box putting one on the object.
void BuildBalances(sp::Scene& s, sp::GameObject& canvas, frontend::MainMenu& menu) {
  sp::GameObject& bar = Box(s, "Balances", canvas, {1, 1}, {430, 56}, {-230, -38}, kPanel);
  // Coin paints its picture on the first call and then hands out the same sprite, so using it in
  // more places costs no further drawing.
  Box(s, "CoinIcon", bar, {0, 0.5f}, {34, 34}, {30, 0}, {1, 1, 1, 1}).GetComponent<sp::ui::Image>()->sprite =
      Icons::Coin();
  menu.Cash_Text = &Caption(s, "Cash_Text", bar, "0", 30, {0, 0.5f}, {160, 50}, {130, 0}, kGold, true,
                            sp::ui::TextAnchor::MiddleLeft);
  Box(s, "GoldIcon", bar, {0.5f, 0.5f}, {38, 38}, {20, 0}, {1, 1, 1, 1}).GetComponent<sp::ui::Image>()->sprite =
      Icons::Ingot();
  menu.Gold_Text = &Caption(s, "Gold_Text", bar, "0", 30, {0.5f, 0.5f}, {150, 50}, {120, 0}, {1.0f, 0.93f, 0.55f, 1},
                            true, sp::ui::TextAnchor::MiddleLeft);
}
} // namespace

// Run this before BuildToast, which needs menu.Menu to be set. The shade is made first so that it
// lies behind the screens.
void BuildMainScreens(sp::Scene& scene, sp::GameObject& canvas, sp::GameObject& menuObject, frontend::MainMenu& menu) {
  // The shade fills the canvas, so it must not catch pointers.
  Screen(scene, "Shade", canvas, kShade, true).GetComponent<sp::ui::Image>()->raycastTarget = false;
  BuildMenu(scene, canvas, menuObject, menu);
  BuildSettings(scene, canvas, menuObject, menu);
  BuildExit(scene, canvas, menuObject, menu);
  BuildMoreGames(scene, canvas, menuObject, menu);
}

// Builds what lies over the screens, and the order is the stacking: balances, in-app pop-up, rate
// prompt, download bar, loading screen. Moving a block changes what covers what. The objects are
// split between two owners: the pop-ups and the loading bar's fill go to the menu, the download
// bar and the loading screen to the shop.
void BuildOverlays(sp::Scene& s, sp::GameObject& canvas, sp::GameObject& m, frontend::MainMenu& menu,
                   frontend::shop& shop) {
  // The balances stand over every screen (the shop's backdrop would dim them), under the pop-ups.
  BuildBalances(s, canvas, menu);

  // The in-app pop-up: three coin packs, three gold packs and the removal of ads.
  sp::GameObject& inApp = Screen(s, "InAPP_PopUP", canvas, {0, 0, 0, 0.6f}, false);
  menu.InAPP_PopUP = &inApp;
  sp::GameObject& panel = Box(s, "Panel", inApp, kCentre, {860, 480}, {0, -20}, kPanel);
  Caption(s, "Title", panel, "SUPPLY DROP", 46, kTop, {800, 70}, {0, -48}, kGold, true);
  // Each pack calls its purchase on the IAPs object; the store answers with its sheet.
  sp::GameObject* iap = s.Find(kIapObject);
  // One button of the pop-up. The price is only text on the card: the purchase message carries no
  // amount, so editing it here changes nothing in the store.
  struct Pack {
    const char* name;
    const char* caption;
    const char* price;
    sp::Message<> operation;
  };
  // The order matters: the first three entries become the upper row in the coin colour, the last
  // three the lower row in the gold colour, both chosen by index alone.
  static constexpr Pack kPacks[] = {
      {"cp_1", "3,000 COINS", "$3.99", services::IAPs::kPurchase_CoinPackOne},
      {"cp_2", "9,000 COINS", "$9.99", services::IAPs::kPurchase_CoinPackTwo},
      {"cp_3", "50,000 COINS", "$19.99", services::IAPs::kPurchase_CoinPackThree},
      {"gp_1", "50 GOLD", "$9.99", services::IAPs::kPurchase_GoldPackOne},
      {"gp_2", "300 GOLD", "$19.99", services::IAPs::kPurchase_GoldPackTwo},
      {"gp_3", "1,000 GOLD", "$29.99", services::IAPs::kPurchase_GoldPackThree},
  };
  // The count must match kPacks. A seventh entry would be left out until the 6 is raised, and
  // would then start a third row.
  for (int k = 0; k < 6; ++k) {
    const int column = k % 3, row = k / 3; // three packs of coins above three of gold
    // For k = 4, column is 1 and row is 1, which gives x = 0 and y = -40: the middle of the gold
    // row.
    const float x = -270.0f + 270.0f * static_cast<float>(column);
    const float y = 70.0f - 110.0f * static_cast<float>(row);
    const Pack& pack = kPacks[k];
    sp::GameObject& button =
        Btn(s, pack.name, panel, pack.caption, kCentre, {250, 90}, {x, y}, k < 3 ? kCard : kOlive, 24);
    // Moves the button's own label up by 14 to make room for the price below it. This is done
    // before Price is added, so the search cannot pick up the price text instead.
    if (auto* caption = button.GetComponentInChildren<sp::ui::Text>())
      caption->gameObject().GetComponent<sp::ui::RectTransform>()->AnchorAt(kCentre, {250, 50}, {0, 14});
    Caption(s, "Price", button, pack.price, 20, kCentre, {250, 30}, {0, -24}, kGold, true);
    On(button, m, frontend::MainMenu::kBtn_Sound);
    // Without an IAPs object the pack is still shown and clicks, but it asks for no purchase.
    if (iap) On(button, *iap, pack.operation);
  }
  sp::GameObject& removeAds =
      On(Btn(s, "remove_ads", panel, "REMOVE ADS  $2.99", kBottom, {300, 64}, {-170, 56}, kGo, 24), m,
         frontend::MainMenu::kBtn_Sound);
  if (iap) On(removeAds, *iap, services::IAPs::kPurchase_AddsFree);
  // The menu finds this CLOSE button under kBackInApp, hidden until it is wanted.
  menu.Back_Btns[frontend::MainMenu::kBackInApp] = &Shown(
      On(Btn(s, "Back", panel, "CLOSE", kBottom, {220, 64}, {190, 56}, kStop, 26), m, frontend::MainMenu::kIN_APP_EXIT),
      false);

  // The rate-us prompt.
  sp::GameObject& rate = Screen(s, "RateUs_PopUp", canvas, {0, 0, 0, 0.6f}, false);
  // This prompt records no back button, unlike the in-app pop-up; RATE NOW and LATER are the two
  // answers built for it.
  menu.RateUs_PopUp = &rate;
  sp::GameObject& ratePanel = Box(s, "Panel", rate, kCentre, {640, 320}, {0, 0}, kPanel);
  Caption(s, "Question", ratePanel, "Enjoying Strikepoint?", 40, kTop, {600, 64}, {0, -70}, kSand, true);
  Caption(s, "Hint", ratePanel, "Rate us and help other soldiers find it.", 24, kTop, {600, 40}, {0, -125}, kDim);
  On(Btn(s, "Yes", ratePanel, "RATE NOW", kBottom, {240, 70}, {-135, 70}, kGo), m, frontend::MainMenu::kR_Yes_Btn);
  On(Btn(s, "No", ratePanel, "LATER", kBottom, {240, 70}, {135, 70}), m, frontend::MainMenu::kR_No_Btn);

  // The level-pack download indicator: out of the way, and no obstacle to pointers.
  sp::GameObject& download = Box(s, "DownloadingBar", canvas, {0, 0}, {380, 64}, {210, 150}, kPanel);
  download.GetComponent<sp::ui::Image>()->raycastTarget = false;
  Shown(download, false);
  shop.DownloadingBar = &download;
  sp::GameObject& spinner = Box(s, "Loading_Circle", download, {0, 0.5f}, {36, 36}, {36, 0}, kGo);
  // The flag belongs to each image, so switching it off on the bar does not cover the spinner.
  spinner.GetComponent<sp::ui::Image>()->raycastTarget = false;
  shop.Loading_Circle = &spinner.transform();
  Caption(s, "Text", download, "Downloading level pack...", 22, {0, 0.5f}, {300, 50}, {220, 0});

  // The loading screen covers everything while the level loads.
  sp::GameObject& loading = Screen(s, "LoadingScreen", canvas, {0.05f, 0.06f, 0.04f, 1}, false);
  shop.LoadingScreen = &loading;
  Caption(s, "Title", loading, "DEPLOYING", 64, kCentre, {900, 90}, {0, 90}, kSand, true);
  Caption(s, "Hint", loading, "Check your corners. Grenades clear rooms.", 26, kCentre, {900, 40}, {0, 20}, kDim);
  Box(s, "BarBack", loading, kCentre, {760, 34}, {0, -70}, {0.16f, 0.18f, 0.13f, 1});
  // With the same centre as BarBack and 8 less in width and height, the bar leaves a border of 4
  // all round.
  sp::GameObject& bar = Box(s, "LoadingBar", loading, kCentre, {752, 26}, {0, -70}, kGo);
  auto* image = bar.GetComponent<sp::ui::Image>();
  // The Filled type lets the fill amount decide how much of the bar is drawn; at 0 it starts empty
  // and can grow with the loading.
  image->type = sp::ui::ImageType::Filled;
  image->SetFillAmount(0);
  menu.LoadingBar = image;
}

// Builds the toast, then gives the social buttons their addresses. The buttons must already exist,
// so BuildMainScreens has to run first. Addresses are matched by index with the names below: page,
// share, like, invite.
void BuildToast(sp::Scene& s, sp::GameObject& canvas, frontend::MainMenu& menu,
                const std::array<std::string, 4>& socialAddresses) {
  // Between the link rows, above the banner strip.
  sp::GameObject& holder = Box(s, "Toast", canvas, kBottom, {320, 44}, {0, 80}, {0, 0, 0, 0});
  // The component sits on the transparent holder, not on the bubble, so hiding the bubble does not
  // switch off the toast that has to show it again.
  auto& toast = holder.AddComponent<frontend::MenuToast>();
  sp::GameObject& bubble = Box(s, "Bubble", holder, kCentre, {320, 44}, {0, 0}, {0.02f, 0.03f, 0.02f, 0.92f});
  bubble.GetComponent<sp::ui::Image>()->raycastTarget = false;
  toast.Bubble = &Shown(bubble, false);
  toast.Message = &Caption(s, "Text", bubble, "", 18, kCentre, {310, 44}, {0, 0}, kSand, true);

  // The social buttons open their pages and say so.
  const char* names[] = {"FB", "FbShare", "FbLike", "FbInvite"};
  const char* messages[] = {"Our page: opened in browser", "Share page: opened in browser",
                            "Like us: opened in browser", "Invite page: opened in browser"};
  // With no menu screen the toast still exists, but no button is linked to it.
  if (!menu.Menu) return;
  for (std::size_t k = 0; k < socialAddresses.size(); ++k)
    for (sp::Transform* child : menu.Menu->transform().Children()) {
      sp::GameObject& button = child->gameObject();
      // Only direct children are compared, by exact name. A name that is not found is passed over
      // without a message.
      if (button.name() != names[k]) continue;
      auto& link = button.AddComponent<frontend::SocialLink>();
      link.Address = socialAddresses[k];
      link.Message = messages[k];
      link.Toast = &toast;
      // This comes on top of the message BuildMenu already wired to the menu, so one click reaches
      // both receivers.
      On(button, button, frontend::SocialLink::kOpen);
    }
}

} // namespace scenes::menu
