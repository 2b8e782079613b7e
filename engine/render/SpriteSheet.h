#pragma once
// The sprites.json of a picture folder: the nine-slice border of each of its
// sprites that is meant to be stretched, by picture name:
//   {"panel": {"border": [48, 48, 48, 48]}, ...}
// (left, bottom, right, top, in the picture's pixels). Pictures it does not
// name have no border.
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class SpriteSheet {
 public:
  // False with `error` naming the entry and the field when the text is not
  // such a file.
  static bool Parse(std::string_view json, std::map<std::string, Vector4>& borders, std::string& error);
  // Why `border` cannot slice a picture of `width` x `height`, or empty.
  static std::string BorderProblem(const Vector4& border, int width, int height);
};

}  // namespace engine
