#include "story/Endroll_Event.h"

#include "core/M_Audio.h"
#include "platform/scene/World.h"
#include "platform/time/Tween.h"
#include "platform/ui/UI.h"
#include "story/StoryBeats.h"

NW_REGISTER_COMPONENT(Endroll_Event)

namespace {

constexpr nw::Vec3 kIn{0, 0, 0};
// The three walk off to the left, the way they face, in front of the hill: sinking into it
// cut them across the body.
constexpr nw::Vec3 kOut{-480, 0, 0};

void MoveTo(nw::GameObject* go, nw::Vec3 to, float seconds) {
  if (go) nw::DOLocalMove(go->transform(), to, seconds);
}

void Bob(nw::GameObject* go, float seconds) {
  if (go) nw::DOLocalMoveY(go->transform(), 3, seconds).SetLoops(-1, nw::LoopType::Yoyo);
}

}  // namespace

void Endroll_Event::Reflect(nw::Reflector& r) {
  r.Field("oBg", oBg);
  r.Field("oCloud", oCloud);
  r.Field("grBoy", grBoy);
  r.Field("grVizuda", grVizuda);
  r.Field("grTensuke", grTensuke);
  r.Field("oBoy", oBoy);
  r.Field("oVizuda", oVizuda);
  r.Field("oTensuke", oTensuke);
  r.Field("oBlackPanel", oBlackPanel);
  r.Field("scrollrect", scrollrect);
}

void Endroll_Event::Awake() {
  // The credits open from the white of the roof's last moment.
  PanelColour(nw::Color::White());
}

void Endroll_Event::Start() {
  story::SetActive(oBlackPanel.get(), true);
  M_Audio::Music(kMusic);
  StartCoroutine(Roll());
  if (oBg) nw::DOLocalMoveY(oBg->transform(), 90, 120);
  story::MoveX(oCloud.get(), 1400, 150);
  if (scrollrect) nw::DOVerticalNormalizedPos(*scrollrect, 0, kRollSeconds);
}

nw::Co Endroll_Event::Roll() {
  // The white of the roof clears at once: a still white screen reads as a hang.
  co_await nw::Wait(0.5f);
  story::FadeGroup(oBlackPanel.get(), 0, 1.5f);
  co_await nw::Wait(1.5f);
  Bob(oBoy.get(), 1);
  Bob(oVizuda.get(), 1.1f);
  Bob(oTensuke.get(), 1.2f);
  MoveTo(grBoy.get(), kIn, 55);
  co_await nw::Wait(10);
  MoveTo(grVizuda.get(), kIn, 55);
  co_await nw::Wait(55);
  MoveTo(grTensuke.get(), kIn, 20);
  co_await nw::Wait(22);
  MoveTo(grBoy.get(), kOut, 15);
  co_await nw::Wait(3);
  MoveTo(grVizuda.get(), kOut, 15);
  co_await nw::Wait(3);
  MoveTo(grTensuke.get(), kOut, 15);
  co_await nw::Wait(2);
  // The panel is still clear, so the black shows only as it fades in.
  PanelColour(nw::Color::Black());
  // A short fade to black and straight on, so the black before the ending stays brief.
  co_await nw::Wait(7.5f);
  story::FadeGroup(oBlackPanel.get(), 1, 1.5f);
  co_await nw::Wait(1.5f);
  story::MoveOn(*this, kNextScene);
}

void Endroll_Event::PanelColour(nw::Color c) {
  nw::GameObject* panel = oBlackPanel ? oBlackPanel->Find("Panel") : nullptr;
  if (auto* image = panel ? panel->GetComponent<nw::Image>() : nullptr) image->color = c;
}
