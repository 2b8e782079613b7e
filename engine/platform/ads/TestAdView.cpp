/*
 * Runs and draws one full-screen test advert, plus a strip for each visible banner. Open stores
 * the advert and its start time, Update pays a watched video and redraws, and Close takes the
 * advert out and reports how it ended. The advert's kind is the state: None means nothing is
 * showing, and the time left, the progress and the close button are all worked out from openedAt_
 * and the present time instead of being counted down. Refresh leaves the full-screen part alone
 * until Awake has built it.
 */
#include "engine/platform/ads/TestAdView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/ads/AdSimulator.h"
#include "engine/platform/ads/AdUnitSdk.h"
#include "engine/platform/ads/BannerView.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {
// Frame clocks add up 1/60 s steps; a few ulps short of a whole second still count.
constexpr double kSlack = 1e-9;
// Above every canvas the game makes.
constexpr int kSortOrder = 30000;
// Density-independent pixels of a landscape phone (about 800 dp wide) in
// reference canvas units.
constexpr float kDpToCanvas = 2.4f;

struct Placement {
  Vector2 anchorMin;
  Vector2 anchorMax;
  Vector2 pivot;
};

RectTransform* Element(const std::string& name, Transform* parent, const Placement& p, Vector2 size, Vector2 position) {
  GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
  // The cast relies on CreateWith having made a RectTransform the object's transform.
  auto* rect = static_cast<RectTransform*>(go->transform());
  rect->anchorMin(p.anchorMin);
  rect->anchorMax(p.anchorMax);
  rect->pivot(p.pivot);
  rect->sizeDelta(size);
  rect->anchoredPosition(position);
  return rect;
}

Placement Centred() { return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}}; }
Placement Stretched() { return {{0, 0}, {1, 1}, {0.5f, 0.5f}}; }

Placement BannerPlacement(AdPosition position) {
  // One point serves as both anchors and the pivot, so at zero offset the strip's own corner or
  // edge sits on the screen's: TopRight gives {1, 1} three times and the strip lies fully inside.
  Vector2 a{0.5f, 0.5f};
  switch (position) {
    case AdPosition::Top: a = {0.5f, 1}; break;
    case AdPosition::Bottom: a = {0.5f, 0}; break;
    case AdPosition::TopLeft: a = {0, 1}; break;
    case AdPosition::TopRight: a = {1, 1}; break;
    case AdPosition::BottomLeft: a = {0, 0}; break;
    case AdPosition::BottomRight: a = {1, 0}; break;
    case AdPosition::Center: break;
  }
  return {a, a, a};
}

Text* Label(const std::string& name, Transform* parent, Vector2 size, Vector2 position, int fontSize) {
  RectTransform* rect = Element(name, parent, Centred(), size, position);
  auto* text = rect->gameObject()->AddComponent<Text>();
  text->fontSize = fontSize;
  text->alignment = TextAnchor::MiddleCenter;
  text->horizontalOverflow = HorizontalWrapMode::Wrap;
  // Labels take no touches, so the cross drawn on the close button leaves the press to the button.
  text->raycastTarget = false;
  return text;
}

// Rounds up, so a countdown does not show 0 while time is left: 2.3 gives "3". The slack keeps
// 2.0000000001 at "2" instead of jumping to "3".
std::string Seconds(double s) { return std::to_string(static_cast<int>(std::ceil(s - kSlack))); }

}  // namespace

double TestAdView::Now() const { return World::Current().time().realtimeSinceStartup; }

void TestAdView::Awake() { BuildLayout(); }

void TestAdView::BuildLayout() {
  auto* canvas = gameObject()->AddComponent<Canvas>();
  canvas->sortOrder = kSortOrder;
  // Dark, and it takes every touch: nothing beneath reacts while it shows.
  RectTransform* screen = Element("TestAdScreen", transform(), Stretched(), {0, 0}, {0, 0});
  screen->gameObject()->AddComponent<Image>()->color = Color(0.05f, 0.06f, 0.09f, 0.96f);
  screen_ = Ref<GameObject>(screen->gameObject());
  title_ = Ref<Text>(Label("Text_AdTitle", screen, {1600, 160}, {0, 180}, 96));
  detail_ = Ref<Text>(Label("Text_AdDetail", screen, {1600, 90}, {0, 40}, 48));
  countdown_ = Ref<Text>(Label("Text_AdCountdown", screen, {1600, 90}, {0, -260}, 48));

  RectTransform* bar = Element("ProgressBar", screen, Centred(), {1200, 40}, {0, -160});
  bar->gameObject()->AddComponent<Image>()->color = Color(0.25f, 0.27f, 0.32f);
  progressBar_ = Ref<GameObject>(bar->gameObject());
  RectTransform* fill = Element("ProgressFill", bar, Stretched(), {0, 0}, {0, 0});
  auto* fillImage = fill->gameObject()->AddComponent<Image>();
  fillImage->color = Color(0.3f, 0.8f, 0.35f);
  fillImage->type = Image::Type::Filled;
  fillImage->fillMethod = Image::FillMethod::Horizontal;
  fillImage->raycastTarget = false;
  progressFill_ = Ref<Image>(fillImage);

  // Anchor and pivot are both the top right corner, so the offset leaves a gap of 40 units to each
  // edge.
  RectTransform* close = Element("Button_CloseAd", screen, {{1, 1}, {1, 1}, {1, 1}}, {140, 140}, {-40, -40});
  close->gameObject()->AddComponent<Image>()->color = Color(0.85f, 0.85f, 0.88f);
  close->gameObject()->AddComponent<Button>()->onClick.AddListener([this] { Close(); }, this);
  Text* cross = Label("Text_Close", close, {140, 140}, {0, 0}, 80);
  cross->text("X");
  cross->color = Color(0.1f, 0.1f, 0.12f);
  closeButton_ = Ref<GameObject>(close->gameObject());
  // With no advert open, this hides the screen just built.
  Refresh();
}

bool TestAdView::Open(Advert advert) {
  // An advert of kind None is refused as well, since it could not be told from nothing being
  // shown.
  if (shown() != Kind::None || advert.kind == Kind::None) return false;
  advert_ = std::move(advert);
  openedAt_ = Now();
  // Cleared here and not in Close, so rewardEarned() still answers for the last advert after it
  // has closed.
  rewardEarned_ = false;
  Debug::Log(std::string("Test advert shown: ") + (advert_.kind == Kind::Rewarded ? "rewarded video" : "interstitial") +
             " '" + advert_.name + "' of the " + advert_.network);
  Refresh();
  return true;
}

double TestAdView::elapsed() const { return shown() == Kind::None ? 0 : Now() - openedAt_; }

double TestAdView::progress() const {
  if (shown() != Kind::Rewarded) return 0;
  // A video without a length counts as finished at once, which also avoids dividing by zero.
  if (advert_.length <= 0) return 1;
  return std::clamp(elapsed() / advert_.length, 0.0, 1.0);
}

double TestAdView::closableIn() const {
  if (shown() == Kind::None) return 0;
  const double left = advert_.closableAfter - elapsed();
  // A remainder within the slack becomes exactly 0, the value CanClose tests for: closable after 5
  // s, the button is ready at 4.9999999999 s, while at 3.2 s there are 1.8 s left.
  return left <= kSlack ? 0 : left;
}

void TestAdView::PayWhenWatched() {
  // The flag is raised before the callback and checked here, so a video pays once however many
  // frames it stays open after its end.
  if (shown() != Kind::Rewarded || rewardEarned_ || elapsed() + kSlack < advert_.length) return;
  rewardEarned_ = true;
  if (advert_.onRewarded) advert_.onRewarded();
}

bool TestAdView::Close() {
  if (!CanClose()) return false;
  PayWhenWatched();  // a close in the very frame the video ends still pays
  // The advert is moved out and the state set to None before onClosed runs, so the callback finds
  // the view free to open another advert, and the function being run does not live in the member
  // that Open overwrites.
  Advert closed = std::move(advert_);
  advert_ = None();
  // An interstitial cannot be skipped and always counts as watched; a rewarded video does only if
  // it has paid.
  const bool watched = closed.kind != Kind::Rewarded || rewardEarned_;
  Debug::Log(std::string("Test advert closed: '") + closed.name + "'" +
             (closed.kind == Kind::Rewarded ? (watched ? ", watched to the end" : ", skipped") : ""));
  Refresh();
  if (closed.onClosed) closed.onClosed(watched);
  return true;
}

void TestAdView::Update() {
  // Paying comes first so that this frame's text already says the reward is earned.
  PayWhenWatched();
  Refresh();
}

void TestAdView::Refresh() {
  // Before the early returns, because banners are drawn whether or not a full-screen advert shows.
  RefreshBanners();
  if (!screen_) return;
  const bool showing = shown() != Kind::None;
  if (screen_->activeSelf() != showing) screen_->SetActive(showing);
  if (!showing) return;
  const bool rewarded = shown() == Kind::Rewarded;
  title_->text(std::string(advert_.testMode ? "Test Ad" : "Advert") + " - " +
               (rewarded ? "Rewarded video" : "Interstitial"));
  detail_->text("'" + advert_.name + "' of the " + advert_.network);
  progressBar_->SetActive(rewarded);
  progressFill_->fillAmount(static_cast<float>(progress()));
  if (rewarded) {
    countdown_->text(rewardEarned_ ? "Reward earned" : "Reward in " + Seconds(advert_.length - elapsed()) + " s");
  } else {
    countdown_->text(CanClose() ? "" : "Close in " + Seconds(closableIn()) + " s");
  }
  const bool closable = CanClose();
  if (closeButton_->activeSelf() != closable) closeButton_->SetActive(closable);
}

void TestAdView::RefreshBanners() {
  std::vector<std::shared_ptr<BannerView>> visible;
  for (auto& banner : AdSimulator::Current().adUnits().banners()) {
    if (banner->IsVisible()) visible.push_back(std::move(banner));
  }
  // Drops strips whose object is gone, so that the loop below does not get a null from Get().
  std::erase_if(bannerStrips_, [](const Ref<GameObject>& s) { return !s; });
  // Strips are reused and only added when there are too few. If two banners were visible and now
  // one is, the second strip is hidden below and kept for later.
  while (bannerStrips_.size() < visible.size()) {
    RectTransform* strip = Element("TestBanner", transform(), Centred(), {0, 0}, {0, 0});
    auto* image = strip->gameObject()->AddComponent<Image>();
    image->color = Color(0.95f, 0.8f, 0.2f);
    // A test strip: taps go through to the game.
    image->raycastTarget = false;
    Label("Text_Banner", strip, {760, 110}, {0, 0}, 40)->color = Color(0.1f, 0.1f, 0.12f);
    bannerStrips_.emplace_back(strip->gameObject());
  }
  for (size_t i = 0; i < bannerStrips_.size(); ++i) {
    GameObject* strip = bannerStrips_[i].Get();
    const bool used = i < visible.size();
    if (strip->activeSelf() != used) strip->SetActive(used);
    if (!used) continue;
    const BannerView& banner = *visible[i];
    auto* rect = static_cast<RectTransform*>(strip->transform());
    // Placed anew on each refresh, because strip i may stand for a different banner than it did
    // last frame.
    const Placement p = BannerPlacement(banner.position());
    rect->anchorMin(p.anchorMin);
    rect->anchorMax(p.anchorMax);
    rect->pivot(p.pivot);
    rect->anchoredPosition({0, 0});
    // A 320 by 50 banner becomes 768 by 120 canvas units, which leaves room for the 760 by 110
    // label.
    rect->sizeDelta({static_cast<float>(banner.size().width) * kDpToCanvas,
                     static_cast<float>(banner.size().height) * kDpToCanvas});
    Text* label = strip->GetComponentInChildren<Text>();
    // The text is set only when it differs, so an unchanged banner does not touch its label each
    // frame.
    if (std::string wanted = "Test banner '" + banner.adUnitId() + "'"; label->text() != wanted) {
      label->text(std::move(wanted));
    }
  }
}

}  // namespace engine
