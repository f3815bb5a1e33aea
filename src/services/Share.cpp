/*
 * Binds the share plugin by name when a scene starts and passes share requests on to it. Start
 * records in the static names which services the engine offers; the button's share() then goes
 * through CallShare, which needs the plugin's name to be bound, so a request before the first
 * Start only logs.
 */
#include "services/Share.hpp"

#include "core/DebugLog.hpp"
#include "core/Engine.hpp"
#include "native/DeviceServices.hpp"
#include "native/ShareSheet.hpp"

namespace services {

std::optional<std::string> Share::sharePluginClass;
std::optional<std::string> Share::playerActivityClass;
std::optional<std::string> Share::currActivity;

namespace {
sp::native::ShareSheet* Plugin() {
  auto* engine = sp::Engine::CurrentOrNull();
  return engine ? engine->System<sp::native::ShareSheet>() : nullptr;
}
} // namespace

void Share::Reflect(sp::TypeBuilder<Share>& t) {
  t.Field("title", &Share::title).Field("content", &Share::content);
  t.Op(kshare, &Share::share);
}

void Share::Start() {
  // The desktop bridge knows the share sheet under its class name, and the device services
  // as the player activity.
  sharePluginClass.reset();
  if (Plugin()) sharePluginClass = sp::native::ShareSheet::kClassName;
  if (sharePluginClass) sp::Log("sharePluginClass is not null");
  else sp::Log("sharePluginClass is null");
  playerActivityClass.reset();
  currActivity.reset();
  if (engine().System<sp::native::DeviceServices>()) {
    playerActivityClass = kPlayerActivityClassName;
    currActivity = std::string(kPlayerActivityClassName) + "." + kCurrentActivityField;
  }
}

void Share::share() { CallShare(title, content, kShareText); }

void Share::CallShare(const std::string& headline, const std::string& subject, const std::string& text) {
  sp::Log("share call start");
  if (sharePluginClass) {
    // Looked up again, since the name may have been bound in an earlier scene.
    if (auto* plugin = Plugin()) plugin->share(headline, subject, text);
  }
  sp::Log("share call end");
}

} // namespace services
