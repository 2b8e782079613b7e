/*
 * Puts belts with one common material on separate renderers, steps the headless world and compares
 * each texture offset with the game clock. The expected offset is clock time times scrollSpeed
 * times the axis factor, so the tests vary frame length, start time and time scale to show that
 * the clock alone drives it. Offsets are read through the renderer because the common material has
 * to stay at zero.
 */
#include "game/gameplay/MaterialTilesRotator.h"

#include <gtest/gtest.h>

#include <memory>

#include "SceneryTest.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;
using namespace game;

namespace {

class SceneryTilesTest : public SceneryTest {
 protected:
  std::shared_ptr<Material> belt = std::make_shared<Material>("Belt");

  MeshRenderer* MakeBelt(float offsetX, float offsetY, float scrollSpeed = 0.5f) {
    GameObject* go = GameObject::Create("Belt");
    auto* renderer = go->AddComponent<MeshRenderer>(belt);
    auto* scroller = go->AddComponent<MaterialTilesRotator>();
    scroller->offset_X = offsetX;
    scroller->offset_Y = offsetY;
    scroller->scrollSpeed = scrollSpeed;
    return renderer;
  }
  // Reads whatever material slot 0 holds now. For a scrolling belt that is no longer the common
  // `belt` material, whose own offset stays at zero.
  static Vector2 Offset(MeshRenderer* r) { return r->sharedMaterialAt(0)->mainTextureOffset; }
};

TEST_F(SceneryTilesTest, TheOffsetIsTheGameClockTimesScrollSpeedTimesEachFactor) {
  MeshRenderer* a = MakeBelt(1, 0);
  MeshRenderer* b = MakeBelt(-2, 0.5f, 2);
  Seconds(3);
  const float t = Time::time();
  EXPECT_NEAR(t, 3.0f, 1e-4f);
  EXPECT_NEAR(Offset(a).x, t * 0.5f * 1, 1e-5f);
  EXPECT_NEAR(Offset(a).y, 0, 1e-6f);
  // At 3 s this belt stands at 3 * 2 * -2 = -12 in x and 3 * 2 * 0.5 = 3 in y: a negative factor
  // reverses the scroll.
  EXPECT_NEAR(Offset(b).x, t * 2 * -2, 1e-5f);
  EXPECT_NEAR(Offset(b).y, t * 2 * 0.5f, 1e-5f);
}

TEST_F(SceneryTilesTest, OnlyThisRendererScrollsTheSharedMaterialStaysPut) {
  MeshRenderer* scrolling = MakeBelt(1, 1);
  GameObject* other = GameObject::Create("Other belt");
  auto* still = other->AddComponent<MeshRenderer>(belt);
  Seconds(1);
  EXPECT_GT(Offset(scrolling).x, 0.4f);
  EXPECT_EQ(belt->mainTextureOffset, Vector2(0, 0));
  EXPECT_EQ(Offset(still), Vector2(0, 0));
}

TEST_F(SceneryTilesTest, TheOffsetIsSetFromTheClockNotAddedUpFrameByFrame) {
  // Uneven frames, and a belt that starts late: both read the clock alone.
  MeshRenderer* early = MakeBelt(1, -1);
  world.headlessFrameTime(1.0 / 25.0);
  Frames(50);
  MeshRenderer* late = MakeBelt(1, -1);
  world.headlessFrameTime(1.0 / 200.0);
  Frames(1);
  // The late belt has run for one frame but already shows the full clock value, about 1.0. An
  // offset summed from its own frames would be only 0.005 * 0.5 = 0.0025.
  EXPECT_NEAR(Offset(late).x, Time::time() * 0.5f, 1e-5f);
  Frames(137);
  world.headlessFrameTime(1.0 / 7.0);
  Frames(3);
  const float t = Time::time();
  for (MeshRenderer* r : {early, late}) {
    EXPECT_NEAR(Offset(r).x, t * 0.5f, 1e-5f);
    EXPECT_NEAR(Offset(r).y, -t * 0.5f, 1e-5f);
  }
}

TEST_F(SceneryTilesTest, AStillClockHoldsTheScroll) {
  MeshRenderer* r = MakeBelt(1, 0);
  Seconds(1);
  const Vector2 held = Offset(r);
  Time::timeScale(0);
  Seconds(2);
  EXPECT_EQ(Offset(r), held);
  Time::timeScale(0.5f);
  Seconds(2);
  // Two seconds of frames at half time scale add one second of game time, so the offset grows by
  // 0.5.
  EXPECT_NEAR(Offset(r).x, held.x + 1 * 0.5f, 1e-4f);
}

TEST_F(SceneryTilesTest, WithoutARendererItSaysSoAndSwitchesOff) {
  GameObject* go = GameObject::Create("Bare sign");
  auto* scroller = go->AddComponent<MaterialTilesRotator>();
  Frames(2);
  EXPECT_FALSE(scroller->enabled());
  EXPECT_TRUE(Debug::AnyCapturedMatches("MaterialTilesRotator on 'Bare sign'.*no MeshRenderer"));
}

}  // namespace
