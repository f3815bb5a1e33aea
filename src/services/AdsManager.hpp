#pragma once
// The game's single door to the ad-mediation and analytics services. One copy lives for the
// whole run: the first one created becomes the shared instance and survives scene loads; a
// copy created while it lives removes itself at once, so the services start once per run
// and every scene may place one. Callers reach it through Instance() and decide for
// themselves whether the player has bought the removal of ads; nothing here checks that.
//
// It keeps one interstitial loaded: after a show, a close or a failed load a new request
// follows. Retries are bounded: the first failure in a row asks again at once and once more
// 1 s later; from the second failure in a row the next request waits 2^min(6, n-1) s of game
// time (n the failures in a row), and a ready ad resets the count. At most one load is under
// way at a time; a request made meanwhile is not sent.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Component.hpp"
#include "core/Routine.hpp"

namespace sp::ads {
class AdMediation;
class MobileAnalytics;
} // namespace sp::ads

namespace services {

class AdsManager final : public sp::ComponentOf<AdsManager> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "AdsManager";
  // The fields and operations the console reaches.
  static void Reflect(sp::TypeBuilder<AdsManager>& t);

  // Seconds of game time between the two loads of one request.
  static constexpr double kRequestGap = 1.0;
  // Seconds of game time between the start-up banner loads.
  static constexpr double kBannerGap = 1.0;
  // Largest power of two of the backoff: 2^6 = 64 s between retries at most.
  static constexpr int kMaxBackoffExponent = 6;
  // Session timing handed to analytics, seconds.
  static constexpr double kMinimumSessionSeconds = 10.0;
  static constexpr double kSessionTimeoutSeconds = 30.0 * 60.0; // a session ends after this long away

  // The shared instance, or null when none lives.
  [[nodiscard]] static AdsManager* Instance();

  // --- Operations callers and buttons use ---
  // Show the loaded full-screen ad.
  void ShowInterstitals();
  // Load one, unless a load is under way.
  void LoadInterStitials();
  // Show a rewarded video.
  void showRewardedVideo();
  // Show the offer wall.
  void ShowOfferWall();
  // Destroy the current banner, then load a strip at the top / at the bottom / a rectangle
  // at the bottom.
  void LoadTopBanner();
  void LoadBottomBanner(); // a strip at the bottom
  void LoadMRectBanner();  // a rectangle at the bottom
  // Display the current banner again (the service keeps one; all four do the same).
  void ShowBanner();
  void ShowTopBanner();    // as ShowBanner
  void ShowBottomBanner(); // as ShowBanner
  void ShowMRectBanner();  // as ShowBanner
  // Hide the current banner.
  void HideBanners();

  // --- Start-up ---
  void InitializeAnalytics();
  // Start the ad service with its key, then the first ad and the banners.
  void InitAdMediation();

  // --- Service event handlers ---
  void InterstitialAdReadyEvent();
  // A failed load: load again at once the first time, then after the backoff.
  void InterstitialAdLoadFailedEvent(int code, const std::string& description);
  // Shown: load the next one.
  void InterstitialAdShowSucceededEvent();
  // Nothing to show: logged; the loads already under way bring the next.
  void InterstitialAdShowFailedEvent(int code, const std::string& description);
  // Closed: load the next one.
  void InterstitialAdClosedEvent();

  // --- Routines ---
  // Load now, wait 1 s of game time, load again.
  sp::Routine RequestInterstitial();
  // The three start-up banners, 1 s of game time apart.
  sp::Routine RequestBanners();
  // Wait the backoff delay of the current failure run, then load once.
  sp::Routine RetryInterstitial();

  // --- State read by tests and the console ---
  // Failed loads since the last ready ad.
  [[nodiscard]] int FailuresInARow() const { return failuresInARow_; }
  // Whether a load was sent and has not been answered.
  [[nodiscard]] bool LoadInFlight() const { return loadInFlight_; }
  // Seconds the next retry waits for the current run of failures.
  [[nodiscard]] double BackoffSeconds() const;
  // Whether this copy gave way to an earlier live one.
  [[nodiscard]] bool IsDuplicate() const { return duplicate_; }

  // The first copy takes the shared instance and outlives its scene; a later one goes as a duplicate.
  void Awake() override;
  // Subscribes to the ad service's events, once.
  void OnEnable() override;
  // Starts analytics and the ad service, unless a duplicate.
  void Start() override;
  // Drops the subscriptions.
  void OnDestroy() override;

private:
  // Send a load unless one is under way.
  void SendLoad();
  // Replace the pending interstitial request with this routine.
  void StartRequest(sp::Routine routine);
  void Subscribe();
  [[nodiscard]] sp::ads::AdMediation* Mediation();
  [[nodiscard]] sp::ads::MobileAnalytics* Analytics();

  static sp::Handle<AdsManager> instance_;

  int failuresInARow_ = 0;
  bool loadInFlight_ = false;
  bool duplicate_ = false;
  bool subscribed_ = false;
  bool warnedNoService_ = false;
  sp::RoutineId request_;
  std::vector<std::uint64_t> subscriptions_;
};

} // namespace services
