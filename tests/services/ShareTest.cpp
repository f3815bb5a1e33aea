// Sharing from the menu: the share button reaches the device's share sheet with the headline,
// subject and fixed text; the sheet copies to the clipboard or opens a mail draft whose parts
// are URL-encoded.

#include "frontend/MenuFixture.hpp"
#include "native/DeviceServices.hpp"
#include "native/ShareSheet.hpp"

namespace {

using fetest::MenuTest;
using sp::native::ShareRequest;
using sp::native::ShareSheet;

TEST_F(MenuTest, TheShareButtonHandsTheThreePartsToTheShareSheet) {
  SetPref("GamePlayedForFirstTime", 1);
  StartMenu();
  EXPECT_EQ(Ask("log.count \"sharePluginClass is not null\""), "ok 1");
  Run({{"press /Canvas/Menu/ShareGame", "ok"},
       {"log.count \"share call start\"", "ok 1"},
       {"log.count \"share call end\"", "ok 1"}});
  auto* sheet = engine().System<ShareSheet>();
  ASSERT_NE(sheet, nullptr);
  const auto last = sheet->Last(1);
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(last[0].headline, "Share Strikepoint with");
  EXPECT_EQ(last[0].subject, "Strikepoint");
  EXPECT_EQ(last[0].text, " Very Best simulation Game by Brimvale Apps");

  // The sheet's two ways out, as the player's clicks take them.
  auto* device = engine().System<sp::native::DeviceServices>();
  sheet->CopyToClipboard();
  EXPECT_EQ(device->ClipboardText(), "Strikepoint Very Best simulation Game by Brimvale Apps");
  sheet->OpenMailDraft();
  ASSERT_FALSE(device->Opened().empty());
  EXPECT_EQ(device->Opened().back(),
            "mailto:?subject=Strikepoint&body=%20Very%20Best%20simulation%20Game%20by%20Brimvale%20Apps");
}

TEST(ShareSheetTest, EveryPartOfTheMailLinkIsEncodedSoItCannotAddFields) {
  const ShareRequest request{"Pick", "War & Peace?", "line one\nline two &cc=all@x.org #1 100% ünï"};
  const std::string link = ShareSheet::MailLink(request);
  EXPECT_EQ(link,
            "mailto:?subject=War%20%26%20Peace%3F"
            "&body=line%20one%0Aline%20two%20%26cc%3Dall%40x.org%20%231%20100%25%20%C3%BCn%C3%AF");
  EXPECT_TRUE(sp::native::DeviceServices::Acceptable(link));
}

TEST(ShareSheetTest, TheSheetOpensWithTheRequestAndClosesOnEitherAction) {
  ShareSheet sheet(false);
  sheet.share("Headline", "Subject", " text");
  ASSERT_TRUE(sheet.Open());
  EXPECT_EQ(sheet.Open()->subject, "Subject");
  sheet.Close();
  EXPECT_FALSE(sheet.Open());
  // Headless nobody sees a sheet; the request is still recorded.
  ShareSheet headless(true);
  headless.share("H", "S", "T");
  EXPECT_FALSE(headless.Open());
  EXPECT_EQ(headless.Last(5).size(), 1u);
}

} // namespace
