/*
 * Turns a world's object tree into a flat, ordered list of graphics and draws that list through an
 * IRenderer. RenderWorld asks CollectDrawItems for the list; its recursive walk hands matrix,
 * alpha, clip and tap flags down from parent to child and stores the result in each DrawItem. Each
 * item then becomes a screen quad by way of WorldQuad and the camera, and the graphic's own Draw
 * picks the renderer call. Canvas::Layout has to run before collection, because the walk reads the
 * transforms it sets. The lookups at the end find an object by name or path and tell where it
 * appears on the screen.
 */
#include "platform/ui/UI.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>

#include "platform/scene/Camera.h"
#include "platform/scene/World.h"
#include "platform/text/RichText.h"

namespace nw {

void Canvas::Reflect(Reflector& r) {
  r.Enum("renderMode", renderMode, {{"Screen", Mode::Screen}, {"World", Mode::World}});
  r.Field("sortingOrder", sortingOrder);
  r.Field("referenceWidth", referenceWidth);
}

// Width is fixed and height follows the screen's shape: on a 750 by 1334 screen with
// referenceWidth 375 the height is 667 and scaleFactor_ is 2. With orthographicSize 5 one unit is
// then 10 / 667 of a world unit. The camera's width and height and referenceWidth must be
// non-zero, as they end up as divisors. A world canvas keeps the transform it was given.
void Canvas::Layout(const Camera& cam) {
  if (renderMode != Mode::Screen) return;
  Transform& t = transform();
  t.MakeRect();
  float width = referenceWidth;
  float height = width * static_cast<float>(cam.height()) / static_cast<float>(cam.width());
  scaleFactor_ = static_cast<float>(cam.width()) / width;
  t.SetAnchorMin({0.5f, 0.5f});
  t.SetAnchorMax({0.5f, 0.5f});
  t.SetPivot({0.5f, 0.5f});
  t.SetSizeDelta({width, height});
  // One canvas unit is this many world units, so the canvas covers the camera's view exactly.
  float unit = 2 * cam.orthographicSize / height;
  t.SetLocalScale({unit, unit, 1});
  t.SetAnchoredPosition(cam.position);
  t.SetLocalEulerZ(0);
}
NW_REGISTER_COMPONENT(Canvas)

void CanvasGroup::Reflect(Reflector& r) {
  r.Field("alpha", alpha);
  r.Field("interactable", interactable);
  r.Field("blocksRaycasts", blocksRaycasts);
}
NW_REGISTER_COMPONENT(CanvasGroup)

void Graphic::Reflect(Reflector& r) {
  r.Field("color", color);
  r.Field("raycastTarget", raycastTarget);
}

// An object without a UI rectangle counts as a unit square centred on its origin, so its scale
// alone sets the drawn size.
Rect Graphic::LocalRect() const {
  const Transform& t = transform();
  if (t.isRect()) return t.rect();
  return {-0.5f, -0.5f, 1, 1};
}

void Image::Reflect(Reflector& r) {
  // Brings in color and raycastTarget; an override that left this call out would lose both.
  Graphic::Reflect(r);
  r.Field("sprite", sprite);
  r.Enum("fillMethod", fillMethod,
         {{"None", Fill::None}, {"Horizontal", Fill::Horizontal}, {"Vertical", Fill::Vertical}});
  r.Field("fillAmount", fillAmount);
  r.Field("preserveAspect", preserveAspect);
}

namespace {
Vec2 Mix(const Quad& q, float u, float v) {
  // Bilinear point of the quad: u along bottom-left -> bottom-right, v bottom -> top.
  Vec2 bottom = Lerp(q[0], q[3], u), top = Lerp(q[1], q[2], u);
  return Lerp(bottom, top, v);
}
// Here r is in fractions of q, with (0, 0) at the bottom left. The corners come out in Quad's
// order, which callers rely on when they measure edges by index.
Quad SubQuad(const Quad& q, const Rect& r) {
  return {Mix(q, r.xMin(), r.yMin()), Mix(q, r.xMin(), r.yMax()), Mix(q, r.xMax(), r.yMax()),
          Mix(q, r.xMax(), r.yMin())};
}
}  // namespace

// The fill cuts the quad and the picture coordinates alike, so a partly filled picture is cropped,
// not squeezed. A vertical fill of 0.25 keeps the bottom quarter of the quad and gives uv y 0.75,
// height 0.25.
void Image::Draw(IRenderer& r, const Quad& q, Color tint, const Rect* clip) {
  Rect part{0, 0, 1, 1};
  float fill = std::clamp(fillAmount, 0.0f, 1.0f);
  if (fillMethod == Fill::Horizontal) part.width = fill;
  if (fillMethod == Fill::Vertical) part.height = fill;
  if (part.width <= 0 || part.height <= 0) return;
  Quad drawn = SubQuad(q, part);
  if (sprite.empty()) {
    r.DrawSolid(drawn, tint, clip);
    return;
  }
  // Shrinks one side so the picture keeps its proportions: a 200 by 100 picture in a square quad
  // has pic 2 and box 1, so fit.height is 0.5 and fit.y 0.25. The box is measured on the full quad
  // q, not on the filled part; otherwise the picture's proportions would change with fillAmount.
  if (preserveAspect) {
    Vec2 size = r.PictureSize(sprite.name);
    float qw = (q[3] - q[0]).Length(), qh = (q[1] - q[0]).Length();
    // A missing picture reports size 0,0, and a collapsed quad has no proportions; both skip the
    // fit, which would divide by zero.
    if (size.x > 0 && size.y > 0 && qw > 0 && qh > 0) {
      float pic = size.x / size.y, box = qw / qh;
      Rect fit{0, 0, 1, 1};
      if (pic > box) {
        fit.height = box / pic;
        fit.y = (1 - fit.height) / 2;
      } else {
        fit.width = pic / box;
        fit.x = (1 - fit.width) / 2;
      }
      drawn = SubQuad(drawn, fit);
    }
  }
  // Picture coordinates run top-down, so a vertical fill keeps the picture's bottom part.
  Rect uv{part.x, 1 - part.yMax(), part.width, part.height};
  r.DrawPicture(sprite.name, drawn, tint, false, clip, uv);
}
NW_REGISTER_COMPONENT(Image)

void SpriteRenderer::Reflect(Reflector& r) {
  Graphic::Reflect(r);
  r.Field("sprite", sprite);
  r.Field("flipX", flipX);
  r.Field("sortingOrder", sortingOrder);
  r.Field("size", size);
  r.Field("pivot", pivot);
}

// Both sides of size must be positive to count; otherwise the picture decides, 200 by 150 giving 2
// by 1.5 units, and 1 by 1 is used when there is no renderer, sprite or known picture. The pivot
// shifts the rectangle around the origin: size 2 by 3 with pivot (0.5, 0) starts at (-1, 0).
Rect SpriteRenderer::LocalRect() const {
  Vec2 s = size;
  if (s.x <= 0 || s.y <= 0) {
    World* w = owner_world();
    IRenderer* r = w ? w->renderer() : nullptr;
    Vec2 px = r && !sprite.empty() ? r->PictureSize(sprite.name) : Vec2{};
    s = px.x > 0 ? px / 100.0f : Vec2{1, 1};
  }
  return {-s.x * pivot.x, -s.y * pivot.y, s.x, s.y};
}

World* SpriteRenderer::owner_world() const {
  return gameObject().world();
}

void SpriteRenderer::Draw(IRenderer& r, const Quad& q, Color tint, const Rect* clip) {
  if (sprite.empty()) {
    r.DrawSolid(q, tint, clip);
    return;
  }
  r.DrawPicture(sprite.name, q, tint, flipX, clip, {0, 0, 1, 1});
}
NW_REGISTER_COMPONENT(SpriteRenderer)

void Text::Reflect(Reflector& r) {
  Graphic::Reflect(r);
  r.Field("text", text);
  r.Field("fontSize", fontSize);
  r.Enum("alignment", alignment,
         {{"UpperLeft", TextAnchor::UpperLeft},
          {"UpperCenter", TextAnchor::UpperCenter},
          {"UpperRight", TextAnchor::UpperRight},
          {"MiddleLeft", TextAnchor::MiddleLeft},
          {"MiddleCenter", TextAnchor::MiddleCenter},
          {"MiddleRight", TextAnchor::MiddleRight},
          {"LowerLeft", TextAnchor::LowerLeft},
          {"LowerCenter", TextAnchor::LowerCenter},
          {"LowerRight", TextAnchor::LowerRight}});
  r.Field("bold", bold);
  r.Field("richText", richText);
  r.Field("wrap", wrap);
  r.Field("lineSpacing", lineSpacing);
}

void Text::Draw(IRenderer& r, const Quad& q, Color tint, const Rect* clip) {
  if (text.empty() || visibleChars == 0) return;
  Rect local = LocalRect();
  // The quad's left edge in pixels over the rectangle's height in units: 40 units shown over 80
  // pixels give 2, so a fontSize of 14 is drawn at 28. Canvas scale and camera zoom are both
  // included this way.
  float pxPerUnit = local.height > 0 ? (q[1] - q[0]).Length() / local.height : 1;
  TextDraw t;
  t.text = text;
  t.rect = q;
  t.fontPx = fontSize * pxPerUnit;
  t.color = tint;
  t.alignment = alignment;
  t.rich = richText;
  t.bold = bold;
  t.visibleChars = visibleChars;
  t.lineSpacing = lineSpacing;
  t.wrap = wrap;
  r.DrawText(t, clip);
}
NW_REGISTER_COMPONENT(Text)
NW_REGISTER_COMPONENT(RectMask2D)

// Draw order ---------------------------------------------------------------------------------

namespace {

struct Walk {
  std::vector<DrawItem>& out;
  int layer;
};

// The result is axis aligned, so a rotated mask clips to the box around it: a 2 by 2 square turned
// by 45 degrees gives about 2.83 by 2.83.
Rect WorldAabb(const Affine& m, const Rect& r) {
  Vec2 p[4] = {m.Apply({r.xMin(), r.yMin()}), m.Apply({r.xMin(), r.yMax()}),
               m.Apply({r.xMax(), r.yMax()}), m.Apply({r.xMax(), r.yMin()})};
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (auto& v : p) {
    x0 = std::min(x0, v.x);
    x1 = std::max(x1, v.x);
    y0 = std::min(y0, v.y);
    y1 = std::max(y1, v.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// Rectangles that don't meet give a size of zero, never a negative one: x ranges 0 to 10 and 20 to
// 30 yield x0 20 and width 0.
Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// What the draw walk needs to know of a component's type. It is found with dynamic_cast once per
// type and kept: a cast walks the class chain comparing type names, and the walk would otherwise
// make several of them for every component of the scene on every frame. Keyed by the type's
// type_info; a type with two such objects only gets two entries.
struct DrawRole {
  bool graphic = false, group = false, mask = false, sprite = false;
};

// The map is per thread, so it needs no lock. The returned reference survives later insertions,
// since unordered_map does not move its elements when it grows.
const DrawRole& RoleOf(Component& c) {
  static thread_local std::unordered_map<const std::type_info*, DrawRole> roles;
  const std::type_info* type = &typeid(c);
  auto it = roles.find(type);
  if (it == roles.end()) {
    DrawRole role;
    role.graphic = dynamic_cast<Graphic*>(&c) != nullptr;
    role.group = dynamic_cast<CanvasGroup*>(&c) != nullptr;
    role.mask = dynamic_cast<RectMask2D*>(&c) != nullptr;
    role.sprite = dynamic_cast<SpriteRenderer*>(&c) != nullptr;
    it = roles.emplace(type, role).first;
  }
  return it->second;
}

// The inherited state is passed by value, so what one object changes reaches its own subtree but
// not its siblings. Nested groups of alpha 0.5 give 0.25, while blocked and interactable can only
// become stricter on the way down. An inactive object ends the walk for its whole subtree.
void Traverse(GameObject* g, const Affine& parent, float alpha, bool hasClip, Rect clip,
              bool blocked, bool interactable, Walk& w) {
  if (!g->activeInHierarchy()) return;
  Affine m = parent * g->transform().LocalMatrix();
  RectMask2D* mask = nullptr;
  bool anyGraphic = false;
  // Groups are read in a pass of their own, before any graphic is emitted, so a group also affects
  // graphics on its own object wherever it stands among the components.
  for (auto& c : g->components()) {
    const DrawRole& role = RoleOf(*c);
    anyGraphic = anyGraphic || role.graphic;
    if (role.mask && !mask) mask = static_cast<RectMask2D*>(c.get());
    if (!role.group) continue;
    auto* cg = static_cast<CanvasGroup*>(c.get());
    if (!cg->enabled()) continue;
    alpha *= cg->alpha;
    if (!cg->blocksRaycasts) blocked = true;
    if (!cg->interactable) interactable = false;
  }
  if (anyGraphic) {
    for (auto& c : g->components()) {
      if (!RoleOf(*c).graphic) continue;
      auto* gr = static_cast<Graphic*>(c.get());
      if (gr->enabled() && gr->IsAlive())
        w.out.push_back({gr, m, alpha, hasClip, clip, blocked, interactable, w.layer});
    }
  }
  // Applied after the object's own graphics were emitted, so a mask clips its descendants but not
  // itself. Nested masks narrow the clip to their overlap.
  if (mask && mask->enabled()) {
    Rect r = WorldAabb(m, g->transform().isRect() ? g->transform().rect() : Rect{});
    clip = hasClip ? Intersect(clip, r) : r;
    hasClip = true;
  }
  for (auto& ch : g->children())
    Traverse(ch.get(), m, alpha, hasClip, clip, blocked, interactable, w);
}

// Graphics other than sprites count as 0, so a sprite with a negative order is drawn behind a
// world canvas and one with a positive order in front.
int SortKey(const DrawItem& d) {
  if (RoleOf(*d.graphic).sprite) return static_cast<SpriteRenderer*>(d.graphic)->sortingOrder;
  return 0;
}

}  // namespace

void CollectDrawItems(World& world, std::vector<DrawItem>& out) {
  out.clear();
  std::vector<std::pair<int, GameObject*>> canvases;
  for (auto& r : world.roots()) {
    auto* canvas = r->GetComponent<Canvas>();
    if (canvas && canvas->enabled() && canvas->renderMode == Canvas::Mode::Screen) {
      canvases.emplace_back(canvas->sortingOrder, r.get());
      continue;
    }
    Walk w{out, 0};
    Traverse(r.get(), Affine{}, 1, false, {}, false, true, w);
  }
  // Must run before the canvases are walked: it sorts the whole list, and their items would get
  // mixed in with the world's. Being stable, it keeps hierarchy order between equal keys.
  std::stable_sort(out.begin(), out.end(),
                   [](const DrawItem& a, const DrawItem& b) { return SortKey(a) < SortKey(b); });
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](auto& a, auto& b) { return a.first < b.first; });
  int layer = 1;
  for (auto& [order, root] : canvases) {
    Walk w{out, layer++};
    Traverse(root, Affine{}, 1, false, {}, false, true, w);
  }
}

// Uses the matrix stored at collection, so later movement of the object is not seen, and the
// graphic must still exist.
std::array<Vec2, 4> WorldQuad(const DrawItem& item) {
  Rect r = item.graphic->LocalRect();
  const Affine& m = item.matrix;
  return {m.Apply({r.xMin(), r.yMin()}), m.Apply({r.xMin(), r.yMax()}),
          m.Apply({r.xMax(), r.yMax()}), m.Apply({r.xMax(), r.yMin()})};
}

// The list is static so that its storage is reused from frame to frame. Items are drawn in list
// order, later ones over earlier ones.
void RenderWorld(World& world, IRenderer& renderer) {
  static thread_local std::vector<DrawItem> items;
  CollectDrawItems(world, items);
  const Camera& cam = world.camera();
  renderer.BeginFrame(cam.background);
  for (auto& it : items) {
    Color tint = it.graphic->color * it.graphic->stateTint;
    tint.a *= it.alpha;
    if (tint.a <= 0.001f) continue;
    auto wq = WorldQuad(it);
    Quad q = {cam.WorldToScreen(wq[0]), cam.WorldToScreen(wq[1]), cam.WorldToScreen(wq[2]),
              cam.WorldToScreen(wq[3])};
    Rect clipPx;
    if (it.hasClip) {
      // World y runs up and screen y down, so the clip's top left corner on screen comes from xMin
      // and yMax.
      Vec2 a = cam.WorldToScreen({it.clip.xMin(), it.clip.yMax()});
      Vec2 b = cam.WorldToScreen({it.clip.xMax(), it.clip.yMin()});
      clipPx = {a.x, a.y, b.x - a.x, b.y - a.y};  // screen rectangle, top-left origin
    }
    // The clip pointer refers to a local of this pass, so it is valid only during the call.
    it.graphic->Draw(renderer, q, tint, it.hasClip ? &clipPx : nullptr);
  }
  renderer.EndFrame();
}

}  // namespace nw

namespace nw {
// With richText off, tags are shown as ordinary text and therefore counted. The count is of
// decoded characters, not bytes.
int Text::VisibleLength() const {
  if (!richText) return static_cast<int>(text::DecodeUtf8(text).size());
  return text::VisibleLength(text);
}
}  // namespace nw

namespace nw {

GameObject* FindTapTarget(World& world, const std::string& path) {
  return path.find('/') != std::string::npos ? world.FindByPath(path) : world.Find(path);
}

// A null object is accepted, so a failed lookup can be passed straight in. The output stays
// untouched for a null or inactive object but is written even when the centre is off the screen;
// points exactly on the border count as visible.
bool ScreenCenter(World& world, GameObject* go, Vec2& out) {
  if (!go || !go->activeInHierarchy()) return false;
  Affine m = go->transform().WorldMatrix();
  Rect r;
  if (auto* g = go->GetComponent<Graphic>())
    r = g->LocalRect();
  else if (go->transform().isRect())
    r = go->transform().rect();
  out = world.camera().WorldToScreen(m.Apply(r.center()));
  return out.x >= 0 && out.y >= 0 && out.x <= world.screenWidth() && out.y <= world.screenHeight();
}

}  // namespace nw
