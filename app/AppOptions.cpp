/*
 * Turns the command-line words into an AppOptions in one pass from left to right, where an option
 * that takes a value also consumes the word after it. The first bad word ends the pass with a
 * message in error; fields set before it stay set, so the caller drops the whole result on false.
 * A repeated option overwrites its earlier value. Clashes between options are judged after the
 * pass, so their order on the line does not matter. Whether a level position exists is left to
 * LevelLaunch::Check, which needs the catalogue that is loaded later.
 */
#include "app/AppOptions.h"

#include <limits>

namespace app {
namespace {
// Plain decimal digits: no sign, no spaces ("easy: 1", "easy:+1" are typos).
bool ParseWhole(const std::string& text, long long min, long long max, long long& out) {
  // At most 18 digits: the largest such number, 999999999999999999, fits a long long, so stoll
  // cannot throw. Leading zeros count towards the 18.
  if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  // Written before the range test, so out may hold a rejected number when the result is false.
  // Both ends of the range are allowed.
  out = std::stoll(text);
  return out >= min && out <= max;
}
}  // namespace

// Kept by hand: a new branch in Parse does not show up here by itself, and the defaults quoted
// here repeat the initialisers in AppOptions.h and the limits of the run, so change them together.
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
         "  --width N, --height N   the window's size (default 1280 x 720)\n"
         "  --fullscreen            play on the whole screen\n"
         "  --safe-area L,T,R,B     pretend the screen's edges are covered by this many pixels (left, top,\n"
         "                          right, bottom), as a phone's notch and corners cover them\n"
         "  --fps-cap N             hold a windowed run to N frames a second instead of the game's rate (0: no cap)\n"
         "  --scene NAME            start in this scene instead of the menu (RenderTest: the renderer's showcase,\n"
         "                          UiShowcase: the UI's look)\n"
         "  --level MODE:N          start a run of level N (from 1) of the easy, hard or free list at once\n"
         "  --autopilot             the autopilot drives every run\n"
         "  --demo                  the attract demo: the game plays itself, run after run, through every screen\n"
         "  --check-content         check every catalogue, course and layout, then stop (status 0 or 2)\n"
         "  --help                  show this text\n"
         "  --version               show the version\n";
}

// Expects out with its defaults, since options that are not given leave their fields alone. --help
// and --version do not end the pass: "--help --bogus" is still an error, and App::Main looks at
// the flags after a successful parse.
bool AppOptions::Parse(const std::vector<std::string>& args, AppOptions& out, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Fetches the option's value and moves i onto it, so the loop does not read the value as an
    // option next. The next word is taken whatever it looks like: "--scene --demo" names a scene
    // "--demo" and starts no demo.
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      // The reference a was bound before i moves, so the messages below still name the option and
      // not its value.
      v = args[++i];
      // An empty folder or file would quietly mean the default (for
      // --data-dir the player's real store), which is never what was meant.
      if (v.empty()) {
        error = a + " needs a value, got an empty one";
        return false;
      }
      return true;
    };
    std::string v;
    if (a == "--headless") {
      out.headless = true;
    } else if (a == "--help" || a == "-h") {
      out.help = true;
    } else if (a == "--version") {
      out.version = true;
    } else if (a == "--check-content") {
      out.checkContent = true;
    } else if (a == "--frames") {
      long long n = 0;
      if (!value(v)) return false;
      // 0 is allowed: App::Run tests the count before it steps, so the run ends right after the
      // first scene is loaded.
      if (!ParseWhole(v, 0, std::numeric_limits<int>::max(), n)) {
        error = "--frames takes a whole number of frames, got '" + v + "'";
        return false;
      }
      out.frames = n;
    } else if (a == "--seed") {
      long long n = 0;
      if (!value(v)) return false;
      // The upper bound is what makes the narrowing cast below lossless. A given 0 stays distinct
      // from no seed at all, for which App::Run uses 1.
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
    } else if (a == "--width" || a == "--height") {
      long long n = 0;
      if (!value(v)) return false;
      if (!ParseWhole(v, 64, 16384, n)) {
        error = a + " takes a whole number of pixels from 64 to 16384, got '" + v + "'";
        return false;
      }
      (a == "--width" ? out.width : out.height) = static_cast<int>(n);
    } else if (a == "--fps-cap") {
      long long n = 0;
      if (!value(v)) return false;
      // A given 0 is stored as a set value and so differs from an unset cap, which leaves the rate
      // to the game.
      if (!ParseWhole(v, 0, 1000, n)) {
        error = "--fps-cap takes a whole number of frames a second from 0 (no cap) to 1000, got '" + v + "'";
        return false;
      }
      out.fpsCap = static_cast<int>(n);
    } else if (a == "--fullscreen") {
      out.fullscreen = true;
    } else if (a == "--safe-area") {
      if (!value(v)) return false;
      long long n[4] = {0, 0, 0, 0};
      size_t start = 0;
      int count = 0;
      bool ok = true;
      // Cuts one piece a turn from start up to the next comma. For "0,44,0,34" the pieces begin at
      // 0, 2, 5 and 7, and the missing comma after 34 ends the loop with count at 4; "10,20,30"
      // ends it with count at 3. An empty piece, as in "1,,3,4", fails ParseWhole and stops the
      // loop.
      while (ok && count < 4) {
        const size_t comma = v.find(',', start);
        const std::string part = v.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        ok = ParseWhole(part, 0, 16384, n[count++]);
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
      if (!ok || count != 4 || v.find(',', start) != std::string::npos) {
        error = "--safe-area takes four whole numbers of pixels from 0 to 16384, left,top,right,bottom, got '" + v + "'";
        return false;
      }
      out.safeArea = engine::Screen::Insets{static_cast<int>(n[0]), static_cast<int>(n[1]), static_cast<int>(n[2]),
                                            static_cast<int>(n[3])};
    } else if (a == "--scene") {
      if (!value(v)) return false;
      out.scene = v;
    } else if (a == "--level") {
      if (!value(v)) return false;
      // "hard:3" gives the list "hard" and the number text "3". Without a colon the list stays
      // empty, matches none of the names, and the number is not looked at. In "easy:1:2" the
      // number text is "1:2", which fails as not all digits.
      const size_t colon = v.find(':');
      const std::string list = colon == std::string::npos ? std::string() : v.substr(0, colon);
      long long n = 0;
      if ((list != "easy" && list != "hard" && list != "free") ||
          !ParseWhole(v.substr(colon + 1), 1, std::numeric_limits<int>::max(), n)) {
        error = "--level takes easy:N, hard:N or free:N with N a level position from 1, got '" + v + "'";
        return false;
      }
      // A non-empty levelList is the mark that --level was given, here and in LevelLaunch;
      // levelNumber means nothing without it.
      out.levelList = list;
      out.levelNumber = static_cast<int>(n);
    } else if (a == "--autopilot") {
      out.autopilot = true;
    } else if (a == "--demo") {
      out.demo = true;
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
      // Bare words end up here too, as does the joined form "--frames=5": a value has to be a word
      // of its own.
      error = "unknown option '" + a + "'";
      return false;
    }
  }
  // A non-empty field proves the option was given, because value() refuses empty strings and both
  // fields start empty.
  if (!out.levelList.empty() && !out.scene.empty()) {
    error = "--level starts from the menu scene's managers and cannot go with --scene";
    return false;
  }
  if (out.demo && (!out.scene.empty() || !out.levelList.empty())) {
    error = "--demo plays from the menu by itself and cannot go with --scene or --level";
    return false;
  }
  return true;
}

}  // namespace app
