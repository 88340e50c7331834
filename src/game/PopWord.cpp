#include "game/PopWord.h"

#include <algorithm>

#include <utility>

#include "core/M_Audio.h"
#include "core/M_Static.h"
#include "game/PopFade.h"
#include "platform/services/Log.h"
#include "platform/text/RichText.h"
#include "platform/time/Tween.h"

NW_REGISTER_COMPONENT(PopWord)

void PopWord::Reflect(nw::Reflector& r) {
  r.Field("Filter", Filter);
  r.Field("Word", Word);
  r.Field("img_NextArrow", img_NextArrow);
  r.Field("go_Tail", go_Tail);
  r.Field("btn_Next", btn_Next);
  r.Field("WordText", WordText);
  r.Field("ac_popopo", ac_popopo);
  r.Method("Push_Next", [this] { Push_Next(); });
}

void PopWord::Start() {
  if (img_NextArrow) {
    img_NextArrow->SetEnabled(false);
    // Unmistakable at a glance, even on a black screen: it dips and swells, and back, for ever.
    nw::Transform& t = img_NextArrow->transform();
    nw::DOLocalMoveY(t, -kArrowDip, kArrowSeconds)
        .SetEase(nw::Ease::InOutSine)
        .SetLoops(-1, nw::LoopType::Yoyo);
    nw::DOScale(t, nw::Vec3{kArrowSwell, kArrowSwell, 1}, kArrowSeconds)
        .SetEase(nw::Ease::InOutSine)
        .SetLoops(-1, nw::LoopType::Yoyo);
  }
  if (btn_Next) btn_Next->interactable = false;
}

void PopWord::PlaceBubble(Place place) {
  nw::GameObject* bubble = WordText ? WordText->gameObject().parent() : nullptr;
  if (!bubble) return;
  nw::Transform& t = bubble->transform();
  if (!ownKept_) {
    ownKept_ = true;
    ownAnchorMin_ = t.anchorMin();
    ownAnchorMax_ = t.anchorMax();
    ownPivot_ = t.pivot();
    ownPos_ = t.anchoredPosition();
    if (go_Tail) ownTailPos_ = go_Tail->transform().anchoredPosition();
  }
  const bool top = place == Place::Top;
  t.SetAnchorMin(top ? nw::Vec2{0.5f, 1} : ownAnchorMin_);
  t.SetAnchorMax(top ? nw::Vec2{0.5f, 1} : ownAnchorMax_);
  t.SetPivot(top ? nw::Vec2{0.5f, 1} : ownPivot_);
  t.SetAnchoredPosition(top ? nw::Vec2{0, -kTopInset} : ownPos_);
  if (!go_Tail) return;
  go_Tail->SetActive(!top);
  go_Tail->transform().SetAnchoredPosition(ownTailPos_);
}

void PopWord::PointTailAt(const nw::GameObject* speaker) {
  if (!go_Tail) return;
  nw::GameObject* bubble = go_Tail->parent();
  if (!speaker || !bubble) {
    go_Tail->SetActive(false);
    return;
  }
  // The tail's tip lies this far from its left edge (ui/word_bubble_tail), and the bubble's
  // rounded corners leave this much of its top edge on either side.
  constexpr float kTipX = 19, kCorner = 22;
  nw::Transform& tail = go_Tail->transform();
  const nw::Rect box = bubble->transform().rect();
  const nw::Vec3 at = speaker->transform().position();
  const float x = bubble->transform().InverseTransformPoint({at.x, at.y}).x - box.xMin() - kTipX;
  const float most = box.width - kCorner - tail.sizeDelta().x;
  tail.SetAnchoredPosition({std::clamp(x, kCorner, std::max(kCorner, most)), ownTailPos_.y});
}

void PopWord::SetTextView(std::vector<std::string> sList, Place place) {
  PlaceBubble(place);
  xList = std::move(sList);
  // A remark always starts at its first line, even one that interrupts another.
  xListCount = 0;
  if (Filter) FadeGroupIn(*Filter, kFadeSeconds);
  if (Word) FadeGroupIn(*Word, kShowSeconds);
  Push_Next();
}

void PopWord::Push_Next() {
  // A line cannot be skipped while it is typed; the end of the typing enables the button again.
  if (btn_Next) btn_Next->interactable = false;
  if (xListCount < static_cast<int>(xList.size())) {
    if (img_NextArrow) img_NextArrow->SetEnabled(false);
    TypeLine(xList[static_cast<size_t>(xListCount)]);
    ++xListCount;
  } else {
    xListCount = 0;
    if (Word) FadeGroupOut(*Word, kFadeSeconds);
    if (Filter) FadeGroupOut(*Filter, kFadeSeconds);
    BackAction();
  }
}

void PopWord::BackAction() {
  ++M_Static::iWord;
}

void PopWord::FilterView(bool b) {
  if (!Filter) return;
  if (b)
    FadeGroupIn(*Filter, kFadeSeconds);
  else
    FadeGroupOut(*Filter, kFadeSeconds);
}

void PopWord::TypeLine(const std::string& s) {
  txtSE = false;
  // A loop of the line before may still be in its 0.07 s wait; it ends here, so a line tapped
  // on quickly ticks once at a time, not twice.
  if (tickLoop_) StopCoroutine(tickLoop_);
  tickLoop_ = StartCoroutine(TickLoop());
  if (!WordText) {
    LineTyped();
    return;
  }
  nw::DOKill(WordText.get());
  WordText->SetText("");
  // The pace is per character shown; markup takes no time.
  const float seconds = static_cast<float>(nw::text::VisibleLength(s)) * kSecondsPerChar;
  nw::Ref<PopWord> self(this);
  nw::DOText(*WordText, s, seconds).OnComplete([self] {
    if (self) self->LineTyped();
  });
}

void PopWord::LineTyped() {
  if (img_NextArrow) img_NextArrow->SetEnabled(true);
  if (btn_Next) btn_Next->interactable = true;
  txtSE = true;
}

nw::Co PopWord::TickLoop() {
  while (!txtSE) {
    M_Audio::Effect(ac_popopo);
    co_await nw::Wait(kSecondsPerChar);
  }
}
