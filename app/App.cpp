#include "app/App.h"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <system_error>

#include "app/LevelLaunch.h"
#include "game/content/RenderTestScene.h"
#include "game/content/UiShowcaseScene.h"
#include "app/WindowedRun.h"
#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/audio/AudioMixer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/core/ScriptRunner.h"
#include "engine/platform/ads/AdSimulator.h"
#include "engine/platform/sdl/SdlPaths.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/PrefsStore.h"
#include "engine/store/StoreScriptCommands.h"
#include "engine/ui/UiScriptCommands.h"
#include "game/content/GameContent.h"
#include "game/content/GameLayouts.h"

namespace app {
namespace fs = std::filesystem;

namespace {

fs::path ResolveDataDir(const AppOptions& options) {
  if (!options.dataDir.empty()) return options.dataDir;
  if (const char* env = std::getenv("NITRO_RAMPS_DATA_DIR"); env && *env) return env;
  return engine::SdlPaths::PreferencePath("NitroRamps", "nitro-ramps");
}

fs::path ResolveAssetsDir(const AppOptions& options) {
  if (!options.assetsDir.empty()) return options.assetsDir;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path beside = exe.parent_path() / "assets";
    if (fs::is_directory(beside, ec)) return beside;
  }
  return NITRO_SOURCE_ASSETS;
}

}  // namespace

int App::Main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  AppOptions options;
  std::string error;
  if (!AppOptions::Parse(args, options, error)) {
    std::cerr << "nitro-ramps: " << error << "\n" << AppOptions::Usage();
    return 2;
  }
  if (options.help) {
    std::cout << AppOptions::Usage();
    return 0;
  }
  if (options.version) {
    std::cout << "nitro-ramps " << NITRO_VERSION << "\n";
    return 0;
  }
  return Run(options);
}

int App::CheckContent(const fs::path& assets) {
  using namespace engine;
  World world;
  std::string error;
  if (!game::GameContent::Register(assets, error)) {
    std::cerr << "nitro-ramps: " << error << "\n";
    return 2;
  }
  std::cout << "Content is sound: " << game::GameContent::Summary() << "\n";
  return 0;
}

int App::Run(const AppOptions& options) {
  using namespace engine;
  // glibc raises its mmap threshold each time a large block is freed, so after
  // the first scene change a course's big mesh and collider buffers (and, in a
  // window, textures and vertex data) come from the heap and leave it
  // fragmented scene after scene; a fixed threshold gives them mappings of
  // their own that go back to the system when a scene goes.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  mallopt(M_TRIM_THRESHOLD, 128 * 1024);
  // A software GL driver starts a thread per core and its own GL thread, and
  // glibc would give each an allocation arena of its own that keeps what it
  // once held; two arenas serve them as well. Set before any thread starts.
  mallopt(M_ARENA_MAX, 2);
  Debug::SetLevel(options.logLevel);
  const fs::path assets = ResolveAssetsDir(options);
  std::error_code ec;
  if (!fs::is_directory(assets, ec)) {
    std::cerr << "nitro-ramps: asset folder " << assets << " does not exist\n";
    return 2;
  }

  // For designers and CI: the content alone, no store, no window, no game.
  if (options.checkContent) return CheckContent(assets);

  const fs::path dataDir = ResolveDataDir(options);
  std::unique_ptr<PrefsStore> store;
  if (dataDir.empty()) {
    Debug::LogWarning("No data directory could be found; settings and progress last only this run");
    store = PrefsStore::InMemory();
  } else {
    store = PrefsStore::Open(dataDir);
    // An unusable folder was reported by the store already.
    if (!store->InMemoryOnly() && !Debug::SetFile(dataDir / "log.txt")) {
      Debug::LogWarning("Cannot write the log file " + (dataDir / "log.txt").string());
    }
  }
  PlayerPrefs::Use(store.get());

  ScriptRunner runner;
  if (!options.script.empty()) {
    std::string scriptError;
    if (!runner.Load(options.script, scriptError)) {
      std::cerr << scriptError << "\n";
      PlayerPrefs::Use(nullptr);
      return 3;
    }
  }

  int status = 0;
  {
    World world;
    world.random().Seed(options.seed.value_or(1));
    Debug::Log("Random seed " + std::to_string(world.random().seed()));
    world.app().isEditor = false;
    if (options.safeArea) Screen::SetSafeAreaInsets(*options.safeArea);
    AdSimulationSettings ads = AdSimulationSettings::ForMode(options.ads);
    // Headless loads finish on the ad thread yet at the same frame every run.
    ads.clock = options.headless ? AdClock::Stepped : AdClock::Wall;
    ads.seed = world.random().seed();
    world.Subsystem<AdSimulator>().Configure(ads);
    ScriptRunner::RegisterCoreCommands();
    RegisterStoreScriptCommands();
    RegisterUiScriptCommands();
    std::string contentError;
    if (!game::GameContent::Register(assets, contentError)) {
      // One problem a line, each named as the game's own.
      for (size_t start = 0; start <= contentError.size();) {
        const size_t end = std::min(contentError.find('\n', start), contentError.size());
        std::cerr << "nitro-ramps: " << contentError.substr(start, end - start) << "\n";
        start = end + 1;
      }
      Debug::LogError(contentError);
      return 2;  // the world, then the store, close on the way out
    }
    Debug::Log("Nitro Ramps " + std::string(NITRO_VERSION) + " starting, data in " +
               (store->InMemoryOnly() ? std::string("memory") : store->File().string()));
    WindowedRun::RegisterScriptCommands();
    game::RenderTestScene::Register();
    game::UiShowcaseScene::Register();
    const std::string firstScene = options.scene.empty() ? game::GameContent::kFirstScene : options.scene;
    if (!world.HasScene(firstScene)) {
      std::cerr << "nitro-ramps: there is no scene '" << firstScene << "' (try MainMenu, "
                << game::RenderTestScene::kName << " or " << game::UiShowcaseScene::kName << ")\n";
      return 2;
    }
    std::string levelError;
    if (!LevelLaunch::Check(options, levelError)) {
      std::cerr << "nitro-ramps: " << levelError << "\n";
      return 2;
    }

    // The window opens before the first scene, so its UI is laid out for the real screen.
    std::unique_ptr<WindowedRun> windowed;
    if (!options.headless) {
      std::string windowError;
      windowed = WindowedRun::Open(options, world, dataDir.empty() ? fs::path(".") : dataDir / "screenshots",
                                   windowError);
      if (!windowed) {
        std::cerr << "nitro-ramps: " << windowError << " (use --headless to run without a window)\n";
        Debug::LogError(windowError);
        return 2;
      }
    } else {
      // Nobody sees a headless run's cameras or hears it: the world goes on
      // undrawn, its sounds keep their timing but make no samples.
      world.Subsystem<RenderPipeline>().drawsCameras(false);
      world.Subsystem<AudioMixer>().makesHeadlessSamples(false);
    }

    world.LoadScene(firstScene);
    world.FlushSceneLoad();
    LevelLaunch::Start(options);

    const bool scripted = !options.script.empty();
    // The script reads the world after each frame, so its first line sees
    // the menu's first frame done (screens shown, managers started).
    for (long long frame = 0;; ++frame) {
      if (options.frames && frame >= *options.frames) break;
      if (windowed && !windowed->BeginFrame()) break;  // the window was closed
      world.Step(windowed ? windowed->FrameTime() : world.headlessFrameTime());
      if (Application::quitRequested()) break;
      // A designer edits a layout's file and sees it at once.
      if (windowed && Input::GetKeyDown(KeyCode::F5)) game::GameLayouts::ReloadActiveScene(assets);
      if (scripted) {
        const ScriptRunner::State state = runner.Advance();
        if (state == ScriptRunner::State::Failed) {
          std::cerr << runner.failure() << "\n";
          Debug::LogError(runner.failure());
          status = 3;
          break;
        }
        if (state == ScriptRunner::State::Finished) break;
      }
      if (windowed) windowed->EndFrame();
    }
  }
  PlayerPrefs::Use(nullptr);
  Debug::SetFile({});
  return status;
}

}  // namespace app
