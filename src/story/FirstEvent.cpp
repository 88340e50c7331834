/*
 * Sets up the game scene's start and, on the first one, plays the waking scene. That scene is a
 * small chain: SendWord raises NowWord, shows lines and arms BackActionWait; Update waits until
 * M_Static::iWord equals NowWord, then BackAction takes the step for that number: 0 black screen,
 * 1 waking, 2 clean-up.
 */
#include "story/FirstEvent.h"

#include "core/M_Analytics.h"
#include "core/M_Audio.h"
#include "core/M_Data.h"
#include "core/M_Static.h"
#include "game/Game_Zoom.h"
#include "game/Game_Zoom_Rooms.h"
#include "game/PopWord.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/time/Tween.h"
#include "story/characters/ActionCodes.h"
#include "story/characters/Animation_Boy.h"
#include "story/characters/Animation_Tensuke.h"
#include "story/characters/Animation_Vizuda.h"

NW_REGISTER_COMPONENT(FirstEvent)

void FirstEvent::Reflect(nw::Reflector& r) {
  r.Field("BlackPanel", BlackPanel);
  r.Field("Area_Character", Area_Character);
  r.Field("moon_boy", moon_boy);
  r.Field("moon_vizuda", moon_vizuda);
  r.Field("aniHintBook", aniHintBook);
  r.Field("aDoor", aDoor);
  r.Field("ac_wanwan", ac_wanwan);
  r.Field("RoomMoon", RoomMoon);
  r.Field("go_Gacha", go_Gacha);
  r.Field("NowWord", NowWord);
  r.Field("BackActionWait", BackActionWait);
}

void FirstEvent::Awake() {
  if (BlackPanel) canvasGroup = BlackPanel->GetComponent<nw::CanvasGroup>();
}

void FirstEvent::Code(int boy, int vizuda) {
  if (!Area_Character) return;
  if (auto* b = Area_Character->GetComponent<Animation_Boy>(); b && boy >= 0) b->AniControl(boy);
  if (auto* v = Area_Character->GetComponent<Animation_Vizuda>(); v && vizuda >= 0)
    v->AniControl(vizuda);
}

void FirstEvent::Start() {
  NW_NEED(M_Data::instance);
  // An open Moon door comes first and returns early, so neither the room set-up nor the waking
  // scene runs.
  if (M_Data::StoryFlag("DoorMoonOpen")) {
    if (aDoor) {
      aDoor->speed = 1;
      aDoor->Play("Open", 0, 0);
    }
    Code(act::kDoorIn, act::kDoorIn);
    if (auto* t = Area_Character ? Area_Character->GetComponent<Animation_Tensuke>() : nullptr)
      t->AniControl(act::kDoorIn);
    return;
  }
  if (go_Gacha) nw::DOLocalMoveX(go_Gacha->transform(), -200, 0);
  if (auto* room = RoomMoon ? RoomMoon->GetComponent<Game_Zoom_Rooms>() : nullptr)
    room->ButtonAction();
  if (Game_Zoom* zoom = Game_Zoom::Find(world())) zoom->ZoomButtonAni(false);
  if (!M_Data::SpeakFlag("StoryFirst")) {
    BackAction();
  } else {
    Code(act::kBoyIdle, act::kDogWalking);
  }
}

void FirstEvent::Update() {
  // The flag matters because the counters are also equal at rest, both 0 while FastCat1 waits and
  // again after the clean-up; without it each frame would start FastCat1 anew.
  if (BackActionWait && NowWord == M_Static::iWord) BackAction();
}

void FirstEvent::SendWord(std::vector<std::string> lines) {
  // The first call makes it 1 and the second 2, which is the step BackAction takes once iWord gets
  // there.
  ++NowWord;
  nw::GameObject* word = world().FindByPath("Word");
  if (PopWord* w = word ? word->GetComponent<PopWord>() : nullptr) w->SetTextView(std::move(lines));
  BackActionWait = true;
}

void FirstEvent::FlipVizuda(bool flip) {
  nw::GameObject* defo = moon_vizuda ? moon_vizuda->Find("Defo") : nullptr;
  if (auto* sprite = defo ? defo->GetComponent<nw::SpriteRenderer>() : nullptr)
    sprite->flipX = flip;
}

void FirstEvent::BackAction() {
  if (NowWord == 0) {
    M_Static::iWord = 0;
    BackActionWait = false;
    StartCoroutine(FastCat1());
  } else if (NowWord == 1) {
    BackActionWait = false;
    StartCoroutine(FastCat2());
  } else {
    FlipVizuda(false);
    Code(act::kBoyStandingUp, act::kDogWalking);
    BackActionWait = false;
    M_Static::iWord = 0;
    NowWord = 0;
    NW_NEED(M_Data::instance);
    M_Data::instance->Save_Speak_UnLock("StoryFirst");
    // Lets go of the sparkle that FastCat1 froze at speed 0.
    if (aniHintBook) aniHintBook->speed = 1;
    if (BlackPanel) BlackPanel->SetActive(false);
    NW_NEED(M_Analytics::instance);
    M_Analytics::instance->SendStoryUnlock("StoryFirst");
  }
}

nw::Co FirstEvent::FastCat1() {
  if (aniHintBook) {
    aniHintBook->Play("moon_Book_Kirari");
    aniHintBook->speed = 0;  // the sparkle holds still until the boy is up
  }
  if (BlackPanel) BlackPanel->SetActive(true);
  if (canvasGroup) canvasGroup->alpha = 1;
  co_await nw::Wait(2);
  M_Audio::Effect(ac_wanwan);
  SendWord({"わんわん！", "...", "コロタの声が聞こえる…"});
  // Placed and posed while the panel is still opaque; FastCat2 fades it only after the lines are
  // read, so the jump is not seen.
  if (moon_boy) moon_boy->transform().SetLocalPosition({15, 0, 0});
  if (moon_vizuda) moon_vizuda->transform().SetLocalPosition({-10, 0, 0});
  FlipVizuda(true);
  Code(act::kBoyAsleep, act::kDogStanding);
}

nw::Co FirstEvent::FastCat2() {
  if (canvasGroup) nw::DOFade(*canvasGroup, 0, 6);
  // The boy starts waking 1 s before the 6 s fade ends, when the room already shows through; the
  // lines follow at 12 s (5 + 4 + 3).
  co_await nw::Wait(5);
  Code(act::kBoyWaking, kKeep);
  co_await nw::Wait(4);
  Code(act::kBoySittingUp, kKeep);
  co_await nw::Wait(3);
  SendWord({"ここはどこだろう？", "たしか、コロタと\n散歩してたはずだけど…",
            "なんだか急に眠気がきて…\nその後のことが思い出せない…",
            "誰かの家みたいだけど、\nすごく静かだ", "...",
            "とりあえず部屋から出て\n家の人を探してみよう"});
}
