/*
 * Drives Animator components through small state machines and checks the state names, parameters
 * and transforms that come out. A test builds a controller from parameters, states and
 * transitions, adds an Animator that uses it, then moves time on by frames or seconds, or by
 * calling Advance directly. Parameters set in between take effect at the next step, so most checks
 * come after at least one frame. Error handling is checked through the captured debug log.
 */
#include <gmock/gmock.h>

#include "TestWorld.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"

using namespace engine;

namespace {

// Counts lines that contain the text, not occurrences, so a message repeated in the log shows up
// as a count above 1.
int CountLogLines(const std::string& needle) {
  int n = 0;
  for (const std::string& line : Debug::Captured()) n += line.find(needle) != std::string::npos;
  return n;
}

// Builds a clip with the same pose at any time, so whatever movement a test sees comes from
// blending between states and not from the clips. An empty path animates the Animator's own
// object; a name such as "Camera" means a child.
std::shared_ptr<AnimationClip> Hold(const std::string& name, const std::string& path, Vector3 position,
                                    Vector3 euler = Vector3(0)) {
  auto clip = std::make_shared<AnimationClip>(name);
  clip->SetPosition(path, AnimationCurve<Vector3>::Constant(position));
  clip->SetRotation(path, AnimationCurve<Quaternion>::Constant(EulerDegrees(euler)));
  return clip;
}

class AnimatorTest : public WorldTest {};

// The stunt camera rig: "RightView" swings the camera from behind the car to
// its side and back, blending over half a second.
class AnimatorRigTest : public AnimatorTest {
 protected:
  const Vector3 behind{0, 2, -6};
  const Vector3 side{6, 2, 0};

  // The order matters: AddTransition refuses unknown states and parameters, so these are added
  // first. The two transitions test opposite values of one bool, so the rig comes to rest in one
  // state instead of swinging to and fro.
  AnimatorRigTest() {
    controller = std::make_shared<AnimatorController>("CameraRig");
    controller->AddBool("RightView");
    controller->AddState("Behind", Hold("Behind", "Camera", behind));
    controller->AddState("Side", Hold("Side", "Camera", side, {0, -90, 0}));
    controller->AddTransition("Behind", {.to = "Side", .conditions = {{"RightView", true}}, .duration = 0.5f});
    controller->AddTransition("Side", {.to = "Behind", .conditions = {{"RightView", false}}, .duration = 0.5f});
    rig = GameObject::Create("PivotCamera");
    // The child's name has to match the "Camera" path in the clips, otherwise the Animator finds
    // nothing to move.
    camera = GameObject::Create("Camera", rig->transform())->transform();
    animator = rig->AddComponent<Animator>(controller);
  }

  std::shared_ptr<AnimatorController> controller;
  GameObject* rig;
  Transform* camera;
  Animator* animator;
};

// Compares per component, so a failure shows which axis is off.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST_F(AnimatorRigTest, BoolSwitchesToTheSideViewAndBack) {
  Frames(2);
  EXPECT_EQ(animator->currentStateName(), "Behind");
  ExpectNear(camera->localPosition(), behind);

  animator->SetBool("RightView", true);
  // Setting the bool only stores it; the transition begins in the next frame's step. From then
  // until the blend ends, the target is reported by nextStateName.
  Frames(1);
  EXPECT_TRUE(animator->IsInTransition());
  EXPECT_EQ(animator->nextStateName(), "Side");
  Seconds(0.5);
  EXPECT_FALSE(animator->IsInTransition());
  EXPECT_EQ(animator->currentStateName(), "Side");
  ExpectNear(camera->localPosition(), side);

  animator->SetBool("RightView", false);
  // 0.6 s covers the frame that starts the transition as well as the 0.5 s blend.
  Seconds(0.6);
  EXPECT_EQ(animator->currentStateName(), "Behind");
  ExpectNear(camera->localPosition(), behind);
}

TEST_F(AnimatorRigTest, HalfWayThroughTheBlendThePoseIsAnEvenMix) {
  Frames(1);
  animator->SetBool("RightView", true);
  Frames(1);  // the transition starts here
  Frames(15);  // 0.25 s of a 0.5 s blend
  // Progress is exactly 15 frames' worth, so the frame that starts a transition adds nothing to
  // it. The position is then (3, 2, -3) and the camera has turned 45 of its 90 degrees.
  EXPECT_NEAR(animator->transitionProgress(), 0.5f, 1e-4f);
  ExpectNear(camera->localPosition(), (behind + side) * 0.5f);
  const Quaternion expected = glm::slerp(IdentityRotation(), EulerDegrees(0, -90, 0), 0.5f);
  EXPECT_NEAR(std::fabs(glm::dot(camera->localRotation(), expected)), 1.0f, 1e-5f);
}

TEST_F(AnimatorTest, RunsBeforeLateUpdateSoFollowersSeeThisFramesPose) {
  // Copies the position in LateUpdate, as a follow camera would. If the Animator ran later in the
  // frame, seen would still hold the old pose at x=0 after the single frame below.
  struct Follower : Behaviour {
    Vector3 seen{0};
    void LateUpdate() override { seen = transform()->localPosition(); }
  };
  auto controller = std::make_shared<AnimatorController>("Cut");
  controller->AddBool("Go");
  controller->AddState("Here", Hold("Here", "", {0, 0, 0}));
  controller->AddState("There", Hold("There", "", {5, 0, 0}));
  controller->AddTransition("Here", {.to = "There", .conditions = {{"Go", true}}, .duration = 0});
  GameObject* go = GameObject::Create("Rig");
  auto* animator = go->AddComponent<Animator>(controller);
  auto* follower = go->AddComponent<Follower>();
  Frames(2);
  animator->SetBool("Go", true);
  Frames(1);
  ExpectNear(follower->seen, {5, 0, 0});
}

// A step with zero time still evaluates conditions, which is why the transition begins in frozen
// game time. Switching the clock afterwards carries on with that same transition; it needs no new
// SetBool.
TEST_F(AnimatorRigTest, UnscaledModeKeepsGoingWhileTheGameIsFrozen) {
  Frames(1);
  Time::timeScale(0);
  animator->SetBool("RightView", true);
  Seconds(1.0);
  // Game time stood still: the transition began but made no progress.
  EXPECT_TRUE(animator->IsInTransition());
  EXPECT_FLOAT_EQ(animator->transitionProgress(), 0.0f);

  animator->updateMode = AnimatorUpdateMode::UnscaledTime;
  Seconds(0.6);
  EXPECT_EQ(animator->currentStateName(), "Side");
}

TEST_F(AnimatorRigTest, UnknownParameterLogsOnceAndChangesNothing) {
  Frames(1);
  animator->SetBool("RightVeiw", true);
  animator->SetBool("RightVeiw", true);
  // The wrong kind of setter must not change the bool: if it did, the rig would leave Behind
  // during the half second below.
  animator->SetTrigger("RightView");  // a bool, not a trigger
  EXPECT_FALSE(animator->GetBool("RightVeiw"));
  Seconds(0.5);
  EXPECT_EQ(animator->currentStateName(), "Behind");
  EXPECT_FALSE(animator->IsInTransition());
  EXPECT_EQ(CountLogLines("parameter 'RightVeiw' does not exist"), 1);
  EXPECT_EQ(CountLogLines("SetTrigger('RightView') ignored: 'RightView' is a bool"), 1);
  // Two lines in total: the misspelt name is set twice and read once but reported once, and the
  // mismatched setter adds the other.
  EXPECT_EQ(CountLogLines("Animator on 'PivotCamera'"), 2);
}

// Parameters and the current state go back to their defaults at the moment of disabling, not on
// waking. That is why a value set while the object is inactive survives SetActive(true).
TEST_F(AnimatorRigTest, DisablingReturnsToDefaultsUnlessAskedToKeepState) {
  animator->SetBool("RightView", true);
  Seconds(1.0);
  ASSERT_EQ(animator->currentStateName(), "Side");

  rig->SetActive(false);
  EXPECT_FALSE(animator->GetBool("RightView"));
  // Set while inactive: kept for when it wakes.
  animator->SetBool("RightView", true);
  rig->SetActive(true);
  EXPECT_TRUE(animator->GetBool("RightView"));
  Frames(1);
  // A transition towards Side can only start from Behind, so this also shows that the state was
  // reset.
  EXPECT_EQ(animator->nextStateName(), "Side");

  Seconds(1.0);
  // With the flag set, the same off and on leaves both the state and the bool alone, and no frame
  // is needed in between to restore them.
  animator->keepStateOnDisable = true;
  rig->SetActive(false);
  rig->SetActive(true);
  EXPECT_EQ(animator->currentStateName(), "Side");
  EXPECT_TRUE(animator->GetBool("RightView"));
}

TEST_F(AnimatorTest, TriggerFiresOnceAndIsConsumed) {
  // The car body's "Suspension" bounce: down and back up over 0.4 s.
  auto bounce = std::make_shared<AnimationClip>("Bounce");
  bounce->SetPosition("", AnimationCurve<Vector3>({{0.0f, {0, 0, 0}}, {0.2f, {0, -0.3f, 0}}, {0.4f, {0, 0, 0}}}));
  auto controller = std::make_shared<AnimatorController>("Body");
  controller->AddTrigger("Suspension");
  controller->AddState("Idle");
  controller->AddState("Bounce", bounce);
  controller->AddAnyStateTransition({.to = "Bounce", .conditions = {{"Suspension", true}}, .duration = 0});
  // The way back has no condition and relies on its exit time alone, so the state is left without
  // any call from the game.
  controller->AddTransition("Bounce", {.to = "Idle", .hasExitTime = true, .exitTime = 1.0f, .duration = 0});
  GameObject* body = GameObject::Create("Body");
  auto* animator = body->AddComponent<Animator>(controller);

  Frames(1);
  animator->SetTrigger("Suspension");
  // GetBool also reads a trigger that is set but not yet used.
  EXPECT_TRUE(animator->GetBool("Suspension"));
  int entries = 0;
  float lowest = 0;
  std::string previous = animator->currentStateName();
  // 90 frames are 1.5 s, several times the 0.4 s clip, so a trigger that was not consumed would
  // start a second bounce in this time.
  for (int i = 0; i < 90; ++i) {
    Frames(1);
    // Counts only the change into Bounce, so the many frames spent in that state make one entry.
    if (animator->currentStateName() == "Bounce" && previous != "Bounce") ++entries;
    previous = animator->currentStateName();
    lowest = std::min(lowest, body->transform()->localPosition().y);
  }
  EXPECT_EQ(entries, 1);
  EXPECT_FALSE(animator->GetBool("Suspension"));
  EXPECT_EQ(animator->currentStateName(), "Idle");
  // Frames need not land exactly on the lowest key at 0.2 s, hence the wider tolerance.
  EXPECT_NEAR(lowest, -0.3f, 0.02f);

  // Reset before the step: no bounce at all.
  animator->SetTrigger("Suspension");
  animator->ResetTrigger("Suspension");
  Frames(5);
  EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, TriggerSetDuringABlendWaitsForItThenFiresOnce) {
  auto controller = std::make_shared<AnimatorController>("Shots");
  controller->AddTrigger("Next");
  controller->AddState("A", Hold("A", "", {0, 0, 0}));
  controller->AddState("B", Hold("B", "", {1, 0, 0}));
  controller->AddState("C", Hold("C", "", {2, 0, 0}));
  controller->AddTransition("A", {.to = "B", .conditions = {{"Next", true}}, .duration = 0.5f});
  controller->AddTransition("B", {.to = "C", .conditions = {{"Next", true}}, .duration = 0.5f});
  auto* animator = GameObject::Create("Rig")->AddComponent<Animator>(controller);
  animator->SetTrigger("Next");
  // The first of these frames uses up the trigger to start the blend from A to B, so the trigger
  // set next is a new one.
  Frames(2);
  ASSERT_EQ(animator->nextStateName(), "B");
  animator->SetTrigger("Next");  // arrives mid-blend
  Seconds(0.25);
  EXPECT_EQ(animator->nextStateName(), "B");
  EXPECT_TRUE(animator->GetBool("Next"));
  // The total now passes the 0.5 s blend. B becomes the current state, and the waiting trigger
  // starts the blend to C and is cleared by it.
  Seconds(0.3);
  EXPECT_EQ(animator->nextStateName(), "C");
  EXPECT_FALSE(animator->GetBool("Next"));
  Seconds(1.0);
  EXPECT_EQ(animator->currentStateName(), "C");
}

// Calls Advance directly to have exact times without frames. The second fade starts from the mixed
// pose at x=5, so half way to C at -10 is -2.5; a fade that started from B at 10 would give 0
// there and would jump when it began.
TEST_F(AnimatorTest, CrossFadeInterruptingABlendStartsFromThePoseAsItStands) {
  auto controller = std::make_shared<AnimatorController>("Fade");
  controller->AddState("A", Hold("A", "", {0, 0, 0}));
  controller->AddState("B", Hold("B", "", {10, 0, 0}));
  controller->AddState("C", Hold("C", "", {-10, 0, 0}));
  GameObject* go = GameObject::Create("Mover");
  auto* animator = go->AddComponent<Animator>(controller);
  auto x = [go] { return go->transform()->localPosition().x; };
  animator->Advance(0.1f);
  animator->CrossFade("B", 1.0f);
  animator->Advance(0.5f);
  EXPECT_NEAR(x(), 5.0f, 1e-4f);
  animator->CrossFade("C", 1.0f);
  // A step of zero time writes the pose again without moving the fade on, which would expose a
  // jump at its start.
  animator->Advance(0.0f);
  EXPECT_NEAR(x(), 5.0f, 1e-4f);  // no jump
  animator->Advance(0.5f);
  EXPECT_NEAR(x(), -2.5f, 1e-4f);
  animator->Advance(0.6f);
  EXPECT_EQ(animator->currentStateName(), "C");
  EXPECT_NEAR(x(), -10.0f, 1e-4f);
  animator->Play("A");
  animator->Advance(0.0f);
  EXPECT_NEAR(x(), 0.0f, 1e-4f);
  // An unknown state is logged and the current one stays as it is.
  animator->Play("Nowhere");
  EXPECT_EQ(animator->currentStateName(), "A");
  EXPECT_TRUE(Debug::AnyCapturedMatches("state 'Nowhere' does not exist in controller 'Fade'"));
}

TEST_F(AnimatorTest, FlyByShotsFollowTheBooleansInTurn) {
  // The start screen's intro: Anim2 and then Anim1 cut to the next shot.
  auto controller = std::make_shared<AnimatorController>("FlyBy");
  controller->AddBool("Anim2");
  controller->AddBool("Anim1");
  auto pan = std::make_shared<AnimationClip>("Shot3");
  pan->SetPosition("", AnimationCurve<Vector3>::Line(0, {-20, 5, 0}, 1, {20, 5, 0}));
  controller->AddState("Shot3", pan);
  controller->AddState("Shot2", Hold("Shot2", "", {0, 10, 30}));
  controller->AddState("Shot1", Hold("Shot1", "", {0, 3, -8}));
  controller->AddTransition("Shot3", {.to = "Shot2", .conditions = {{"Anim2", true}}, .duration = 0});
  controller->AddTransition("Shot2", {.to = "Shot1", .conditions = {{"Anim1", true}}, .duration = 0});
  GameObject* shots = GameObject::Create("Shots");
  auto* animator = shots->AddComponent<Animator>(controller);

  Seconds(0.5);
  EXPECT_EQ(animator->currentStateName(), "Shot3");
  // The pan covers 40 units in one second and passes x=0 at its middle. The tolerance is smaller
  // than the 0.67 units it travels in one frame.
  EXPECT_NEAR(shots->transform()->localPosition().x, 0.0f, 0.5f);
  animator->SetBool("Anim1", true);  // too early: Shot3 has no way to Shot1
  Seconds(0.2);
  EXPECT_EQ(animator->currentStateName(), "Shot3");
  animator->SetBool("Anim2", true);
  Frames(1);
  EXPECT_EQ(animator->currentStateName(), "Shot2");
  // A bool is not used up as a trigger is, so the Anim1 set too early is still true when Shot2 is
  // reached. It takes a frame of its own, as each step makes one cut here even with a duration of
  // 0.
  Frames(1);
  EXPECT_EQ(animator->currentStateName(), "Shot1");
  ExpectNear(shots->transform()->localPosition(), {0, 3, -8});
}

// On the one-second slide from 0 to 10 a looping clip keeps only the fraction of the time: 3.75 s
// becomes 0.75 and gives 7.5. The once clip stops at 10. A single Advance has to cope with several
// rounds at once.
TEST_F(AnimatorTest, OnceClipHoldsItsLastKeyAndLoopingClipWraps) {
  struct Case {
    AnimationWrapMode wrap;
    double seconds;
    float expectedX;
  } cases[] = {
      {AnimationWrapMode::Once, 0.5, 5.0f},  {AnimationWrapMode::Once, 1.5, 10.0f},
      {AnimationWrapMode::Once, 4.0, 10.0f}, {AnimationWrapMode::Loop, 0.5, 5.0f},
      {AnimationWrapMode::Loop, 1.25, 2.5f}, {AnimationWrapMode::Loop, 3.75, 7.5f},
  };
  for (const Case& c : cases) {
    auto clip = std::make_shared<AnimationClip>("Slide", c.wrap);
    clip->SetPosition("", AnimationCurve<Vector3>::Line(0, {0, 0, 0}, 1, {10, 0, 0}));
    auto controller = std::make_shared<AnimatorController>("Slide");
    controller->AddState("Play", clip);
    GameObject* go = GameObject::Create("Slider");
    auto* animator = go->AddComponent<Animator>(controller);
    animator->Advance(static_cast<float>(c.seconds));
    EXPECT_NEAR(go->transform()->localPosition().x, c.expectedX, 1e-3f)
        << (c.wrap == AnimationWrapMode::Once ? "once " : "loop ") << c.seconds;
    Destroy(go);
  }
}

TEST_F(AnimatorTest, MissingChildIsReportedOnceAndTheRestStillAnimates) {
  auto clip = std::make_shared<AnimationClip>("Rig");
  clip->SetPosition("Arm", AnimationCurve<Vector3>::Constant({1, 2, 3}));
  clip->SetPosition("Ghost", AnimationCurve<Vector3>::Constant({9, 9, 9}));
  auto controller = std::make_shared<AnimatorController>("Rig");
  controller->AddState("Pose", clip);
  GameObject* root = GameObject::Create("Root");
  Transform* arm = GameObject::Create("Arm", root->transform())->transform();
  root->AddComponent<Animator>(controller);
  // Three frames would give three messages if the missing child were reported at each step.
  Frames(3);
  ExpectNear(arm->localPosition(), {1, 2, 3});
  EXPECT_EQ(CountLogLines("animated child 'Ghost' was not found"), 1);
}

TEST(AnimatorController, RefusesTransitionsThatCannotWork) {
  Debug::SetStderr(false);
  AnimatorController c("Rig");
  c.AddBool("Open");
  c.AddTrigger("Kick");
  c.AddState("A");
  c.AddState("B");
  using T = AnimatorController::Transition;
  struct Case {
    std::string from;
    T transition;
    std::string message;
  } cases[] = {
      {"A", T{.to = "Nowhere", .conditions = {{"Open", true}}}, "goes to unknown state 'Nowhere'"},
      {"Nowhere", T{.to = "B", .conditions = {{"Open", true}}}, "transition from unknown state 'Nowhere'"},
      {"A", T{.to = "B", .conditions = {{"Opne", true}}}, "tests unknown parameter 'Opne'"},
      {"A", T{.to = "B"}, "neither a condition nor an exit time"},
      {"A", T{.to = "B", .conditions = {{"Kick", false}}}, "trigger 'Kick' to be unset"},
      {"A", T{.to = "B", .conditions = {{"Open", true}}, .duration = -1}, "a duration and an exit time of 0 or more"},
  };
  for (const Case& k : cases) {
    // Clearing the capture before each case lets the counts below mean exactly one message per
    // refusal, with both the controller's name and the reason in it.
    Debug::ClearCapture();
    EXPECT_FALSE(c.AddTransition(k.from, k.transition)) << k.message;
    EXPECT_EQ(CountLogLines("AnimatorController 'Rig': "), 1) << k.message;
    EXPECT_EQ(CountLogLines(k.message), 1) << k.message;
  }
  // Index 0 is A, the first state added. None of the refused transitions may have been left behind
  // in its list.
  EXPECT_TRUE(c.TransitionsFrom(0).empty());
  EXPECT_FALSE(c.AddState("A"));
  // Names are shared between the kinds of parameter, so a bool cannot be called Kick while a
  // trigger has that name.
  EXPECT_FALSE(c.AddBool("Kick"));
  EXPECT_TRUE(c.AddTransition("A", T{.to = "B", .hasExitTime = true}));
  // The stderr switch is global, so it has to be turned on again for the tests that follow.
  Debug::SetStderr(true);
}
