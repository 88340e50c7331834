// The animator controllers of the characters hold every state the game plays on them: the area
// controllers, the scripted scenes (the prologue has controllers of its own) and the room scenes
// (the caged Tensuke, the stick, eating).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/content/SceneLoader.h"

namespace {

struct ControllerStates {
  const char* controller;
  std::vector<const char*> states;
};

TEST(CharacterClips, EveryStateTheGamePlaysExists) {
  const std::vector<const char*> dog = {"inu_Wait",     "inu_Walk_Y",  "inu_Kururi_F",
                                        "inu_Kururi_B", "inu_Door_In", "inu_Eat"};
  const ControllerStates cases[] = {
      {"boy",
       {"boy_Wait_a", "boy_Wait_b", "boy_Wait_c", "boy_Walk_Front", "boy_Action_Ladder",
        "boy_Action_DogLook", "boy_Yoko_a", "boy_Yoko_b", "boy_GetUp_a", "boy_GetUp_b", "boy_Walk",
        "boy_Wait_Yoko_Stop", "boy_Kururi", "boy_Back", "boy_Action_Stick", "boy_Sleep2"}},
      {"vizuda", dog},
      {"tensuke", dog},
      {"oldman", {"Ani_Wait", "Ani_Walk", "Ani_Nade1", "Ani_Nade2"}},
      // The prologue's own three, and the hint book the waking scene holds still.
      {"prologue/boy",
       {"boy_Action_DogLook", "boy_Wait_Yoko_Stop", "boy_Walk", "boy_Wait_b", "boy_Sleep1",
        "boy_Sleep2", "boy_Sleep3"}},
      {"prologue/vizuda", {"inu_Wait", "inu_Walk_Y", "inu_Kururi_F"}},
      {"prologue/jii", {"Ani_Walk", "Ani_Wait"}},
      {"moon_book", {"moon_Book_Kirari"}},
  };
  for (const ControllerStates& c : cases) {
    SCOPED_TRACE(c.controller);
    std::vector<std::string> errors;
    auto controller = nw::AnimatorController::Load(nw::DefaultContentDir(), c.controller, &errors);
    ASSERT_NE(controller, nullptr) << (errors.empty() ? "" : errors.front());
    for (const char* s : c.states) EXPECT_NE(controller->Find(s), nullptr) << s;
  }
}

// The turns end mirrored, so that a dog that turned faces the other way until its next state
// (the controller flips the sprite as that state starts); every other dog state ends unmirrored.
TEST(CharacterClips, DogTurnsEndMirroredAndNothingElseDoes) {
  for (const char* name : {"vizuda", "tensuke"}) {
    SCOPED_TRACE(name);
    auto controller = nw::AnimatorController::Load(nw::DefaultContentDir(), name, nullptr);
    ASSERT_NE(controller, nullptr);
    for (const nw::AnimState& s : controller->states()) {
      float scaleX = 1;
      for (const nw::AnimTrack& t : s.tracks) {
        if (t.property == nw::AnimTrack::Property::ScaleX ||
            t.property == nw::AnimTrack::Property::Scale)
          if (t.path.empty()) scaleX = t.Sample(s.duration).v[0];
      }
      const bool turn = s.name.rfind("inu_Kururi", 0) == 0;
      EXPECT_FLOAT_EQ(scaleX, turn ? -1.0f : 1.0f) << s.name;
      EXPECT_FALSE(turn && s.loop) << s.name;
    }
  }
}

}  // namespace
