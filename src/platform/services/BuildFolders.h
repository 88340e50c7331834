// Folders the build writes for the game to read: the rendered sounds and the extracted icons.
#pragma once
#include <string>

namespace nw {

// $`envVar` when it is set, else the build tree's `name`/ (a game run from its build), else
// `name`/ beside the executable (an installed game).
std::string BuildFolder(const char* envVar, const std::string& name);

}  // namespace nw
