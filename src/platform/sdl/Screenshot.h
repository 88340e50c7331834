// Screen capture for the game (the share feature): a PNG of what the player sees.
#pragma once
#include <string>

namespace nw {

// Writes the screen as a PNG file at `path`. In the window, the frame being drawn is saved once
// it is complete, so the file is there after the next frame; without a window the current world
// is drawn headless at once. The file appears whole (it is written beside and renamed), so a
// caller waiting for it never reads half a picture. False when nothing can be captured.
bool SaveScreenshot(const std::string& path);

}  // namespace nw
