/*
 * Keeps ads and analytics running from one shared component and turns the ad service's answers
 * into the next load request. Awake claims the shared handle or marks the copy a duplicate,
 * OnEnable then subscribes, and Start initialises both services, so the handlers are in place
 * before the first load goes out. Handlers update loadInFlight_ and failuresInARow_, then pass a
 * routine to StartRequest, which keeps a single pending schedule. Interstitial loads all pass
 * through SendLoad, where loadInFlight_ blocks a second one until a ready or failed event clears
 * it.
 */
#include "services/AdsManager.hpp"

#include <algorithm>
#include <cmath>

#include "ads/AdMediation.hpp"
#include "ads/MobileAnalytics.hpp"
#include "core/DebugLog.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"

namespace services {

sp::Handle<AdsManager> AdsManager::instance_;

void AdsManager::Reflect(sp::TypeBuilder<AdsManager>& t) {
  t.Instance(&instance_);
  t.Op("ShowInterstitals", &AdsManager::ShowInterstitals)
      .Op("LoadInterStitials", &AdsManager::LoadInterStitials)
      .Op("showRewardedVideo", &AdsManager::showRewardedVideo)
      .Op("ShowOfferWall", &AdsManager::ShowOfferWall)
      .Op("LoadTopBanner", &AdsManager::LoadTopBanner)
      .Op("LoadBottomBanner", &AdsManager::LoadBottomBanner)
      .Op("LoadMRectBanner", &AdsManager::LoadMRectBanner)
      .Op("ShowBanner", &AdsManager::ShowBanner)
      .Op("ShowTopBanner", &AdsManager::ShowTopBanner)
      .Op("ShowBottomBanner", &AdsManager::ShowBottomBanner)
      .Op("ShowMRectBanner", &AdsManager::ShowMRectBanner)
      .Op("HideBanners", &AdsManager::HideBanners)
      .Op("InitializeAnalytics", &AdsManager::InitializeAnalytics)
      .Op("InitAdMediation", &AdsManager::InitAdMediation)
      .Op("InterstitialAdReadyEvent", &AdsManager::InterstitialAdReadyEvent)
      .Op("InterstitialAdLoadFailedEvent", &AdsManager::InterstitialAdLoadFailedEvent)
      .Op("InterstitialAdShowSucceededEvent", &AdsManager::InterstitialAdShowSucceededEvent)
      .Op("InterstitialAdShowFailedEvent", &AdsManager::InterstitialAdShowFailedEvent)
      .Op("InterstitialAdClosedEvent", &AdsManager::InterstitialAdClosedEvent)
      .Op("RequestInterstitial", &AdsManager::RequestInterstitial)
      .Op("RequestBanners", &AdsManager::RequestBanners);
}

// An instance whose object is already being destroyed counts as none, so a copy that wakes during
// that teardown takes over instead of removing itself as a duplicate.
AdsManager* AdsManager::Instance() {
  AdsManager* ads = instance_.Get();
  return ads && !ads->gameObject().IsDestroying() ? ads : nullptr;
}

// --- Lifecycle ---

void AdsManager::Awake() {
  if (AdsManager* live = Instance(); live && live != this) {
    // The run already has its services; this copy only came with a scene entered again.
    duplicate_ = true;
    sp::GameObject& object = gameObject();
    // The whole object goes only if it holds nothing but this component and its transform and has
    // no children. Otherwise just the component is destroyed, so whatever else shares the object
    // stays.
    const bool alone = std::all_of(object.Components().begin(), object.Components().end(), [this](const auto& c) {
      return c.get() == this || dynamic_cast<const sp::Transform*>(c.get()) != nullptr;
    });
    if (alone && object.transform().Children().empty()) scene().Destroy(object);
    else scene().Destroy(*this);
    // Leaving here keeps instance_ on the live copy; duplicate_ then makes OnEnable and Start do
    // nothing for this one.
    return;
  }
  instance_.Reset(this);
  // Only a root can outlive its scene; a copy placed under another object stays with it.
  if (!transform().Parent()) scene().DontDestroyOnLoad(gameObject());
}

void AdsManager::OnEnable() {
  if (!duplicate_) Subscribe();
}

void AdsManager::Start() {
  if (duplicate_) return;
  InitializeAnalytics();
  InitAdMediation();
}

// A duplicate never subscribed, so its list is empty and the loop has nothing to undo.
void AdsManager::OnDestroy() {
  if (auto* ads = Mediation())
    for (const auto id : subscriptions_) ads->Unsubscribe(id);
  subscriptions_.clear();
}

void AdsManager::Subscribe() {
  // Once per copy: enabling again must not deliver every event twice.
  if (subscribed_) return;
  auto* ads = Mediation();
  if (!ads) return;
  // Set only once the service was found, so a copy enabled without it tries again at the next
  // enable.
  subscribed_ = true;
  // The callbacks hold a handle rather than a bare this, and test it before each call, so an event
  // that arrives after the component is gone is ignored.
  const sp::Handle<AdsManager> self(this);
  subscriptions_.push_back(ads->OnInterstitialReady([self] {
    if (self) self->InterstitialAdReadyEvent();
  }));
  subscriptions_.push_back(ads->OnInterstitialLoadFailed([self](const sp::ads::AdError& e) {
    if (self) self->InterstitialAdLoadFailedEvent(e.code, e.description);
  }));
  subscriptions_.push_back(ads->OnInterstitialShowSucceeded([self] {
    if (self) self->InterstitialAdShowSucceededEvent();
  }));
  subscriptions_.push_back(ads->OnInterstitialShowFailed([self](const sp::ads::AdError& e) {
    if (self) self->InterstitialAdShowFailedEvent(e.code, e.description);
  }));
  subscriptions_.push_back(ads->OnInterstitialClosed([self] {
    if (self) self->InterstitialAdClosedEvent();
  }));
}

sp::ads::AdMediation* AdsManager::Mediation() {
  auto* ads = engine().System<sp::ads::AdMediation>();
  // The lookup is repeated at every call, but warnedNoService_ limits the warning to one per copy.
  // Callers must expect null and skip their work.
  if (!ads && !warnedNoService_) {
    warnedNoService_ = true;
    sp::LogWarning("AdsManager: the game runs without the ad-mediation service; ad requests are skipped");
  }
  return ads;
}

sp::ads::MobileAnalytics* AdsManager::Analytics() { return engine().System<sp::ads::MobileAnalytics>(); }

// --- Operations ---

void AdsManager::ShowInterstitals() {
  if (auto* ads = Mediation()) ads->ShowInterstitial();
}

void AdsManager::LoadInterStitials() { SendLoad(); }

void AdsManager::showRewardedVideo() {
  if (auto* ads = Mediation()) ads->ShowRewardedVideo();
}

void AdsManager::ShowOfferWall() {
  if (auto* ads = Mediation()) ads->ShowOfferWall();
}

void AdsManager::LoadTopBanner() {
  if (auto* ads = Mediation()) {
    ads->DestroyBanner();
    ads->LoadBanner(sp::ads::BannerSize::Smart, sp::ads::BannerPosition::Top);
  }
}

void AdsManager::LoadBottomBanner() {
  if (auto* ads = Mediation()) {
    ads->DestroyBanner();
    ads->LoadBanner(sp::ads::BannerSize::Smart, sp::ads::BannerPosition::Bottom);
  }
}

void AdsManager::LoadMRectBanner() {
  if (auto* ads = Mediation()) {
    ads->DestroyBanner();
    ads->LoadBanner(sp::ads::BannerSize::Rectangle, sp::ads::BannerPosition::Bottom);
  }
}

void AdsManager::ShowBanner() {
  if (auto* ads = Mediation()) ads->DisplayBanner();
}
void AdsManager::ShowTopBanner() { ShowBanner(); }
void AdsManager::ShowBottomBanner() { ShowBanner(); }
void AdsManager::ShowMRectBanner() { ShowBanner(); }

void AdsManager::HideBanners() {
  if (auto* ads = Mediation()) ads->HideBanner();
}

// --- Start-up ---

void AdsManager::InitializeAnalytics() {
  sp::Log("Enabling data collection.");
  auto* analytics = Analytics();
  if (!analytics) {
    sp::LogWarning("AdsManager: the game runs without the analytics service");
    return;
  }
  analytics->SetAnalyticsCollectionEnabled(true);
  analytics->SetUserProperty(sp::ads::MobileAnalytics::kUserPropertySignUpMethod, "Google");
  analytics->SetMinimumSessionDuration(kMinimumSessionSeconds);
  analytics->SetSessionTimeoutDuration(kSessionTimeoutSeconds);
  analytics->LogEvent(sp::ads::MobileAnalytics::kEventLogin);
}

void AdsManager::InitAdMediation() {
  auto* ads = Mediation();
  if (!ads) return;
  // Init comes before both requests, which already ask the service for ads.
  ads->Init(ads->ConfiguredAppKey());
  StartRequest(RequestInterstitial());
  // Started outside StartRequest, so a new interstitial request, which stops the routine in
  // request_, leaves the banner sequence running.
  StartRoutine(RequestBanners());
}

// --- Handlers ---

void AdsManager::InterstitialAdReadyEvent() {
  loadInFlight_ = false;
  failuresInARow_ = 0;
}

void AdsManager::InterstitialAdLoadFailedEvent(int code, const std::string& description) {
  // Cleared before a new request starts, since SendLoad drops any load while the flag is set.
  loadInFlight_ = false;
  ++failuresInARow_;
  sp::Log("AdsManager: interstitial load failed ({} {}), failure {} in a row", code, description, failuresInARow_);
  // If the immediate load of the first failure also fails within the second, the count reaches 2
  // and the backoff routine replaces the repeat that was still pending.
  if (failuresInARow_ == 1) StartRequest(RequestInterstitial());
  else StartRequest(RetryInterstitial());
}

void AdsManager::InterstitialAdShowSucceededEvent() { StartRequest(RequestInterstitial()); }

void AdsManager::InterstitialAdShowFailedEvent(int code, const std::string& description) {
  // A show with nothing loaded: the cycle of loads already takes care of the next one.
  sp::Log("AdsManager: interstitial show failed ({} {})", code, description);
}

// A close usually follows a show that has already asked for a load. If that load is still
// unanswered, the first attempt here is dropped and the one a second later tries again.
void AdsManager::InterstitialAdClosedEvent() { StartRequest(RequestInterstitial()); }

// --- Requests ---

double AdsManager::BackoffSeconds() const {
  if (failuresInARow_ < 2) return kRequestGap;
  return std::ldexp(1.0, std::min(kMaxBackoffExponent, failuresInARow_ - 1));
}

// Without the service the flag stays false; set there, it would never be cleared, as no event
// could answer.
void AdsManager::SendLoad() {
  if (loadInFlight_) return;
  auto* ads = Mediation();
  if (!ads) return;
  loadInFlight_ = true;
  ads->LoadInterstitial();
}

// Stopping the old routine cancels only its waiting loads. One already sent stays under way, and
// loadInFlight_ still guards it.
void AdsManager::StartRequest(sp::Routine routine) {
  // One pending request at a time: a newer reason to load supersedes the older schedule.
  StopRoutine(request_);
  request_ = StartRoutine(std::move(routine));
}

sp::Routine AdsManager::RequestInterstitial() {
  SendLoad();
  co_await sp::Wait{kRequestGap};
  // Dropped if the first load is still unanswered; sent if an answer has cleared the flag and no
  // newer request has replaced this routine.
  SendLoad();
}

// The failure handler raises the count before starting this, so the delay already includes the
// latest failure.
sp::Routine AdsManager::RetryInterstitial() {
  co_await sp::Wait{BackoffSeconds()};
  SendLoad();
}

sp::Routine AdsManager::RequestBanners() {
  auto* ads = Mediation();
  if (!ads) co_return;
  ads->LoadBanner(sp::ads::BannerSize::Smart, sp::ads::BannerPosition::Bottom);
  co_await sp::Wait{kBannerGap};
  // The service is looked up again after each wait instead of keeping a pointer across the
  // suspension; if it has gone, that banner is skipped.
  if ((ads = Mediation())) ads->LoadBanner(sp::ads::BannerSize::Smart, sp::ads::BannerPosition::Top);
  co_await sp::Wait{kBannerGap};
  if ((ads = Mediation())) ads->LoadBanner(sp::ads::BannerSize::Rectangle, sp::ads::BannerPosition::Top);
  co_await sp::Wait{kBannerGap};
}

} // namespace services
