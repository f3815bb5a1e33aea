/*
 * Builds the basic pieces of the game's screens as scene objects with UI components. Canvas makes
 * a root, and the other functions hang a rectangle under a parent the caller gives; Label and
 * Button start from Panel and add their parts to it. Each returns the new object, so callers can
 * nest further pieces or add components. Nothing is kept here between calls.
 */
#include "scenes/UiFactory.hpp"

#include "audio/AudioSource.hpp"
#include "audio/Synth.hpp"
#include "core/Scene.hpp"
#include "ui/Button.hpp"
#include "ui/Canvas.hpp"
#include "ui/Image.hpp"
#include "ui/RectTransform.hpp"
#include "ui/Text.hpp"

namespace scenes {

namespace {
// The game's button look: olive drab with a light rim colour for the caption.
constexpr glm::vec4 kButtonColor{0.24f, 0.29f, 0.18f, 0.92f};
constexpr glm::vec4 kCaptionColor{0.96f, 0.93f, 0.82f, 1.0f};
} // namespace

sp::GameObject& UiFactory::Canvas(sp::Scene& scene, std::string name, int sortOrder) {
  sp::GameObject& o = scene.CreateObject(std::move(name));
  o.AddComponent<sp::ui::RectTransform>();
  auto& canvas = o.AddComponent<sp::ui::Canvas>();
  canvas.sortOrder = sortOrder;
  // Screens are laid out for 1280x720; expanding keeps all of that on any aspect from 4:3
  // to 21:9, with the spare room between the edges and the centre.
  canvas.expand = true;
  return o;
}

sp::GameObject& UiFactory::Panel(sp::Scene& scene, std::string name, sp::GameObject& parent, glm::vec2 anchor,
                                 glm::vec2 size, glm::vec2 offset, glm::vec4 color) {
  sp::GameObject& o = scene.CreateObject(std::move(name), &parent.transform());
  o.AddComponent<sp::ui::RectTransform>().AnchorAt(anchor, size, offset);
  // A colour with zero alpha gives a bare rectangle with no Image, useful for grouping or placing
  // other parts.
  if (color.a > 0) o.AddComponent<sp::ui::Image>().color = color;
  return o;
}

// Takes no size, since it follows its parent's rectangle; unlike Panel it adds an Image even when
// the colour is fully transparent.
sp::GameObject& UiFactory::Cover(sp::Scene& scene, std::string name, sp::GameObject& parent, glm::vec4 color) {
  sp::GameObject& o = scene.CreateObject(std::move(name), &parent.transform());
  o.AddComponent<sp::ui::RectTransform>().StretchToParent();
  o.AddComponent<sp::ui::Image>().color = color;
  return o;
}

sp::GameObject& UiFactory::Label(sp::Scene& scene, std::string name, sp::GameObject& parent, std::string text,
                                 float fontSize, glm::vec2 anchor, glm::vec2 size, glm::vec2 offset,
                                 sp::ui::TextAnchor alignment, glm::vec4 color, bool bold) {
  sp::GameObject& o = Panel(scene, std::move(name), parent, anchor, size, offset);
  auto& t = o.AddComponent<sp::ui::Text>();
  t.text = std::move(text);
  t.fontSize = fontSize;
  t.alignment = alignment;
  t.color = color;
  t.fontStyle = bold ? sp::ui::FontStyle::Bold : sp::ui::FontStyle::Normal;
  return o;
}

sp::GameObject& UiFactory::Button(sp::Scene& scene, std::string name, sp::GameObject& parent, std::string caption,
                                  sp::GameObject& target, const sp::Message<>& operation, glm::vec2 anchor,
                                  glm::vec2 size, glm::vec2 offset) {
  sp::GameObject& o = Button(scene, std::move(name), parent, std::move(caption), anchor, size, offset);
  // The overload called above always adds a Button, so the lookup needs no check. The click
  // sound's listener is already registered by then.
  o.GetComponent<sp::ui::Button>()->AddHandler(target, operation);
  return o;
}

sp::GameObject& UiFactory::Button(sp::Scene& scene, std::string name, sp::GameObject& parent, std::string caption,
                                  glm::vec2 anchor, glm::vec2 size, glm::vec2 offset) {
  sp::GameObject& o = Panel(scene, std::move(name), parent, anchor, size, offset, kButtonColor);
  auto& button = o.AddComponent<sp::ui::Button>();
  // Panel adds this Image only because kButtonColor's alpha is above zero; with zero alpha the
  // lookup would find none.
  button.targetGraphic = o.GetComponent<sp::ui::Image>();
  auto& click = o.AddComponent<sp::AudioSource>();
  click.playOnAwake = false;
  // The listener holds a handle, not a plain reference, and tests it at each click, so an empty
  // handle just means no sound.
  button.AddListener([source = sp::Handle<sp::AudioSource>(&click)] {
    if (source) source->PlayOneShot(sp::Synth::kUiClick, 1.0f);
  });
  // Despite its name this is the button's own object, reached through its rectangle; the caption
  // becomes a child of it.
  auto& label = o.GetComponent<sp::ui::RectTransform>()->gameObject();
  sp::GameObject& text = scene.CreateObject("Text", &label.transform());
  text.AddComponent<sp::ui::RectTransform>().StretchToParent();
  auto& t = text.AddComponent<sp::ui::Text>();
  t.text = std::move(caption);
  // The caption scales with the button's height alone: 60 high gives a font size of 27. A long
  // caption on a narrow button does not shrink it.
  t.fontSize = size.y * 0.45f;
  t.alignment = sp::ui::TextAnchor::MiddleCenter;
  t.color = kCaptionColor;
  t.fontStyle = sp::ui::FontStyle::Bold;
  return o;
}

} // namespace scenes
