/*
 * Registers script commands that drive KTAdsManager and check its queues, after the engine's own
 * advert commands. Each handler checks the form of its arguments before it looks up the manager,
 * so a mistyped command is reported as malformed even when no manager exists. Ok from a show
 * command means the manager was called, not that an advert appeared.
 */
#include "game/ads/KTAdsScriptCommands.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/ScriptRunner.h"
#include "engine/core/World.h"
#include "engine/platform/ads/AdScriptCommands.h"
#include "game/ads/KTAdsManager.h"

namespace game {
namespace {

using engine::ScriptCall;
using engine::ScriptResult;

// Fills failure only when it returns null, so callers return failure just in that case.
KTAdsManager* Manager(ScriptResult& failure) {
  KTAdsManager* manager = KTAdsManager::Instance();
  if (!manager) failure = ScriptResult::Fail("there is no ads manager");
  return manager;
}

}  // namespace

void KTAdsScriptCommands::Register() {
  engine::AdScriptCommands::Register();

  engine::ScriptRunner::Register("ads show interstitial", [](const ScriptCall& call) {
    const char* usage = "ads show interstitial [loader SCENE]";
    // No arguments and "loader SCENE" pass; "loader" alone has size 1, leaves this false and is
    // malformed.
    const bool loader = call.args.size() == 2 && call.args[0] == "loader";
    if (!call.args.empty() && !loader) return ScriptResult::Malformed(usage);
    ScriptResult failure;
    KTAdsManager* manager = Manager(failure);
    if (!manager) return failure;
    if (!loader) {
      manager->ShowInterstitialAd(false, nullptr);
      return ScriptResult::Ok();
    }
    const std::string scene = call.args[1];
    // Checked now because the scene loads later, inside the continue action, where no failure can
    // be returned to the script.
    if (!engine::World::Current().HasScene(scene)) return ScriptResult::Fail("unknown scene '" + scene + "'");
    // The scene name is captured by copy, since the action may run from the loader screen after
    // this handler has returned.
    manager->ShowInterstitialAd(true, [scene] {
      engine::Debug::Log("Continue: loading scene '" + scene + "'");
      engine::World::Current().LoadScene(scene);
    });
    return ScriptResult::Ok();
  });

  engine::ScriptRunner::Register("ads show video", [](const ScriptCall& call) {
    if (!call.args.empty()) return ScriptResult::Malformed("ads show video");
    ScriptResult failure;
    KTAdsManager* manager = Manager(failure);
    if (!manager) return failure;
    manager->ShowVideoAd([] { engine::Debug::Log("Script video reward"); },
                         [] { engine::Debug::Log("Script video not available"); });
    return ScriptResult::Ok();
  });

  engine::ScriptRunner::Register("expect ads queued", [](const ScriptCall& call) {
    const char* usage = "expect ads queued interstitial|video N";
    if (call.args.size() != 2 || (call.args[0] != "interstitial" && call.args[0] != "video")) {
      return ScriptResult::Malformed(usage);
    }
    size_t wanted = 0;
    try {
      size_t used = 0;
      const long long n = std::stoll(call.args[1], &used);
      // stoll stops at the first non-digit: "2x" gives 2 with used 1 against size 2, so it is
      // rejected. Negatives must go before the cast to size_t, which would make them huge; text
      // without a number or out of range throws.
      if (used != call.args[1].size() || n < 0) return ScriptResult::Malformed(usage);
      wanted = static_cast<size_t>(n);
    } catch (...) {
      return ScriptResult::Malformed(usage);
    }
    ScriptResult failure;
    KTAdsManager* manager = Manager(failure);
    if (!manager) return failure;
    const size_t actual =
        (call.args[0] == "interstitial" ? manager->interstitialQueue : manager->videoAdQueue).size();
    if (actual != wanted) {
      return ScriptResult::Fail("the " + call.args[0] + " queue holds " + std::to_string(actual) + ", expected " +
                                call.args[1]);
    }
    return ScriptResult::Ok();
  });
}

}  // namespace game
