#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/scene/World.h"

namespace nw {

void AudioSource::Reflect(Reflector& r) {
  r.Field("clip", clip);
  r.Field("volume", volume_);
  r.Field("loop", loop);
  r.Field("mute", mute_);
  r.Field("playOnAwake", playOnAwake);
  r.Field("music", music);
  r.Method("Play", [this] { Play(); });
  r.Method("Stop", [this] { Stop(); });
}

IAudio* AudioSource::device() const {
  World* w = gameObject().world();
  return w ? w->audio() : nullptr;
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::Play() {
  IAudio* a = device();
  if (!a || gameObject().world()->closing()) return;
  if (clip.empty()) {  // the source falls silent, as when its clip is taken away
    StopMain(*a);
    return;
  }
  if (playing_ != 0 && !playingMusic_) a->StopEffect(playing_);
  playingMusic_ = music;
  volume_ = ClampVolume(volume_);  // as set in content
  playing_ =
      music ? a->PlayMusic(clip.name, loop, Heard()) : a->PlayEffect(clip.name, Heard(), loop);
}

void AudioSource::StopMain(IAudio& a) {
  if (playing_ != 0 && !playingMusic_)
    a.StopEffect(playing_);
  else if (playingMusic_ && OwnsMusic(a))
    a.StopMusic();
  playing_ = 0;
}

void AudioSource::Stop() {
  IAudio* a = device();
  if (!a) return;
  StopMain(*a);
  for (const OneShot& s : oneShots_) a->StopEffect(s.id);
  oneShots_.clear();
}

void AudioSource::Pause() {
  SetPaused(true);
}

void AudioSource::UnPause() {
  SetPaused(false);
}

void AudioSource::SetPaused(bool paused) {
  IAudio* a = device();
  if (!a || playing_ == 0) return;
  if (!playingMusic_)
    a->PauseEffect(playing_, paused);
  else if (OwnsMusic(*a))
    a->PauseMusic(paused);
}

void AudioSource::PlayOneShot(const SoundClip& oneShot, float volumeScale) {
  IAudio* a = device();
  if (!a || oneShot.empty() || gameObject().world()->closing()) return;
  std::erase_if(oneShots_, [a](const OneShot& s) { return !a->IsEffectPlaying(s.id); });
  volumeScale = std::max(volumeScale, 0.0f);
  SoundId id = a->PlayEffect(oneShot.name, Heard(volumeScale), false);
  if (a->IsEffectPlaying(id)) oneShots_.push_back({id, volumeScale});
}

bool AudioSource::isPlaying() const {
  IAudio* a = device();
  if (!a || playing_ == 0) return false;
  return playingMusic_ ? OwnsMusic(*a) && a->IsMusicPlaying() : a->IsEffectPlaying(playing_);
}

void AudioSource::SetVolume(float v) {
  volume_ = ClampVolume(v);
  ApplyVolume();
}

void AudioSource::SetMute(bool m) {
  mute_ = m;
  ApplyVolume();
}

void AudioSource::ApplyVolume() {
  IAudio* a = device();
  if (!a) return;
  if (playingMusic_) {
    if (OwnsMusic(*a)) a->SetMusicVolume(Heard());
  } else if (playing_ != 0) {
    a->SetEffectVolume(playing_, Heard());
  }
  std::erase_if(oneShots_, [a](const OneShot& s) { return !a->IsEffectPlaying(s.id); });
  for (const OneShot& s : oneShots_) a->SetEffectVolume(s.id, Heard(s.scale));
}

Tween DOFade(AudioSource& source, float endVolume, float duration) {
  return DOFloat([&source] { return source.volume(); }, [&source](float v) { source.SetVolume(v); },
                 endVolume, duration, &source, &source);
}

NW_REGISTER_COMPONENT(AudioSource)

}  // namespace nw
