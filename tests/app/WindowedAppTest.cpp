// The real binary in a window (SDL's offscreen video driver, or the X
// display a developer has), driven by a script that takes a screenshot.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "GameProcess.h"

namespace fs = std::filesystem;

namespace {

class WindowedAppTest : public ::testing::Test {
 protected:
  WindowedAppTest() {
    dir = fs::temp_directory_path() / ("nitro-window-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~WindowedAppTest() override { fs::remove_all(dir); }

  gameprocess::Result Run(const std::string& flags, const std::string& script) {
    const fs::path file = dir / "run.script";
    std::ofstream(file) << script;
    // The game inherits these. No display needed: the offscreen driver draws
    // through Mesa, and the dummy sound card plays to nobody.
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // In a sanitizer build the GL driver's own blocks outlive its unloading at
    // exit and read as leaks; the in-process renderer tests check ours.
    const char* asan = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
    return gameprocess::Run("--data-dir " + (dir / "data").string() + " --script " + file.string() + " " + flags);
  }

  fs::path dir;
};

}  // namespace

TEST_F(WindowedAppTest, AScriptedScreenshotOfTheRenderTestShowsTheSceneAndItsUi) {
  const fs::path shot = dir / "shots" / "rendertest.png";
  const auto r = Run("--scene RenderTest --width 480 --height 270", "frames 20\nscreenshot " + shot.string() + "\nquit\n");
  if (r.status == 2 && r.output.find("(use --headless") != std::string::npos) {
    GTEST_SKIP() << "no window can be opened here: " << r.output;
  }
  ASSERT_EQ(r.status, 0) << r.output;
  int w = 0, h = 0, n = 0;
  unsigned char* png = stbi_load(shot.c_str(), &w, &h, &n, 3);
  ASSERT_NE(png, nullptr) << r.output;
  EXPECT_EQ(w, 480);
  EXPECT_EQ(h, 270);
  // A real picture: sky, props and text give many different colours, not one clear colour.
  std::set<int> colours;
  for (int i = 0; i < w * h; i += 7) colours.insert(png[i * 3] << 16 | png[i * 3 + 1] << 8 | png[i * 3 + 2]);
  stbi_image_free(png);
  EXPECT_GT(colours.size(), 200u);
  EXPECT_NE(r.output.find("OpenGL renderer:"), std::string::npos);
}

TEST_F(WindowedAppTest, HeadlessRunsSkipScreenshotsAndUnknownScenesStopTheStart) {
  const fs::path shot = dir / "never.png";
  auto r = Run("--headless", "screenshot " + shot.string() + "\nquit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("skipped"), std::string::npos) << r.output;
  EXPECT_FALSE(fs::exists(shot));
  r = Run("--headless --scene NoSuchScene", "quit\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find("no scene 'NoSuchScene'"), std::string::npos) << r.output;
}

TEST_F(WindowedAppTest, WithoutADisplayTheGameSaysHowToRunAndStops) {
  // SDL's last resort is its offscreen driver: nobody would see the game.
  struct Unset {
    const char* name;
    std::string value;
    bool had;
  } vars[] = {{"DISPLAY", "", false}, {"WAYLAND_DISPLAY", "", false}, {"SDL_VIDEODRIVER", "", false}};
  for (Unset& v : vars) {
    if (const char* old = std::getenv(v.name)) v.value = old, v.had = true;
    unsetenv(v.name);
  }
  const auto r = gameprocess::Run("--data-dir " + (dir / "data").string() + " --frames 5");
  for (const Unset& v : vars) {
    if (v.had) setenv(v.name, v.value.c_str(), 1);
  }
  if (r.status == 0 && r.output.find("video driver offscreen") == std::string::npos) {
    GTEST_SKIP() << "this machine has a display SDL finds without DISPLAY: " << r.output;
  }
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_NE(r.output.find("no display found"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Xvfb"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

namespace {

// Mean brightness (0..1) of the view's centre, clear of the HUD's controls.
double CentreBrightness(const fs::path& png) {
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 3);
  if (!px) return -1;
  double sum = 0;
  int count = 0;
  for (int y = h / 6; y < h / 2; ++y) {
    for (int x = w / 4; x < 3 * w / 4; ++x) {
      const unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 3;
      sum += (p[0] + p[1] + p[2]) / (3.0 * 255.0);
      ++count;
    }
  }
  stbi_image_free(px);
  return count ? sum / count : -1;
}

}  // namespace

TEST_F(WindowedAppTest, TheFirstBoostOfARunShowsNoFlashFrame) {
  // The boost's first frames are where a wrongly bound input of the blur
  // once turned the whole view white; "key" lets the next frame see the key.
  const fs::path shots = dir / "shots";
  std::string script = "key down UpArrow\nwait 6\nscreenshot " + (shots / "before.png").string() +
                       "\nkey down LeftShift\n";
  for (int i = 0; i < 4; ++i) script += "screenshot " + (shots / ("boost" + std::to_string(i) + ".png")).string() + "\nframes 1\n";
  script += "key up LeftShift\nframes 2\nkey down LeftShift\nscreenshot " + (shots / "again.png").string() + "\nquit\n";
  const auto r = Run("--level easy:1 --width 480 --height 270", script);
  if (r.status == 2 && r.output.find("(use --headless") != std::string::npos) {
    GTEST_SKIP() << "no window can be opened here: " << r.output;
  }
  ASSERT_EQ(r.status, 0) << r.output;
  const double before = CentreBrightness(shots / "before.png");
  ASSERT_GT(before, 0.2) << "the run's view before the boost is not drawn";
  std::vector<std::string> frames = {"boost0", "boost1", "boost2", "boost3", "again"};
  for (const std::string& name : frames) {
    const double b = CentreBrightness(shots / (name + ".png"));
    EXPECT_NEAR(b, before, 0.12) << name << ": the view's brightness jumps from " << before << " to " << b;
  }
}

// The UI showcase at a phone's 20:9, as drawn and with a notch faked on the
// left: the coin in the top bar's corner moves out of the covered strip.
TEST_F(WindowedAppTest, TheUiShowcaseKeepsItsBarsInsideTheSafeArea) {
  auto goldInLeftStrip = [&](const std::string& flags, const std::string& name, int& colours) {
    const fs::path shot = dir / "shots" / (name + ".png");
    const auto r = Run("--scene UiShowcase --width 600 --height 270 " + flags,
                       "frames 3\nscreenshot " + shot.string() + "\nquit\n");
    if (r.status == 2 && r.output.find("(use --headless") != std::string::npos) return -1;
    EXPECT_EQ(r.status, 0) << r.output;
    int w = 0, h = 0, n = 0;
    unsigned char* png = stbi_load(shot.c_str(), &w, &h, &n, 3);
    if (!png) {
      ADD_FAILURE() << "no screenshot\n" << r.output;
      return 0;
    }
    EXPECT_EQ(w, 600);
    int gold = 0;
    std::set<int> seen;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const unsigned char* p = png + (y * w + x) * 3;
        seen.insert(p[0] << 16 | p[1] << 8 | p[2]);
        gold += x < 40 && y < 50 && p[0] > 200 && p[1] > 120 && p[2] < 90;
      }
    }
    stbi_image_free(png);
    colours = static_cast<int>(seen.size());
    return gold;
  };
  int colours = 0;
  const int drawn = goldInLeftStrip("", "plain", colours);
  if (drawn < 0) GTEST_SKIP() << "no window can be opened here";
  EXPECT_GT(colours, 1000) << "panels, sprites and text, not a blank screen";
  EXPECT_GT(drawn, 40) << "the coin sits in the top-left corner";
  EXPECT_EQ(goldInLeftStrip("--safe-area 40,0,0,0", "notch", colours), 0);
}
