/*
 * Build() registers a "Menu" scene and loads it; the scene function creates the objects in a fixed
 * order and leaves raw pointers to them in the fixture's fields. A derived test sets its inputs
 * (easyCount, vehicleList, avatarList, panels) before Build(), because the scene function reads
 * them as it runs. After Build() the test moves between screens through GUIManager and reads what
 * the top bar and the current screen show. The asset root is switched for the lifetime of the
 * fixture.
 */
#pragma once
// A small menu scene for the screens' tests: the data managers with tiny
// catalogues, a fake ad network on the ads manager, the screen manager, a
// canvas with a main screen, and a top bar whose fields are plain widgets.
// Each test adds the screens it needs through `panels`, which runs inside
// the scene's construction, so their fields are set before any callback.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../ads/FakeAdNetwork.h"
#include "../data/DataFixtures.h"
#include "GameWorld.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/platform/RecordingHaptics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/KTAdsManager.h"
#include "game/data/AppDataManager.h"
#include "game/data/AvatarManager.h"
#include "game/data/LevelsManager.h"
#include "game/data/VehiclesManager.h"
#include "engine/audio/AudioSource.h"
#include "game/framework/GUIManager.h"
#include "game/framework/KTMusicManager.h"
#include "game/framework/KTSoundManager.h"
#include "game/framework/KTScreen.h"
#include "game/screens/Screen_GameLoader.h"
#include "game/screens/TopBar.h"

class MenuWorld : public GameWorldTest {
 public:
  // Public and static, so free functions that build templates can call it without a fixture.
  static engine::GameObject* Element(const std::string& name, engine::Transform* parent = nullptr) {
    return engine::GameObject::CreateWith<engine::RectTransform>(name, parent);
  }

 protected:
  using Buy = game::UserAvatar::BuyType;

  // The old root is saved in the initializer list, before the body replaces it, so the destructor
  // can put it back for the next test.
  MenuWorld() : previousRoot_(engine::Resources::Root()) { engine::Resources::SetRoot(NITRO_SOURCE_ASSETS); }
  ~MenuWorld() override { engine::Resources::SetRoot(previousRoot_); }

  // Builds and loads the scene, then runs its first frame.
  void Build() {
    LoadShippedLayouts();
    // The function captures `this` and reads the fields when the scene loads, so a value changed
    // after construction but before Build() still counts.
    world.RegisterScene("Menu", [this] {
      using namespace game;
      using engine::GameObject;
      data = GameObject::Create("AppDataManager")->AddComponent<AppDataManager>();
      // The locals sound, music and ads hide the fields of the same names, which is why the fields
      // are set through `this->`.
      GameObject* sound = GameObject::Create("KTSoundManager");
      sound->AddComponent<engine::AudioSource>()->playOnAwake = false;
      this->sound = sound->AddComponent<KTSoundManager>();
      GameObject* music = GameObject::Create("KTMusicManager");
      this->music = music->AddComponent<KTMusicManager>();
      music->AddComponent<engine::AudioSource>(nullptr, /*playOnAwake=*/true, /*loop=*/true);
      levels = GameObject::Create("LevelsManager")->AddComponent<LevelsManager>();
      // The lists differ in length (12 by default, 3 and 2), so a count tells which one a screen
      // used.
      levels->easyLevels = datatest::Levels(LevelType::EASY, easyCount);
      levels->hardLevels = datatest::Levels(LevelType::HARD, 3);
      levels->freeLevels = datatest::Levels(LevelType::FREE, 2);
      vehicles = GameObject::Create("VehiclesManager")->AddComponent<VehiclesManager>();
      vehicles->vehicleList = vehicleList;
      avatars = GameObject::Create("AvatarManager")->AddComponent<AvatarManager>();
      avatars->avatars = avatarList;

      GameObject* ads = GameObject::Create("KTAdsManager");
      this->ads = ads->AddComponent<KTAdsManager>();
      network = ads->AddComponent<TopNetwork>();
      // One fake network serves both lists, so a test steers interstitials and videos through
      // `network`.
      this->ads->interstitialImplementsPrioritized = KTAdsManager::AdNetworkList{network};
      this->ads->videoAdImplementsPrioritized = KTAdsManager::AdNetworkList{network};

      // Panel() and BuildTopBar() parent their objects to `canvas`, so it has to exist before they
      // run.
      canvas = GameObject::Create("Canvas");
      canvas->AddComponent<engine::Canvas>();
      mainPanel = Panel("MainMenu", KTScreenName::Main, /*first=*/true);
      BuildTopBar();
      engine::LayoutLibrary::Build("Common/Screen_GameLoader", canvas->transform());
      if (panels) panels(canvas->transform());
      // Created last, when the main screen, the loader and the test's own panels are already on
      // the canvas.
      GameObject::Create("GUIManager")->AddComponent<GUIManager>();
    });
    world.LoadScene("Menu");
    // LoadScene() leaves the switch pending; the flush carries it out now, so the fields are
    // filled when Build() returns.
    world.FlushSceneLoad();
    Frames(1);
  }

  // Needs `canvas`, so call it from `panels` or later. Unless `first` is set, the panel comes back
  // inactive, and the caller adds its own behaviour to it in that state.
  engine::GameObject* Panel(const std::string& name, game::KTScreenName screenName, bool first = false,
                            bool fullScreen = true) {
    engine::GameObject* panel = engine::GameObject::CreateWith<engine::RectTransform>(name, canvas->transform());
    auto* screen = panel->AddComponent<game::KTScreen>();
    screen->screenName = screenName;
    screen->fullScreen = fullScreen;
    screen->firstScreen = first;
    // As authored: only the first screen starts out shown.
    panel->SetActive(first);
    return panel;
  }
  // A widget of type T on a new child of `parent`.
  template <typename T>
  static T* Widget(const std::string& name, engine::Transform* parent) {
    // Returns the component, not the object, so the result can go straight into RefTo().
    return engine::GameObject::CreateWith<engine::RectTransform>(name, parent)->AddComponent<T>();
  }
  template <typename T>
  static engine::Ref<T> RefTo(T* t) {
    return engine::Ref<T>(t);
  }

  void BuildTopBar() {
    engine::GameObject* bar = engine::GameObject::CreateWith<engine::RectTransform>("TopBar", canvas->transform());
    topBar = bar->AddComponent<game::TopBar>();
    topBar->text_topBarTitle = RefTo(Widget<engine::Text>("Title", bar->transform()));
    topBar->text_freeCurrencyReward = RefTo(Widget<engine::Text>("Reward", bar->transform()));
    topBar->Image_AvatarButton = RefTo(Widget<engine::Image>("Button_Avatar", bar->transform()));
    topBar->text_coins = RefTo(Widget<engine::Text>("Coins", bar->transform()));
    // This field refers to a GameObject, so a bare child without a Button is enough to check
    // whether it is shown.
    topBar->buttonBack = engine::Ref<engine::GameObject>(engine::GameObject::CreateWith<engine::RectTransform>(
        "Button_Back", bar->transform()));
  }

  // Reads the label and not the stored coins, so a test sees what the bar really displays.
  std::string CoinsText() const { return topBar->text_coins->text(); }
  std::string Title() const { return topBar->text_topBarTitle->text(); }
  static game::KTScreenName Current() { return game::GUIManager::Instance()->CURRENTSCREENNAME(); }
  // A video loaded on the fake network and queued by the manager.
  void VideoReady() {
    // Call after Build(). The wait comes before the answer, so that there is a request to answer.
    Seconds(1.05);  // the manager's first requests
    network->VideoLoads(true);
  }

  int easyCount = 12;
  game::VehicleList vehicleList = datatest::Vehicles(3);
  // SOFT and HARD each have an entry whose last value is 0 and one where it is not.
  std::vector<game::UserAvatar> avatarList = {{0, Buy::SOFT, 0}, {1, Buy::SOFT, 300}, {2, Buy::WATCH, 0},
                                              {3, Buy::HARD, 50}, {4, Buy::HARD, 0}};
  // May stay empty: Build() checks it before the call, and the scene then has just the main screen
  // and the loader.
  std::function<void(engine::Transform* canvas)> panels;

  RecordingHaptics* haptics = RecordingHaptics::Install();
  // These pointers are null until the scene function has run, and the fixture never deletes them.
  engine::GameObject* canvas = nullptr;
  engine::GameObject* mainPanel = nullptr;
  game::AppDataManager* data = nullptr;
  game::KTSoundManager* sound = nullptr;
  game::KTMusicManager* music = nullptr;
  game::LevelsManager* levels = nullptr;
  game::VehiclesManager* vehicles = nullptr;
  game::AvatarManager* avatars = nullptr;
  game::KTAdsManager* ads = nullptr;
  TopNetwork* network = nullptr;
  game::TopBar* topBar = nullptr;

 private:
  std::filesystem::path previousRoot_;
};
