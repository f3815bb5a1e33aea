// The console's service commands: the requests made of the ad service and the hits sent on
// the analytics channel, oldest first.

#include <optional>

#include "ads/AdMediation.hpp"
#include "app/Console.hpp"
#include "app/JsonText.hpp"
#include "core/Engine.hpp"
#include "native/AnalyticsChannel.hpp"

namespace app {

namespace {
using Answer = Console::Answer;
using Args = Console::Args;

// The single count argument of an "X.last N" command, or an error answer.
std::optional<std::size_t> CountArg(const Args& a, const char* command, std::optional<Answer>& error) {
  if (a.tokens.size() != 1) {
    error = Answer::Error(std::string("usage: ") + command + " N");
    return std::nullopt;
  }
  std::string parseError;
  auto v = ParseJson(a.tokens[0].text, parseError);
  if (!v || !v->IsInt()) {
    error = Answer::Error("expected a whole number, got " + a.tokens[0].text);
    return std::nullopt;
  }
  if (v->AsInt() < 0) {
    error = Answer::Error(std::string(command) + " needs 0 or more");
    return std::nullopt;
  }
  return static_cast<std::size_t>(v->AsInt());
}

std::string HitJson(const sp::native::AnalyticsHit& hit) {
  if (hit.IsScreen()) return "{\"screen\":" + Quote(hit.screen) + "}";
  return "{\"category\":" + Quote(hit.category) + ",\"action\":" + Quote(hit.action) +
         ",\"label\":" + Quote(hit.label) + "}";
}
} // namespace

void AddServiceCommands(Console&) {
  Console::Register("ads.last", [](Console& c, const Args& a) {
    std::optional<Answer> error;
    const auto n = CountArg(a, "ads.last", error);
    if (!n) return *error;
    auto* ads = c.engine().System<sp::ads::AdMediation>();
    if (!ads) return Answer::Error("the game runs without the ad service");
    std::string out = "[";
    const auto names = ads->LastRequests(*n);
    for (std::size_t i = 0; i < names.size(); ++i) out += (i ? "," : "") + Quote(names[i]);
    return Answer::Ok(out + "]");
  });
  Console::Register("analytics.last", [](Console& c, const Args& a) {
    std::optional<Answer> error;
    const auto n = CountArg(a, "analytics.last", error);
    if (!n) return *error;
    auto* channel = c.engine().System<sp::native::AnalyticsChannel>();
    if (!channel) return Answer::Error("the game runs without the analytics channel");
    std::string out = "[";
    const auto hits = channel->Last(*n);
    for (std::size_t i = 0; i < hits.size(); ++i) out += (i ? "," : "") + HitJson(hits[i]);
    return Answer::Ok(out + "]");
  });
}

} // namespace app
