/*
 * Runs a scene as a chain of numbered beats and supplies the small helpers they use. SendWord
 * raises NowWord and opens the bubble; Update then waits until M_Static::iWord has caught up, and
 * BackAction starts the beat with that number. For example, beat 0 sends its words and NowWord
 * becomes 1, so beat 1 starts once iWord is 1 too. A beat that sends no words therefore ends the
 * chain by itself.
 */
#include "story/StoryBeats.h"

#include <utility>

#include "core/M_Audio.h"
#include "core/M_Static.h"
#include "game/PopWord.h"
#include "platform/anim/Animator.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/time/Tween.h"
#include "platform/ui/UI.h"
#include "scenes/SceneMove.h"

void StoryBeats::Reflect(nw::Reflector& r) {
  r.Field("ac_wan", ac_wan);
}

void StoryBeats::Update() {
  // The two counters stay equal while a beat is still on its way to its SendWord. Without the
  // flag, the same beat would be started again on every update.
  if (BackActionWait && NowWord == M_Static::iWord) BackAction();
}

void StoryBeats::SendWord(std::vector<std::string> lines) {
  // Counts bubbles, not lines: a vector of several lines still raises the counter by one.
  ++NowWord;
  BackActionWait = true;
  nw::GameObject* word = world().Find("Word");
  PopWord* pop = word ? word->GetComponent<PopWord>() : nullptr;
  NW_NEED(pop);
  pop->SetTextView(std::move(lines));
}

void StoryBeats::SendWordFrom(const nw::GameObject* speaker, std::vector<std::string> lines) {
  SendWord(std::move(lines));
  nw::GameObject* word = world().Find("Word");
  if (PopWord* pop = word ? word->GetComponent<PopWord>() : nullptr) pop->PointTailAt(speaker);
}

void StoryBeats::BackAction() {
  // Cleared before the beat starts, because the beat's own SendWord sets it again; clearing it
  // afterwards could wipe that out and stop the chain.
  BackActionWait = false;
  if (NowWord >= 0 && NowWord < BeatCount()) {
    StartCoroutine(Beat(NowWord));
    return;
  }
  M_Static::iWord = 0;  // past the last beat: the chain is over
}

void StoryBeats::Sound(const nw::SoundClip& clip) {
  M_Audio::Effect(clip);
}

// Includes a SendWord, so it advances the chain: a beat that ends with a bark must not send words
// of its own as well.
void StoryBeats::Bark(nw::GameObject* dog) {
  story::Hop(dog);
  Sound(ac_wan);
  SendWordFrom(dog, {"わん！"});
}

void CastBeats::Reflect(nw::Reflector& r) {
  StoryBeats::Reflect(r);
  r.Field("oBoy", oBoy);
  r.Field("oVizuda", oVizuda);
  r.Field("oTensuke", oTensuke);
  r.Field("aniBoy", aniBoy);
  r.Field("aniVizuda", aniVizuda);
  r.Field("aniTensuke", aniTensuke);
  r.Field("ac_wanwan", ac_wanwan);
}

namespace story {

// Accepts and returns null, as do the two lookups below, so calls can be nested, as in
// SpriteOf(DefoOf(x)), without a check at each level.
nw::GameObject* DefoOf(nw::GameObject* character) {
  return character ? character->Find("Defo") : nullptr;
}

nw::Animator* AnimatorOf(nw::GameObject* go) {
  return go ? go->GetComponent<nw::Animator>() : nullptr;
}

nw::SpriteRenderer* SpriteOf(nw::GameObject* go) {
  return go ? go->GetComponent<nw::SpriteRenderer>() : nullptr;
}

void Play(nw::Animator* a, const std::string& state) {
  if (a) a->Play(state);
}

void PlayFromStart(nw::Animator* a, const std::string& state) {
  if (a) a->Play(state, 0, 0);
}

void Flip(nw::GameObject* spriteObject, bool flipped) {
  if (auto* s = SpriteOf(spriteObject)) s->flipX = flipped;
}

// Returns at once while the tween runs on. A beat that needs the move finished has to wait the
// same number of seconds itself.
void MoveX(nw::GameObject* go, float x, float seconds) {
  if (go) nw::DOLocalMoveX(go->transform(), x, seconds);
}

void FadeSprite(nw::GameObject* go, float alpha, float seconds) {
  if (auto* s = SpriteOf(go)) nw::DOFade(*s, alpha, seconds);
}

void FadeGroup(nw::GameObject* go, float alpha, float seconds) {
  if (auto* group = go ? go->GetComponent<nw::CanvasGroup>() : nullptr)
    nw::DOFade(*group, alpha, seconds);
}

void SetActive(nw::GameObject* go, bool active) {
  if (go) go->SetActive(active);
}

void Hop(nw::GameObject* dog) {
  if (!dog) return;
  nw::Transform& t = dog->transform();
  // Both heights are absolute local values, so the dog lands at Y 0 wherever it started; use this
  // only for an object that rests at 0. The whole hop takes 0.2 s.
  nw::DOSequence().Append(nw::DOLocalMoveY(t, 4, 0.1f)).Append(nw::DOLocalMoveY(t, 0, 0.1f));
}

void MoveOn(nw::Component& from, const std::string& scene) {
  nw::GameObject* event = from.world().Find("Event");
  SceneMove* move = event ? event->GetComponent<SceneMove>() : nullptr;
  NW_NEED(move);
  move->ScenesMoveNextNonT(scene);
}

}  // namespace story
