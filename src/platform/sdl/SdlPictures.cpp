/*
 * Loads pictures by name on first use and turns them into textures: a PNG once in Load, an SVG
 * once for each size step it is drawn at. SVG text becomes a surface either on the spot
 * (Rasterise, RasteriseAhead) or through the job queue (Ask, then Upload), and both routes end in
 * Keep, which makes the texture, counts its bytes and evicts others. Other threads only make
 * surfaces; the map, the textures and the byte count have no lock, so the cache's methods belong
 * on one thread. The caller's frame number drives settling, ageing and eviction, so it has to grow
 * steadily.
 */
#include "platform/sdl/SdlPictures.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <regex>
#include <sstream>
#include <thread>
#include <utility>

#include "platform/services/BuildFolders.h"
#include "platform/services/Log.h"

namespace nw {

namespace {

constexpr int kMaxSide = 4096;    // longest side of a rasterised picture
constexpr int kSettleFrames = 3;  // a new size must stay this long before it is rasterised
// Sizes of one SVG held at once; Keep drops the least recently drawn one to make room for a
// fourth.
constexpr int kRastersPerPicture = 3;
constexpr long kUnusedFrames = 600;    // about ten seconds
constexpr int kQuickSide = 128;        // a first sight's raster while the sharp one is made
constexpr unsigned kAheadThreads = 8;  // at most, for a capture's rasterisations side by side
#ifdef __EMSCRIPTEN__
constexpr double kMainThreadMsPerFrame = 6;  // the browser's rasterisations, see Workers
#endif
constexpr size_t kUploadBytesPerFrame = 8u << 20;  // textures taken up in one frame
constexpr size_t kDefaultBudget = 32u << 20;       // picture textures kept, in bytes
constexpr size_t kScreensKept = 22;                // screens' worth of pictures, on a large screen
constexpr const char* kIconPrefix = "icon:";

// Refuses names that could lead out of the folder they are joined to. The ".." test is a plain
// search, so "a..b" is refused too. Inner slashes pass; Load rules them out separately for icons.
bool SafeName(const std::string& n) {
  return !n.empty() && n.front() != '/' && n.find("..") == std::string::npos &&
         n.find('\\') == std::string::npos;
}

bool EndsWith(const std::string& s, const char* tail) {
  std::string t = tail;
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// An empty file counts as read and gives an empty string. `out` is left alone when the file does
// not open.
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
  // Whatever follows the number is the unit: "32 px" leaves " px", which becomes "px" and passes,
  // while "50%" leaves "%" and is refused.
  std::erase_if(unit, [](unsigned char c) { return std::isspace(c) != 0; });
  if (!unit.empty() && unit != "px") return false;
  out = f;
  return true;
}

// The pixels of a picture of natural size `size` rasterised `bucket` pixels on its longer side.
std::pair<int, int> RasterSize(Vec2 size, int bucket) {
  // 200 x 50 at bucket 128 gives s = 0.64 and so 128 x 32. The small subtraction keeps float error
  // from turning an exact 128 into 129, and the minimum of 1 keeps very thin pictures from losing
  // a side. The longer side must be above zero.
  const float s = static_cast<float>(bucket) / std::max(size.x, size.y);
  return {std::max(1, static_cast<int>(std::ceil(size.x * s - 1e-3f))),
          std::max(1, static_cast<int>(std::ceil(size.y * s - 1e-3f)))};
}

// Runs on worker threads as well as the caller's, so it touches no shared state. The stream reads
// `svg` in place, so the text must live until the call returns. The caller owns the surface, which
// is null on failure.
SDL_Surface* RasteriseSvg(const std::string& svg, int w, int h) {
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  return surface;
}

}  // namespace

// Rasterises SVGs on a few threads (each rasterisation has its own parser and rasteriser, so
// they run side by side). A result names its picture and size; the cache matches it up when it
// takes it.
class PictureCache::Workers {
 public:
  struct Job {
    std::string name;
    int bucket, w, h;
    // Shared, so the text outlives a Forget of its picture while the job is still queued or
    // running.
    std::shared_ptr<const std::string> svg;
  };
  struct Done {
    std::string name;
    int bucket;
    // Null when the rasterisation failed. Whoever takes the result must free it; the destructor
    // frees those nobody took.
    SDL_Surface* surface;
  };

  explicit Workers(int threads) {
#ifndef __EMSCRIPTEN__
    // Started in the constructor's body, when every member that Run uses is already built. At
    // least one thread is needed, or pushed jobs would stay queued and WaitIdle would not return.
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Run(); });
#else
    (void)threads;
#endif
  }
  ~Workers() {
    {
      // Set under the lock so that a worker between testing its condition and falling asleep
      // cannot miss it. Jobs still queued are dropped, but one already running finishes.
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    // The joins come before done_ is emptied, because a worker may still be adding its last
    // result.
    for (auto& t : threads_) t.join();
    for (auto& d : done_) SDL_FreeSurface(d.surface);
  }
  // A job `first` goes ahead of those waiting.
  void Push(Job job, bool first) {
    {
      std::lock_guard lock(mutex_);
      if (first)
        jobs_.push_front(std::move(job));
      else
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
  }
  // The finished results, oldest first, up to `maxBytes` of pixels (at least one).
  std::vector<Done> Take(size_t maxBytes) {
#ifdef __EMSCRIPTEN__
    RunHere(kMainThreadMsPerFrame);
#endif
    std::lock_guard lock(mutex_);
    std::vector<Done> out;
    size_t bytes = 0;
    // The size is tested before a result is added, so a batch can overshoot by one surface. A 4096
    // x 4096 surface at four bytes a pixel is 64 MiB, far over an 8 MiB limit, and still gets
    // through as the first one.
    while (!done_.empty() && (out.empty() || bytes < maxBytes)) {
      Done& d = done_.front();
      bytes += d.surface ? static_cast<size_t>(d.surface->pitch) * d.surface->h : 0;
      out.push_back(d);
      done_.pop_front();
    }
    return out;
  }
  void WaitIdle() {
#ifdef __EMSCRIPTEN__
    RunHere(-1);
#endif
    std::unique_lock lock(mutex_);
    // An empty queue alone is not enough: a job that a worker has taken is in neither queue until
    // its result is stored, and busy_ covers that gap.
    idle_.wait(lock, [&] { return jobs_.empty() && busy_ == 0; });
  }
  // Until a result is there to take, or nothing is left to do.
  void WaitForResult() {
#ifdef __EMSCRIPTEN__
    RunHere(-1);
#endif
    std::unique_lock lock(mutex_);
    // The second half lets the caller go when no work is left, instead of sleeping for a result
    // that will not come.
    idle_.wait(lock, [&] { return !done_.empty() || (jobs_.empty() && busy_ == 0); });
  }

 private:
#ifndef __EMSCRIPTEN__
  void Run() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
        if (stop_) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
        // Raised under the same lock that removes the job, so waiters never see an empty queue and
        // no busy worker while a job is in hand.
        ++busy_;
      }
      // Done without the lock, or the workers would run one at a time and Push would block the
      // drawing thread.
      SDL_Surface* surface = RasteriseSvg(*job.svg, job.w, job.h);
      {
        std::lock_guard lock(mutex_);
        // The result is stored and busy_ lowered in one locked step, so whoever sees the workers
        // idle also finds every result in done_.
        done_.push_back({std::move(job.name), job.bucket, surface});
        --busy_;
      }
      idle_.notify_all();
    }
  }
#else
  // The browser build has no threads: the queued rasterisations run here, on the main thread,
  // for a few milliseconds a frame while stand-ins are drawn (all of them for a negative budget).
  void RunHere(double budgetMs) {
    const Uint64 start = SDL_GetPerformanceCounter();
    const double ticksPerMs = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000.0;
    while (!jobs_.empty()) {
      Job job = std::move(jobs_.front());
      jobs_.pop_front();
      done_.push_back({std::move(job.name), job.bucket, RasteriseSvg(*job.svg, job.w, job.h)});
      const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / ticksPerMs;
      // Tested after a job, so each call finishes at least one waiting job even when that one
      // alone exceeds the budget.
      if (budgetMs >= 0 && spent >= budgetMs) break;
    }
  }
#endif

  std::mutex mutex_;
  // Workers sleep on wake_ until there is a job or a stop; WaitIdle and WaitForResult sleep on
  // idle_, which is signalled after each finished job.
  std::condition_variable wake_, idle_;
  std::deque<Job> jobs_;
  std::deque<Done> done_;
  int busy_ = 0;
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

Vec2 SvgNaturalSize(const std::string& text) {
  // Comments may mention the element, so they go first.
  std::string svg;
  // Copies the text between comments. A comment that is never closed swallows the rest of the
  // document.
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
  // Only the opening tag is searched for attributes, so the width of a child element is not
  // mistaken for the document's.
  std::string tag = svg.substr(start, end - start);
  static const std::regex kAttr(R"(([A-Za-z_:][-A-Za-z0-9_:.]*)\s*=\s*("[^"]*"|'[^']*'))");
  float w = 0, h = 0, vbW = 0, vbH = 0;
  bool hasW = false, hasH = false;
  for (auto it = std::sregex_iterator(tag.begin(), tag.end(), kAttr); it != std::sregex_iterator();
       ++it) {
    std::string key = (*it)[1], value = (*it)[2];
    value = value.substr(1, value.size() - 2);
    // A width such as "100%" leaves hasW false, so the viewBox decides instead.
    if (key == "width") hasW = ParseLength(value, w);
    if (key == "height") hasH = ParseLength(value, h);
    if (key == "viewBox") {
      std::replace(value.begin(), value.end(), ',', ' ');
      std::istringstream s(value);
      float x = 0, y = 0;
      // A viewBox that is incomplete or not positive clears both values, so testing vbW alone
      // below is enough.
      if (!(s >> x >> y >> vbW >> vbH) || vbW <= 0 || vbH <= 0) vbW = vbH = 0;
    }
  }
  if (hasW && hasH) return {w, h};
  if (vbW > 0) {
    // One length alone takes the other from the viewBox's proportions: width 50 with a viewBox of
    // 200 x 100 gives 50 x 25.
    if (hasW) return {w, w * vbH / vbW};
    if (hasH) return {h * vbW / vbH, h};
    return {vbW, vbH};
  }
  return {};
}

int RasterBucket(float px) {
  // For 300 pixels the octave is 256 and the step 32, giving 320. Below 128 the step stays at 8,
  // so 20 gives 24 and the smallest result is 8.
  int n = std::max(1, static_cast<int>(std::ceil(px - 1e-3f)));
  int octave = 1;
  while (octave * 2 <= n) octave *= 2;
  int step = std::max(8, octave / 8);
  return (n + step - 1) / step * step;
}

std::string DefaultIconDir() {
  return BuildFolder("NW_ICON_DIR", "icons");
}

PictureCache::PictureCache(SDL_Renderer* renderer, std::string contentDir, std::string iconDir,
                           RenderStats& stats)
    : renderer_(renderer),
      contentDir_(std::move(contentDir)),
      iconDir_(std::move(iconDir)),
      stats_(stats),
      budget_(kDefaultBudget) {}

PictureCache::~PictureCache() {
  workers_.reset();
  // The renderer must still be alive here: SDL frees a renderer's textures along with it, and
  // these pointers would then dangle.
  for (auto& [name, p] : pictures_)
    for (auto& r : p.rasters) SDL_DestroyTexture(r.texture);
}

void PictureCache::SetBackground(bool on, int threads) {
  // Turning it on again keeps the running workers and their number; a new `threads` value counts
  // only after it was off.
  if (on && !workers_) workers_ = std::make_unique<Workers>(threads);
  if (!on && workers_) {
    // Everything pending is taken up before the workers go. A size left in `pending` would look
    // asked for to later calls and would not be asked for again.
    Settle(0);
    workers_.reset();
  }
}

int PictureCache::Upload(long frame) {
  int taken = 0;
  if (workers_) {
    for (auto& done : workers_->Take(kUploadBytesPerFrame)) {
      // Results are matched by name and bucket, since the picture may have changed while the job
      // ran. The std::erase inside the test below also clears the pending mark of a failed or
      // duplicate result, so the size no longer counts as on its way.
      auto it = pictures_.find(done.name);
      Picture* p = it == pictures_.end() ? nullptr : &it->second;
      // The picture may have failed meanwhile and started again without this size, or have
      // been made on the spot after all.
      if (!p || std::erase(p->pending, done.bucket) == 0 || !done.surface ||
          std::any_of(p->rasters.begin(), p->rasters.end(),
                      [&](const Raster& r) { return r.bucket == done.bucket; })) {
        if (p && !done.surface)
          LogWarning("picture cannot be rasterised: \"" + done.name + "\": " + SDL_GetError());
        SDL_FreeSurface(done.surface);
        continue;
      }
      if (Keep(done.name, *p, done.bucket, done.surface, frame)) ++taken;
    }
  }
  // Run even when nothing arrived: textures that last frame's drawing protected can be evicted now
  // that a new frame has begun.
  KeepWithinBudget(frame);
  return taken;
}

void PictureCache::Settle(long frame) {
  if (!workers_) return;
  workers_->WaitIdle();
  // One Upload takes only a frame's share of bytes, so it repeats until no picture has a pending
  // size.
  for (;;) {
    bool any = false;
    for (auto& [name, p] : pictures_) any = any || !p.pending.empty();
    if (!any) break;
    Upload(frame);
  }
}

PictureCache::Picture& PictureCache::Lookup(const std::string& name) {
  auto it = pictures_.find(name);
  if (it != pictures_.end()) return it->second;
  // The entry stays even when loading fails, so a missing name costs one file access, one warning
  // and one count in `missing`. Adding entries does not move others, so references from earlier
  // lookups stay valid.
  Picture& p = pictures_[name];
  if (!Load(name, p)) {
    // Load may have set some fields before it failed; they are cleared so that `exists` false goes
    // with an otherwise empty picture.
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
    // A name without an extension tries the SVG first: "desk" becomes desk.svg if that file
    // exists, otherwise desk.png.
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
    // RasterSize divides by the longer side, so a picture without a size must not get past this
    // point.
    if (p.size.x <= 0 || p.size.y <= 0) {
      LogWarning("picture has no size (width/height or viewBox): " + path);
      return false;
    }
    // No texture is made yet, because the size on screen is not known. The text is kept for good,
    // which is what allows SVG textures to be evicted and made again.
    p.svgText = std::make_shared<const std::string>(std::move(data));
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
  const size_t bytes = static_cast<size_t>(p.size.x * p.size.y * 4);
  textureBytes_ += bytes;
  // Texture takes rasters.front() of a PNG without checking, so this entry must stay as long as
  // the picture exists. Its bytes count towards the budget although it cannot be evicted, which
  // leaves less for SVGs.
  p.rasters.push_back({0, tex, 0, bytes});
  p.exists = true;
  return true;
}

Vec2 PictureCache::Size(const std::string& name) {
  Picture& p = Lookup(name);
  return p.exists ? p.size : Vec2{};
}

int PictureCache::SettledFrames(Picture& p, int bucket, long frame) {
  // Sizes not asked for in this or the previous frame lose their count. Asked for in frames 10, 11
  // and 12, a size returns 1, 2, 3; skipped in 13, it starts again at 1 in frame 14. Each size has
  // its own count, so a picture drawn at two sizes settles at both.
  std::erase_if(p.requests, [&](const Request& r) { return r.last < frame - 1; });
  for (auto& r : p.requests) {
    if (r.bucket != bucket) continue;
    r.last = frame;
    return static_cast<int>(frame - r.first + 1);
  }
  p.requests.push_back({bucket, frame, frame});
  return 1;
}

int PictureCache::Bucket(const Picture& p, float scale) const {
  // Never sharper than the screen can show: a picture drawn past the screen's edges is only
  // partly seen.
  const int screenSide = screenLonger_ * 5 / 4;
  float longer = std::max(p.size.x, p.size.y);
  // With a longer screen side of 1000, the cap is RasterBucket(1250) = 1280, so a picture that
  // would need 2048 gets 1280. While the screen size is still 0, only kMaxSide limits it.
  return std::min({RasterBucket(longer * scale), kMaxSide,
                   screenSide > 0 ? RasterBucket(static_cast<float>(screenSide)) : kMaxSide});
}

bool PictureCache::Prepare(const std::string& name, float scale) {
  Picture& p = Lookup(name);
  if (!p.exists || !p.svg || !p.rasters.empty() || !workers_ || !standIns_) return true;
  const int quick = std::min(Bucket(p, scale), kQuickSide);
  // The caller may ask every frame while it waits; the pending check keeps that to one job.
  if (std::find(p.pending.begin(), p.pending.end(), quick) == p.pending.end())
    Ask(name, p, quick, true);
  return false;
}

void PictureCache::KeepSmall(const std::string& name, float scale, long frame) {
  Picture& p = Lookup(name);
  if (!p.exists || !p.svg || !workers_ || !standIns_) return;
  const int quick = std::min(Bucket(p, scale), kQuickSide);
  for (Raster& r : p.rasters)
    if (r.bucket <= kQuickSide) {
      // Marking only the small raster as used protects it from Trim and the budget, while the
      // sharp ones keep their old frame numbers and go first.
      r.lastUsed = frame;
      return;
    }
  if (std::find(p.pending.begin(), p.pending.end(), quick) == p.pending.end())
    Ask(name, p, quick, false);
}

std::vector<PictureCache::Unmade> PictureCache::FindUnmade(
    const std::vector<std::pair<std::string, float>>& wanted) {
  std::vector<Unmade> out;
  for (const auto& [name, scale] : wanted) {
    Picture& p = Lookup(name);
    if (!p.exists || !p.svg) continue;
    const int bucket = Bucket(p, scale);
    auto made = [&](const Raster& r) { return r.bucket == bucket; };
    // Two scales that round to the same step need only one raster, so the second is skipped.
    auto listed = [&](const Unmade& u) { return u.picture == &p && u.bucket == bucket; };
    if (std::any_of(p.rasters.begin(), p.rasters.end(), made) ||
        std::find(p.pending.begin(), p.pending.end(), bucket) != p.pending.end() ||
        std::any_of(out.begin(), out.end(), listed))
      continue;
    const auto [w, h] = RasterSize(p.size, bucket);
    // Points into `wanted` and into the map, so the list is good only while the caller's `wanted`
    // lives.
    out.push_back({&name, &p, bucket, w, h});
  }
  // The largest go first, so that the last to finish is a small one.
  std::stable_sort(out.begin(), out.end(), [](const Unmade& a, const Unmade& b) {
    return static_cast<long>(a.w) * a.h > static_cast<long>(b.w) * b.h;
  });
  return out;
}

void PictureCache::RasteriseAhead(const std::vector<std::pair<std::string, float>>& wanted,
                                  long frame) {
  const std::vector<Unmade> jobs = FindUnmade(wanted);
  std::vector<SDL_Surface*> surfaces(jobs.size(), nullptr);
  std::atomic<size_t> next{0};
  auto run = [&] {
    // The atomic counter gives each index to exactly one thread, and each thread writes only that
    // slot of `surfaces`, so no lock is needed.
    for (size_t i; (i = next++) < jobs.size();)
      surfaces[i] = RasteriseSvg(*jobs[i].picture->svgText, jobs[i].w, jobs[i].h);
  };
  std::vector<std::thread> helpers;
#ifndef __EMSCRIPTEN__  // the browser build has no threads: all of them here
  // Counts this thread too, hence the loop from 1: 20 jobs on 16 hardware threads give min(20, 8,
  // 8) = 8, that is seven helpers and this one.
  const size_t side = std::min<size_t>(
      {jobs.size(), kAheadThreads, std::max(1u, std::thread::hardware_concurrency() / 2)});
  for (size_t i = 1; i < side; ++i) helpers.emplace_back(run);
#endif
  run();
  // The surfaces are complete only after the joins. Keep then runs on this thread, as it uses the
  // renderer and the shared byte count.
  for (auto& t : helpers) t.join();
  // One that failed is tried again, and said so, when it is drawn.
  for (size_t i = 0; i < jobs.size(); ++i)
    if (surfaces[i]) Keep(*jobs[i].name, *jobs[i].picture, jobs[i].bucket, surfaces[i], frame);
}

void PictureCache::AskAhead(const std::vector<std::pair<std::string, float>>& wanted) {
  if (!workers_) return;
  for (const Unmade& u : FindUnmade(wanted)) Ask(*u.name, *u.picture, u.bucket, false);
}

void PictureCache::WaitFor(const std::vector<std::pair<std::string, float>>& wanted, long frame) {
  if (!workers_) return;
  for (;;) {
    // Taking up results comes before the test and the wait: WaitForResult returns at once while
    // any are untaken, and only Upload clears the pending marks.
    Upload(frame);
    const bool waiting = std::any_of(wanted.begin(), wanted.end(), [&](const auto& w) {
      auto it = pictures_.find(w.first);
      if (it == pictures_.end() || !it->second.svg) return false;
      const Picture& p = it->second;
      // The bucket is worked out again here, so the scales and the screen size must be the same as
      // when the sizes were asked for. A failed job also ends the wait, since Upload clears its
      // mark.
      return std::find(p.pending.begin(), p.pending.end(), Bucket(p, w.second)) != p.pending.end();
    });
    if (!waiting) return;
    workers_->WaitForResult();
  }
}

// The cache owns the returned texture and may destroy it in a later call, so ask again each frame
// instead of storing it.
SDL_Texture* PictureCache::Texture(const std::string& name, float scale, long frame) {
  Picture& p = Lookup(name);
  if (!p.exists) return nullptr;
  if (!p.svg) {
    p.rasters.front().lastUsed = frame;
    return p.rasters.front().texture;
  }
  const int bucket = Bucket(p, scale);
  // Counted on every call, even when the exact texture exists, so a gap in the count really means
  // a frame in which the size was not drawn.
  int settled = SettledFrames(p, bucket, frame);
  Raster *exact = nullptr, *above = nullptr, *below = nullptr;
  for (auto& r : p.rasters) {
    if (r.bucket == bucket) exact = &r;
    if (r.bucket > bucket && (!above || r.bucket < above->bucket)) above = &r;
    if (r.bucket < bucket && (!below || r.bucket > below->bucket)) below = &r;
  }
  if (exact) {
    exact->lastUsed = frame;
    return exact->texture;
  }
  // A larger texture is preferred because shrinking loses less than enlarging: with 128 and 320
  // made and 256 wanted, 320 stands in.
  Raster* stand = above ? above : below;
  // While a picture is being scaled by a tween, a texture of a nearby size stands in; once the
  // size stays put, the picture is rasterised for it.
  if (standIns_ && stand && settled < kSettleFrames) {
    stand->lastUsed = frame;
    return stand->texture;
  }
  if (!standIns_ || !workers_) return Rasterise(name, p, bucket, frame);
  // With nothing to stand in, a raster this small is cheap enough to make within the frame.
  if (!stand && bucket <= kQuickSide) return Rasterise(name, p, bucket, frame);
  if (std::find(p.pending.begin(), p.pending.end(), bucket) == p.pending.end())
    Ask(name, p, bucket, false);
  if (stand) {
    stand->lastUsed = frame;
    return stand->texture;
  }
  // The sharp size is on its way but there is nothing to show yet, so a small raster is made now
  // and stands in during the next frames.
  return Rasterise(name, p, kQuickSide, frame);
}

void PictureCache::Ask(const std::string& name, Picture& p, int bucket, bool first) {
  const auto [w, h] = RasterSize(p.size, bucket);
  // Callers check first that the size is not pending and that workers exist. The mark and the job
  // go together: Upload throws away a result whose size is not marked.
  p.pending.push_back(bucket);
  workers_->Push({name, bucket, w, h, p.svgText}, first);
}

SDL_Texture* PictureCache::Rasterise(const std::string& name, Picture& p, int bucket, long frame) {
  const auto [w, h] = RasterSize(p.size, bucket);
  SDL_Surface* surface = RasteriseSvg(*p.svgText, w, h);
  if (!surface) {
    LogWarning("picture cannot be rasterised: \"" + name + "\": " + SDL_GetError());
    // Marks the picture as not existing, so a broken SVG is not tried again every frame.
    Forget(p);
    return nullptr;
  }
  return Keep(name, p, bucket, surface, frame);
}

// Makes a texture of a rasterised surface (and frees the surface).
SDL_Texture* PictureCache::Keep(const std::string& name, Picture& p, int bucket,
                                SDL_Surface* surface, long frame) {
  SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
  const size_t bytes = static_cast<size_t>(surface->w) * surface->h * 4;
  SDL_FreeSurface(surface);
  if (!tex) {
    LogWarning("picture cannot be rasterised: \"" + name + "\": " + SDL_GetError());
    Forget(p);
    return nullptr;
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  ++stats_.rasterised;
  // Makes room before adding: with rasters last drawn in frames 40, 52 and 57, the one from 40
  // goes. This can move or remove entries, so Raster pointers into this picture do not survive a
  // call to Keep.
  if (static_cast<int>(p.rasters.size()) >= kRastersPerPicture) {
    auto oldest = std::min_element(p.rasters.begin(), p.rasters.end(),
                                   [](auto& a, auto& b) { return a.lastUsed < b.lastUsed; });
    SDL_DestroyTexture(oldest->texture);
    textureBytes_ -= oldest->bytes;
    p.rasters.erase(oldest);
  }
  textureBytes_ += bytes;
  // Stamped with the current frame, so the budget pass on the next line cannot evict the texture
  // about to be returned.
  p.rasters.push_back({bucket, tex, frame, bytes});
  KeepWithinBudget(frame);
  return tex;
}

// A picture that cannot be rasterised draws nothing from then on.
void PictureCache::Forget(Picture& p) {
  for (auto& r : p.rasters) {
    SDL_DestroyTexture(r.texture);
    textureBytes_ -= r.bytes;
  }
  // Cleared in place and not removed from the map, so references stay valid and Lookup does not
  // load it again. Emptying `pending` makes Upload discard results still on their way.
  p = Picture{};
}

void PictureCache::FitBudgetToScreen(int w, int h) {
  const size_t screen =
      static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0)) * 4;
  // 1920 x 1080 is 8,294,400 bytes a screen, and 22 of them come to about 174 MiB. At 400 x 300
  // the product is about 10 MiB, so the 32 MiB default holds.
  budget_ = std::max(kDefaultBudget, kScreensKept * screen);
}

// Over the budget, the least recently drawn SVG textures go (never one drawn this frame, and
// never a PNG, which has no other copy).
void PictureCache::KeepWithinBudget(long frame) {
  while (textureBytes_ > budget_) {
    Picture* from = nullptr;
    size_t index = 0;
    for (auto& [name, p] : pictures_) {
      if (!p.svg) continue;
      for (size_t i = 0; i < p.rasters.size(); ++i) {
        const Raster& r = p.rasters[i];
        // A texture used this frame may already have been handed to the caller for drawing.
        if (r.lastUsed >= frame) continue;
        if (!from || r.lastUsed < from->rasters[index].lastUsed) {
          from = &p;
          index = i;
        }
      }
    }
    // Nothing more may go, so the total stays over the budget until a later frame.
    if (!from) return;
    SDL_DestroyTexture(from->rasters[index].texture);
    textureBytes_ -= from->rasters[index].bytes;
    from->rasters.erase(from->rasters.begin() + static_cast<long>(index));
  }
}

void PictureCache::Trim(long frame) {
  // Looks only at every 60th frame, so a texture goes up to a second or so after its limit: one
  // last drawn in frame 10 survives the pass at 600 and goes at 660.
  if (frame % 60 != 0) return;
  for (auto& [name, p] : pictures_) {
    if (!p.svg) continue;  // a PNG has one texture, read once from its file
    std::erase_if(p.rasters, [&](const Raster& r) {
      if (r.lastUsed >= frame - kUnusedFrames) return false;
      SDL_DestroyTexture(r.texture);
      textureBytes_ -= r.bytes;
      return true;
    });
  }
}

}  // namespace nw
