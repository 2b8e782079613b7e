#pragma once
// Application services: opening URLs (recorded, and handed to the platform in
// windowed runs), quitting, the identifier and platform kind, the target frame
// rate, and the graphics quality level (QualitySettings).
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, LinuxEditor, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

// Six presets, 0 (fastest) to 5 (finest).
inline constexpr int kQualityLevelCount = 6;

struct ApplicationState {
  std::string identifier = "com.nitroramps.game";
  std::string version;
  RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
  bool isEditor = false;
  int targetFrameRate = -1;  // -1: the platform's default
  int qualityLevel = 3;
  bool quitRequested = false;
  std::vector<std::string> openedUrls;
  std::function<void(const std::string&)> urlOpener;  // the platform's, when windowed
};

class Application {
 public:
  static void OpenURL(const std::string& url);
  static const std::vector<std::string>& openedURLs();
  static void Quit();
  static bool quitRequested();
  static const std::string& identifier();
  static const std::string& version();
  static RuntimePlatform platform();
  static bool isMobilePlatform();
  static bool isEditor();
  static int targetFrameRate();
  static void targetFrameRate(int fps);
};

class QualitySettings {
 public:
  static int GetQualityLevel();
  // Out-of-range levels are clamped to 0..5.
  static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
  static const char* LevelName(int level);
};

}  // namespace engine
