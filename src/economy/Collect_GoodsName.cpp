/*
 * Looks up a toy's display name in a fixed table and works out its rarity line from the identifier
 * alone. Both lookups are static, so callers need no component on the scene, and both answer an
 * unsuitable identifier with an empty string.
 */
#include "economy/Collect_GoodsName.h"

#include <map>

#include "platform/scene/GameObject.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/World.h"

NW_REGISTER_COMPONENT(Collect_GoodsName)

namespace {

// clang-format off
const std::map<std::string, std::string>& Names() {
  // Built on the first call and shared from then on, so the returned reference stays valid. Keys
  // read series, rarity, number; the entries number 36, 16 and 8 for series 1, 2 and 3, which must
  // add up to capsules::kToys.
  static const std::map<std::string, std::string> names = {
      {"1_N_1", "ただのいぬ"}, {"1_N_2", "いぬの絵"}, {"1_N_3", "スッキリしたいぬ"},
      {"1_N_4", "エサといぬ"}, {"1_N_5", "観葉植物といぬ"}, {"1_N_6", "いぬのスタンドライト"},
      {"1_N_7", "いぬのタンス"}, {"1_N_8", "いぬの花瓶"}, {"1_N_9", "寝そべるいぬ"},
      {"1_N_10", "おしゃれないぬ"}, {"1_N_11", "プリティーないぬ"}, {"1_N_12", "新聞運ぶいぬ"},
      {"1_R_1", "ソファーに立ついぬ"}, {"1_R_2", "赤いソファーにいるいぬ"},
      {"1_R_3", "窓からのぞくいぬ"}, {"1_R_4", "いぬのソファー"}, {"1_R_5", "いぬのテレビ"},
      {"1_R_6", "レトロないぬ"}, {"1_R_7", "デスクトップのいぬ"}, {"1_R_8", "鏡をみるいぬ"},
      {"1_R_9", "音楽を聴くいぬ"}, {"1_R_10", "テレビに映るいぬ"}, {"1_R_11", "お花といぬ"},
      {"1_R_12", "クッションで休むいぬ"}, {"1_R_13", "主人公といぬ"}, {"1_R_14", "隠れるいぬ"},
      {"1_R_15", "りんごタワー 器用ないぬ"}, {"1_R_16", "カプセルといぬ"},
      {"1_SR_1", "お風呂に入るいぬ"}, {"1_SR_2", "ワープするいぬ"},
      {"1_SR_3", "ブレイクタイムをするいぬ"}, {"1_SR_4", "のぞくいぬ"},
      {"1_SR_5", "カートを押すいぬ"}, {"1_SR_6", "カプセルに入ったいぬ"},
      {"1_SR_7", "おかねもちのいぬ"}, {"1_SR_8", "カプセルがいっぱいのいぬ"},
      {"2_N_1", "ただのいぬ（くろ）"}, {"2_N_2", "いぬのスランドライト（くろ）"},
      {"2_N_3", "いぬのタンス（くろ）"}, {"2_N_4", "いぬの花瓶（くろ）"},
      {"2_R_1", "ケージの中のいぬ"}, {"2_R_2", "内緒話をするいぬ"},
      {"2_R_3", "茶色いソファーに乗るいぬ"}, {"2_R_4", "窓からのぞくいぬ（くろ）"},
      {"2_R_5", "ドアからのぞくいぬ"}, {"2_R_6", "いぬのソファー（くろ）"},
      {"2_R_7", "いぬのテレビ（くろ）"}, {"2_R_8", "クッションで休むいぬ（くろ）"},
      {"2_SR_1", "あたたまるいぬ"}, {"2_SR_2", "ディナーするいぬ"},
      {"2_SR_3", "カプセルに入ったいぬ（くろ）"}, {"2_SR_4", "お風呂に入るいぬ"},
      {"3_SR_1", "おしゃれないぬ（くろ）"}, {"3_SR_2", "月といぬ（くろ）"},
      {"3_SR_3", "パラシュートのいぬ"}, {"3_SR_4", "パラシュートのいぬ（くろ）"},
      {"3_SR_5", "食いしん坊ないぬ（くろ）"}, {"3_SR_6", "名探偵ないぬ"},
      {"3_SR_7", "おやつといぬ"}, {"3_SR_8", "おじいさんといぬ"}};
  return names;
}
// clang-format on

}  // namespace

// ShowOnlyToy treats the empty result as "no such toy", so a toy missing from the table would get
// no picture.
std::string Collect_GoodsName::NameOf(const std::string& toy) {
  auto it = Names().find(toy);
  return it == Names().end() ? std::string() : it->second;
}

// The third character decides: "2_R_5" has R, "1_SR_5" has S, and "1_N_3" has N and gets no line.
// The table is not consulted, so the toy need not exist.
std::string Collect_GoodsName::RareOf(const std::string& toy) {
  if (toy.size() < 3) return "";
  if (toy[2] == 'R') return "レア！";
  if (toy[2] == 'S') return "すーぱーレア！";
  return "";
}

Collect_GoodsName* Collect_GoodsName::OnScene() {
  nw::GameObject* event = nw::TheWorld().FindByPath("Event");
  return event ? event->GetComponent<Collect_GoodsName>() : nullptr;
}
