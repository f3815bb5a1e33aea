/*
 * Adds up frame time and shows it as minutes and seconds on the Text of its own object.
 */
#include "level/LevelClock.hpp"

#include <fmt/format.h>

#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "ui/Text.hpp"

namespace level {

void LevelClock::Reflect(sp::TypeBuilder<LevelClock>& t) { t.Field("Elapsed", &LevelClock::Elapsed); }

void LevelClock::Update() {
  const double before = Elapsed;
  Elapsed += engine().time().deltaTime();
  // The test on zero lets the first frame through to write "00:00". Later the text changes only
  // when the whole second does, as from 59.99 to 60.01, which gives "01:00".
  if (static_cast<long>(before) == static_cast<long>(Elapsed) && before > 0) return; // same second: same text
  if (auto* text = gameObject().GetComponent<sp::ui::Text>()) {
    const long s = static_cast<long>(Elapsed);
    text->text = fmt::format("{:02}:{:02}", s / 60, s % 60);
  }
}

} // namespace level
