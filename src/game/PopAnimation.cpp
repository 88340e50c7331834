/*
 * Builds the opening or closing tween of a popup as one sequence. The caller keeps the resting
 * position and the running sequence and passes the same ones for each call on a popup. Opening
 * does not activate the popup here, while closing deactivates it at the end.
 */
#include "game/PopAnimation.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/UI.h"

namespace {
constexpr float kSlide = 350;  // distance the sliding animations come from and go to
}

std::vector<std::pair<const char*, Animation_Type>> AnimationTypeNames() {
  return {{"Fade", Animation_Type::Fade},
          {"Bottom", Animation_Type::Bottom},
          {"Right", Animation_Type::Right},
          {"Left", Animation_Type::Left}};
}

void PlayPopAnimation(nw::GameObject& popup, nw::CanvasGroup* group, Animation_Type type, bool open,
                      nw::Vec3 rest, nw::Sequence& running) {
  // Without this, a close still under way could switch off a popup that is being opened again.
  running.Kill();
  nw::Transform& t = popup.transform();
  // A slide cut short leaves the popup off its place; starting from rest keeps the offset from
  // adding up.
  t.SetLocalPosition(rest);
  if (open && group) group->alpha = 0;
  nw::Sequence s = nw::DOSequence();
  const bool fade = type == Animation_Type::Fade;
  if (open) {
    // The slides also undo the shrink a fade-out leaves, so a popup that closes one way and
    // opens another always opens at full size.
    t.SetLocalScale(fade ? nw::Vec3{0.8f, 0.8f, 1} : nw::Vec3{1, 1, 1});
    if (fade) {
      if (group) s.Append(nw::DOFade(*group, 1, 0.3f));
      s.Join(nw::DOScale(t, nw::Vec3{1, 1, 1}, 0.5f).SetEase(nw::Ease::OutBack));
    } else {
      // With rest.y at 20, Bottom starts at -330 and rises back to 20.
      nw::Vec3 from = rest;
      if (type == Animation_Type::Bottom) from.y -= kSlide;
      if (type == Animation_Type::Right) from.x += kSlide;
      if (type == Animation_Type::Left) from.x -= kSlide;
      t.SetLocalPosition(from);
      s.Append(nw::DOLocalMove(t, rest, 0.3f).SetEase(nw::Ease::OutBack));
      if (group) s.Join(nw::DOFade(*group, 1, 0.15f));
    }
  } else {
    if (fade) {
      s.Append(nw::DOScale(t, nw::Vec3{0.9f, 0.9f, 1}, 0.3f));
      if (group) s.Join(nw::DOFade(*group, 0, 0.3f));
    } else {
      if (type == Animation_Type::Bottom) s.Append(nw::DOLocalMoveY(t, rest.y - kSlide, 0.2f));
      if (type == Animation_Type::Right) s.Append(nw::DOLocalMoveX(t, rest.x + kSlide, 0.2f));
      if (type == Animation_Type::Left) s.Append(nw::DOLocalMoveX(t, rest.x - kSlide, 0.2f));
      if (group) s.Join(nw::DOFade(*group, 0, 0.2f));
    }
    // The popup may be destroyed before the sequence ends, so the callback holds a reference and
    // tests it.
    nw::Ref<nw::GameObject> self(&popup);
    s.AppendCallback([self] {
      if (self) self->SetActive(false);
    });
  }
  running = s;
}
