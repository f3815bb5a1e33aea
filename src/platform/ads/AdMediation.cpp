/*
 * Turns ad requests into state changes and delayed callbacks. A request is recorded first; it then
 * changes the interstitial, overlay or banner state, or queues a closure stamped with the current
 * frame, and Input later runs that closure to call the subscribers. Two settings readers open the
 * same JSON file on first use and cache their answers; the network they settle decides whether
 * loads, videos, offer walls and banners are filled. Init must succeed before LoadInterstitial
 * can, while the other requests do not check it. The state has no lock, so calls belong on one
 * thread.
 */
#include "ads/AdMediation.hpp"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/DebugLog.hpp"
#include "core/Engine.hpp"
#include "core/FileRead.hpp"
#include "input/InputSystem.hpp"

namespace sp::ads {

namespace {
constexpr const char* kSettingsFile = "services.json";
// The settings file holds one short key; anything larger is not it.
constexpr std::size_t kMaxSettingsBytes = 64 * 1024;
constexpr std::size_t kAppKeyLength = 8;

// Accepts digits of either case. The cast matters because isxdigit is undefined for a negative
// char.
bool IsAppKey(const std::string& key) {
  return key.size() == kAppKeyLength &&
         std::all_of(key.begin(), key.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// The rectangle's bottom name carries no edge: "LoadMRectBanner" means bottom,
// "LoadTopMRectBanner" top.
const char* BannerRequestName(BannerSize size, BannerPosition position) {
  if (size == BannerSize::Smart) return position == BannerPosition::Top ? "LoadTopBanner" : "LoadBottomBanner";
  return position == BannerPosition::Top ? "LoadTopMRectBanner" : "LoadMRectBanner";
}

// Subscribers are copied before the calls so a handler may subscribe or unsubscribe.
template <class List, class... A>
void CallAll(const List& list, const A&... args) {
  // A subscriber dropped by an earlier handler is still called this once; one added now waits for
  // the next event.
  const auto copy = list;
  for (const auto& s : copy) s.fn(args...);
}
} // namespace

AdMediation::AdMediation(bool headless, std::filesystem::path contentDir)
    : headless_(headless), contentDir_(std::move(contentDir)) {}

AdMediation::~AdMediation() = default;

// --- Settings ---

const std::string& AdMediation::ConfiguredAppKey() {
  if (keyRead_) return configuredKey_;
  // Set before the read, so a missing or damaged file is tried and logged once, and the default
  // assigned next covers each early return.
  keyRead_ = true;
  configuredKey_ = kDefaultAppKey;
  if (contentDir_.empty()) return configuredKey_;
  const auto file = contentDir_ / kSettingsFile;
  std::string text, error;
  const FileReadResult read = ReadFileCapped(file, kMaxSettingsBytes, text, error);
  if (read == FileReadResult::Missing) {
    sp::Log("ads: {} not found; using the built-in application key", file.string());
    return configuredKey_;
  }
  if (read != FileReadResult::Ok) {
    sp::LogWarning("ads: {} {}; using the built-in application key", file.string(), error);
    return configuredKey_;
  }
  try {
    const auto doc = nlohmann::json::parse(text);
    // Thrown into the catch below, so valid JSON of the wrong shape gets the same warning as a
    // parse error.
    if (!doc.is_object()) throw std::invalid_argument("the top level is not an object");
    const auto it = doc.find("appKey");
    if (it == doc.end() || !it->is_string()) {
      sp::LogWarning("ads: {} has no string \"appKey\"; using the built-in application key", file.string());
    } else if (const auto key = it->get<std::string>(); !IsAppKey(key)) {
      sp::LogWarning("ads: {}: \"appKey\" {} is not 8 hexadecimal characters; using the built-in key", file.string(),
                     MaskKey(key));
    } else {
      configuredKey_ = key;
    }
  } catch (const std::exception& e) {
    sp::LogWarning("ads: {} could not be read ({}); using the built-in application key", file.string(), e.what());
  }
  return configuredKey_;
}

AdNetwork AdMediation::ConfiguredNetwork() {
  // SetNetwork sets the flag too, so a choice made before the first request keeps the file from
  // being read.
  if (networkChosen_) return network_;
  networkChosen_ = true;
  network_ = AdNetwork::None;
  if (contentDir_.empty()) return network_;
  const auto file = contentDir_ / kSettingsFile;
  std::string text, error;
  if (ReadFileCapped(file, kMaxSettingsBytes, text, error) != FileReadResult::Ok) return network_;
  try {
    const auto doc = nlohmann::json::parse(text);
    const auto it = doc.is_object() ? doc.find("adNetwork") : doc.end();
    if (doc.is_object() && it != doc.end()) {
      // The match is exact: "House" falls to the warning and leaves the network at None.
      if (it->is_string() && it->get<std::string>() == "house") network_ = AdNetwork::House;
      else if (!it->is_string() || it->get<std::string>() != "none")
        sp::LogWarning("ads: {}: \"adNetwork\" is neither \"none\" nor \"house\"; no network fills ads", file.string());
    }
  } catch (const std::exception&) {
    // The key's reader names a damaged file; no network is the safe reading.
  }
  sp::Log("ads: {}", network_ == AdNetwork::House ? "the house network fills ads" : "no ad network: nothing is shown");
  return network_;
}

// Affects later requests; a load already queued keeps the result fixed when it was made, and a
// loaded banner stays.
void AdMediation::SetNetwork(AdNetwork network) {
  network_ = network;
  networkChosen_ = true;
}

std::string AdMediation::MaskKey(const std::string& key) {
  // The last two characters are enough to tell keys apart in a log without giving one away.
  constexpr std::size_t kShown = 2;
  // A key this short is masked whole. A longer one keeps its length: "abcd1234" becomes
  // "******34".
  if (key.size() <= kShown) return std::string(key.size(), '*');
  return std::string(key.size() - kShown, '*') + key.substr(key.size() - kShown);
}

// --- Requests ---

void AdMediation::Init(const std::string& appKey) {
  Record("Init");
  if (initialised_) {
    sp::LogWarning("ads: already started; second start with key {} ignored", MaskKey(appKey));
    return;
  }
  // A refused key leaves initialised_ false, so a later Init with a valid one can still start the
  // service.
  if (!IsAppKey(appKey)) {
    sp::LogError("ads: application key {} is not 8 hexadecimal characters; ads stay off", MaskKey(appKey));
    return;
  }
  initialised_ = true;
  sp::Log("ads: started with application key {}", MaskKey(appKey));
}

void AdMediation::LoadInterstitial() {
  Record("LoadInterStitials");
  if (!initialised_) {
    Queue([this] { RaiseLoadFailed({kErrorNotInitialised, "the service is not started"}); });
    return;
  }
  // An ad that was already Ready is given up here; the new load must finish before a show can
  // succeed.
  interstitial_ = Interstitial::Loading;
  // Two loads in one frame take generations 1 and 2. Both closures run later, but the first finds
  // 1 != 2 and returns, so the pair raises one event.
  const std::uint64_t generation = ++loadGeneration_;
  const bool fail = failLoads_ || !Filled();
  Queue([this, generation, fail] {
    if (generation != loadGeneration_ || interstitial_ != Interstitial::Loading) return;
    if (fail) {
      interstitial_ = Interstitial::None;
      RaiseLoadFailed({kErrorNoFill, "no ad to show"});
    } else {
      // The state changes before the event, so a ready handler can call ShowInterstitial at once.
      interstitial_ = Interstitial::Ready;
      RaiseReady();
    }
  });
}

void AdMediation::ShowInterstitial() {
  Record("ShowInterstitals");
  // Tested before readiness, so an interstitial loaded behind an open ad stays Ready for a later
  // show.
  if (OverlayUp()) {
    Queue([this] { RaiseShowFailed({kErrorNotReady, "an ad is already on screen"}); });
    return;
  }
  if (interstitial_ != Interstitial::Ready) {
    Queue([this] { RaiseShowFailed({kErrorNotReady, "no interstitial is loaded"}); });
    return;
  }
  // One load pays for one show.
  interstitial_ = Interstitial::None;
  RaiseOverlay(Overlay::Interstitial);
  // Queued before any close can be, so subscribers hear shown before closed even if the overlay
  // closes in the same frame.
  Queue([this] { RaiseShowSucceeded(); });
}

void AdMediation::ShowRewardedVideo() {
  Record("showRewardedVideo");
  if (OverlayUp() || !Filled()) return;
  RaiseOverlay(Overlay::RewardedVideo);
}

void AdMediation::ShowOfferWall() {
  Record("ShowOfferWall");
  if (OverlayUp() || !Filled()) return;
  RaiseOverlay(Overlay::OfferWall);
}

void AdMediation::LoadBanner(BannerSize size, BannerPosition position) {
  Record(BannerRequestName(size, position));
  // Unfilled, the request replaces the current banner with none.
  banner_ = {Filled(), Filled(), size, position};
}

void AdMediation::DestroyBanner() {
  Record("DestroyBanner");
  banner_.exists = false;
  banner_.visible = false;
}

void AdMediation::DisplayBanner() {
  Record("ShowBanner");
  // After DestroyBanner this does nothing until another banner is loaded; after HideBanner it
  // brings the same one back.
  if (banner_.exists) banner_.visible = true;
}

void AdMediation::HideBanner() {
  Record("HideBanners");
  banner_.visible = false;
}

void AdMediation::CloseOverlay() {
  if (OverlayUp()) FinishOverlay();
}

void AdMediation::RaiseOverlay(Overlay kind) {
  overlay_ = kind;
  // Raised at 12.0, the overlay ends at the first Input at or after 17.0.
  overlayUntil_ = RealTime() + kOverlaySeconds;
}

void AdMediation::FinishOverlay() {
  const Overlay was = overlay_;
  overlay_ = Overlay::None;
  // The closed handlers run in a later frame with overlay_ already cleared, so they may show
  // another ad.
  if (was == Overlay::Interstitial) Queue([this] { RaiseClosed(); });
}

// --- Subscriptions ---

AdMediation::SubscriptionId AdMediation::OnInterstitialReady(std::function<void()> fn) {
  // The five lists share one id counter, so Unsubscribe can search them all without dropping
  // another event's subscriber.
  ready_.push_back({nextId_, std::move(fn)});
  return nextId_++;
}
AdMediation::SubscriptionId AdMediation::OnInterstitialLoadFailed(std::function<void(const AdError&)> fn) {
  loadFailed_.push_back({nextId_, std::move(fn)});
  return nextId_++;
}
AdMediation::SubscriptionId AdMediation::OnInterstitialShowSucceeded(std::function<void()> fn) {
  shown_.push_back({nextId_, std::move(fn)});
  return nextId_++;
}
AdMediation::SubscriptionId AdMediation::OnInterstitialShowFailed(std::function<void(const AdError&)> fn) {
  showFailed_.push_back({nextId_, std::move(fn)});
  return nextId_++;
}
AdMediation::SubscriptionId AdMediation::OnInterstitialClosed(std::function<void()> fn) {
  closed_.push_back({nextId_, std::move(fn)});
  return nextId_++;
}

void AdMediation::Unsubscribe(SubscriptionId id) {
  auto drop = [id](auto& list) { std::erase_if(list, [id](const auto& s) { return s.id == id; }); };
  drop(ready_);
  drop(loadFailed_);
  drop(shown_);
  drop(showFailed_);
  drop(closed_);
}

void AdMediation::RaiseReady() { CallAll(ready_); }
void AdMediation::RaiseLoadFailed(const AdError& e) { CallAll(loadFailed_, e); }
void AdMediation::RaiseShowSucceeded() { CallAll(shown_); }
void AdMediation::RaiseShowFailed(const AdError& e) { CallAll(showFailed_, e); }
void AdMediation::RaiseClosed() { CallAll(closed_); }

// --- Record and frame ---

std::vector<std::string> AdMediation::LastRequests(std::size_t n) const {
  // Asking for more than is held returns the whole record.
  const std::size_t count = std::min(n, history_.size());
  return {history_.end() - static_cast<std::ptrdiff_t>(count), history_.end()};
}

void AdMediation::Record(std::string name) {
  sp::Log("ads: {}", name);
  history_.push_back(std::move(name));
  // One entry is added per call, so removing one is enough to keep the bound.
  if (history_.size() > kHistoryLength) history_.pop_front();
  ++requestCount_;
}

void AdMediation::Queue(std::function<void()> deliver) { queue_.push_back({Frame(), std::move(deliver)}); }

std::int64_t AdMediation::Frame() const {
  const auto* engine = sp::Engine::CurrentOrNull();
  // With no engine the frame stays 0, and Input, which needs an earlier frame, delivers nothing.
  return engine ? engine->time().frameCount() : 0;
}

double AdMediation::RealTime() const {
  const auto* engine = sp::Engine::CurrentOrNull();
  return engine ? engine->time().unscaledTime() : 0.0;
}

void AdMediation::Input() {
  // Runs before the Escape test, so a press in the frame the time runs out is left for the game.
  if (OverlayUp() && RealTime() >= overlayUntil_) FinishOverlay();
  // Escape (the pause action) closes a full-screen ad as a click on it does.
  if (OverlayUp())
    if (auto* input = sp::Engine::CurrentOrNull() ? sp::Engine::CurrentOrNull()->System<sp::InputSystem>() : nullptr;
        input && input->WasPressed("Pause")) {
      CloseOverlay();
      // The press was the ad's: the screen under it (a menu's back, the pause toggle) never sees it.
      input->ConsumePresses();
    }
  // Take out what is due first: events raised by the handlers wait for the next frame.
  const std::int64_t now = Frame();
  std::vector<Queued> due;
  std::vector<Queued> later;
  // Strictly earlier: an event queued in frame 7 is held in frame 7 and delivered in 8. Both lists
  // keep the queue's order.
  for (auto& q : queue_) (q.frame < now ? due : later).push_back(std::move(q));
  // Must precede the deliveries: handlers append to queue_, and assigning afterwards would discard
  // what they added.
  queue_ = std::move(later);
  for (auto& q : due) q.deliver();
}

} // namespace sp::ads
