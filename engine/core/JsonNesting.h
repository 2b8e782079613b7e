#pragma once
// How deep a JSON text nests its lists and objects, found by scanning the
// text before it is parsed: readers that walk a parsed tree recursively
// (and messages that print a value) would take the stack with them on a
// damaged file nested thousands deep, so they refuse it first.
#include <string>
#include <string_view>

namespace engine {

class JsonNesting {
 public:
  // Where `text` first nests deeper than `maxDepth`, as "line L, column C";
  // empty when it never does. Brackets inside strings don't count.
  static std::string FirstBeyond(std::string_view text, int maxDepth);
};

}  // namespace engine
