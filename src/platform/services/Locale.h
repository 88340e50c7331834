// The device's language and the game's version string.
#pragma once
#include <string>

namespace nw {

// The player's preferred language as a lower-case ISO 639 code ("ja", "en", ...); "ja" when
// the system names none.
std::string SystemLanguage();

// The game's version ("0.1.0").
std::string AppVersion();

}  // namespace nw
