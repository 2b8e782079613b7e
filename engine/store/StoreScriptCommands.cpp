/*
 * Registers two script commands for checking and changing stored settings. The expecting command
 * reads the row through Raw, so a missing value fails instead of turning into a default, and
 * compares it by its stored type. The setting command checks the text against the named type and
 * range before passing it to PlayerPrefs.
 */
#include "engine/store/StoreScriptCommands.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <sstream>
#include <string>

#include "engine/core/ScriptRunner.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/PrefsStore.h"

namespace engine {
namespace {

// Naming the type lets a failure message tell the int 5 from the string "5".
std::string Describe(const PrefValue& v) {
  switch (v.type) {
    case PrefValue::Type::Int: return std::to_string(v.intValue) + " (int)";
    case PrefValue::Type::Float: {
      std::ostringstream o;
      // The stream prints six significant digits, so 0.1234567 shows as 0.123457.
      o << v.floatValue << " (float)";
      return o.str();
    }
    case PrefValue::Type::String: return "\"" + v.stringValue + "\" (string)";
  }
  return "?";
}

}  // namespace

void RegisterStoreScriptCommands() {
  ScriptRunner::Register("expect pref", [](const ScriptCall& call) {
    if (call.args.size() < 2) return ScriptResult::Malformed("expect pref KEY VALUE");
    const std::string& key = call.args[0];
    const std::string expected = ScriptRunner::TextAfterWords(call.rest, 1);
    PrefsStore* store = PlayerPrefs::Current();
    // No current store and an unreadable row both end up as "not stored".
    std::optional<PrefValue> value = store ? store->Raw(key) : std::nullopt;
    if (!value) return ScriptResult::Fail("pref " + key + " is not stored");
    bool ok = false;
    double want = 0;
    switch (value->type) {
      case PrefValue::Type::Int:
        ok = ScriptRunner::ParseNumber(expected, want) && want == static_cast<double>(value->intValue);
        break;
      case PrefValue::Type::Float:
        // The slack covers float rounding, such as 0.1 stored as 0.10000000149. It is absolute, so
        // it doesn't grow with large values.
        ok = ScriptRunner::ParseNumber(expected, want) && std::fabs(want - value->floatValue) <= 1e-4;
        break;
      case PrefValue::Type::String: ok = value->stringValue == expected; break;
    }
    if (!ok) return ScriptResult::Fail("pref " + key + " is " + Describe(*value) + ", expected " + expected);
    return ScriptResult::Ok();
  });
  ScriptRunner::Register("set pref", [](const ScriptCall& call) {
    if (call.args.size() < 3) return ScriptResult::Malformed("set pref KEY int|float|string VALUE");
    const std::string& key = call.args[0];
    const std::string& type = call.args[1];
    const std::string value = ScriptRunner::TextAfterWords(call.rest, 2);
    if (type == "int") {
      long long v = 0;
      // Checked before the narrowing cast, so 2147483648 fails instead of wrapping.
      if (!ScriptRunner::ParseInteger(value, v) || v < INT32_MIN || v > INT32_MAX) {
        return ScriptResult::Fail("not a 32-bit integer: " + value);
      }
      PlayerPrefs::SetInt(key, static_cast<int>(v));
    } else if (type == "float") {
      double v = 0;
      // 1e39 fits a double but not a float, so it is refused before the cast.
      if (!ScriptRunner::ParseNumber(value, v) || std::fabs(v) > std::numeric_limits<float>::max()) {
        return ScriptResult::Fail("not a 32-bit float: " + value);
      }
      PlayerPrefs::SetFloat(key, static_cast<float>(v));
    } else if (type == "string") {
      PlayerPrefs::SetString(key, value);
    } else {
      return ScriptResult::Malformed("set pref KEY int|float|string VALUE");
    }
    // The write's outcome isn't looked at here; a following "expect pref" can confirm it.
    return ScriptResult::Ok();
  });
}

}  // namespace engine
