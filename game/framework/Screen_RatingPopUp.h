#pragma once
// The rate-the-game pop-up (screen RatingPopUp). The player presses a star,
// then Submit or Not now; four stars or more on Submit open the game's page
// in the store app, anything less only closes the pop-up. Each showing
// starts with every star empty.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutBinding.h"

namespace game {

class Screen_RatingPopUp : public engine::Behaviour {
 public:
  // Star images in order, star 1 first.
  std::vector<engine::Ref<engine::Image>> stars;
  std::shared_ptr<engine::Sprite> starEmpty;
  std::shared_ptr<engine::Sprite> starFull;

  // Remembers the application identifier to rate and starts with no stars.
  void Show(const std::string& pbundleID);
  void Clear();

  // Bound to the star buttons, each passing its number from 1 upwards.
  void Button_StarClicked(int starNumber);
  void Button_NotNowClicked();
  void Button_SubmitClicked();

  int starsGiven() const { return starsGiven_; }
  const std::string& bundleID() const { return bundleID_; }
  // The store page of an application identifier (escaped for a URL query).
  static std::string StoreURL(const std::string& bundleID);

  // What its layout binds and fills.
  static void DeclareLayout(engine::LayoutBinding<Screen_RatingPopUp>& layout);

 private:
  int starsGiven_ = 0;
  std::string bundleID_;
};

}  // namespace game
