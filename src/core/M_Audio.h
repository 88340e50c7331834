// Background music (nine numbered tracks, cross-faded) and sound effects, with the two volume
// settings kept by M_Data. Lives on the persistent manager object; its children "BGM" and "SE"
// carry the two players.
#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"

class M_Audio : public nw::Component {
  NW_COMPONENT_BODY(M_Audio)

 public:
  static inline M_Audio* instance = nullptr;

  nw::SoundClip BGM_0, BGM_1, BGM_2, BGM_3, BGM_4;
  nw::SoundClip Endroll, End, Gacha, Treasure;
  int NowBGM = 0;
  nw::Ref<nw::AudioSource> audioSource_BGM;
  nw::Ref<nw::AudioSource> audioSource_SE;

  ~M_Audio() override;
  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void Start() override;

  // Plays an effect once, over whatever already sounds.
  void SoundSE(const nw::SoundClip& audioClip);
  // SoundSE and ChangeBGM for callers that carry on with their work either way: a missing
  // manager is reported (the tests fail on it) and only the sound is lost.
  static void Effect(const nw::SoundClip& clip);
  static void Music(int i);
  // Cross-fades to track i (0 … 8; any other number plays track 0); the selected track goes on.
  void ChangeBGM(int i);
  // The first music of the run: track 0 fades in to the stored volume over 5 s.
  void TitleStartBGM();
  // Silences the music (or lets it be heard again) without touching its volume.
  void SoundOneMute(bool b);
  // Turns the music down to 0.2 (true) or back to the stored volume (false) over 0.6 s, only
  // when the stored volume is above 0.2.
  void SoundOneDown(bool b);
  // Fades the music to f over 0.6 s.
  void BgmAudioVolume(float f);

  // Live volumes of the two players; setting does not save.
  float VolumeBGM() const;
  void VolumeBGM(float v);
  float VolumeSE() const;
  void VolumeSE(float v);
  // Stores the live volumes as the settings.
  void VolumeSave();

  // The clip of a music number.
  const nw::SoundClip& ClipOf(int i) const;

 private:
  nw::Co ChangeSequence(nw::SoundClip clip);
  void FadeBGM(float to, float seconds);
};
