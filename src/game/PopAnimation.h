// The four open and close animations of the popups (PopContents, PopContents_Items).
#pragma once
#include <utility>
#include <vector>

#include "platform/time/Tween.h"

namespace nw {
class CanvasGroup;
class GameObject;
}  // namespace nw

enum class Animation_Type { Fade = 0, Bottom = 1, Right = 2, Left = 3 };

// The names scene files use for Animation_Type.
std::vector<std::pair<const char*, Animation_Type>> AnimationTypeNames();

// Runs a popup's open or close animation; a close switches the popup off at its end. The popup
// comes to rest at `rest`, wherever it was left before. `running` holds the popup's animation:
// the one before is stopped, so a reopen during a close stays open.
void PlayPopAnimation(nw::GameObject& popup, nw::CanvasGroup* group, Animation_Type type, bool open,
                      nw::Vec3 rest, nw::Sequence& running);
