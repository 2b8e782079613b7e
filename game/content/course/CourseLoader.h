#pragma once
// Courses: the road a level is driven on. Each lives in one file,
// assets/courses/<name>.json (the format is described in
// assets/courses/README.md), is read and checked here into a CourseData,
// checked for drivability by CourseValidator, and built into an object tree
// by CourseBuilder, whose root carries the Course component. CourseCatalogue
// does all of it at start-up for every course the level catalogue names and
// registers one prefab per course under the course's name.
//
// A mistake gives one message that names the file, the entry and the field:
//   easy_03.json: pieces entry 12 "ramp": height must be > 0, got -1
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "game/content/course/CourseData.h"

namespace game {

class CourseLoader {
 public:
  // <folder>/<name>.json. Only plain names (lower-case letters, digits and
  // '_') are taken, so a name from a data file cannot reach outside the folder.
  static bool PathFor(const std::filesystem::path& folder, const std::string& name, std::filesystem::path& out,
                      std::string& error);
  static bool Load(const std::filesystem::path& folder, const std::string& name, CourseData& out, std::string& error);
  static bool LoadFile(const std::filesystem::path& file, CourseData& out, std::string& error);
  // `root` as read from a file called `fileName` ("easy_01.json"); the
  // course's "name" must be the file's.
  static bool Read(const nlohmann::json& root, const std::string& fileName, CourseData& out, std::string& error);
};

}  // namespace game
