#pragma once
// The bar below the menu screens (and the gameplay scene's own copy): the
// settings button and the link to the publisher's other games in the store.
// One per scene, reached through Instance(); a second one removes itself.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/LayoutBinding.h"

namespace game {

class BottomBar : public engine::Behaviour {
 public:
  // What its layout file may fill and bind.
  static void DeclareLayout(engine::LayoutBinding<BottomBar>& layout);

  static BottomBar* Instance() { return instance_.Get(); }

  // Whose apps the more-games link searches the store for.
  std::string publisherName = "Nitro Ramps Games";

  void Show();
  void Hide();
  void Button_SettingsClicked();
  // Feedback, then the store's search for the publisher's apps.
  void Button_MoreGameClicked();

  // "market://search?q=pub:" + the name, the name escaped for a URL query.
  static std::string MoreGamesUrl(const std::string& publisher);

 protected:
  void Awake() override;

 private:
  static inline engine::Ref<BottomBar> instance_;
};

}  // namespace game
