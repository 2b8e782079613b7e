#include "app/AppOptions.h"

#include <limits>

namespace app {
namespace {
bool ParseWhole(const std::string& text, long long min, long long max, long long& out) {
  try {
    size_t used = 0;
    out = std::stoll(text, &used);
    return used == text.size() && out >= min && out <= max;
  } catch (...) {
    return false;
  }
}
}  // namespace

std::string AppOptions::Usage() {
  return "Usage: nitro-ramps [options]\n"
         "  --headless              run without a window, sound or real clock (exact 1/60 s frames)\n"
         "  --frames N              stop after N frames\n"
         "  --data-dir DIR          where the store and the log live\n"
         "                          (default: $NITRO_RAMPS_DATA_DIR, else the per-user folder)\n"
         "  --assets DIR            the asset root (default: assets/ beside the binary, else the source tree's)\n"
         "  --seed N                seed of the random source\n"
         "  --script FILE           run a test script (see README)\n"
         "  --log-level LEVEL       debug, info, warn or error (default info)\n"
         "  --ads MODE              simulated ad networks: test (always filled), off (never answer),\n"
         "                          fail (network errors) or nofill (default test)\n"
         "  --help                  show this text\n"
         "  --version               show the version\n";
}

bool AppOptions::Parse(const std::vector<std::string>& args, AppOptions& out, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      v = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      out.headless = true;
    } else if (a == "--help" || a == "-h") {
      out.help = true;
    } else if (a == "--version") {
      out.version = true;
    } else if (a == "--frames") {
      long long n = 0;
      if (!value(v)) return false;
      if (!ParseWhole(v, 0, std::numeric_limits<int>::max(), n)) {
        error = "--frames takes a whole number of frames, got '" + v + "'";
        return false;
      }
      out.frames = n;
    } else if (a == "--seed") {
      long long n = 0;
      if (!value(v)) return false;
      if (!ParseWhole(v, 0, std::numeric_limits<uint32_t>::max(), n)) {
        error = "--seed takes a whole number from 0 to 4294967295, got '" + v + "'";
        return false;
      }
      out.seed = static_cast<uint32_t>(n);
    } else if (a == "--data-dir") {
      if (!value(v)) return false;
      out.dataDir = v;
    } else if (a == "--assets") {
      if (!value(v)) return false;
      out.assetsDir = v;
    } else if (a == "--script") {
      if (!value(v)) return false;
      out.script = v;
    } else if (a == "--ads") {
      if (!value(v)) return false;
      if (!engine::AdSimulationSettings::ParseMode(v, out.ads)) {
        error = "--ads takes test, off, fail or nofill, got '" + v + "'";
        return false;
      }
    } else if (a == "--log-level") {
      if (!value(v)) return false;
      if (!engine::Debug::ParseLevel(v, out.logLevel)) {
        error = "--log-level takes debug, info, warn or error, got '" + v + "'";
        return false;
      }
    } else {
      error = "unknown option '" + a + "'";
      return false;
    }
  }
  return true;
}

}  // namespace app
