/*
 * Gives the character controllers their common handling of one sprite and animator. Awake records
 * the start position and fills in the "Defo" references, which the other helpers then rely on;
 * each helper does nothing if its reference is missing. Both FadeTo and SetWhite stop the running
 * fade first, so the last call decides the sprite's alpha.
 */
#include "story/characters/Animation_Character.h"

#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Tween.h"
#include "platform/ui/UI.h"
#include "story/characters/ActionCodes.h"

void Animation_Character::ReflectCharacter(nw::Reflector& r, const char* childName,
                                           nw::Ref<nw::GameObject>& child) {
  r.Field(childName, child);
  r.Field("ObjDefo", ObjDefo);
  r.Field("SprDefo", SprDefo);
  r.Field("AniDefo", AniDefo);
}

void Animation_Character::Awake() {
  nw::GameObject* character = Character();
  if (!character) return;
  // Read once, before any sequence moves the character; PutBack returns to this point on every
  // entry.
  vStartPos = character->transform().localPosition();
  // References set in the scene take precedence; the lookups fill only the empty ones, and the two
  // components need ObjDefo to be found first.
  if (!ObjDefo) ObjDefo = character->Find("Defo");
  if (ObjDefo && !SprDefo) SprDefo = ObjDefo->GetComponent<nw::SpriteRenderer>();
  if (ObjDefo && !AniDefo) AniDefo = ObjDefo->GetComponent<nw::Animator>();
}

void Animation_Character::Display(bool b) {
  AniControl(b ? act::kFadeIn : act::kFadeOut);
}

void Animation_Character::ObjectHide() {
  FadeTo(0, kHideSeconds);
  // The area goes when the fade is over; a delayed call rather than the fade's own end, so that
  // a fade asked for meanwhile (code 91 on every active area) cannot keep a hidden area alive.
  nw::Ref<nw::GameObject> area(&gameObject());
  nw::DODelayedCall(kHideSeconds, [area] {
    if (area) area->SetActive(false);
  });
}

void Animation_Character::FadeCode(int code) {
  if (code == act::kFadeOut) FadeTo(0, kFadeOutSeconds);
  if (code == act::kFadeIn) FadeTo(1, kFadeInSeconds);
}

void Animation_Character::PutBack() {
  if (nw::GameObject* character = Character()) character->transform().SetLocalPosition(vStartPos);
}

void Animation_Character::Play(const std::string& state) {
  if (AniDefo) AniDefo->Play(state);
}

void Animation_Character::FadeTo(float alpha, float seconds) {
  if (!SprDefo) return;
  // Two fades left running would both write the alpha. The new one starts from the current alpha,
  // so a fade cut short does not jump.
  nw::DOKill(SprDefo.get());
  nw::DOFade(*SprDefo, alpha, seconds);
}

void Animation_Character::SetWhite(float alpha) {
  if (!SprDefo) return;
  // A fade still running would overwrite the colour set below on its next step.
  nw::DOKill(SprDefo.get());
  SprDefo->color = {1, 1, 1, alpha};
}

void Animation_Character::SetFlip(bool flip) {
  if (SprDefo) SprDefo->flipX = flip;
}
