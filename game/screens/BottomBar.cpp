/*
 * Runs the bar's two buttons: one opens the settings screen through GUIManager, the other builds
 * an escaped store query from publisherName and opens it as a URL. The layout reaches the handlers
 * and the publisher setting by the names registered in DeclareLayout.
 */
#include "game/screens/BottomBar.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "game/framework/ButtonFeedback.h"
#include "game/framework/GUIManager.h"

namespace game {

void BottomBar::DeclareLayout(engine::LayoutBinding<BottomBar>& layout) {
  layout.Handler("Button_SettingsClicked", &BottomBar::Button_SettingsClicked);
  layout.Handler("Button_MoreGameClicked", &BottomBar::Button_MoreGameClicked);
  layout.Field("publisherName", &BottomBar::publisherName);
}

void BottomBar::Awake() {
  if (!engine::ClaimSingleInstance(instance_, this)) enabled(false);
}

void BottomBar::Show() { gameObject()->SetActive(true); }
void BottomBar::Hide() { gameObject()->SetActive(false); }

void BottomBar::Button_SettingsClicked() {
  if (GUIManager* gui = GUIManager::Instance()) gui->OpenScreenExplicitly(KTScreenName::Settings);
  ButtonFeedback::Play();
}

void BottomBar::Button_MoreGameClicked() {
  ButtonFeedback::Play();
  engine::Application::OpenURL(MoreGamesUrl(publisherName));
}

std::string BottomBar::MoreGamesUrl(const std::string& publisher) {
  // The name is a setting, so it may hold anything: escape all but the
  // unreserved characters, so it can only ever be the search words.
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "market://search?q=pub:";
  // The byte must be unsigned: above 127 a signed char would be negative and index outside kHex.
  for (const unsigned char c : publisher) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '_' || c == '.' || c == '~';
    if (plain) {
      url += static_cast<char>(c);
    } else {
      url += '%';
      // High four bits first, then the low four: a space (32) becomes %20 and an ampersand (38)
      // becomes %26. A character of several bytes is escaped byte by byte.
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

}  // namespace game
