#include "game/content/GamePlayHud.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/vehicle/Joystick.h"
#include "engine/vehicle/MobileControls.h"
#include "engine/vehicle/PedalControl.h"
#include "engine/vehicle/SteeringWheel.h"
#include "game/content/GamePlayCameras.h"
#include "game/content/SceneUi.h"
#include "game/framework/KTScreen.h"
#include "game/gameplay/Booster.h"
#include "game/gameplay/BrakeController.h"
#include "game/gameplay/DragArea.h"
#include "game/gameplay/GameManager.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using Ui = SceneUi;

engine::Ref<engine::PedalControl> Pedal(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
                                        Vector2 size, const std::string& text) {
  const Color colour(0.1f, 0.12f, 0.16f, 0.55f);
  GameObject* go = Ui::Element(name, parent, anchor, position, size, &colour);
  Ui::Label(go, text, 40);
  return engine::Ref<engine::PedalControl>(go->AddComponent<engine::PedalControl>());
}

}  // namespace

GameObject* GamePlayHud::Build(Transform* canvas, GameManager& run, const GamePlayCameras& cameras) {
  GameObject* hud = Ui::Panel(canvas, "HUD", KTScreenName::Hud, /*first=*/true);
  Transform* t = hud->transform();
  const Vector2 lowLeft(0, 0), lowRight(1, 0);

  GameObject* area = Ui::Stretched("DragArea", t, Color::clear);
  area->AddComponent<DragArea>();
  const Color hintColour(1, 1, 1, 0.35f);
  GameObject* hint = Ui::Element("DragHand", t, {0.5f, 0.5f}, {0, -300}, {460, 90}, &hintColour);
  hint->GetComponent<engine::Image>()->raycastTarget = false;
  Ui::Label(hint, "Drag to look around", 36);
  run.dragHand = engine::Ref<engine::Image>(hint->GetComponent<engine::Image>());

  auto* controls = hud->AddComponent<engine::MobileControls>();
  controls->leftButton = Pedal("Pedal_Left", t, lowLeft, {150, 150}, {200, 200}, "<");
  controls->rightButton = Pedal("Pedal_Right", t, lowLeft, {390, 150}, {200, 200}, ">");
  const Color wheelColour(0.1f, 0.12f, 0.16f, 0.5f);
  GameObject* wheel = Ui::Element("SteeringWheel", t, lowLeft, {300, 250}, {380, 380}, &wheelColour);
  Ui::Label(wheel, "O", 120);
  controls->steeringWheel = engine::Ref<engine::SteeringWheel>(wheel->AddComponent<engine::SteeringWheel>());
  GameObject* stick = Ui::Element("Joystick", t, lowLeft, {300, 250}, {300, 300}, &wheelColour);
  const Color knobColour(1, 1, 1, 0.6f);
  GameObject* knob = Ui::Element("Knob", stick->transform(), {0.5f, 0.5f}, {0, 0}, {110, 110}, &knobColour);
  knob->GetComponent<engine::Image>()->raycastTarget = false;
  auto* joystick = stick->AddComponent<engine::Joystick>();
  joystick->knob = engine::Ref<Transform>(knob->transform());
  controls->joystick = engine::Ref<engine::Joystick>(joystick);
  controls->gasPedal = Pedal("Pedal_Gas", t, lowRight, {-150, 170}, {190, 260}, "GAS");
  controls->brakePedal = Pedal("Pedal_Reverse", t, lowRight, {-370, 140}, {180, 200}, "REV");

  const Color gaugeBack(0.05f, 0.05f, 0.08f, 0.7f);
  const Color gaugeFill(0.2f, 0.75f, 1, 1);
  GameObject* gauge = Ui::Element("NitroGauge", t, lowRight, {-260, 690}, {420, 40}, &gaugeBack);
  GameObject* fill = Ui::Element("Fill", gauge->transform(), {0.5f, 0.5f}, {0, 0}, {410, 30}, &gaugeFill);
  auto* fillImage = fill->GetComponent<engine::Image>();
  fillImage->type = engine::Image::Type::Filled;
  fillImage->fillMethod = engine::Image::FillMethod::Horizontal;
  fillImage->raycastTarget = false;

  const Color boostColour(0.95f, 0.45f, 0.1f, 0.85f);
  GameObject* boost = Ui::Element("Button_Boost", t, lowRight, {-170, 500}, {230, 230}, &boostColour);
  Ui::Label(boost, "NITRO", 44);
  boost->AddComponent<engine::Button>();
  boost->AddComponent<engine::AudioSource>(engine::Resources::LoadAudioClip("sounds/nitro_whoosh"),
                                           /*playOnAwake=*/false, /*loop=*/false);
  // Its pedal is the one a boost's end lets go of.
  boost->AddComponent<engine::PedalControl>();
  auto* booster = boost->AddComponent<Booster>();
  booster->racer = engine::Ref<GameObject>(boost);
  booster->fillNos = engine::Ref<engine::Image>(fillImage);
  booster->motionBlureCamera = engine::Ref<engine::Camera>(cameras.main);

  const Color brakeColour(0.8f, 0.15f, 0.15f, 0.85f);
  GameObject* brakeButton = Ui::Element("Button_Brake", t, lowRight, {-420, 400}, {190, 190}, &brakeColour);
  Ui::Label(brakeButton, "BRAKE", 36);
  auto* brake = brakeButton->AddComponent<BrakeController>();
  auto* button = brakeButton->AddComponent<engine::Button>();
  button->onPointerDown.AddListener([brake] { brake->BrakePressed(); }, brake);
  button->onPointerUp.AddListener([brake] { brake->BrakeReleased(); }, brake);
  return hud;
}

}  // namespace game
