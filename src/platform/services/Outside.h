// Leaving the game for the world outside it: an address opened in the system's browser, and a
// message with a picture handed on for the player to share.
//
// A desktop has no share sheet: the picture is kept in the player's pictures folder (the save
// folder when there is none, and always when headless) under one name, so a new share replaces
// the last one, and the message goes to the clipboard. Headless, nothing is launched: the
// requests are only logged. Tests put a recorder of their own in place with SetOutside.
#pragma once
#include <string>

namespace nw {

struct ShareResult {
  bool ok = false;
  std::string picture;      // where the player finds the picture ("" when not kept)
  bool textCopied = false;  // the message is on the clipboard
};

class IOutside {
 public:
  virtual ~IOutside() = default;
  // Opens an http, https or file address; false (and a log line) for anything else.
  virtual bool OpenUrl(const std::string& url) = 0;
  // `message` with the PNG picture at `picturePath`.
  virtual ShareResult Share(const std::string& message, const std::string& picturePath) = 0;
};

IOutside& Outside();
// Puts `outside` in the platform's place; nullptr brings the platform's own back.
void SetOutside(IOutside* outside);

// Addresses may name a page shipped in the content folder ("web/about.html#goods"): those become
// file addresses there. Addresses with a scheme are kept; only http, https and file are allowed.
// Returns "" for an empty or refused address.
std::string ResolveUrl(const std::string& address, const std::string& contentDir);

// The folder where a desktop keeps the player's pictures (XDG_PICTURES_DIR, else ~/Pictures if it
// exists); "" when there is none.
std::string PicturesFolder();

// The name a shared picture is kept under.
inline constexpr const char* kSharedPictureName = "Nookwell.png";

}  // namespace nw
