#include "game/ads/KTAdsManager.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Time.h"
#include "engine/store/StoredValue.h"
#include "game/ads/GameLoader.h"
#include "game/ads/KTPlacementsImplementation.h"
#include "game/ads/KTAdUnitsImplementation.h"
#include "game/framework/GUIManager.h"

namespace game {
namespace {

constexpr engine::StoredValue<int> kShowAds{"showAdspf", 1};
constexpr double kInterstitialInterval = 15.0;
// The scaled clock adds up frame times; an interval short by rounding alone
// has still run out.
constexpr double kClockSlack = 1e-9;

// A debug build; the test build keeps its asserts yet plays as shipped.
#ifdef NITRO_DEVELOPMENT_BUILD
constexpr bool kDevelopmentBuild = true;
#else
constexpr bool kDevelopmentBuild = false;
#endif

// Lists match networks by their class, not by instance.
bool SameKind(const BasicAdNetwork* a, const BasicAdNetwork* b) { return a && b && typeid(*a) == typeid(*b); }

int IndexOfKind(const KTAdsManager::AdNetworkList& list, const BasicAdNetwork* network) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (SameKind(list[i].Get(), network)) return static_cast<int>(i);
  }
  return -1;
}

// Adapters go only with the app; an entry whose adapter has gone is no advert.
void DropGone(KTAdsManager::AdNetworkList& queue) {
  std::erase_if(queue, [](const engine::Ref<BasicAdNetwork>& n) { return !n; });
}

// Takes the first queued network off the queue; null when it is empty.
BasicAdNetwork* PopFront(KTAdsManager::AdNetworkList& queue) {
  if (queue.empty()) return nullptr;
  BasicAdNetwork* front = queue.front().Get();
  queue.erase(queue.begin());
  return front;
}

}  // namespace

// The two kinds of advert run the same steps over their own lists.
struct KTAdsManager::AdKind {
  std::optional<AdNetworkList> KTAdsManager::*priority;
  AdNetworkList KTAdsManager::*queue;
  bool (BasicAdNetwork::*isRequested)();
  bool (BasicAdNetwork::*isLoaded)();
  void (BasicAdNetwork::*request)();
  const char* logTopEntry;
  const char* logTopRequested;
  const char* logSuccessEntry;
  const char* logQueued;
  const char* logFailedEntry;
  const char* logFailedRequested;  // null: none
};

const KTAdsManager::AdKind KTAdsManager::kInterstitial{
    &KTAdsManager::interstitialImplementsPrioritized,
    &KTAdsManager::interstitialQueue,
    &BasicAdNetwork::IsInterstitialRequested,
    &BasicAdNetwork::IsInterstitialLoaded,
    &BasicAdNetwork::RequestInterstitial,
    "KT LOG - RequestTopPriorityInterstitial",
    "KT LOG - InterstitialRequested",
    "KT LOG - InterstitialLoadSuccess",
    "KT LOG - Interstitial Loaded And Inserted In Queue",
    "KT LOG - InterstitialLoadFailed",
    nullptr,
};

const KTAdsManager::AdKind KTAdsManager::kVideo{
    &KTAdsManager::videoAdImplementsPrioritized,
    &KTAdsManager::videoAdQueue,
    &BasicAdNetwork::IsVideoAdRequested,
    &BasicAdNetwork::IsVideoAdLoaded,
    &BasicAdNetwork::RequestVideoAd,
    "KT LOG - RequestTopPriorityVideoAd",
    "KT LOG - RequestTopPriorityVideoAd",
    "KT LOG - VideoAdLoadSuccess",
    "Video Loaded And Inserted In Queue",
    "KT LOG - VideoAdLoadFailed",
    "KT LOG - VideoFailedRequestedAgain",
};

bool KTAdsManager::showAds() { return kShowAds.Get() == 1; }
void KTAdsManager::showAds(bool value) { kShowAds.Set(value ? 1 : 0); }

bool KTAdsManager::RunsInAuthoringEditor() {
  using engine::Application;
  if (Application::isMobilePlatform()) return false;
  return Application::isEditor() || Application::platform() == engine::RuntimePlatform::LinuxEditor ||
         kDevelopmentBuild;
}

bool KTAdsManager::IsTheInstance() const { return instance_.Get() == this; }

void KTAdsManager::Awake() {
  // A copy brought by a reloaded first scene still starts its networks, and
  // goes at the end of the frame. Until then it asks its networks for
  // nothing: a report reaching it before its adapters' Start would make them
  // load with identifiers not yet set.
  engine::ClaimSingleInstance(instance_, this);
  engine::DontDestroyOnLoad(gameObject());
  StartAdNetwork();
}

void KTAdsManager::StartAdNetwork() {
  BasicAdNetwork* adUnits = GetComponent<KTAdUnitsImplementation>();
  BasicAdNetwork* placements = GetComponent<KTPlacementsImplementation>();
  if (!bannerImplement) bannerImplement = engine::Ref<BasicAdNetwork>(adUnits);
  auto defaults = [&] {
    AdNetworkList list;
    for (BasicAdNetwork* n : {adUnits, placements}) {
      if (n) list.emplace_back(n);
    }
    return list;
  };
  if (!interstitialImplementsPrioritized) interstitialImplementsPrioritized = defaults();
  if (!videoAdImplementsPrioritized) videoAdImplementsPrioritized = defaults();
  if (!adUnits || !placements) {
    engine::Debug::LogWarning("KT LOG - '" + gameObject()->name() + "' lacks its " +
                              (adUnits ? "KTPlacementsImplementation" : "KTAdUnitsImplementation") +
                              "; adverts come from the networks it has");
  }

  // Each network starts once, the banner's first, then by priority.
  AdNetworkList startUp;
  auto add = [&](const engine::Ref<BasicAdNetwork>& n) {
    if (n && IndexOfKind(startUp, n.Get()) < 0) startUp.push_back(n);
  };
  add(bannerImplement);
  for (const auto& n : *interstitialImplementsPrioritized) add(n);
  for (const auto& n : *videoAdImplementsPrioritized) add(n);
  for (const auto& n : startUp) n->InitializeAdNetwork();

  StartCoroutine(StartRequestingAds());
}

engine::Routine KTAdsManager::StartRequestingAds() {
  co_await engine::WaitForSecondsRealtime(1);
  engine::Debug::Log("KT LOG - StarRequestingAds");
  if (showAds()) RequestTopPriorityInterstitial();
  RequestTopPriorityVideoAd();
}

void KTAdsManager::RequestTopPriority(const AdKind& kind) {
  engine::Debug::Log(kind.logTopEntry);
  if (!IsTheInstance()) return;
  const std::optional<AdNetworkList>& list = this->*kind.priority;
  if (!list || list->empty()) return;
  BasicAdNetwork* top = list->front().Get();
  if (!top || (top->*kind.isRequested)() || (top->*kind.isLoaded)()) return;
  (top->*kind.request)();
  engine::Debug::Log(kind.logTopRequested);
}

void KTAdsManager::RequestTopPriorityInterstitial() { RequestTopPriority(kInterstitial); }
void KTAdsManager::RequestTopPriorityVideoAd() { RequestTopPriority(kVideo); }

void KTAdsManager::LoadSuccess(const AdKind& kind, BasicAdNetwork* network) {
  engine::Debug::Log(kind.logSuccessEntry);
  const std::optional<AdNetworkList>& list = this->*kind.priority;
  if (list && IndexOfKind(*list, network) >= 0) {
    AdNetworkList& queue = this->*kind.queue;
    // The top network's advert always shows first, even when it loaded last.
    if (SameKind(list->front().Get(), network)) {
      queue.emplace(queue.begin(), network);
    } else {
      queue.emplace_back(network);
    }
    engine::Debug::Log(kind.logQueued);
  }
  RequestTopPriority(kind);
}

void KTAdsManager::LoadFailed(const AdKind& kind, BasicAdNetwork* network) {
  engine::Debug::Log(kind.logFailedEntry);
  const std::optional<AdNetworkList>& list = this->*kind.priority;
  if (!list || list->empty() || !IsTheInstance()) return;
  // Fall through to the networks below the failed one; the last one's
  // failure starts again at the top. Never wraps, never waits.
  const int failed = IndexOfKind(*list, network);
  const size_t start = static_cast<size_t>(failed + 1) < list->size() ? static_cast<size_t>(failed + 1) : 0;
  for (size_t i = start; i < list->size(); ++i) {
    BasicAdNetwork* candidate = (*list)[i].Get();
    if (!candidate || (candidate->*kind.isRequested)() || (candidate->*kind.isLoaded)()) continue;
    (candidate->*kind.request)();
    if (kind.logFailedRequested) engine::Debug::Log(kind.logFailedRequested);
    return;
  }
}

void KTAdsManager::InterstitialLoadSuccess(BasicAdNetwork* p_adNetworkImplement) {
  LoadSuccess(kInterstitial, p_adNetworkImplement);
}
void KTAdsManager::InterstitialLoadFailed(BasicAdNetwork* p_adNetworkImplement) {
  LoadFailed(kInterstitial, p_adNetworkImplement);
}
void KTAdsManager::VideoAdLoadSuccess(BasicAdNetwork* p_adNetworkImplement) {
  LoadSuccess(kVideo, p_adNetworkImplement);
}
void KTAdsManager::VideoAdLoadFailed(BasicAdNetwork* p_adNetworkImplement) {
  LoadFailed(kVideo, p_adNetworkImplement);
}

void KTAdsManager::InterstitialCompleted() {
  engine::Debug::Log("KT LOG - InterstitialCompleted");
  RequestTopPriorityInterstitial();
}

void KTAdsManager::VideoAdCompleted(BasicAdNetwork* /*p_adNetworkImplement*/) {
  engine::Debug::Log("KT LOG - VideoAdCompleted");
  RequestTopPriorityVideoAd();
  if (rewardedVideoCompleteAction) {
    // Cleared before it runs, so one watched video pays once even when the
    // reward itself asks for the next video.
    RewardedVideoAction reward = std::move(rewardedVideoCompleteAction);
    rewardedVideoCompleteAction = nullptr;
    reward();
  }
}

void KTAdsManager::ShowInterstitialAd(bool showGameLoader, TapToContinueAction continueAction) {
  engine::Debug::Log("KT LOG - ShowInterstitialAd");
  if (showAds()) {
    DropGone(interstitialQueue);
    if (interstitialQueue.empty()) {
      RequestTopPriorityInterstitial();
    } else if (timeInterstitialShown < 0 ||
               engine::Time::timeAsDouble() - timeInterstitialShown >= kInterstitialInterval - kClockSlack) {
      ShowInterstitialWorker(showGameLoader, std::move(continueAction));
      return;
    }
  }
  if (continueAction && showGameLoader) continueAction();
}

void KTAdsManager::ShowInterstitialWorker(bool showGameLoader, TapToContinueAction continueAction) {
  // Off the queue and on the clock before the continue action can run (it
  // runs at once when no loader opens) and ask for another interstitial.
  const engine::Ref<BasicAdNetwork> network(PopFront(interstitialQueue));
  timeBeforeLastInterstitial = timeInterstitialShown;
  timeInterstitialShown = engine::Time::timeAsDouble();
  if (showGameLoader) ShowGameLoader(std::move(continueAction));
  if (network) network->ShowInterstitialAd();
  RequestTopPriorityInterstitial();
}

void KTAdsManager::InterstitialShowFailed(BasicAdNetwork* p_adNetworkImplement) {
  engine::Debug::Log("KT LOG - InterstitialShowFailed");
  // Not shown: the interval runs from the show before, and an advert the
  // network still holds goes back to the head of the queue.
  timeInterstitialShown = timeBeforeLastInterstitial;
  if (p_adNetworkImplement && p_adNetworkImplement->IsInterstitialLoaded() &&
      IndexOfKind(interstitialQueue, p_adNetworkImplement) < 0) {
    interstitialQueue.emplace(interstitialQueue.begin(), p_adNetworkImplement);
  }
  RequestTopPriorityInterstitial();
}

void KTAdsManager::ShowGameLoader(TapToContinueAction continueAction) {
  GUIManager* gui = GUIManager::Instance();
  if (gui) gui->OpenScreenExplicitly(KTScreenName::GameLoader);
  engine::GameObject* panel = gui ? gui->CURRENTPANEL() : nullptr;
  GameLoader* loader = panel ? panel->GetComponent<GameLoader>() : nullptr;
  if (!loader) {
    // No loader could open (an empty navigation stack, or a scene without
    // one): the step runs now rather than being lost.
    if (continueAction) continueAction();
    return;
  }
  loader->Show(std::move(continueAction));
}

void KTAdsManager::ShowVideoAd(RewardedVideoAction p_rewardedVideoCompleteAction,
                               RewardedVideoAction p_rewardedVideoNotAvailableAction) {
  engine::Debug::Log("KT LOG - ShowVideoAd");
  rewardedVideoCompleteAction = std::move(p_rewardedVideoCompleteAction);
  rewardedVideoNotAvailableAction = std::move(p_rewardedVideoNotAvailableAction);
  if (enableEditorTesting && RunsInAuthoringEditor()) {
    // Stays stored, as on the not-available path.
    if (RewardedVideoAction reward = rewardedVideoCompleteAction) reward();
    return;
  }
  DropGone(videoAdQueue);
  if (!videoAdQueue.empty()) {
    BasicAdNetwork* network = PopFront(videoAdQueue);
    network->ShowVideoAd();
    engine::Debug::Log("KT LOG - VideoShown");
    RequestTopPriorityVideoAd();
    return;
  }
  RequestTopPriorityVideoAd();
  if (RewardedVideoAction notAvailable = rewardedVideoNotAvailableAction) notAvailable();
}

bool KTAdsManager::IsVideoAdAvailable() const {
  return std::any_of(videoAdQueue.begin(), videoAdQueue.end(), [](const auto& n) { return static_cast<bool>(n); });
}

void KTAdsManager::ShowBannerAd() {
  if (bannerImplement) bannerImplement->RequestBanner();
}

void KTAdsManager::HideBannerAd() {
  if (bannerImplement) bannerImplement->DestroyBanner();
}

void KTAdsManager::DestroyBannerAd() {
  if (bannerImplement) bannerImplement->DestroyBanner();
}

}  // namespace game
