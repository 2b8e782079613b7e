/*
 * Exercises prefab building and instancing, then child order, re-parenting, seeded random numbers,
 * work posted from another thread, and poses at awkward scales and angles. The prefab tests share
 * one builder whose root points at its own child, and the journal passed to that builder collects
 * the callbacks the child receives. A test sets up objects, advances frames only where callbacks
 * or posted work have to run, and then compares poses, pointers or logged order.
 */
#include <gmock/gmock.h>

#include "TestWorld.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {
// Reads a reference that the prefab's builder set after adding it.
class Pointer : public Behaviour {
 public:
  Ref<GameObject> target;
  bool sawTargetInAwake = false;
  // Records whether the reference was already set when Awake ran, since a later look could not
  // tell the difference.
  void Awake() override { sawTargetInAwake = static_cast<bool>(target); }
};

// The reference is assigned only after both AddComponent calls, so an Awake that ran inside
// AddComponent would see it empty. Building must therefore hold callbacks back until the whole
// tree is wired.
Prefab MakeCar(Journal* j) {
  return Prefab("Car", [j] {
    GameObject* root = GameObject::Create("Car");
    auto* p = root->AddComponent<Pointer>();
    GameObject* marker = GameObject::Create("StartMarker", root->transform());
    marker->AddComponent<Recorder>(j);
    p->target = Ref<GameObject>(marker);
    return root;
  });
}
}  // namespace

TEST_F(WorldTest, InstantiateSetsPoseAndTreeReferencesBeforeCallbacks) {
  GameObject* holder = GameObject::Create("Holder");
  holder->transform()->position(Vector3(10, 0, 0));
  // The position is a world one although a parent is given: with the holder at x = 10, the car
  // must end at x = 1, so its local x is -9.
  GameObject* car = Instantiate(MakeCar(&j), Vector3(1, 2, 3), EulerDegrees(0, 90, 0), holder->transform());
  ASSERT_NE(car, nullptr);
  EXPECT_TRUE(car->GetComponent<Pointer>()->sawTargetInAwake);
  EXPECT_EQ(car->transform()->parent(), holder->transform());
  const Vector3 p = car->transform()->position();
  EXPECT_NEAR(p.x, 1, 1e-5);
  EXPECT_NEAR(p.y, 2, 1e-5);
  EXPECT_NEAR(p.z, 3, 1e-5);
  // A 90 degree turn about Y swings forward from +Z to +X.
  const Vector3 f = car->transform()->forward();
  EXPECT_NEAR(f.x, 1, 1e-5);
  // Only the marker carries a Recorder, and no frame has run, so Awake and OnEnable must both have
  // happened inside Instantiate.
  EXPECT_THAT(j.lines, ElementsAre("StartMarker:Awake", "StartMarker:OnEnable"));
}

TEST_F(WorldTest, PrototypeIsBuiltOnceInactiveAndNeverStarts) {
  Prefab car = MakeCar(&j);
  GameObject* proto = car.Prototype();
  ASSERT_NE(proto, nullptr);
  // The second call must hand back the same object, not run the builder again.
  EXPECT_EQ(car.Prototype(), proto);
  EXPECT_FALSE(proto->activeSelf());
  EXPECT_EQ(proto->transform()->GetChild(0)->name(), "StartMarker");
  Frames(3);
  EXPECT_TRUE(j.lines.empty());
  EXPECT_EQ(GameObject::Find("StartMarker"), nullptr);  // prototypes stay out of finds
  EXPECT_EQ(FindObjectOfType<Pointer>(true), nullptr);
}

TEST_F(WorldTest, ChildOrderAndSiblingIndex) {
  GameObject* parent = GameObject::Create("P");
  GameObject* a = GameObject::Create("A", parent->transform());
  GameObject* b = GameObject::Create("B", parent->transform());
  GameObject* c = GameObject::Create("C", parent->transform());
  // The order becomes C, A, B, which moves A to index 1 and B to index 2.
  c->transform()->SetAsFirstSibling();
  EXPECT_EQ(parent->transform()->GetChild(0), c->transform());
  EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
  EXPECT_EQ(b->transform()->GetSiblingIndex(), 2);
  b->transform()->SetParent(nullptr);
  EXPECT_EQ(parent->transform()->childCount(), 2);
  // An index past the end gives null; two children are left here.
  EXPECT_EQ(parent->transform()->GetChild(5), nullptr);
}

TEST_F(WorldTest, WorldPoseSurvivesReparenting) {
  GameObject* parent = GameObject::Create("P");
  parent->transform()->position(Vector3(5, 0, 0));
  parent->transform()->localScale(Vector3(2, 2, 2));
  parent->transform()->rotation(EulerDegrees(0, 90, 0));
  GameObject* child = GameObject::Create("C");
  child->transform()->position(Vector3(1, 1, 1));
  // Keeping the world pose means solving for a new local one: the offset (-4, 1, 1), turned back
  // 90 degrees and halved, gives local (-0.5, 0.5, -2), and the local scale becomes 0.5.
  child->transform()->SetParent(parent->transform(), true);
  const Vector3 p = child->transform()->position();
  EXPECT_NEAR(p.x, 1, 1e-4);
  EXPECT_NEAR(p.y, 1, 1e-4);
  EXPECT_NEAR(p.z, 1, 1e-4);
  EXPECT_NEAR(child->transform()->lossyScale().x, 1, 1e-4);
  // The target lies straight ahead along world +Z, so the parent's 90 degree turn has to be
  // cancelled in the child's local rotation.
  child->transform()->LookAt(Vector3(1, 1, 10));
  EXPECT_NEAR(child->transform()->forward().z, 1, 1e-4);
}

TEST_F(WorldTest, RandomIsSeededAndRangesHoldTheirBounds) {
  Random::InitState(42);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(Random::Range(0, 3));
  Random::InitState(42);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 3), first[i]);
  for (int i = 0; i < 1000; ++i) {
    // The integer range leaves out its upper bound, while the float range below may return it.
    const int v = Random::Range(-2, 2);
    EXPECT_GE(v, -2);
    EXPECT_LT(v, 2);
    const float f = Random::Range(1.5f, 2.5f);
    EXPECT_GE(f, 1.5f);
    EXPECT_LE(f, 2.5f);
  }
  // An empty or reversed integer range returns its first argument.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 1), 5);
}

TEST_F(WorldTest, DispatcherRunsPostedWorkFirstInTheFrame) {
  std::vector<int> order;
  struct Mark : Behaviour {
    std::vector<int>* order = nullptr;
    void Update() override { order->push_back(2); }
  };
  auto* m = GameObject::Create("M")->AddComponent<Mark>();
  // Must be set before the first frame, because Update writes through this pointer.
  m->order = &order;
  Frames(1);
  // Drops the 2 that the first frame's Update logged, leaving only the frame under test.
  order.clear();
  std::thread worker([poster = world.dispatcher().GetPoster(), &order] {
    poster.Post([&order] { order.push_back(1); });
  });
  // Joining first guarantees the work is queued before the frame begins; otherwise it could miss
  // that frame.
  worker.join();
  Frames(1);
  EXPECT_THAT(order, ElementsAre(1, 2));
}

TEST_F(WorldTest, FlattenedParentKeepsChildPositionsFinite) {
  GameObject* page = GameObject::Create("Page");
  page->transform()->position(Vector3(100, 50, 0));
  page->transform()->localScale(Vector3(1.2f, 1.2f, 0));
  GameObject* button = GameObject::Create("Button");
  button->transform()->position(Vector3(160, 110, 0));
  button->transform()->SetParent(page->transform(), true);
  // X is (160 - 100) / 1.2 = 50 and Y is (110 - 50) / 1.2 = 50. Z would be 0 / 0, and must come
  // out as 0 instead of NaN.
  const Vector3 local = button->transform()->localPosition();
  EXPECT_NEAR(local.x, 50, 1e-3);
  EXPECT_NEAR(local.y, 50, 1e-3);
  EXPECT_EQ(local.z, 0);
  const Vector3 back = button->transform()->position();
  EXPECT_NEAR(back.x, 160, 1e-3);
  EXPECT_NEAR(back.y, 110, 1e-3);
}

TEST_F(WorldTest, LookingStraightUpOrDownStaysARotation) {
  GameObject* cam = GameObject::Create("Cam");
  // Both directions are parallel to the world's up axis, where a cross product with up is zero and
  // normalizing it would give NaN.
  for (const Vector3 target : {Vector3(0, 10, 0), Vector3(0, -10, 0)}) {
    cam->transform()->LookAt(target);
    const Vector3 f = cam->transform()->forward();
    EXPECT_FALSE(std::isnan(f.x) || std::isnan(f.y) || std::isnan(f.z));
    EXPECT_NEAR(f.y, target.y > 0 ? 1 : -1, 1e-4);
  }
}
