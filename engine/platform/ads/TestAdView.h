#pragma once
// The test adverts the simulated networks show, drawn over everything on a
// canvas of their own that survives scene loads: one full-screen advert at a
// time (an interstitial whose close button appears after a few seconds of
// real time, or a rewarded video with a progress bar that pays when it has
// run to its end and can be closed early for nothing) and the banners of the
// ad-unit network as strips at their positions.
//
// The clocks are real time, so a paused game does not hold an advert up.
// Scripts and tests close the advert through Close(), as the close button
// does.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Image;
class Text;

class TestAdView : public Behaviour {
 public:
  enum class Kind { None, Interstitial, Rewarded };
  struct Advert {
    Kind kind = Kind::Interstitial;
    std::string network;  // shown on the advert
    std::string name;     // its ad-unit ID or placement
    bool testMode = true;
    double closableAfter = 0;  // real seconds before the close button shows
    double length = 0;         // rewarded: real seconds until it pays
    std::function<void()> onRewarded;
    // Runs once when the advert is closed; true when it was watched to the end.
    std::function<void(bool watchedToEnd)> onClosed;
  };

  // False, and nothing changes, while another advert is shown.
  bool Open(Advert advert);
  Kind shown() const { return advert_.kind; }
  const Advert& advert() const { return advert_; }
  double elapsed() const;
  // Of a rewarded video, 0 to 1.
  double progress() const;
  bool rewardEarned() const { return rewardEarned_; }
  // Real seconds until the close button shows; 0 when it does.
  double closableIn() const;
  bool CanClose() const { return shown() != Kind::None && closableIn() <= 0; }
  // Presses the close button; false when no advert shows or it offers none yet.
  bool Close();

 protected:
  void Awake() override;
  void Update() override;

 private:
  static Advert None() {
    Advert a;
    a.kind = Kind::None;
    return a;
  }
  double Now() const;
  void PayWhenWatched();
  void BuildLayout();
  // Brings the drawn advert and banners in line with the state.
  void Refresh();
  void RefreshBanners();

  Advert advert_ = None();
  double openedAt_ = 0;
  bool rewardEarned_ = false;

  Ref<GameObject> screen_;
  Ref<Text> title_;
  Ref<Text> detail_;
  Ref<Text> countdown_;
  Ref<GameObject> progressBar_;
  Ref<Image> progressFill_;
  Ref<GameObject> closeButton_;
  std::vector<Ref<GameObject>> bannerStrips_;
};

}  // namespace engine
