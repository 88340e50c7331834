// The window's sound device, opened on a worker thread: probing for a sound card (a tenth of a
// second on a machine without one) then happens while the first frames are shown.
// A call made before the device is open waits for it, so nothing the game asks is lost or
// reordered; once open, every call goes straight to it (SdlAudio, or NullAudio without a card).
#pragma once
#include <memory>
#include <string>

#include "platform/audio/Audio.h"

struct SDL_Thread;

namespace nw {

class OpeningAudio final : public IAudio {
 public:
  explicit OpeningAudio(std::string soundDir);
  ~OpeningAudio() override;
  OpeningAudio(const OpeningAudio&) = delete;
  OpeningAudio& operator=(const OpeningAudio&) = delete;

  // Starts opening the device. Call it once SDL's video is up, and call WaitOpening before
  // SDL's video is shut down: SDL counts its started subsystems unguarded, so two threads must
  // not start or stop them at once. Without this call the first use opens the device.
  void StartOpening();
  // The open device (waits while it opens).
  IAudio& device() const;
  // Waits for a device still opening on the worker (returns at once when none is).
  void WaitOpening() const;

  bool HasClip(const std::string& clip) override { return device().HasClip(clip); }
  SoundId PlayMusic(const std::string& clip, bool loop, float volume) override {
    return device().PlayMusic(clip, loop, volume);
  }
  void SetMusicVolume(float volume) override { device().SetMusicVolume(volume); }
  void PauseMusic(bool paused) override { device().PauseMusic(paused); }
  void StopMusic() override { device().StopMusic(); }
  bool IsMusicPlaying() const override { return device().IsMusicPlaying(); }
  bool IsMusicPaused() const override { return device().IsMusicPaused(); }
  SoundId musicId() const override { return device().musicId(); }
  std::string musicClip() const override { return device().musicClip(); }
  float musicVolume() const override { return device().musicVolume(); }

  SoundId PlayEffect(const std::string& clip, float volume, bool loop = false) override {
    return device().PlayEffect(clip, volume, loop);
  }
  void SetEffectVolume(SoundId id, float volume) override { device().SetEffectVolume(id, volume); }
  void PauseEffect(SoundId id, bool paused) override { device().PauseEffect(id, paused); }
  void StopEffect(SoundId id) override { device().StopEffect(id); }
  bool IsEffectPlaying(SoundId id) const override { return device().IsEffectPlaying(id); }
  void StopAllEffects() override { device().StopAllEffects(); }

 private:
  struct Opened {
    std::unique_ptr<IAudio> device;  // null without a sound card
    std::string why;
  };
  static Opened Open(const std::string& soundDir);

  std::string soundDir_;
  mutable SDL_Thread* worker_ = nullptr;
  mutable Opened opened_;  // written by the worker, read once it has ended
  mutable std::unique_ptr<IAudio> device_;
};

}  // namespace nw
