#pragma once
// Every course the level catalogue names, read from assets/courses/ and
// checked at start-up, then as a prefab under its name, so that
// Prefab::Find(level.levelTemplate) builds the level's course. A course
// that cannot be read, or that its level's booster speed cannot drive,
// stops the game with the message naming the file, the entry and the field.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/content/course/CourseData.h"

namespace engine {
class Prefab;
}

namespace game {

class GameCatalogue;

class CourseCatalogue {
 public:
  static bool Register(const std::filesystem::path& assetsRoot, const GameCatalogue& levels, std::string& error);
  // Reads every course named by `levels` once (in ladder order); with
  // `drivable`, also checks each against the booster speed of every level
  // that plays it.
  static bool Load(const std::filesystem::path& assetsRoot, const GameCatalogue& levels,
                   std::vector<std::shared_ptr<const CourseData>>& out, std::string& error, bool drivable = false);
  static engine::Prefab MakePrefab(std::shared_ptr<const CourseData> course);
};

}  // namespace game
