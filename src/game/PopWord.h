// The word bubble on the scene object "Word": shows a remark one line at a time, typing each line
// out with a ticking sound, and counts in M_Static::iWord every remark the player has tapped
// through. Objects that must act after a remark wait for that counter (word-and-wait):
//
//   M_Static::iWord = 0; NowWord = 0;                          // before the first remark
//   ++NowWord; word->SetTextView({...}); BackActionWait = true; // each remark
//   if (BackActionWait && NowWord == M_Static::iWord) ...      // every frame: remark read
#pragma once
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Coroutine.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"

class PopWord : public nw::Component {
  NW_COMPONENT_BODY(PopWord)

 public:
  static constexpr float kFadeSeconds = 0.3f;
  // The bubble itself comes quicker than the dimming behind it: half faded in, an empty bubble
  // reads as a stray see-through frame over the room.
  static constexpr float kShowSeconds = 0.1f;
  static constexpr float kSecondsPerChar = 0.07f;
  // The next-line arrow's motion: down this far and this much larger, and back, each way in
  // kArrowSeconds.
  static constexpr float kArrowDip = 9;
  static constexpr float kArrowSwell = 1.2f;
  static constexpr float kArrowSeconds = 0.45f;

  nw::Ref<nw::CanvasGroup> Filter;  // full-screen layer behind the bubble; takes every tap
  nw::Ref<nw::CanvasGroup> Word;    // the bubble panel
  nw::Ref<nw::Image> img_NextArrow;
  nw::Ref<nw::GameObject> go_Tail;  // points up from the bubble at the speaker in the room
  nw::Ref<nw::Button> btn_Next;     // its click must call Push_Next (wired in the scene)
  nw::Ref<nw::Text> WordText;
  nw::SoundClip ac_popopo;  // typing tick

  bool txtSE = true;  // true: the typing tick is off
  std::vector<std::string> xList;
  int xListCount = 0;  // index of the next line

  void Reflect(nw::Reflector& r) override;
  void Start() override;

  // Where the bubble stands: its own place (low on the screen), or at the top, clear of a page
  // the player is reading (the diary) while the remark is about it. At the top it has no tail:
  // the speaker is behind the page, and a tail would point up at nothing.
  enum class Place { Own, Top };
  static constexpr float kTopInset = 16;

  // Shows a remark from its first line (lines may hold "\n" and rich-text tags).
  void SetTextView(std::vector<std::string> sList, Place place = Place::Own);
  // After SetTextView: the tail points up at this speaker (across the bubble, as far as its
  // rounded corners let it), or is hidden when nobody who speaks is on screen (nullptr). The next
  // remark starts again with the tail at its own place.
  void PointTailAt(const nw::GameObject* speaker);
  // Types the next line, or closes the bubble after the last one.
  void Push_Next();
  // One more remark has been read.
  void BackAction();
  void FilterView(bool b);

 private:
  void TypeLine(const std::string& s);
  void LineTyped();
  nw::Co TickLoop();
  nw::CoroutineId tickLoop_ = 0;
  void PlaceBubble(Place place);
  // The bubble's own rectangle, as the scene set it.
  bool ownKept_ = false;
  nw::Vec2 ownAnchorMin_, ownAnchorMax_, ownPivot_, ownPos_, ownTailPos_;
};
