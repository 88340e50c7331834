// Drawing components (sprites, images, texts), canvases, transparency groups and masks.
#pragma once
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/ui/Renderer.h"

namespace nw {

class Camera;

// Root of a UI tree. A screen canvas is 375 units wide with its height following the screen,
// origin at its centre, drawn over the world; a world canvas lives among the sprites.
class Canvas : public Component {
  NW_COMPONENT_BODY(Canvas)
 public:
  enum class Mode { Screen, World };
  Mode renderMode = Mode::Screen;
  int sortingOrder = 0;
  float referenceWidth = 375;
  void Reflect(Reflector& r) override;
  // Fits a screen canvas to the camera's screen (called by the world every frame).
  void Layout(const Camera& cam);
  float scaleFactor() const { return scaleFactor_; }  // screen pixels per canvas unit

 private:
  float scaleFactor_ = 1;
};

// Multiplies the alpha of everything below it; can stop taps and disable buttons below it.
class CanvasGroup : public Component {
  NW_COMPONENT_BODY(CanvasGroup)
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  void Reflect(Reflector& r) override;
};

// Anything drawn with a colour that can take taps.
class Graphic : public Component {
 public:
  static constexpr const char* kTypeName = "Graphic";
  Color color = Color::White();
  bool raycastTarget = true;
  Color stateTint = Color::White();  // set by a button that uses this graphic
  void Reflect(Reflector& r) override;
  void SetAlpha(float a) { color.a = a; }
  // The drawn rectangle in the object's own space.
  virtual Rect LocalRect() const;
  virtual void Draw(IRenderer& r, const Quad& q, Color tint, const Rect* clip) = 0;
};

// A UI picture filling its rectangle (a plain colour when it has no picture).
class Image : public Graphic {
  NW_COMPONENT_BODY(Image)
 public:
  enum class Fill { None, Horizontal, Vertical };
  PictureName sprite;
  Fill fillMethod = Fill::None;
  float fillAmount = 1;
  bool preserveAspect = false;
  void Reflect(Reflector& r) override;
  void Draw(IRenderer& r, const Quad& q, Color tint, const Rect* clip) override;
};

// A world sprite; its size is given in world units (or follows the picture at 100 px per unit).
class SpriteRenderer : public Graphic {
  NW_COMPONENT_BODY(SpriteRenderer)
 public:
  SpriteRenderer() { raycastTarget = false; }
  PictureName sprite;
  bool flipX = false;
  int sortingOrder = 0;
  Vec2 size{0, 0};
  // The point of the picture that sits on the object's position, from its bottom left (0, 0) to
  // its top right (1, 1); characters stand on their feet with (0.5, 0).
  Vec2 pivot{0.5f, 0.5f};
  void Reflect(Reflector& r) override;
  Rect LocalRect() const override;
  void Draw(IRenderer& r, const Quad& q, Color tint, const Rect* clip) override;

 private:
  World* owner_world() const;
};

class Text : public Graphic {
  NW_COMPONENT_BODY(Text)
 public:
  Text() { raycastTarget = false; }
  std::string text;
  float fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;
  bool richText = true;
  bool wrap = true;
  float lineSpacing = 1;
  int visibleChars = -1;  // typing reveal; -1 shows everything
  void Reflect(Reflector& r) override;
  // Characters a typing reveal counts (tags excluded).
  int VisibleLength() const;
  void SetText(std::string t) {
    text = std::move(t);
    visibleChars = -1;
  }
  void Draw(IRenderer& r, const Quad& q, Color tint, const Rect* clip) override;
};

// Clips everything below it to its rectangle (scroll views).
class RectMask2D : public Component {
  NW_COMPONENT_BODY(RectMask2D)
};

// One drawable in draw order, with what its ancestors contribute.
struct DrawItem {
  Graphic* graphic;
  Affine matrix;  // world matrix of the graphic's object
  float alpha;    // product of the transparency groups above
  bool hasClip;
  Rect clip;            // world-space clip rectangle (axis aligned)
  bool raycastBlocked;  // a group above stops taps
  bool interactable;    // no group above makes buttons non-interactable
  int layer;            // 0 world, then screen canvases by sorting order
};

// Every active, enabled graphic in draw order: world sprites (by sorting order, then hierarchy),
// then screen canvases (by sorting order, then hierarchy).
void CollectDrawItems(World& world, std::vector<DrawItem>& out);
// World-space quad of a drawable.
std::array<Vec2, 4> WorldQuad(const DrawItem& item);
// Draws the whole world through the renderer.
void RenderWorld(World& world, IRenderer& renderer);

// The object a tap by path means: "A/B/C" is the object at that path from a root, active or not;
// a plain name is the first active object so named.
GameObject* FindTapTarget(World& world, const std::string& path);
// Where a player sees an object: the centre of its graphic's rectangle (else of its own
// rectangle) in screen pixels. False when it is inactive or that centre is off the screen.
bool ScreenCenter(World& world, GameObject* go, Vec2& outPx);

}  // namespace nw
