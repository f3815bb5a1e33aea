/*
 * Turns keyboard and controller presses, and the operations behind the row buttons, into changes
 * of stored settings and bindings, then repaints the rows. Update passes pressed inputs to Capture
 * while a binding slot is waiting, and otherwise to Navigate, which moves the selection or calls
 * the same operations as the buttons. Setting values are not kept here: Refresh reads them back
 * from GameSettings and writes them into the row texts. Selected, Page and Capturing are the state
 * these methods share, and a change to one of them becomes visible only through Refresh.
 */
#include "frontend/SettingsScreen.hpp"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "frontend/GameSettings.hpp"
#include "input/InputSystem.hpp"
#include "ui/Image.hpp"
#include "ui/Text.hpp"

namespace frontend {

namespace {
constexpr glm::vec4 kRowColor{0.0f, 0.0f, 0.0f, 0.01f};
constexpr glm::vec4 kSelectedColor{0.55f, 0.50f, 0.25f, 0.45f};
// Has to match the length of the Pages and Tabs arrays, because ShowPage wraps by this count.
constexpr int kPageCount = 2;
constexpr glm::vec4 kOpenTabColor{0.62f, 0.55f, 0.22f, 1.0f}; // the open page's tab

bool Is(const sp::InputSource& s, sp::InputDevice device, int code) { return s.device == device && s.code == code; }
bool IsKey(const sp::InputSource& s, SDL_Scancode code) { return Is(s, sp::InputDevice::Key, code); }
bool IsPad(const sp::InputSource& s, SDL_GameControllerButton b) { return Is(s, sp::InputDevice::PadButton, b); }
bool IsPadSource(const sp::InputSource& s) {
  return s.device == sp::InputDevice::PadButton || s.device == sp::InputDevice::PadAxis;
}

// window: the window's real size in screen points (0 x 0 without one).
std::string ValueText(const progress::Setting& s, float v, glm::ivec2 window) {
  // Values are floats, so a switch counts as on from 0.5 upward, the same threshold Step uses to
  // flip it.
  if (s.kind == progress::SettingKind::Toggle) return v >= 0.5f ? "ON" : "OFF";
  // The clamp matters because casting a value such as -1.0f to an unsigned type is undefined. The
  // std::min calls below hold an index that is too large at the last name.
  const auto index = static_cast<std::size_t>(std::max(0.0f, v));
  // The settings with names of their own are tested before the general Choice branch, which would
  // print a window size for them.
  if (s.key == progress::CrosshairStyle.name)
    return std::string(progress::kCrosshairStyles[std::min(index, progress::kCrosshairStyles.size() - 1)]);
  if (s.key == progress::CrosshairColor.name)
    return std::string(progress::kCrosshairColors[std::min(index, progress::kCrosshairColors.size() - 1)].name);
  if (s.key == progress::CrosshairSize.name) return fmt::format("{:.1f}x", v);
  if (s.key == progress::GraphicsQuality.name)
    return std::string(progress::kGraphicsQualities[std::min(index, progress::kGraphicsQualities.size() - 1)]);
  if (s.kind == progress::SettingKind::Choice) {
    // The window as it is: started at another size, or resized by hand, it says so.
    if (window.x > 0 && window.y > 0) return fmt::format("{} x {}", window.x, window.y);
    const auto& size = progress::kWindowSizes[static_cast<std::size_t>(v)];
    return fmt::format("{} x {}", size.width, size.height);
  }
  if (s.key == progress::FieldOfView.name) return fmt::format("{:.0f}\u00b0", v);
  // A range that ends at 1 or below reads as a percentage, so 0.35 shows as 35%. Mouse sensitivity
  // is exempt and falls through to two decimals.
  if (s.max <= 1.0f && s.key != progress::MouseSensitivity.name) return fmt::format("{:.0f}%", v * 100.0f);
  return fmt::format("{:.2f}", v);
}

// Controller inputs as the buttons are printed on a standard pad.
std::string PadName(const std::string& name) {
  static const std::pair<const char*, const char*> kShort[] = {{"a", "A"},
                                                               {"b", "B"},
                                                               {"x", "X"},
                                                               {"y", "Y"},
                                                               {"start", "Start"},
                                                               {"back", "Back"},
                                                               {"guide", "Guide"},
                                                               {"leftstick", "L3"},
                                                               {"rightstick", "R3"},
                                                               {"leftshoulder", "LB"},
                                                               {"rightshoulder", "RB"},
                                                               {"lefttrigger", "LT"},
                                                               {"righttrigger", "RT"},
                                                               {"dpup", "D-pad \u2191"},
                                                               {"dpdown", "D-pad \u2193"},
                                                               {"dpleft", "D-pad \u2190"},
                                                               {"dpright", "D-pad \u2192"}};
  for (const auto& [raw, nice] : kShort)
    if (name == raw) return nice;
  // A name without an entry in the table is printed as it came.
  return name;
}

// Lists either the controller inputs or all the others, joined by commas, so one binding list can
// fill both columns of a row. A dash stands for an empty column.
std::string Names(const std::vector<sp::InputSource>& sources, bool pad) {
  std::string out;
  const auto has = [&](const char* name) {
    const auto s = sp::ParseInputSource(name);
    return s && std::find(sources.begin(), sources.end(), *s) != sources.end();
  };
  // Both turns of the wheel read as one.
  const bool wholeWheel = has("wheel:Up") && has("wheel:Down");
  bool wheelShown = false;
  for (const sp::InputSource& s : sources) {
    if (IsPadSource(s) != pad) continue;
    // With both directions bound, the first wheel source adds a single "Wheel" and the later one
    // is skipped.
    if (wholeWheel && s.device == sp::InputDevice::Wheel) {
      if (!wheelShown) out += (out.empty() ? "" : ", ") + std::string("Wheel");
      wheelShown = true;
      continue;
    }
    std::string name = sp::InputSourceName(s);
    // The part before the colon picks the label and is cut off: "wheel:Up" splits into "wheel" and
    // "Up" and prints as Wheel with an up arrow. A name without a colon is printed whole.
    const auto colon = name.find(':');
    const std::string kind = colon == std::string::npos ? "" : name.substr(0, colon);
    if (colon != std::string::npos) name = name.substr(colon + 1);
    if (kind == "wheel") name = name == "Up" ? "Wheel\u2191" : "Wheel\u2193";
    else if (kind == "mouse") name = "Mouse " + name;
    else if (kind == "pad" || kind == "-pad") name = PadName(name);
    out += (out.empty() ? "" : ", ") + name;
  }
  return out.empty() ? "-" : out;
}
} // namespace

void SettingsScreen::Reflect(sp::TypeBuilder<SettingsScreen>& t) {
  t.Field("ConfirmReset", &SettingsScreen::ConfirmReset)
      .Field("Notice", &SettingsScreen::Notice)
      .Field("ReturnTo", &SettingsScreen::ReturnTo)
      .Field("Pages", &SettingsScreen::Pages)
      .Field("Tabs", &SettingsScreen::Tabs)
      .Field("BackTarget", &SettingsScreen::BackTarget)
      .Field("BackOp", &SettingsScreen::BackOp)
      .Field("Selected", &SettingsScreen::Selected)
      .Field("Page", &SettingsScreen::Page)
      .Field("Capturing", &SettingsScreen::Capturing)
      .Op(kOpen, &SettingsScreen::Open)
      .Op(kBack_Btn, &SettingsScreen::Back_Btn)
      .Op(kDecrease, &SettingsScreen::Decrease)
      .Op(kIncrease, &SettingsScreen::Increase)
      .Op(kBind, &SettingsScreen::Bind)
      .Op(kShowPage, &SettingsScreen::ShowPage)
      .Op(kReset_Btn, &SettingsScreen::Reset_Btn)
      .Op(kResetYes_Btn, &SettingsScreen::ResetYes_Btn)
      .Op(kResetNo_Btn, &SettingsScreen::ResetNo_Btn)
      .Op("Refresh", &SettingsScreen::Refresh);
}

// Can be null; the methods here that read or change settings test for that and then leave the
// settings alone.
GameSettings* SettingsScreen::Settings() const { return GameSettings::Of(engine()); }

// Clears what the last visit left behind: a capture still waiting would swallow the next press,
// and an open reset prompt would take the keys. Page is kept, so the screen comes back on the page
// last shown.
void SettingsScreen::OnEnable() {
  Capturing = -1;
  if (ConfirmReset) ConfirmReset->SetActive(false);
  if (Notice) Notice->text.clear();
  ShowPage(Page);
}

void SettingsScreen::Open() {
  if (ReturnTo) ReturnTo->SetActive(false);
  gameObject().SetActive(true);
}

void SettingsScreen::Back_Btn() {
  // With a BackTarget, nothing is hidden or shown here; closing the screen is left to the
  // operation it runs.
  if (BackTarget) {
    BackTarget->SendMessage(BackOp);
    return;
  }
  gameObject().SetActive(false);
  if (ReturnTo) ReturnTo->SetActive(true);
}

void SettingsScreen::ShowPage(int page) {
  // The second modulo brings negative pages into range: ShowPage(-1) gives (-1 + 2) % 2 = 1, the
  // last page.
  Page = ((page % kPageCount) + kPageCount) % kPageCount;
  for (std::size_t i = 0; i < Pages.size(); ++i)
    if (Pages[i]) Pages[i]->SetActive(static_cast<int>(i) == Page);
  for (std::size_t i = 0; i < Tabs.size(); ++i)
    if (sp::ui::Image* tab = Tabs[i].Get()) {
      // The negative alpha marks the colour as not read yet. It has to be taken before the next
      // line paints the tab, or the open tab's colour could be stored as the closed one.
      if (tabColor_.a < 0.0f) tabColor_ = tab->color;
      tab->color = static_cast<int>(i) == Page ? kOpenTabColor : tabColor_;
    }
  // The old selection may sit on a page that is now hidden, so it moves to the first row that can
  // be seen here.
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].page == Page || rows[i].page < 0) {
      Select(static_cast<int>(i));
      break;
    }
  // Select has already refreshed if it found a row; this call covers a page that has none.
  Refresh();
}

// Repaints the highlight and the texts of every row, skipping null handles. Without a settings
// object it returns at once and the rows keep what they showed.
void SettingsScreen::Refresh() {
  GameSettings* settings = Settings();
  if (!settings) return;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    Row& r = rows[i];
    if (r.object)
      if (auto* image = r.object->GetComponent<sp::ui::Image>())
        image->color = static_cast<int>(i) == Selected ? kSelectedColor : kRowColor;
    if (!r.key.empty() && r.value) {
      const progress::Setting* s = progress::FindSetting(r.key);
      if (s) r.value->text = ValueText(*s, settings->Get(r.key), WindowPoints());
    }
    if (r.slot >= 0) {
      const auto& slot = GameSettings::Slots()[static_cast<std::size_t>(r.slot)];
      const auto sources = settings->Sources(slot);
      // Both columns show a prompt while the slot waits, because the next press may come from
      // either kind of device.
      const bool waiting = Capturing == r.slot;
      if (r.value) r.value->text = waiting ? "press..." : Names(sources, false);
      if (r.padValue) r.padValue->text = waiting ? "..." : Names(sources, true);
    }
  }
}

void SettingsScreen::Select(int row) {
  // This also covers an empty row list, so Selected never takes an index from here that has no
  // row.
  if (row < 0 || row >= static_cast<int>(rows.size())) return;
  Selected = row;
  Refresh();
}

void SettingsScreen::Step(int row, int direction) {
  GameSettings* settings = Settings();
  if (!settings || row < 0 || row >= static_cast<int>(rows.size())) return;
  // Clicking a row's arrow moves the selection there too, so the keyboard carries on from the row
  // last changed.
  Select(row);
  const Row& r = rows[static_cast<std::size_t>(row)];
  const progress::Setting* s = progress::FindSetting(r.key);
  if (!s) return;
  const float now = settings->Get(r.key);
  float next = now + static_cast<float>(direction) * s->step;
  if (s->kind == progress::SettingKind::Toggle) next = now >= 0.5f ? 0.0f : 1.0f;
  // Steps land on the grid, so repeated presses never drift (0.15 + 0.01 * n).
  if (s->kind == progress::SettingKind::Slider) next = std::round(next / s->step) * s->step;
  settings->Set(r.key, next);
  Refresh();
}

void SettingsScreen::Decrease(int row) { Step(row, -1); }
void SettingsScreen::Increase(int row) { Step(row, +1); }

void SettingsScreen::Bind(int row) {
  // Only a row with a binding slot can start a capture; setting and button rows are ignored.
  if (row < 0 || row >= static_cast<int>(rows.size()) || rows[static_cast<std::size_t>(row)].slot < 0) return;
  Select(row);
  Capturing = rows[static_cast<std::size_t>(row)].slot;
  // Update compares against this frame, so the Enter press that started the capture does not
  // become the binding.
  captureFrame_ = engine().time().frameCount();
  if (Notice)
    Notice->text = fmt::format("Press a key or button for {} (Escape cancels)",
                               GameSettings::SlotLabel(GameSettings::Slots()[static_cast<std::size_t>(Capturing)]));
  // Select refreshed before Capturing was set, so the waiting prompt needs this second pass.
  Refresh();
}

void SettingsScreen::Capture(const sp::InputSource& source) {
  GameSettings* settings = Settings();
  if (!settings || Capturing < 0) return;
  const auto& slot = GameSettings::Slots()[static_cast<std::size_t>(Capturing)];
  // Cleared before any of the exits below, so each of them ends the capture and Refresh shows the
  // binding again instead of the prompt.
  Capturing = -1;
  // Escape is reserved for cancelling and therefore cannot be bound from this screen.
  if (IsKey(source, SDL_SCANCODE_ESCAPE)) {
    if (Notice) Notice->text = "Binding left as it was";
    Refresh();
    return;
  }
  const std::string name = sp::InputSourceName(source);
  // Asked before Bind changes anything, while the slot that holds the input can still be named in
  // the notice.
  if (auto clash = settings->Clash(slot, source)) {
    if (Notice)
      Notice->text = fmt::format("{} was on {}: it moves to {} ({} loses it)", name, GameSettings::SlotLabel(*clash),
                                 GameSettings::SlotLabel(slot), GameSettings::SlotLabel(*clash));
  } else if (Notice) {
    Notice->text = fmt::format("{} now does {}", name, GameSettings::SlotLabel(slot));
  }
  settings->Bind(slot, source);
  Refresh();
}

void SettingsScreen::Activate(int row) {
  if (row < 0 || row >= static_cast<int>(rows.size())) return;
  const Row& r = rows[static_cast<std::size_t>(row)];
  // The slot is tried first, then the setting, then the button operation. For a setting, accepting
  // means one step up, which flips a switch.
  if (r.slot >= 0) Bind(row);
  else if (!r.key.empty()) Step(row, +1);
  else if (!r.op.empty()) gameObject().SendMessage(r.op);
}

void SettingsScreen::Reset_Btn() {
  if (ConfirmReset) ConfirmReset->SetActive(true);
}

void SettingsScreen::ResetYes_Btn() {
  if (GameSettings* settings = Settings()) settings->ResetToDefaults();
  if (ConfirmReset) ConfirmReset->SetActive(false);
  if (Notice) Notice->text = "Every setting and binding is back to its default";
  Refresh();
}

void SettingsScreen::ResetNo_Btn() {
  if (ConfirmReset) ConfirmReset->SetActive(false);
}

// The order decides what a press means: an open reset prompt comes first, then back, page change,
// row movement and value steps. One press leads to one action at most.
void SettingsScreen::Navigate(const sp::InputSource& s) {
  const bool confirming = ConfirmReset && ConfirmReset->activeSelf();
  const bool accept = IsKey(s, SDL_SCANCODE_RETURN) || IsKey(s, SDL_SCANCODE_KP_ENTER) ||
                      IsKey(s, SDL_SCANCODE_SPACE) || IsPad(s, SDL_CONTROLLER_BUTTON_A);
  const bool cancel =
      IsKey(s, SDL_SCANCODE_ESCAPE) || IsPad(s, SDL_CONTROLLER_BUTTON_B) || IsPad(s, SDL_CONTROLLER_BUTTON_BACK);
  if (confirming) {
    if (accept || IsKey(s, SDL_SCANCODE_Y)) ResetYes_Btn();
    else if (cancel || IsKey(s, SDL_SCANCODE_N)) ResetNo_Btn();
    // Other presses stop here, so keys cannot change the rows behind the prompt.
    return;
  }
  if (cancel) return Back_Btn();
  if (IsKey(s, SDL_SCANCODE_TAB) || IsKey(s, SDL_SCANCODE_PAGEDOWN) || IsPad(s, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER))
    return ShowPage(Page + 1);
  if (IsKey(s, SDL_SCANCODE_PAGEUP) || IsPad(s, SDL_CONTROLLER_BUTTON_LEFTSHOULDER)) return ShowPage(Page - 1);
  const bool up = IsKey(s, SDL_SCANCODE_UP) || IsKey(s, SDL_SCANCODE_W) || IsPad(s, SDL_CONTROLLER_BUTTON_DPAD_UP);
  const bool down =
      IsKey(s, SDL_SCANCODE_DOWN) || IsKey(s, SDL_SCANCODE_S) || IsPad(s, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  if (up || down) {
    // The next row on this page (or on every page, like Reset and Back), wrapping.
    const int n = static_cast<int>(rows.size());
    // The last try, k = n, is the selected row itself. With no rows the loop body does not run, so
    // the modulo by n never divides by zero.
    for (int k = 1; k <= n; ++k) {
      // With 5 rows, Selected at 0 and up pressed, k = 1 gives (-1 % 5 + 5) % 5 = 4, the last row.
      const int i = ((Selected + (down ? k : -k)) % n + n) % n;
      const Row& r = rows[static_cast<std::size_t>(i)];
      if (r.page == Page || r.page < 0) return Select(i);
    }
    return;
  }
  if (IsKey(s, SDL_SCANCODE_LEFT) || IsKey(s, SDL_SCANCODE_A) || IsPad(s, SDL_CONTROLLER_BUTTON_DPAD_LEFT))
    return Step(Selected, -1);
  if (IsKey(s, SDL_SCANCODE_RIGHT) || IsKey(s, SDL_SCANCODE_D) || IsPad(s, SDL_CONTROLLER_BUTTON_DPAD_RIGHT))
    return Step(Selected, +1);
  if (accept) Activate(Selected);
}

glm::ivec2 SettingsScreen::WindowPoints() const {
  const auto* input = engine().System<sp::InputSystem>();
  // The zero size makes ValueText fall back to the size stored in the setting.
  return input ? input->WindowSize() : glm::ivec2(0, 0);
}

void SettingsScreen::Update() {
  auto* input = engine().System<sp::InputSystem>();
  if (!input) return;
  // The window-size row follows the window (a new size takes effect after the press).
  if (input->WindowSize() != shownWindow_) {
    // Stored so that the comparison settles and one change of size causes one refresh.
    shownWindow_ = input->WindowSize();
    Refresh();
  }
  for (const sp::InputSource& s : input->PressedSources()) {
    // Tested for each press, because the one before may have closed the screen and the rest must
    // not act on it.
    if (!gameObject().activeInHierarchy()) return;
    // Capture ends the waiting, so only the first press of a frame is bound.
    if (Capturing >= 0 && engine().time().frameCount() != captureFrame_) {
      // The click that started the capture went down last frame; a new press is the binding.
      Capture(s);
      continue;
    }
    // This is still the frame in which the capture began: the press is dropped, neither bound nor
    // used to navigate.
    if (Capturing >= 0) continue;
    if (s.device == sp::InputDevice::MouseButton) continue; // the pointer clicks the buttons
    Navigate(s);
  }
}

} // namespace frontend
