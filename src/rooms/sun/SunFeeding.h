// Feeding the dogs in the Sun room: the food case close-up takes the dog food (which brings out
// the card key) and later the milk; closing the case then plays a short scene in the room in
// which Vizuda and Tensuke eat from the bowl.
#pragma once
#include <vector>

#include "core/Names.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Coroutine.h"

namespace nw {
class Animator;
class SpriteRenderer;
}  // namespace nw

class Obj_Sun_FoodCase : public nw::Component {
  NW_COMPONENT_BODY(Obj_Sun_FoodCase)

 public:
  nw::Ref<nw::GameObject> oMilk, oFood, oKey;
  bool bEat = false, bEatMilk = false;  // fed in this viewing
  nw::SoundClip ac_Food, ac_Milk;

  void Reflect(nw::Reflector& r) override;
  void Start() override;
  void OnDisable() override;
  void Button_Case();

 private:
  nw::Co FoodSequence();
};

// The dogs eating the dog food in the room. The object starts inactive; switching it on plays the
// scene once, and it switches itself off at the end.
class Sun_Dog_Eat : public nw::Component {
  NW_COMPONENT_BODY(Sun_Dog_Eat)

 public:
  nw::Ref<nw::SpriteRenderer> sprtVizuda, sprtTensuke;
  nw::Ref<nw::Animator> aniVizuda, aniTensuke;
  nw::Ref<nw::GameObject> Area_Character, oDogFoodMap;

  void Reflect(nw::Reflector& r) override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 protected:
  // Eating (seconds of "inu_Eat"), with 1 s of "inu_Wait" before, between and after. Input waits
  // for the whole scene, so it stays short: a player who closed the case taps again soon.
  virtual std::vector<float> Meals() const { return {2, 2}; }
  virtual names::Story DoneFlag() const { return "FoodEat"; }

 private:
  nw::Co Scene();
  void Play(const char* state);
  void Fade(float alpha);
};

// The same scene for the milk: one longer drink.
class Sun_Dog_Eat_Milk : public Sun_Dog_Eat {
  NW_COMPONENT_BODY(Sun_Dog_Eat_Milk)

 protected:
  std::vector<float> Meals() const override { return {3}; }
  names::Story DoneFlag() const override { return "MilkEat"; }
};
