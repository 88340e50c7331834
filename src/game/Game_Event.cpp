#include "game/Game_Event.h"

#include "platform/Reflect.h"

NW_REGISTER_COMPONENT(Game_Event)

Game_Event::~Game_Event() {
  if (instance == this) instance = nullptr;
}

void Game_Event::Awake() {
  instance = this;
}

void Game_Event::BagItemRemove() {}

void Game_Event::BlackPanel(bool) {}
