#pragma once
// A fresh headless engine with a UI system, helpers that build canvases and rectangles, and a
// probe component that records the operations buttons call on it.

#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "support/EngineFixture.hpp"
#include "ui/Button.hpp"
#include "ui/Canvas.hpp"
#include "ui/CanvasGroup.hpp"
#include "ui/Image.hpp"
#include "ui/RectTransform.hpp"
#include "ui/Text.hpp"
#include "ui/UiSystem.hpp"

namespace uitest {

// Records each call as "Ui_Probe.<op>[:arg]" in sptest::Events().
class Ui_Probe : public sp::ComponentOf<Ui_Probe> {
public:
  static constexpr const char* kTypeName = "Ui_Probe";
  static void Reflect(sp::TypeBuilder<Ui_Probe>& t) {
    t.Op("Fire", &Ui_Probe::Fire).Op("Buy", &Ui_Probe::Buy).Op("HideSelf", &Ui_Probe::HideSelf);
  }
  void Fire() { sptest::Events().push_back(gameObject().name() + ".Fire"); }
  void Buy(int n) { sptest::Events().push_back(gameObject().name() + ".Buy:" + std::to_string(n)); }
  void HideSelf() { gameObject().SetActive(false); }
};

class UiFixture : public sptest::EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    ui_ = &static_cast<sp::ui::UiSystem&>(engine().AddSystem(std::make_unique<sp::ui::UiSystem>()));
  }
  sp::ui::UiSystem& ui() { return *ui_; }

  // A root canvas covering the screen.
  static sp::GameObject& MakeCanvas(sp::Scene& s, const std::string& name, int sortOrder = 0) {
    sp::GameObject& o = s.CreateObject(name);
    o.AddComponent<sp::ui::RectTransform>();
    o.AddComponent<sp::ui::Canvas>().sortOrder = sortOrder;
    return o;
  }
  // A child placed by its bottom-left corner and size in the parent, canvas units (y up).
  static sp::GameObject& MakeRect(sp::Scene& s, const std::string& name, sp::GameObject& parent, sp::ui::Rect r) {
    sp::GameObject& o = s.CreateObject(name, &parent.transform());
    auto& rt = o.AddComponent<sp::ui::RectTransform>();
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.pivot = {0, 0};
    rt.anchoredPosition = {r.x, r.y};
    rt.sizeDelta = {r.width, r.height};
    return o;
  }
  static sp::ui::Image& MakeImage(sp::Scene& s, const std::string& name, sp::GameObject& parent, sp::ui::Rect r) {
    return MakeRect(s, name, parent, r).AddComponent<sp::ui::Image>();
  }
  // An image with a button whose click calls Fire on the given probe object.
  static sp::ui::Button& MakeButton(sp::Scene& s, const std::string& name, sp::GameObject& parent, sp::ui::Rect r,
                                    sp::GameObject* target = nullptr) {
    sp::GameObject& o = MakeRect(s, name, parent, r);
    o.AddComponent<sp::ui::Image>();
    auto& b = o.AddComponent<sp::ui::Button>();
    if (target) b.AddHandler(*target, "Fire");
    return b;
  }

  // A pointer down and up at a window point, routed in one frame.
  void Tap(glm::vec2 at, int pointer = 0) {
    ui().PointerDown(pointer, at);
    ui().PointerUp(pointer, at);
    Frames(1);
  }

  sp::ui::UiSystem* ui_ = nullptr;
};

} // namespace uitest
