// What the three character controllers of a character area (the object tagged "Character" in each
// room view) have in common. Each controller drives one child of the area ("boy", "vizuda",
// "tensuke"), whose child "Defo" carries the sprite and the animator:
//
//   Area_Character  (tag Character; Animation_Boy, Animation_Vizuda, Animation_Tensuke)
//     boy/Defo, boy/zero_Emotion/Emotion_Boy_.Exclamation
//     vizuda/Defo
//     tensuke/Defo   (inactive until Tensuke has been freed)
//
// Callers drive them with action codes, nearly always on all three controllers of an area in a
// row (each is an Animation_Character, so GetComponents finds the three). The codes are named in
// ActionCodes.h; a code a controller does not know does nothing.
//
// Sequences run on the area object, so deactivating the area (`ObjectHide`) ends them all;
// tweens go on. Fades change only the alpha of the sprite colour.
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Object.h"

namespace nw {
class Animator;
class GameObject;
class Reflector;
class SpriteRenderer;
}  // namespace nw

class Animation_Character : public nw::Component {
 public:
  static constexpr float kFadeOutSeconds = 0.3f;  // code 90
  static constexpr float kFadeInSeconds = 0.5f;   // code 91
  static constexpr float kHideSeconds = 0.2f;     // ObjectHide

  // The local position of the character's child when the controller is created.
  nw::Vec3 vStartPos;
  // The "Defo" child of the character and its two components. Left empty in the scene, they are
  // found by name when the controller is created.
  nw::Ref<nw::GameObject> ObjDefo;
  nw::Ref<nw::SpriteRenderer> SprDefo;
  nw::Ref<nw::Animator> AniDefo;

  void Awake() override;

  virtual void AniControl(int code) = 0;
  // Code 91 when b is true, 90 when it is false.
  void Display(bool b);
  // The character vanishes (0.2 s) and then the area object is deactivated, which ends every
  // sequence of the area.
  virtual void ObjectHide();

  // The character's child ("boy", "vizuda" or "tensuke").
  virtual nw::GameObject* Character() const = 0;

 protected:
  // Fields shared by all three, in the order the scene lists them, with the character child
  // under `childName`.
  void ReflectCharacter(nw::Reflector& r, const char* childName, nw::Ref<nw::GameObject>& child);
  // Codes 90 and 91; any other code does nothing.
  void FadeCode(int code);
  // Puts the character back at vStartPos.
  void PutBack();
  // Plays an animator state (nothing without an animator).
  void Play(const std::string& state);
  // Fades the sprite's alpha; a fade still running on it is stopped first, so the latest one
  // decides where the sprite ends.
  void FadeTo(float alpha, float seconds);
  // Sets the sprite colour to white with the given alpha, at once.
  void SetWhite(float alpha);
  void SetFlip(bool flip);
};
