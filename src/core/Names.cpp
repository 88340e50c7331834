#include "core/Names.h"

#include "platform/scene/Reflect.h"

namespace {

// The component fields that name a flag, an event or an item, whatever their component.
template <const auto& kDeclared>
bool Declare(std::initializer_list<const char*> fields, const char* kind) {
  for (const char* field : fields)
    nw::DeclareNamedField(
        field, {kind, [](std::string_view s) { return names::IsDeclared<kDeclared>(s); }});
  return true;
}

[[maybe_unused]] const bool declared =
    Declare<names::kStoryFlags>({"StoryName", "UnLockStoryName", "UnlockStoryName",
                                 "GetItemStoryName", "ViewStoryName", "sUnlockClear"},
                                "story flag") &&
    Declare<names::kSpeechFlags>({"OunUnlock", "UnlockSpeak"}, "speech flag") &&
    Declare<names::kItems>({"GetItemName", "UnLockItem", "UnLockKeyItem", "WrongItem"}, "item");

}  // namespace
