/*
 * Sends simulated touches to a drag area and checks three results: the chase camera's orbit, the
 * drag hint's visibility and the stored "Drag" value. Drag plays one whole gesture from press to
 * release; tests set the stored value or the controller type before calling it. A stored 1 means
 * the hint is still to be retired, and the first drag that turns the view sets it to 0.
 */
#include <gmock/gmock.h>

#include "GameWorld.h"
#include "engine/platform/Input.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Ui.h"
#include "engine/vehicle/CarBlueprint.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/VehicleSettings.h"
#include "game/gameplay/DragArea.h"
#include "game/gameplay/GameManager.h"

using namespace engine;
using game::DragArea;

namespace {

// A full-screen drag area over a chase camera following a car, and the
// level run's drag hint.
class DragAreaTest : public GameWorldTest {
 protected:
  DragAreaTest() {
    auto* run = GameObject::Create("GameManager")->AddComponent<game::GameManager>();
    run->enabled(false);  // no course, no vehicle of its own
    CarBlueprint().Build();
    chase = GameObject::Create("ChaseCamera")->AddComponent<ChaseCamera>();
    GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* area = GameObject::CreateWith<RectTransform>("DragArea", canvas->transform());
    auto* rect = static_cast<RectTransform*>(area->transform());
    // Anchors in opposite corners with no extra size stretch the area over the whole canvas, so
    // the touches starting at (960, 540) land on it.
    rect->anchorMin({0, 0});
    rect->anchorMax({1, 1});
    rect->sizeDelta({0, 0});
    // The image is invisible but gives the pointer something to hit.
    area->AddComponent<Image>()->color = Color::clear;
    dragArea = area->AddComponent<DragArea>();
    hint = GameObject::CreateWith<RectTransform>("DragHand", canvas->transform());
    run->dragHand = Ref<Image>(hint->AddComponent<Image>());
    // The hint is a later sibling and so lies above the drag area; as a raycast target it could
    // take the touch.
    hint->GetComponent<Image>()->raycastTarget = false;
    Frames(2);
  }

  void Drag(float dx) {
    const Vector2 from(960, 540);
    Input::SimulateTouch(1, from, TouchPhase::Began);
    Frames(1);
    // The move is spread over four frames, 75 pixels each for a dx of 300. The dragging state is
    // sampled after the second move, because the release clears it again.
    for (int i = 1; i <= 4; ++i) {
      Input::SimulateTouch(1, from + Vector2(dx * static_cast<float>(i) / 4, 0), TouchPhase::Moved);
      Frames(1);
      if (i == 2) dragging = dragArea->dragging();
    }
    Input::SimulateTouch(1, from + Vector2(dx, 0), TouchPhase::Ended);
    Frames(1);
  }

  ChaseCamera* chase = nullptr;
  DragArea* dragArea = nullptr;
  GameObject* hint = nullptr;
  bool dragging = false;
};

TEST_F(DragAreaTest, TheFirstDragTurnsTheViewAndRetiresTheHintForGood) {
  DragArea::kDrag.Set(1);
  Drag(300);
  EXPECT_TRUE(dragging);
  EXPECT_FALSE(dragArea->dragging());
  EXPECT_GT(std::fabs(chase->orbit()), 10.0f);
  EXPECT_FALSE(hint->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt("Drag", -1), 0);
  // Later drags still turn the view and leave the stored value alone.
  hint->SetActive(true);
  // The hint was switched back on by hand while 0 is stored, so it must stay on: only a drag that
  // finds the hint unretired hides it.
  Drag(-300);
  EXPECT_TRUE(hint->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt("Drag", -1), 0);
}

TEST_F(DragAreaTest, WithKeyboardAndPadOnlyDragsDoNothingHere) {
  DragArea::kDrag.Set(1);
  // Must be set before the drag; the orbit is then expected at exactly 0, not merely small.
  VehicleSettings::Get().controllerType = ControllerType::Keyboard;
  Drag(300);
  EXPECT_FALSE(dragging);
  EXPECT_EQ(chase->orbit(), 0.0f);
  EXPECT_TRUE(hint->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt("Drag", -1), 1);
}

TEST_F(DragAreaTest, WithoutTheHintsStoredValueTheHintIsLeftAlone) {
  // Nothing has been stored here, and the drag must not create the key.
  Drag(300);
  EXPECT_GT(std::fabs(chase->orbit()), 10.0f);
  EXPECT_TRUE(hint->activeSelf());
  EXPECT_FALSE(PlayerPrefs::HasKey("Drag"));
}

}  // namespace
