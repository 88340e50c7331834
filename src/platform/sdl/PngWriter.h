// PNG files of the screen, written quickly: a screen is opaque, so its rows go out as RGB, each
// stored as its difference from the row above and deflated at a fast level. Flat vector art
// shrinks well so; the default level took five times as long for files a fifth smaller.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nw {

// An ARGB8888 image (alpha is not written), `pitch` pixels from one row to the next.
struct ArgbImage {
  const uint32_t* pixels = nullptr;
  int width = 0, height = 0, pitch = 0;
};

// Writes the image as a PNG file at `path`: beside it first and then renamed, so a reader never
// sees half a file. False, with the reason logged, when it cannot.
bool WritePng(const ArgbImage& image, const std::string& path);

// Writes PNG files on a worker thread while the caller goes on (a script's shots): the caller
// waits only when a few are still queued, and at Finish.
class PngWriterThread {
 public:
  PngWriterThread();
  ~PngWriterThread();  // writes what is queued
  PngWriterThread(const PngWriterThread&) = delete;
  PngWriterThread& operator=(const PngWriterThread&) = delete;

  // Copies the image and queues it. False at once when the file cannot be made there.
  bool Write(const ArgbImage& image, const std::string& path);
  // Waits until every queued file is written; false when any could not be since the last call.
  bool Finish();

 private:
  struct Job {
    std::vector<uint32_t> pixels;
    int width, height;
    std::string path;
    std::FILE* file;  // the file beside `path`, opened by Write
  };
  static bool Run(Job& job);
  void Work();

  std::mutex mutex_;
  std::condition_variable wake_, room_;
  std::deque<Job> jobs_;
  bool busy_ = false, stop_ = false, failed_ = false;
  std::thread thread_;
};

}  // namespace nw
