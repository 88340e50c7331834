// The sound device: one music stream and any number of overlapping effects.
//
// Clips are named by the project's synthesiser definitions under content/sound/ ("se_button",
// "bgm_0"). SdlAudio plays them through SDL_mixer; NullAudio plays nothing and records what it
// was asked, for headless runs, tests and machines without a sound card.
#pragma once
#include <cstddef>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/Synth.h"

namespace nw {

// Names one started sound (a music play or an effect); 0 means nothing was started.
using SoundId = unsigned long;

class IAudio {
 public:
  virtual ~IAudio() = default;

  // True when content/sound defines the clip.
  virtual bool HasClip(const std::string& clip) = 0;

  // Music: starting a clip replaces whatever the stream played. Volumes are 0 … 1.
  virtual SoundId PlayMusic(const std::string& clip, bool loop, float volume) = 0;
  virtual void SetMusicVolume(float volume) = 0;
  virtual void PauseMusic(bool paused) = 0;
  virtual void StopMusic() = 0;
  // Started, not paused, not stopped and (when not looping) not yet at its end.
  virtual bool IsMusicPlaying() const = 0;
  virtual bool IsMusicPaused() const = 0;
  // The play now on the stream (0 after StopMusic) and its clip and volume.
  virtual SoundId musicId() const = 0;
  virtual std::string musicClip() const = 0;
  virtual float musicVolume() const = 0;

  // Effects overlap; each play can be changed or stopped through its id.
  virtual SoundId PlayEffect(const std::string& clip, float volume, bool loop = false) = 0;
  virtual void SetEffectVolume(SoundId id, float volume) = 0;
  virtual void PauseEffect(SoundId id, bool paused) = 0;
  virtual void StopEffect(SoundId id) = 0;
  virtual bool IsEffectPlaying(SoundId id) const = 0;
  virtual void StopAllEffects() = 0;
};

// Which clips exist, shared by the devices. An unknown clip is logged once per name.
class ClipCatalog {
 public:
  // Definitions under `soundDir` (read on first use); an empty folder accepts every name.
  explicit ClipCatalog(std::string soundDir);
  bool Has(const std::string& clip);
  // Has(), and one log line the first time a missing clip is asked for.
  bool Check(const std::string& clip);
  // The synthesiser's definitions (null when every name is accepted).
  synth::Library* library();

 private:
  void Load();
  std::string dir_;
  bool loaded_ = false;
  std::unique_ptr<synth::Library> library_;
  std::set<std::string> warned_;
};

// One request made of a NullAudio.
struct AudioCall {
  enum class Kind {
    PlayMusic,
    MusicVolume,
    PauseMusic,
    ResumeMusic,
    StopMusic,
    PlayEffect,
    EffectVolume,
    PauseEffect,
    ResumeEffect,
    StopEffect,
    StopAllEffects
  };
  Kind kind;
  std::string clip;  // the clip concerned (for effect calls, the clip of that effect)
  float volume = 0;
  bool loop = false;
  SoundId id = 0;
};

// Plays nothing. Music "plays" until stopped (a clip that does not loop never ends here), an
// effect that does not loop is over as soon as it is started, a looping one until stopped.
class NullAudio final : public IAudio {
 public:
  // `soundDir`: where the clips are defined; empty accepts every clip name.
  explicit NullAudio(std::string soundDir = "");

  bool HasClip(const std::string& clip) override { return catalog_.Has(clip); }
  SoundId PlayMusic(const std::string& clip, bool loop, float volume) override;
  void SetMusicVolume(float volume) override;
  void PauseMusic(bool paused) override;
  void StopMusic() override;
  bool IsMusicPlaying() const override { return musicId_ != 0 && !musicPaused_; }
  bool IsMusicPaused() const override { return musicId_ != 0 && musicPaused_; }
  SoundId musicId() const override { return musicId_; }
  std::string musicClip() const override { return musicClip_; }
  float musicVolume() const override { return musicVolume_; }

  SoundId PlayEffect(const std::string& clip, float volume, bool loop = false) override;
  void SetEffectVolume(SoundId id, float volume) override;
  void PauseEffect(SoundId id, bool paused) override;
  void StopEffect(SoundId id) override;
  bool IsEffectPlaying(SoundId id) const override;
  void StopAllEffects() override;

  // What was asked, oldest first (the last kMaxCalls requests).
  static constexpr size_t kMaxCalls = 4096;
  const std::deque<AudioCall>& calls() const { return calls_; }
  // The requests of one kind, optionally only those of one clip.
  std::vector<AudioCall> CallsOf(AudioCall::Kind kind, const std::string& clip = "") const;
  void ClearCalls() { calls_.clear(); }

 private:
  struct Effect {
    SoundId id;
    std::string clip;
    bool paused;
  };
  void Record(AudioCall call);
  Effect* FindLooping(SoundId id);

  ClipCatalog catalog_;
  std::deque<AudioCall> calls_;
  SoundId nextId_ = 1;
  SoundId musicId_ = 0;
  std::string musicClip_;
  float musicVolume_ = 1;
  bool musicPaused_ = false;
  std::vector<Effect> looping_;  // effects still "sounding"
};

// The device for the app: SDL_mixer when a window is open and a sound card answers, else a
// NullAudio (no sound card is normal on servers and in CI: one info line, not an error).
std::unique_ptr<IAudio> CreateAudio(bool headless, const std::string& soundDir);
// The NullAudio a window falls back on, with the one log line saying why.
std::unique_ptr<IAudio> SilentAudio(const std::string& soundDir, const std::string& why);

// Volumes outside 0 … 1 are clamped.
float ClampVolume(float v);

}  // namespace nw
