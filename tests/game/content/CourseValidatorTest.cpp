// The drivability checks: the shipped courses pass them at their levels'
// booster speeds and climb in difficulty along each ladder; each kind of
// fault, put into a good course, is found and named.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "game/content/course/CourseGeometry.h"
#include "game/content/course/CourseLoader.h"
#include "game/content/course/CourseValidator.h"
#include "game/data/GameCatalogue.h"

using namespace game;

namespace {

// Runs CourseValidator over the shipped courses and over small fixtures. The shipped tests walk
// the ladders from levels.json and check each course at its own level's booster speed, because the
// same pieces can be drivable at one speed and not at another. The fixture tests start from a good
// course, change it in memory and look for the problem text that should follow. Flights reports
// the jumps and Check the list of problems, where an empty list means drivable. The last test
// leaves the validator aside and checks the road geometry by mapping points there and back.
const std::filesystem::path kAssets = NITRO_SOURCE_ASSETS;
const std::filesystem::path kFixtures = std::filesystem::path(NITRO_FIXTURES) / "courses";

// EXPECT is used because ASSERT returns without a value and cannot stand in a function that
// returns one. After a failed load the caller therefore goes on with whatever the catalogue holds,
// and the test is already marked as failed.
GameCatalogue ShippedLevels() {
  GameCatalogue levels;
  std::string error;
  EXPECT_TRUE(GameCatalogue::LoadLevels(kAssets / "catalogue" / "levels.json", levels, error)) << error;
  return levels;
}

// Returns a fresh copy on each call, so a test can spoil its course without affecting the others.
CourseData Fixture(const char* name) {
  CourseData course;
  std::string error;
  EXPECT_TRUE(CourseLoader::Load(kFixtures, name, course, error)) << error;
  return course;
}

int Count(const CourseData& c, CoursePieceType type) {
  return static_cast<int>(std::count_if(c.pieces.begin(), c.pieces.end(), [&](const CoursePiece& p) { return p.type == type; }));
}

// The ramps jumped at the car's own speed (no booster on them, a drop after).
std::set<int> OwnSpeedRamps(const CourseData& c, float boostSpeed) {
  std::set<int> out;
  for (const auto& f : CourseValidator::Flights(c, boostSpeed)) {
    // A negative booster index marks a jump made at the car's own speed. The set holds indexes
    // into the course's pieces, which the likeness test looks up by position.
    if (f.booster < 0) out.insert(f.ramp);
  }
  return out;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

TEST(CourseValidatorTest, EveryShippedCourseLoadsAndIsDrivableAtItsBoosterSpeed) {
  const GameCatalogue levels = ShippedLevels();
  // Counts the courses really visited. Without it an empty ladder would pass, as its loop body
  // would never run.
  int checked = 0;
  for (const LevelsList* ladder : {&levels.easyLevels, &levels.hardLevels, &levels.freeLevels}) {
    for (const LevelRef& level : *ladder) {
      SCOPED_TRACE(level->levelTemplate);
      CourseData course;
      std::string error;
      ASSERT_TRUE(CourseLoader::Load(kAssets / "courses", level->levelTemplate, course, error)) << error;
      const auto problems = CourseValidator::Check(course, level->boostSpeed);
      EXPECT_TRUE(problems.empty()) << Joined(problems);
      EXPECT_EQ(Count(course, CoursePieceType::Finish), 1);
      EXPECT_GE(Count(course, CoursePieceType::Coins), 1);
      // Easy 1 to 5 teach one idea each; from then on every course mixes them.
      if (level->type != LevelType::EASY || ladder->IndexOf(level.get()) >= 5) {
        // IndexOf counts from zero, so 5 and up means from Easy 6 on. Hard and Free levels come
        // here whatever their index.
        EXPECT_GE(Count(course, CoursePieceType::Booster), 1);
        EXPECT_GE(Count(course, CoursePieceType::Nitro), 1);
      }
      // From Easy 5 on, and on every Hard course, some jump asks for the car's own speed.
      if (level->type == LevelType::HARD || (level->type == LevelType::EASY && ladder->IndexOf(level.get()) >= 4)) {
        // Index 4 is Easy 5. Free courses are left out of this demand.
        EXPECT_FALSE(OwnSpeedRamps(course, level->boostSpeed).empty());
      }
      if (level->type == LevelType::FREE) {
        // Free courses need at least two free triggers and the other ladders must have none. The
        // single finish asked for above applies to both.
        EXPECT_GE(Count(course, CoursePieceType::FreeTrigger), 2);
      } else {
        EXPECT_EQ(Count(course, CoursePieceType::FreeTrigger), 0);
      }
      ++checked;
    }
  }
  EXPECT_EQ(checked, 45);
}

// A player never meets the same course twice: no two have the same pieces in
// the same order (scenery aside), and Easy 1 to 5 each bring what the ones
// before them had not.
TEST(CourseValidatorTest, NoTwoCoursesAreAlikeAndTheFirstFiveEachBringAnIdea) {
  const GameCatalogue levels = ShippedLevels();
  // Maps the ordered list of piece kinds to the course that first had it. Sizes and positions are
  // not part of the key, so two courses that differ in nothing but a road's length count as alike.
  std::map<std::vector<std::string>, std::string> seen;
  std::vector<std::set<std::string>> firstFive;
  for (const LevelsList* ladder : {&levels.easyLevels, &levels.hardLevels, &levels.freeLevels}) {
    for (const LevelRef& level : *ladder) {
      CourseData course;
      std::string error;
      ASSERT_TRUE(CourseLoader::Load(kAssets / "courses", level->levelTemplate, course, error)) << error;
      std::vector<std::string> kinds;
      std::set<std::string> ideas;
      const std::set<int> ownSpeed = OwnSpeedRamps(course, level->boostSpeed);
      for (size_t i = 0; i < course.pieces.size(); ++i) {
        const CoursePiece& p = course.pieces[i];
        // Decorations are skipped inside the loop and not removed beforehand, because i has to
        // stay the index in the full list for the ramp lookup below.
        if (p.type == CoursePieceType::Decoration) continue;
        std::string kind(CoursePiece::Name(p.type));
        if (p.type == CoursePieceType::Road) {
          kind += std::string(" ") + std::string(CoursePiece::Name(p.shape));
          // Narrowness replaces the shape: a curve 8 m wide is recorded as a narrow road and no
          // longer as a curve.
          if (p.width < 9) kind = "narrow road";
        }
        if (ownSpeed.count(static_cast<int>(i))) kind = "ramp without booster";
        kinds.push_back(kind);
        ideas.insert(kind);
      }
      // emplace leaves an existing entry alone and returns it, so on a duplicate the message can
      // name the earlier course.
      const auto [at, fresh] = seen.emplace(kinds, level->levelTemplate);
      EXPECT_TRUE(fresh) << level->levelTemplate << " has the same pieces as " << at->second;
      if (ladder == &levels.easyLevels && firstFive.size() < 5) firstFive.push_back(ideas);
    }
  }
  ASSERT_EQ(firstFive.size(), 5u);
  std::set<std::string> met;
  for (size_t i = 0; i < firstFive.size(); ++i) {
    std::vector<std::string> added;
    // set_difference needs both ranges sorted, which std::set provides. If the courses so far had
    // coins and a finish, and this one has a booster, coins and a finish, what is added is the
    // booster.
    std::set_difference(firstFive[i].begin(), firstFive[i].end(), met.begin(), met.end(), std::back_inserter(added));
    EXPECT_FALSE(added.empty()) << "Easy " << i + 1 << " brings nothing new";
    met.insert(firstFive[i].begin(), firstFive[i].end());
  }
}

// Longer, more daring and more crowded further up each ladder.
TEST(CourseValidatorTest, DifficultyRisesAlongEachLadder) {
  const GameCatalogue levels = ShippedLevels();
  struct Measure {
    float length = 0;
    int hurdles = 0;
    int stunts = 0;
    float longestJump = 0;
  };
  // Loads the course anew and reduces it to four numbers. Stunts counts boosters, while the
  // longest jump also takes in ramps jumped without one, since it goes over all the flights.
  auto measure = [](const LevelRef& level) {
    CourseData course;
    std::string error;
    EXPECT_TRUE(CourseLoader::Load(kAssets / "courses", level->levelTemplate, course, error)) << error;
    Measure m;
    m.length = course.Length();
    m.hurdles = Count(course, CoursePieceType::Hurdle);
    m.stunts = Count(course, CoursePieceType::Booster);
    for (const auto& f : CourseValidator::Flights(course, level->boostSpeed)) {
      // The straight distance through the air from the lip to the touchdown, height difference
      // included.
      m.longestJump = std::max(m.longestJump, glm::distance(f.lip, f.touchdown));
    }
    return m;
  };
  for (const LevelsList* ladder : {&levels.easyLevels, &levels.hardLevels}) {
    // Whole-number division: 20 levels would give a third of 6, comparing entries 0 to 5 with
    // entries 19 down to 14 and ignoring the middle. Both groups have the same size, so their sums
    // compare directly.
    const int n = ladder->Count(), third = n / 3;
    Measure low, high;
    for (int i = 0; i < third; ++i) {
      const Measure a = measure((*ladder)[i]), b = measure((*ladder)[n - 1 - i]);
      low.length += a.length, low.hurdles += a.hurdles, low.stunts += a.stunts;
      high.length += b.length, high.hurdles += b.hurdles, high.stunts += b.stunts;
      // The jump is a maximum and not a sum, so one long jump is enough to raise a group's figure.
      low.longestJump = std::max(low.longestJump, a.longestJump);
      high.longestJump = std::max(high.longestJump, b.longestJump);
    }
    // Length must grow by a clear margin of 40 percent; for the other measures any increase will
    // do.
    EXPECT_GT(high.length, low.length * 1.4f);
    EXPECT_GT(high.hurdles, low.hurdles);
    EXPECT_GT(high.stunts, low.stunts);
    EXPECT_GT(high.longestJump, low.longestJump);
  }
  // Hard starts where Easy ends.
  EXPECT_GE(measure(levels.hardLevels.front()).stunts, measure(levels.easyLevels[levels.easyLevels.Count() - 1]).stunts);
}

TEST(CourseValidatorTest, TheFixturesAreDrivable) {
  for (const char* name : {"tiny", "stunt", "kicker"}) {
    // Booster speeds are in metres per second, so 28 is about 101 km/h. Speeds on waypoints are in
    // km/h.
    const auto problems = CourseValidator::Check(Fixture(name), 28);
    EXPECT_TRUE(problems.empty()) << name << ":\n" << Joined(problems);
  }
}

// Without a booster the jump is the car's own: flown from the line's advice
// up the ramp, whatever the level's booster speed.
TEST(CourseValidatorTest, ARampWithoutBoosterIsJumpedAtTheSpeedTheLineAdvises) {
  const CourseData course = Fixture("kicker");
  // Three widely spread booster speeds must give the same flight, which shows that the level's
  // value has no part in a jump without a booster.
  for (float boostSpeed : {10.0f, 28.0f, 60.0f}) {
    const auto flights = CourseValidator::Flights(course, boostSpeed);
    // This has to stop the test on failure, as the next line indexes the first flight.
    ASSERT_EQ(flights.size(), 1u);
    const CourseValidator::Flight& f = flights[0];
    EXPECT_EQ(f.booster, -1);
    EXPECT_EQ(f.ramp, 1);
    EXPECT_TRUE(f.problem.empty()) << f.problem;
    EXPECT_LT(f.speed, 110 / 3.6f);  // it slowed on the way up
    // The line's 110 km/h is 30.6 m/s and the lower bound of 100 km/h is 27.8 m/s, so the climb
    // may cost the car less than 2.8 m/s.
    EXPECT_GT(f.speed, 100 / 3.6f);
    // The landing's edge is at 73 and the validator wants 3 m beyond it, so the car has to come
    // down past 76.
    EXPECT_GT(f.touchdown.z, 73 + 3);
  }
}

TEST(CourseValidatorTest, TheStuntFliesFromTheLipOntoTheLanding) {
  const CourseData course = Fixture("stunt");
  const auto flights = CourseValidator::Flights(course, 28);
  ASSERT_EQ(flights.size(), 1u);
  const CourseValidator::Flight& f = flights[0];
  // Both numbers are indexes into the fixture's pieces. The booster comes after the ramp in the
  // file although it stands on it.
  EXPECT_EQ(f.booster, 2);
  EXPECT_EQ(f.ramp, 1);
  EXPECT_TRUE(f.problem.empty()) << f.problem;
  EXPECT_NEAR(f.lip.z, 64, 1e-3);
  EXPECT_NEAR(f.lip.y, 2.25f, 1e-3);
  EXPECT_GT(f.touchdown.z, 79 + 3);  // past the landing's edge
  EXPECT_LT(f.speed, 28.0f);         // it lost a little on the ramp
  // This agrees with the bounds above: from the lip at 64 to beyond 82 is at least 18 m, which
  // takes more than 0.64 s at under 28 m/s.
  EXPECT_GT(f.seconds, 0.6f);
  EXPECT_LE(f.normalSpeed, CourseValidator::kMaxLandingSpeed);
}

// A moving hurdle is judged by all the ground it sweeps: beside the line it
// is clear standing still, and too close once it spins, swings or slides.
TEST(CourseValidatorTest, AMovingHurdleKeepsItsWholeSweepOffTheLine) {
  struct Case {
    const char* name;
    HurdleKind kind;
    float x, yaw, spin, swing, slide;
    const char* message;  // empty: clear of the line
  };
  // The line runs along x = 0. Turning the barrier from its yaw of 90 brings its end to 1.0 m from
  // the line, and the 40 degree swing is expected to give the same distance as the full spin. The
  // slider's 1.3 fits a slide centred on its position: 3.5 less half of 3 is 2.0, and half the
  // crate takes another 0.7.
  for (const Case& c : {Case{"barrier", HurdleKind::Barrier, 2.5f, 90, 0, 0, 0, ""},
                        Case{"spinner", HurdleKind::Barrier, 2.5f, 90, 3, 0, 0, "passes 1.0 m from"},
                        Case{"swinger", HurdleKind::Barrier, 2.5f, 90, 0, 40, 0, "passes 1.0 m from"},
                        Case{"crate", HurdleKind::Crate, 3.5f, 0, 0, 0, 0, ""},
                        Case{"slider", HurdleKind::Crate, 3.5f, 0, 0, 0, 3, "passes 1.3 m from"}}) {
    SCOPED_TRACE(c.name);
    CourseData course = Fixture("tiny");
    CoursePiece hurdle;
    hurdle.type = CoursePieceType::Hurdle;
    hurdle.hurdleKind = c.kind;
    hurdle.position = {c.x, 0.05f, 75};
    hurdle.rotation = {0, c.yaw, 0};
    hurdle.spin = c.spin, hurdle.swing = c.swing, hurdle.slide = c.slide;
    // Swinging and sliding need a period, while spinning goes without. This keeps to the loader's
    // rules, which refuse a slide without a period and a period on a hurdle that does neither.
    hurdle.period = c.swing > 0 || c.slide > 0 ? 2.0f : 0.0f;
    // The tiny fixture has four pieces, so the added hurdle becomes entry 4, the number the
    // expected message names.
    course.pieces.push_back(hurdle);
    const auto problems = CourseValidator::Check(course, 28);
    if (*c.message == 0) {
      EXPECT_TRUE(problems.empty()) << Joined(problems);
    } else {
      // Exactly one problem: the hurdle must be reported for its distance to the line and must not
      // set off other checks as well.
      ASSERT_EQ(problems.size(), 1u) << Joined(problems);
      EXPECT_NE(problems[0].find(std::string("the line ") + c.message + " pieces entry 4 \"hurdle\""),
                std::string::npos)
          << problems[0];
    }
  }
}

// One way to break a good course: spoil edits a copy of the fixture in place, and message is a
// fragment of the problem that must follow. The name becomes part of the test's name.
struct FaultCase {
  const char* name;
  const char* fixture;
  float boostSpeed;
  std::function<void(CourseData&)> spoil;
  const char* message;
};

class CourseValidatorFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(CourseValidatorFaultTest, IsFoundAndNamed) {
  CourseData course = Fixture(GetParam().fixture);
  GetParam().spoil(course);
  const auto problems = CourseValidator::Check(course, GetParam().boostSpeed);
  // One match is enough, since a single change may rightly cause several problems.
  const bool found = std::any_of(problems.begin(), problems.end(),
                                 [&](const std::string& p) { return p.find(GetParam().message) != std::string::npos; });
  EXPECT_TRUE(found) << "wanted \"" << GetParam().message << "\" in:\n" << Joined(problems);
}

// Makes a hurdle that stands still. A case that needs motion sets slide and period on the result
// before adding it.
CoursePiece Hurdle(HurdleKind kind, float x, float z, float yaw = 0) {
  CoursePiece h;
  h.type = CoursePieceType::Hurdle;
  h.hurdleKind = kind;
  h.position = {x, 0.05f, z};
  h.rotation = {0, yaw, 0};
  return h;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CourseValidatorFaultTest,
    ::testing::Values(
        FaultCase{"GapWithoutStunt", "tiny", 28,
                  [](CourseData& c) {
                    c.pieces[0].length = 70;
                    CoursePiece rest = c.pieces[0];
                    // The copy was taken after the cut, so its length has to be set again. The
                    // road now covers 0 to 70 and 90 to 200, and the line is reported off it half
                    // a metre past the cut.
                    rest.position.z = 90, rest.length = 110;
                    c.pieces.push_back(rest);
                  },
                  "waypoints entry 3: the line leaves the road at (0.0, 70.5)"},
        FaultCase{"StepInTheRoad", "tiny", 28, [](CourseData& c) {
                    CoursePiece rest = c.pieces[0];
                    c.pieces[0].length = 70;
                    // The second part starts exactly where the first one ends and is merely raised
                    // by 0.8 m, so the fault is a step and not a gap.
                    rest.position = {0, 0.8f, 70}, rest.length = 130;
                    c.pieces.push_back(rest);
                  },
                  "the road steps by 0.8 m"},
        FaultCase{"WallOfBarriers", "tiny", 28,
                  [](CourseData& c) {
                    // The centres are 3 m apart and each barrier is turned across the road, so
                    // together they leave no way through. The problem is reported under the first
                    // of them, entry 4.
                    for (float x : {-4.5f, -1.5f, 1.5f, 4.5f}) c.pieces.push_back(Hurdle(HurdleKind::Barrier, x, 100));
                  },
                  "pieces entry 4 \"hurdle\": with the hurdles beside it leaves no lane 4.5 m wide across pieces entry 0 \"road\""},
        FaultCase{"SlideClosesTheRoad", "tiny", 28,
                  [](CourseData& c) {
                    CoursePiece crate = Hurdle(HurdleKind::Crate, 3, 100);
                    // A slide of 6 m about x = 3 brings the crate's centre to 0, which is 4.5 m
                    // from the other crate's centre at -4.5. The crates' own width makes the lane
                    // narrower than that. Standing still, the centres would be 7.5 m apart.
                    crate.slide = 6, crate.period = 3;
                    c.pieces.push_back(crate);
                    c.pieces.push_back(Hurdle(HurdleKind::Crate, -4.5f, 100));
                  },
                  "pieces entry 4 \"hurdle\": with the hurdles beside it leaves no lane 4.5 m wide"},
        FaultCase{"HurdleOnTheLine", "tiny", 28,
                  [](CourseData& c) { c.pieces.push_back(Hurdle(HurdleKind::Crate, 0.5f, 75)); },
                  "waypoints entry 3: the line passes 0.0 m from pieces entry 4 \"hurdle\" at (0.0, 74.5)"},
        FaultCase{"TreeOnTheRoad", "tiny", 28,
                  [](CourseData& c) {
                    CoursePiece tree;
                    tree.type = CoursePieceType::Decoration;
                    tree.position = {3, 0, 140};
                    c.pieces.push_back(tree);
                  },
                  "pieces entry 4 \"decoration\": stands on the road"},
        FaultCase{"WaterOverTheRoad", "tiny", 28,
                  [](CourseData& c) {
                    CoursePiece pool;
                    pool.type = CoursePieceType::Fail;
                    pool.position = {0, 0.15f, 110}, pool.size = {30, 3, 10};
                    c.pieces.push_back(pool);
                  },
                  "the line runs into pieces entry 4 \"fail\""},
        FaultCase{"BoosterOnFlatRoad", "tiny", 28,
                  [](CourseData& c) {
                    CoursePiece b;
                    b.type = CoursePieceType::Booster;
                    b.position = {0, 1.5f, 50}, b.size = {9, 3, 8};
                    c.pieces.push_back(b);
                  },
                  "pieces entry 4 \"booster\": stands on no ramp"},
        FaultCase{"LineMissesTheFinish", "tiny", 28, [](CourseData& c) { c.waypoints.back().position.z = 150; },
                  "waypoints entry 7: the line ends at (0.0, 150.0), outside every finish"},
        FaultCase{"StartOffTheRoad", "tiny", 28, [](CourseData& c) { c.start.position.x = 20; },
                  "start: (20.0, 8.0) is not on the road"},
        FaultCase{"StartFacingAway", "tiny", 28, [](CourseData& c) { c.start.rotation.y = 90; },
                  "start: faces more than 25 degrees away"},
        FaultCase{"CoinsOffTheRoad", "tiny", 28, [](CourseData& c) { c.pieces[1].position.x = 30; },
                  "pieces entry 1 \"coins\": coin 0 at (30.0, 30.0) is off the road"},
        FaultCase{"CoinsOutOfReach", "tiny", 28, [](CourseData& c) { c.pieces[1].position.y = 6; },
                  "pieces entry 1 \"coins\": coin 0 is 5.9 m above where a car passes"},
        FaultCase{"RampWithoutBoosterTooSlowForItsGap", "stunt", 28,
                  [](CourseData& c) { c.pieces.erase(c.pieces.begin() + 2); },
                  "pieces entry 1 \"ramp\": carries no booster, and taken at 80.0 km/h (80.0 % of the 100.0 the line "
                  "advises) its stunt at 21.2 m/s lands less than 3.0 m past the edge of pieces entry 3 \"landing\""},
        FaultCase{"LineAdvisesTooLittleForAJump", "kicker", 28,
                  [](CourseData& c) {
                    // A jump at the car's own speed is also flown at 80 percent of the advice, to
                    // allow for a slower driver: 80 percent of 70 is the 56.0 km/h in the message.
                    for (auto& w : c.waypoints) w.speed = 70;
                  },
                  "pieces entry 1 \"ramp\": carries no booster, and taken at 56.0 km/h"},
        FaultCase{"LineAdvisesSoMuchTheJumpOvershoots", "kicker", 28,
                  [](CourseData& c) {
                    // Here the fast end of the range fails, so the message gives 100 percent of
                    // the advice.
                    for (auto& w : c.waypoints) w.speed = 300;
                  },
                  "carries no booster, and taken at 300.0 km/h (100.0 % of the 300.0 the line advises) its stunt at"},
        FaultCase{"RampWithoutBoosterOffTheLine", "tiny", 28,
                  [](CourseData& c) {
                    CoursePiece ramp;
                    ramp.type = CoursePieceType::Ramp;
                    // The ramp runs from z = 60 to 70, and the drop is reported one metre past its
                    // lip, at 71. At x = 40 it is far from the line, so no advised speed applies
                    // to it.
                    ramp.position = {40, 0, 60}, ramp.length = 10, ramp.height = 1.5f, ramp.width = 8;
                    c.pieces.push_back(ramp);
                  },
                  "pieces entry 4 \"ramp\": ends in a drop at (40.0, 71.0) and carries no booster, and no waypoint "
                  "leads up it"},
        FaultCase{"TooSlowToClearTheGap", "stunt", 18, [](CourseData&) {},
                  "pieces entry 2 \"booster\": its stunt at"},
        FaultCase{"SoFastItOvershootsTheRoad", "stunt", 28,
                  [](CourseData& c) { c.pieces[5].length = 25, c.pieces[6].position.z = 95, c.waypoints.resize(7),
                                      c.waypoints.back().position.z = 95.5f; },
                  "m of road ahead (at least 30.0)"},
        FaultCase{"BoosterStartsAtTheFoot", "stunt", 28,
                  [](CourseData& c) { c.pieces[2].position.z -= 4; },
                  "pieces entry 2 \"booster\": starts 0.8 m up pieces entry 1 \"ramp\", before the whole car (4.5 m)"},
        FaultCase{"HardLandingOnFlatGround", "stunt", 40,
                  [](CourseData& c) {
                    c.pieces[1].height = 5;
                    // Entry 4 is the landing. A higher ramp and an almost flat landing make the
                    // car fall further and meet the road more squarely, which raises the speed
                    // into it.
                    c.pieces[4].height = 0.3f;
                  },
                  "m/s into the road (at most 11.0)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CourseGeometryTest, CurvesAndBanksMapBothWays) {
  // A turn each way, and one of more than half a circle, where an angle taken straight from an
  // arctangent would wrap round and give the wrong distance along the road.
  for (float angle : {90.0f, -120.0f, 250.0f}) {
    CoursePiece road;
    road.type = CoursePieceType::Road;
    road.shape = RoadShape::Bank;
    road.width = 12, road.radius = 40, road.angle = angle, road.bank = 15;
    road.position = {5, 2, -3}, road.rotation = {0, 30, 0};
    SCOPED_TRACE(angle);
    const float length = CourseGeometry::RoadLength(road);
    for (float along : {0.5f, length * 0.5f, length - 0.5f}) {
      // The road is 12 m wide, so 5.5 stays half a metre inside either edge, as the distances
      // along do at the ends. Rounding then cannot push a point off the road and make the lookup
      // fail.
      for (float across : {-5.5f, 0.0f, 5.5f}) {
        const engine::Vector3 p = CourseGeometry::RoadPoint(road, along, across);
        float a, c, h;
        // The reverse of RoadPoint, worked out from x and z alone; the height is checked
        // separately below.
        ASSERT_TRUE(CourseGeometry::RoadCoordinates(road, p.x, p.z, a, c));
        EXPECT_NEAR(a, along, 1e-3);
        EXPECT_NEAR(c, across, 1e-3);
        ASSERT_TRUE(CourseGeometry::SurfaceHeight(road, p.x, p.z, h));
        EXPECT_NEAR(h, p.y, 1e-3);
      }
    }
    // Level at both ends, with the inner edge kept on the ground.
    EXPECT_NEAR(CourseGeometry::RoadHeight(road, 0, 6), 0, 1e-4);
    EXPECT_NEAR(CourseGeometry::RoadHeight(road, length, -6), 0, 1e-4);
    // The inner edge is on the positive side when the angle is positive and on the negative side
    // when it is negative.
    const float inner = angle > 0 ? 6.0f : -6.0f;
    EXPECT_NEAR(CourseGeometry::RoadHeight(road, length * 0.5f, inner), 0, 1e-4);
    // The bank raises the outer edge by the full width times the tangent of the angle: 12 * tan(15
    // degrees) is about 3.22 m. The height is relative to the road's own base, which stands at y =
    // 2 here.
    EXPECT_NEAR(CourseGeometry::RoadHeight(road, length * 0.5f, -inner), 12 * std::tan(15 * 3.14159265f / 180), 1e-3);
    const engine::Vector3 end = CourseGeometry::RoadEndPosition(road);
    const engine::Vector3 heading = CourseGeometry::RoadForward(road, length);
    const float yaw = CourseGeometry::RoadEndYaw(road);
    // A yaw of 0 faces along z. Comparing sine and cosine instead of the angle lets an end yaw of
    // 270 or of -90 pass alike.
    EXPECT_NEAR(heading.x, std::sin(yaw * 3.14159265f / 180), 1e-4);
    EXPECT_NEAR(heading.z, std::cos(yaw * 3.14159265f / 180), 1e-4);
    EXPECT_NEAR(glm::distance(end, CourseGeometry::RoadPoint(road, length, 0)), 0, 1e-4);
  }
}

}  // namespace
