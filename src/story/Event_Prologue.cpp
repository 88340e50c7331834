/*
 * Plays the prologue as timed coroutines that Beat picks by number, beginning with 0 in Start.
 * Walking is shown by moving the ground and the mist left while the characters stay near their
 * places. Tweens and clips run on by themselves once started, so the waits in a beat decide what
 * overlaps. The X targets are positions, not distances, so each beat relies on where the one
 * before left things.
 */
#include "story/Event_Prologue.h"

#include <array>

#include "core/M_Static.h"
#include "platform/time/Tween.h"

NW_REGISTER_COMPONENT(Event_Prologue)

namespace {

// Entry i names oMist[i], so the numbers are one apart: "oMist1" belongs to index 0 and "oMist9"
// to index 8.
constexpr const char* kMistFields[Event_Prologue::kMistCount] = {
    "oMist1", "oMist2", "oMist3", "oMist4", "oMist5", "oMist6", "oMist7", "oMist8", "oMist9"};

}  // namespace

void Event_Prologue::Reflect(nw::Reflector& r) {
  StoryBeats::Reflect(r);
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
}

void Event_Prologue::Awake() {
  aniC_Boy = story::AnimatorOf(oC_Boy.get());
  aniC_Vizuda = story::AnimatorOf(oC_Vizuda.get());
  aniC_Jii = story::AnimatorOf(oC_Jii.get());
}

void Event_Prologue::Start() {
  // The panel's alpha is 1 in the scene, so the prologue opens on a black screen.
  story::SetActive(oBlackPanel.get(), true);
  // Done behind the black panel: the 0.3 s fade is over before beat 0 sends its line at 1 s, and
  // the panel lifts only in beat 1.
  FadeMists(kMistsClearedAtStart, 0, 0.3f);
  M_Static::iWord = 0;
  BackAction();
}

nw::Co Event_Prologue::Beat(int i) {
  using Step = nw::Co (Event_Prologue::*)();
  // Listed in beat order, since Beat uses i as the index without a check: 0 to 14 are valid.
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
    // Each Join runs with the Append before it, giving 0.1 s up and 0.1 s down. The shadow's -4
    // cancels the dog's 4 if it hangs under her, which keeps it on the ground. Both end at local Y
    // 0, so that must be their resting height.
    nw::DOSequence()
        .Append(nw::DOLocalMoveY(dog, 4, 0.1f))
        .Join(nw::DOLocalMoveY(shadow, -4, 0.1f))
        .Append(nw::DOLocalMoveY(dog, 0, 0.1f))
        .Join(nw::DOLocalMoveY(shadow, 0, 0.1f));
  }
  // Outside the check, so the bark is asked for even when the dog or the shadow is missing.
  Sound(ac_wan);
}

// Takes the first count mists, from index 0, and only starts the fades; the caller does its own
// waiting. count must not exceed kMistCount.
void Event_Prologue::FadeMists(int count, float alpha, float seconds) {
  for (int i = 0; i < count; ++i)
    story::FadeSprite(oMist[static_cast<size_t>(i)].get(), alpha, seconds);
}

// The beats ---------------------------------------------------------------------------------

nw::Co Event_Prologue::StartAnimation0() {
  story::Play(aniC_Vizuda.get(), "inu_Wait");
  co_await nw::Wait(1);
  SendWordFrom(nullptr, {"あはは、コロタ元気だな"});  // still on black
}

nw::Co Event_Prologue::StartAnimation1() {
  story::Play(aniC_Boy.get(), "boy_Action_DogLook");
  story::FadeGroup(oBlackPanel.get(), 0, 1);
  story::Play(aniC_Vizuda.get(), "inu_Walk_Y");
  // Out to -30 in 1 s, a turn of 0.2 s, back to 0 in 1 s, a second turn and a 0.3 s pause: her
  // bark comes 2.7 s in, well after the 1 s fade from black.
  story::MoveX(oC_Vizuda.get(), -30, 1);
  co_await nw::Wait(1);
  story::PlayFromStart(aniC_Vizuda.get(), "inu_Kururi_F");
  co_await nw::Wait(0.2f);
  story::Flip(oC_Vizuda.get(), true);
  story::Play(aniC_Vizuda.get(), "inu_Walk_Y");
  story::MoveX(oC_Vizuda.get(), 0, 1);
  co_await nw::Wait(1);
  story::PlayFromStart(aniC_Vizuda.get(), "inu_Kururi_F");
  co_await nw::Wait(0.2f);
  story::Flip(oC_Boy.get(), true);
  story::PlayFromStart(aniC_Boy.get(), "boy_Wait_Yoko_Stop");
  co_await nw::Wait(0.3f);
  BarkHop();
  SendWordFrom(oC_Vizuda.get(), {"わん！"});
}

nw::Co Event_Prologue::StartAnimation2() {
  co_await nw::Wait(0.5f);
  SendWordFrom(oC_Boy.get(), {"そっかそっか、\n散歩楽しいね"});
}

nw::Co Event_Prologue::StartAnimation3() {
  co_await nw::Wait(0.5f);
  BarkHop();
  SendWordFrom(oC_Vizuda.get(), {"わん！"});
}

nw::Co Event_Prologue::StartAnimation4() {
  story::Flip(oC_Vizuda.get(), false);
  story::PlayFromStart(aniC_Vizuda.get(), "inu_Kururi_F");
  co_await nw::Wait(0.2f);
  story::Flip(oC_Vizuda.get(), true);
  story::Play(aniC_Vizuda.get(), "inu_Walk_Y");
  co_await nw::Wait(0.2f);
  // The ground moves for 10.4 s, the sum of the waits that follow (0.4 + 3 + 7), so both stop
  // walking as it comes to rest. The mist starts 3.4 s in with 7 s tweens and ends at the same
  // moment.
  story::MoveX(oGround.get(), -180, 10.4f);
  story::MoveX(zero_Boy.get(), -50, 0.65f);
  story::MoveX(oC_Vizuda.get(), 5, 6);
  co_await nw::Wait(0.4f);
  story::Play(aniC_Boy.get(), "boy_Walk");
  co_await nw::Wait(3);
  story::MoveX(grMist.get(), -250, 7);
  story::FadeSprite(bgMist.get(), 0.5f, 7);
  // All nine this time, so the five cleared in Start come back, each at 0.1.
  FadeMists(kMistCount, 0.1f, 7);
  co_await nw::Wait(7);
  story::Play(aniC_Vizuda.get(), "inu_Wait");
  story::PlayFromStart(aniC_Boy.get(), "boy_Wait_b");
  SendWordFrom(oC_Boy.get(), {"なんだか、霧が出てきたな…",
                              "この道はよく散歩してるけど、\n霧がこんなに出たことないよ"});
}

nw::Co Event_Prologue::StartAnimation5() {
  story::MoveX(oGround.get(), -330, 4.2f);
  story::MoveX(grMist.get(), -350, 4.2f);
  story::Play(aniC_Boy.get(), "boy_Walk");
  story::Play(aniC_Vizuda.get(), "inu_Walk_Y");
  story::MoveX(oC_Vizuda.get(), 5, 6);
  story::FadeSprite(bgMist.get(), 0.9f, 7);
  // With the 0.2 s turn below this makes up the 4.2 s of the ground and mist moves. The background
  // mist takes 7 s, so its fade still has 2.8 s to go when the lines come up.
  co_await nw::Wait(4);
  story::PlayFromStart(aniC_Vizuda.get(), "inu_Kururi_F");
  co_await nw::Wait(0.2f);
  story::Flip(oC_Vizuda.get(), false);
  story::Play(aniC_Vizuda.get(), "inu_Wait");
  story::Play(aniC_Boy.get(), "boy_Wait_b");
  SendWordFrom(oC_Boy.get(), {"前があんまり見えない", "コロタ、\n危ないから今日はもう帰ろうか"});
}

nw::Co Event_Prologue::StartAnimation6() {
  co_await nw::Wait(0.5f);
  BarkHop();
  SendWordFrom(oC_Vizuda.get(), {"わん！"});
}

nw::Co Event_Prologue::StartAnimation7() {
  co_await nw::Wait(0.4f);
  story::Play(aniC_Boy.get(), "boy_Sleep1");
  SendWordFrom(oC_Boy.get(), {"……", "…あれ", "なんか……", "…", "すごく眠くなってきた…"});
}

nw::Co Event_Prologue::StartAnimation8() {
  story::Play(aniC_Boy.get(), "boy_Sleep2");
  co_await nw::Wait(1);
  story::Play(aniC_Vizuda.get(), "inu_Walk_Y");
  story::MoveX(oC_Vizuda.get(), -20, 1);
  co_await nw::Wait(1);
  story::Play(aniC_Vizuda.get(), "inu_Wait");
  // The gap in the last line is an ideographic space: his words trail off.
  SendWordFrom(oC_Boy.get(), {"……", "コロタごめん、ちょっと…", "起きてられな\u3000い…"});
}

nw::Co Event_Prologue::StartAnimation9() {
  co_await nw::Wait(0.1f);
  story::Play(aniC_Boy.get(), "boy_Sleep3");
  co_await nw::Wait(1);
  BarkHop();
  SendWordFrom(oC_Vizuda.get(), {"わん！"});
}

nw::Co Event_Prologue::StartAnimation10() {
  co_await nw::Wait(1.5f);
  SendWordFrom(nullptr, {"君の友達は大丈夫だよ\n眠っているだけだ"});  // not in view yet
}

nw::Co Event_Prologue::StartAnimation11() {
  story::FadeSprite(bgMist.get(), 0.5f, 4);
  FadeMists(kMistCount, 0.05f, 3);
  story::PlayFromStart(aniC_Vizuda.get(), "inu_Kururi_F");
  co_await nw::Wait(0.2f);
  story::Flip(oC_Vizuda.get(), true);
  story::Play(aniC_Vizuda.get(), "inu_Wait");
  co_await nw::Wait(1);
  story::Play(aniC_Vizuda.get(), "inu_Walk_Y");
  story::MoveX(grMist.get(), -500, 2);
  // Ground and boy shift by the same amount, -330 to -435 and -50 to -155, both -105 in 2 s, so
  // the sleeping boy stays where he lies on the path while the view moves on. Change only one and
  // he slides.
  story::MoveX(oGround.get(), -435, 2);
  story::MoveX(oC_Vizuda.get(), -40, 2);
  story::MoveX(zero_Boy.get(), -155, 2);
  story::Play(aniC_Jii.get(), "Ani_Walk");
  story::MoveX(oC_Jii.get(), 0, 2);
  co_await nw::Wait(2);
  story::PlayFromStart(aniC_Jii.get(), "Ani_Wait");
  story::Play(aniC_Vizuda.get(), "inu_Wait");
  SendWordFrom(oC_Jii.get(), {"驚かしてしまってすまないね…", "実は、君たちにお願いがあるんだ"});
}

nw::Co Event_Prologue::StartAnimation12() {
  co_await nw::Wait(1);
  SendWordFrom(oC_Jii.get(), {"助けてほしい……\n私では、助けられないんだ………", "…君たちならきっと…",
                              "どうか…\nよろしく頼む…"});
}

nw::Co Event_Prologue::StartAnimation13() {
  co_await nw::Wait(1);
  BarkHop();
  SendWordFrom(oC_Vizuda.get(), {"わん！"});
}

nw::Co Event_Prologue::StartAnimation14() {
  // The wait equals the fade, so the scene changes on full black; a shorter wait would show the
  // cut.
  story::FadeGroup(oBlackPanel.get(), 1, 1);
  co_await nw::Wait(1);
  // The beat sends no lines, so the chain ends here.
  story::MoveOn(*this, kNextScene);
}
