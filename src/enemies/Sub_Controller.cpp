/*
 * Looks up the object named "Player" once at start and keeps a handle to it.
 */
#include "enemies/Sub_Controller.hpp"

#include "core/GameObject.hpp"
#include "core/Scene.hpp"

namespace enemies {

void Sub_Controller::Reflect(sp::TypeBuilder<Sub_Controller>& t) { t.Field("Player", &Sub_Controller::Player); }

void Sub_Controller::Start() { Player = scene().Find("Player"); }

} // namespace enemies
