#pragma once
// The course files' own kinds of value, read through a CatalogueEntry so a
// mistake ends the same chain with the same kind of message: 3-vectors of
// finite numbers, "#rrggbb" colours and fields that may be left out.
#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "game/data/CatalogueEntry.h"

namespace game {

class CourseFields {
 public:
  // [x, y, z], each finite and within +-limit.
  static void Vector(CatalogueEntry& entry, const char* field, engine::Vector3& out, float limit);
  static void OptionalVector(CatalogueEntry& entry, const char* field, engine::Vector3& out, float limit);
  static void Colour(CatalogueEntry& entry, const char* field, engine::Color& out);
  static void OptionalFloat(CatalogueEntry& entry, const char* field, float& out, CatalogueEntry::Bounds bounds);
  // Each component of a size from above 0 up to `max`.
  static void Size(CatalogueEntry& entry, const char* field, engine::Vector3& out, float max);
};

}  // namespace game
