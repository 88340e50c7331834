#include "story/Speak_Room.h"

#include "core/M_Analytics.h"
#include "core/M_Data.h"
#include "core/M_Static.h"
#include "game/Game_Event.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Input.h"

NW_REGISTER_COMPONENT(Speak_Room)

namespace {

const std::vector<std::pair<names::Speech, std::vector<std::string>>>& Remarks() {
  static const std::vector<std::pair<names::Speech, std::vector<std::string>>> kRemarks = {
      {"RoomClover",
       {"やっぱり誰もいない\n外出中なのかな？", "勝手に入ったと\n思われたらどうしよう",
        "家の人が帰ってくる前に\nこっそり出られたらいいんだけど…"}},
      {"RoomSun",
       {"さっきの日記だと、\nおじいさんが住んでるみたいだけど", "どの部屋にいるんだろう？",
        "あと日記の「てんすけ」って\nたぶんペットかな",
        "だとしたら、てんすけも\nどこかにいるのかな？"}},
      {"RoomLeaf", {"この部屋は暗いな\n真っ暗でよく見えない…"}},
      {"RoomDia", {"バスルームだ", "お風呂もあわあわだし\nさっきまで誰かいたのかな？"}},
      {"RoomDog",
       {"...!", "もしかして「てんすけ」？", "尻尾振ってるし、\n噛んだりはしなさそうだ",
        "それに、ケージから\n出たがっているみたいだ…",
        "カギがかかってるから、\n開ける方法を探そう"}},
      {"RoomCrypt", {"ここにおじいさんが\nいるのかと思ったけど", "やっぱりいない"}},
      {"RoomYane",
       {"屋根裏まで来ちゃったな…", "結局おじいさんは\nどの部屋にもいなかったし",
        "やっぱり外出中なのかもしれない", "てんすけも\n勝手にケージから出しちゃったし、",
        "おじいさんに\nみつかったら怒られるかな…"}},
  };
  return kRemarks;
}

}  // namespace

const std::vector<std::string>& Speak_Room::Lines(const std::string& key) {
  static const std::vector<std::string> kNone;
  for (const auto& [name, lines] : Remarks())
    if (name == key) return lines;
  return kNone;
}

void Speak_Room::Reflect(nw::Reflector& r) {
  r.Field("UnlockSpeak", UnlockSpeak);
  r.Method("RoomInSpeak", [this] { RoomInSpeak(); });
}

void Speak_Room::Awake() {
  if (auto* button = gameObject().GetComponent<nw::Button>()) {
    nw::Ref<Speak_Room> self(this);
    button->onClick.AddListener([self] {
      if (self) self->ButtonAction();
    });
  }
}

void Speak_Room::ButtonAction() {
  if (M_Static::bScrollAction) return;
  Check();
}

void Speak_Room::Check() {
  if (Lines(UnlockSpeak).empty() || !M_Data::instance) return;
  auto speak = M_Data::instance->Data_Speak_UnLock();
  if (auto it = speak.find(UnlockSpeak); it != speak.end() && it->second) return;
  if (Game_Event::instance) Game_Event::instance->BlackPanel(true);
  if (M_Analytics::instance) M_Analytics::instance->SendStoryUnlock(UnlockSpeak);
  Invoke("RoomInSpeak", kDelaySeconds);
}

void Speak_Room::RoomInSpeak() {
  const std::vector<std::string>& lines = Lines(UnlockSpeak);
  if (lines.empty()) return;
  if (Game_Event::instance) {
    Game_Event::instance->BlackPanel(false);
    Game_Event::instance->SendWord(lines);
  }
  if (M_Data::instance) M_Data::instance->Save_Speak_UnLock(UnlockSpeak);
}
