// The names of the 60 toys and the rarity line shown with them, on the capsule screen's "Event"
// object, where the result popup, the collection and the share button find it.
#pragma once
#include <string>

#include "platform/scene/Component.h"

class Collect_GoodsName : public nw::Component {
  NW_COMPONENT_BODY(Collect_GoodsName)

 public:
  // The toy's name; "" for an identifier that is no toy.
  std::string GoodsName(const std::string& str) const { return NameOf(str); }
  // "レア！" for an R toy, "すーぱーレア！" for an SR toy, "" otherwise (by the third character).
  std::string GoodsRare(const std::string& str) const { return RareOf(str); }

  static std::string NameOf(const std::string& toy);
  static std::string RareOf(const std::string& toy);
};
