// A text that types itself again and again: the media test scene shows typing with it.
#include "platform/scene/Reflect.h"
#include "platform/time/Coroutine.h"
#include "platform/time/Tween.h"
#include "platform/ui/UI.h"

namespace nw {

class TypingDemo : public Component {
  NW_COMPONENT_BODY(TypingDemo)
 public:
  std::string text;
  float duration = 3;
  float pause = 1;
  void Reflect(Reflector& r) override {
    r.Field("text", text);
    r.Field("duration", duration);
    r.Field("pause", pause);
  }
  void Start() override { StartCoroutine(Loop()); }

 private:
  Co Loop() {
    Text* t = gameObject().GetComponent<Text>();
    if (!t) co_return;
    for (;;) {
      t->SetText("");
      DOText(*t, text, duration).SetEase(Ease::Linear);
      co_await Wait(duration + pause);
    }
  }
};
NW_REGISTER_COMPONENT(TypingDemo)

}  // namespace nw
