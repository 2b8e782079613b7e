/*
 * Adds script commands that close the shown test advert and check which advert or banner is
 * visible. The handlers look up the current AdSimulator when they run and capture nothing, so
 * registration does not tie them to one simulator. Wrong wording comes back as Malformed, a state
 * that does not match as Fail.
 */
#include "engine/platform/ads/AdScriptCommands.h"

#include <cstdio>
#include <string>

#include "engine/core/ScriptRunner.h"
#include "engine/platform/ads/AdSimulator.h"
#include "engine/platform/ads/AdUnitSdk.h"
#include "engine/platform/ads/BannerView.h"
#include "engine/platform/ads/TestAdView.h"

namespace engine {
namespace {

// These words are also what scripts write after "expect ad shown", so changing one changes the
// command's syntax.
const char* KindName(TestAdView::Kind kind) {
  switch (kind) {
    case TestAdView::Kind::None: return "none";
    case TestAdView::Kind::Interstitial: return "interstitial";
    case TestAdView::Kind::Rewarded: return "rewarded";
  }
  return "?";
}

// A view that was never made counts as None, so "expect ad shown none" passes without one.
TestAdView::Kind ShownKind() {
  TestAdView* view = AdSimulator::Current().viewIfMade();
  return view ? view->shown() : TestAdView::Kind::None;
}

// One visible banner is enough, so "hidden" requires that none is visible and also holds with no
// banners.
bool AnyBannerVisible() {
  for (const auto& banner : AdSimulator::Current().adUnits().banners()) {
    if (banner->IsVisible()) return true;
  }
  return false;
}

}  // namespace

void AdScriptCommands::Register() {
  ScriptRunner::Register("ad close", [](const ScriptCall& call) {
    if (!call.args.empty()) return ScriptResult::Malformed("ad close");
    TestAdView* view = AdSimulator::Current().viewIfMade();
    if (!view || view->shown() == TestAdView::Kind::None) return ScriptResult::Fail("no test advert is shown");
    // Scripts cannot close an advert early; the failure tells the remaining wait, for example
    // "1.50 s".
    if (!view->CanClose()) {
      char left[32];
      std::snprintf(left, sizeof left, "%.2f", view->closableIn());
      return ScriptResult::Fail(std::string("the test ") + KindName(view->shown()) + " offers its close button in " +
                                left + " s");
    }
    view->Close();
    return ScriptResult::Ok();
  });
  ScriptRunner::Register("expect ad shown", [](const ScriptCall& call) {
    const char* usage = "expect ad shown interstitial|rewarded|none";
    if (call.args.size() != 1) return ScriptResult::Malformed(usage);
    const std::string& wanted = call.args[0];
    // Catches a misspelt kind as a syntax error before it could look like a failed expectation.
    if (wanted != "interstitial" && wanted != "rewarded" && wanted != "none") return ScriptResult::Malformed(usage);
    const char* actual = KindName(ShownKind());
    if (wanted != actual) {
      return ScriptResult::Fail("expected ad shown " + wanted + ", the shown advert is " + actual);
    }
    return ScriptResult::Ok();
  });
  ScriptRunner::Register("expect ad banner", [](const ScriptCall& call) {
    const char* usage = "expect ad banner shown|hidden";
    if (call.args.size() != 1 || (call.args[0] != "shown" && call.args[0] != "hidden")) {
      return ScriptResult::Malformed(usage);
    }
    const bool wanted = call.args[0] == "shown";
    if (AnyBannerVisible() != wanted) {
      // Only a mismatch gets here, so the actual state is the opposite of the wanted one.
      return ScriptResult::Fail(std::string("expected the banner ") + call.args[0] + ", it is " +
                                (wanted ? "hidden" : "shown"));
    }
    return ScriptResult::Ok();
  });
}

}  // namespace engine
