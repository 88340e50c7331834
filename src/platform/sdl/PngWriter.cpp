/*
 * Encodes ARGB pixels as PNG and puts each finished file at its path, on the calling thread or
 * through a single worker. Both ways open the part file first, then encode, close and rename it.
 * The queue and the busy, stop and failure flags are shared under one mutex: wake_ tells the
 * worker of a job or the stop, room_ tells callers that a job has ended. A job owns a packed copy
 * of its pixels, so the caller may redraw its image once Write returns.
 */
#include "platform/sdl/PngWriter.h"

#include <SDL2/SDL.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/services/Log.h"

#ifdef __EMSCRIPTEN__
#include <SDL2/SDL_image.h>
#else
#include <zlib.h>
#endif

namespace nw {

namespace {

constexpr size_t kQueued = 2;  // images waiting for the worker (a screen is a few megabytes)

std::string PartOf(const std::string& path) {
  return path + ".part";
}

#ifdef __EMSCRIPTEN__
// The browser's libraries have no zlib of their own: SDL_image writes the file.
bool Encode(const ArgbImage& image, std::FILE* file) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image.pixels),
                                                      image.width, image.height, 32,
                                                      image.pitch * 4, SDL_PIXELFORMAT_ARGB8888);
  // SDL_FALSE leaves the FILE open when the save closes the RWops, because Finish closes it and
  // checks the result.
  SDL_RWops* rw = s ? SDL_RWFromFP(file, SDL_FALSE) : nullptr;
  const bool ok = rw && IMG_SavePNG_RW(s, rw, 1) == 0;
  SDL_FreeSurface(s);
  return ok;
}
#else
// PNG numbers go out highest byte first: 375 becomes 0, 0, 1, 119.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

bool Chunk(std::FILE* file, const char* type, const uint8_t* data, size_t size) {
  std::vector<uint8_t> head;
  Put32(head, static_cast<uint32_t>(size));
  head.insert(head.end(), type, type + 4);
  // The checksum covers the type and the data but not the length, so it starts 4 bytes in. An
  // empty chunk skips the second call: zlib's crc32 answers a null buffer with its starting value,
  // which would lose the type's sum.
  uLong crc = crc32(0, head.data() + 4, 4);
  if (size) crc = crc32(crc, data, static_cast<uInt>(size));
  std::vector<uint8_t> tail;
  Put32(tail, static_cast<uint32_t>(crc));
  return std::fwrite(head.data(), 1, head.size(), file) == head.size() &&
         (size == 0 || std::fwrite(data, 1, size, file) == size) &&
         std::fwrite(tail.data(), 1, tail.size(), file) == tail.size();
}

bool Encode(const ArgbImage& image, std::FILE* file) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const int w = image.width, h = image.height;
  std::vector<uint8_t> header;
  Put32(header, static_cast<uint32_t>(w));
  Put32(header, static_cast<uint32_t>(h));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, filtered rows, in order
  // Each row is its filter type (2: up) and its bytes less those of the row above.
  const size_t rowBytes = 1 + static_cast<size_t>(w) * 3;
  std::vector<uint8_t> rows(rowBytes * static_cast<size_t>(h));
  std::vector<uint8_t> above(rowBytes - 1, 0), here(rowBytes - 1);
  for (int y = 0; y < h; ++y) {
    const uint32_t* px = image.pixels + static_cast<size_t>(y) * image.pitch;
    for (int x = 0; x < w; ++x) {
      here[3 * x] = static_cast<uint8_t>(px[x] >> 16);
      here[3 * x + 1] = static_cast<uint8_t>(px[x] >> 8);
      here[3 * x + 2] = static_cast<uint8_t>(px[x]);
    }
    uint8_t* out = rows.data() + rowBytes * y;
    out[0] = 2;
    // The difference wraps modulo 256 and a reader's addition wraps back: 10 under 250 is stored
    // as 16, and 250 + 16 gives 10 again. The first row is taken against zeros.
    for (size_t i = 0; i < here.size(); ++i) out[1 + i] = static_cast<uint8_t>(here[i] - above[i]);
    std::swap(above, here);
  }
  uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()), 2) !=
      Z_OK)
    return false;
  return std::fwrite(kSignature, 1, 8, file) == 8 &&
         Chunk(file, "IHDR", header.data(), header.size()) &&
         Chunk(file, "IDAT", packed.data(), packedSize) && Chunk(file, "IEND", nullptr, 0);
}
#endif

// Writes the open part file, closes it and puts it in its place.
bool Finish(const ArgbImage& image, std::FILE* file, const std::string& path) {
  const std::string part = PartOf(path);
  bool ok = Encode(image, file);
  // fclose stands first so that the file is closed even after a failed encode; it also flushes
  // buffered bytes, so a full disk may show only here.
  ok = std::fclose(file) == 0 && ok;
  std::error_code ec;
  if (ok) std::filesystem::rename(part, path, ec);
  if (ok && !ec) return true;
  std::filesystem::remove(part, ec);
  LogError("screenshot: cannot write " + path);
  return false;
}

std::FILE* OpenPart(const std::string& path) {
  const std::string part = PartOf(path);
  std::FILE* file = std::fopen(part.c_str(), "wb");
  if (!file) LogError("screenshot: cannot write " + part + ": " + std::strerror(errno));
  return file;
}

}  // namespace

bool WritePng(const ArgbImage& image, const std::string& path) {
  std::FILE* file = OpenPart(path);
  return file && Finish(image, file, path);
}

PngWriterThread::PngWriterThread() {
#ifndef __EMSCRIPTEN__
  thread_ = std::thread([this] { Work(); });
#endif
}

PngWriterThread::~PngWriterThread() {
  {
    // Set under the lock, the stop cannot slip in between the worker's check of its condition and
    // its sleep, where the wake-up would be lost.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

bool PngWriterThread::Write(const ArgbImage& image, const std::string& path) {
  std::FILE* file = OpenPart(path);
  if (!file) return false;
  Job job{{}, image.width, image.height, path, file};
  job.pixels.resize(static_cast<size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y)
    std::memcpy(job.pixels.data() + static_cast<size_t>(y) * image.width,
                image.pixels + static_cast<size_t>(y) * image.pitch, image.width * 4);
  if (!thread_.joinable()) return Run(job);  // no threads in the browser
  std::unique_lock lock(mutex_);
  room_.wait(lock, [&] { return jobs_.size() < kQueued; });
  jobs_.push_back(std::move(job));
  wake_.notify_one();
  return true;
}

bool PngWriterThread::Finish() {
  std::unique_lock lock(mutex_);
  // An empty queue is not enough: the job being written has already left it, and busy_ stands for
  // that one.
  room_.wait(lock, [&] { return jobs_.empty() && !busy_; });
  const bool ok = !failed_;
  failed_ = false;
  return ok;
}

bool PngWriterThread::Run(Job& job) {
  // Write packed the rows, so the pitch is the width; nw:: is needed because the member Finish
  // hides the function.
  return nw::Finish({job.pixels.data(), job.width, job.height, job.width}, job.file, job.path);
}

void PngWriterThread::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopped, with everything written
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    lock.unlock();
    const bool ok = Run(job);
    lock.lock();
    busy_ = false;
    failed_ = failed_ || !ok;
    // Sent with the lock still held: the worker takes its next job before letting go, so a Write
    // woken here finds a place free. All are woken because Finish waits on room_ too.
    room_.notify_all();
  }
}

}  // namespace nw
