/*
 * Ties the component names and fields that layout files may use to C++ types, then has the layout
 * library load the files. A custom field works in two steps: its parser checks the JSON value and
 * hands back a setter, and the setter later puts the value on the component being built. Load must
 * register the bindings before the files are read. ReloadActiveScene reads the layouts again in a
 * running game and swaps the scene's live panels for newly built ones.
 */
#include "game/content/GameLayouts.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/resources/Resources.h"
#include "engine/core/World.h"
#include "engine/layout/LayoutBinding.h"
#include "engine/layout/LayoutLibrary.h"
#include "engine/layout/LayoutPanel.h"
#include "engine/resources/Resources.h"
#include "engine/vehicle/Joystick.h"
#include "engine/vehicle/MobileControls.h"
#include "engine/vehicle/PedalControl.h"
#include "engine/vehicle/SteeringWheel.h"
#include "game/framework/GUIManager.h"
#include "game/framework/KTScreen.h"
#include "game/framework/Screen_RatingPopUp.h"
#include "game/gameplay/Booster.h"
#include "game/gameplay/BrakeController.h"
#include "game/gameplay/DragArea.h"
#include "game/screens/BottomBar.h"
#include "game/screens/ScreenOpener.h"
#include "game/screens/Screen_GameLoader.h"
#include "game/screens/Screen_GameplayHUD.h"
#include "game/screens/Screen_Garage.h"
#include "game/screens/Screen_HudStart.h"
#include "game/screens/Screen_LevelFailed.h"
#include "game/screens/Screen_LevelSelect.h"
#include "game/screens/Screen_LevelWin.h"
#include "game/screens/Screen_Main.h"
#include "game/screens/Screen_ModeSelect.h"
#include "game/screens/Screen_Pause.h"
#include "game/screens/Screen_Revive.h"
#include "game/screens/Screen_Settings.h"
#include "game/screens/StarHandler.h"
#include "game/screens/TopBar.h"
#include "game/screens/UI_AvatarSelection.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;

// A KTScreenName field, written by its name ("Garage").
template <typename T>
void ScreenNameField(engine::LayoutBinding<T>& binding, KTScreenName T::*member) {
  // The member pointer is captured by value, so one parser serves any component type with such a
  // field. The JSON key is "screenName" whatever the member is called.
  binding.Custom("screenName", [member](const Json& v, engine::LayoutFieldContext& c,
                                        std::function<void(T&, const engine::LayoutBuild&)>& out) {
    KTScreenName name{};
    // The type test has to come first: get<std::string>() throws on a JSON value that is not a
    // string.
    if (!v.is_string() || !ParseKTScreenName(v.get<std::string>(), name)) {
      return c.Fail("expected a screen name (Main, Garage, ..., RatingPopUp, GameLoader)");
    }
    // Captures the parsed name by value, because the local is gone by the time the setter runs.
    out = [member, name](T& s, const engine::LayoutBuild&) { s.*member = name; };
    return true;
  });
}

void RegisterScreenMark() {
  auto mark = engine::RegisterLayoutComponent<KTScreen>("KTScreen");
  ScreenNameField(mark, &KTScreen::screenName);
  mark.Field("fullScreen", &KTScreen::fullScreen);
  mark.Field("firstScreen", &KTScreen::firstScreen);
}


// The driving controls and the HUD's gameplay pieces.
void RegisterControls() {
  using namespace engine;
  auto controls = RegisterLayoutComponent<MobileControls>("MobileControls");
  controls.Field("gasPedal", &MobileControls::gasPedal);
  controls.Field("brakePedal", &MobileControls::brakePedal);
  controls.Field("leftButton", &MobileControls::leftButton);
  controls.Field("rightButton", &MobileControls::rightButton);
  controls.Field("steeringWheel", &MobileControls::steeringWheel);
  controls.Field("joystick", &MobileControls::joystick);
  controls.Field("handbrakePedal", &MobileControls::handbrakePedal);
  controls.Field("boostPedal", &MobileControls::boostPedal);
  auto pedal = RegisterLayoutComponent<PedalControl>("PedalControl");
  pedal.Field("sensitivity", &PedalControl::sensitivity);
  pedal.Field("gravity", &PedalControl::gravity);
  auto wheel = RegisterLayoutComponent<SteeringWheel>("SteeringWheel");
  wheel.Field("maximumAngle", &SteeringWheel::maximumAngle);
  wheel.Field("releaseSpeed", &SteeringWheel::releaseSpeed);
  auto stick = RegisterLayoutComponent<Joystick>("Joystick");
  stick.Field("knob", &Joystick::knob);
  stick.Field("radius", &Joystick::radius);
  stick.Field("deadZone", &Joystick::deadZone);

  auto audio = RegisterLayoutComponent<AudioSource>("AudioSource");
  audio.Custom("clip", [](const Json& v, LayoutFieldContext& c,
                          std::function<void(AudioSource&, const LayoutBuild&)>& out) {
    if (!v.is_string()) return c.Fail("expected a sound's asset path");
    // Loaded while the field is parsed, so a wrong path is reported as a layout error and not
    // found out as silence in play. The setter keeps the clip and need not load it for each build.
    auto clip = Resources::LoadAudioClip(v.get<std::string>());
    if (!clip) return c.Fail("no sound '" + v.get<std::string>() + "' (.wav or .ogg)");
    out = [clip](AudioSource& a, const LayoutBuild&) { a.clip(clip); };
    return true;
  });
  audio.Field("playOnAwake", &AudioSource::playOnAwake);
  // Set through a function of AudioSource, as the clip is, so it needs a setter of its own where
  // playOnAwake can be bound directly as a member.
  audio.Custom("loop", [](const Json& v, LayoutFieldContext& c,
                          std::function<void(AudioSource&, const LayoutBuild&)>& out) {
    bool loop = false;
    // No message is added here, as Bool has been given the context to report through.
    if (!LayoutValues::Bool(v, c, loop)) return false;
    out = [loop](AudioSource& a, const LayoutBuild&) { a.loop(loop); };
    return true;
  });

  RegisterLayoutComponent<DragArea>("DragArea");
  auto booster = RegisterLayoutComponent<Booster>("Booster");
  booster.Field("racer", &Booster::racer);
  booster.Field("fillNos", &Booster::fillNos);
  booster.Field("boostParticle", &Booster::boostParticle);
  auto brake = RegisterLayoutComponent<BrakeController>("BrakeController");
  // These bind methods, not values. The text is what a layout refers to, so renaming the method
  // alone is harmless, but changing the text breaks the layouts that use it.
  brake.Handler("BrakePressed", &BrakeController::BrakePressed);
  brake.Handler("BrakeReleased", &BrakeController::BrakeReleased);
}

}  // namespace

// The strings are the component names as written in the layout files, so a name changed here must
// change there too. Where the returned binding is not kept, the component gets no fields from this
// function.
void GameLayouts::Register() {
  RegisterControls();
  RegisterScreenMark();
  engine::RegisterLayoutComponent<Screen_RatingPopUp>("Screen_RatingPopUp");
  engine::RegisterLayoutComponent<TopBar>("TopBar");
  engine::RegisterLayoutComponent<BottomBar>("BottomBar");
  engine::RegisterLayoutComponent<Screen_Main>("Screen_Main");
  engine::RegisterLayoutComponent<Screen_ModeSelect>("Screen_ModeSelect");
  engine::RegisterLayoutComponent<Screen_LevelSelect>("Screen_LevelSelect");
  engine::RegisterLayoutComponent<StarHandler>("StarHandler");
  engine::RegisterLayoutComponent<Screen_Garage>("Screen_Garage");
  engine::RegisterLayoutComponent<UI_AvatarSelection>("UI_AvatarSelection");
  engine::RegisterLayoutComponent<Screen_Settings>("Screen_Settings");
  auto opener = engine::RegisterLayoutComponent<ScreenOpener>("ScreenOpener");
  ScreenNameField(opener, &ScreenOpener::screenName);
  engine::RegisterLayoutComponent<Screen_GameLoader>("Screen_GameLoader");
  engine::RegisterLayoutComponent<Screen_HudStart>("Screen_HudStart");
  engine::RegisterLayoutComponent<Screen_GameplayHUD>("Screen_GameplayHUD");
  engine::RegisterLayoutComponent<Screen_Pause>("Screen_Pause");
  engine::RegisterLayoutComponent<Screen_LevelWin>("Screen_LevelWin");
  engine::RegisterLayoutComponent<Screen_Revive>("Screen_Revive");
  engine::RegisterLayoutComponent<Screen_LevelFailed>("Screen_LevelFailed");
}

// Re-reads the layouts of the active scene and the common ones, then replaces each live panel of
// that scene in place. False means the files could not be read; true does not promise that any
// panel was rebuilt.
bool GameLayouts::ReloadActiveScene(const std::filesystem::path& assetsRoot) {
  engine::World& world = engine::World::Current();
  const std::string scene = world.activeScene().name();
  std::string error;
  // Comes before any panel is touched, so a mistake in an edited file leaves the running screens
  // as they are.
  if (!engine::LayoutLibrary::Reload(assetsRoot, {scene, kCommon}, error)) {
    engine::Debug::LogError("Layouts not reloaded: " + error);
    return false;
  }
  int rebuilt = 0;
  for (engine::LayoutPanel* panel : world.FindObjectsOfType<engine::LayoutPanel>(true)) {
    engine::GameObject* old = panel->gameObject();
    // Skips panels already on their way out, which must not be brought back, and those that live
    // in another scene, such as objects kept across loads.
    if (old->destroyQueued() || old->scene() != &world.activeScene()) continue;
    // Built hidden, so none of its code runs while the old panel still
    // exists (a bar's single instance would find the old one there); shown
    // as the old one was once that is gone, at the start of the next frame.
    world.BeginConstruction();
    // Key, parent and wire come from the old panel, so the new one is built from the same layout
    // entry, in the same place and with the same wiring.
    engine::GameObject* now = engine::LayoutLibrary::Build(panel->key, old->transform()->parent(), panel->wire);
    if (now) {
      now->SetActive(false);
      // Takes the old panel's place in the order. With B at index 1 of A, B, C, the new B goes to
      // 1 and pushes the old one to 2; when that is destroyed, A, B, C remains.
      now->transform()->SetSiblingIndex(old->transform()->GetSiblingIndex());
    }
    // Ends the construction before the null test, so that Begin and End stay paired when the build
    // gives nothing.
    world.EndConstruction();
    // Without a replacement the old panel stays in use and is not counted as rebuilt.
    if (!now) continue;
    // The manager changes over while both panels exist, so it is not left holding one that is
    // about to be destroyed.
    if (GUIManager* gui = GUIManager::Instance()) gui->ReplacePanel(old, now);
    // Holds a Ref and not a bare pointer, because the new panel may itself be destroyed before the
    // posted call runs; the call then does nothing. The active state is read now, while the old
    // panel can still be asked.
    world.dispatcher().Post([shown = engine::Ref<engine::GameObject>(now), active = old->activeSelf()] {
      if (shown) shown->SetActive(active);
    });
    engine::Destroy(old);
    ++rebuilt;
  }
  engine::Debug::Log("Layouts reloaded: " + std::to_string(rebuilt) + " panels of '" + scene + "' rebuilt");
  return true;
}

// Needs the resource root to be set already, since the fonts and sprites named in the layouts are
// fetched through Resources by path. GameContent::Register sets it before it calls this.
bool GameLayouts::Load(const std::filesystem::path& assetsRoot, std::string& error) {
  Register();
  engine::LayoutAssets assets;
  assets.font = [](const std::string& path) { return engine::Resources::LoadFont(path); };
  assets.sprite = [](const std::string& path) { return engine::Resources::LoadSprite(path); };
  return engine::LayoutLibrary::Load(assetsRoot, std::move(assets), error);
}

}  // namespace game
