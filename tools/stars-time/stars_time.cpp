// Measures every level's course with the autopilot at the human pace and
// writes the star times that follow into assets/catalogue/levels.json.
//
//     build/release/nitro-stars-time            # measure all, write the catalogue
//     build/release/nitro-stars-time easy_04    # just the ones named
//     build/release/nitro-stars-time --check    # write nothing; status 1 if a time differs
//
// Run it after the course generator; the tests check that the committed
// times are still what it gives.
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/PrefsStore.h"
#include "game/content/CourseTimer.h"
#include "game/data/LevelsManager.h"

using game::CourseTimer;

int main(int argc, char** argv) {
  bool check = false;
  std::filesystem::path assets = NITRO_SOURCE_ASSETS;
  std::set<std::string> only;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--check") {
      check = true;
    } else if (arg == "--assets" && i + 1 < argc) {
      assets = argv[++i];
    } else if (!arg.empty() && arg[0] == '-') {
      std::fprintf(stderr, "usage: nitro-stars-time [--check] [--assets DIR] [COURSE...]\n");
      return 2;
    } else {
      only.insert(arg);
    }
  }
  engine::Debug::SetStderr(false);
  auto store = engine::PrefsStore::InMemory();
  engine::PlayerPrefs::Use(store.get());
  std::map<std::string, float> times;
  bool ok = true;
  {
    engine::World world;
    std::string error;
    if (!CourseTimer::Prepare(world, assets, error)) {
      std::fprintf(stderr, "nitro-stars-time: %s\n", error.c_str());
      return 2;
    }
    const game::LevelsManager* levels = game::LevelsManager::Instance();
    for (auto [type, list] : {std::pair{game::LevelType::EASY, &levels->easyLevels},
                              std::pair{game::LevelType::HARD, &levels->hardLevels},
                              std::pair{game::LevelType::FREE, &levels->freeLevels}}) {
      for (int i = 0; i < list->Count(); ++i) {
        const game::LevelRef level = (*list)[i];
        if (!only.empty() && !only.count(level->levelTemplate)) continue;
        const CourseTimer::Result run = CourseTimer::Drive(world, level, type, game::Autopilot::Pace::Human);
        const float stars = CourseTimer::StarsTime(run.clock);
        std::printf("%-40s starsTime %3.0f (was %3.0f)\n", run.Describe(level->levelTemplate).c_str(), stars,
                    level->starsTime);
        if (!run.finished) {
          ok = false;
          continue;
        }
        if (stars != level->starsTime) times[level->levelTemplate] = stars;
      }
    }
  }
  engine::PlayerPrefs::Use(nullptr);
  if (!ok) {
    std::fprintf(stderr, "nitro-stars-time: a course was not finished; the catalogue is left as it is\n");
    return 1;
  }
  if (check) return times.empty() ? 0 : 1;
  if (times.empty()) return 0;
  // One level a line in the catalogue: change the number, keep the rest.
  const std::filesystem::path file = assets / "catalogue" / "levels.json";
  std::ifstream in(file);
  std::ostringstream out;
  const std::regex entry(R"re("levelTemplate": "([^"]+)")re");
  const std::regex value(R"re("starsTime": [0-9.]+)re");
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_search(line, m, entry) && times.count(m[1].str())) {
      char number[32];
      std::snprintf(number, sizeof number, "\"starsTime\": %.0f", times[m[1].str()]);
      line = std::regex_replace(line, value, number);
    }
    out << line << '\n';
  }
  in.close();
  std::ofstream(file) << out.str();
  std::printf("%zu star times written to %s\n", times.size(), file.string().c_str());
  return 0;
}
