#include "platform/World.h"

int main() {
  nw::World world;
  world.Step(0.016f);
  return 0;
}
