/*
 * Picks a folder from the environment, the build tree or the executable's place, without checking
 * that it exists; an empty variable counts as unset.
 */
#include "platform/services/BuildFolders.h"

#include <SDL2/SDL.h>

#include <cstdlib>

namespace nw {

std::string BuildFolder(const char* envVar, const std::string& name) {
  if (const char* e = std::getenv(envVar); e && *e) return e;
#ifdef NW_BUILD_DIR
  return std::string(NW_BUILD_DIR) + "/" + name;
#else
  std::string dir;
  if (char* base = SDL_GetBasePath()) {
    dir = base;
    SDL_free(base);
  }
  return dir + name;
#endif
}

}  // namespace nw
