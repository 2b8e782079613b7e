/*
 * Builds a paged grid of level buttons from scratch each time the screen is enabled, then turns a
 * click into a selected level and a scene load. The levels list ties it together: it is filled
 * first, the pages are sized from it, and a button's object name holds its index in it. A click
 * and the "let's go" button both store their choice in LevelsManager before LoadGameScene, which
 * goes through an advert when there is an ads manager.
 */
#include "game/screens/Screen_LevelSelect.h"

#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/ads/KTAdsManager.h"
#include "game/data/AppDataManager.h"
#include "game/data/LevelsManager.h"
#include "game/framework/KTSoundManager.h"
#include "game/framework/KTVibrationsManager.h"
#include "game/framework/ButtonFeedback.h"
#include "game/gameplay/GameManager.h"
#include "game/screens/StarHandler.h"
#include "game/screens/TemplateParts.h"
#include "game/screens/TopBar.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Transform;

}  // namespace

void Screen_LevelSelect::DeclareLayout(engine::LayoutBinding<Screen_LevelSelect>& layout) {
  layout.Handler("Button_LetsGoClicked", &Screen_LevelSelect::Button_LetsGoClicked);
  layout.Field("levelPageItem", &Screen_LevelSelect::levelPageItem);
  layout.Field("levelItem", &Screen_LevelSelect::levelItem);
  layout.Field("scrollSnapTemplate", &Screen_LevelSelect::scrollSnapTemplate);
  layout.Field("text_levelsCategory", &Screen_LevelSelect::text_levelsCategory);
  layout.Field("text_unlockedLevel", &Screen_LevelSelect::text_unlockedLevel);
  layout.Field("text_Title", &Screen_LevelSelect::text_Title);
  layout.Field("image_bg", &Screen_LevelSelect::image_bg);
  layout.Field("pageSize", &Screen_LevelSelect::pageSize);
}

void Screen_LevelSelect::Awake() {
  // One step serves every call.
  loadGameScene_ = [] {
    // Captures nothing and reads the scene name when it runs, so a copy held by the ads manager
    // does not depend on this screen still existing.
    if (const AppDataManager* data = AppDataManager::Instance()) engine::SceneManager::LoadScene(data->SCENE_GAMEPLAY);
  };
}

void Screen_LevelSelect::OnEnable() {
  // No step is passed, so nothing waits on this advert, unlike the one in LoadGameScene, which
  // carries the scene load.
  if (KTAdsManager* ads = KTAdsManager::Instance()) ads->ShowInterstitialAd(false, nullptr);
  if (TopBar* bar = TopBar::Instance()) {
    if (engine::Text* title = bar->text_topBarTitle.Get()) title->text(text_Title);
  }
  // Button_LetsGoClicked reads this mode back to find the next level.
  if (AppDataManager* data = AppDataManager::Instance()) data->currentGameMode = LevelType::EASY;
  CreateLevelPages();
  if (engine::Text* category = text_levelsCategory.Get()) category->text("LEVEL SELECTION");
}

void Screen_LevelSelect::ClearContent() {
  if (GameObject* old = scrollSnapObject.Get()) {
    // Out of sight at once: the new view is drawn this frame, the old one
    // would be until the end of it.
    old->SetActive(false);
    engine::Destroy(old);
  }
  // Both references are dropped here, so an early return in CreateLevelPages leaves neither
  // pointing at the old view.
  scrollSnapObject = {};
  contentRoot = {};
}

void Screen_LevelSelect::SelectLevelsList() { StarHandler::SelectModeList(levels); }

void Screen_LevelSelect::CreateLevelPages() {
  ClearContent();
  // Must come before the page count and the buttons, which read this list; a later click indexes
  // into it too.
  SelectLevelsList();
  LevelsManager* manager = LevelsManager::Instance();
  if (!manager) return;

  if (engine::Text* progress = text_unlockedLevel.Get()) {
    // With 20 easy levels and the next one at index 3, the text reads "( 4 / 20 )".
    const int next = manager->GetLevelIndex(manager->GetNextLevel(LevelType::EASY).get()) + 1;
    progress->text("( " + std::to_string(next) + " / " + std::to_string(manager->easyLevels.Count()) + " )");
  }

  if (!scrollSnapTemplate) return;
  GameObject* view = engine::Instantiate(scrollSnapTemplate, transform());
  scrollSnapObject = engine::Ref<GameObject>(view);
  const auto& viewChildren = view->transform()->children();
  if (viewChildren.empty() || viewChildren.front()->children().empty()) {
    engine::Debug::LogError("Level select: the scroll view template has no content area (first child of its first child)");
    return;
  }
  contentRoot = engine::Ref<Transform>(viewChildren.front()->children().front());
  // The later of these two calls wins first place, so under a shared parent the background ends up
  // ahead of the view. Swapping them would reverse that.
  view->transform()->SetAsFirstSibling();
  if (engine::Image* bg = image_bg.Get()) bg->transform()->SetAsFirstSibling();

  // Rounded up so that a partly filled last page still counts: 23 levels at ten a page make 3
  // pages. The cast to double keeps the fraction that an integer division would drop.
  const int pages = static_cast<int>(std::ceil(static_cast<double>(levels.Count()) / pageSize));
  if (pages < 1 || !levelPageItem || !levelItem) return;
  int count = 0;
  for (int p = 1; p <= pages; ++p) {
    GameObject* page = engine::Instantiate(levelPageItem, contentRoot.Get());
    page->name("Page - " + std::to_string(p));
    if (pageSize < 1) continue;
    // Slots 0 to 4 stand in the upper row at x -624, -304, 16, 336 and 656. Slot 5 returns to -624
    // and drops to y -147, so ten slots make two rows of five.
    float x = -624, y = 153;
    // j starts again on each page while count runs on: at ten a page the second page begins with
    // level index 10, and with 23 levels the third page gets three buttons.
    for (int j = 0; j < pageSize && count < levels.Count(); ++j) {
      if (j == 5) x = -624;
      if (j >= 5) y = -147;
      CreateLevelButton(page->transform(), count, x, y);
      x += 320;
      ++count;
    }
  }
}

// Precondition: a levels manager exists and count is a valid index into levels. CreateLevelPages
// checks both before it calls.
GameObject* Screen_LevelSelect::CreateLevelButton(Transform* page, int count, float x, float y) {
  LevelsManager* manager = LevelsManager::Instance();
  // Before the button exists: its stars read it as it becomes active.
  manager->currentLevelNumber = count;
  GameObject* item = engine::Instantiate(levelItem, page);
  item->transform()->localPosition({x, y, 0});
  // This name is data: LevelClicked parses it back into an index, so it has to stay a plain
  // decimal number.
  item->name(std::to_string(count));
  const Level* level = levels[count].get();
  GameObject* timePlate = ChildNamed(item, "image_LevelTimeBg");
  // The time text is expected on the plate's first child. It is written for locked levels as well,
  // whose plate is hidden below.
  if (timePlate && !timePlate->transform()->children().empty()) {
    if (auto* time = timePlate->transform()->children().front()->gameObject()->GetComponent<engine::Text>()) {
      time->text("Time: " + FormatToTimeString(manager->GetLevelTime(level)));
    }
  }
  const bool unlocked = manager->IsLevelUnlocked(level);
  SetActive(ChildNamed(item, "Image_Lock"), !unlocked);
  SetActive(timePlate, unlocked);
  auto* button = item->GetComponent<engine::Button>();
  if (button) button->interactable(unlocked);
  if (GameObject* number = ChildNamed(item, "Text_LevelNumber")) {
    // Players count from 1, while the object's name keeps the index from 0.
    if (auto* text = number->GetComponent<engine::Text>()) text->text(std::to_string(count + 1));
  }
  if (button) {
    engine::Ref<GameObject> self(item);
    button->onClick.AddListener([this, self] {
      // The listener goes through the reference and tests it, so a click does nothing once the
      // button is gone.
      if (const GameObject* clicked = self.Get()) LevelClicked(clicked);
    }, this);
  }
  item->transform()->localScale({1.2f, 1.2f, 0});
  return item;
}

void Screen_LevelSelect::LevelClicked(const GameObject* button) {
  LevelsManager* manager = LevelsManager::Instance();
  if (!manager) return;
  const LevelRef level = levels[std::stoi(button->name())];
  if (!level) return;
  // Stored before LoadGameScene, which may load at once; the gameplay screens read the level from
  // here.
  manager->currentSelectedLevel = level;
  engine::Debug::Log("Current Level=" + level->levelTemplate);
  ButtonFeedback::Play();
  LoadGameScene();
}

void Screen_LevelSelect::Button_LetsGoClicked() {
  LevelsManager* manager = LevelsManager::Instance();
  const AppDataManager* data = AppDataManager::Instance();
  if (!manager || !data) return;
  // The level comes from the manager's progress and not from a button, so this works even when no
  // pages were built.
  manager->currentSelectedLevel = manager->GetNextLevel(data->currentGameMode);
  LoadGameScene();
  if (KTSoundManager* sound = KTSoundManager::Instance()) sound->Play(SoundType::LetsGo);
  KTVibrationsManager::MediumImpact();
}

void Screen_LevelSelect::LoadGameScene() {
  if (KTAdsManager* ads = KTAdsManager::Instance()) {
    // The step was set in Awake and is passed on as it is; the manager then decides when the scene
    // loads. The direct call below serves a scene without that manager.
    ads->ShowInterstitialAd(true, loadGameScene_);
  } else {
    loadGameScene_();
  }
}

// Shares the run's formatter, so times here read the same as on the HUD and the fail screen.
std::string Screen_LevelSelect::FormatToTimeString(float timer) { return GameManager::FormatToTimeString(timer); }

}  // namespace game
