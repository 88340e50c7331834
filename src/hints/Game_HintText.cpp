/*
 * Passes each request for a gimmick's hint or answer on to RoomTexts, keeping no text of its own.
 */
#include "hints/Game_HintText.h"

#include "game/RoomTexts.h"

NW_REGISTER_COMPONENT(Game_HintText)

static_assert(Game_HintText::kGimmicks == RoomTexts::kGimmicks);

std::string Game_HintText::GimmickHint(int i) const {
  return RoomTexts::Game().Hint(i);
}
std::string Game_HintText::GimmickAnswer(int i) const {
  return RoomTexts::Game().Answer(i);
}
