#pragma once
// Test-script commands for the simulated adverts:
//   ad close                                   press the shown advert's close button
//   expect ad shown interstitial|rewarded|none the full-screen advert on the screen
//   expect ad banner shown|hidden              whether a banner is on the screen
namespace engine {

class AdScriptCommands {
 public:
  static void Register();
};

}  // namespace engine
