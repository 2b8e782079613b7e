/*
 * Copies the folder name SDL allocated into a path and frees it; failure gives an empty path.
 */
#include "engine/platform/sdl/SdlPaths.h"

#include <SDL.h>

namespace engine {

std::filesystem::path SdlPaths::PreferencePath(const char* organisation, const char* application) {
  char* path = SDL_GetPrefPath(organisation, application);
  if (!path) return {};
  std::filesystem::path result(path);
  SDL_free(path);
  return result;
}

}  // namespace engine
