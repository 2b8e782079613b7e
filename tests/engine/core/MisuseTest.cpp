// Misuses that can reach a release build are checked where they happen:
// logged, and refused or stopped on the spot; test builds keep their
// assertions, so a null Ref used with -> stops the test that does it.
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/physics/Collision.h"

using namespace engine;

TEST(MisuseDeathTest, NullRefsAndAMissingWorldStopWithAMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        World world;
        GameObject* go = GameObject::Create("Gone");
        Ref<GameObject> ref(go);
        Destroy(go);
        world.StepFrames(1);
        (void)ref->name();
      },
      "A Ref whose object is gone");
  EXPECT_DEATH((void)World::Current(), "no World exists");
  EXPECT_DEATH(
      {
        World first;
        World second;
      },
      "only one at a time");
}

TEST_F(WorldTest, OutOfRangeAndUnmatchedCallsAreLoggedAndIgnored) {
  Collision collision;
  collision.contacts.push_back(ContactPoint{});
  collision.contacts[0].point = Vector3(1, 2, 3);
  EXPECT_EQ(collision.GetContact(0).point, Vector3(1, 2, 3));
  EXPECT_EQ(collision.GetContact(1).point, Vector3(0));
  EXPECT_EQ(collision.GetContact(-1).point, Vector3(0));
  EXPECT_TRUE(Debug::AnyCapturedMatches(R"(Collision::GetContact\(1\): there are 1 contacts)"));

  world.EndConstruction();
  EXPECT_TRUE(Debug::AnyCapturedMatches("EndConstruction without a BeginConstruction"));
  // The world goes on as before.
  GameObject* go = GameObject::Create("After");
  Frames(1);
  EXPECT_TRUE(go->activeInHierarchy());
}
