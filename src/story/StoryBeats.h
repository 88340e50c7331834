// What the ending's scripted scenes have in common: the beat advance (each beat ends by showing
// lines in the word bubble "Word"; once the player has closed it the next beat starts) and the
// small moves their beats are made of.
#pragma once
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Coroutine.h"

namespace nw {
class SpriteRenderer;
}  // namespace nw

class StoryBeats : public nw::Component {
 public:
  int NowWord = 0;              // beat counter, raised by each SendWord
  bool BackActionWait = false;  // a bubble of this scene is open and not yet answered

  nw::SoundClip ac_wan;  // Vizuda's bark, in every scene

  void Reflect(nw::Reflector& r) override;
  void Update() override;
  void SendWord(std::vector<std::string> lines);
  // The same, with the bubble's tail pointing up at the speaker; nullptr: nobody on screen
  // speaks (a voice in the dark, someone still out of view), and the bubble has no tail.
  void SendWordFrom(const nw::GameObject* speaker, std::vector<std::string> lines);
  // Starts the beat numbered by NowWord; past the last beat the chain is over.
  void BackAction();

 protected:
  virtual int BeatCount() const = 0;
  virtual nw::Co Beat(int i) = 0;

  void Sound(const nw::SoundClip& clip);
  // A dog's bark: its hop, ac_wan and "わん！" in the bubble.
  void Bark(nw::GameObject* dog);
};

// The scenes whose boy, Vizuda and Tensuke each carry their sprite and animator on a "Defo"
// child: the roof ending and the ending.
class CastBeats : public StoryBeats {
 public:
  nw::Ref<nw::GameObject> oBoy, oVizuda, oTensuke;  // hops and walks move these
  nw::Ref<nw::Animator> aniBoy, aniVizuda, aniTensuke;
  nw::SoundClip ac_wanwan;  // a double bark

  void Reflect(nw::Reflector& r) override;
};

// Pieces of the beats. Each leaves the scene as it was when its object is missing.
namespace story {

nw::GameObject* DefoOf(nw::GameObject* character);
nw::Animator* AnimatorOf(nw::GameObject* go);
nw::SpriteRenderer* SpriteOf(nw::GameObject* go);

void Play(nw::Animator* a, const std::string& state);
// Plays the state from its start, even when it is already playing.
void PlayFromStart(nw::Animator* a, const std::string& state);
void Flip(nw::GameObject* spriteObject, bool flipped);
void MoveX(nw::GameObject* go, float x, float seconds);
void FadeSprite(nw::GameObject* go, float alpha, float seconds);
void FadeGroup(nw::GameObject* go, float alpha, float seconds);
void SetActive(nw::GameObject* go, bool active);
// A dog's hop: up 4 over 0.1 s and down again over 0.1 s.
void Hop(nw::GameObject* dog);
// The next story scene, loaded at once through the SceneMove on "Event".
void MoveOn(nw::Component& from, const std::string& scene);

}  // namespace story
