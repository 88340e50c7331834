/*
 * Turns queued pointer events into calls on scene components, and implements the widgets that
 * answer them. The platform's calls only append to a queue; Process drains it once per frame,
 * updates the raw pointer state and runs HandleDown, HandleMove or HandleUp. These raycast the
 * draw items, walk up from the hit to find an object for each event kind, and remember the press,
 * click, drag and hover targets until release. Buttons and sliders share the tint fade in
 * Selectable::Update, while ScrollRect moves its content on drags and keeps it gliding afterwards.
 */
#include "platform/ui/Input.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Camera.h"
#include "platform/scene/World.h"

namespace nw {

// Hit-testing --------------------------------------------------------------------------------

namespace {
bool InsideQuad(const std::array<Vec2, 4>& q, Vec2 p) {
  // Convex quad: the point is on the same side of every edge.
  int sign = 0;
  // With corners (0,0), (1,0), (1,1), (0,1), the point (0.5,0.5) gives 0.5 for each edge and is
  // inside. The point (2,0.5) gives 0.5 for the first edge and -1 for the second, so it is
  // outside. Either winding order works, since only a change of sign matters.
  for (int i = 0; i < 4; ++i) {
    Vec2 a = q[static_cast<size_t>(i)], b = q[static_cast<size_t>((i + 1) % 4)];
    float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    // A point on the line through an edge is not refused by that edge; the other edges decide.
    if (std::fabs(cross) < 1e-9f) continue;
    int s = cross > 0 ? 1 : -1;
    if (sign == 0) sign = s;
    if (s != sign) return false;
  }
  // The sign is still 0 when no edge gave a usable side, as in a quad collapsed to a point, and
  // such a quad is never hit.
  return sign != 0;
}
}  // namespace

GameObject* EventSystem::Raycast(Vec2 screenPx) {
  // Kept between calls so that the vector's storage can be reused.
  static thread_local std::vector<DrawItem> items;
  CollectDrawItems(world_, items);
  Vec2 p = world_.camera().ScreenToWorld(screenPx);
  // Walks backwards because later items are drawn over earlier ones, so the first match is the
  // top-most.
  for (size_t i = items.size(); i-- > 0;) {
    const DrawItem& it = items[i];
    // Skipped graphics let the pointer through to whatever is drawn beneath them.
    if (!it.graphic->raycastTarget || it.raycastBlocked) continue;
    if (it.hasClip && !it.clip.Contains(p)) continue;
    if (InsideQuad(WorldQuad(it), p)) return &it.graphic->gameObject();
  }
  return nullptr;
}

// The mask may hold several kinds, and handling one of them is enough. Inactive or disabled
// handlers are passed over, so an ancestor can take the event instead; a null hit gives nullptr.
GameObject* FindHandler(GameObject* hit, int kind) {
  for (GameObject* g = hit; g; g = g->parent()) {
    for (auto& c : g->components()) {
      auto* h = dynamic_cast<PointerHandler*>(c.get());
      if (h && c->isActiveAndEnabled() && (h->HandledKinds() & kind)) return g;
    }
  }
  return nullptr;
}

namespace {
template <class Fn>
void Send(GameObject* g, int kind, Fn fn) {
  if (!g) return;
  // Targets are gathered before the first call, because a handler may change the object's
  // component list and upset a loop over it. Each Ref is then checked again just before its own
  // call.
  std::vector<Ref<Component>> targets;
  for (auto& c : g->components()) {
    auto* h = dynamic_cast<PointerHandler*>(c.get());
    if (h && c->isActiveAndEnabled() && (h->HandledKinds() & kind)) targets.emplace_back(c.get());
  }
  for (auto& t : targets)
    if (Component* c = t.get()) fn(*dynamic_cast<PointerHandler*>(c));
}
}  // namespace

void EventSystem::PointerDown(Vec2 px) {
  queue_.push_back({Kind::Down, px});
}
void EventSystem::PointerMove(Vec2 px) {
  queue_.push_back({Kind::Move, px});
}
void EventSystem::PointerUp(Vec2 px) {
  queue_.push_back({Kind::Up, px});
}

PointerEventData EventSystem::Data(Vec2 px) {
  PointerEventData e;
  e.screenPosition = px;
  e.worldPosition = world_.camera().ScreenToWorld(px);
  // The press is stored in pixels and converted with the present camera, while lastWorld_ is
  // already in world units.
  e.pressWorldPosition = world_.camera().ScreenToWorld(pressPx_);
  e.worldDelta = e.worldPosition - lastWorld_;
  e.dragging = dragging_;
  return e;
}

// With Down, Up, Down, Up queued, this frame handles the first pair and the next frame handles the
// second. A Down, Move and Up that arrive together are all handled in one frame.
void EventSystem::Process() {
  state_.down = state_.up = false;
  // One press and one release reach game code per frame, as a real finger would.
  while (!queue_.empty()) {
    Pending p = queue_.front();
    if ((p.kind == Kind::Down && state_.down) || (p.kind == Kind::Up && state_.up)) break;
    queue_.pop_front();
    state_.position = p.px;
    switch (p.kind) {
      case Kind::Down:
        HandleDown(p.px);
        break;
      case Kind::Move:
        HandleMove(p.px);
        break;
      case Kind::Up:
        HandleUp(p.px);
        break;
    }
    // Ending the frame at a release keeps a following press from overwriting the state before game
    // code has seen it.
    if (p.kind == Kind::Up) break;
  }
}

void EventSystem::HandleDown(Vec2 px) {
  // A press arriving while another is held ends the old one first, so its targets get their
  // closing events before being replaced. This must precede the next line, because HandleUp clears
  // held.
  if (pressed_) HandleUp(px);
  state_.down = state_.held = true;
  pressed_ = true;
  dragging_ = false;
  pressPx_ = px;
  // Set before Data is called, so the press event carries a zero worldDelta.
  lastWorld_ = world_.camera().ScreenToWorld(px);
  GameObject* hit = Raycast(px);
  // Each kind is looked up separately from the same hit: for a button inside a scroll view, press
  // and click go to the button and drag goes to the scroll view.
  pressObject_ = FindHandler(hit, PointerHandler::Down);
  clickObject_ = FindHandler(hit, PointerHandler::Click);
  dragObject_ = FindHandler(hit, PointerHandler::Drag);
  GameObject* enter = FindHandler(hit, PointerHandler::Enter | PointerHandler::Exit);
  PointerEventData e = Data(px);
  if (enter) {
    enterObject_ = enter;
    Send(enter, PointerHandler::Enter, [&](PointerHandler& h) { h.OnPointerEnter(e); });
  }
  Send(pressObject_.get(), PointerHandler::Down, [&](PointerHandler& h) { h.OnPointerDown(e); });
}

void EventSystem::HandleMove(Vec2 px) {
  // Without a press there is no hover, so enter and exit events happen only while the pointer is
  // down.
  if (!pressed_) return;
  state_.position = px;
  PointerEventData e = Data(px);
  // With the default threshold of 10, a press at (100,100) moved to (106,108) is exactly 10 pixels
  // away and is not yet a drag; (107,108) is.
  if (!dragging_ && dragObject_ && (px - pressPx_).Length() > dragThreshold) {
    dragging_ = true;
    // The event data was built before the drag began, so its flag has to be brought up to date.
    e.dragging = true;
    Send(dragObject_.get(), PointerHandler::Drag, [&](PointerHandler& h) { h.OnBeginDrag(e); });
    // A drag that belongs to something else (a scroll view) takes the press from a button.
    if (pressObject_ && pressObject_.get() != dragObject_.get()) {
      // The button is told the press is over, and the reset below keeps HandleUp from telling it
      // again.
      Send(pressObject_.get(), PointerHandler::Up, [&](PointerHandler& h) { h.OnPointerUp(e); });
      pressObject_.reset();
    }
    // A click survives a drag only when the same object handles both.
    if (clickObject_.get() != dragObject_.get()) clickObject_.reset();
  }
  // The move that starts a drag also delivers its first OnDrag. Its worldDelta covers only the
  // step since the previous event, because earlier moves already advanced lastWorld_.
  if (dragging_)
    Send(dragObject_.get(), PointerHandler::Drag, [&](PointerHandler& h) { h.OnDrag(e); });
  GameObject* now = FindHandler(Raycast(px), PointerHandler::Enter | PointerHandler::Exit);
  if (now != enterObject_.get()) {
    Send(enterObject_.get(), PointerHandler::Exit, [&](PointerHandler& h) { h.OnPointerExit(e); });
    enterObject_ = now;
    Send(now, PointerHandler::Enter, [&](PointerHandler& h) { h.OnPointerEnter(e); });
  }
  lastWorld_ = e.worldPosition;
}

void EventSystem::HandleUp(Vec2 px) {
  if (!pressed_) return;
  if ((px - state_.position).Length() > 0.01f) HandleMove(px);
  state_.up = true;
  state_.held = false;
  state_.position = px;
  // Built while dragging_ still holds, so handlers can tell from the event whether this release
  // ends a drag.
  PointerEventData e = Data(px);
  Send(pressObject_.get(), PointerHandler::Up, [&](PointerHandler& h) { h.OnPointerUp(e); });
  // A click needs the release to resolve to the same handler object as the press did; different
  // children of one button still count.
  if (clickObject_ && FindHandler(Raycast(px), PointerHandler::Click) == clickObject_.get())
    Send(clickObject_.get(), PointerHandler::Click,
         [&](PointerHandler& h) { h.OnPointerClick(e); });
  if (dragging_)
    Send(dragObject_.get(), PointerHandler::Drag, [&](PointerHandler& h) { h.OnEndDrag(e); });
  // A finger that lifts has left whatever it was over.
  Send(enterObject_.get(), PointerHandler::Exit, [&](PointerHandler& h) { h.OnPointerExit(e); });
  pressed_ = dragging_ = false;
  pressObject_.reset();
  clickObject_.reset();
  dragObject_.reset();
  enterObject_.reset();
}

// Selectable / Button ------------------------------------------------------------------------

void Selectable::Reflect(Reflector& r) {
  r.Field("interactable", interactable);
  r.Field("targetGraphic", targetGraphic);
  r.Field("normalColor", normalColor);
  r.Field("pressedColor", pressedColor);
  r.Field("disabledColor", disabledColor);
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  for (GameObject* g = &gameObject(); g; g = g->parent())
    for (auto* cg : g->GetComponents<CanvasGroup>())
      if (cg->enabled() && !cg->interactable) return false;
  return true;
}

// Fades the tint over 0.1 seconds of unscaled time. A change of target midway restarts from the
// tint now shown, so the colour does not jump. Two frames of 0.05 seconds take tintT_ to 0.5 and
// then 1.
void Selectable::Update() {
  Color target = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
  if (!(target == lastTarget_)) {
    tintFrom_ = tint_;
    lastTarget_ = target;
    tintT_ = 0;
  }
  if (tintT_ < 1) {
    tintT_ = std::min(1.0f, tintT_ + world().time().unscaledDeltaTime / 0.1f);
    tint_ = Lerp(tintFrom_, target, tintT_);
  }
  if (Graphic* g = targetGraphic.get()) g->stateTint = tint_;
}

void Button::Reflect(Reflector& r) {
  Selectable::Reflect(r);
  r.Field("onClick", onClick);
}
void Button::OnPointerDown(const PointerEventData&) {
  pressed_ = IsInteractable();
}
void Button::OnPointerUp(const PointerEventData&) {
  pressed_ = false;
}
void Button::OnPointerExit(const PointerEventData&) {
  pressed_ = false;
}
void Button::OnPointerEnter(const PointerEventData&) {
  // Lets a finger that slid off the button press it again on return. This affects only the tint;
  // EventSystem decides whether a click follows.
  if (world().events().pointer().held && IsInteractable()) pressed_ = true;
}
void Button::OnPointerClick(const PointerEventData&) {
  if (IsInteractable() && isActiveAndEnabled()) onClick.Invoke();
}
NW_REGISTER_COMPONENT(Button)

void EventTrigger::Reflect(Reflector& r) {
  r.Field("onPointerDown", onPointerDown);
  r.Field("onPointerUp", onPointerUp);
  r.Field("onPointerClick", onPointerClick);
  r.Field("onPointerExit", onPointerExit);
  r.Field("onPointerEnter", onPointerEnter);
}
NW_REGISTER_COMPONENT(EventTrigger)

// Slider -------------------------------------------------------------------------------------

void Slider::Reflect(Reflector& r) {
  Selectable::Reflect(r);
  r.Field("minValue", minValue);
  r.Field("maxValue", maxValue);
  r.Field("wholeNumbers", wholeNumbers);
  r.Field("value", value_);
  r.Field("fillRect", fillRect);
  r.Field("handleRect", handleRect);
  r.Field("onValueChanged", onValueChanged);
}

float Slider::Clamp(float v) const {
  // std::clamp requires its low bound not to exceed the high one, so limits given in reverse are
  // sorted first.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
  // Equal limits would divide by zero. Reversed limits still work: from 10 to 0, the value 7.5
  // gives 0.25.
  if (maxValue == minValue) return 0;
  return (value_ - minValue) / (maxValue - minValue);
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Clamp(v);
  UpdateVisuals();
}

void Slider::SetValue(float v) {
  float nv = Clamp(v);
  // Compared after clamping, so dragging on past an end stays silent. It also stops the recursion
  // when a listener sets the same value again.
  if (nv == value_) return;
  value_ = nv;
  UpdateVisuals();
  onValueChanged.Invoke();
  if (onValueChangedCode) onValueChangedCode(value_);
}

// Only horizontal anchors move: the fill's right edge and both sides of the handle go to the
// normalised value.
void Slider::UpdateVisuals() {
  float n = normalizedValue();
  if (GameObject* f = fillRect.get()) {
    f->transform().SetAnchorMax({n, f->transform().anchorMax().y});
  }
  if (GameObject* h = handleRect.get()) {
    h->transform().SetAnchorMin({n, h->transform().anchorMin().y});
    h->transform().SetAnchorMax({n, h->transform().anchorMax().y});
  }
}

void Slider::SetFromPointer(const PointerEventData& e) {
  if (!IsInteractable()) return;
  auto c = transform().GetWorldCorners();
  float left = c[0].x, right = c[2].x;
  if (right - left <= 1e-6f) return;
  // For a track from 100 to 300 and a pointer at 250, t is 0.75, which is 7.5 on a 0 to 10 slider,
  // or 8 with whole numbers.
  float t = std::clamp((e.worldPosition.x - left) / (right - left), 0.0f, 1.0f);
  SetValue(minValue + t * (maxValue - minValue));
}
void Slider::OnPointerDown(const PointerEventData& e) {
  SetFromPointer(e);
}
void Slider::OnDrag(const PointerEventData& e) {
  SetFromPointer(e);
}
NW_REGISTER_COMPONENT(Slider)

// ScrollRect ---------------------------------------------------------------------------------

void ScrollRect::Reflect(Reflector& r) {
  r.Field("content", content);
  r.Field("viewport", viewport);
  r.Field("horizontal", horizontal);
  r.Field("vertical", vertical);
  r.Field("inertia", inertia);
  r.Field("decelerationRate", decelerationRate);
}

namespace {
// Rectangle of `g` in the space of `space`'s parent... expressed in `space` coordinates.
Rect RectIn(const GameObject& g, const Transform& space) {
  auto c = g.transform().GetWorldCorners();
  Affine inv = space.WorldMatrix().Inverse();
  Vec2 a = inv.Apply(c[0].xy()), b = inv.Apply(c[2].xy());
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}
}  // namespace

// Uses the same space as ContentRect, that of the content's parent, so the two rectangles can be
// compared directly.
Rect ScrollRect::ViewRectInContentParent() const {
  const GameObject* view = viewport ? viewport.get() : &gameObject();
  const Transform* space =
      content && content->transform().parent() ? content->transform().parent() : &transform();
  return RectIn(*view, *space);
}

Rect ScrollRect::ContentRect() const {
  const Transform* space =
      content->transform().parent() ? content->transform().parent() : &transform();
  return RectIn(*content, *space);
}

float ScrollRect::verticalNormalizedPosition() const {
  if (!content) return 0;
  Rect v = ViewRectInContentParent(), c = ContentRect();
  if (c.height <= v.height) return v.yMin() > c.yMin() ? 1.0f : 0.0f;
  // For a view 100 high and content 300 high, aligned lower edges give 0, and content whose lower
  // edge is 200 below the view's gives 1.
  return (v.yMin() - c.yMin()) / (c.height - v.height);
}

void ScrollRect::SetVerticalNormalizedPosition(float n) {
  if (!content) return;
  Rect v = ViewRectInContentParent(), c = ContentRect();
  // Inverts the getter's formula to find the wanted lower edge; the content then shifts by the
  // difference. The argument is not limited here, which is left to Clamp.
  float wantMin = v.yMin() - n * (c.height - v.height);
  Transform& t = content->transform();
  Vec3 p = t.localPosition();
  t.SetLocalPosition({p.x, p.y + (wantMin - c.yMin()), p.z});
}

float ScrollRect::horizontalNormalizedPosition() const {
  if (!content) return 0;
  Rect v = ViewRectInContentParent(), c = ContentRect();
  if (c.width <= v.width) return v.xMin() > c.xMin() ? 1.0f : 0.0f;
  return (v.xMin() - c.xMin()) / (c.width - v.width);
}

void ScrollRect::SetHorizontalNormalizedPosition(float n) {
  if (!content) return;
  Rect v = ViewRectInContentParent(), c = ContentRect();
  float wantMin = v.xMin() - n * (c.width - v.width);
  Transform& t = content->transform();
  Vec3 p = t.localPosition();
  t.SetLocalPosition({p.x + (wantMin - c.xMin()), p.y, p.z});
}

void ScrollRect::OnBeginDrag(const PointerEventData&) {
  dragging_ = true;
  velocity_ = {0, 0};
}

void ScrollRect::OnDrag(const PointerEventData& e) {
  if (!content) return;
  Transform& t = content->transform();
  const Transform* space = t.parent() ? t.parent() : &transform();
  // The delta is converted as a vector, so the parent's scale and rotation count but its position
  // does not.
  Vec2 d = space->WorldMatrix().Inverse().ApplyVector(e.worldDelta);
  if (!horizontal) d.x = 0;
  if (!vertical) d.y = 0;
  Vec3 p = t.localPosition();
  t.SetLocalPosition({p.x + d.x, p.y + d.y, p.z});
  Clamp();
  // The floor keeps the division finite on a frame with no elapsed time.
  float dt = std::max(world().time().unscaledDeltaTime, 1e-3f);
  velocity_ = d / dt;
}

void ScrollRect::Clamp() {
  if (!content) return;
  if (vertical) SetVerticalNormalizedPosition(std::clamp(verticalNormalizedPosition(), 0.0f, 1.0f));
  if (horizontal)
    SetHorizontalNormalizedPosition(std::clamp(horizontalNormalizedPosition(), 0.0f, 1.0f));
}

void ScrollRect::Update() {
  if (dragging_ || !inertia || !content) return;
  if (velocity_.Length() < 1e-3f) return;
  float dt = world().time().unscaledDeltaTime;
  // The rate is the share of speed left after one second, 13.5% by default, and the power makes
  // that independent of how the second is split into frames.
  velocity_ = velocity_ * std::pow(decelerationRate, dt);
  Transform& t = content->transform();
  Vec3 p = t.localPosition();
  t.SetLocalPosition({p.x + velocity_.x * dt, p.y + velocity_.y * dt, p.z});
  Clamp();
}
NW_REGISTER_COMPONENT(ScrollRect)

void SafeArea::Awake() {
  // Desktop windows have no notch: the safe area is the whole parent rectangle.
  Transform& t = transform();
  t.MakeRect();
  t.SetAnchorMin({0, 0});
  t.SetAnchorMax({1, 1});
  // With the anchors on the parent's corners, a zero size delta and offset make the rectangle
  // match the parent's.
  t.SetSizeDelta({0, 0});
  t.SetAnchoredPosition({0, 0});
}
NW_REGISTER_COMPONENT(SafeArea)

}  // namespace nw
