/*
 * Stamps clip events with the current frame in the shared event list, and lets an event switch off
 * its own animator.
 */
#include "platform/anim/AnimTestSupport.hpp"

namespace animtest {

void EventProbe::Note(const std::string& what) {
  sptest::Events().push_back(what + "@" + std::to_string(engine().time().frameCount()));
}

void EventProbe::SwitchOff() {
  Note("SwitchOff");
  if (auto* a = gameObject().GetComponent<sp::Animator>()) a->SetEnabled(false);
}

} // namespace animtest
