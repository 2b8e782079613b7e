/*
 * Drives tweens through whole simulated frames and checks what they write, when they call back and
 * how they end. A test makes objects, starts tweens through Tween's static calls, chains options
 * on the returned handle, then advances with Frames or Seconds and reads the transforms or the
 * locals its callbacks changed. A frame is 1/60 s at time scale 1, so a 0.5 s tween takes 30
 * steps. Callbacks capture test locals by reference, so those locals must outlive every frame in
 * which the tween can still run.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "TestWorld.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

// Runs a hook in its Update, to start tweens from inside a frame.
class Hook : public Behaviour {
 public:
  // May stay empty: tests add the hook first and set this later, and calling an empty
  // std::function would throw.
  std::function<void()> onUpdate;

 protected:
  void Update() override {
    if (onUpdate) onUpdate();
  }
};

class TweenTest : public WorldTest {
 protected:
  // The object has no parent, so the local position set here is its world position too.
  GameObject* Make(const std::string& name, Vector3 position = Vector3(0)) {
    GameObject* go = GameObject::Create(name);
    go->transform()->localPosition(position);
    return go;
  }
};

// For values part-way through a run, where float rounding shows. End values are mostly compared
// with EXPECT_EQ instead, because a tween's last step must land on its target exactly.
void ExpectVec(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST_F(TweenTest, ScaleFollowsTheDefaultCurveAndLandsExactlyOnItsLastFrame) {
  GameObject* car = Make("Car");
  int completions = 0;
  Tween::Scale(car, 1.3f, 0.5f).OnComplete([&] { ++completions; });

  Frames(15);  // half way; out-quad has covered three quarters
  // Progress 0.5 eases to 0.75, so the scale is 1 + 0.3 * 0.75 = 1.225.
  ExpectVec(car->transform()->localScale(), Vector3(1.225f));
  Frames(14);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(Tween::IsTweening(car));
  Frames(1);
  EXPECT_EQ(car->transform()->localScale(), Vector3(1.3f));
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(Tween::IsTweening(car));
  EXPECT_EQ(Tween::ActiveCount(), 0u);
  // Extra frames show that a finished tween has left the list and does not complete again.
  Frames(10);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, TweenMadeInsideAFrameFirstMovesOnTheNext) {
  GameObject* star = Make("Star");
  auto* hook = star->AddComponent<Hook>();
  Frames(1);  // Start
  // The hook is set between frames, so it first runs in the next one, whose number is one higher.
  const uint64_t startedIn = Time::frameCount() + 1;
  uint64_t doneIn = 0;
  bool started = false;
  hook->onUpdate = [&] {
    // std::exchange returns the old flag, so only the first Update starts a tween. Without it each
    // frame would add another and keep moving doneIn.
    if (std::exchange(started, true)) return;
    Tween::Scale(star, 2.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { doneIn = Time::frameCount(); });
  };
  Frames(1);
  EXPECT_EQ(star->transform()->localScale(), Vector3(1.0f));
  Frames(40);
  // Measured like a timed wait begun in the same Update: 30 frames later.
  EXPECT_EQ(doneIn, startedIn + 30);
}

TEST_F(TweenTest, MovesAndScalesWriteTheirOwnPropertyOnly) {
  struct Case {
    // The start function is called after the parent and child are in place. All three expected
    // vectors are checked in every case, so a tween that also disturbs a property it does not own
    // fails. MoveX to world 0, for example, must give local (0 - 10) / 2 = -5 and leave y, z and
    // the scale alone.
    const char* label;
    std::function<void(GameObject*)> start;
    Vector3 position;       // world, at the end
    Vector3 localPosition;  // at the end
    Vector3 localScale;     // at the end
  };
  // The child sits at local (1, 2, 3) under a parent at (10, 0, 0) scaled 2,
  // so world (12, 4, 6), and world and local answers differ.
  const Case cases[] = {
      {"Move", [](GameObject* g) { Tween::Move(g, Vector3(0, 400, 0), 0.5f); },
       Vector3(0, 400, 0), Vector3(-5, 200, 0), Vector3(1)},
      {"MoveLocal", [](GameObject* g) { Tween::MoveLocal(g, Vector3(5, 5, 5), 0.5f); },
       Vector3(20, 10, 10), Vector3(5, 5, 5), Vector3(1)},
      {"MoveX", [](GameObject* g) { Tween::MoveX(g, 0, 0.5f); }, Vector3(0, 4, 6), Vector3(-5, 2, 3), Vector3(1)},
      {"MoveY", [](GameObject* g) { Tween::MoveY(g, 400, 0.5f); },
       Vector3(12, 400, 6), Vector3(1, 200, 3), Vector3(1)},
      {"MoveZ", [](GameObject* g) { Tween::MoveZ(g, 0, 0.5f); }, Vector3(12, 4, 0), Vector3(1, 2, 0), Vector3(1)},
      {"MoveLocalZ", [](GameObject* g) { Tween::MoveLocalZ(g, -1, 0.5f); },
       Vector3(12, 4, -2), Vector3(1, 2, -1), Vector3(1)},
      {"Scale", [](GameObject* g) { Tween::Scale(g, Vector3(1, 2, 3), 0.5f); },
       Vector3(12, 4, 6), Vector3(1, 2, 3), Vector3(1, 2, 3)},
      {"ScaleY", [](GameObject* g) { Tween::ScaleY(g, 0.5f, 0.5f); },
       Vector3(12, 4, 6), Vector3(1, 2, 3), Vector3(1, 0.5f, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    GameObject* parent = Make("Parent", Vector3(10, 0, 0));
    parent->transform()->localScale(Vector3(2));
    GameObject* child = GameObject::Create("Child", parent->transform());
    child->transform()->localPosition(Vector3(1, 2, 3));
    c.start(child);
    Frames(30);
    ExpectVec(child->transform()->position(), c.position);
    ExpectVec(child->transform()->localPosition(), c.localPosition);
    EXPECT_EQ(child->transform()->localScale(), c.localScale);
    EXPECT_EQ(parent->transform()->localScale(), Vector3(2));
    EXPECT_FALSE(Tween::IsTweening(child));
    // Takes the child with it, and the frame after it flushes the destruction before the next case
    // builds its own pair.
    Destroy(parent);
    Frames(1);
  }
}

TEST_F(TweenTest, AxisMoveLeavesTheOtherAxesToWhoeverElseMovesThem) {
  GameObject* coin = Make("Coin", Vector3(0, 500, 0));  // above the top: it comes down
  auto* drift = coin->AddComponent<Hook>();
  // Moves x and z in every Update while the tween drives y. The tween must therefore reread the
  // position on each step and replace y alone; writing back a remembered vector would undo the
  // drift.
  drift->onUpdate = [&] { coin->transform()->Translate(Vector3(1, 0, 0.5f)); };
  Frames(1);
  Tween::MoveY(coin, 400, 4.0f).SetEase(Ease::Linear);
  Frames(120);
  EXPECT_NEAR(coin->transform()->position().y, 450.0f, 1e-3);
  Frames(120);
  EXPECT_EQ(coin->transform()->position().y, 400.0f);
  // The hook ran in 1 + 120 + 120 = 241 frames, which gives x = 241 and z = 120.5.
  ExpectVec(coin->transform()->position(), Vector3(241, 400, 120.5f));
}

TEST_F(TweenTest, ValueTweensHandTheirValueToThePerStepCallback) {
  std::vector<Vector4> colours;
  // A value tween needs no target: with nullptr it belongs to no object, and its result goes only
  // to the callback.
  Tween::Value(nullptr, Vector4(1, 0, 0, 1), Vector4(0, 0, 1, 1), 1.0f)
      .SetEase(Ease::Linear)
      .OnUpdate([&](const Vector4& c) { colours.push_back(c); });
  Color tint;
  Tween::Value(nullptr, Color::white, Color::clear, 0.5f).OnUpdate([&](const Color& c) { tint = c; });
  float last = -1;
  int steps = 0;
  Tween::Value(nullptr, 10.0f, 20.0f, 0.5f).OnUpdate([&](float v) {
    last = v;
    ++steps;
  });
  Frames(30);
  // One call per step and none at creation: 30 frames give 30 colours, the last of them half way
  // from red to blue.
  ASSERT_EQ(colours.size(), 30u);
  EXPECT_NEAR(colours.back().x, 0.5f, 1e-5);
  EXPECT_NEAR(colours.back().z, 0.5f, 1e-5);
  EXPECT_EQ(colours.back().w, 1.0f);
  EXPECT_EQ(last, 20.0f);
  EXPECT_EQ(steps, 30);
  EXPECT_EQ(tint, Color::clear);
  Frames(30);
  EXPECT_EQ(colours.back(), Vector4(0, 0, 1, 1));
}

TEST_F(TweenTest, GameTimeTweenStandsStillAtTimeScaleZeroAndRealTimeDoesNot) {
  GameObject* coin = Make("Coin");
  GameObject* image = Make("Image");
  int coinSteps = 0;
  bool imageArrived = false;
  Time::timeScale(0);
  // Counting steps proves more than the position does: a tween that kept stepping with zero
  // elapsed time would leave y at 0 yet still call back.
  Tween::MoveY(coin, 400, 4.0f).SetEase(Ease::Linear).OnUpdate([&](float) { ++coinSteps; });
  Tween::Move(image, Vector3(3, 2, 1), 0.6f).SetRealTime().OnComplete([&] { imageArrived = true; });
  Seconds(0.6);
  EXPECT_TRUE(imageArrived);
  EXPECT_EQ(image->transform()->position(), Vector3(3, 2, 1));
  Seconds(10);
  EXPECT_EQ(coinSteps, 0);
  EXPECT_EQ(coin->transform()->position().y, 0.0f);
  EXPECT_TRUE(Tween::IsTweening(coin));

  Time::timeScale(1);
  Seconds(2);
  EXPECT_NEAR(coin->transform()->position().y, 200.0f, 1e-3);
  Time::timeScale(0.5f);  // half speed: the last two seconds take four
  // Seconds counts real time, so 3.9 s at half speed is 1.95 s for the tween, just short of the 2
  // s it has left.
  Seconds(3.9);
  EXPECT_TRUE(Tween::IsTweening(coin));
  Seconds(0.1);
  EXPECT_FALSE(Tween::IsTweening(coin));
  EXPECT_EQ(coin->transform()->position().y, 400.0f);
}

TEST_F(TweenTest, ValueTweenDrivingTheTimeScaleTakesOneStepPerThaw) {
  // A slow-down that writes the time scale and stops the world below 0.1:
  // with the clock frozen it must wait, not keep the scale pinned to 0, so
  // each time someone sets the scale back to 1 it takes exactly one step.
  int steps = 0;
  bool done = false;
  Tween::Value(nullptr, 1.0f, 0.0f, 0.2f)
      .OnUpdate([&](float v) {
        ++steps;
        Time::timeScale(v);
        // Freezes the clock from inside the step, which holds this very tween, as it runs on game
        // time.
        if (Time::timeScale() < 0.1f) Time::timeScale(0);
      })
      .OnComplete([&] { done = true; });
  Frames(120);
  ASSERT_EQ(Time::timeScale(), 0.0f);
  ASSERT_FALSE(done);
  const int frozenAt = steps;
  Frames(120);
  EXPECT_EQ(steps, frozenAt);

  int thaws = 0;
  // The limit of 50 ends the loop if the tween never finishes, so a failure shows up as an
  // expectation and not as a hang.
  while (!done && thaws < 50) {
    Time::timeScale(1);
    Frames(1);
    ++thaws;
    EXPECT_EQ(steps, frozenAt + thaws);
    // The eased value stays below 0.1 from here on, so each step freezes the world again.
    EXPECT_EQ(Time::timeScale(), 0.0f);
  }
  EXPECT_TRUE(done);
  // Each thaw is 1/60 s of game time; the scale fell below 0.1 at about
  // 0.137 s, so four or five are enough to run out the 0.2 s.
  EXPECT_GE(thaws, 3);
  EXPECT_LE(thaws, 5);
  Time::timeScale(1);
  // With the tween finished, nothing writes the time scale any more and it stays at 1.
  Frames(5);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValueIsReadWhenItEnds) {
  GameObject* box = Make("Box");
  int steps = 0;
  bool done = false;
  Tween::MoveX(box, 20, 0.5f)
      .SetEase(Ease::Linear)
      .SetDelay(0.25f)
      .OnUpdate([&](float) { ++steps; })
      .OnComplete([&] { done = true; });
  Frames(15);  // the delay is over, nothing has moved yet
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(box->transform()->position().x, 0.0f);
  EXPECT_TRUE(Tween::IsTweening(box));  // waiting counts
  // Moves the box between the delay and the first step. Read then, the start is 10 and half way is
  // 15; read at creation, it would be 0 and half way would be 10.
  box->transform()->position(Vector3(10, 0, 0));
  Frames(15);
  EXPECT_NEAR(box->transform()->position().x, 15.0f, 1e-4);
  Frames(14);
  EXPECT_FALSE(done);
  Frames(1);
  EXPECT_TRUE(done);
  EXPECT_EQ(steps, 30);

  // A real-time tween's delay runs on real time too.
  GameObject* image = Make("Image");
  Time::timeScale(0);
  Tween::Scale(image, 2.0f, 0.1f).SetRealTime().SetDelay(0.5f);
  Seconds(0.5);
  EXPECT_EQ(image->transform()->localScale(), Vector3(1));
  Seconds(0.1);
  EXPECT_EQ(image->transform()->localScale(), Vector3(2));
}

TEST_F(TweenTest, FromReplacesTheStartValue) {
  GameObject* star = Make("Star");
  // The scale is already 1, so without From the tween would run from 1 to 1 and show nothing.
  Tween::Scale(star, 1.0f, 0.3f).From(Vector3(0));
  Frames(9);  // half way, out-quad: 0.75 of the way up from 0
  ExpectVec(star->transform()->localScale(), Vector3(0.75f));
  Frames(9);
  EXPECT_EQ(star->transform()->localScale(), Vector3(1));
}

TEST_F(TweenTest, TweenWhoseTargetIsDestroyedNeverCallsBack) {
  // The two flags choose who destroys the coin and when. With both false, the test destroys the
  // coin itself between frames.
  struct Case {
    const char* label;
    bool destroyParent;    // the target goes with its parent
    bool fromOwnCallback;  // the tween's own step destroys the target
  };
  for (const Case c : {Case{"between frames", false, false}, Case{"with its parent", true, false},
                       Case{"from its own step", false, true}}) {
    SCOPED_TRACE(c.label);
    GameObject* parent = Make("Parent");
    // Tests false once the parent is destroyed, so the cleanup at the end of the loop can tell
    // whether this case already removed it.
    Ref<GameObject> parentRef(parent);
    GameObject* coin = GameObject::Create("Coin", parent->transform());
    int steps = 0;
    int completions = 0;
    int valueSteps = 0;
    // coin is captured by value and the counters by reference, which works because all frames of a
    // case run inside the loop body.
    Tween::MoveY(coin, 400, 1.0f).OnUpdate([&, coin](float) {
      ++steps;
      if (c.fromOwnCallback && steps == 10) Destroy(coin);
    }).OnComplete([&] { ++completions; });
    // Writes nothing to the coin, but names it as target, so it must die with the coin as the move
    // does.
    Tween::Value(coin, 0.0f, 1.0f, 1.0f).OnUpdate([&](float) { ++valueSteps; }).OnComplete([&] { ++completions; });
    Frames(10);
    if (!c.fromOwnCallback) Destroy(c.destroyParent ? parent : coin);
    Frames(1);  // the destruction is flushed at the end of this frame
    const int stepsAtDeath = steps;
    // Destroy takes effect at the end of a frame, so a coin destroyed after frame 10 may still get
    // an eleventh step.
    EXPECT_LE(stepsAtDeath, 11);
    Frames(120);
    EXPECT_EQ(steps, stepsAtDeath);
    EXPECT_LE(valueSteps, 11);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tween::ActiveCount(), 0u);
    if (parentRef) Destroy(parentRef.Get());
    Frames(1);
  }
}

TEST_F(TweenTest, CompletionMayChainKillAndStartTweensOnTheSameTarget) {
  // The coin counter's pop: up to 1.4 quickly, then back to 1.
  GameObject* icon = Make("Icon");
  GameObject* other = Make("Other");
  bool otherDone = false;
  const auto otherTween = Tween::MoveX(other, 5, 1.0f).OnComplete([&] { otherDone = true; });
  uint64_t secondDoneIn = 0;
  // The order in this callback matters: Kill(icon) has to come before the new Scale, or it would
  // remove that tween too.
  Tween::Scale(icon, 1.4f, 0.1f).OnComplete([&] {
    otherTween.Kill();
    Tween::Kill(icon);  // nothing left of its own: the finished tween is no longer counted
    Tween::Scale(icon, 1.0f, 0.2f).OnComplete([&] { secondDoneIn = Time::frameCount(); });
  });
  Frames(6);
  EXPECT_EQ(icon->transform()->localScale(), Vector3(1.4f));
  EXPECT_TRUE(Tween::IsTweening(icon));
  EXPECT_FALSE(otherTween.IsActive());
  const float otherX = other->transform()->position().x;
  Frames(1);  // the second tween starts from 1.4, where the first ended
  EXPECT_LT(icon->transform()->localScale().x, 1.4f);
  // One of 12 steps along out-quad covers about 0.16 of the way, so the scale is near 1.4 - 0.4 *
  // 0.16 = 1.336.
  EXPECT_GT(icon->transform()->localScale().x, 1.3f);
  Frames(20);
  // The first tween ends in frame 6 and the second takes 12 more, counted from the frame after the
  // one that started it.
  EXPECT_EQ(secondDoneIn, 18u);
  EXPECT_EQ(icon->transform()->localScale(), Vector3(1));
  EXPECT_EQ(other->transform()->position().x, otherX);
  EXPECT_FALSE(otherDone);
}

TEST_F(TweenTest, KillStopsTweensWhereTheyAreWithoutCallbacks) {
  GameObject* a = Make("A");
  GameObject* b = Make("B");
  int callbacks = 0;
  auto count = [&] { ++callbacks; };
  // The four tweens on this object are stopped in three ways: the first by handle, the second by
  // id and the last two by target.
  const auto byHandle = Tween::MoveX(a, 10, 1.0f).OnComplete(count);
  const auto byId = Tween::MoveY(a, 10, 1.0f).OnComplete(count);
  Tween::MoveZ(a, 10, 1.0f).OnComplete(count);
  Tween::ScaleX(a, 10, 1.0f).OnComplete(count);
  bool bDone = false;
  Tween::MoveX(b, 10, 1.0f).OnComplete([&] { bDone = true; });
  Frames(10);
  byHandle.Kill();
  EXPECT_TRUE(Tween::Kill(byId.id()));
  EXPECT_FALSE(Tween::Kill(byId.id()));  // already gone
  // Returns how many tweens it stopped. Two of the four were already gone, so only MoveZ and
  // ScaleX count.
  EXPECT_EQ(Tween::Kill(a), 2);
  EXPECT_FALSE(Tween::IsTweening(a));
  EXPECT_TRUE(Tween::IsTweening(b));
  const Vector3 position = a->transform()->position();
  const Vector3 scale = a->transform()->localScale();
  Frames(60);
  EXPECT_EQ(a->transform()->position(), position);
  EXPECT_EQ(a->transform()->localScale(), scale);
  EXPECT_EQ(callbacks, 0);
  EXPECT_TRUE(bDone);
  // A dead handle is harmless.
  EXPECT_FALSE(byHandle.IsActive());
  // Each setter on a dead handle does nothing and still returns a handle, so a chain neither
  // crashes nor revives the tween.
  byHandle.SetEase(Ease::InBack).SetDelay(1).OnComplete(count).Kill();
  Frames(60);
  EXPECT_EQ(callbacks, 0);
}

TEST_F(TweenTest, KillFromAStepCallbackTakesEffectWithinTheSamePass) {
  GameObject* early = Make("Early");
  GameObject* late = Make("Late");
  const auto earlyTween = Tween::MoveX(early, 10, 1.0f);  // stepped before the killer
  // Declared before the killer, whose callback captures it by reference, and assigned after it,
  // because tweens step in the order they were started.
  Tweener<float> lateTween;
  int steps = 0;
  Tween::Value(nullptr, 0.0f, 1.0f, 1.0f).OnUpdate([&](float) {
    if (++steps == 5) {
      earlyTween.Kill();
      lateTween.Kill();
    }
  });
  lateTween = Tween::MoveX(late, 10, 1.0f);  // stepped after it
  Frames(4);
  const float earlyX = early->transform()->position().x;
  const float lateX = late->transform()->position().x;
  Frames(1);
  EXPECT_GT(early->transform()->position().x, earlyX);  // moved before the kill
  EXPECT_EQ(late->transform()->position().x, lateX);    // never got its fifth step
  const float earlyFinal = early->transform()->position().x;
  Frames(60);
  EXPECT_EQ(early->transform()->position().x, earlyFinal);
  EXPECT_EQ(late->transform()->position().x, lateX);
  EXPECT_EQ(Tween::ActiveCount(), 0u);
}

TEST_F(TweenTest, TweenKilledByItsOwnLastStepDoesNotComplete) {
  GameObject* box = Make("Box");
  bool completed = false;
  Tweener<float> self;
  // The callback reads self only when a frame runs, by which time the assignment has been made.
  self = Tween::MoveX(box, 10, 0.1f)
             .OnUpdate([&](float x) {
               // Exact comparison works because the last step hands over the end value itself. The
               // callback runs before completion is decided, so a kill here still prevents
               // OnComplete.
               if (x == 10.0f) self.Kill();
             })
             .OnComplete([&] { completed = true; });
  bool othersDone = false;
  Tween::Value(nullptr, 0.0f, 1.0f, 0.1f).OnUpdate([](float v) {
    // Runs in frame 6, long before the 0.5 s tween below could finish by itself.
    if (v == 1.0f) Tween::KillAll();  // takes itself and everything else
  }).OnComplete([&] { othersDone = true; });
  Tween::Value(nullptr, 0.0f, 1.0f, 0.5f).OnComplete([&] { othersDone = true; });
  Frames(60);
  EXPECT_EQ(box->transform()->position().x, 10.0f);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(othersDone);
  EXPECT_EQ(Tween::ActiveCount(), 0u);
}

TEST_F(TweenTest, LaterStartedTweenWinsOnTheSameProperty) {
  // Order must survive finished tweens leaving the list in between.
  GameObject* icon = Make("Icon");
  GameObject* spacer = Make("Spacer");
  // Ends after 3 frames and leaves a gap ahead of the two scale tweens. Filling that gap with the
  // last entry would swap their order and let the earlier one win.
  Tween::MoveX(spacer, 1, 0.05f);
  Tween::Scale(icon, 5.0f, 1.0f);
  // Both read their start on the same step; the second reads it after the first wrote.
  Tween::Scale(icon, 2.0f, 1.0f).SetEase(Ease::Linear).From(Vector3(1));
  Frames(30);
  // Half way from 1 to 2. Had the tween to 5 written last, the scale would be 1 + 4 * 0.75 = 4.
  ExpectVec(icon->transform()->localScale(), Vector3(1.5f));
  Frames(30);
  EXPECT_EQ(icon->transform()->localScale(), Vector3(2));
}

TEST_F(TweenTest, BadInputIsReportedAndHarmless) {
  // A missing target still yields a handle, so the chained calls compile into harmless no-ops and
  // the completion never runs.
  auto nothing = Tween::Scale(nullptr, 1.3f, 0.5f).SetEase(Ease::Linear).OnComplete([] { FAIL(); });
  EXPECT_FALSE(nothing.IsActive());
  EXPECT_TRUE(Debug::AnyCapturedMatches("Tween::Scale: no target object"));

  GameObject* car = Make("Car");
  bool done = false;
  // A negative duration acts as zero: the tween jumps to its end value and completes on the next
  // frame.
  Tween::MoveX(car, 4, -1.0f).OnComplete([&] { done = true; });
  EXPECT_TRUE(Debug::AnyCapturedMatches("Tween::MoveX on 'Car': duration -1.* s"));
  // Combines two bad values. Both the NaN duration and the negative delay count as zero, so one
  // frame is enough to reach 3.
  Tween::Scale(car, 3.0f, std::numeric_limits<float>::quiet_NaN()).SetDelay(-2);
  EXPECT_TRUE(Debug::AnyCapturedMatches("Tween::Scale on 'Car': duration nan"));
  EXPECT_TRUE(Debug::AnyCapturedMatches("Tween [0-9]+: delay -2.* s"));
  Frames(1);
  EXPECT_TRUE(done);
  EXPECT_EQ(car->transform()->position().x, 4.0f);
  EXPECT_EQ(car->transform()->localScale(), Vector3(3));

  // A counter normally writes its start value at once, so FAIL in the setter also proves that this
  // first write is skipped when there is no owner.
  EXPECT_FALSE(Tween::Counter(Ref<Component>(), [](const std::string&) { FAIL(); }, 0, 10, 1.0f).IsActive());
  EXPECT_TRUE(Debug::AnyCapturedMatches("Tween::Counter: no owner component"));
}
