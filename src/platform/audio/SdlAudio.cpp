/*
 * Plays named clips through SDL_mixer. Open binds the mixer's functions into g_mix, starts SDL's
 * audio subsystem and then opens the device; the destructor undoes the last two in reverse. A play
 * call gets its sound from ChunkFor or MusicFor, which return a cached handle or load the clip
 * from the build's WAV file, falling back to the synthesiser. Music and effects take their ids
 * from one counter, and channelIds_ leads from an effect's id back to its mixer channel.
 */
#include "platform/audio/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "platform/services/BuildFolders.h"
#include "platform/services/LateLibrary.h"
#include "platform/services/Log.h"

namespace nw {

namespace {
constexpr int kChannels = 24;  // effects that can sound at once

// MIX_MAX_VOLUME is 128, so a volume of 0.5 becomes 64.
int MixerVolume(float v) {
  return static_cast<int>(std::lround(ClampVolume(v) * MIX_MAX_VOLUME));
}
std::filesystem::file_time_type NewestFile(const std::string& dir) {
  // The file clock's zero is not its earliest time (it lies in the future with GCC).
  auto newest = std::filesystem::file_time_type::min();
  std::error_code ec;
  // An error on one entry does not end the walk, because increment sets `ec` afresh. A folder that
  // cannot be opened yields the earliest time, so any rendered file then counts as new enough.
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec)) newest = std::max(newest, it->last_write_time(ec));
  return newest;
}

// The mixer's functions the sound uses. The desktop opens the library with the device, on its
// worker, rather than at start (it brings a dozen sound format libraries along); the browser's
// build has it linked in.
// clang-format off
#define NW_MIXER_FUNCTIONS(X)                                                         \
  X(OpenAudio) X(CloseAudio) X(AllocateChannels) X(LoadWAV) X(LoadWAV_RW) X(FreeChunk) \
  X(LoadMUS) X(LoadMUSType_RW) X(FreeMusic) X(PlayMusic) X(VolumeMusic) X(HaltMusic)   \
  X(PauseMusic) X(ResumeMusic) X(PlayingMusic) X(PausedMusic) X(PlayChannel)           \
  X(Volume) X(HaltChannel) X(Playing) X(Pause) X(Resume) X(Paused)
// clang-format on
struct Mixer {
// decltype takes the function's type without referring to its symbol, so the desktop build need
// not link the library.
#define NW_MIXER_FIELD(f) decltype(&Mix_##f) f = nullptr;
  NW_MIXER_FUNCTIONS(NW_MIXER_FIELD)
#undef NW_MIXER_FIELD
};
Mixer g_mix;  // set before the first device opens, never changed after

bool LoadMixer(std::string* why) {
  // Static like the result, so a later call after a failed load still reports the first reason.
  static std::string error;
  static const bool loaded = [] {
#ifdef __EMSCRIPTEN__
#define NW_MIXER_LINKED(f) g_mix.f = &Mix_##f;
    NW_MIXER_FUNCTIONS(NW_MIXER_LINKED)
#undef NW_MIXER_LINKED
    return true;
#else
    static LateLibrary library("libSDL2_mixer-2.0.so.0");
// Each entry adds another && to the chain, so the first function that cannot be bound stops the
// rest and leaves its reason in `error`.
#define NW_MIXER_BIND(f) &&library.Bind(g_mix.f, "Mix_" #f, &error)
    return library.Open(&error) NW_MIXER_FUNCTIONS(NW_MIXER_BIND);
#undef NW_MIXER_BIND
#endif
  }();
  if (!loaded && why) *why = error;
  return loaded;
}

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open(const std::string& soundDir, std::string* why) {
  if (!LoadMixer(why)) return nullptr;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (why) *why = SDL_GetError();
    return nullptr;
  }
  if (g_mix.OpenAudio(synth::kRate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    if (why) *why = Mix_GetError();
    // No SdlAudio exists yet whose destructor would stop the subsystem. The reason is copied
    // first, as stopping it may change SDL's error text.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return std::unique_ptr<SdlAudio>(new SdlAudio(soundDir));
}

SdlAudio::SdlAudio(const std::string& soundDir)
    : catalog_(soundDir),
      renderedDir_(BuildFolder("NW_SOUND_DIR", "sound")),
      definitions_(NewestFile(soundDir)) {
  g_mix.AllocateChannels(kChannels);
  // Ids start at 1, so 0 marks a channel that has not played anything yet.
  channelIds_.assign(kChannels, 0);
}

// Playback stops before the sounds are freed, and they are freed before the device closes. The
// tracks' WAV bytes are members, so they outlive the FreeMusic calls that end their streams.
SdlAudio::~SdlAudio() {
  g_mix.HaltMusic();
  g_mix.HaltChannel(-1);
  for (auto& [name, t] : tracks_) g_mix.FreeMusic(t->music);
  for (auto& [name, c] : chunks_) g_mix.FreeChunk(c);
  g_mix.CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudio::RenderedFile(const std::string& clip) const {
  const std::string path = renderedDir_ + "/" + clip + ".wav";
  std::error_code ec;
  const auto written = std::filesystem::last_write_time(path, ec);
  // A missing file sets `ec`. Equal times count as up to date.
  return !ec && written >= definitions_ ? path : std::string();
}

Mix_Chunk* SdlAudio::ChunkFor(const std::string& clip) {
  if (auto it = chunks_.find(clip); it != chunks_.end()) return it->second;
  if (!catalog_.Check(clip)) return nullptr;
  if (const std::string file = RenderedFile(clip); !file.empty()) {
    // A file that fails to load is logged, and the clip is then synthesised instead.
    if (Mix_Chunk* chunk = g_mix.LoadWAV(file.c_str())) return chunks_[clip] = chunk;
    LogError("sound: cannot read '" + file + "': " + Mix_GetError());
  }
  const synth::Pcm* pcm = catalog_.library()->Render(clip);
  Mix_Chunk* chunk = nullptr;
  if (pcm) {
    std::vector<uint8_t> wav = synth::ToWav(*pcm);
    // The mixer copies the samples into the chunk before it returns, so `wav` may be local. The
    // final 1 has it close the SDL_RWops.
    chunk = g_mix.LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!chunk) LogError("sound: cannot load '" + clip + "': " + Mix_GetError());
  }
  chunks_[clip] = chunk;  // a failure is kept too, so it is reported once
  return chunk;
}

Mix_Music* SdlAudio::MusicFor(const std::string& clip) {
  if (auto it = tracks_.find(clip); it != tracks_.end()) return it->second->music;
  if (!catalog_.Check(clip)) return nullptr;
  auto track = std::make_unique<Track>();
  if (const std::string file = RenderedFile(clip); !file.empty()) {
    track->music = g_mix.LoadMUS(file.c_str());
    if (!track->music) LogError("sound: cannot read '" + file + "': " + Mix_GetError());
  }
  // Rendered only when no file gave a track. The stream reads `track->wav` while it plays, and
  // moving the unique_ptr into the map leaves those bytes where they are.
  if (const synth::Pcm* pcm = track->music ? nullptr : catalog_.library()->Render(clip)) {
    track->wav = synth::ToWav(*pcm);
    track->music = g_mix.LoadMUSType_RW(
        SDL_RWFromConstMem(track->wav.data(), static_cast<int>(track->wav.size())), MUS_WAV, 1);
    if (!track->music) LogError("sound: cannot load music '" + clip + "': " + Mix_GetError());
  }
  Mix_Music* music = track->music;
  tracks_[clip] = std::move(track);
  return music;
}

// Music ----------------------------------------------------------------------------------------

SoundId SdlAudio::PlayMusic(const std::string& clip, bool loop, float volume) {
  Mix_Music* music = MusicFor(clip);
  if (!music) return 0;
  musicVolume_ = ClampVolume(volume);
  g_mix.VolumeMusic(MixerVolume(musicVolume_));
  // Here the count is the number of plays, so 1 plays once; PlayChannel below counts extra
  // repeats, so there 0 plays once.
  if (g_mix.PlayMusic(music, loop ? -1 : 1) != 0) {
    LogError("sound: cannot play music '" + clip + "': " + Mix_GetError());
    return 0;
  }
  musicId_ = nextId_++;
  musicClip_ = clip;
  return musicId_;
}

void SdlAudio::SetMusicVolume(float volume) {
  musicVolume_ = ClampVolume(volume);
  g_mix.VolumeMusic(MixerVolume(musicVolume_));
}

void SdlAudio::PauseMusic(bool paused) {
  if (musicId_ == 0) return;
  if (paused)
    g_mix.PauseMusic();
  else
    g_mix.ResumeMusic();
}

void SdlAudio::StopMusic() {
  g_mix.HaltMusic();
  musicId_ = 0;
  musicClip_.clear();
}

bool SdlAudio::IsMusicPlaying() const {
  // The mixer still reports paused music as playing, hence the second test.
  return musicId_ != 0 && g_mix.PlayingMusic() && !g_mix.PausedMusic();
}

bool SdlAudio::IsMusicPaused() const {
  return musicId_ != 0 && g_mix.PausedMusic();
}

// Effects --------------------------------------------------------------------------------------

SoundId SdlAudio::PlayEffect(const std::string& clip, float volume, bool loop) {
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return 0;
  int channel = g_mix.PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0 || channel >= kChannels) return 0;  // every channel busy: this one is dropped
  // A channel keeps the volume of its previous effect, so it is set on each start, once the
  // channel is known.
  g_mix.Volume(channel, MixerVolume(volume));
  SoundId id = nextId_++;
  channelIds_[channel] = id;
  return id;
}

int SdlAudio::ChannelOf(SoundId id) const {
  if (id == 0) return -1;
  // An id stays in its slot after its effect ends, until the channel is reused, so the mixer is
  // asked whether the channel still plays. A paused effect counts as playing here, which lets
  // PauseEffect find it again to resume it.
  for (int c = 0; c < kChannels; ++c)
    if (channelIds_[c] == id) return g_mix.Playing(c) ? c : -1;
  return -1;
}

void SdlAudio::SetEffectVolume(SoundId id, float volume) {
  if (int c = ChannelOf(id); c >= 0) g_mix.Volume(c, MixerVolume(volume));
}

void SdlAudio::PauseEffect(SoundId id, bool paused) {
  int c = ChannelOf(id);
  if (c < 0) return;
  if (paused)
    g_mix.Pause(c);
  else
    g_mix.Resume(c);
}

void SdlAudio::StopEffect(SoundId id) {
  if (int c = ChannelOf(id); c >= 0) g_mix.HaltChannel(c);
}

bool SdlAudio::IsEffectPlaying(SoundId id) const {
  int c = ChannelOf(id);
  return c >= 0 && !g_mix.Paused(c);
}

void SdlAudio::StopAllEffects() {
  // The ids may stay, as ChannelOf finds their channels silent. Music has no channel and plays on.
  g_mix.HaltChannel(-1);
}

}  // namespace nw
