/*
 * Turns preset names into settings and back. ParseMode and ModeName search the same table, so the
 * accepted and printed names agree, while ForMode starts from the defaults and changes one field
 * at most.
 */
#include "engine/platform/ads/AdSimulationSettings.h"

namespace engine {
namespace {
struct NamedMode {
  AdSimulationSettings::Mode mode;
  const char* name;
};
constexpr NamedMode kModes[] = {
    {AdSimulationSettings::Mode::Test, "test"},
    {AdSimulationSettings::Mode::Off, "off"},
    {AdSimulationSettings::Mode::Fail, "fail"},
    {AdSimulationSettings::Mode::NoFill, "nofill"},
};
}  // namespace

AdSimulationSettings AdSimulationSettings::ForMode(Mode mode) {
  AdSimulationSettings s;
  switch (mode) {
    case Mode::Test: break;
    case Mode::Off: s.answers = false; break;
    // Load draws are below 1 and compared with `<`, so a rate of 1 catches every load and 0 none.
    case Mode::Fail: s.errorRate = 1; break;
    case Mode::NoFill: s.fillRate = 0; break;
  }
  return s;
}

// The match is exact and case-sensitive; `out` keeps its value when nothing matches.
bool AdSimulationSettings::ParseMode(std::string_view text, Mode& out) {
  for (const NamedMode& m : kModes) {
    if (text == m.name) {
      out = m.mode;
      return true;
    }
  }
  return false;
}

const char* AdSimulationSettings::ModeName(Mode mode) {
  for (const NamedMode& m : kModes) {
    if (m.mode == mode) return m.name;
  }
  return "?";
}

}  // namespace engine
