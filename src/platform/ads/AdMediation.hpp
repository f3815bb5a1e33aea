#pragma once
// The ad-mediation service, simulated on the desktop. It takes the game's requests
// (interstitial, rewarded video, offer wall, one banner in two sizes and two positions),
// answers the interstitial's requests with events, and draws what a real service would put
// on screen: a full-screen ad overlay with a close button and the current banner.
//
// Requests are recorded by name for the console. Events are never raised inside the request
// call: they are queued and delivered on the main thread in the input step of a later frame,
// so a handler that asks for more never runs inside its own frame's delivery.
//
// An interstitial load completes on the next frame (ready, or load-failed when told to fail);
// a new load replaces one under way. A show with nothing loaded answers show-failed; a show of
// a loaded ad answers shown, raises the overlay, and answers closed when the overlay closes,
// by itself after kOverlaySeconds of real time (the game may be frozen) or on a click.
// Rewarded video and offer wall raise the same overlay and answer nothing.
//
// All of that needs an ad network. With none configured (the desktop's default), the service
// answers as a network does when it has nothing to show: every load fails with "no fill", a
// show has nothing to show, rewarded video and offer wall raise nothing and no banner appears;
// every request is still recorded. "adNetwork": "house" in services.json turns on the house
// network, which draws the game's own offers.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/EngineSystem.hpp"
#include "core/Handle.hpp"

namespace sp {
class GameObject;
}

namespace sp::ads {

// The service's predefined banner sizes: adaptive-width strip, medium rectangle.
enum class BannerSize { Smart, Rectangle };
// Where a banner sits on the screen.
enum class BannerPosition { Top, Bottom };
// Which network fills the requests: none (every request unfilled) or the house network.
enum class AdNetwork { None, House };

// What a failed load or show reports.
struct AdError {
  int code = 0;
  std::string description;
};

// Error codes the simulated service reports.
inline constexpr int kErrorNoFill = 509;   // the load was told to fail
inline constexpr int kErrorNotReady = 520; // a show with nothing loaded
inline constexpr int kErrorNotInitialised = 508;

class AdMediation final : public sp::EngineSystem {
public:
  // Real seconds the full-screen overlay stays up before it closes by itself.
  static constexpr double kOverlaySeconds = 5.0;
  // Requests the record keeps; older ones fall out.
  static constexpr std::size_t kHistoryLength = 1024;
  // The key used when content/services.json is absent or unusable.
  static constexpr const char* kDefaultAppKey = "5f3c9a1e";
  // Name of the persistent objects that carry the overlay and the banner.
  static constexpr const char* kOverlayObject = "AdOverlay";
  static constexpr const char* kBannerObject = "AdBanner";

  // contentDir holds services.json (the application key); empty uses the default key.
  explicit AdMediation(bool headless, std::filesystem::path contentDir = {});
  ~AdMediation() override;
  AdMediation(const AdMediation&) = delete;
  AdMediation& operator=(const AdMediation&) = delete;

  // The application key of services.json, read on first use; the default when unusable.
  [[nodiscard]] const std::string& ConfiguredAppKey();
  // The network of services.json ("adNetwork": "none" or "house"), read on first use; none
  // when the file or the entry is absent or unusable.
  [[nodiscard]] AdNetwork ConfiguredNetwork();
  // Choose the network instead of the settings (tests, the console).
  void SetNetwork(AdNetwork network);
  // The key with all but its last two characters masked, for logs.
  [[nodiscard]] static std::string MaskKey(const std::string& key);

  // --- Requests ---
  // Start the service with the application key (8 hexadecimal characters).
  void Init(const std::string& appKey);
  void LoadInterstitial();
  void ShowInterstitial();
  void ShowRewardedVideo();
  void ShowOfferWall();
  // Load a banner in place of none or the current one; it shows once loaded.
  void LoadBanner(BannerSize size, BannerPosition position);
  void DestroyBanner();
  // Show the current banner again after a hide.
  void DisplayBanner();
  void HideBanner();

  // --- Interstitial events (delivered in the input step, in subscription order) ---
  using SubscriptionId = std::uint64_t;
  SubscriptionId OnInterstitialReady(std::function<void()> fn);
  SubscriptionId OnInterstitialLoadFailed(std::function<void(const AdError&)> fn);
  SubscriptionId OnInterstitialShowSucceeded(std::function<void()> fn);
  SubscriptionId OnInterstitialShowFailed(std::function<void(const AdError&)> fn);
  SubscriptionId OnInterstitialClosed(std::function<void()> fn);
  // Drop a subscription (a handler whose owner is gone).
  void Unsubscribe(SubscriptionId id);

  // --- Record and state ---
  // The last n request names, oldest first.
  [[nodiscard]] std::vector<std::string> LastRequests(std::size_t n) const;
  // Every request since the service began (the record itself is bounded).
  [[nodiscard]] std::uint64_t RequestCount() const { return requestCount_; }
  // The lines the desktop draws in banners in place of a network's pictures, one per banner
  // loaded, in turn (the game's own offers); none draws a plain "Ad".
  void SetHouseAds(std::vector<std::string> lines) { houseAds_ = std::move(lines); }
  // Make interstitial loads fail (tests, the console).
  void SetFailLoads(bool fail) { failLoads_ = fail; }
  [[nodiscard]] bool FailLoads() const { return failLoads_; }
  [[nodiscard]] bool Initialised() const { return initialised_; }
  // Headless runs build the overlay and banner objects too (the console presses them); only
  // nothing draws them.
  [[nodiscard]] bool Headless() const { return headless_; }
  [[nodiscard]] bool InterstitialReady() const { return interstitial_ == Interstitial::Ready; }
  [[nodiscard]] bool InterstitialLoading() const { return interstitial_ == Interstitial::Loading; }
  // Whether the full-screen overlay is up.
  [[nodiscard]] bool OverlayUp() const { return overlay_ != Overlay::None; }
  // Close the overlay as the player's click on it does.
  void CloseOverlay();
  // The current banner, if any, and whether it is on screen.
  [[nodiscard]] bool HasBanner() const { return banner_.exists; }
  [[nodiscard]] bool BannerVisible() const { return banner_.exists && banner_.visible; }
  [[nodiscard]] BannerSize CurrentBannerSize() const { return banner_.size; }
  [[nodiscard]] BannerPosition CurrentBannerPosition() const { return banner_.position; }

  // --- Frame hooks ---
  // Deliver the events queued in earlier frames and close an overlay whose time is up.
  void Input() override;
  // Keep the drawn overlay and banner matching the state (they survive scene loads).
  void SceneLoaded(sp::Scene& scene) override;
  void Render() override;

private:
  enum class Interstitial { None, Loading, Ready };
  enum class Overlay { None, Interstitial, RewardedVideo, OfferWall };
  struct Banner {
    bool exists = false;
    bool visible = false;
    BannerSize size = BannerSize::Smart;
    BannerPosition position = BannerPosition::Bottom;
  };
  struct Queued {
    std::int64_t frame = 0; // the frame it was queued in; delivered in a later one
    std::function<void()> deliver;
  };
  template <class F>
  struct Subscriber {
    SubscriptionId id = 0;
    F fn;
  };

  void Record(std::string name);
  void Queue(std::function<void()> deliver);
  void RaiseOverlay(Overlay kind);
  void FinishOverlay();
  [[nodiscard]] std::int64_t Frame() const;
  [[nodiscard]] double RealTime() const;
  void SyncDrawing();
  void DrawOverlay(sp::Scene& scene);
  void DrawBanner(sp::Scene& scene);

  void RaiseReady();
  void RaiseLoadFailed(const AdError& e);
  void RaiseShowSucceeded();
  void RaiseShowFailed(const AdError& e);
  void RaiseClosed();

  bool headless_;
  std::filesystem::path contentDir_;
  std::string configuredKey_;
  bool keyRead_ = false;
  AdNetwork network_ = AdNetwork::None;
  bool networkChosen_ = false;
  // Whether a network fills requests now.
  [[nodiscard]] bool Filled() { return ConfiguredNetwork() == AdNetwork::House; }
  bool initialised_ = false;
  bool failLoads_ = false;
  Interstitial interstitial_ = Interstitial::None;
  std::uint64_t loadGeneration_ = 0; // a newer load makes the completion of an older one moot
  Overlay overlay_ = Overlay::None;
  double overlayUntil_ = 0;
  Banner banner_;
  std::deque<std::string> history_;
  std::uint64_t requestCount_ = 0;
  std::vector<Queued> queue_;

  SubscriptionId nextId_ = 1;
  std::vector<Subscriber<std::function<void()>>> ready_, shown_, closed_;
  std::vector<Subscriber<std::function<void(const AdError&)>>> loadFailed_, showFailed_;

  sp::Handle<sp::GameObject> overlayObject_;
  sp::Handle<sp::GameObject> bannerObject_;
  bool drawnBanner_ = false;
  Banner drawnBannerState_;
  std::vector<std::string> houseAds_;
  std::size_t houseAdsDrawn_ = 0; // banners drawn so far: the next house ad in turn
};

} // namespace sp::ads
