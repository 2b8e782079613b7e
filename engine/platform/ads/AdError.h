#pragma once
// Why an ad-unit load or show failed, with the network's error codes.
#include <string>

namespace engine {

struct AdError {
  static constexpr int kInternalError = 0;
  static constexpr int kInvalidRequest = 1;
  static constexpr int kNetworkError = 2;
  static constexpr int kNoFill = 3;

  int code = kInternalError;
  std::string message;
};

}  // namespace engine
