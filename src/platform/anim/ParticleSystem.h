// A simple particle emitter: sparkles, dust, confetti.
//
// Each live particle is a child object of the emitter ("_Particle", reused once it dies) with a
// SpriteRenderer, or an Image when the emitter is under a canvas, so the ordinary renderer draws
// it. Positions, speeds and sizes are in the emitter's own units (world units for sprites, canvas
// units under a canvas) and particles move with the emitter. Runs on scaled game time and draws
// its chances from the world's random source, so a seeded run replays exactly.
#pragma once
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Object.h"
#include "platform/scene/Reflect.h"

namespace nw {

class ParticleSystem : public Component {
  NW_COMPONENT_BODY(ParticleSystem)
 public:
  static constexpr int kMaxParticlesLimit = 256;

  PictureName sprite;     // empty: plain squares of the particle colour
  float rate = 10;        // particles per second while emitting
  int burst = 0;          // particles at the start of each cycle
  float lifetime = 1;     // seconds
  Vec2 startSpeed{1, 2};  // [min, max] units per second
  float direction = 90;   // degrees, 0 = +x, 90 = up
  float spread = 30;      // width of the cone of directions, in degrees (360: all round)
  Vec2 area{0, 0};        // size of the box particles start in (0: a point)
  float gravity = 0;      // units per second², pulling towards −y
  float startSize = 0.2f, endSize = 0.2f;
  Color startColor = Color::White();
  Color endColor{1, 1, 1, 0};
  float duration = 5;       // seconds of one emission cycle
  bool loop = true;         // starts the next cycle at the end of each
  bool playOnAwake = true;  // plays each time the emitter becomes active and enabled
  int maxParticles = 64;    // live particles at most (further births are dropped)
  int sortingOrder = 0;     // of the particle sprites

  void Reflect(Reflector& r) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Starts emitting (a running emitter goes on as it is).
  void Play();
  // Stops emitting; live particles finish their lives unless `clear`.
  void Stop(bool clear = false);
  void Clear();
  // From Play until Stop, or until a cycle that does not loop has ended and its particles died.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(live_.size()); }

 private:
  struct Particle {
    Vec2 pos, vel;
    float age = 0, life = 1;
    Ref<GameObject> go;
  };
  void Emit(int count);
  void Show(Particle& p);
  GameObject* TakeObject();
  int Cap() const;

  bool playing_ = false, emitting_ = false;
  float elapsed_ = 0;  // in the current cycle
  float owed_ = 0;     // fractional particles carried to the next frame
  std::vector<Particle> live_;
  std::vector<Ref<GameObject>> pool_;  // every particle object made, live or not
};

}  // namespace nw
