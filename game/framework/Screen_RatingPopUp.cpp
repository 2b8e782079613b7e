/*
 * Runs one rating from showing to answer. Show stores the identifier and resets the rating, a star
 * press records the number and repaints the row, and Submit compares that number with the
 * threshold. Both closing buttons leave through the screen manager's Back, so the pop-up has to be
 * on top of the stack when they are pressed.
 */
#include "game/framework/Screen_RatingPopUp.h"

#include <cstdio>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "game/framework/ButtonFeedback.h"
#include "game/framework/GUIManager.h"

namespace game {
namespace {
constexpr int kGoodRating = 4;

// Back pops whatever is on top, not this pop-up in particular.
void Close() {
  if (GUIManager* gui = GUIManager::Instance()) gui->Back();
}
}  // namespace

std::string Screen_RatingPopUp::StoreURL(const std::string& bundleID) {
  // Identifiers are normally [A-Za-z0-9._]; escape anything else rather
  // than let it change the address.
  std::string url = "market://details?id=";
  for (unsigned char c : bundleID) {
    // Plain ASCII ranges keep the test independent of the locale, and every byte of a multi-byte
    // character is escaped.
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '.' || c == '_' || c == '~';
    if (unreserved) {
      url += static_cast<char>(c);
    } else {
      // Room for the percent sign, two hex digits and the terminator: a space, 0x20, becomes
      // "%20". The byte must be unsigned, or values above 0x7F could print as longer negative
      // numbers.
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      url += escaped;
    }
  }
  return url;
}

void Screen_RatingPopUp::DeclareLayout(engine::LayoutBinding<Screen_RatingPopUp>& layout) {
  // These strings are the names the layout data uses, so renaming one here means renaming it
  // there.
  layout.Handler("Button_StarClicked", &Screen_RatingPopUp::Button_StarClicked);
  layout.Handler("Button_NotNowClicked", &Screen_RatingPopUp::Button_NotNowClicked);
  layout.Handler("Button_SubmitClicked", &Screen_RatingPopUp::Button_SubmitClicked);
  layout.Field("stars", &Screen_RatingPopUp::stars);
  layout.Field("starEmpty", &Screen_RatingPopUp::starEmpty);
  layout.Field("starFull", &Screen_RatingPopUp::starFull);
}

void Screen_RatingPopUp::Show(const std::string& pbundleID) {
  bundleID_ = pbundleID;
  // Stars pressed at an earlier showing are not a rating now.
  starsGiven_ = 0;
  Clear();
}

// Repaints only; the recorded rating stays, and Show resets it separately.
void Screen_RatingPopUp::Clear() {
  for (const auto& star : stars) {
    if (star) star->sprite(starEmpty);
  }
}

void Screen_RatingPopUp::Button_StarClicked(int starNumber) {
  // Emptying the row first lets a lower choice replace a higher one: after star 4, star 2 leaves
  // images 0 and 1 full. The loop also stops at the end of the list if the number is larger.
  Clear();
  for (int i = 0; i < starNumber && i < static_cast<int>(stars.size()); ++i) {
    if (const auto& star = stars[static_cast<size_t>(i)]) star->sprite(starFull);
  }
  starsGiven_ = starNumber;
  ButtonFeedback::Play();
}

void Screen_RatingPopUp::Button_NotNowClicked() {
  Close();
  ButtonFeedback::Play();
}

void Screen_RatingPopUp::Button_SubmitClicked() {
  Close();
  // With no star pressed the rating is still 0, so Submit just closes.
  if (starsGiven_ >= kGoodRating) {
    if (bundleID_.empty()) {
      engine::Debug::LogWarning("Rating pop-up: no application identifier to rate; the store page is not opened");
    } else {
      engine::Application::OpenURL(StoreURL(bundleID_));
    }
  }
  ButtonFeedback::Play();
}

}  // namespace game
