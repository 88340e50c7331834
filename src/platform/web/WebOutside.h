// Leaving the game from a browser page: addresses open in a new tab, and a share goes to the
// phone's share sheet with the picture, or, where there is none, the picture is downloaded and
// the message copied.
#pragma once
#include <string>

#include "platform/services/Outside.h"

namespace nw {

class WebOutside : public IOutside {
 public:
  bool OpenUrl(const std::string& url) override;
  ShareResult Share(const std::string& message, const std::string& picturePath) override;
};

// A page of the game's own (a file address inside the content folder) as the address the site
// serves it under, relative to the game's page; other addresses unchanged.
std::string SiteAddress(const std::string& url, const std::string& contentDir);

}  // namespace nw
