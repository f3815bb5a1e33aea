#include "player/ThrownGrenade.hpp"

#include <algorithm>

#include "progress/ProgressKeys.hpp"

namespace player {

void ThrownGrenade::Start() {
  // A stock never reads below none, even if the stored count was changed under the level.
  progress::Write(progress::Grenades, std::max(0, progress::Read(progress::Grenades) - 1));
  ThrownProjectile::Start();
}

} // namespace player
