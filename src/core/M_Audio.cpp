/*
 * Drives two audio players, one for music and one for effects, found as children in Awake and set
 * up in Start. Every change of track or music level goes through FadeBGM, except the slider's
 * direct VolumeBGM and the mute. Target levels are read from M_Data at the moment of the fade,
 * while VolumeSave copies the players' live levels back.
 */
#include "core/M_Audio.h"

#include "core/M_Data.h"
#include "platform/scene/GameObject.h"
#include "platform/services/Log.h"
#include "platform/time/Coroutine.h"
#include "platform/time/Tween.h"

NW_REGISTER_COMPONENT(M_Audio)

namespace {

// The stored volume settings; without an M_Data (a bare test world) their default.
float StoredBGM() {
  // Repeats the default of Set_VolumeBGM in M_Data.cpp (likewise 0.6 for effects below); change
  // them together.
  return M_Data::instance ? M_Data::instance->Set_VolumeBGM() : 0.6f;
}
float StoredSE() {
  return M_Data::instance ? M_Data::instance->Set_VolumeSE() : 0.6f;
}

// A missing child or player is logged once here and yields null; the methods below test for it, so
// the game goes on without that sound.
nw::Ref<nw::AudioSource> PlayerIn(nw::GameObject& owner, const char* child) {
  nw::GameObject* go = owner.Find(child);
  nw::AudioSource* source = go ? go->GetComponent<nw::AudioSource>() : nullptr;
  if (!source) nw::LogError(std::string("M_Audio: no AudioSource on the child \"") + child + "\"");
  return source;
}

}  // namespace

M_Audio::~M_Audio() {
  if (instance == this) instance = nullptr;
}

void M_Audio::Reflect(nw::Reflector& r) {
  r.Field("BGM_0", BGM_0);
  r.Field("BGM_1", BGM_1);
  r.Field("BGM_2", BGM_2);
  r.Field("BGM_3", BGM_3);
  r.Field("BGM_4", BGM_4);
  r.Field("Endroll", Endroll);
  r.Field("End", End);
  r.Field("Gacha", Gacha);
  r.Field("Treasure", Treasure);
  r.Field("NowBGM", NowBGM);
  r.Method("VolumeSave", [this] { VolumeSave(); });
  r.Method("TitleStartBGM", [this] { TitleStartBGM(); });
}

void M_Audio::Awake() {
  instance = this;
  audioSource_BGM = PlayerIn(gameObject(), "BGM");
  audioSource_SE = PlayerIn(gameObject(), "SE");
  if (audioSource_BGM) audioSource_BGM->music = true;
}

void M_Audio::Start() {
  // Music 0 is put on the player silent; TitleStartBGM or a ChangeBGM fades it in.
  if (audioSource_BGM) {
    // TitleStartBGM relies on this clip and the zero volume, so it has to come after Start.
    audioSource_BGM->clip = BGM_0;
    audioSource_BGM->loop = true;
    audioSource_BGM->SetVolume(0);
  }
  if (audioSource_SE) audioSource_SE->SetVolume(StoredSE());
}

void M_Audio::SoundSE(const nw::SoundClip& audioClip) {
  if (audioSource_SE) audioSource_SE->PlayOneShot(audioClip);
}

void M_Audio::Effect(const nw::SoundClip& clip) {
  NW_NEED(instance);
  instance->SoundSE(clip);
}

void M_Audio::Music(int i) {
  NW_NEED(instance);
  instance->ChangeBGM(i);
}

const nw::SoundClip& M_Audio::ClipOf(int i) const {
  switch (i) {
    case 1:
      return BGM_1;
    case 2:
      return BGM_2;
    case 3:
      return BGM_3;
    case 4:
      return BGM_4;
    case 5:
      return Endroll;
    case 6:
      return End;
    case 7:
      return Gacha;
    case 8:
      return Treasure;
    default:
      return BGM_0;
  }
}

void M_Audio::ChangeBGM(int i) {
  if (i == NowBGM) return;
  // Set before the fade begins, so asking again for the same track during the fade does not
  // restart it.
  NowBGM = i;
  StartCoroutine(ChangeSequence(ClipOf(i)));
}

nw::Co M_Audio::ChangeSequence(nw::SoundClip clip) {
  FadeBGM(0, 0.5f);
  // Must match the length of the fade above: a shorter wait would cut the old track off while it
  // is still heard. The whole change takes 0.5 + 0.5 = 1 s.
  co_await nw::Wait(0.5f);
  // Tested after the wait because the player may have gone in the meantime.
  if (!audioSource_BGM) co_return;
  audioSource_BGM->clip = clip;
  audioSource_BGM->Play();
  FadeBGM(StoredBGM(), 0.5f);
}

void M_Audio::FadeBGM(float to, float seconds) {
  if (audioSource_BGM) nw::DOFade(*audioSource_BGM, to, seconds);
}

void M_Audio::TitleStartBGM() {
  if (!audioSource_BGM) return;
  audioSource_BGM->Play();
  FadeBGM(StoredBGM(), 5);
}

void M_Audio::SoundOneMute(bool b) {
  if (audioSource_BGM) audioSource_BGM->SetMute(b);
}

void M_Audio::SoundOneDown(bool b) {
  float stored = StoredBGM();
  // At a stored volume of 0.1, "turning down" to 0.2 would make the music louder, so quiet
  // settings are left alone in both directions.
  if (stored <= 0.2f) return;
  FadeBGM(b ? 0.2f : stored, 0.6f);
}

void M_Audio::BgmAudioVolume(float f) {
  FadeBGM(f, 0.6f);
}

float M_Audio::VolumeBGM() const {
  return audioSource_BGM ? audioSource_BGM->volume() : 0;
}
void M_Audio::VolumeBGM(float v) {
  if (audioSource_BGM) audioSource_BGM->SetVolume(v);
}
float M_Audio::VolumeSE() const {
  return audioSource_SE ? audioSource_SE->volume() : 0;
}
void M_Audio::VolumeSE(float v) {
  if (audioSource_SE) audioSource_SE->SetVolume(v);
}

void M_Audio::VolumeSave() {
  NW_NEED(M_Data::instance);
  // Takes the level of this moment, so call it when no fade is running; halfway through one it
  // would store the passing value.
  M_Data::instance->Set_VolumeBGM(VolumeBGM());
  M_Data::instance->Set_VolumeSE(VolumeSE());
}
