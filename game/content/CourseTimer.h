#pragma once
// Drives a level's course in a headless world, from a fresh gameplay scene to
// the finish, with the autopilot at either pace, and reads the run clock.
// The star times are measured with it: a careful person's (the human pace)
// clean run earns three stars, a run with one mistake two. The stars-time
// tool writes them into the level catalogue; the tests check that they are
// still what the courses give.
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "game/data/Level.h"
#include "game/gameplay/Autopilot.h"

namespace engine {
class World;
}

namespace game {

class CourseTimer {
 public:
  struct Result {
    bool finished = false;
    bool failed = false;
    bool replaced = false;  // a revive loaded another run
    float clock = 0;        // seconds, as the run clock reads them
    engine::Vector3 at{0};  // where the car was when it ended
    // "easy_04 finished at 41 s", "... failed after 12 s at (x, y, z)".
    std::string Describe(const std::string& course) const;
  };

  // Makes `world` current for the game: one physics step a frame, adverts
  // off, the content registered, sound off, the menu scene's managers up.
  static bool Prepare(engine::World& world, const std::filesystem::path& assets, std::string& error);
  // One run of `level` in its mode; `eachFrame` runs after every frame.
  static Result Drive(engine::World& world, const LevelRef& level, LevelType type, Autopilot::Pace pace,
                      const std::function<void()>& eachFrame = {});
  // The star time for a careful person's clean run of `humanSeconds`: that
  // run and one a second slower earn three stars (the clock may count one
  // extra second at the start); a mistake that costs about two seconds more
  // brings it down to two, as does anything up to a fifth slower.
  static float StarsTime(float humanSeconds);
};

}  // namespace game
