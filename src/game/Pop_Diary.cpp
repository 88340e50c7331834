#include "game/Pop_Diary.h"

#include "platform/scene/GameObject.h"

NW_REGISTER_COMPONENT(Pop_Diary)

namespace {
constexpr float kPageWidth = 194;
}

void Pop_Diary::Reflect(nw::Reflector& r) {
  r.Field("rtContent", rtContent);
  r.Field("Diary_a", Diary_a);
  r.Field("Diary_b", Diary_b);
  r.Field("Diary_c", Diary_c);
  r.Field("scrollRect", scrollRect);
}

void Pop_Diary::OnEnable() {
  if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1);
}

void Pop_Diary::OpenPopDairy(int i) {
  const nw::Ref<nw::GameObject> pages[] = {Diary_a, Diary_b, Diary_c};
  // Each page's height holds its whole text (the text-fit check measures it), so the scroll
  // reaches its last line.
  const float heights[] = {580, 720, 550};
  for (auto& page : pages)
    if (page) page->SetActive(false);
  if (i < 1 || i > 3) return;
  const auto n = static_cast<size_t>(i - 1);
  if (rtContent) rtContent->transform().SetSizeDelta({kPageWidth, heights[n]});
  if (pages[n]) pages[n]->SetActive(true);
}
