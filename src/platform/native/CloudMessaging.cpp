/*
 * Turns registration requests and incoming messages into closures stamped with the current frame,
 * which Input runs on a later frame. Handlers are looked up at delivery, so one subscribed after
 * the request still hears the answer.
 */
#include "native/CloudMessaging.hpp"

#include <fmt/format.h>

#include "core/DebugLog.hpp"
#include "core/Engine.hpp"

namespace sp::native {

namespace {
std::int64_t Frame() {
  const auto* engine = sp::Engine::CurrentOrNull();
  return engine ? engine->time().frameCount() : 0;
}
} // namespace

void CloudMessaging::Initialise() {
  if (initialised_) return;
  initialised_ = true;
  sp::Log("cloud messaging: initialised");
}

void CloudMessaging::Register() {
  if (!initialised_) {
    Queue([this] {
      // Loop over a copy, since a handler may subscribe or unsubscribe and so change the list
      // during the walk.
      const auto copy = registration_;
      for (const auto& [id, fn] : copy) fn(false, "the client is not initialised");
    });
    return;
  }
  const std::string regId = fmt::format("desktop-{:08x}", ++registrations_);
  Queue([this, regId] {
    const auto copy = registration_;
    for (const auto& [id, fn] : copy) fn(true, regId);
  });
}

void CloudMessaging::Receive(std::string message) {
  Queue([this, message = std::move(message)] {
    const auto copy = message_;
    for (const auto& [id, fn] : copy) fn(message);
  });
}

CloudMessaging::SubscriptionId CloudMessaging::OnRegistrationResult(RegistrationHandler fn) {
  // Both lists draw ids from one counter, so Unsubscribe can search both without dropping a
  // stranger.
  registration_.emplace_back(nextId_, std::move(fn));
  return nextId_++;
}

CloudMessaging::SubscriptionId CloudMessaging::OnMessageLoaded(MessageHandler fn) {
  message_.emplace_back(nextId_, std::move(fn));
  return nextId_++;
}

void CloudMessaging::Unsubscribe(SubscriptionId id) {
  std::erase_if(registration_, [id](const auto& s) { return s.first == id; });
  std::erase_if(message_, [id](const auto& s) { return s.first == id; });
}

void CloudMessaging::Queue(std::function<void()> deliver) { queue_.push_back({Frame(), std::move(deliver)}); }

void CloudMessaging::Input() {
  const std::int64_t now = Frame();
  std::vector<Queued> due, later;
  // An entry queued in frame 7 waits until frame 8. The queue is replaced before delivery, so
  // whatever handlers queue lands in queue_, not in the list being walked.
  for (auto& q : queue_) (q.frame < now ? due : later).push_back(std::move(q));
  queue_ = std::move(later);
  for (auto& q : due) q.deliver();
}

} // namespace sp::native
