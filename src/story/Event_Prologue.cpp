#include "story/Event_Prologue.h"

#include <array>

#include "core/M_Audio.h"
#include "core/M_Static.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/time/Tween.h"
#include "platform/ui/UI.h"
#include "scenes/SceneMove.h"

NW_REGISTER_COMPONENT(Event_Prologue)

namespace {

constexpr const char* kMistFields[Event_Prologue::kMistCount] = {
    "oMist1", "oMist2", "oMist3", "oMist4", "oMist5", "oMist6", "oMist7", "oMist8", "oMist9"};

nw::SpriteRenderer* SpriteOf(const nw::Ref<nw::GameObject>& go) {
  return go ? go->GetComponent<nw::SpriteRenderer>() : nullptr;
}

}  // namespace

void Event_Prologue::Reflect(nw::Reflector& r) {
  r.Field("oGround", oGround);
  r.Field("oBlackPanel", oBlackPanel);
  r.Field("oC_Boy", oC_Boy);
  r.Field("oC_Vizuda", oC_Vizuda);
  r.Field("oC_Jii", oC_Jii);
  for (int i = 0; i < kMistCount; ++i) r.Field(kMistFields[i], oMist[static_cast<size_t>(i)]);
  r.Field("grMist", grMist);
  r.Field("bgMist", bgMist);
  r.Field("zero_Boy", zero_Boy);
  r.Field("oVizudaShadow", oVizudaShadow);
  r.Field("ac_wan", ac_wan);
}

void Event_Prologue::Awake() {
  auto animatorOf = [](const nw::Ref<nw::GameObject>& go) {
    return nw::Ref<nw::Animator>(go ? go->GetComponent<nw::Animator>() : nullptr);
  };
  aniC_Boy = animatorOf(oC_Boy);
  aniC_Vizuda = animatorOf(oC_Vizuda);
  aniC_Jii = animatorOf(oC_Jii);
}

void Event_Prologue::Start() {
  // The panel's alpha is 1 in the scene, so the prologue opens on a black screen.
  if (oBlackPanel) oBlackPanel->SetActive(true);
  FadeMists(kMistsClearedAtStart, 0, 0.3f);
  M_Static::iWord = 0;
  BackAction();
}

nw::Co Event_Prologue::Beat(int i) {
  using Step = nw::Co (Event_Prologue::*)();
  static const std::array<Step, kBeatCount> kBeats = {
      &Event_Prologue::StartAnimation0,  &Event_Prologue::StartAnimation1,
      &Event_Prologue::StartAnimation2,  &Event_Prologue::StartAnimation3,
      &Event_Prologue::StartAnimation4,  &Event_Prologue::StartAnimation5,
      &Event_Prologue::StartAnimation6,  &Event_Prologue::StartAnimation7,
      &Event_Prologue::StartAnimation8,  &Event_Prologue::StartAnimation9,
      &Event_Prologue::StartAnimation10, &Event_Prologue::StartAnimation11,
      &Event_Prologue::StartAnimation12, &Event_Prologue::StartAnimation13,
      &Event_Prologue::StartAnimation14};
  return (this->*kBeats[static_cast<size_t>(i)])();
}

// Pieces the beats are made of -------------------------------------------------------------

void Event_Prologue::BarkHop() {
  if (oC_Vizuda && oVizudaShadow) {
    nw::Transform& dog = oC_Vizuda->transform();
    nw::Transform& shadow = oVizudaShadow->transform();
    nw::DOSequence()
        .Append(nw::DOLocalMoveY(dog, 4, 0.1f))
        .Join(nw::DOLocalMoveY(shadow, -4, 0.1f))
        .Append(nw::DOLocalMoveY(dog, 0, 0.1f))
        .Join(nw::DOLocalMoveY(shadow, 0, 0.1f));
  }
  M_Audio::Effect(ac_wan);
}

void Event_Prologue::Play(const nw::Ref<nw::Animator>& a, const std::string& state) {
  if (a) a->Play(state);
}

void Event_Prologue::PlayFromStart(const nw::Ref<nw::Animator>& a, const std::string& state) {
  if (a) a->Play(state, 0, 0);
}

void Event_Prologue::Flip(const nw::Ref<nw::GameObject>& go, bool flipped) {
  if (auto* s = SpriteOf(go)) s->flipX = flipped;
}

void Event_Prologue::MoveX(const nw::Ref<nw::GameObject>& go, float x, float seconds) {
  if (go) nw::DOLocalMoveX(go->transform(), x, seconds);
}

void Event_Prologue::FadeSprite(const nw::Ref<nw::GameObject>& go, float alpha, float seconds) {
  if (auto* s = SpriteOf(go)) nw::DOFade(*s, alpha, seconds);
}

void Event_Prologue::FadeMists(int count, float alpha, float seconds) {
  for (int i = 0; i < count; ++i) FadeSprite(oMist[static_cast<size_t>(i)], alpha, seconds);
}

void Event_Prologue::FadePanel(float alpha, float seconds) {
  if (auto* group = oBlackPanel ? oBlackPanel->GetComponent<nw::CanvasGroup>() : nullptr)
    nw::DOFade(*group, alpha, seconds);
}

// The beats ---------------------------------------------------------------------------------

nw::Co Event_Prologue::StartAnimation0() {
  Play(aniC_Vizuda, "inu_Wait");
  co_await nw::Wait(1);
  SendWord({"あはは、コロタ元気だな"});
}

nw::Co Event_Prologue::StartAnimation1() {
  Play(aniC_Boy, "boy_Action_DogLook");
  FadePanel(0, 1);
  Play(aniC_Vizuda, "inu_Walk_Y");
  MoveX(oC_Vizuda, -30, 1);
  co_await nw::Wait(1);
  PlayFromStart(aniC_Vizuda, "inu_Kururi_F");
  co_await nw::Wait(0.2f);
  Flip(oC_Vizuda, true);
  Play(aniC_Vizuda, "inu_Walk_Y");
  MoveX(oC_Vizuda, 0, 1);
  co_await nw::Wait(1);
  PlayFromStart(aniC_Vizuda, "inu_Kururi_F");
  co_await nw::Wait(0.2f);
  Flip(oC_Boy, true);
  PlayFromStart(aniC_Boy, "boy_Wait_Yoko_Stop");
  co_await nw::Wait(0.3f);
  BarkHop();
  SendWord({"わん！"});
}

nw::Co Event_Prologue::StartAnimation2() {
  co_await nw::Wait(0.5f);
  SendWord({"そっかそっか、\n散歩楽しいね"});
}

nw::Co Event_Prologue::StartAnimation3() {
  co_await nw::Wait(0.5f);
  BarkHop();
  SendWord({"わん！"});
}

nw::Co Event_Prologue::StartAnimation4() {
  Flip(oC_Vizuda, false);
  PlayFromStart(aniC_Vizuda, "inu_Kururi_F");
  co_await nw::Wait(0.2f);
  Flip(oC_Vizuda, true);
  Play(aniC_Vizuda, "inu_Walk_Y");
  co_await nw::Wait(0.2f);
  MoveX(oGround, -180, 10.4f);
  MoveX(zero_Boy, -50, 0.65f);
  MoveX(oC_Vizuda, 5, 6);
  co_await nw::Wait(0.4f);
  Play(aniC_Boy, "boy_Walk");
  co_await nw::Wait(3);
  MoveX(grMist, -250, 7);
  FadeSprite(bgMist, 0.5f, 7);
  FadeMists(kMistCount, 0.1f, 7);
  co_await nw::Wait(7);
  Play(aniC_Vizuda, "inu_Wait");
  PlayFromStart(aniC_Boy, "boy_Wait_b");
  SendWord(
      {"なんだか、霧が出てきたな…", "この道はよく散歩してるけど、\n霧がこんなに出たことないよ"});
}

nw::Co Event_Prologue::StartAnimation5() {
  MoveX(oGround, -330, 4.2f);
  MoveX(grMist, -350, 4.2f);
  Play(aniC_Boy, "boy_Walk");
  Play(aniC_Vizuda, "inu_Walk_Y");
  MoveX(oC_Vizuda, 5, 6);
  FadeSprite(bgMist, 0.9f, 7);
  co_await nw::Wait(4);
  PlayFromStart(aniC_Vizuda, "inu_Kururi_F");
  co_await nw::Wait(0.2f);
  Flip(oC_Vizuda, false);
  Play(aniC_Vizuda, "inu_Wait");
  Play(aniC_Boy, "boy_Wait_b");
  SendWord({"前があんまり見えない", "コロタ、\n危ないから今日はもう帰ろうか"});
}

nw::Co Event_Prologue::StartAnimation6() {
  co_await nw::Wait(0.5f);
  BarkHop();
  SendWord({"わん！"});
}

nw::Co Event_Prologue::StartAnimation7() {
  co_await nw::Wait(0.4f);
  Play(aniC_Boy, "boy_Sleep1");
  SendWord({"……", "…あれ", "なんか……", "…", "すごく眠くなってきた…"});
}

nw::Co Event_Prologue::StartAnimation8() {
  Play(aniC_Boy, "boy_Sleep2");
  co_await nw::Wait(1);
  Play(aniC_Vizuda, "inu_Walk_Y");
  MoveX(oC_Vizuda, -20, 1);
  co_await nw::Wait(1);
  Play(aniC_Vizuda, "inu_Wait");
  // The gap in the last line is an ideographic space: his words trail off.
  SendWord({"……", "コロタごめん、ちょっと…", "起きてられな\u3000い…"});
}

nw::Co Event_Prologue::StartAnimation9() {
  co_await nw::Wait(0.1f);
  Play(aniC_Boy, "boy_Sleep3");
  co_await nw::Wait(1);
  BarkHop();
  SendWord({"わん！"});
}

nw::Co Event_Prologue::StartAnimation10() {
  co_await nw::Wait(1.5f);
  SendWord({"君の友達は大丈夫だよ\n眠っているだけだ"});
}

nw::Co Event_Prologue::StartAnimation11() {
  FadeSprite(bgMist, 0.5f, 4);
  FadeMists(kMistCount, 0.05f, 3);
  PlayFromStart(aniC_Vizuda, "inu_Kururi_F");
  co_await nw::Wait(0.2f);
  Flip(oC_Vizuda, true);
  Play(aniC_Vizuda, "inu_Wait");
  co_await nw::Wait(1);
  Play(aniC_Vizuda, "inu_Walk_Y");
  MoveX(grMist, -500, 2);
  MoveX(oGround, -435, 2);
  MoveX(oC_Vizuda, -40, 2);
  MoveX(zero_Boy, -155, 2);
  Play(aniC_Jii, "Ani_Walk");
  MoveX(oC_Jii, 0, 2);
  co_await nw::Wait(2);
  PlayFromStart(aniC_Jii, "Ani_Wait");
  Play(aniC_Vizuda, "inu_Wait");
  SendWord({"驚かしてしまってすまないね…", "実は、君たちにお願いがあるんだ"});
}

nw::Co Event_Prologue::StartAnimation12() {
  co_await nw::Wait(1);
  SendWord({"助けてほしい……\n私では、助けられないんだ………", "…君たちならきっと…",
            "どうか…\nよろしく頼む…"});
}

nw::Co Event_Prologue::StartAnimation13() {
  co_await nw::Wait(1);
  BarkHop();
  SendWord({"わん！"});
}

nw::Co Event_Prologue::StartAnimation14() {
  FadePanel(1, 1);
  co_await nw::Wait(1);
  // The beat sends no lines, so the chain ends here. A missing scene is only logged.
  nw::GameObject* event = world().Find("Event");
  if (auto* move = event ? event->GetComponent<SceneMove>() : nullptr)
    move->ScenesMoveNextNonT(kNextScene);
  else
    nw::LogWarning("Event_Prologue: no SceneMove on \"Event\"");
}
