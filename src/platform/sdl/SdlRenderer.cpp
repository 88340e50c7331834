#include "platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/services/Log.h"

namespace nw {

namespace {

SDL_Color Bytes(Color c) {
  auto b = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

constexpr float kNearScreens = 0.5f;    // how far off the screen a picture is kept in memory
constexpr float kNearSharpness = 0.5f;  // of its size on the screen, for a picture off it

void SetDrawColor(SDL_Renderer* r, Color c) {
  SDL_Color b = Bytes(c);
  SDL_SetRenderDrawColor(r, b.r, b.g, b.b, 255);
}

// SDL's software renderer cuts the fractions off a copy's or a fill's position and its size
// apart, so the far edge could land a pixel short: a picture over the screen's bottom edge lost
// the last row, and two things meeting at a fraction left a gap. Each edge goes to a whole pixel
// instead, as a GPU draws it (a pixel is covered when its centre is inside); false when nothing
// is left.
bool OnWholePixels(SDL_FRect& r) {
  auto edge = [](float v) { return std::ceil(v - 0.5f); };
  const float x0 = edge(r.x), y0 = edge(r.y), x1 = edge(r.x + r.w), y1 = edge(r.y + r.h);
  r = {x0, y0, x1 - x0, y1 - y0};
  return r.w > 0 && r.h > 0;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::string contentDir, std::string iconDir)
    : renderer_(renderer),
      pictures_(renderer, std::move(contentDir), std::move(iconDir), stats_),
      text_(renderer, stats_),
      scaled_(renderer) {
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SdlRenderer::~SdlRenderer() {
  if (screen_) SDL_DestroyTexture(screen_);
}

void SdlRenderer::SetViewport(const SDL_Rect& area, Color bars) {
  hasViewport_ = true;
  viewport_ = area;
  bars_ = bars;
}

bool SdlRenderer::ViewportIsWhole() const {
  return !hasViewport_ ||
         (viewport_.x == 0 && viewport_.y == 0 && viewport_.w == outW_ && viewport_.h == outH_);
}

void SdlRenderer::ReadOutputSize() {
  SDL_GetRendererOutputSize(renderer_, &outW_, &outH_);
  pictures_.SetScreenLonger(std::max(outW_, outH_));
}

bool SdlRenderer::DrawIntoScreen() {
  const int w = outW_, h = outH_;
  if (software_) {
    if (w != screenW_ || h != screenH_) screenWhole_ = false;
    screenW_ = w;
    screenH_ = h;
    return true;
  }
  if (screen_ && (w != screenW_ || h != screenH_)) {
    SDL_DestroyTexture(screen_);
    screen_ = nullptr;
  }
  if (!screen_ && w > 0 && h > 0) {
    screen_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!screen_) {
      LogWarning(std::string("frames are drawn whole: no target texture (") + SDL_GetError() + ")");
      keepFrames_ = false;
      return false;
    }
    SDL_SetTextureBlendMode(screen_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(screen_, SDL_ScaleModeNearest);
    screenW_ = w;
    screenH_ = h;
    screenWhole_ = false;
  }
  return screen_ && SDL_SetRenderTarget(renderer_, screen_) == 0;
}

void SdlRenderer::BeginFrame(Color clear) {
  ++frame_;
  ReadOutputSize();
  pictures_.Upload(frame_);
  intoScreen_ = keepFrames_ && !(firstStraight_ && frame_ == 1) && DrawIntoScreen();
  redrawn_.clear();
  SDL_RenderSetClipRect(renderer_, nullptr);
  clipOn_ = false;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  if (hasViewport_ && !ViewportIsWhole()) {
    // Clearing ignores the viewport, so the bars are the clear and the game area is filled.
    SDL_RenderSetViewport(renderer_, nullptr);
    SetDrawColor(renderer_, bars_);
    SDL_RenderClear(renderer_);
    SDL_RenderSetViewport(renderer_, &viewport_);
    SetDrawColor(renderer_, clear);
    SDL_RenderFillRect(renderer_, nullptr);
  } else {
    SetDrawColor(renderer_, clear);
    SDL_RenderClear(renderer_);
  }
  // Plain quads take the draw blend mode.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Pictures finished meanwhile are not taken up here: they wait for a whole frame, which the
// window draws when any came (TakeUpPictures).
bool SdlRenderer::BeginFrameIn(Color clear, const std::vector<Rect>& areas) {
  if (!keepFrames_ || (!screen_ && !software_) || !screenWhole_) return false;
  ReadOutputSize();
  if (outW_ != screenW_ || outH_ != screenH_ || !DrawIntoScreen()) return false;
  ++frame_;
  intoScreen_ = true;
  if (hasViewport_) SDL_RenderSetViewport(renderer_, &viewport_);
  SDL_RenderSetClipRect(renderer_, nullptr);
  clipOn_ = false;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SetDrawColor(renderer_, clear);
  redrawn_.clear();
  const int dx = hasViewport_ ? viewport_.x : 0, dy = hasViewport_ ? viewport_.y : 0;
  for (const Rect& area : areas) {
    const SDL_FRect fill{area.x, area.y, area.width, area.height};
    SDL_RenderFillRectF(renderer_, &fill);
    const int x0 = static_cast<int>(std::floor(area.x)), y0 = static_cast<int>(std::floor(area.y));
    const int x1 = static_cast<int>(std::ceil(area.x + area.width));
    const int y1 = static_cast<int>(std::ceil(area.y + area.height));
    SDL_Rect on{x0 + dx, y0 + dy, x1 - x0, y1 - y0};
    const SDL_Rect output{0, 0, outW_, outH_};
    if (SDL_IntersectRect(&on, &output, &on)) redrawn_.push_back(on);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  return true;
}

bool SdlRenderer::ApplyClip(const Rect* clip) {
  if (!clip) {
    if (clipOn_) SDL_RenderSetClipRect(renderer_, nullptr);
    clipOn_ = false;
    return true;
  }
  int x0 = static_cast<int>(std::lround(clip->x)), y0 = static_cast<int>(std::lround(clip->y));
  int x1 = static_cast<int>(std::lround(clip->x + clip->width));
  int y1 = static_cast<int>(std::lround(clip->y + clip->height));
  if (x1 <= x0 || y1 <= y0) return false;
  SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
  if (!clipOn_ || !SDL_RectEquals(&r, &clip_)) SDL_RenderSetClipRect(renderer_, &r);
  clipOn_ = true;
  clip_ = r;
  return true;
}

void SdlRenderer::DrawQuad(SDL_Texture* texture, const std::string* picture, const Quad& q,
                           Color tint, const float (*uv)[2]) {
  SDL_Color c = Bytes(tint);
  // Almost everything drawn is a rectangle, perhaps turned or mirrored: draw it as a copy. SDL's
  // software triangle filler leaves holes in large triangles, and copies are cheaper anyway.
  const Vec2 across = q[3] - q[0], up = q[1] - q[0];
  const float w = across.Length(), h = up.Length();
  const bool rectangle =
      w > 0 && h > 0 && std::fabs(across.x * up.x + across.y * up.y) <= 1e-4f * w * h;
  if (rectangle) {
    const Vec2 centre = (q[0] + q[2]) * 0.5f;
    SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
    const double angle = std::atan2(across.y, across.x) * 180.0 / M_PI;  // clockwise on screen
    // On screen y runs down, so an upright rectangle has "up" turning clockwise from "across".
    const bool mirrored = across.x * up.y - across.y * up.x > 0;
    if (!texture) {
      if (std::fabs(angle) < 1e-3 && !mirrored) {
        if (software_ && !OnWholePixels(dst)) return;
        if (into_ && !hasViewport_) {
          FillSolid(dst, c);
          return;
        }
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        // An opaque backdrop over the whole output is a clear, which the drivers do without a
        // shader (the first frame of a scene is often only that).
        if (c.a == 255 && !clipOn_ && ViewportIsWhole() && dst.x <= 0 && dst.y <= 0 &&
            dst.x + dst.w >= static_cast<float>(outW_) &&
            dst.y + dst.h >= static_cast<float>(outH_))
          SDL_RenderClear(renderer_);
        else
          SDL_RenderFillRectF(renderer_, &dst);
        return;
      }
    } else {
      int tw = 0, th = 0;
      SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
      const float u0 = uv[0][0], u1 = uv[3][0], v0 = uv[1][1], v1 = uv[0][1];
      const float left = std::min(u0, u1), top = std::min(v0, v1);
      const SDL_Rect src{static_cast<int>(std::lround(left * tw)),
                         static_cast<int>(std::lround(top * th)),
                         static_cast<int>(std::lround(std::fabs(u1 - u0) * tw)),
                         static_cast<int>(std::lround(std::fabs(v1 - v0) * th))};
      int flip = SDL_FLIP_NONE;
      if (u0 > u1) flip |= SDL_FLIP_HORIZONTAL;
      if ((v0 > v1) != mirrored) flip |= SDL_FLIP_VERTICAL;
      SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(texture, c.a);
      const bool upright = flip == SDL_FLIP_NONE && std::fabs(angle) < 1e-3;
      SDL_Rect cutSrc = src;
      SDL_FRect cutDst = dst;
      if (software_ && upright && !CutToTarget(cutSrc, cutDst)) return;
      if (software_ && !OnWholePixels(cutDst)) return;
      // SDL draws an unturned, unmirrored copy as a plain one only at an angle of exactly 0.
      if (software_ && oneFrame_ && picture && flip == SDL_FLIP_NONE && angle == 0 &&
          DrawScaledCopy(*picture, texture, cutSrc, cutDst, c))
        return;
      SDL_RenderCopyExF(renderer_, texture, &cutSrc, &cutDst, angle, nullptr,
                        static_cast<SDL_RendererFlip>(flip));
      return;
    }
  }
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {{q[i].x, q[i].y}, c, {uv ? uv[i][0] : 0, uv ? uv[i][1] : 0}};
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, texture, v, 4, kIndices, 6);
}

// The copy goes where SDL's software renderer puts it, cut as SDL cuts it: a copy reaching past
// the surface is scaled whole into a scratch surface whose visible part is blended; one inside
// the surface but crossing the clip is scaled from the part of the texture SDL works out (in
// doubles, rounded) for the part of the clip it covers.
bool SdlRenderer::DrawScaledCopy(const std::string& picture, SDL_Texture* texture,
                                 const SDL_Rect& src, const SDL_FRect& dst, SDL_Color tint) {
  // SDL cuts the fractions off.
  const SDL_Rect to{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                    static_cast<int>(dst.h)};
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  if (!into_ || hasViewport_ || to.w <= 0 || to.h <= 0 || src.w <= 0 || src.h <= 0 ||
      (to.w == src.w && to.h == src.h) || SDL_GetTextureBlendMode(texture, &mode) != 0 ||
      mode != SDL_BLENDMODE_BLEND)
    return false;
  SDL_Rect bounds{0, 0, into_->w, into_->h};
  if (clipOn_ && !SDL_IntersectRect(&bounds, &clip_, &bounds)) return true;
  if (to.x < 0 || to.y < 0 || to.x + to.w > into_->w || to.y + to.h > into_->h) {
    SDL_Rect shown{};
    if (!SDL_IntersectRect(&to, &bounds, &shown)) return true;
    SDL_Surface* copy = scaled_.Get(picture, texture, src, to.w, to.h, frame_);
    if (!copy) return false;
    SDL_RenderFlush(renderer_);  // what was drawn before lies below
    BlendCopy(copy, {shown.x - to.x, shown.y - to.y, shown.w, shown.h}, into_, {shown.x, shown.y},
              tint);
    return true;
  }
  int tw = 0, th = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  const double sw = static_cast<double>(to.w) / src.w, sh = static_cast<double>(to.h) / src.h;
  double sx0 = src.x, sy0 = src.y, sx1 = sx0 + src.w, sy1 = sy0 + src.h;
  double dx0 = to.x, dy0 = to.y, dx1 = dx0 + to.w, dy1 = dy0 + to.h;
  if (sx0 < 0) dx0 -= sx0 * sw, sx0 = 0;
  if (sx1 > tw) dx1 -= (sx1 - tw) * sw, sx1 = tw;
  if (sy0 < 0) dy0 -= sy0 * sh, sy0 = 0;
  if (sy1 > th) dy1 -= (sy1 - th) * sh, sy1 = th;
  dx0 -= bounds.x, dx1 -= bounds.x, dy0 -= bounds.y, dy1 -= bounds.y;
  if (dx0 < 0) sx0 -= dx0 / sw, dx0 = 0;
  if (dx1 > bounds.w) sx1 -= (dx1 - bounds.w) / sw, dx1 = bounds.w;
  if (dy0 < 0) sy0 -= dy0 / sh, dy0 = 0;
  if (dy1 > bounds.h) sy1 -= (dy1 - bounds.h) / sh, dy1 = bounds.h;
  dx0 += bounds.x, dx1 += bounds.x, dy0 += bounds.y, dy1 += bounds.y;
  auto round = [](double v) { return static_cast<int>(std::round(v)); };
  SDL_Rect part{round(sx0), round(sy0), round(sx1 - sx0), round(sy1 - sy0)};
  SDL_Rect at{round(dx0), round(dy0), round(dx1 - dx0), round(dy1 - dy0)};
  const SDL_Rect texels{0, 0, tw, th};
  SDL_IntersectRect(&texels, &part, &part);
  SDL_IntersectRect(&bounds, &at, &at);
  if (at.w <= 0 || at.h <= 0 || part.w <= 0 || part.h <= 0) return true;
  SDL_Surface* copy = scaled_.Get(picture, texture, part, at.w, at.h, frame_);
  if (!copy) return false;
  SDL_RenderFlush(renderer_);  // what was drawn before lies below
  BlendCopy(copy, {0, 0, at.w, at.h}, into_, {at.x, at.y}, tint);
  return true;
}

// Where SDL's software renderer fills (the fractions cut off, at least a pixel), by the same
// arithmetic.
void SdlRenderer::FillSolid(const SDL_FRect& dst, SDL_Color color) {
  SDL_Rect rect{static_cast<int>(dst.x), static_cast<int>(dst.y),
                std::max(static_cast<int>(dst.w), 1), std::max(static_cast<int>(dst.h), 1)};
  SDL_Rect bounds{0, 0, into_->w, into_->h};
  if (clipOn_ && !SDL_IntersectRect(&bounds, &clip_, &bounds)) return;
  if (!SDL_IntersectRect(&rect, &bounds, &rect)) return;
  SDL_RenderFlush(renderer_);
  BlendFill(into_, rect, color);
}

bool SdlRenderer::OnTarget(const Quad& q, const Rect* clip, float margin) const {
  const float outW = static_cast<float>(hasViewport_ ? viewport_.w : outW_);
  const float outH = static_cast<float>(hasViewport_ ? viewport_.h : outH_);
  const float mx = outW * margin, my = outH * margin;
  float x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
  for (const Vec2& p : q) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  if (clip) {
    x0 = std::max(x0, clip->x - mx), x1 = std::min(x1, clip->x + clip->width + mx);
    y0 = std::max(y0, clip->y - my), y1 = std::min(y1, clip->y + clip->height + my);
  }
  return x1 > -mx && y1 > -my && x0 < outW + mx && y0 < outH + my && x1 > x0 && y1 > y0;
}

// SDL's software renderer scales a copy that reaches past the target into a scratch surface of
// the copy's whole size first (a zoomed picture: tens of megabytes, each frame). So such a copy
// is cut to its visible part first, on whole texels, keeping every texel where it was.
bool SdlRenderer::CutToTarget(SDL_Rect& src, SDL_FRect& dst) const {
  const int outW = hasViewport_ ? viewport_.w : outW_, outH = hasViewport_ ? viewport_.h : outH_;
  float x0 = 0, y0 = 0, x1 = static_cast<float>(outW), y1 = static_cast<float>(outH);
  if (clipOn_) {
    x0 = std::max(x0, static_cast<float>(clip_.x));
    y0 = std::max(y0, static_cast<float>(clip_.y));
    x1 = std::min(x1, static_cast<float>(clip_.x + clip_.w));
    y1 = std::min(y1, static_cast<float>(clip_.y + clip_.h));
  }
  if (dst.x >= x0 && dst.y >= y0 && dst.x + dst.w <= x1 && dst.y + dst.h <= y1) return true;
  if (dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0) return false;
  // One axis: the texels [t0, t1) of `from` that cover the visible span, and where they land.
  auto cut = [](int& from, int& texels, float& at, float& size, float lo, float hi) {
    const float perPixel = static_cast<float>(texels) / size;
    const float a = std::max(at, lo), b = std::min(at + size, hi);
    if (b <= a) return false;
    const int t0 = std::clamp(static_cast<int>(std::floor((a - at) * perPixel)), 0, texels);
    const int t1 = std::clamp(static_cast<int>(std::ceil((b - at) * perPixel)), t0, texels);
    if (t1 <= t0) return false;
    at += static_cast<float>(t0) / perPixel;
    size = static_cast<float>(t1 - t0) / perPixel;
    from += t0;
    texels = t1 - t0;
    return true;
  };
  return cut(src.x, src.w, dst.x, dst.w, x0, x1) && cut(src.y, src.h, dst.y, dst.h, y0, y1);
}

float SdlRenderer::DrawScale(const std::string& picture, const Quad& q, Rect uv) {
  Vec2 natural = pictures_.Size(picture);
  if (natural.x <= 0 || natural.y <= 0 || uv.width <= 0 || uv.height <= 0) return 0;
  float w = (q[3] - q[0]).Length(), h = (q[1] - q[0]).Length();
  if (w <= 0 && h <= 0) return 0;
  // The whole picture's size on screen, of which `uv` is the part shown.
  return std::max(w / (natural.x * uv.width), h / (natural.y * uv.height));
}

// A picture far off the screen does not hold the frame back (see DrawPicture).
bool SdlRenderer::PreparePicture(const std::string& picture, const Quad& q, Rect uv) {
  if (outW_ <= 0 || outH_ <= 0) ReadOutputSize();  // before the first frame
  const float scale = DrawScale(picture, q, uv);
  return scale <= 0 || !OnTarget(q, nullptr, kNearScreens) || pictures_.Prepare(picture, scale);
}

void SdlRenderer::DrawPicture(const std::string& picture, const Quad& q, Color tint, bool flipX,
                              const Rect* clip, Rect uv) {
  const float scale = DrawScale(picture, q, uv);
  if (scale <= 0) return;
  // A single frame rasterises nothing it does not show. The window keeps pictures up to half a
  // screen off it too (see below), so a drag or a zoom brings them in at once; one further off
  // only gets a quick small raster, to stand in while its sharp one is made when it comes near.
  if (!OnTarget(q, clip, oneFrame_ ? 0 : kNearScreens)) {
    if (!oneFrame_) pictures_.KeepSmall(picture, scale, frame_);
    return;
  }
  if (collecting_) {
    collected_.emplace_back(picture, scale);
    return;
  }
  // Near the screen but not on it, a picture is kept at a lower sharpness, a fraction of the
  // memory: a zoom out shrinks it as it comes on, and a drag brings the sharp one a few frames
  // after it is on. There is nothing of it to draw yet.
  if (!oneFrame_ && !OnTarget(q, clip, 0)) {
    pictures_.Texture(picture, scale * kNearSharpness, frame_);
    return;
  }
  SDL_Texture* tex = pictures_.Texture(picture, scale, frame_);
  if (!tex || !ApplyClip(clip)) return;
  float u0 = uv.x, u1 = uv.x + uv.width, v0 = uv.y, v1 = uv.y + uv.height;
  if (flipX) std::swap(u0, u1);
  // Corners bottom-left, top-left, top-right, bottom-right; picture rows run top-down.
  const float coords[4][2] = {{u0, v1}, {u0, v0}, {u1, v0}, {u1, v1}};
  DrawQuad(tex, &picture, q, tint, coords);
}

void SdlRenderer::DrawSolid(const Quad& q, Color color, const Rect* clip) {
  if (collecting_ || !ApplyClip(clip)) return;
  DrawQuad(nullptr, nullptr, q, color, nullptr);
}

void SdlRenderer::DrawText(const TextDraw& text, const Rect* clip) {
  if (collecting_ || !ApplyClip(clip)) return;
  text_.Draw(text, unitPx_, frame_);
}

void SdlRenderer::EndFrame() {
  ApplyClip(nullptr);
  if (intoScreen_) {
    screenWhole_ = true;
    intoScreen_ = false;
    ShowKept();
  }
  pictures_.Trim(frame_);
  text_.Trim(frame_);
}

bool SdlRenderer::ShowKept() {
  if (!keepFrames_ || (!screen_ && !software_) || !screenWhole_) return false;
  if (software_) return true;  // the output is the kept frame
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  clipOn_ = false;
  SDL_RenderCopy(renderer_, screen_, nullptr, nullptr);
  return true;
}

void SdlRenderer::Present() {
  SDL_Window* window = SDL_RenderGetWindow(renderer_);
  if (software_ && window && !redrawn_.empty()) {
    SDL_RenderFlush(renderer_);
    if (SDL_UpdateWindowSurfaceRects(window, redrawn_.data(), static_cast<int>(redrawn_.size())) ==
        0)
      return;
  }
  SDL_RenderPresent(renderer_);
}

Vec2 SdlRenderer::PictureSize(const std::string& picture) {
  return pictures_.Size(picture);
}

}  // namespace nw
