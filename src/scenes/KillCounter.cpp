/*
 * Each frame this closes the shared plate round the count once the clock is gone, then rewrites
 * the text if the kills or the target changed.
 */
#include "scenes/KillCounter.hpp"

#include <fmt/format.h>

#include "core/GameObject.hpp"
#include "level/Game_Manager.hpp"
#include "ui/RectTransform.hpp"
#include "ui/Text.hpp"

namespace scenes {

void KillCounter::Reflect(sp::TypeBuilder<KillCounter>& t) { t.Field("Level", &KillCounter::Level); }

void KillCounter::LateUpdate() {
  // alone_ is set only once Plate resolves, so a missing plate is tried again next frame.
  if (!alone_ && !Clock)
    if (sp::ui::RectTransform* plate = Plate.Get()) {
      alone_ = true;
      plate->anchoredPosition = alonePlateAt;
      plate->sizeDelta = alonePlateSize;
    }
  const level::Game_Manager* manager = level::Game_Manager::Instance.Get();
  // Level indexes TotalEnemies; outside it, the text stays as it was.
  if (!manager || Level < 0 || Level >= static_cast<int>(manager->TotalEnemies.size())) return;
  const int kills = manager->EnemyKilled;
  const int target = manager->TotalEnemies[static_cast<std::size_t>(Level)];
  if (kills == shownKills_ && target == shownTarget_) return;
  shownKills_ = kills;
  shownTarget_ = target;
  if (auto* text = gameObject().GetComponent<sp::ui::Text>()) text->text = fmt::format("KILLS {} / {}", kills, target);
}

} // namespace scenes
