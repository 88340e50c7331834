/*
 * Swaps the image's sprite every 0.1 s in an endless coroutine that each enabling starts.
 */
#include "scenes/LodingAni.h"

void LodingAni::Reflect(nw::Reflector& r) {
  r.Field("spriteatlas", spriteatlas);
}

void LodingAni::Awake() {
  image = gameObject().GetComponent<nw::Image>();
}

void LodingAni::OnEnable() {
  StartCoroutine(Run());
}

nw::Co LodingAni::Run() {
  while (true) {
    if (image) image->sprite.name = spriteatlas + "/Loding_inu_" + std::to_string(imageNo);
    // Counts down and wraps: after 2 comes 1, after 1 comes 11.
    imageNo = imageNo == 1 ? 11 : imageNo - 1;
    co_await nw::Wait(0.1);
  }
}

NW_REGISTER_COMPONENT(LodingAni)
