/*
 * Static access to the ApplicationState of the current world. Nothing is cached between calls, so
 * each getter and setter acts on whichever world is current at that moment.
 */
#include "engine/core/Application.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace engine {
namespace {
ApplicationState& A() { return World::Current().app(); }
}  // namespace

void Application::OpenURL(const std::string& url) {
  // Recorded before anything else, so the list also holds URLs requested when no opener is
  // installed.
  A().openedUrls.push_back(url);
  Debug::Log("OpenURL " + url);
  if (A().urlOpener) A().urlOpener(url);
}
const std::vector<std::string>& Application::openedURLs() { return A().openedUrls; }
// Only raises the flag that quitRequested reports; the call returns normally.
void Application::Quit() { A().quitRequested = true; }
bool Application::quitRequested() { return A().quitRequested; }
const std::string& Application::identifier() { return A().identifier; }
const std::string& Application::version() { return A().version; }
RuntimePlatform Application::platform() { return A().platform; }
bool Application::isMobilePlatform() {
  return A().platform == RuntimePlatform::Android || A().platform == RuntimePlatform::IPhonePlayer;
}
bool Application::isEditor() { return A().isEditor; }
int Application::targetFrameRate() { return A().targetFrameRate; }
void Application::targetFrameRate(int fps) { A().targetFrameRate = fps; }

int QualitySettings::GetQualityLevel() { return A().qualityLevel; }

void QualitySettings::SetQualityLevel(int level, bool applyExpensiveChanges) {
  level = std::clamp(level, 0, kQualityLevelCount - 1);
  A().qualityLevel = level;
  // The level is stored first, so code reacting to the notice reads the new value from
  // GetQualityLevel. The notice goes out even when the level is unchanged.
  World::Current().NotifyQualityChanged(level, applyExpensiveChanges);
}

const char* QualitySettings::LevelName(int level) {
  static const char* const names[kQualityLevelCount] = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
  // Clamping keeps the index inside the table: -1 gives "Very Low" and 9 gives "Ultra".
  return names[std::clamp(level, 0, kQualityLevelCount - 1)];
}

}  // namespace engine
