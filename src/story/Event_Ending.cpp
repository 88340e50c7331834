/*
 * Runs the ending as a chain of timed coroutines, one per beat. Start and Button_Action set the
 * word counter and call the inherited BackAction; Beat turns a number into that beat's coroutine.
 * All beats but 7 and 21 end by sending lines or a bark. They hand state on through the scene: the
 * ground's X (0 or kPanX), the way the sprites face and which objects are active, so a beat
 * started out of turn finds what the last one left.
 */
#include "story/Event_Ending.h"

#include <array>
#include <string>
#include <utility>

#include "core/M_Audio.h"
#include "core/M_Static.h"
#include "game/PopContents_Items.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/time/Tween.h"

NW_REGISTER_COMPONENT(Event_Ending)

namespace {

constexpr float kPanX = -355;  // the ground moved to show the old man's side
constexpr float kTensukeAtJii = 141.5f;
constexpr float kHomeX = -150.5f;  // where the boy and Vizuda walk off to

// The scene's buttons call a beat by name: "Button_Action0" … "Button_Action21".
const std::array<std::string, Event_Ending::kBeatCount>& ActionNames() {
  // Built once on the first call and kept for the program's life, so the c_str() pointers handed
  // out in Reflect stay valid after it returns.
  static const auto names = [] {
    std::array<std::string, Event_Ending::kBeatCount> n;
    for (int i = 0; i < Event_Ending::kBeatCount; ++i)
      n[static_cast<size_t>(i)] = "Button_Action" + std::to_string(i);
    return n;
  }();
  return names;
}

}  // namespace

void Event_Ending::Reflect(nw::Reflector& r) {
  CastBeats::Reflect(r);
  r.Field("oBlackPanel", oBlackPanel);
  r.Field("oGround", oGround);
  r.Field("oHouse", oHouse);
  r.Field("oHouseOld", oHouseOld);
  r.Field("oJii", oJii);
  r.Field("oCloud", oCloud);
  r.Field("pFx_kirari", pFx_kirari);
  r.Field("Fx_SunShine", Fx_SunShine);
  // Each entry captures its own i by value, so "Button_Action8" calls Button_Action(8) on this
  // instance. The lambda holds a bare this pointer and must not outlive the component.
  for (int i = 0; i < kBeatCount; ++i)
    r.Method(ActionNames()[static_cast<size_t>(i)].c_str(), [this, i] { Button_Action(i); });
}

void Event_Ending::Awake() {
  // The Defo objects come first because each animator is looked up on one of them; swapped, the
  // lookups would start from empty references.
  defoBoy = story::DefoOf(oBoy.get());
  defoVizuda = story::DefoOf(oVizuda.get());
  defoTensuke = story::DefoOf(oTensuke.get());
  defoJii = story::DefoOf(oJii.get());
  aniBoy = story::AnimatorOf(defoBoy.get());
  aniVizuda = story::AnimatorOf(defoVizuda.get());
  aniTensuke = story::AnimatorOf(defoTensuke.get());
  aniJii = story::AnimatorOf(defoJii.get());
}

void Event_Ending::Start() {
  // The panel is opaque in the scene: the ending opens on black.
  story::SetActive(oBlackPanel.get(), true);
  if (pFx_kirari) pFx_kirari->Stop();
  // The counter is a static that can still hold a number from an earlier scene, so it goes back to
  // 0 before BackAction is called.
  M_Static::iWord = 0;
  BackAction();
  story::SetActive(Fx_SunShine.get(), false);
  if (oCloud) nw::DOLocalMoveX(oCloud->transform(), 1400, 360).SetLoops(-1, nw::LoopType::Restart);
  M_Audio::Music(kMusic);
}

void Event_Ending::Button_Action(int i) {
  // Both counters get the same number, whatever the chain had reached: the newspaper's button
  // passes 8, so both hold 8 when BackAction runs.
  M_Static::iWord = i;
  NowWord = i;
  BackAction();
}

nw::Co Event_Ending::Beat(int i) {
  using Step = nw::Co (Event_Ending::*)();
  // The position in the table is the beat number. A new beat needs kBeatCount raised as well; a
  // count larger than the list still compiles and leaves null entries at the end.
  static const std::array<Step, kBeatCount> kBeats = {
      &Event_Ending::StartAnimation0,  &Event_Ending::StartAnimation1,
      &Event_Ending::StartAnimation2,  &Event_Ending::StartAnimation3,
      &Event_Ending::StartAnimation4,  &Event_Ending::StartAnimation5,
      &Event_Ending::StartAnimation6,  &Event_Ending::StartAnimation7,
      &Event_Ending::StartAnimation8,  &Event_Ending::StartAnimation9,
      &Event_Ending::StartAnimation10, &Event_Ending::StartAnimation11,
      &Event_Ending::StartAnimation12, &Event_Ending::StartAnimation13,
      &Event_Ending::StartAnimation14, &Event_Ending::StartAnimation15,
      &Event_Ending::StartAnimation16, &Event_Ending::StartAnimation17,
      &Event_Ending::StartAnimation18, &Event_Ending::StartAnimation19,
      &Event_Ending::StartAnimation20, &Event_Ending::StartAnimation21};
  // i is not checked here and must lie in 0 to 21.
  return (this->*kBeats[static_cast<size_t>(i)])();
}

// Pieces the beats are made of -------------------------------------------------------------

nw::GameObject* Event_Ending::Newspaper() const {
  return defoVizuda ? defoVizuda->Find("Newspaper") : nullptr;
}

// Looks the popup up afresh on each call and gives null if any step of the path is missing:
// OpenNews needs a result, while beat 9 just skips the closing.
PopContents_Items* Event_Ending::NewsPopup() const {
  nw::GameObject* news = world().Find("PopNews");
  nw::GameObject* pop = news ? news->Find("PopGetNews") : nullptr;
  return pop ? pop->GetComponent<PopContents_Items>() : nullptr;
}

void Event_Ending::OpenNews() {
  PopContents_Items* pop = NewsPopup();
  NW_NEED(pop);
  pop->Push_PopOpen("");
}

// The second hop goes with the sound and the lines, 0.8 s in. The beats that use it await it, so
// they are not over before their lines are sent.
nw::Co Event_Ending::DoubleBark() {
  co_await nw::Wait(0.5f);
  story::Hop(oVizuda.get());
  co_await nw::Wait(0.3f);
  Sound(ac_wanwan);
  SendWord({"わん！わん！"});
  story::Hop(oVizuda.get());
}

// The beats ---------------------------------------------------------------------------------

nw::Co Event_Ending::StartAnimation0() {
  story::Play(aniVizuda.get(), "inu_Wait");
  story::Play(aniTensuke.get(), "inu_Wait");
  story::Play(aniBoy.get(), "boy_Wait_Yoko_Stop");
  story::Play(aniJii.get(), "Ani_Wait");
  story::Flip(defoVizuda.get(), true);
  co_await nw::Wait(0.5f);
  story::FadeGroup(oBlackPanel.get(), 0, 1);
  co_await nw::Wait(1);
  SendWord({"どうにか無事に出られたね"});
}

nw::Co Event_Ending::StartAnimation1() {
  co_await nw::Wait(0.5f);
  Bark(oTensuke.get());
}

nw::Co Event_Ending::StartAnimation2() {
  co_await nw::Wait(0.5f);
  // The pattern for a turn, used again in beats 4, 6 and 10: the turning clip runs 0.2 s, then the
  // sprite is flipped just as the next clip takes over.
  story::Play(aniBoy.get(), "boy_Kururi");
  co_await nw::Wait(0.2f);
  story::Flip(defoBoy.get(), true);
  story::Play(aniBoy.get(), "boy_Wait_Yoko_Stop");
  co_await nw::Wait(0.5f);
  SendWord({"え、てんすけ、\nいつのまに…!?"});
}

nw::Co Event_Ending::StartAnimation3() {
  co_await nw::Wait(0.5f);
  Bark(oTensuke.get());
}

nw::Co Event_Ending::StartAnimation4() {
  co_await nw::Wait(0.5f);
  story::Play(aniTensuke.get(), "inu_Kururi_F");
  co_await nw::Wait(0.2f);
  story::Flip(defoTensuke.get(), true);
  story::Play(aniTensuke.get(), "inu_Walk_Y");
  story::MoveX(oTensuke.get(), kTensukeAtJii, 5);
  story::MoveX(oGround.get(), kPanX, 5);
  // 4 s and 1 s make up the 5 s of both moves: the old man's clip changes 1 s before Tensuke
  // arrives, and Tensuke stops walking just as he does.
  co_await nw::Wait(4);
  story::Play(aniJii.get(), "Ani_Nade1");
  co_await nw::Wait(1);
  story::Play(aniTensuke.get(), "inu_Wait");
  co_await nw::Wait(1.5f);
  story::Play(aniJii.get(), "Ani_Nade2");
  co_await nw::Wait(3);
  Bark(oTensuke.get());
}

nw::Co Event_Ending::StartAnimation5() {
  // Shown before the pan back begins, so the paper is in place when the view returns; the lines
  // wait until 1 s after the 5 s pan ends.
  story::SetActive(Newspaper(), true);
  co_await nw::Wait(0.5f);
  story::MoveX(oGround.get(), 0, 5);
  co_await nw::Wait(6);
  SendWord({"てんすけ\nおじいさんのところに走って行ったね"});
}

nw::Co Event_Ending::StartAnimation6() {
  co_await nw::Wait(0.5f);
  story::Play(aniBoy.get(), "boy_Kururi");
  co_await nw::Wait(0.2f);
  story::Flip(defoBoy.get(), false);
  story::Play(aniBoy.get(), "boy_Wait_Yoko_Stop");
  story::Hop(oVizuda.get());
  co_await nw::Wait(0.5f);
  SendWord({"？", "コロタ何をくわえてるの？", "...新聞？"});
}

nw::Co Event_Ending::StartAnimation7() {
  story::SetActive(Newspaper(), false);
  co_await nw::Wait(0.5f);
  // Off, so that taps reach the popup; its button starts beat 8.
  story::SetActive(oBlackPanel.get(), false);
  OpenNews();
}

nw::Co Event_Ending::StartAnimation8() {
  // Back on, clear now, it takes every tap while the boy reads.
  story::SetActive(oBlackPanel.get(), true);
  co_await nw::Wait(0.5f);
  story::SetActive(Fx_SunShine.get(), true);
  SendWord({"この新聞…", "十年以上前の日付だ…", "それに…\n亡くなった男性の特徴……", "…おじいさん？",
            "でもおじいさんならそこに"});
}

nw::Co Event_Ending::StartAnimation9() {
  co_await nw::Wait(0.5f);
  if (PopContents_Items* pop = NewsPopup()) pop->Push_PopClose();
  co_await nw::Wait(0.5f);
  story::Flip(defoBoy.get(), true);
  // House, Tensuke and the old man are switched together with the start of the pan, so the change
  // is complete before the ground reaches kPanX. The sparkles last 7 s: 5 s of pan and 2 s more.
  story::SetActive(oHouse.get(), false);
  story::SetActive(oHouseOld.get(), true);
  story::SetActive(oTensuke.get(), false);
  if (pFx_kirari) pFx_kirari->Play();
  story::MoveX(oGround.get(), kPanX, 5);
  story::SetActive(oJii.get(), false);
  co_await nw::Wait(7);
  if (pFx_kirari) pFx_kirari->Stop();
  story::FadeSprite(Fx_SunShine.get(), 0, 2);
  SendWord({"…家が古くなってる", "……", "そうか…", "てんすけとおじいさんは、もう……",
            "ずっと離ればなれだったけど、\nやっと再会できたんだね…", "すごく嬉しそうだった…", "…"});
}

nw::Co Event_Ending::StartAnimation10() {
  co_await nw::Wait(0.5f);
  story::MoveX(oGround.get(), 0, 5);
  co_await nw::Wait(5);
  story::Play(aniBoy.get(), "boy_Kururi");
  co_await nw::Wait(0.2f);
  story::Flip(defoBoy.get(), false);
  story::Play(aniBoy.get(), "boy_Wait_Yoko_Stop");
  SendWord({"ねぇ、コロタ", "もしかして全部知ってたの…？"});
}

nw::Co Event_Ending::StartAnimation11() {
  co_await nw::Wait(0.5f);
  Bark(oVizuda.get());
}

nw::Co Event_Ending::StartAnimation12() {
  co_await nw::Wait(0.5f);
  SendWord({"…あはは、まいったな", "コロタがあの2人を助けるために、\n僕をここまでつれてきたの？"});
}

nw::Co Event_Ending::StartAnimation13() {
  co_await DoubleBark();
}

nw::Co Event_Ending::StartAnimation14() {
  co_await nw::Wait(0.5f);
  SendWord({"もー…", "僕は気が付いたら知らない家にいて、\nすごいビックリしたんだからね？", "でも…",
            "そのおかげで2人を助けられたみたいで\n本当によかったよ", "…"});
}

nw::Co Event_Ending::StartAnimation15() {
  co_await nw::Wait(0.5f);
  SendWord({"まったく!", "コロタは僕の、最高の相棒だよ"});
}

nw::Co Event_Ending::StartAnimation16() {
  co_await DoubleBark();
}

nw::Co Event_Ending::StartAnimation17() {
  co_await nw::Wait(0.5f);
  SendWord({"またすぐ遊びに行くって約束したから", "お花とおやつ…お土産に持って\n一緒に来ようか"});
}

nw::Co Event_Ending::StartAnimation18() {
  co_await nw::Wait(0.5f);
  Bark(oVizuda.get());
}

nw::Co Event_Ending::StartAnimation19() {
  co_await nw::Wait(0.5f);
  SendWord({"ふふ、それじゃ…\n僕たちもお家へ帰ろう！"});
}

nw::Co Event_Ending::StartAnimation20() {
  co_await DoubleBark();
}

nw::Co Event_Ending::StartAnimation21() {
  co_await nw::Wait(0.5f);
  // Tensuke is gone since beat 9; his turn shows nothing.
  story::Play(aniTensuke.get(), "inu_Kururi_F");
  co_await nw::Wait(0.2f);
  story::Flip(defoVizuda.get(), false);
  story::Play(aniVizuda.get(), "inu_Walk_Y");
  story::Play(aniBoy.get(), "boy_Walk");
  story::MoveX(oVizuda.get(), kHomeX, 6);
  story::MoveX(oBoy.get(), kHomeX, 6);
  // The walk takes 6 s but the scene changes after 5: 2 s in view, 2 s of fading, 1 s on full
  // black. The moves are thus cut short while nothing can be seen.
  co_await nw::Wait(2);
  story::FadeGroup(oBlackPanel.get(), 1, 2);
  co_await nw::Wait(3);
  story::MoveOn(*this, kNextScene);
}
