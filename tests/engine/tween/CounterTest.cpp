#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Stands in for a UI text: anything with text(std::string) takes a counter.
class Label : public Component {
 public:
  void text(const std::string& value) { writes.push_back(value); }
  const std::string& shown() const { return writes.back(); }
  std::vector<std::string> writes;
};

int64_t Parse(const std::string& shown) {
  std::string digits;
  for (char c : shown) {
    if (c != ',') digits += c;
  }
  return std::stoll(digits);
}

using TweenCounter = WorldTest;

}  // namespace

TEST(TweenCounterFormat, GroupsThousandsWithCommas) {
  struct Row {
    int64_t value;
    const char* expected;
  };
  const Row rows[] = {
      {0, "0"},
      {7, "7"},
      {999, "999"},
      {1000, "1,000"},
      {12500, "12,500"},
      {100500, "100,500"},
      {1000000, "1,000,000"},
      {-1, "-1"},
      {-999, "-999"},
      {-1000, "-1,000"},
      {-1234567, "-1,234,567"},
      {std::numeric_limits<int64_t>::max(), "9,223,372,036,854,775,807"},
      {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(Tween::FormatThousands(r.value), r.expected) << r.value;
  }
}

TEST_F(TweenCounter, RealTimeCounterRunsAtTimeScaleZeroAndEndsOnTheFormattedTotal) {
  struct Row {
    int64_t from, to;
    const char* start;
    const char* end;
  };
  const Row rows[] = {
      {0, 0, "0", "0"},
      {0, 999, "0", "999"},
      {0, 1000, "0", "1,000"},
      {500, 12500, "500", "12,500"},
      {0, 1000000, "0", "1,000,000"},
      {250, -2500, "250", "-2,500"},
  };
  Time::timeScale(0);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.end);
    auto* label = GameObject::Create("text_coins")->AddComponent<Label>();
    Tween::Counter(label, r.from, r.to, 1.0f).SetRealTime();
    ASSERT_EQ(label->writes.size(), 1u);
    EXPECT_EQ(label->shown(), r.start);  // shown at once, not a frame later
    Frames(59);
    EXPECT_TRUE(Tween::IsTweening(label->gameObject()));
    Frames(1);
    EXPECT_EQ(label->shown(), r.end);
    EXPECT_FALSE(Tween::IsTweening(label->gameObject()));
    // Every text on the way is a whole number between the ends, moving one
    // way only: the start, then one per step.
    EXPECT_EQ(label->writes.size(), 61u);
    int64_t previous = r.from;
    for (const std::string& shown : label->writes) {
      const int64_t v = Parse(shown);
      EXPECT_EQ(Tween::FormatThousands(v), shown);
      EXPECT_TRUE(r.to >= r.from ? v >= previous && v <= r.to : v <= previous && v >= r.to) << shown;
      previous = v;
    }
    Frames(30);
    EXPECT_EQ(label->shown(), r.end);
  }
}

TEST_F(TweenCounter, CountsOnAUiTextWhileTheGameIsPaused) {
  // The top bar after a free-coins video: 500 -> 1,500 in one second of real time.
  auto* coins = GameObject::CreateWith<RectTransform>("text_coins")->AddComponent<Text>();
  coins->text("-");
  Time::timeScale(0);
  Tween::Counter(coins, 500, 1500, 1.0f).SetRealTime();
  EXPECT_EQ(coins->text(), "500");
  Frames(30);
  EXPECT_EQ(coins->text(), "1,250");
  Frames(30);
  EXPECT_EQ(coins->text(), "1,500");
}

TEST_F(TweenCounter, LaterCounterOnTheSameTextWinsWhileTheyOverlap) {
  // Coins paid twice in quick succession: the second count starts while the
  // first still runs, and the text must follow the second only.
  auto* label = GameObject::Create("text_coins")->AddComponent<Label>();
  Tween::Counter(label, 500, 1500, 1.0f).SetEase(Ease::Linear);
  Frames(30);
  EXPECT_EQ(label->shown(), "1,000");
  Tween::Counter(label, 1500, 1500, 1.0f);  // a refresh that holds the new total
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    ASSERT_EQ(label->shown(), "1,500") << "frame " << i;
  }
}

TEST_F(TweenCounter, CountsDownAndFollowsTheDefaultCurve) {
  auto* label = GameObject::Create("text_coins")->AddComponent<Label>();
  Tween::Counter(label, 1500, 500, 1.0f);
  Frames(30);  // half the time, out-quad: three quarters of the way
  EXPECT_EQ(label->shown(), "750");
  Frames(30);
  EXPECT_EQ(label->shown(), "500");
}

TEST_F(TweenCounter, GameTimeCounterWaitsWhileTheWorldIsStill) {
  auto* label = GameObject::Create("text_coins")->AddComponent<Label>();
  Time::timeScale(0);
  Tween::Counter(label, 500, 1500, 1.0f);
  Frames(120);
  EXPECT_EQ(label->writes, std::vector<std::string>{"500"});  // nothing after the start
  Time::timeScale(1);
  Frames(60);
  EXPECT_EQ(label->shown(), "1,500");
}

TEST_F(TweenCounter, WritesThroughAnySetterAndFormat) {
  GameObject* bar = GameObject::Create("TopBar");
  auto* owner = bar->AddComponent<Label>();
  std::vector<int64_t> steps;
  std::string shown;
  Tween::Counter(owner, [&](const std::string& s) { shown = s; }, 0, 120, 0.5f,
                 [](int64_t v) { return std::to_string(v) + " coins"; })
      .SetEase(Ease::Linear)
      .OnUpdate([&](const int64_t& v) { steps.push_back(v); });
  EXPECT_EQ(shown, "0 coins");
  Frames(15);
  EXPECT_EQ(shown, "60 coins");
  Frames(15);
  EXPECT_EQ(shown, "120 coins");
  ASSERT_EQ(steps.size(), 30u);
  EXPECT_EQ(steps.front(), 4);
  EXPECT_EQ(steps.back(), 120);
  EXPECT_TRUE(owner->writes.empty());  // the owner only keeps it alive
}

TEST_F(TweenCounter, DiesWithItsComponentEvenWhenTheObjectLives) {
  GameObject* bar = GameObject::Create("TopBar");
  auto* label = bar->AddComponent<Label>();
  int writes = 0;
  bool done = false;
  Tween::Counter(label, [&](const std::string&) { ++writes; }, 0, 1000, 1.0f).OnComplete([&] { done = true; });
  Frames(10);
  Destroy(label);
  Frames(1);
  const int atDeath = writes;
  Frames(120);
  EXPECT_EQ(writes, atDeath);
  EXPECT_FALSE(done);
  EXPECT_FALSE(Tween::IsTweening(bar));
}
