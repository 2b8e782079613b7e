#include "engine/core/JsonNesting.h"

namespace engine {

std::string JsonNesting::FirstBeyond(std::string_view text, int maxDepth) {
  int depth = 0, line = 1, column = 0;
  bool inString = false, escaped = false;
  for (const char c : text) {
    ++column;
    if (c == '\n') {
      ++line;
      column = 0;
    }
    if (inString) {
      // An escaped quote must not end the string, or brackets after it would be counted.
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // Closers at depth 0 are ignored, so the count never goes negative.
      if (++depth > maxDepth) return "line " + std::to_string(line) + ", column " + std::to_string(column);
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return {};
}

}  // namespace engine
