/*
 * Passes the link to SDL, whose zero result means success, and logs SDL's error otherwise.
 */
#include "engine/platform/sdl/SdlUrlOpener.h"

#include <SDL.h>

#include "engine/core/Debug.h"

namespace engine {

bool SdlUrlOpener::Open(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  Debug::LogWarning("Cannot open the link " + url + ": " + SDL_GetError());
  return false;
}

}  // namespace engine
