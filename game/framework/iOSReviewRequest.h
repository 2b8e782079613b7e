#pragma once
// A hook for the platform's own review prompt. Nothing calls it: the game
// asks for ratings through its own pop-up (KTRateManager), and an iOS build
// would bind this to SKStoreReviewController.
namespace game {

class iOSReviewRequest {
 public:
  static void Request() {}
};

}  // namespace game
