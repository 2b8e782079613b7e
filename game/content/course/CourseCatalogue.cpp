/*
 * Loads the courses that the levels name, checks them and registers a prefab for each. Load walks
 * the three level lists and reads each course once, however many levels share it. Register starts
 * only after Load has accepted them all, so one bad course means none is registered.
 */
#include "game/content/course/CourseCatalogue.h"

#include <cstdio>
#include <map>
#include <utility>

#include "engine/core/Prefab.h"
#include "game/content/course/CourseBuilder.h"
#include "game/content/course/CourseLoader.h"
#include "game/content/course/CourseValidator.h"
#include "game/data/GameCatalogue.h"

namespace game {

bool CourseCatalogue::Load(const std::filesystem::path& assetsRoot, const GameCatalogue& levels,
                           std::vector<std::shared_ptr<const CourseData>>& out, std::string& error, bool drivable) {
  const std::filesystem::path folder = assetsRoot / "courses";
  std::map<std::string, std::shared_ptr<const CourseData>> byName;
  std::vector<std::shared_ptr<const CourseData>> loaded;
  const std::pair<const LevelsList*, const char*> ladders[] = {
      {&levels.easyLevels, "easyLevels"}, {&levels.hardLevels, "hardLevels"}, {&levels.freeLevels, "freeLevels"}};
  for (const auto& [ladder, listName] : ladders) {
    // Counts from zero and advances for each level, even when its course is already loaded, so an
    // error names the right entry.
    int index = 0;
    for (const LevelRef& level : *ladder) {
      // A broken course is fixed in its file, or in the level that names it.
      const std::string namedBy = " (the course of levels.json " + std::string(listName) + " entry " +
                                  std::to_string(index++) + ")";
      // A new name inserts a null pointer, which marks the course as not loaded yet; the reference
      // lets it be filled in below.
      auto& course = byName[level->levelTemplate];
      if (!course) {
        auto data = std::make_shared<CourseData>();
        if (!CourseLoader::Load(folder, level->levelTemplate, *data, error)) {
          error += namedBy;
          return false;
        }
        if (const std::vector<std::string> problems = CourseValidator::CheckPlacement(*data); !problems.empty()) {
          error = problems.front() + namedBy;
          return false;
        }
        course = data;
        loaded.push_back(course);
      }
      if (!drivable) continue;
      // Runs for each level, not each course, because levels that share a course can differ in
      // booster speed.
      const std::vector<std::string> problems = CourseValidator::Check(*course, level->boostSpeed);
      if (!problems.empty()) {
        char speed[32];
        std::snprintf(speed, sizeof speed, "%g", static_cast<double>(level->boostSpeed));
        error = problems.front() + " (at the booster speed " + speed + " of the level that plays it)";
        return false;
      }
    }
  }
  // Written only on success, so a failed load leaves the caller's list as it was.
  out = std::move(loaded);
  return true;
}

bool CourseCatalogue::Register(const std::filesystem::path& assetsRoot, const GameCatalogue& levels,
                               std::string& error) {
  std::vector<std::shared_ptr<const CourseData>> courses;
  if (!Load(assetsRoot, levels, courses, error)) return false;
  for (auto& course : courses) engine::Prefab::Register(MakePrefab(course));
  return true;
}

engine::Prefab CourseCatalogue::MakePrefab(std::shared_ptr<const CourseData> course) {
  // Copied before the pointer is moved into the lambda, which then keeps the data alive for later
  // builds.
  const std::string name = course->name;
  return engine::Prefab(name, [course = std::move(course)] { return CourseBuilder::Build(*course); });
}

}  // namespace game
