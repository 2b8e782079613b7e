#pragma once
// Hands a link to the system (the browser, or the store app on a phone).
#include <string>

namespace engine {

class SdlUrlOpener {
 public:
  // False (and one log line naming the link) when the system will not open it.
  static bool Open(const std::string& url);
};

}  // namespace engine
