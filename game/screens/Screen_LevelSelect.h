#pragma once
// The level select: the Easy ladder as pages of level buttons in a paged,
// snapping scroll view, rebuilt each time the screen opens. A button shows
// the level's number, best time and stars, or a lock; tapping an unlocked
// one (or LET'S GO, for the next level in line) picks the level and loads
// the gameplay scene through an interstitial and the game loader.
//
// Each button is named after its index in the list ("0", "1", ...) and its
// click reads the index back from that name.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/ui/LayoutBinding.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/TapToContinueAction.h"
#include "game/data/LevelsList.h"

namespace game {

class Screen_LevelSelect : public engine::Behaviour {
 public:
  // What its layout file may fill and bind.
  static void DeclareLayout(engine::LayoutBinding<Screen_LevelSelect>& layout);

  engine::Prefab levelPageItem;
  // Children found by name: "image_LevelTimeBg" (its first child holds the
  // time), "Image_Lock", "Text_LevelNumber"; a Button and a StarHandler on
  // the item itself.
  engine::Prefab levelItem;
  LevelsList levels;
  // Its content area is the first child of its first child.
  engine::Prefab scrollSnapTemplate;
  engine::Ref<engine::Transform> contentRoot;
  engine::Ref<engine::GameObject> scrollSnapObject;
  engine::Ref<engine::Text> text_levelsCategory;
  engine::Ref<engine::Text> text_unlockedLevel;
  std::string text_Title = "SELECT LEVEL";
  engine::Ref<engine::Image> image_bg;
  int pageSize = 5;

  void CreateLevelPages();
  void ClearContent();
  void SelectLevelsList();
  void Button_LetsGoClicked();
  void LoadGameScene();
  static std::string FormatToTimeString(float timer);

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  engine::GameObject* CreateLevelButton(engine::Transform* page, int count, float x, float y);
  void LevelClicked(const engine::GameObject* button);

  TapToContinueAction loadGameScene_;
};

}  // namespace game
