/*
 * Assembles the settings window from panels, labels and buttons and wires it to a
 * frontend::SettingsScreen component, which receives the button clicks as messages. A tabbed
 * General page takes its rows from the settings table, and a Controls page takes its rows from the
 * binding slots; reset, back and the confirmation box sit outside both pages. The rows of both
 * pages and the two bottom buttons share one list, screen.rows, and a row button sends its
 * position in that list. A row must therefore be appended right after its buttons are made, in the
 * same order.
 */
#include "scenes/SettingsScreenBuilder.hpp"

#include <algorithm>
#include <string>

#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "frontend/GameSettings.hpp"
#include "frontend/SettingsScreen.hpp"
#include "progress/SettingKeys.hpp"
#include "scenes/UiFactory.hpp"
#include "ui/Button.hpp"
#include "ui/Image.hpp"
#include "ui/Text.hpp"

namespace scenes {

namespace {
using sp::ui::TextAnchor;
constexpr glm::vec4 kPanelColor{0.05f, 0.07f, 0.05f, 1.0f}; // solid: nothing reads through
constexpr glm::vec4 kTitleColor{0.97f, 0.93f, 0.78f, 1};
constexpr glm::vec4 kLabelColor{0.90f, 0.88f, 0.78f, 1};
constexpr glm::vec4 kNoticeColor{0.98f, 0.84f, 0.3f, 1};
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr float kRowHeight = 24; // eighteen settings fit a 720-high window
constexpr float kRowGap = 2;
constexpr float kBottomRoom = 60;                         // the reset and back buttons under the rows
constexpr glm::vec4 kShadeColor{0.0f, 0.0f, 0.0f, 0.55f}; // the level dimmed behind the screen
constexpr float kFirstRowY = -128;                        // from the panel's top
// Rows and button frames carry an image (nearly clear) so the selection can light them.
constexpr glm::vec4 kClear{0, 0, 0, 0.01f};
constexpr float kFontSize = 20;
constexpr float kHeadingRoom = 26; // the column headings above the binding rows

// A button whose click runs `op` of the screen with the row as argument.
sp::GameObject& RowButton(sp::Scene& s, const std::string& name, sp::GameObject& parent, const std::string& caption,
                          sp::GameObject& screen, const sp::Message<int>& op, int row, glm::vec2 size,
                          glm::vec2 offset) {
  sp::GameObject& b = UiFactory::Button(s, name, parent, caption, kCentre, size, offset);
  b.GetComponent<sp::ui::Button>()->AddHandler(screen, op, row);
  b.GetComponentInChildren<sp::ui::Text>(true)->fontSize = kFontSize;
  return b;
}

// Counterpart of RowButton for messages without an argument. It also takes an anchor, because the
// confirmation buttons hang from the bottom edge of their box while the others are centred in a
// frame.
sp::GameObject& Plain(sp::Scene& s, const std::string& name, sp::GameObject& parent, const std::string& caption,
                      sp::GameObject& screen, const sp::Message<>& op, glm::vec2 anchor, glm::vec2 size,
                      glm::vec2 offset) {
  sp::GameObject& b = UiFactory::Button(s, name, parent, caption, screen, op, anchor, size, offset);
  b.GetComponentInChildren<sp::ui::Text>(true)->fontSize = kFontSize;
  return b;
}
} // namespace

frontend::SettingsScreen& BuildSettingsScreen(sp::Scene& s, sp::GameObject& parent,
                                              const SettingsScreenLayout& layout) {
  // Over a level the screen is a dimmed cover holding the panel, so the HUD stays behind it.
  sp::GameObject& holder =
      layout.shade ? UiFactory::Cover(s, "SettingsScreen", parent, kShadeColor)
                   : UiFactory::Panel(s, "SettingsScreen", parent, kCentre, layout.size, layout.offset, kPanelColor);
  // Without shade the holder is the window itself, so both names refer to one object. With shade
  // the window is a child of the cover.
  sp::GameObject& root =
      layout.shade ? UiFactory::Panel(s, "Window", holder, kCentre, layout.size, layout.offset, kPanelColor) : holder;
  // The component sits on the holder, not on root, so every handler below must name holder as its
  // target; with shade on, root is a different object without this component.
  auto& screen = holder.AddComponent<frontend::SettingsScreen>();
  const float width = layout.size.x;
  UiFactory::Label(s, "Title", root, "SETTINGS", 44, kTop, {width - 40, 60}, {0, -38}, TextAnchor::MiddleCenter,
                   kTitleColor, true);
  const char* pageNames[] = {"GENERAL", "CONTROLS"};
  for (int p = 0; p < 2; ++p) {
    // Tab centres fall at -105 and +105; with a width of 200 that leaves a gap of 10 between them.
    sp::GameObject& tab = UiFactory::Button(s, std::string("Tab") + pageNames[p], root, pageNames[p], kTop, {200, 36},
                                            {-105.0f + 210.0f * static_cast<float>(p), -88});
    // The argument p is also the index used in Tabs and Pages, so General must stay 0 and Controls
    // 1.
    tab.GetComponent<sp::ui::Button>()->AddHandler(holder, frontend::SettingsScreen::kShowPage, p);
    tab.GetComponentInChildren<sp::ui::Text>(true)->fontSize = kFontSize;
    screen.Tabs[static_cast<std::size_t>(p)] = tab.GetComponent<sp::ui::Image>();
  }

  const float rowWidth = width - 60;
  // The general rows close up when the panel is too short for all of them at full height.
  int generalRows = 0;
  // This filter must match the one in the loop that builds the rows, or the pitch is worked out
  // for the wrong number of rows.
  for (const progress::Setting& setting : progress::kSettings)
    if (layout.soundSwitches || (setting.key != progress::Music.name && setting.key != progress::Sound.name))
      ++generalRows;
  // The pitch at which the last row still ends above the bottom buttons. For a height of 608 and
  // 18 rows it is (608 - 60 - 12 - 128) / 17 = 24, so the last row is centred 536 below the top.
  // The max avoids dividing by zero when there is only one row.
  const float fitPitch =
      (layout.size.y - kBottomRoom - kRowHeight / 2 + kFirstRowY) / static_cast<float>(std::max(1, generalRows - 1));
  // Rows never spread wider than 26; a fitPitch of 24 gives rows 22 high with the gap of 2 kept.
  const float rowPitch = std::min(kRowHeight + kRowGap, fitPitch);
  const float rowHeight = rowPitch - kRowGap;
  auto rowAt = [&](sp::GameObject& page, const std::string& name, int index) -> sp::GameObject& {
    const float y = kFirstRowY - static_cast<float>(index) * rowPitch;
    return UiFactory::Panel(s, name, page, kTop, {rowWidth, rowHeight}, {0, y}, kClear);
  };
  const float labelX = -rowWidth / 2 + 20;
  // The offset places the label's centre, so adding a quarter of the row width to labelX puts its
  // left edge exactly at labelX, 20 inside the row.
  auto label = [&](sp::GameObject& row, const std::string& text) {
    UiFactory::Label(s, "Label", row, text, kFontSize, kCentre, {rowWidth / 2, rowHeight}, {labelX + rowWidth / 4, 0},
                     TextAnchor::MiddleLeft, kLabelColor);
  };

  // General: every setting of the table.
  sp::GameObject& general = UiFactory::Panel(s, "General", root, kCentre, layout.size);
  screen.Pages[0] = &general;
  int index = 0;
  for (const progress::Setting& setting : progress::kSettings) {
    if (!layout.soundSwitches && (setting.key == progress::Music.name || setting.key == progress::Sound.name)) continue;
    // Taken before the push_back below, so it equals the index this entry will get.
    const int row = static_cast<int>(screen.rows.size());
    sp::GameObject& r = rowAt(general, std::string(setting.key), index++);
    label(r, std::string(setting.label));
    // Centre of the row's right half. The three buttons reach 142 to either side of it, and the
    // label ends 20 right of the row's centre, so they stay apart once rowWidth is at least 648.
    const float x = rowWidth / 4;
    RowButton(s, "Less", r, "<", holder, frontend::SettingsScreen::kDecrease, row, {44, rowHeight - 4}, {x - 120, 0});
    sp::GameObject& value =
        RowButton(s, "Value", r, "-", holder, frontend::SettingsScreen::kIncrease, row, {180, rowHeight - 4}, {x, 0});
    // The value button and this one send the same message, so clicking the value also steps it
    // forward.
    RowButton(s, "More", r, ">", holder, frontend::SettingsScreen::kIncrease, row, {44, rowHeight - 4}, {x + 120, 0});
    frontend::SettingsScreen::Row entry;
    entry.key = setting.key;
    entry.object = &r;
    entry.value = value.GetComponentInChildren<sp::ui::Text>(true);
    screen.rows.push_back(entry);
  }

  // Controls: two columns of actions, each with its key and its controller binding.
  sp::GameObject& controls = UiFactory::Panel(s, "Controls", root, kCentre, layout.size);
  screen.Pages[1] = &controls;
  const auto& slots = frontend::GameSettings::Slots();
  // Rounds up, so an odd count puts the extra action in the left column: 13 slots give 7 and 6.
  const std::size_t perColumn = (slots.size() + 1) / 2;
  const float columnWidth = rowWidth / 2 - 8;
  // The action's name gets the widest share, so "Previous weapon" stays on one line clear of its key.
  const float keysWidth = columnWidth * 0.34f, padWidth = columnWidth * 0.22f;
  // Offsets from the column's centre, working in from its right edge: 2 of margin, the pad button,
  // a gap of 4, then the key button. The headings and the rows share them, which keeps them
  // aligned.
  const float keysX = columnWidth / 2 - padWidth - keysWidth / 2 - 6, padX = columnWidth / 2 - padWidth / 2 - 2;
  for (int column = 0; column < 2; ++column) {
    const float cx = (column == 0 ? -1.0f : 1.0f) * (columnWidth / 2 + 4);
    UiFactory::Label(s, "KeysHeading", controls, "KEYS", 16, kTop, {keysWidth, 22}, {cx + keysX, kFirstRowY - 2},
                     TextAnchor::MiddleCenter, kLabelColor, true);
    UiFactory::Label(s, "PadHeading", controls, "PAD", 16, kTop, {padWidth, 22}, {cx + padX, kFirstRowY - 2},
                     TextAnchor::MiddleCenter, kLabelColor, true);
  }
  for (std::size_t k = 0; k < slots.size(); ++k) {
    // Continues the numbering after the general rows, so it differs from k, the slot's index.
    const int row = static_cast<int>(screen.rows.size());
    const std::string name = frontend::GameSettings::SlotLabel(slots[k]);
    const int column = k < perColumn ? 0 : 1;
    const float cx = (column == 0 ? -1.0f : 1.0f) * (columnWidth / 2 + 4);
    // These rows keep the full pitch of 26 and do not shrink with the panel as the general rows
    // do. The modulo restarts the right column at the top.
    const float y = kFirstRowY - kHeadingRoom - static_cast<float>(k % perColumn) * (kRowHeight + kRowGap);
    sp::GameObject& r = UiFactory::Panel(s, name, controls, kTop, {columnWidth, kRowHeight}, {cx, y}, kClear);
    // The name ends a little short of its key's button.
    const float labelWidth = (keysX - keysWidth / 2 - 4) - (-columnWidth / 2 + 4);
    UiFactory::Label(s, "Label", r, name, 17, kCentre, {labelWidth, kRowHeight},
                     {-columnWidth / 2 + 4 + labelWidth / 2, 0}, TextAnchor::MiddleLeft, kLabelColor);
    // Both binding buttons send kBind with the row alone; the message does not say which of the
    // two was clicked.
    sp::GameObject& keys = RowButton(s, "Keys", r, "-", holder, frontend::SettingsScreen::kBind, row,
                                     {keysWidth, kRowHeight - 4}, {keysX, 0});
    sp::GameObject& pad = RowButton(s, "Pad", r, "-", holder, frontend::SettingsScreen::kBind, row,
                                    {padWidth, kRowHeight - 4}, {padX, 0});
    keys.GetComponentInChildren<sp::ui::Text>(true)->fontSize = 16;
    pad.GetComponentInChildren<sp::ui::Text>(true)->fontSize = 16;
    frontend::SettingsScreen::Row entry;
    // A binding row is identified by its index in Slots(), a general row by its setting key, and a
    // bottom button by its message name.
    entry.slot = static_cast<int>(k);
    entry.page = 1;
    entry.object = &r;
    entry.value = keys.GetComponentInChildren<sp::ui::Text>(true);
    entry.padValue = pad.GetComponentInChildren<sp::ui::Text>(true);
    screen.rows.push_back(entry);
  }
  // Placed one pitch below the longer column's last row, plus 6, so it moves down as slots are
  // added.
  UiFactory::Label(s, "Hint", controls,
                   "Click a binding (or pick it with the arrows and Enter), then press the new key or button.", 16,
                   kTop, {rowWidth, 26},
                   {0, kFirstRowY - kHeadingRoom - static_cast<float>(perColumn) * (kRowHeight + kRowGap) - 6},
                   TextAnchor::MiddleCenter, kLabelColor);

  // On both pages: the notice, reset and back.
  sp::GameObject& notice = UiFactory::Label(s, "Notice", root, " ", 20, {0.5f, 0.0f}, {width - 40, 30}, {0, 64},
                                            TextAnchor::MiddleCenter, kNoticeColor);
  screen.Notice = notice.GetComponent<sp::ui::Text>();
  const struct {
    const char* name;
    const char* caption;
    sp::Message<> op;
    float x;
  } buttons[] = {{"Reset", "RESET TO DEFAULTS", frontend::SettingsScreen::kReset_Btn, -150},
                 {"Back", "BACK", frontend::SettingsScreen::kBack_Btn, 150}};
  for (const auto& b : buttons) {
    // The selection lights a frame around the button.
    sp::GameObject& frame =
        UiFactory::Panel(s, std::string(b.name) + "Row", root, {0.5f, 0.0f}, {282, 50}, {b.x, 30}, kClear);
    Plain(s, b.name, frame, b.caption, holder, b.op, kCentre, {270, 42}, {0, 0});
    frontend::SettingsScreen::Row entry;
    entry.op = std::string(b.op.name);
    // Page -1 marks a row that belongs to neither page, unlike the 1 given to binding rows.
    entry.page = -1;
    entry.object = &frame;
    screen.rows.push_back(entry);
  }

  sp::GameObject& confirm =
      UiFactory::Panel(s, "ConfirmReset", root, kCentre, {620, 220}, {0, 0}, {0.02f, 0.03f, 0.02f, 0.97f});
  UiFactory::Label(s, "Question", confirm, "Reset every setting and binding to its default?", 24, kTop, {580, 60},
                   {0, -50}, TextAnchor::MiddleCenter, kTitleColor, true);
  Plain(s, "Yes", confirm, "YES, RESET", holder, frontend::SettingsScreen::kResetYes_Btn, {0.5f, 0.0f}, {220, 56},
        {-120, 50});
  Plain(s, "No", confirm, "NO", holder, frontend::SettingsScreen::kResetNo_Btn, {0.5f, 0.0f}, {220, 56}, {120, 50});
  // Starts hidden, as does the Controls page, so the screen opens on General.
  confirm.SetActive(false);
  screen.ConfirmReset = &confirm;
  controls.SetActive(false);
  return screen;
}

} // namespace scenes
