/*
 * Runs the study's computer and what the room shows of it. Story and speech flags are the shared
 * state: the login saves "PcLogin", the desktop saves which diary pages have been read, and the
 * room controller turns those flags into visible objects and a notification icon. The login
 * refreshes the room's screen as soon as the code is right, and the desktop has the whole room
 * reloaded when it is disabled. Windows on the computer open and close through one shared tween
 * helper, with a sequence kept for each window. Small components fade the chair and open the
 * close-up on a tap.
 */
#include "rooms/clover/CloverRoom.h"

#include "game/Game_TapObject_View.h"
#include "game/PopContents.h"
#include "game/Pop_Diary.h"
#include "game/RoomTexts.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"
#include "rooms/GimmickSupport.h"

NW_REGISTER_COMPONENT(Map_Clover)
NW_REGISTER_COMPONENT(Obj_Clover_PC_Login)
NW_REGISTER_COMPONENT(Obj_Clover_PC_Desktop)
NW_REGISTER_COMPONENT(Obj_Clover_PC_Chair)
NW_REGISTER_COMPONENT(Obj_Clover_PC_Screen)

using namespace gimmick;

namespace {

nw::CanvasGroup* Group(nw::GameObject* go) {
  return go ? go->GetComponent<nw::CanvasGroup>() : nullptr;
}

// The diary popup of the game screen, over the close-ups.
constexpr const char* kDiaryPopup = "Pop/Pop_diary";

// Indexed by diary page from 0, in the same order as the remarks below and the badges in
// OpenDiary. A new page needs an entry in each of them.
constexpr names::Speech kDiaryRead[] = {"DiaryReedA", "DiaryReedB", "DiaryReedC"};
const RoomRemark kInfoWords{"clover", "PcNotice"};
// The remark at the first reading of each diary page.
const RoomRemark kDiaryFirstWords[] = {
    {"clover", "DiaryFirstA"}, {"clover", "DiaryFirstB"}, {"clover", "DiaryFirstC"}};

}  // namespace

// The caller passes a sequence that belongs to this one window and lives longer than the call, so
// that the next open or close can stop the one still running.
void CloverWindow(nw::GameObject* window, bool open, nw::Sequence& running) {
  if (!window) return;
  // Stops an unfinished close first. Its last step switches the window off, which would hide a
  // window that has just been reopened.
  running.Kill();
  nw::Transform& t = window->transform();
  nw::CanvasGroup* group = Group(window);
  if (open) {
    window->SetActive(true);
    // The scale is put back to 0.8 at every open, but the fade starts from whatever alpha the
    // group has, which is 0 after a finished close.
    t.SetLocalScale({0.8f, 0.8f, 0.7f});
    running = nw::DOSequence();
    if (group) running.Append(nw::DOFade(*group, 1, 0.2f));
    running.Join(nw::DOScale(t, 1, 0.2f).SetEase(nw::Ease::OutBack));
    return;
  }
  running = nw::DOSequence();
  // A window without a CanvasGroup only shrinks. The scale tween is then the first one in the
  // sequence.
  if (group) running.Append(nw::DOFade(*group, 0, 0.2f));
  running.Join(nw::DOScale(t, 0.8f, 0.2f));
  nw::Ref<nw::GameObject> ref(window);
  // The window may be gone when the 0.2 seconds are over, so the callback holds a Ref and tests it
  // instead of keeping the raw pointer.
  running.AppendCallback([ref] {
    if (ref) ref->SetActive(false);
  });
}

// --- Map_Clover ---------------------------------------------------------------------------------

Map_Clover* Map_Clover::Find(nw::World& world) {
  nw::GameObject* go = world.FindByPath(kPath);
  return go ? go->GetComponent<Map_Clover>() : nullptr;
}

void Map_Clover::Reflect(nw::Reflector& r) {
  r.Field("PC_Login", PC_Login);
  r.Field("PC_Desktop", PC_Desktop);
  r.Field("PC_LockKey", PC_LockKey);
  r.Field("oZero_Info", oZero_Info);
  r.Field("ac_Info", ac_Info);
  r.Field("bAni", bAni);
  r.Field("bInfo", bInfo);
  // ReloadRoom in GimmickSupport.h calls this by its text name, so the string has to stay as it is
  // even if the C++ method is renamed.
  r.Method("ReloadMap", [this] { ReloadMap(); });
  r.Method("PcInfo", [this] { PcInfo(); });
  r.Method("PC_Display", [this] { PC_Display(); });
}

void Map_Clover::Start() {
  // The notification icon is left out here. It is first decided by ReloadMap or PcInfo.
  PC_Display();
  PC_Lock();
}

void Map_Clover::ReloadMap() {
  PC_Display();
  PC_Lock();
  ShowIcon();
}

void Map_Clover::PcInfo() {
  ShowIcon();
}

void Map_Clover::PC_Display() {
  // One flag drives both objects in opposite ways, so the room never shows the login and the
  // desktop together.
  const bool in = Story("PcLogin");
  Show(PC_Desktop, in);
  Show(PC_Login, !in);
}

void Map_Clover::PC_Lock() {
  Show(PC_LockKey, !Story("PCDrawerUnLock"));
}

void Map_Clover::ShowIcon() {
  // The icon stands for an unread diary page. From "InuUnLock" on it shows until "DiaryReedB" is
  // set, then stays hidden until "DoorHeartOpen", and shows again until "DiaryReedC" is set.
  // Before "InuUnLock" it is left as it is.
  if (!Story("InuUnLock")) return;
  if (!Speak("DiaryReedB")) {
    PuyoAnimation(true);
    return;
  }
  PuyoAnimation(false);
  if (!Story("DoorHeartOpen")) return;
  if (Speak("DiaryReedC")) {
    PuyoAnimation(false);
    return;
  }
  PuyoAnimation(true);
  bInfo = true;
}

void Map_Clover::PuyoAnimation(bool show) {
  // The first show since the room was loaded builds the endless bounce and starts the remark.
  // Later shows only restart the bounce, so the remark is not repeated and no second sequence
  // moves the same icon.
  if (show && bAni) {
    StartCoroutine(InfoWords());
    if (oZero_Info) {
      nw::Transform& t = oZero_Info->transform();
      xAni = nw::DOSequence();
      // Moves between -13 and -9, 0.3 seconds each way, so one bounce takes 0.6 seconds.
      xAni.Append(nw::DOLocalMoveY(t, -13, 0.3f));
      xAni.Append(nw::DOLocalMoveY(t, -9, 0.3f));
      xAni.SetLoops(-1);
    }
    bAni = false;
  } else if (show) {
    xAni.Restart();
  }
  if (show && bInfo) {
    // The sound plays only when it is due and uses that up, so reloading the room while the icon
    // is already showing does not by itself repeat it.
    Sound(ac_Info);
    bInfo = false;
  }
  if (!show) xAni.Pause();
  Show(oZero_Info, show);
}

nw::Co Map_Clover::InfoWords() {
  Block(true);
  co_await nw::Wait(0.5f);
  // The input is released before the remark is sent, so the block covers only the half second of
  // waiting.
  Block(false);
  Say(kInfoWords.Lines());
}

// --- Obj_Clover_PC_Login ------------------------------------------------------------------------

namespace {

// The digits are invisible until typed; typed ones take the screen's dark green.
constexpr nw::Color kDigitHidden{0.8f, 0.9f, 0.9f, 0};
constexpr nw::Color kDigitShown{0.37f, 0.45f, 0.45f, 1};

nw::GameObject* Line(const nw::Ref<nw::GameObject>& box) {
  return box ? box->Find("txt_line") : nullptr;
}

void SetLineScaleX(const nw::Ref<nw::GameObject>& box, float x) {
  // A scale of 0 hides the cursor line and 1 shows it. The blinking works on the image's alpha
  // instead, so the two do not disturb each other.
  if (nw::GameObject* line = Line(box)) line->transform().SetLocalScale({x, 1, 1});
}

}  // namespace

void Obj_Clover_PC_Login::Reflect(nw::Reflector& r) {
  r.Field("oDesktop", oDesktop);
  r.Field("oLogin", oLogin);
  r.Field("oTxtAreaA", oTxtAreaA);
  r.Field("oTxtAreaB", oTxtAreaB);
  r.Field("oTxtAreaC", oTxtAreaC);
  r.Field("oTxtAreaD", oTxtAreaD);
  r.Field("oPopKeyword", oPopKeyword);
  r.Field("o10keyboard", o10keyboard);
  r.Field("btn_PassArea", btn_PassArea);
  r.Field("ac_Keyboard", ac_Keyboard);
  r.Field("ac_Login", ac_Login);
  r.Field("ac_Click", ac_Click);
  r.Method("TapNumberArea", [this] { TapNumberArea(); });
  for (int d = 0; d <= 9; ++d)
    r.Method(("KeyInput" + std::to_string(d)).c_str(), [this, d] { KeyInput(d); });
  r.Method("TapPaswordHintOpen", [this] { TapPaswordHint(true); });
  r.Method("TapPaswordHintClose", [this] { TapPaswordHint(false); });
  r.Method("Display10KeyboardHide", [this] { Display10Keyboard(false); });
  // KeyInput starts the check through Invoke with this name, so the two strings have to match.
  r.Method("CheckCode", [this] { CheckCode(); });
}

void Obj_Clover_PC_Login::Awake() {
  auto text = [](const nw::Ref<nw::GameObject>& box) -> nw::Text* {
    nw::GameObject* t = box ? box->Find("Text") : nullptr;
    return t ? t->GetComponent<nw::Text>() : nullptr;
  };
  // The text components are looked up once here, because ResetInput, called from Start, already
  // uses them. A missing box or text leaves nullptr, which is tested at each use.
  tTextA = text(oTxtAreaA);
  tTextB = text(oTxtAreaB);
  tTextC = text(oTxtAreaC);
  tTextD = text(oTxtAreaD);
  if (o10keyboard) {
    nw::Vec3 p = o10keyboard->transform().localPosition();
    // The key pad waits off to the side at x = -250 and keeps its own height. Display10Keyboard
    // slides it between there and 0.
    o10keyboard->transform().SetLocalPosition({kPadHiddenX, p.y, 0});
  }
  if (Story("PcLogin")) Show(oLogin, false);
}

void Obj_Clover_PC_Login::Start() {
  for (const auto* box : {&oTxtAreaA, &oTxtAreaB, &oTxtAreaC, &oTxtAreaD}) {
    nw::GameObject* line = Line(*box);
    auto* image = line ? line->GetComponent<nw::Image>() : nullptr;
    if (!image) continue;
    nw::Sequence s = nw::DOSequence();
    // One blink lasts 1.2 seconds: 0.5 visible, 0.1 fading out, 0.5 hidden, 0.1 fading in. All
    // four lines blink all the time, and their scale decides which one is seen.
    s.AppendInterval(0.5f);
    s.Append(nw::DOFade(*image, 0, 0.1f));
    s.AppendInterval(0.5f);
    s.Append(nw::DOFade(*image, 1, 0.1f));
    s.SetLoops(-1);
    blink_.push_back(s);
  }
  ResetInput();
}

void Obj_Clover_PC_Login::ResetInput() {
  iInputCount = iPass_A = iPass_B = iPass_C = iPass_D = 0;
  // The old digits stay in the text components and are only made transparent. KeyInput sets both
  // colour and text, so an old digit does not show up again.
  for (nw::Text* t : {tTextA, tTextB, tTextC, tTextD})
    if (t) t->color = kDigitHidden;
  SetLineScaleX(oTxtAreaA, 1);
  SetLineScaleX(oTxtAreaB, 0);
  SetLineScaleX(oTxtAreaC, 0);
  SetLineScaleX(oTxtAreaD, 0);
}

void Obj_Clover_PC_Login::TapNumberArea() {
  // Each tap on the number area starts a new entry, so digits typed before the pad was hidden are
  // dropped.
  Display10Keyboard(true);
  ResetInput();
}

void Obj_Clover_PC_Login::Display10Keyboard(bool show) {
  Sound(ac_Click);
  if (btn_PassArea)
    if (auto* b = btn_PassArea->GetComponent<nw::Button>()) b->interactable = !show;
  if (!o10keyboard) return;
  // A slide still under way is stopped first, or two tweens would pull the pad in opposite
  // directions.
  pad_.Kill();
  pad_ = nw::DOSequence();
  if (show)
    pad_.Append(nw::DOLocalMoveX(o10keyboard->transform(), 0, 0.3f).SetEase(nw::Ease::OutBack));
  else
    pad_.Append(nw::DOLocalMoveX(o10keyboard->transform(), kPadHiddenX, 0.3f));
}

void Obj_Clover_PC_Login::KeyInput(int digit) {
  Sound(ac_Keyboard);
  struct Box {
    int* pass;
    nw::Text* text;
    const nw::Ref<nw::GameObject>* area;
  };
  const Box boxes[] = {{&iPass_A, tTextA, &oTxtAreaA},
                       {&iPass_B, tTextB, &oTxtAreaB},
                       {&iPass_C, tTextC, &oTxtAreaC},
                       {&iPass_D, tTextD, &oTxtAreaD}};
  // From the fourth digit on, each one goes into the last box and is checked again.
  const int at = iInputCount < 3 ? iInputCount : 3;
  // Typing 6, 8, 2, 5 uses boxes 0, 1, 2 and 3. The first three digits each move the cursor line
  // on to the next box; the fourth hides the pad and starts the check.
  const Box& box = boxes[at];
  *box.pass = digit;
  if (box.text) {
    box.text->color = kDigitShown;
    box.text->SetText(std::to_string(digit));
  }
  SetLineScaleX(*box.area, 0);
  ++iInputCount;
  if (at < 3) {
    SetLineScaleX(*boxes[at + 1].area, 1);
    return;
  }
  Display10Keyboard(false);
  // The check waits 0.2 seconds, so the last digit is on the screen before a wrong code clears it.
  Invoke("CheckCode", kCheckDelay);
}

void Obj_Clover_PC_Login::CheckCode() {
  const std::array<int, 4> entered = {iPass_A, iPass_B, iPass_C, iPass_D};
  if (entered == kCloverLoginCode) {
    Sound(ac_Login);
    // Has to be saved before PC_Display is called on the room below, because that reads this flag
    // to choose between login and desktop.
    SaveStory("PcLogin");
    Show(oDesktop, true);
    if (nw::CanvasGroup* g = Group(oLogin.get())) {
      nw::Ref<nw::GameObject> login = oLogin;
      // The login is switched off only after its fade, through a Ref that is tested because the
      // object may be gone by then. Without a CanvasGroup there is nothing to fade, and it goes at
      // once.
      nw::DOFade(*g, 0, 0.3f).OnComplete([login] {
        if (login) login->SetActive(false);
      });
    } else {
      Show(oLogin, false);
    }
    if (Map_Clover* map = Map_Clover::Find(world())) map->PC_Display();
    return;
  }
  ResetInput();
  if (!btn_PassArea) return;
  nw::Transform& t = btn_PassArea->transform();
  shake_.Kill();
  shake_ = nw::DOSequence();
  // The shake takes 0.5 seconds in five steps and ends at x = 0, so the number area has to have
  // its resting place there. Since 0 is a fixed target, a shake that cuts off an earlier one still
  // ends in the right spot.
  for (float x : {10.f, -9.f, 5.f, -4.f, 0.f}) shake_.Append(nw::DOLocalMoveX(t, x, 0.1f));
}

void Obj_Clover_PC_Login::TapPaswordHint(bool open) {
  Sound(ac_Click);
  CloverWindow(oPopKeyword.get(), open, hint_);
  // The key pad is put away both when the hint opens and when it closes, which also makes the
  // number area tappable again.
  Display10Keyboard(false);
}

// --- Obj_Clover_PC_Desktop ----------------------------------------------------------------------

void Obj_Clover_PC_Desktop::Reflect(nw::Reflector& r) {
  r.Field("oBtnDiaryA", oBtnDiaryA);
  r.Field("oBtnDiaryB", oBtnDiaryB);
  r.Field("oBtnDiaryC", oBtnDiaryC);
  r.Field("oBtnDiaryA_Batch", oBtnDiaryA_Batch);
  r.Field("oBtnDiaryB_Batch", oBtnDiaryB_Batch);
  r.Field("oBtnDiaryC_Batch", oBtnDiaryC_Batch);
  r.Field("oPopFinder", oPopFinder);
  r.Field("oPopDiary", oPopDiary);
  r.Field("oPopPhoto", oPopPhoto);
  r.Field("oPopWhether", oPopWhether);
  r.Field("oPhotoA", oPhotoA);
  r.Field("oPhotoB", oPhotoB);
  r.Field("oPhotoC", oPhotoC);
  r.Field("ac_Click", ac_Click);
  r.Method("ViewFinderOpen", [this] { ViewFinder(true); });
  r.Method("ViewFinderClose", [this] { ViewFinder(false); });
  r.Method("ViewWhetherOpen", [this] { ViewWhether(true); });
  r.Method("ViewWhetherClose", [this] { ViewWhether(false); });
  // The registered names count from 0, "OpenDiary0" to "OpenDiary2", and so do the photos.
  for (int i = 0; i < 3; ++i) {
    r.Method(("OpenDiary" + std::to_string(i)).c_str(), [this, i] { OpenDiary(i); });
    r.Method(("OpenPhoto" + std::to_string(i)).c_str(), [this, i] { OpenPhoto(i); });
  }
  r.Method("CloseDiary", [this] { CloseDiary(); });
  r.Method("ClosePhoto", [this] { ClosePhoto(); });
}

void Obj_Clover_PC_Desktop::OnEnable() {
  // The first diary page has no unlock condition, so only its badge depends on a flag.
  if (Speak("DiaryReedA")) Show(oBtnDiaryA_Batch, false);
  const struct {
    names::Story unlock;
    names::Speech read;
    const nw::Ref<nw::GameObject>& icon;
    const nw::Ref<nw::GameObject>& badge;
  } later[] = {{"InuUnLock", "DiaryReedB", oBtnDiaryB, oBtnDiaryB_Batch},
               {"DoorHeartOpen", "DiaryReedC", oBtnDiaryC, oBtnDiaryC_Batch}};
  // Each later page needs its story flag. Before that, both icon and badge are hidden; after it
  // the icon shows, and the badge goes once the page has been read.
  for (const auto& e : later) {
    if (Story(e.unlock)) {
      Show(e.icon, true);
      if (Speak(e.read)) Show(e.badge, false);
    } else {
      Show(e.icon, false);
      Show(e.badge, false);
    }
  }
}

void Obj_Clover_PC_Desktop::OnDisable() {
  // Reading a page here can change whether the room's notification icon should show, so the room
  // reads the flags again as the desktop goes away.
  if (Map_Clover* map = Map_Clover::Find(world())) map->ReloadMap();
}

void Obj_Clover_PC_Desktop::ViewFinder(bool open) {
  Sound(ac_Click);
  CloverWindow(oPopFinder.get(), open, finder_);
}

void Obj_Clover_PC_Desktop::ViewWhether(bool open) {
  Sound(ac_Click);
  CloverWindow(oPopWhether.get(), open, whether_);
}

void Obj_Clover_PC_Desktop::OpenPhoto(int index) {
  Sound(ac_Click);
  const nw::Ref<nw::GameObject>* photos[] = {&oPhotoA, &oPhotoB, &oPhotoC};
  // The three photos share one window, so the two not chosen are switched off before it opens.
  for (int i = 0; i < 3; ++i) Show(*photos[i], i == index);
  CloverWindow(oPopPhoto.get(), true, photo_);
}

void Obj_Clover_PC_Desktop::ClosePhoto() {
  Sound(ac_Click);
  CloverWindow(oPopPhoto.get(), false, photo_);
}

void Obj_Clover_PC_Desktop::OpenDiary(int index) {
  // The index is used on arrays of three entries below, so anything outside 0 to 2 is turned away
  // before a sound or popup.
  if (index < 0 || index > 2) return;
  Sound(ac_Click);
  if (nw::GameObject* pop = world().FindByPath(kDiaryPopup)) {
    if (auto* contents = pop->GetComponent<PopContents>()) contents->Push_PopOpen("");
    // The popup counts its pages from 1, so index 0 opens page 1.
    if (auto* diary = pop->GetComponent<Pop_Diary>()) diary->OpenPopDairy(index + 1);
  }
  // The page opens every time, but the remark, the saved flag and the badge change belong to the
  // first reading only.
  if (Speak(kDiaryRead[index])) return;
  StartCoroutine(FirstReading(index));
  // Saved right away and not after the remark, so the page counts as read even if the player
  // closes it early.
  SaveSpeak(kDiaryRead[index]);
  const nw::Ref<nw::GameObject>* badges[] = {&oBtnDiaryA_Batch, &oBtnDiaryB_Batch,
                                             &oBtnDiaryC_Batch};
  Show(*badges[index], false);
}

void Obj_Clover_PC_Desktop::CloseDiary() {
  if (!oPopDiary) return;
  if (auto* contents = oPopDiary->GetComponent<PopContents>()) contents->Push_PopClose();
}

nw::Co Obj_Clover_PC_Desktop::FirstReading(int index) {
  Block(true);
  // Input is blocked for 1.5 seconds, which leaves the new page on view before the remark appears.
  co_await nw::Wait(kFirstReadingWait);
  Block(false);
  // Over the page's title, not its text: the remark is about what the player is reading.
  NW_CO_NEED(Game_Event::instance);
  Game_Event::instance->SendWordAtTop(kDiaryFirstWords[index].Lines());
}

// --- Obj_Clover_PC_Chair ------------------------------------------------------------------------

void Obj_Clover_PC_Chair::Reflect(nw::Reflector& r) {
  r.Field("oChair", oChair);
  r.Field("bChair", bChair);
  // Both names lead to one method whose argument means visible: "ObjShow" passes true and
  // "ObjHide" passes false.
  r.Method("ObjShow", [this] { ObjHide(true); });
  r.Method("ObjHide", [this] { ObjHide(false); });
}

void Obj_Clover_PC_Chair::ObjHide(bool show) {
  // Showing a chair that already counts as shown does nothing. Hiding is not skipped that way: a
  // repeated call fades to 0 again, which leaves a hidden chair hidden.
  if (show && bChair) return;
  bChair = show;
  if (!oChair) return;
  if (auto* image = oChair->GetComponent<nw::Image>())
    nw::DOFade(*image, show ? 1.f : 0.f, kFadeSeconds);
}

// --- Obj_Clover_PC_Screen -----------------------------------------------------------------------

void Obj_Clover_PC_Screen::Reflect(nw::Reflector& r) {
  r.Field("PrefabName", PrefabName);
  r.Field("ViewStoryName", ViewStoryName);
  r.Method("Push_Action", [this] { Push_Action(); });
}

void Obj_Clover_PC_Screen::Awake() {
  if (auto* b = gameObject().GetComponent<nw::Button>())
    b->onClick.AddListener([this] { Push_Action(); });
}

void Obj_Clover_PC_Screen::Push_Action() {
  // An empty name means there is no flag to save. The flag is written before the close-up opens,
  // so whatever is set up in there can already read it.
  if (!ViewStoryName.empty() && !Story(ViewStoryName)) SaveStory(ViewStoryName);
  Game_TapObject_View::Open(world(), PrefabName);
}
