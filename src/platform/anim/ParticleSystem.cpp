#include "platform/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/World.h"
#include "platform/ui/UI.h"

namespace nw {

void ParticleSystem::Reflect(Reflector& r) {
  r.Field("sprite", sprite);
  r.Field("rate", rate);
  r.Field("burst", burst);
  r.Field("lifetime", lifetime);
  r.Field("startSpeed", startSpeed);
  r.Field("direction", direction);
  r.Field("spread", spread);
  r.Field("area", area);
  r.Field("gravity", gravity);
  r.Field("startSize", startSize);
  r.Field("endSize", endSize);
  r.Field("startColor", startColor);
  r.Field("endColor", endColor);
  r.Field("duration", duration);
  r.Field("loop", loop);
  r.Field("playOnAwake", playOnAwake);
  r.Field("maxParticles", maxParticles);
  r.Field("sortingOrder", sortingOrder);
  r.Method("Play", [this] { Play(); });
  r.Method("Stop", [this] { Stop(); });
}

int ParticleSystem::Cap() const {
  return std::clamp(maxParticles, 0, kMaxParticlesLimit);
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  Stop(true);
}

void ParticleSystem::Play() {
  if (emitting_) return;
  playing_ = emitting_ = true;
  elapsed_ = 0;
  owed_ = 0;
  Emit(burst);
}

void ParticleSystem::Stop(bool clear) {
  playing_ = emitting_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() {
  for (Particle& p : live_)
    if (p.go) p.go->SetActive(false);
  live_.clear();
}

GameObject* ParticleSystem::TakeObject() {
  for (Ref<GameObject>& r : pool_)
    if (r && !r->activeSelf()) {
      r->SetActive(true);
      return r.get();
    }
  GameObject* go = gameObject().CreateChild("_Particle");
  if (gameObject().GetComponentInParent<Canvas>()) {
    go->transform().MakeRect();
    go->AddComponent<Image>()->raycastTarget = false;
  } else {
    go->AddComponent<SpriteRenderer>();
  }
  std::erase_if(pool_, [](const Ref<GameObject>& r) { return !r; });
  pool_.push_back(go);
  return go;
}

void ParticleSystem::Emit(int count) {
  Random& rnd = world().random();
  for (int i = 0; i < count && particleCount() < Cap(); ++i) {
    Particle p;
    p.life = std::max(lifetime, 0.001f);
    float angle = (direction + rnd.Range(-0.5f, 0.5f) * spread) * kDeg2Rad;
    float speed =
        rnd.Range(std::min(startSpeed.x, startSpeed.y), std::max(startSpeed.x, startSpeed.y));
    p.vel = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.pos = {rnd.Range(-0.5f, 0.5f) * area.x, rnd.Range(-0.5f, 0.5f) * area.y};
    p.go = TakeObject();
    live_.push_back(p);
    Show(live_.back());
  }
}

void ParticleSystem::Show(Particle& p) {
  GameObject* go = p.go.get();
  if (!go) return;
  float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
  float size = std::max(Lerp(startSize, endSize, t), 0.0f);
  Color c = Lerp(startColor, endColor, t);
  go->transform().SetLocalPosition({p.pos.x, p.pos.y, 0});
  if (auto* s = go->GetComponent<SpriteRenderer>()) {
    s->sprite = sprite;
    s->size = {size, size};
    s->sortingOrder = sortingOrder;
    s->color = c;
  } else if (auto* img = go->GetComponent<Image>()) {
    img->sprite = sprite;
    go->transform().SetSizeDelta({size, size});
    img->color = c;
  }
}

void ParticleSystem::Update() {
  float dt = world().time().deltaTime;
  for (Particle& p : live_) {
    p.age += dt;
    p.vel.y -= gravity * dt;
    p.pos += p.vel * dt;
  }
  // Particles die at the end of their lives, and with their object if something removed it.
  std::erase_if(live_, [](Particle& p) {
    bool dead = p.age >= p.life || !p.go;
    if (dead && p.go) p.go->SetActive(false);
    return dead;
  });
  for (Particle& p : live_) Show(p);

  if (emitting_) {
    elapsed_ += dt;
    float cycle = std::max(duration, 0.001f);
    float emitTime = dt;
    if (elapsed_ >= cycle && !loop) {
      emitTime -= elapsed_ - cycle;  // only the part of the frame inside the cycle
      emitting_ = false;
    }
    owed_ += rate * std::max(emitTime, 0.0f);
    int born = static_cast<int>(owed_);
    owed_ -= static_cast<float>(born);
    Emit(born);
    if (emitting_ && elapsed_ >= cycle) {
      elapsed_ = std::fmod(elapsed_, cycle);
      Emit(burst);
    }
  }
  if (!emitting_ && live_.empty()) playing_ = false;
}

NW_REGISTER_COMPONENT(ParticleSystem)

}  // namespace nw
