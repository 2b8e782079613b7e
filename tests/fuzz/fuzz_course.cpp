// A course file through the loader and then the start-up check, as every
// course of the catalogue goes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/content/course/CourseLoader.h"
#include "game/content/course/CourseValidator.h"
#include "game/data/CatalogueFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  nlohmann::json root;
  std::string error;
  if (!game::CatalogueFile::Parse(text, "fuzz.json", root, error)) return 0;
  game::CourseData course;
  if (!game::CourseLoader::Read(root, "fuzz.json", course, error)) return 0;
  game::CourseValidator::Check(course, 35);
  return 0;
}
