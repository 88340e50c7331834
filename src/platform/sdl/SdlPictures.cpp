#include "platform/sdl/SdlPictures.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/services/Log.h"

namespace nw {

namespace {

constexpr int kMaxSide = 4096;    // longest side of a rasterised picture
constexpr int kSettleFrames = 3;  // a new size must stay this long before it is rasterised
constexpr int kRastersPerPicture = 3;
constexpr long kUnusedFrames = 600;  // about ten seconds
constexpr const char* kIconPrefix = "icon:";

bool SafeName(const std::string& n) {
  return !n.empty() && n.front() != '/' && n.find("..") == std::string::npos &&
         n.find('\\') == std::string::npos;
}

bool EndsWith(const std::string& s, const char* tail) {
  std::string t = tail;
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

// A length attribute in pixels ("32", "32px", "32.5"); other units do not count.
bool ParseLength(const std::string& v, float& out) {
  char* end = nullptr;
  float f = std::strtof(v.c_str(), &end);
  if (end == v.c_str() || f <= 0) return false;
  std::string unit(end);
  std::erase_if(unit, [](unsigned char c) { return std::isspace(c) != 0; });
  if (!unit.empty() && unit != "px") return false;
  out = f;
  return true;
}

}  // namespace

Vec2 SvgNaturalSize(const std::string& text) {
  // Comments may mention the element, so they go first.
  std::string svg;
  for (size_t at = 0; at < text.size();) {
    size_t open = text.find("<!--", at);
    svg.append(text, at, open == std::string::npos ? std::string::npos : open - at);
    if (open == std::string::npos) break;
    size_t close = text.find("-->", open + 4);
    at = close == std::string::npos ? text.size() : close + 3;
  }
  static const std::regex kOpen(R"(<svg[\s>])");
  std::smatch m;
  if (!std::regex_search(svg, m, kOpen)) return {};
  size_t start = static_cast<size_t>(m.position(0));
  size_t end = svg.find('>', start);
  if (end == std::string::npos) return {};
  std::string tag = svg.substr(start, end - start);
  static const std::regex kAttr(R"(([A-Za-z_:][-A-Za-z0-9_:.]*)\s*=\s*("[^"]*"|'[^']*'))");
  float w = 0, h = 0, vbW = 0, vbH = 0;
  bool hasW = false, hasH = false;
  for (auto it = std::sregex_iterator(tag.begin(), tag.end(), kAttr); it != std::sregex_iterator();
       ++it) {
    std::string key = (*it)[1], value = (*it)[2];
    value = value.substr(1, value.size() - 2);
    if (key == "width") hasW = ParseLength(value, w);
    if (key == "height") hasH = ParseLength(value, h);
    if (key == "viewBox") {
      std::replace(value.begin(), value.end(), ',', ' ');
      std::istringstream s(value);
      float x = 0, y = 0;
      if (!(s >> x >> y >> vbW >> vbH) || vbW <= 0 || vbH <= 0) vbW = vbH = 0;
    }
  }
  if (hasW && hasH) return {w, h};
  if (vbW > 0) {
    if (hasW) return {w, w * vbH / vbW};
    if (hasH) return {h * vbW / vbH, h};
    return {vbW, vbH};
  }
  return {};
}

int RasterBucket(float px) {
  int n = std::max(1, static_cast<int>(std::ceil(px - 1e-3f)));
  int octave = 1;
  while (octave * 2 <= n) octave *= 2;
  int step = std::max(8, octave / 8);
  return (n + step - 1) / step * step;
}

std::string DefaultIconDir() {
  if (const char* e = std::getenv("NW_ICON_DIR"); e && *e) return e;
#ifdef NW_BUILD_DIR
  return std::string(NW_BUILD_DIR) + "/icons";
#else
  std::string dir;
  if (char* base = SDL_GetBasePath()) {
    dir = base;
    SDL_free(base);
  }
  return dir + "icons";
#endif
}

PictureCache::PictureCache(SDL_Renderer* renderer, std::string contentDir, std::string iconDir,
                           RenderStats& stats)
    : renderer_(renderer),
      contentDir_(std::move(contentDir)),
      iconDir_(std::move(iconDir)),
      stats_(stats) {}

PictureCache::~PictureCache() {
  for (auto& [name, p] : pictures_)
    for (auto& r : p.rasters) SDL_DestroyTexture(r.texture);
}

PictureCache::Picture& PictureCache::Lookup(const std::string& name) {
  auto it = pictures_.find(name);
  if (it != pictures_.end()) return it->second;
  Picture& p = pictures_[name];
  if (!Load(name, p)) {
    p = Picture{};
    ++stats_.missing;
  }
  return p;
}

bool PictureCache::Load(const std::string& name, Picture& p) {
  std::string path;
  bool isIcon = name.rfind(kIconPrefix, 0) == 0;
  if (isIcon) {
    std::string icon = name.substr(std::char_traits<char>::length(kIconPrefix));
    if (SafeName(icon) && icon.find('/') == std::string::npos)
      path = iconDir_ + "/" + icon + ".svg";
  } else if (SafeName(name)) {
    std::string base = contentDir_ + "/art/" + name;
    std::error_code ec;
    if (EndsWith(name, ".svg") || EndsWith(name, ".png"))
      path = base;
    else if (std::filesystem::is_regular_file(base + ".svg", ec))
      path = base + ".svg";
    else
      path = base + ".png";
  }
  std::string data;
  if (path.empty() || !ReadFile(path, data)) {
    LogWarning("picture not found: \"" + name + "\"" + (path.empty() ? "" : " (" + path + ")"));
    return false;
  }
  if (EndsWith(path, ".svg")) {
    p.svg = true;
    p.size = SvgNaturalSize(data);
    if (p.size.x <= 0 || p.size.y <= 0) {
      LogWarning("picture has no size (width/height or viewBox): " + path);
      return false;
    }
    p.svgText = std::move(data);
    p.exists = true;
    return true;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
  SDL_Surface* surface = IMG_Load_RW(rw, 1);
  SDL_Texture* tex = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
  if (surface) p.size = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
  SDL_FreeSurface(surface);
  if (!tex) {
    LogWarning("picture cannot be read: " + path + ": " + SDL_GetError());
    return false;
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  ++stats_.rasterised;
  p.rasters.push_back({0, tex, 0});
  p.exists = true;
  return true;
}

Vec2 PictureCache::Size(const std::string& name) {
  Picture& p = Lookup(name);
  return p.exists ? p.size : Vec2{};
}

int PictureCache::SettledFrames(Picture& p, int bucket, long frame) {
  std::erase_if(p.requests, [&](const Request& r) { return r.last < frame - 1; });
  for (auto& r : p.requests) {
    if (r.bucket != bucket) continue;
    r.last = frame;
    return static_cast<int>(frame - r.first + 1);
  }
  p.requests.push_back({bucket, frame, frame});
  return 1;
}

SDL_Texture* PictureCache::Texture(const std::string& name, float scale, long frame) {
  Picture& p = Lookup(name);
  if (!p.exists) return nullptr;
  if (!p.svg) {
    p.rasters.front().lastUsed = frame;
    return p.rasters.front().texture;
  }
  float longer = std::max(p.size.x, p.size.y);
  int bucket = std::min(RasterBucket(longer * scale), kMaxSide);
  int settled = SettledFrames(p, bucket, frame);
  Raster *exact = nullptr, *above = nullptr, *largest = nullptr;
  for (auto& r : p.rasters) {
    if (r.bucket == bucket) exact = &r;
    if (r.bucket > bucket && (!above || r.bucket < above->bucket)) above = &r;
    if (!largest || r.bucket > largest->bucket) largest = &r;
  }
  if (exact) {
    exact->lastUsed = frame;
    return exact->texture;
  }
  // While a picture is being scaled by a tween, a texture of a nearby size stands in; once the
  // size stays put, the picture is rasterised for it.
  if (standIns_ && largest && settled < kSettleFrames) {
    Raster* stand = above ? above : largest;
    stand->lastUsed = frame;
    return stand->texture;
  }
  return Rasterise(name, p, bucket, frame);
}

SDL_Texture* PictureCache::Rasterise(const std::string& name, Picture& p, int bucket, long frame) {
  float s = bucket / std::max(p.size.x, p.size.y);
  int w = std::max(1, static_cast<int>(std::ceil(p.size.x * s - 1e-3f)));
  int h = std::max(1, static_cast<int>(std::ceil(p.size.y * s - 1e-3f)));
  SDL_RWops* rw = SDL_RWFromConstMem(p.svgText.data(), static_cast<int>(p.svgText.size()));
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  SDL_Texture* tex = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
  SDL_FreeSurface(surface);
  if (!tex) {
    LogWarning("picture cannot be rasterised: \"" + name + "\": " + SDL_GetError());
    for (auto& r : p.rasters) SDL_DestroyTexture(r.texture);
    p = Picture{};
    return nullptr;
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  ++stats_.rasterised;
  if (static_cast<int>(p.rasters.size()) >= kRastersPerPicture) {
    auto oldest = std::min_element(p.rasters.begin(), p.rasters.end(),
                                   [](auto& a, auto& b) { return a.lastUsed < b.lastUsed; });
    SDL_DestroyTexture(oldest->texture);
    p.rasters.erase(oldest);
  }
  p.rasters.push_back({bucket, tex, frame});
  return tex;
}

void PictureCache::Trim(long frame) {
  if (frame % 60 != 0) return;
  for (auto& [name, p] : pictures_) {
    if (!p.svg) continue;  // a PNG has one texture, read once from its file
    std::erase_if(p.rasters, [&](const Raster& r) {
      if (r.lastUsed >= frame - kUnusedFrames) return false;
      SDL_DestroyTexture(r.texture);
      return true;
    });
  }
}

}  // namespace nw
