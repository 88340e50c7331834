#include "platform/audio/OpeningAudio.h"

#include <SDL.h>

#include <utility>

#include "platform/audio/SdlAudio.h"

namespace nw {

OpeningAudio::OpeningAudio(std::string soundDir) : soundDir_(std::move(soundDir)) {}

// A device still opening is waited for, and closed before SDL is shut down.
OpeningAudio::~OpeningAudio() {
  WaitOpening();
}

OpeningAudio::Opened OpeningAudio::Open(const std::string& soundDir) {
  Opened o;
  o.device = SdlAudio::Open(soundDir, &o.why);
  return o;
}

// An SDL thread rather than a std::thread: SDL keeps its error text per thread and frees it
// only for threads of its own.
void OpeningAudio::StartOpening() {
  if (device_ || worker_) return;
  worker_ = SDL_CreateThread(
      [](void* self) {
        auto* me = static_cast<OpeningAudio*>(self);
        me->opened_ = Open(me->soundDir_);
        return 0;
      },
      "sound", this);
}

void OpeningAudio::WaitOpening() const {
  if (!worker_) return;
  SDL_WaitThread(worker_, nullptr);
  worker_ = nullptr;
}

IAudio& OpeningAudio::device() const {
  if (device_) return *device_;
  if (worker_)
    WaitOpening();
  else
    opened_ = Open(soundDir_);
  // The log line is written here, on the main thread, as the log's sink may not be shared.
  device_ = opened_.device ? std::move(opened_.device) : SilentAudio(soundDir_, opened_.why);
  return *device_;
}

}  // namespace nw
