#include "platform/audio/Audio.h"

#include <algorithm>

#include "platform/audio/SdlAudio.h"
#include "platform/services/Log.h"

namespace nw {

float ClampVolume(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

// Catalog ------------------------------------------------------------------------------------

ClipCatalog::ClipCatalog(std::string soundDir) : dir_(std::move(soundDir)) {}

void ClipCatalog::Load() {
  if (loaded_) return;
  loaded_ = true;
  if (dir_.empty()) return;
  library_ = std::make_unique<synth::Library>();
  std::string error;
  if (!library_->LoadDirectory(dir_, &error)) LogError("sound: " + error);
}

bool ClipCatalog::Has(const std::string& clip) {
  Load();
  if (!library_) return !clip.empty();
  return library_->Has(clip);
}

bool ClipCatalog::Check(const std::string& clip) {
  if (Has(clip)) return true;
  if (warned_.insert(clip).second)
    LogWarning("sound: no clip named '" + clip + "' in " + (dir_.empty() ? "content" : dir_) +
               "; nothing plays");
  return false;
}

synth::Library* ClipCatalog::library() {
  Load();
  return library_.get();
}

// Null device --------------------------------------------------------------------------------

NullAudio::NullAudio(std::string soundDir) : catalog_(std::move(soundDir)) {}

void NullAudio::Record(AudioCall call) {
  if (calls_.size() >= kMaxCalls) calls_.pop_front();
  calls_.push_back(std::move(call));
}

std::vector<AudioCall> NullAudio::CallsOf(AudioCall::Kind kind, const std::string& clip) const {
  std::vector<AudioCall> out;
  for (const AudioCall& c : calls_)
    if (c.kind == kind && (clip.empty() || c.clip == clip)) out.push_back(c);
  return out;
}

SoundId NullAudio::PlayMusic(const std::string& clip, bool loop, float volume) {
  if (!catalog_.Check(clip)) return 0;
  musicId_ = nextId_++;
  musicClip_ = clip;
  musicVolume_ = ClampVolume(volume);
  musicPaused_ = false;
  Record({AudioCall::Kind::PlayMusic, clip, musicVolume_, loop, musicId_});
  return musicId_;
}

void NullAudio::SetMusicVolume(float volume) {
  volume = ClampVolume(volume);
  if (volume == musicVolume_) return;
  musicVolume_ = volume;
  Record({AudioCall::Kind::MusicVolume, musicClip_, volume, false, musicId_});
}

void NullAudio::PauseMusic(bool paused) {
  if (musicId_ == 0 || paused == musicPaused_) return;
  musicPaused_ = paused;
  Record({paused ? AudioCall::Kind::PauseMusic : AudioCall::Kind::ResumeMusic, musicClip_,
          musicVolume_, false, musicId_});
}

void NullAudio::StopMusic() {
  if (musicId_ == 0) return;
  Record({AudioCall::Kind::StopMusic, musicClip_, musicVolume_, false, musicId_});
  musicId_ = 0;
  musicClip_.clear();
  musicPaused_ = false;
}

SoundId NullAudio::PlayEffect(const std::string& clip, float volume, bool loop) {
  if (!catalog_.Check(clip)) return 0;
  SoundId id = nextId_++;
  Record({AudioCall::Kind::PlayEffect, clip, ClampVolume(volume), loop, id});
  if (loop) looping_.push_back({id, clip, false});
  return id;
}

NullAudio::Effect* NullAudio::FindLooping(SoundId id) {
  auto it = std::find_if(looping_.begin(), looping_.end(), [id](auto& e) { return e.id == id; });
  return it == looping_.end() ? nullptr : &*it;
}

void NullAudio::SetEffectVolume(SoundId id, float volume) {
  if (Effect* e = FindLooping(id))
    Record({AudioCall::Kind::EffectVolume, e->clip, ClampVolume(volume), true, id});
}

void NullAudio::PauseEffect(SoundId id, bool paused) {
  Effect* e = FindLooping(id);
  if (!e || e->paused == paused) return;
  e->paused = paused;
  Record({paused ? AudioCall::Kind::PauseEffect : AudioCall::Kind::ResumeEffect, e->clip, 0, true,
          id});
}

void NullAudio::StopEffect(SoundId id) {
  if (Effect* e = FindLooping(id)) {
    Record({AudioCall::Kind::StopEffect, e->clip, 0, true, id});
    looping_.erase(looping_.begin() + (e - looping_.data()));
  }
}

bool NullAudio::IsEffectPlaying(SoundId id) const {
  return std::any_of(looping_.begin(), looping_.end(),
                     [id](const Effect& e) { return e.id == id && !e.paused; });
}

void NullAudio::StopAllEffects() {
  looping_.clear();
  Record({AudioCall::Kind::StopAllEffects, "", 0, false, 0});
}

// Choice of device -----------------------------------------------------------------------------

std::unique_ptr<IAudio> CreateAudio(bool headless, const std::string& soundDir) {
  if (headless) return std::make_unique<NullAudio>(soundDir);
  std::string why;
  std::unique_ptr<IAudio> sdl = SdlAudio::Open(soundDir, &why);
  return sdl ? std::move(sdl) : SilentAudio(soundDir, why);
}

std::unique_ptr<IAudio> SilentAudio(const std::string& soundDir, const std::string& why) {
  Log("sound: no audio device (" + why + "); the game runs silent");
  return std::make_unique<NullAudio>(soundDir);
}

}  // namespace nw
