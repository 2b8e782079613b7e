/*
 * Follows coin images as they fly to a counter, land, switch themselves off and switch the counter
 * on with one haptic tick. Switching an image on starts its flight, so tests set the target and
 * easing first, then activate it and step time. The flight takes 0.6 s of real time, while the
 * counter's pop afterwards runs on game time. Counter position, image position and the recorded
 * haptics are what the tests compare.
 */
#include "game/gameplay/CoinAnimation.h"

#include <gmock/gmock.h>

#include <algorithm>

#include "SceneryTest.h"

using namespace engine;
using namespace game;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class CoinAnimationTest : public SceneryTest {
 protected:
  CoinAnimationTest() {
    counter = GameObject::Create("Coin counter");
    counter->transform()->position({1700, 1000, 0});
    // Starts switched off, so that finding it active later proves that an image landed.
    counter->SetActive(false);
  }
  // Made inactive, as the win screen holds its coin images until their turn.
  CoinAnimation* MakeImage(Vector3 at = {960, 540, 0}, Ease ease = Ease::Linear) {
    GameObject* go = GameObject::Create("Coin image");
    go->transform()->position(at);
    go->SetActive(false);
    auto* image = go->AddComponent<CoinAnimation>();
    image->target = Ref<GameObject>(counter);
    image->easeType = ease;
    return image;
  }
  static Vector3 At(const CoinAnimation* image) { return image->transform()->position(); }

  GameObject* counter = nullptr;
};

TEST_F(CoinAnimationTest, ReachesTheTargetInSixTenthsOfARealSecondWithTheWorldFrozen) {
  Time::timeScale(0);
  Frames(1);
  CoinAnimation* image = MakeImage();
  image->gameObject()->SetActive(true);
  // 0.5 s falls short of the 0.6 s flight, and the further 0.15 s carries it past the end. Nothing
  // may happen to the counter or the haptics before that.
  Seconds(0.5);
  EXPECT_TRUE(image->gameObject()->activeSelf());
  EXPECT_LT(At(image).x, 1700);
  EXPECT_FALSE(counter->activeSelf());
  EXPECT_THAT(haptics->played, IsEmpty());
  Seconds(0.15);
  EXPECT_EQ(At(image), Vector3(1700, 1000, 0));
  EXPECT_FALSE(image->gameObject()->activeSelf());
  EXPECT_TRUE(counter->activeSelf());
  EXPECT_THAT(haptics->played, ElementsAre(HapticPattern::MediumImpact));
  // The pop runs on game time: it waits for the world to move again.
  Seconds(1);
  EXPECT_EQ(counter->transform()->localScale(), Vector3(1));
}

TEST_F(CoinAnimationTest, TheFlightFollowsItsEasing) {
  struct Case {
    Ease ease;
    float halfway;  // share of the way after 0.3 s
  };
  // 0.3 s is half of the 0.6 s flight. At t = 0.5, OutQuad gives 1 - 0.5 x 0.5 = 0.75 and InQuad
  // gives 0.5 x 0.5 = 0.25. Starting at the origin makes x / 1700 the share of the way directly.
  const Case cases[] = {{Ease::Linear, 0.5f}, {Ease::OutQuad, 0.75f}, {Ease::InQuad, 0.25f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Easing::Name(c.ease));
    CoinAnimation* image = MakeImage({0, 0, 0}, c.ease);
    image->gameObject()->SetActive(true);
    Seconds(0.3);
    // Within a frame of the curve: the tween takes its first step a frame late.
    EXPECT_NEAR(At(image).x / 1700, c.halfway, 0.05f);
    EXPECT_NEAR(At(image).y / 1000, c.halfway, 0.05f);
    Seconds(0.4);
    EXPECT_EQ(At(image), Vector3(1700, 1000, 0));
  }
}

TEST_F(CoinAnimationTest, OnArrivalTheTargetPopsAndSettlesBackToItsSize) {
  CoinAnimation* image = MakeImage();
  image->gameObject()->SetActive(true);
  float largest = 0;
  // Sixty frames make one second, enough for the flight and the whole pop. The peak is tracked
  // frame by frame because the counter is back at size 1 by the end.
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    largest = std::max(largest, counter->transform()->localScale().x);
  }
  EXPECT_GT(largest, 1.05f);
  EXPECT_LE(largest, 1.4f + 1e-4f);
  const Vector3 s = counter->transform()->localScale();
  EXPECT_EQ(s, Vector3(1));
}

TEST_F(CoinAnimationTest, FliesToWhereTheTargetWasWhenSwitchedOn) {
  CoinAnimation* image = MakeImage();
  image->gameObject()->SetActive(true);
  Frames(1);
  // Moved one frame into the flight. The image still lands on the old spot, so the end point is
  // fixed at activation and not followed.
  counter->transform()->position({0, 0, 0});
  Seconds(0.7);
  EXPECT_EQ(At(image), Vector3(1700, 1000, 0));
}

TEST_F(CoinAnimationTest, ImagesSwitchedOnOneAfterAnotherEachFlyAndTick) {
  CoinAnimation* images[] = {MakeImage({100, 100, 0}), MakeImage({200, 100, 0}), MakeImage({300, 100, 0})};
  // The starts are 0.2 s apart and a flight takes 0.6 s, so all three are in the air together. The
  // last starts at 0.4 s and lands at about 1.0 s, inside the 1.2 s waited in total.
  for (CoinAnimation* image : images) {
    image->gameObject()->SetActive(true);
    Seconds(0.2);
  }
  Seconds(0.6);
  for (CoinAnimation* image : images) {
    EXPECT_EQ(At(image), Vector3(1700, 1000, 0));
    EXPECT_FALSE(image->gameObject()->activeSelf());
  }
  EXPECT_THAT(haptics->played, ElementsAre(HapticPattern::MediumImpact, HapticPattern::MediumImpact,
                                           HapticPattern::MediumImpact));
}

TEST_F(CoinAnimationTest, SwitchedOnAgainMidFlightItFliesOnceFromWhereItIs) {
  CoinAnimation* image = MakeImage({0, 0, 0});
  image->gameObject()->SetActive(true);
  Seconds(0.3);
  image->gameObject()->SetActive(false);
  const Vector3 midway = At(image);
  image->gameObject()->SetActive(true);
  // This brings the time since the first activation to 0.6 s, when the first flight would have
  // landed. The image being still active shows that switching it off ended that flight; a leftover
  // one would also add a second haptic.
  Seconds(0.3);
  EXPECT_TRUE(image->gameObject()->activeSelf());  // the first flight no longer lands
  EXPECT_GT(At(image).x, midway.x);
  Seconds(0.35);
  // 0.3 + 0.35 = 0.65 s after the second activation, just past a full flight from the midway
  // point.
  EXPECT_EQ(At(image), Vector3(1700, 1000, 0));
  EXPECT_THAT(haptics->played, ElementsAre(HapticPattern::MediumImpact));
}

TEST_F(CoinAnimationTest, WithoutATargetItSaysSoAndStaysPut) {
  CoinAnimation* image = MakeImage({5, 5, 0});
  // Cleared before the image is switched on, since activation is when the flight is set up.
  image->target.Reset();
  image->gameObject()->SetActive(true);
  Seconds(1);
  EXPECT_EQ(At(image), Vector3(5, 5, 0));
  EXPECT_TRUE(image->gameObject()->activeSelf());
  EXPECT_THAT(haptics->played, IsEmpty());
  EXPECT_TRUE(Debug::AnyCapturedMatches("CoinAnimation on 'Coin image': no target"));
}

}  // namespace
