// Built courses: the markers the level run reads, the tagged zones the
// player vehicle reacts to, colliders where the wheels and the hurdles need
// them, and one prefab per course under its name.
#include <algorithm>
#include <string>

#include "GameWorld.h"
#include "engine/core/Prefab.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/course/Course.h"
#include "game/content/course/CourseCatalogue.h"
#include "game/content/course/CourseLoader.h"
#include "game/data/GameCatalogue.h"
#include "game/gameplay/CoinsController.h"
#include "game/gameplay/ObjectRotator.h"

using namespace game;
using engine::GameObject;

namespace {

// Builds shipped courses into game objects and holds the result against the CourseData it was made
// from, so expected counts follow the course files instead of being written down here. The
// parameterised test loads a course, makes its prefab, instantiates it and inspects the tree, then
// steps some frames and casts a ray. Spinner rotations have to be recorded before the frames run,
// because the later check compares against them. The catalogue tests make their own world and read
// levels.json first, since registering and loading courses both take the level list.
const std::filesystem::path kAssets = NITRO_SOURCE_ASSETS;

std::vector<GameObject*> Tagged(GameObject* root, const std::string& tag) {
  std::vector<GameObject*> out;
  // Walking the transforms finds tagged objects whatever other components they carry.
  for (auto* t : root->GetComponentsInChildren<engine::Transform>(true)) {
    if (t->gameObject()->CompareTag(tag)) out.push_back(t->gameObject());
  }
  return out;
}

class CourseBuildTest : public GameWorldTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CourseBuildTest, HasTheMarkersZonesAndCollidersTheRunNeeds) {
  auto data = std::make_shared<CourseData>();
  std::string error;
  ASSERT_TRUE(CourseLoader::Load(kAssets / "courses", GetParam(), *data, error)) << error;
  GameObject* root = engine::Instantiate(CourseCatalogue::MakePrefab(data));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name(), GetParam());
  ASSERT_GE(root->transform()->childCount(), 5);
  EXPECT_EQ(root->transform()->GetChild(0)->name(), "StartPoint");
  EXPECT_EQ(root->transform()->GetChild(1)->name(), "FinishCamera");
  // The comparison is exact: the start position has to be carried over unchanged, without
  // arithmetic that could round it.
  EXPECT_EQ(glm::distance(root->transform()->GetChild(0)->position(), data->start.position), 0.0f);

  const Course* course = root->GetComponent<Course>();
  ASSERT_NE(course, nullptr);
  // Pointer equality, so the component must refer to this instance's own children and not to those
  // of the prefab it came from. The markers are fetched by child index, which makes their order
  // part of what is tested.
  EXPECT_EQ(course->startPoint(), root->transform()->GetChild(0));
  EXPECT_EQ(course->finishCameraPoint(), root->transform()->GetChild(1));
  EXPECT_EQ(course->waypoints.size(), data->waypoints.size());
  EXPECT_NEAR(course->length, data->Length(), 1e-3);
  EXPECT_GT(course->length, 400);

  auto count = [&](CoursePieceType type) {
    return static_cast<size_t>(std::count_if(data->pieces.begin(), data->pieces.end(),
                                             [&](const CoursePiece& p) { return p.type == type; }));
  };
  // Each trigger zone: its tag on the object that holds its trigger collider.
  for (const auto& [tag, type] : {std::pair{"Finish", CoursePieceType::Finish}, {"SpeedBooster", CoursePieceType::Booster},
                                  {"Nos", CoursePieceType::Nitro}, {"FreeTrigger", CoursePieceType::FreeTrigger}}) {
    SCOPED_TRACE(tag);
    const auto zones = Tagged(root, tag);
    // A course without pieces of this type must yield no zones, and the loop below then has
    // nothing to check.
    EXPECT_EQ(zones.size(), count(type));
    for (GameObject* z : zones) {
      auto* box = z->GetComponent<engine::BoxCollider>();
      ASSERT_NE(box, nullptr);
      EXPECT_TRUE(box->isTrigger());
    }
  }
  // Water and catch volumes, plus the boundary under the ground.
  EXPECT_EQ(Tagged(root, "Fail").size(), count(CoursePieceType::Fail) + 1);
  for (GameObject* h : Tagged(root, "Hurdle")) {
    auto* box = h->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isTrigger());
    ASSERT_NE(h->GetComponent<engine::MeshRenderer>(), nullptr);  // the material a hit turns red
  }
  EXPECT_EQ(Tagged(root, "Hurdle").size(), count(CoursePieceType::Hurdle));
  // Spinners turn, collider and all, by their spin a frame.
  std::vector<std::pair<GameObject*, engine::Quaternion>> spinners;
  for (GameObject* h : Tagged(root, "Hurdle")) {
    // An ObjectRotator is what marks a spinner here. The count below ties it to a non-zero spin,
    // so a hurdle that merely swings or slides must not carry one.
    if (h->GetComponent<ObjectRotator>()) spinners.emplace_back(h, h->transform()->rotation());
  }
  EXPECT_EQ(spinners.size(), static_cast<size_t>(std::count_if(data->pieces.begin(), data->pieces.end(), [](const CoursePiece& p) {
              return p.type == CoursePieceType::Hurdle && p.spin != 0;
            })));
  size_t coins = 0;
  // One coins piece stands for several coins, so their counts are summed: pieces of 5 and 8 coins
  // call for 13 objects.
  for (const CoursePiece& p : data->pieces) coins += p.type == CoursePieceType::Coins ? static_cast<size_t>(p.count) : 0;
  const auto coinObjects = Tagged(root, "Coin");
  EXPECT_EQ(coinObjects.size(), coins);
  for (GameObject* c : coinObjects) {
    ASSERT_NE(c->GetComponent<CoinsController>(), nullptr);
    auto* sphere = c->GetComponent<engine::SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_TRUE(sphere->isTrigger());
    // The rotator sits on the Face child while the trigger sphere sits on the coin itself, so
    // turning the face leaves the collider alone.
    EXPECT_NE(c->transform()->Find("Face")->gameObject()->GetComponent<ObjectRotator>(), nullptr);
  }
  for (GameObject* road : Tagged(root, "Road")) EXPECT_NE(road->GetComponent<engine::MeshCollider>(), nullptr);
  EXPECT_EQ(Tagged(root, "Road").size(), count(CoursePieceType::Road));

  // The wheels find road under the start and under every waypoint on the ground.
  Frames(2);
  for (const auto& [h, before] : spinners) {
    // The dot product of two unit quaternions is the cosine of half the angle between them, and
    // the absolute value is needed because q and -q are the same rotation. A limit of 0.99999 asks
    // for a turn of at least about 0.5 degrees over the two frames.
    EXPECT_LT(std::fabs(glm::dot(h->transform()->rotation(), before)), 0.99999f) << "a spinner stood still";
  }
  engine::RaycastHit hit;
  const engine::Vector3 start = data->start.position;
  // The ray starts 2 m above the start and is 5 m long, so it would still hit a surface up to 3 m
  // too low; the height check then rejects that.
  ASSERT_TRUE(engine::Physics::Raycast(start + engine::Vector3(0, 2, 0), {0, -1, 0}, hit, 5));
  EXPECT_NEAR(hit.point.y, start.y, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Shipped, CourseBuildTest, ::testing::Values("easy_01", "easy_30", "hard_04", "hard_10", "free_05"));

TEST(CourseCatalogueTest, RegistersEveryCourseOfTheLevelsAsAnInactivePrefab) {
  engine::World world;
  GameCatalogue levels;
  std::string error;
  ASSERT_TRUE(GameCatalogue::LoadLevels(kAssets / "catalogue" / "levels.json", levels, error)) << error;
  ASSERT_TRUE(CourseCatalogue::Register(kAssets, levels, error)) << error;
  for (const LevelsList* ladder : {&levels.easyLevels, &levels.hardLevels, &levels.freeLevels}) {
    for (const LevelRef& level : *ladder) EXPECT_NE(engine::Prefab::Find(level->levelTemplate), nullptr) << level->levelTemplate;
  }
  GameObject* prototype = engine::Prefab::Find("hard_03")->Prototype();
  ASSERT_NE(prototype, nullptr);
  EXPECT_FALSE(prototype->activeSelf());
  EXPECT_EQ(prototype->transform()->GetChild(0)->name(), "StartPoint");
}

TEST(CourseCatalogueTest, ABoosterSpeedTooLowForAStuntIsNamed) {
  engine::World world;
  GameCatalogue levels;
  std::string error;
  ASSERT_TRUE(GameCatalogue::LoadLevels(kAssets / "catalogue" / "levels.json", levels, error)) << error;
  // The slow speed is set on a copy of the level, and a ladder holding just that copy replaces the
  // easy one. No other easy course can then be the one named in the error.
  auto slow = std::make_shared<Level>(*levels.easyLevels[1]);  // easy_02, the first with a jump
  slow->boostSpeed = 12;
  LevelsList easy;
  easy.Add(slow);
  levels.easyLevels = easy;
  std::vector<std::shared_ptr<const CourseData>> courses;
  EXPECT_TRUE(CourseCatalogue::Load(kAssets, levels, courses, error)) << error;
  // The same catalogue loads without the flag and is refused with it: a booster speed that is too
  // low is a drivability fault, not a reading fault.
  EXPECT_FALSE(CourseCatalogue::Load(kAssets, levels, courses, error, /*drivable=*/true));
  EXPECT_EQ(error.rfind("easy_02.json: pieces entry", 0), 0u) << error;
  EXPECT_NE(error.find("at the booster speed 12 of the level that plays it"), std::string::npos) << error;
}

}  // namespace
