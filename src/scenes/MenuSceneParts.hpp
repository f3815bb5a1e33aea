#pragma once
// The pieces the menu scene is built from: the menu's look (colours, button and card
// helpers) and one builder per group of screens. Only the menu scene builder uses them.

#include <array>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <type_traits>

#include "core/GameObject.hpp"
#include "core/MessageName.hpp"
#include "core/Value.hpp"
#include "ui/Button.hpp"
#include "ui/TextLayout.hpp"

namespace sp {
class Scene;
namespace ui {
class Text;
}
} // namespace sp

namespace frontend {
class MainMenu;
class shop;
} // namespace frontend

namespace scenes::menu {

// The menu's palette: dark olive panels, sand captions, orange for the way forward.
inline constexpr glm::vec4 kShade{0.04f, 0.05f, 0.03f, 0.55f};      // dims the backdrop behind the screens
inline constexpr glm::vec4 kPanel{0.09f, 0.11f, 0.07f, 0.94f};      // screen panels
inline constexpr glm::vec4 kCard{0.17f, 0.20f, 0.13f, 0.97f};       // cards on a panel
inline constexpr glm::vec4 kOlive{0.27f, 0.33f, 0.20f, 0.98f};      // ordinary buttons
inline constexpr glm::vec4 kGo{0.86f, 0.50f, 0.12f, 1.0f};          // the way forward
inline constexpr glm::vec4 kStop{0.62f, 0.17f, 0.12f, 1.0f};        // leaving and refusing
inline constexpr glm::vec4 kLockedGrey{0.22f, 0.22f, 0.22f, 0.97f}; // locked levels and missions
inline constexpr glm::vec4 kSand{0.96f, 0.92f, 0.80f, 1.0f};        // captions
inline constexpr glm::vec4 kGold{0.99f, 0.80f, 0.28f, 1.0f};        // gold and titles
inline constexpr glm::vec4 kDim{0.70f, 0.70f, 0.64f, 1.0f};         // secondary text

// A coloured rectangle anchored at a point of its parent.
sp::GameObject& Box(sp::Scene& scene, std::string name, sp::GameObject& parent, glm::vec2 anchor, glm::vec2 size,
                    glm::vec2 offset, glm::vec4 color);
// A full-size screen over its parent.
sp::GameObject& Screen(sp::Scene& scene, std::string name, sp::GameObject& parent, glm::vec4 color, bool shown);
// A text.
sp::ui::Text& Caption(sp::Scene& scene, std::string name, sp::GameObject& parent, std::string text, float size,
                      glm::vec2 anchor, glm::vec2 box, glm::vec2 offset, glm::vec4 color = kSand, bool bold = false,
                      sp::ui::TextAnchor align = sp::ui::TextAnchor::MiddleCenter);
// A button with a caption child named "Text"; clicks call nothing until handlers are bound.
sp::GameObject& Btn(sp::Scene& scene, std::string name, sp::GameObject& parent, std::string caption, glm::vec2 anchor,
                    glm::vec2 size, glm::vec2 offset, glm::vec4 color = kOlive, float fontSize = 0);
// Bind an operation of a target object to the button's click.
sp::GameObject& On(sp::GameObject& button, sp::GameObject& target, const sp::Message<>& operation);
template <class A>
requires(!std::is_void_v<A>) sp::GameObject& On(sp::GameObject& button, sp::GameObject& target,
                                                const sp::Message<A>& operation,
                                                const std::type_identity_t<A>& argument) {
  button.GetComponent<sp::ui::Button>()->AddHandler(target, operation, argument);
  return button;
}
// Show or hide at build time.
sp::GameObject& Shown(sp::GameObject& object, bool shown);

// Main menu, settings, exit and rate-us prompts, more games, in-app pop-up, balances.
void BuildMainScreens(sp::Scene& scene, sp::GameObject& canvas, sp::GameObject& menuObject, frontend::MainMenu& menu);
// The more-games panel's paged view with its loader, inside the panel; its pages open the
// store links the menu holds.
void BuildMoreGamesPager(sp::Scene& scene, sp::GameObject& panel, const frontend::MainMenu& menu);
// Mission list, level selection with the stepper, and the older grid.
void BuildSelectionScreens(sp::Scene& scene, sp::GameObject& canvas, sp::GameObject& menuObject,
                           frontend::MainMenu& menu);
// The shop with both weapon screens, the power-ups, its pop-ups, the loading screen and the
// download indicator. The shop controller sits on `shopObject`.
void BuildShopScreens(sp::Scene& scene, sp::GameObject& canvas, sp::GameObject& menuObject, frontend::MainMenu& menu,
                      sp::GameObject& shopObject, frontend::shop& shop);
// Pop-ups laid over every screen: the in-app pop-up, the rate-us prompt, the loading screen.
void BuildOverlays(sp::Scene& scene, sp::GameObject& canvas, sp::GameObject& menuObject, frontend::MainMenu& menu,
                   frontend::shop& shop);

// The menu's toast, laid over everything, and the social buttons that open their pages
// (page, share, like, invite) and say so in it.
void BuildToast(sp::Scene& scene, sp::GameObject& canvas, frontend::MainMenu& menu,
                const std::array<std::string, 4>& socialAddresses);

} // namespace scenes::menu
