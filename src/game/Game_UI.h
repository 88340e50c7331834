// The game screen's panels, on the object "UI": the footer slot that holds either the item panel
// (the bag) or the capsule panel, swapped by a switch button, and the hint button, which waits
// above the screen's top edge until the hint book has been found.
#pragma once
#include "game/PopContents.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/ui/Input.h"

class Game_UI : public nw::Component {
  NW_COMPONENT_BODY(Game_UI)

 public:
  static constexpr float kPanelUpY = 0;
  static constexpr float kPanelDownY = -110;
  static constexpr float kHintHiddenY = 70;
  static constexpr float kUpSeconds = 0.2f;
  static constexpr float kDownSeconds = 0.1f;
  static constexpr float kHintSeconds = 0.5f;
  // Where the panels are when the scene does not name them (they live in the footer prefab).
  static constexpr const char* kItemPanelPath = "UI_F/SafeArea/Footer/FooterBer/gr_ItemPanel";
  static constexpr const char* kGachaPanelPath = "UI_F/SafeArea/Footer/FooterBer/gr_GachaPanel";
  static constexpr const char* kSwitchPath = "UI_F/SafeArea/Footer/btn_Switch";

  nw::Ref<nw::GameObject> ItemPanel, GachaPanel;
  nw::Ref<nw::Button> btn_Switch;
  nw::Ref<nw::GameObject> btn_Hint;
  // Two looks of the hint button: the book with its purple stone, and without it once the stone
  // has been taken ("GetInuStoneC").
  nw::Ref<nw::GameObject> btnStoneA, btnStoneB;
  // The popup the hint button opens (the hint offer), set where the scene has it.
  nw::Ref<PopContents> HintPopup;
  // Held for the scene; this class does not use them.
  nw::Ref<nw::GameObject> HomeView, btn_ZoomOut;
  bool bSwitch = false;  // the capsule panel is up

  void Reflect(nw::Reflector& r) override;
  void Start() override;

  void Reload();
  // 1: capsule panel up; 2: item panel up; anything else (the switch button): swap.
  void Push_ItemPanelSwitch(int i);
  // Puts the panels at once: 1 capsule panel up, anything else the item panel.
  void StartSetPanel(int i);
  // Slides the hint button into view.
  void HintBookView();
  // The hint button's click.
  void Push_Hint();

  // The screen UI of the running scene ("UI"), or nullptr.
  static Game_UI* OnScene();
};
