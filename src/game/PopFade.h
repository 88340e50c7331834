// Fades shared by the bubble and the popup filters: a layer fades in from fully transparent after
// being switched on, and is switched off once it has faded out.
#pragma once

namespace nw {
class CanvasGroup;
}

// A fade still running on the group is stopped first, so a quick in-after-out (or out-after-in)
// never ends in the wrong state.
void FadeGroupIn(nw::CanvasGroup& group, float seconds);
void FadeGroupOut(nw::CanvasGroup& group, float seconds);
