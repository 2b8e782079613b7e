/*
 * Checks how the drag switch finds the MoveCamera whose canDrag it sets. An assigned cm is kept;
 * without one, the switch looks for an active "Camera-4-Orbit" at the end of its first frame, and
 * disables itself if there is none. Tests therefore build the scene, step a frame, and only then
 * look at cm or call EnableDrag.
 */
#include "game/gameplay/DragCamera.h"

#include <gtest/gtest.h>

#include "SceneryTest.h"
#include "game/gameplay/MoveCamera.h"

using namespace engine;
using namespace game;

namespace {

// Builds the orbit rig in its own start, later in the same frame.
class OrbitMaker : public Behaviour {
 public:
  Ref<MoveCamera> made;

 protected:
  void Start() override { made = Ref<MoveCamera>(GameObject::Create("Camera-4-Orbit")->AddComponent<MoveCamera>()); }
};

class DragCameraTest : public SceneryTest {
 protected:
  MoveCamera* MakeMoveCamera(const std::string& name) {
    return GameObject::Create(name)->AddComponent<MoveCamera>();
  }
  DragCamera* MakeSwitch() { return GameObject::Create("Drag switch")->AddComponent<DragCamera>(); }
};

TEST_F(DragCameraTest, WithoutCmItTakesTheOrbitRigsMoveCameraAtTheEndOfItsFirstFrame) {
  DragCamera* drag = MakeSwitch();
  // Created after the switch, so the rig does not exist yet when the switch starts. A lookup made
  // at that moment would miss it; the one at the end of the frame does not.
  auto* maker = GameObject::Create("Scene builder")->AddComponent<OrbitMaker>();
  Frames(1);
  MoveCamera* orbit = maker->made.Get();
  ASSERT_NE(orbit, nullptr);
  EXPECT_EQ(drag->cm.Get(), orbit);
  EXPECT_TRUE(drag->enabled());
  drag->EnableDrag(true);
  EXPECT_TRUE(orbit->canDrag);
  drag->EnableDrag(false);
  EXPECT_FALSE(orbit->canDrag);
}

TEST_F(DragCameraTest, AnAuthoredCmIsKept) {
  // The rig is present under the name the switch looks for, so a lookup that overrode the assigned
  // camera would show.
  MakeMoveCamera("Camera-4-Orbit");
  MoveCamera* garage = MakeMoveCamera("Garage camera");
  DragCamera* drag = MakeSwitch();
  drag->cm = Ref<MoveCamera>(garage);
  Frames(2);
  EXPECT_EQ(drag->cm.Get(), garage);
  drag->EnableDrag(true);
  EXPECT_TRUE(garage->canDrag);
}

TEST_F(DragCameraTest, WithNothingToSwitchItSwitchesItselfOff) {
  struct Case {
    const char* what;
    const char* otherName;  // null: no MoveCamera anywhere
  };
  // The order matters: the second case leaves its MoveCamera in the world, so the case that needs
  // none has to run first.
  const Case cases[] = {
      {"no orbit rig", nullptr},
      {"a MoveCamera under another name", "Camera-4-Garage"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.otherName) MakeMoveCamera(c.otherName);
    DragCamera* drag = MakeSwitch();
    EXPECT_TRUE(drag->enabled());
    Frames(1);
    EXPECT_FALSE(drag->cm);
    EXPECT_FALSE(drag->enabled());
    drag->EnableDrag(true);  // a binding that fires anyway: a log line only
    EXPECT_TRUE(Debug::AnyCapturedMatches("DragCamera on 'Drag switch': no MoveCamera to switch dragging on"));
    Destroy(drag->gameObject());
    Frames(1);
  }
}

TEST_F(DragCameraTest, AnInactiveOrbitRigIsNotFound) {
  MoveCamera* orbit = MakeMoveCamera("Camera-4-Orbit");
  // Switched off before the lookup, which passes over inactive objects even when the name fits.
  orbit->gameObject()->SetActive(false);
  DragCamera* drag = MakeSwitch();
  Frames(1);
  EXPECT_FALSE(drag->enabled());
}

}  // namespace
