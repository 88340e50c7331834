// A player of one clip, placed on an object: on the music stream (`music`) or as an effect.
//
//   source->clip = {"bgm_1"};  source->Play();          // the clip, from its start
//   source->PlayOneShot({"se_button"}, 0.8f);           // overlaps whatever the source plays
//   nw::DOFade(*source, 0, 0.5f);                       // volume changes are heard at once
//
// Without a sound device (a bare test world) nothing plays and nothing fails. A clip name that
// content/sound does not define is logged once by the device and plays nothing; playing an empty
// clip silences what the source played, without a word. Disabling or destroying the source stops
// what it plays.
#pragma once
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Tween.h"

namespace nw {

class AudioSource : public Component {
  NW_COMPONENT_BODY(AudioSource)
 public:
  SoundClip clip;
  bool loop = false;
  bool playOnAwake = false;  // plays `clip` each time the source becomes active and enabled
  bool music = false;        // plays on the music stream (which holds one clip at a time)

  void Reflect(Reflector& r) override;
  void OnEnable() override;
  void OnDisable() override;

  // Starts `clip` from its beginning, replacing what this source played (not its one-shots).
  // With no clip the source falls silent.
  void Play();
  void Stop();  // also stops the one-shots still sounding
  void Pause();
  void UnPause();
  // Plays a clip once as an effect at volume × volumeScale, over everything else.
  void PlayOneShot(const SoundClip& oneShot, float volumeScale = 1);
  // The clip started by Play is sounding (not paused, not over).
  bool isPlaying() const;

  // 0 … 1; takes effect at once on everything this source plays.
  float volume() const { return volume_; }
  void SetVolume(float v);
  // Silences the source without touching its volume.
  bool mute() const { return mute_; }
  void SetMute(bool m);

 private:
  struct OneShot {
    SoundId id;
    float scale;
  };
  IAudio* device() const;
  float Heard(float scale = 1) const { return mute_ ? 0 : volume_ * scale; }
  bool OwnsMusic(const IAudio& a) const { return playing_ != 0 && a.musicId() == playing_; }
  void ApplyVolume();
  void SetPaused(bool paused);
  void StopMain(IAudio& a);  // what Play started

  float volume_ = 1;
  bool mute_ = false;
  SoundId playing_ = 0;  // what Play started (a music play or an effect)
  bool playingMusic_ = false;
  std::vector<OneShot> oneShots_;
};

// Fades a source's volume (killed with DOKill(&source) or when the source is destroyed).
Tween DOFade(AudioSource& source, float endVolume, float duration);

}  // namespace nw
