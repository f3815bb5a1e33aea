#pragma once
// The cloud-messaging client, simulated on the desktop: it is initialised, may be asked to
// register the device (answered on a later frame with a registration id), and raises the
// message-loaded event when a message arrives. Events are delivered in the input step.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/EngineSystem.hpp"

namespace sp::native {

class CloudMessaging final : public sp::EngineSystem {
public:
  using SubscriptionId = std::uint64_t;
  // ok, and the registration id (or why registering failed).
  using RegistrationHandler = std::function<void(bool ok, const std::string& idOrReason)>;
  using MessageHandler = std::function<void(const std::string& message)>;

  // Start the client; a second start changes nothing.
  void Initialise();
  [[nodiscard]] bool Initialised() const { return initialised_; }
  // Ask for a registration id; fails when the client was not initialised.
  void Register();
  // A message arrives from the server (tests, tools).
  void Receive(std::string message);

  SubscriptionId OnRegistrationResult(RegistrationHandler fn);
  SubscriptionId OnMessageLoaded(MessageHandler fn);
  // Drop a subscription; an unknown id changes nothing.
  void Unsubscribe(SubscriptionId id);
  [[nodiscard]] std::size_t SubscriptionCount() const { return registration_.size() + message_.size(); }

  // Deliver what earlier frames queued.
  void Input() override;

private:
  struct Queued {
    std::int64_t frame = 0;
    std::function<void()> deliver;
  };
  void Queue(std::function<void()> deliver);

  bool initialised_ = false;
  std::uint64_t registrations_ = 0;
  std::vector<std::pair<SubscriptionId, RegistrationHandler>> registration_;
  std::vector<std::pair<SubscriptionId, MessageHandler>> message_;
  std::vector<Queued> queue_;
  SubscriptionId nextId_ = 1;
};

} // namespace sp::native
