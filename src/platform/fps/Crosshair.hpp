#pragma once
// The aiming mark: the pieces are the children of its object (UI images). Switching the
// component off hides them; while the character zooms they hide too, unless told otherwise.

#include "core/Component.hpp"

namespace sp::fps {

class Activities;

class Crosshair : public ComponentOf<Crosshair> {
public:
  static constexpr const char* kTypeName = "FpsCrosshair";
  static void Reflect(TypeBuilder<Crosshair>& t);

  Handle<Activities> activities; // the character whose zoom hides the mark
  bool hideWhileZoomed = true;

  // Whether the pieces are shown now.
  [[nodiscard]] bool Shown() const { return shown_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

private:
  void Show(bool on);
  bool shown_ = false;
};

} // namespace sp::fps
