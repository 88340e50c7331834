/*
 * Picks the first usable language from SDL's preference-ordered list and supplies the version
 * string.
 */
#include "platform/services/Locale.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>

namespace nw {

namespace {
constexpr const char* kDefaultLanguage = "ja";

// A language code is two or three letters; "C" and "POSIX" locales name no language.
bool IsLanguageCode(const std::string& s) {
  return s.size() >= 2 && s.size() <= 3 &&
         std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isalpha(c) != 0; });
}
}  // namespace

std::string SystemLanguage() {
  std::string language;
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    // An entry with a null language ends the list.
    for (const SDL_Locale* l = locales; l->language; ++l) {
      std::string code = l->language;
      std::transform(code.begin(), code.end(), code.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      // A list of "C" then "EN" gives "en": the first is too short, the second passes.
      if (IsLanguageCode(code)) {
        language = code;
        break;
      }
    }
    // The chosen code is a copy, so the list can go.
    SDL_free(locales);
  }
  return language.empty() ? kDefaultLanguage : language;
}

std::string AppVersion() {
  return NW_VERSION;
}

}  // namespace nw
