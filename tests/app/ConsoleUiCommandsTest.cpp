// The console's UI commands: press (ok, inactive, no button, not interactable, blocked),
// text and fill.

#include <gtest/gtest.h>

#include "app/Console.hpp"
#include "platform/ui/UiFixture.hpp"

namespace apptest {
namespace {

using sptest::Events;

// Builds one canvas whose buttons each meet a different obstacle, then presses them by path
// through the console. Every button reports to the same Probe, so Events() shows whether a click
// really arrived, independent of the answer text. Creation order matters in the layout, because a
// later sibling lies over an earlier one. The text and fill tests read the Score and Bar objects
// of the same canvas.
class ConsoleUiCommandsTest : public uitest::UiFixture {
protected:
  // The base set-up has to come first, as the scene is loaded into its engine and the console is
  // then built on that engine.
  void SetUp() override {
    UiFixture::SetUp();
    Load([&](sp::Scene& s) {
      sp::GameObject& probe = s.CreateObject("Probe");
      probe.AddComponent<uitest::Ui_Probe>();
      sp::GameObject& canvas = MakeCanvas(s, "Canvas");
      MakeButton(s, "Play", canvas, {100, 100, 200, 80}, &probe);
      MakeButton(s, "Hidden", canvas, {400, 100, 200, 80}, &probe).gameObject().SetActive(false);
      MakeButton(s, "Locked", canvas, {700, 100, 200, 80}, &probe).interactable = false;
      // InGroup is interactable itself; its refusal has to come from the group above it.
      sp::GameObject& group = MakeRect(s, "Group", canvas, {0, 300, 1280, 200});
      group.AddComponent<sp::ui::CanvasGroup>().interactable = false;
      MakeButton(s, "InGroup", group, {100, 0, 200, 80}, &probe);
      MakeButton(s, "Covered", canvas, {1000, 100, 200, 80}, &probe);
      // Spans x 950 to 1250 and y 50 to 250, so it hides all of Covered, which spans 1000 to 1200
      // and 100 to 180.
      MakeImage(s, "Overlay", canvas, {950, 50, 300, 200});
      MakeButton(s, "UnderGlass", canvas, {1000, 500, 200, 80}, &probe);
      sp::GameObject& glass = MakeRect(s, "Glass", canvas, {950, 450, 300, 200});
      glass.AddComponent<sp::ui::Image>();
      // Glass lies over UnderGlass just as Overlay lies over Covered; this flag is the difference
      // that lets the press through.
      glass.AddComponent<sp::ui::CanvasGroup>().blocksRaycasts = false;
      MakeRect(s, "Score", canvas, {0, 600, 400, 60}).AddComponent<sp::ui::Text>().text = "Score: \"10\"";
      sp::ui::Image& bar = MakeImage(s, "Bar", canvas, {0, 680, 400, 20});
      bar.type = sp::ui::ImageType::Filled;
      // A quarter is exact in binary, so the answer can be compared as the plain text 0.25.
      bar.SetFillAmount(0.25f);
    });
    console_ = std::make_unique<app::Console>(engine());
  }
  // A line without an answer becomes an empty string, which IsError does not take for an error.
  std::string Ask(const std::string& line) { return console_->Execute(line).value_or(""); }
  static bool IsError(const std::string& answer) { return answer.rfind("error ", 0) == 0; }

  std::unique_ptr<app::Console> console_;
};

TEST_F(ConsoleUiCommandsTest, PressClicksThroughTheSameRouting) {
  // Events() keeps growing across presses, so the counts 1, 2 and 3 each stand for one more click.
  // The quoted path must reach the same button as the bare one.
  EXPECT_EQ(Ask("press /Canvas/Play"), "ok");
  EXPECT_EQ(Events(), (std::vector<std::string>{"Probe.Fire"}));
  EXPECT_EQ(Ask("press \"/Canvas/Play\""), "ok");
  EXPECT_EQ(Events().size(), 2u);
  // A group that lets pointers through does not block the button beneath it.
  EXPECT_EQ(Ask("press /Canvas/UnderGlass"), "ok");
  EXPECT_EQ(Events().size(), 3u);
}

TEST_F(ConsoleUiCommandsTest, PressAnswersWhyItCannotClick) {
  struct Case {
    const char* command;
    // A fragment of the message rather than its full wording, so the rest of the sentence may
    // change freely.
    const char* mentions;
  };
  const Case cases[] = {
      {"press /Canvas/Hidden", "inactive"},
      {"press /Canvas/Locked", "not interactable"},
      {"press /Canvas/Group/InGroup", "canvas group"},
      {"press /Canvas/Covered", "blocked by Overlay"},
      {"press /Canvas/Score", "no button"},
      {"press /Canvas/Nobody", ""},
      {"press", "usage"},
      {"press /Canvas/Play /Canvas/Play", "usage"},
  };
  for (const Case& c : cases) {
    const std::string answer = Ask(c.command);
    EXPECT_TRUE(IsError(answer)) << c.command << " -> " << answer;
    EXPECT_NE(answer.find(c.mentions), std::string::npos) << c.command << " -> " << answer;
  }
  // Checked after the whole table: a press that answers an error must not fire the button as well.
  EXPECT_TRUE(Events().empty());
  // Once the cause is gone the same press works.
  scene().Find("Overlay")->SetActive(false);
  EXPECT_EQ(Ask("press /Canvas/Covered"), "ok");
  EXPECT_EQ(Events(), (std::vector<std::string>{"Probe.Fire"}));
}

TEST_F(ConsoleUiCommandsTest, TextAndFillReadTheComponents) {
  // The answer is a JSON string, so the quotes inside the text come back escaped.
  EXPECT_EQ(Ask("text /Canvas/Score"), "ok \"Score: \\\"10\\\"\"");
  EXPECT_TRUE(IsError(Ask("text /Canvas/Play")));
  EXPECT_EQ(Ask("fill /Canvas/Bar"), "ok 0.25");
  // Setting 3 is accepted but clamped, so the next fill answers 1, the top of the range.
  EXPECT_EQ(Ask("set /Canvas/Bar:Image.fillAmount 3"), "ok");
  EXPECT_EQ(Ask("fill /Canvas/Bar"), "ok 1");
  EXPECT_TRUE(IsError(Ask("fill /Canvas/Score")));
  EXPECT_TRUE(IsError(Ask("fill")));
}

} // namespace
} // namespace apptest
