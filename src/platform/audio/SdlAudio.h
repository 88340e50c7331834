// The sound device on SDL_mixer (44.1 kHz stereo). The build renders every clip into a WAV file
// (tools/sound): music streams from its file and an effect is read from its file the first time
// it plays, so nothing is synthesised while the game runs. A clip with no file, or one older than
// the definitions, is rendered by the synthesiser the first time it is played, wrapped as WAV in
// memory and kept for the rest of the run.
#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace nw {

class SdlAudio final : public IAudio {
 public:
  // Opens the audio device; null with the reason in `why` when there is none.
  static std::unique_ptr<SdlAudio> Open(const std::string& soundDir, std::string* why);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool HasClip(const std::string& clip) override { return catalog_.Has(clip); }
  SoundId PlayMusic(const std::string& clip, bool loop, float volume) override;
  void SetMusicVolume(float volume) override;
  void PauseMusic(bool paused) override;
  void StopMusic() override;
  bool IsMusicPlaying() const override;
  bool IsMusicPaused() const override;
  SoundId musicId() const override { return musicId_; }
  std::string musicClip() const override { return musicClip_; }
  float musicVolume() const override { return musicVolume_; }

  SoundId PlayEffect(const std::string& clip, float volume, bool loop = false) override;
  void SetEffectVolume(SoundId id, float volume) override;
  void PauseEffect(SoundId id, bool paused) override;
  void StopEffect(SoundId id) override;
  bool IsEffectPlaying(SoundId id) const override;
  void StopAllEffects() override;

  // The build's WAV file of the clip, or "" when there is none as new as the definitions.
  std::string RenderedFile(const std::string& clip) const;

 private:
  explicit SdlAudio(const std::string& soundDir);
  // The mixer streams music from memory, so a track keeps its WAV bytes alive.
  struct Track {
    std::vector<uint8_t> wav;
    Mix_Music* music = nullptr;
  };
  Mix_Chunk* ChunkFor(const std::string& clip);
  Mix_Music* MusicFor(const std::string& clip);
  int ChannelOf(SoundId id) const;  // -1 when that effect is over

  ClipCatalog catalog_;
  std::string renderedDir_;
  std::filesystem::file_time_type definitions_;  // when content/sound last changed
  std::map<std::string, Mix_Chunk*> chunks_;
  std::map<std::string, std::unique_ptr<Track>> tracks_;
  std::vector<SoundId> channelIds_;  // the effect last started on each mixer channel
  SoundId nextId_ = 1;
  SoundId musicId_ = 0;
  std::string musicClip_;
  float musicVolume_ = 1;
};

}  // namespace nw
