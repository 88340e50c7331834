/*
 * Runs the pick-up of the hint book as a chain. A tap calls Push_Get, which starts PickUp; that
 * saves the story flag, shows the remark and arms BackActionWait. Update then watches the shared
 * counter M_Static::iWord, and when it matches NowWord it starts BookAction, which sends the book
 * off and calls up the hint button. The black panel stays on from the start of PickUp to the end
 * of BookAction.
 */
#include "hints/Obj_HintBook.h"

#include "core/M_Audio.h"
#include "core/M_Data.h"
#include "core/M_Static.h"
#include "game/Game_Event.h"
#include "game/Game_UI.h"
#include "game/PopWord.h"
#include "game/RoomTexts.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"

NW_REGISTER_COMPONENT(Obj_HintBook)

namespace {

// The book lies in the Moon room; its remark is kept with that room's texts.
const RoomRemark kPickedUp{"moon", "HintBook"};

void Block(bool on) {
  NW_NEED(Game_Event::instance);
  Game_Event::instance->BlackPanel(on);
}

// To `first` and on to `second` degrees, 3 s each on the default ease, for ever: the ray turns
// all the way round, slowing into each half turn.
void Spin(nw::GameObject* ray, float first, float second) {
  if (!ray) return;
  nw::Transform& t = ray->transform();
  nw::Sequence s = nw::DOSequence();
  s.Append(nw::DOLocalRotateZ(t, first, 3, nw::RotateMode::FastBeyond360));
  s.Append(nw::DOLocalRotateZ(t, second, 3, nw::RotateMode::FastBeyond360));
  s.SetLoops(-1);
}

}  // namespace

void Obj_HintBook::Reflect(nw::Reflector& r) {
  r.Field("StoryName", StoryName);
  r.Field("ActionOFF", ActionOFF);
  r.Field("aniHintBook", aniHintBook);
  r.Field("ac_Get", ac_Get);
  r.Field("NowWord", NowWord);
  r.Field("BackActionWait", BackActionWait);
  r.Method("Push_Get", [this] { Push_Get(); });
}

void Obj_HintBook::Awake() {
  ItemAni = nw::DOSequence();
  if (nw::Button* b = gameObject().GetComponent<nw::Button>())
    b->onClick.AddListener([this] { Push_Get(); });
  xImage = gameObject().Find("Image");
  xLight = gameObject().Find("Light");
}

void Obj_HintBook::Start() {
  if (aniHintBook) aniHintBook->Play("moon_Book_Kirari");
  if (xImage) xImage->SetActive(false);
  if (xLight) xLight->SetActive(false);
  // With the flag already set the book was taken before, so it must not lie in the room again.
  if (M_Data::StoryFlag(StoryName) && ActionOFF) ActionOFF->SetActive(false);
}

void Obj_HintBook::Push_Get() {
  NW_NEED(M_Data::instance);
  if (M_Data::StoryFlag(StoryName)) return;
  if (xImage) {
    xImage->SetActive(true);
    xImage->transform().SetLocalScale({0.1f, 0.1f, 1});
    // A sequence that has run (the empty one made at creation ends at once) takes no more
    // steps, so each animation of the book gets a new one.
    ItemAni = nw::DOSequence();
    ItemAni.Append(
        nw::DOScale(xImage->transform(), {0.5f, 0.5f, 0.5f}, 0.2f).SetEase(nw::Ease::OutBack));
  }
  if (nw::Button* b = gameObject().GetComponent<nw::Button>()) b->interactable = false;
  TurnRays();
  StartCoroutine(PickUp());
}

void Obj_HintBook::TurnRays() {
  if (!xLight) return;
  xLight->SetActive(true);
  // The opposite signs turn the two rays against each other.
  Spin(xLight->Find("Light_a"), 179, 359);
  Spin(xLight->Find("Light_b"), -179, -359);
}

nw::Co Obj_HintBook::PickUp() {
  M_Audio::Effect(ac_Get);
  Block(true);
  M_Data::instance->Save_Story_UnLock(StoryName);
  co_await nw::Wait(1.5f);
  // NowWord goes from 0 to 1 here. A 1 left in the shared counter by an earlier text would match
  // it at the next Update and send the book off too soon, so the counter is cleared first.
  M_Static::iWord = 0;
  ++NowWord;
  BackActionWait = true;
  nw::GameObject* word = world().FindByPath("Word");
  if (PopWord* w = word ? word->GetComponent<PopWord>() : nullptr)
    w->SetTextView(kPickedUp.Lines());
}

void Obj_HintBook::Update() {
  if (!BackActionWait || M_Static::iWord != NowWord) return;
  if (M_Static::iWord == 1) {
    // Cleared before the coroutine starts, as Update runs each frame and would otherwise start it
    // again while iWord stays at 1.
    BackActionWait = false;
    StartCoroutine(BookAction());
  } else if (M_Static::iWord == 2) {
    BackActionWait = false;
    M_Static::iWord = 0;
  }
}

nw::Co Obj_HintBook::BookAction() {
  co_await nw::Wait(0.2f);
  if (xLight) xLight->SetActive(false);
  if (ActionOFF) ActionOFF->SetActive(false);
  if (xImage) {
    nw::Ref<nw::GameObject> image = xImage;
    ItemAni = nw::DOSequence();
    ItemAni.Append(nw::DOLocalMoveY(xImage->transform(), 130, 0.8f).SetEase(nw::Ease::InBack));
    if (nw::Image* img = xImage->GetComponent<nw::Image>())
      ItemAni.Join(nw::DOFade(*img, 0.3f, 0.8f).SetEase(nw::Ease::InQuart));
    // The callback holds its own copy of the reference and tests it, so it needs nothing from this
    // component when it runs.
    ItemAni.AppendCallback([image] {
      if (image) image->SetActive(false);
    });
  }
  // The hint button is called up 0.6 s into the 0.8 s flight, and the last 0.2 s bring the panel's
  // removal level with the end of the flight.
  co_await nw::Wait(0.6f);
  if (Game_UI* ui = Game_UI::OnScene()) ui->HintBookView();
  co_await nw::Wait(0.2f);
  Block(false);
}
