/*
 * Plays the roof farewell as nine coroutines that Beat picks by number. Enabling the object resets
 * the word counters and starts beat 0. Beats 0 to 7 each open one bubble, through SendWord or
 * Bark, and closing it brings on the next. Beat 8 opens none: it fades to white and loads the next
 * scene, which ends the chain.
 */
#include "story/Yane_CharacterEnd.h"

#include "core/M_Audio.h"
#include "core/M_Static.h"
#include "game/Game_Event.h"
#include "game/Game_Zoom.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/time/Tween.h"
#include "platform/ui/UI.h"
#include "story/characters/ActionCodes.h"
#include "story/characters/Animation_Character.h"

NW_REGISTER_COMPONENT(Yane_CharacterEnd)

namespace {

// One call reaches the boy and the dogs alike, since their controllers pass both fade codes on to
// FadeCode.
void Control(nw::GameObject* area, int code) {
  if (!area) return;
  for (auto* c : area->GetComponents<Animation_Character>()) c->AniControl(code);
}

}  // namespace

void Yane_CharacterEnd::Reflect(nw::Reflector& r) {
  CastBeats::Reflect(r);
  r.Field("Area_Character", Area_Character);
  r.Field("Event_Character", Event_Character);
  r.Field("ac_EndJingle", ac_EndJingle);
  r.Field("ac_cun", ac_cun);
}

std::array<nw::GameObject*, 3> Yane_CharacterEnd::Characters() const {
  return {oBoy.get(), oVizuda.get(), oTensuke.get()};
}

// The colour is set to white here because the later fade changes only the alpha. This has to
// happen before beat 0 calls ShowCharacter, or there would be nothing to fade in.
void Yane_CharacterEnd::Awake() {
  // The event characters start invisible; ShowCharacter fades them in.
  for (nw::GameObject* c : Characters())
    if (auto* sprite = story::SpriteOf(story::DefoOf(c))) sprite->color = nw::Color{1, 1, 1, 0};
}

void Yane_CharacterEnd::OnEnable() {
  // Both counters go back to 0 together, since a count left in iWord by an earlier scene would
  // never match this chain properly. BackAction is called directly because BackActionWait is not
  // set yet, so Update would not start beat 0.
  M_Static::iWord = 0;
  NowWord = 0;
  BackAction();
}

void Yane_CharacterEnd::HideCharacter() {
  Control(Area_Character.get(), act::kFadeOut);
}

void Yane_CharacterEnd::ShowCharacter() {
  Control(Event_Character.get(), act::kFadeIn);
}

// Null when the boy or the child is missing; beat 0 tests for that, and FadeSprite in beat 7
// accepts it.
nw::GameObject* Yane_CharacterEnd::Parachute() const {
  return oBoy ? oBoy->Find(kParachute) : nullptr;
}

nw::Co Yane_CharacterEnd::Beat(int i) {
  using Step = nw::Co (Yane_CharacterEnd::*)();
  // The position in the table is the beat number, so the order of the entries is the order of the
  // story. BackAction keeps i within 0 to 8. Raising kBeatCount without adding an entry would
  // leave a null pointer at the end.
  static const std::array<Step, kBeatCount> kBeats = {
      &Yane_CharacterEnd::StartAnimation0, &Yane_CharacterEnd::StartAnimation1,
      &Yane_CharacterEnd::StartAnimation2, &Yane_CharacterEnd::StartAnimation3,
      &Yane_CharacterEnd::StartAnimation4, &Yane_CharacterEnd::StartAnimation5,
      &Yane_CharacterEnd::StartAnimation6, &Yane_CharacterEnd::StartAnimation7,
      &Yane_CharacterEnd::StartAnimation8};
  return (this->*kBeats[static_cast<size_t>(i)])();
}

// Pieces the beats are made of -------------------------------------------------------------

void Yane_CharacterEnd::FadeMusicOut() {
  NW_NEED(M_Audio::instance);
  M_Audio::instance->BgmAudioVolume(0);
}

// Back to the room view, and from now on the player can only page through the bubbles.
void Yane_CharacterEnd::RaiseBlock() {
  Game_Zoom* zoom = Game_Zoom::Find(world());
  NW_NEED(zoom);
  zoom->Push_ZoomReset();
  NW_NEED(Game_Event::instance);
  Game_Event::instance->BlackPanel(true);
}

void Yane_CharacterEnd::TurnWhite() {
  nw::GameObject* panel = world().FindByPath(kWhitePanel);
  NW_NEED(panel);
  panel->SetActive(true);
  // Only the image on the child "Panel" is recoloured, while the fade runs on the CanvasGroup of
  // the parent.
  if (nw::GameObject* image = panel->Find("Panel"))
    if (auto* img = image->GetComponent<nw::Image>()) img->color = nw::Color::White();
  auto* group = panel->GetComponent<nw::CanvasGroup>();
  NW_NEED(group);
  // Starts the fade from clear; with an alpha left at 1 the white would appear in one jump.
  group->alpha = 0;
  nw::DOFade(*group, 1, 1.5f);
}

// The beats ---------------------------------------------------------------------------------

nw::Co Yane_CharacterEnd::StartAnimation0() {
  RaiseBlock();
  co_await nw::Wait(0.3f);
  story::Play(aniBoy.get(), "boy_Wait_c");
  co_await nw::Wait(0.3f);
  HideCharacter();
  // Shorter than the 0.3 s fade-out, so the two casts cross over for 0.2 s and the room is not
  // left empty between them.
  co_await nw::Wait(0.1f);
  ShowCharacter();
  // Outlasts the 0.5 s fade-in, so the cast is fully visible before the poses change and the pack
  // appears.
  co_await nw::Wait(1);
  story::Play(aniVizuda.get(), "inu_Wait");
  story::Play(aniTensuke.get(), "inu_Wait");
  if (nw::GameObject* pack = Parachute()) {
    pack->SetActive(true);
    // The pack has a sprite of its own, which Awake does not clear, so its alpha is set to 0 here
    // before the fade to 1.
    if (auto* sprite = story::SpriteOf(pack)) sprite->color = nw::Color{1, 1, 1, 0};
    story::FadeSprite(pack, 1, 0.3f);
  }
  SendWord({"パラシュートをしっかり装着した", "これで窓から外へ出られる"});
}

nw::Co Yane_CharacterEnd::StartAnimation1() {
  co_await nw::Wait(0.1f);
  story::Flip(story::DefoOf(oBoy.get()), true);
  story::Play(aniBoy.get(), "boy_Wait_Yoko_Stop");
  co_await nw::Wait(0.5f);
  SendWord({"てんすけ、\n君とはここでお別れだね"});
}

nw::Co Yane_CharacterEnd::StartAnimation2() {
  co_await nw::Wait(0.5f);
  Sound(ac_cun);
  SendWord({"くぅん…"});
}

nw::Co Yane_CharacterEnd::StartAnimation3() {
  co_await nw::Wait(0.5f);
  story::Hop(oVizuda.get());
  Sound(ac_wanwan);
  SendWord({"わん、わんわん！"});
  // Matches the length of a hop, so the second starts as the first lands. The bubble is already
  // open by now, but even if it is closed at once, beat 4 waits 0.5 s first and both hops are over
  // after 0.4 s.
  co_await nw::Wait(0.2f);
  story::Hop(oVizuda.get());
}

nw::Co Yane_CharacterEnd::StartAnimation4() {
  co_await nw::Wait(0.5f);
  // Six lines in a single SendWord: NowWord goes from 4 to 5 once, and beat 5 waits for the whole
  // set.
  SendWord({"コロタもてんすけと\n仲良くなったもんね",
            "ほらてんすけ、\nコロタも元気出せって言ってるよ",
            "覚えてないとはいえ、\n勝手に家に入ったことは謝りたいし", "また遊びにくるからね", "…",
            "それじゃあ、\nこれからもおじいさんと仲良くね！"});
}

nw::Co Yane_CharacterEnd::StartAnimation5() {
  co_await nw::Wait(0.5f);
  Bark(oVizuda.get());
}

nw::Co Yane_CharacterEnd::StartAnimation6() {
  co_await nw::Wait(0.5f);
  Bark(oTensuke.get());
}

nw::Co Yane_CharacterEnd::StartAnimation7() {
  co_await nw::Wait(0.5f);
  story::Play(aniBoy.get(), "boy_Back");
  if (oBoy) nw::DOLocalMoveY(oBoy->transform(), kSillY, kClimbSeconds);
  co_await nw::Wait(kClimbSeconds);
  story::FadeSprite(story::DefoOf(oBoy.get()), 0, 0.2f);
  // The pack is a separate sprite and does not fade with the boy's, so it gets the same 0.2 s
  // fade; otherwise it would stay hanging at the window.
  story::FadeSprite(Parachute(), 0, 0.2f);
  // The rest of 2 s counted from the start of the climb, here 1.2 s, which also covers the fade.
  // Changing kClimbSeconds leaves the moment of the bark alone, as long as it stays below 2.
  co_await nw::Wait(2 - kClimbSeconds);
  Bark(oVizuda.get());
}

nw::Co Yane_CharacterEnd::StartAnimation8() {
  FadeMusicOut();
  co_await nw::Wait(0.5f);
  story::MoveX(oBoy.get(), 3, 0.2f);
  story::Play(aniVizuda.get(), "inu_Kururi_B");
  // Runs alongside the turning animation; the wait below lasts as long as the jump, so the fade
  // begins when Vizuda reaches the sill.
  if (oVizuda) nw::DOLocalMoveY(oVizuda->transform(), kSillY, kJumpSeconds);
  co_await nw::Wait(kJumpSeconds);
  story::FadeSprite(story::DefoOf(oVizuda.get()), 0, 0.2f);
  // As in beat 7, fills up to 2 s from the start of the jump: 0.4 s of jump and 1.6 s here, before
  // the jingle and the white.
  co_await nw::Wait(2 - kJumpSeconds);
  Sound(ac_EndJingle);
  TurnWhite();
  // On just after the screen is white (1.5 s): the credits open from this white, and a longer
  // still white reads as a hang.
  co_await nw::Wait(1.8f);
  // Straight into the credits, without a transition: they open from this white.
  world().LoadScene(kNextScene);
}
