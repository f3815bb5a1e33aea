/*
 * Builds the scene objects for device dialogs out of UI components and keeps no state of its own.
 * A caller makes one ModalRoot, hangs a Panel under it, then adds Label and Button children to
 * that panel. Every call creates new objects, so callers keep the root and reuse it rather than
 * building again on each render.
 */
#include "native/OverlayCanvas.hpp"

#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "ui/Button.hpp"
#include "ui/Canvas.hpp"
#include "ui/Image.hpp"
#include "ui/RectTransform.hpp"
#include "ui/Text.hpp"

namespace sp::native {

sp::GameObject& OverlayCanvas::ModalRoot(sp::Scene& scene, const char* name, int sortOrder) {
  sp::GameObject& root = scene.CreateObject(name);
  root.AddComponent<sp::ui::RectTransform>();
  root.AddComponent<sp::ui::Canvas>().sortOrder = sortOrder;
  // The mark is set on the root alone; the backdrop and the callers' panels hang beneath it.
  scene.DontDestroyOnLoad(root);
  sp::GameObject& backdrop = scene.CreateObject("Backdrop", &root.transform());
  backdrop.AddComponent<sp::ui::RectTransform>().StretchToParent();
  backdrop.AddComponent<sp::ui::Image>().color = kBackdrop;
  return root;
}

sp::GameObject& OverlayCanvas::Panel(sp::Scene& scene, const char* name, sp::GameObject& parent, glm::vec2 anchor,
                                     glm::vec2 size, glm::vec2 offset, glm::vec4 color) {
  sp::GameObject& o = scene.CreateObject(name, &parent.transform());
  o.AddComponent<sp::ui::RectTransform>().AnchorAt(anchor, size, offset);
  o.AddComponent<sp::ui::Image>().color = color;
  return o;
}

sp::ui::Text& OverlayCanvas::Label(sp::Scene& scene, const char* name, sp::GameObject& parent, std::string text,
                                   float size, glm::vec2 anchor, glm::vec2 box, glm::vec2 offset, glm::vec4 color,
                                   bool bold, sp::ui::TextAnchor align) {
  sp::GameObject& o = scene.CreateObject(name, &parent.transform());
  o.AddComponent<sp::ui::RectTransform>().AnchorAt(anchor, box, offset);
  auto& t = o.AddComponent<sp::ui::Text>();
  t.text = std::move(text);
  t.fontSize = size;
  t.alignment = align;
  t.color = color;
  t.fontStyle = bold ? sp::ui::FontStyle::Bold : sp::ui::FontStyle::Normal;
  t.raycastTarget = false;
  return t;
}

sp::GameObject& OverlayCanvas::Button(sp::Scene& scene, const char* name, sp::GameObject& parent, std::string caption,
                                      glm::vec2 anchor, glm::vec2 size, glm::vec2 offset, glm::vec4 color,
                                      glm::vec4 ink, std::function<void()> onClick) {
  // A button is a Panel first, because the Image that Panel adds serves as the target graphic
  // below.
  sp::GameObject& o = Panel(scene, name, parent, anchor, size, offset, color);
  auto& button = o.AddComponent<sp::ui::Button>();
  button.targetGraphic = o.GetComponent<sp::ui::Image>();
  button.AddListener(std::move(onClick));
  sp::GameObject& text = scene.CreateObject("Text", &o.transform());
  text.AddComponent<sp::ui::RectTransform>().StretchToParent();
  auto& t = text.AddComponent<sp::ui::Text>();
  t.text = std::move(caption);
  // The caption scales with the button's height: 64 high gives about 26.9, and 70 gives 29.4.
  t.fontSize = size.y * 0.42f;
  t.alignment = sp::ui::TextAnchor::MiddleCenter;
  t.color = ink;
  t.fontStyle = sp::ui::FontStyle::Bold;
  // The caption is stretched over the whole button, so as a pointer target it would cover the
  // button's own image.
  t.raycastTarget = false;
  return o;
}

} // namespace sp::native
