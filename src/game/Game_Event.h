// The game scene's hub on the object "Event" (one per game or treasure scene): room objects add
// and remove bag items, check for room in the bag, show remarks and block input through it.
#pragma once
#include <string>
#include <vector>

#include "core/Names.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Reflect.h"

class Game_Event : public nw::Component {
  NW_COMPONENT_BODY(Game_Event)

 public:
  static inline Game_Event* instance = nullptr;

  static constexpr const char* kBagFull = "もちものいっぱいで\nこれ以上もてないかな";
  static constexpr const char* kBagFullInside =
      "何か入ってるけど、\n持ち物が多くて今はもてないかな";

  // The full-screen input blocker (a transparency group over a raycast image "Panel"), off at
  // start. It lies under the word bubble, so remarks can be read while input is blocked.
  nw::Ref<nw::GameObject> go_BlackPanel;

  ~Game_Event() override;
  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void Start() override;

  // Puts the item into the lowest empty bag slot and redraws the bag.
  void BagItemAdd(names::Item str);
  // Removes the selected item (Game_BagItem::sssSelectItem) from the bag: the usual step after
  // it has been used.
  void BagItemRemove();
  // Redraws the bag from the store.
  void BagItemReload();
  // True when a bag slot is empty; otherwise the boy says the bag is full and it is false.
  // `iword` picks the words for an item found inside something.
  bool BagEmptyCheck(bool iword);
  // Shows a remark in the word bubble "Word", one page per text.
  void SendWord(std::vector<std::string> strlist);
  // The same, with the bubble at the top of the screen, clear of a page being read.
  void SendWordAtTop(std::vector<std::string> strlist);
  // Blocks (true) or frees (false) all input with the invisible panel.
  void BlackPanel(bool b);
};
