// The one pointer (mouse or touch), UI hit-testing and the interactive widgets.
#pragma once
#include <deque>
#include <functional>

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/ui/UI.h"

namespace nw {

struct PointerEventData {
  Vec2 screenPosition;  // pixels, origin top left
  Vec2 worldPosition;
  Vec2 pressWorldPosition;
  Vec2 worldDelta;  // since the last event
  bool dragging = false;
};

// Implemented by components that take pointer events. The event goes to the nearest object
// (the hit one or an ancestor) whose component says it handles that kind.
class PointerHandler {
 public:
  enum Kind { Down = 1, Up = 2, Click = 4, Enter = 8, Exit = 16, Drag = 32 };
  virtual ~PointerHandler() = default;
  virtual int HandledKinds() const = 0;
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
  virtual void OnPointerEnter(const PointerEventData&) {}
  virtual void OnPointerExit(const PointerEventData&) {}
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}
};

// Raw pointer state for game code that reads input directly, valid for the current frame.
struct PointerState {
  bool down = false;  // pressed this frame
  bool held = false;
  bool up = false;  // released this frame
  Vec2 position;    // screen pixels
};

class EventSystem {
 public:
  explicit EventSystem(World& world) : world_(world) {}

  // Queued by the platform (or the test driver); handled at the start of the next frame.
  void PointerDown(Vec2 screenPx);
  void PointerMove(Vec2 screenPx);
  void PointerUp(Vec2 screenPx);

  void Process();
  const PointerState& pointer() const { return state_; }
  // Top-most raycast target under a screen point, or nullptr.
  GameObject* Raycast(Vec2 screenPx);
  // Drag distance in pixels before a press becomes a drag.
  float dragThreshold = 10;

 private:
  enum class Kind { Down, Move, Up };
  struct Pending {
    Kind kind;
    Vec2 px;
  };
  void HandleDown(Vec2 px);
  void HandleMove(Vec2 px);
  void HandleUp(Vec2 px);
  PointerEventData Data(Vec2 px);

  World& world_;
  std::deque<Pending> queue_;
  PointerState state_;
  Ref<GameObject> pressObject_, clickObject_, dragObject_, enterObject_;
  Vec2 pressPx_, lastWorld_;
  bool pressed_ = false, dragging_ = false;
};

// Finds the handler object for a kind, starting at `hit` and walking up.
GameObject* FindHandler(GameObject* hit, int kind);

// Base of tappable widgets: interactable flag and colour tint of a target graphic.
class Selectable : public Component, public PointerHandler {
 public:
  static constexpr const char* kTypeName = "Selectable";
  bool interactable = true;
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::White();
  Color pressedColor = Color::Bytes(200, 200, 200);
  Color disabledColor = Color::Bytes(200, 200, 200, 128);
  void Reflect(Reflector& r) override;
  // Interactable and not inside a non-interactable transparency group.
  bool IsInteractable() const;
  // Tint applied to the target graphic on top of its own colour.
  Color CurrentTint() const { return tint_; }
  void Update() override;
  void Awake() override;

 protected:
  bool pressed_ = false;
  Color tint_ = Color::White();
  Color tintFrom_ = Color::White();
  float tintT_ = 1;
  Color lastTarget_ = Color::White();
};

class Button : public Selectable {
  NW_COMPONENT_BODY(Button)
 public:
  Action onClick;
  void Reflect(Reflector& r) override;
  int HandledKinds() const override { return Down | Up | Click | Enter | Exit; }
  void OnPointerDown(const PointerEventData&) override;
  void OnPointerUp(const PointerEventData&) override;
  void OnPointerExit(const PointerEventData&) override;
  void OnPointerEnter(const PointerEventData&) override;
  void OnPointerClick(const PointerEventData&) override;
};

// Pointer triggers that fire whether or not a button is interactable.
class EventTrigger : public Component, public PointerHandler {
  NW_COMPONENT_BODY(EventTrigger)
 public:
  Action onPointerDown, onPointerUp, onPointerClick, onPointerExit, onPointerEnter;
  void Reflect(Reflector& r) override;
  int HandledKinds() const override { return Down | Up | Click | Enter | Exit; }
  void OnPointerDown(const PointerEventData&) override { onPointerDown.Invoke(); }
  void OnPointerUp(const PointerEventData&) override { onPointerUp.Invoke(); }
  void OnPointerClick(const PointerEventData&) override { onPointerClick.Invoke(); }
  void OnPointerExit(const PointerEventData&) override { onPointerExit.Invoke(); }
  void OnPointerEnter(const PointerEventData&) override { onPointerEnter.Invoke(); }
};

// Horizontal slider; the value is clamped and listeners hear only real changes.
class Slider : public Selectable {
  NW_COMPONENT_BODY(Slider)
 public:
  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  Ref<GameObject> fillRect, handleRect;
  Action onValueChanged;  // content listeners
  std::function<void(float)> onValueChangedCode;
  void Reflect(Reflector& r) override;
  float value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  int HandledKinds() const override { return Down | Up | Drag; }
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEnable() override { UpdateVisuals(); }

 private:
  void SetFromPointer(const PointerEventData& e);
  void UpdateVisuals();
  float Clamp(float v) const;
  float value_ = 0;
};

// A dragged content rectangle inside a viewport. Normalised position 0 is the bottom/left.
class ScrollRect : public Component, public PointerHandler {
  NW_COMPONENT_BODY(ScrollRect)
 public:
  Ref<GameObject> content, viewport;
  bool horizontal = false, vertical = true;
  bool inertia = true;
  float decelerationRate = 0.135f;
  void Reflect(Reflector& r) override;
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float v);
  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float v);
  int HandledKinds() const override { return Down | Drag; }
  void OnPointerDown(const PointerEventData&) override { velocity_ = {0, 0}; }
  void OnBeginDrag(const PointerEventData&) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData&) override { dragging_ = false; }
  void Update() override;

 private:
  Rect ViewRectInContentParent() const;
  Rect ContentRect() const;
  void Clamp();
  Vec2 velocity_;
  bool dragging_ = false;
};

// Fits its rectangle to the screen's safe area (the whole screen on desktop).
class SafeArea : public Component {
  NW_COMPONENT_BODY(SafeArea)
 public:
  void Awake() override;
};

}  // namespace nw
