#pragma once
// The settings screen: two pages (general: mouse, view, sound, display, touch controls,
// pause on focus loss; controls: the key and controller binding of every action), each row
// changed by its buttons, or by keyboard and controller (up and down pick a row, left and
// right change it, Enter or A picks a binding or flips a switch, Tab or the shoulder buttons
// switch pages, Escape or B goes back). A new binding takes the next key, mouse button or
// controller button pressed; an input already bound elsewhere is named and moved. Reset asks
// first. Every change is applied and saved at once (GameSettings).

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "core/Component.hpp"
#include "core/Handle.hpp"
#include "core/MessageName.hpp"

namespace sp {
class GameObject;
struct InputSource;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace sp

namespace frontend {

class GameSettings;

class SettingsScreen final : public sp::ComponentOf<SettingsScreen> {
public:
  static constexpr const char* kTypeName = "SettingsScreen";
  static void Reflect(sp::TypeBuilder<SettingsScreen>& t);
  static constexpr sp::Message<> kOpen{"Open"};
  static constexpr sp::Message<> kBack_Btn{"Back_Btn"};
  static constexpr sp::Message<> kReset_Btn{"Reset_Btn"};
  static constexpr sp::Message<> kResetYes_Btn{"ResetYes_Btn"};
  static constexpr sp::Message<> kResetNo_Btn{"ResetNo_Btn"};
  static constexpr sp::Message<int> kDecrease{"Decrease"};
  static constexpr sp::Message<int> kIncrease{"Increase"};
  static constexpr sp::Message<int> kBind{"Bind"};
  static constexpr sp::Message<int> kShowPage{"ShowPage"};

  // One row the selection can land on.
  struct Row {
    std::string key;                   // a setting's store key; empty for other rows
    int slot = -1;                     // a binding slot (GameSettings::Slots()), or -1
    std::string op;                    // a row that is a button: the operation Enter runs
    int page = 0;                      // 0 general, 1 controls
    sp::Handle<sp::GameObject> object; // its background, lit while selected
    sp::Handle<sp::ui::Text> value;    // the value (settings) or the key binding (slots)
    sp::Handle<sp::ui::Text> padValue; // slots: the controller binding
  };

  std::vector<Row> rows;                           // set by the builder, in screen order
  std::array<sp::Handle<sp::GameObject>, 2> Pages; // [0] general, [1] controls
  std::array<sp::Handle<sp::ui::Image>, 2> Tabs;   // their tabs; the open page's is lit
  sp::Handle<sp::GameObject> ConfirmReset;         // the "reset everything?" prompt
  sp::Handle<sp::ui::Text> Notice;                 // binding prompts and clashes
  sp::Handle<sp::GameObject> ReturnTo;             // shown again on Back (the pause screen); may be null
  sp::Handle<sp::GameObject> BackTarget;           // when set, Back asks it to run BackOp instead (the menu)
  std::string BackOp;
  int Selected = 0; // index into rows
  int Page = 0;
  int Capturing = -1; // the slot waiting for an input, or -1

  void OnEnable() override;
  void Update() override;

  // Show the screen (hiding ReturnTo while it is up).
  void Open();
  // Hide it and show ReturnTo again.
  void Back_Btn();
  // One step down or up on a setting row (index into rows); a switch flips either way.
  void Decrease(int row);
  void Increase(int row);
  // Wait for the next input to bind to the slot of the row.
  void Bind(int row);
  // Show a page.
  void ShowPage(int page);
  // Ask, then reset.
  void Reset_Btn();
  void ResetYes_Btn();
  void ResetNo_Btn();
  // Show every value as stored.
  void Refresh();
  // Bind `source` to the slot being captured (what a press does while capturing).
  void Capture(const sp::InputSource& source);

private:
  glm::vec4 tabColor_{-1.0f}; // a closed tab's colour, read from the tabs at the first page shown
  // The window's size in screen points (0 x 0 without a window).
  [[nodiscard]] glm::ivec2 WindowPoints() const;
  glm::ivec2 shownWindow_{0, 0}; // the window size the rows last showed
  [[nodiscard]] GameSettings* Settings() const;
  void Step(int row, int direction);
  void Select(int row);
  void Navigate(const sp::InputSource& source);
  void Activate(int row);

  std::int64_t captureFrame_ = -1; // the frame a capture began: its own click is not the binding
};

} // namespace frontend
