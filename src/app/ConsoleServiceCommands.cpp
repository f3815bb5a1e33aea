// The console's service commands: the requests made of the ad service, the hits sent on the
// analytics channel and the native message boxes, oldest first; how unattended purchase flows
// end; the local time the game sees.

#include <optional>

#include "ads/AdMediation.hpp"
#include "app/Console.hpp"
#include "app/JsonText.hpp"
#include "core/Engine.hpp"
#include "native/AnalyticsChannel.hpp"
#include "native/BillingClient.hpp"
#include "native/DeviceClock.hpp"
#include "native/NativePopup.hpp"
#include "native/PackedDate.hpp"

namespace app {

namespace {
using Answer = Console::Answer;
using Args = Console::Args;

// The single count argument of an "X.last N" command, or an error answer.
std::optional<std::size_t> CountArg(const Args& a, const char* command, std::optional<Answer>& error) {
  // Every path that returns no count fills error first; the handlers rely on this when they
  // dereference it.
  if (a.tokens.size() != 1) {
    error = Answer::Error(std::string("usage: ") + command + " N");
    return std::nullopt;
  }
  std::string parseError;
  auto v = ParseJson(a.tokens[0].text, parseError);
  // Text that does not parse and JSON that is not an integer, such as a quoted "3", get the same
  // answer, which shows the token as typed.
  if (!v || !v->IsInt()) {
    error = Answer::Error("expected a whole number, got " + a.tokens[0].text);
    return std::nullopt;
  }
  // The sign is checked before the cast, because -1 would turn into the largest std::size_t and
  // ask for everything.
  if (v->AsInt() < 0) {
    error = Answer::Error(std::string(command) + " needs 0 or more");
    return std::nullopt;
  }
  return static_cast<std::size_t>(v->AsInt());
}

// A screen hit becomes an object with one key and any other hit one with category, action and
// label, so a script can tell them apart by the keys.
std::string HitJson(const sp::native::AnalyticsHit& hit) {
  if (hit.IsScreen()) return "{\"screen\":" + Quote(hit.screen) + "}";
  return "{\"category\":" + Quote(hit.category) + ",\"action\":" + Quote(hit.action) +
         ",\"label\":" + Quote(hit.label) + "}";
}
} // namespace

// Registration is static, so the console passed in goes unused; each handler receives the console
// it runs on as its own argument.
void AddServiceCommands(Console&) {
  Console::Register("ads.last", [](Console& c, const Args& a) {
    std::optional<Answer> error;
    const auto n = CountArg(a, "ads.last", error);
    if (!n) return *error;
    // The argument is checked before the service is looked up, so a malformed command gets its
    // usage error even when the service is absent. The pointer is null if the engine has no such
    // system.
    auto* ads = c.engine().System<sp::ads::AdMediation>();
    if (!ads) return Answer::Error("the game runs without the ad service");
    std::string out = "[";
    const auto names = ads->LastRequests(*n);
    // The comma goes before every entry but the first, so two names give ["a","b"] and none give
    // [].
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
    // HitJson already returns finished JSON, so its text is joined without another Quote.
    for (std::size_t i = 0; i < hits.size(); ++i) out += (i ? "," : "") + HitJson(hits[i]);
    return Answer::Ok(out + "]");
  });
  Console::Register("popup.last", [](Console& c, const Args& a) {
    std::optional<Answer> error;
    const auto n = CountArg(a, "popup.last", error);
    if (!n) return *error;
    auto* popups = c.engine().System<sp::native::NativePopup>();
    if (!popups) return Answer::Error("the game runs without native message boxes");
    std::string out = "[";
    const auto boxes = popups->Last(*n);
    // The inner parentheses build the whole object as a std::string before the comma is put in
    // front; without them two character pointers would be added, which does not compile.
    for (std::size_t i = 0; i < boxes.size(); ++i)
      out += (i ? "," : "") + ("{\"title\":" + Quote(boxes[i].title) + ",\"text\":" + Quote(boxes[i].text) + "}");
    return Answer::Ok(out + "]");
  });
  Console::Register("billing.outcome", [](Console& c, const Args& a) {
    if (a.tokens.size() != 1) return Answer::Error("usage: billing.outcome success|cancel|fail");
    const std::string& word = a.tokens[0].text;
    sp::native::PurchaseOutcome outcome{};
    // The words are matched exactly, including case, and "approve" is a second spelling of
    // success. An unknown word returns before the billing client is touched, so the earlier
    // outcome stays in force.
    if (word == "success" || word == "approve") outcome = sp::native::PurchaseOutcome::Success;
    else if (word == "cancel") outcome = sp::native::PurchaseOutcome::Cancel;
    else if (word == "fail") outcome = sp::native::PurchaseOutcome::Fail;
    else return Answer::Error("billing.outcome takes success, cancel or fail, got " + word);
    auto* billing = c.engine().System<sp::native::BillingClient>();
    if (!billing) return Answer::Error("the game runs without a billing client");
    billing->SetUnattendedOutcome(outcome);
    return Answer::Ok();
  });
  Console::Register("clock.set", [](Console& c, const Args& a) {
    if (a.tokens.size() != 1) return Answer::Error("usage: clock.set YYYY-MM-DDTHH:MM:SS");
    std::string text = a.tokens[0].text, error;
    // The date may be typed bare or as a JSON string. Only the quoted form goes through the JSON
    // parser, since a bare date is not valid JSON.
    if (!text.empty() && text.front() == '"') {
      auto v = ParseJson(text, error);
      // A parse failure reports the parser's own message; the general one serves when the parser
      // left none.
      if (!v || !v->IsString()) return Answer::Error(error.empty() ? "expected a date, got " + text : error);
      text = v->AsString();
    }
    // The clock is set only after the text has parsed and the device clock was found, so a
    // rejected command leaves the game's time as it was.
    const auto ticks = sp::native::PackedDate::ParseIso(text);
    if (!ticks) return Answer::Error("not a local date and time (YYYY-MM-DD[THH:MM[:SS[.fffffff]]]): " + text);
    auto* clock = c.engine().System<sp::native::DeviceClock>();
    if (!clock) return Answer::Error("the game runs without a device clock");
    clock->Set(*ticks);
    return Answer::Ok();
  });
}

} // namespace app
