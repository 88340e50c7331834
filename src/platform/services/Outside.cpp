/*
 * Opens addresses and shares pictures through one replaceable IOutside object, and works out the
 * addresses and the folder this needs. Callers get it from Outside(), which prefers the object
 * given to SetOutside and otherwise falls back to the desktop one. Without a current App the
 * desktop object behaves as headless: it logs addresses instead of opening them and leaves the
 * clipboard alone. The same scheme list guards OpenUrl and ResolveUrl.
 */
#include "platform/services/Outside.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "platform/App.h"
#include "platform/services/Log.h"

namespace nw {

namespace {

namespace fs = std::filesystem;

bool AllowedScheme(const std::string& url) {
  for (const char* scheme : {"https://", "http://", "file://"})
    if (url.rfind(scheme, 0) == 0) return true;
  return false;
}

bool Headless() {
  App* app = App::Current();
  return !app || app->options().headless;
}

// $HOME-relative folders in user-dirs.dirs are written as "$HOME/Pictures".
std::string FromUserDirs(const std::string& home) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const fs::path file =
      (config && *config ? fs::path(config) : fs::path(home) / ".config") / "user-dirs.dirs";
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    const std::string key = "XDG_PICTURES_DIR=\"";
    // The prefix test comes first, so back() is not called on an empty line.
    if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    // With home /home/a, "$HOME/Art" loses its first five characters and becomes "/home/a/Art".
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
    return value;
  }
  return "";
}

class DesktopOutside : public IOutside {
 public:
  bool OpenUrl(const std::string& url) override {
    if (!AllowedScheme(url)) {
      LogError("open address: refused '" + url + "'");
      return false;
    }
    if (Headless()) {
      Log("open address: " + url);
      return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
      LogError(std::string("open address: ") + SDL_GetError());
      return false;
    }
    return true;
  }

  ShareResult Share(const std::string& message, const std::string& picturePath) override {
    ShareResult result;
    std::string folder = Headless() ? "" : PicturesFolder();
    if (folder.empty()) folder = fs::path(picturePath).parent_path().string();
    const fs::path kept = fs::path(folder) / kSharedPictureName;
    std::error_code ec;
    // copy_file fails when both paths are the same file, so a picture already in place is left
    // alone and ec stays clear.
    if (fs::path(picturePath) != kept)
      fs::copy_file(picturePath, kept, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      LogError("share: the picture could not be kept: " + ec.message());
      return result;
    }
    result.ok = true;
    result.picture = kept.string();
    if (!Headless() && SDL_WasInit(SDL_INIT_VIDEO))
      result.textCopied = SDL_SetClipboardText(message.c_str()) == 0;
    Log("share: picture " + result.picture + (result.textCopied ? ", message copied" : ""));
    return result;
  }
};

// Borrowed, not owned: the object must stay alive until SetOutside replaces it.
IOutside* g_outside = nullptr;

}  // namespace

IOutside& Outside() {
  static DesktopOutside desktop;
  return g_outside ? *g_outside : desktop;
}

void SetOutside(IOutside* outside) {
  g_outside = outside;
}

std::string ResolveUrl(const std::string& address, const std::string& contentDir) {
  if (address.empty()) return "";
  if (address.find("://") != std::string::npos) return AllowedScheme(address) ? address : "";
  // A page of the game's own: its path inside the content folder, with an optional "#part".
  const size_t hash = address.find('#');
  const std::string page = address.substr(0, hash);
  // A bare "#part" has no page, and ".." is refused even inside a name such as "a..b.html".
  if (page.empty() || fs::path(page).is_absolute() || page.find("..") != std::string::npos)
    return "";
  std::error_code ec;
  const fs::path file = fs::absolute(fs::path(contentDir) / page, ec);
  if (ec || !fs::exists(file)) return "";
  std::string path;
  for (unsigned char c : file.string()) {
    if (std::isalnum(c) ||
        std::string_view("/-._~").find(static_cast<char>(c)) != std::string_view::npos) {
      path += static_cast<char>(c);
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      // A space (0x20) becomes %20; unsigned char keeps the index from c >> 4 within 0 to 15.
      path += {'%', kHex[c >> 4], kHex[c & 15]};
    }
  }
  // The "#part" goes on unescaped, since an escaped '#' would be read as part of the path.
  return "file://" + path + (hash == std::string::npos ? "" : address.substr(hash));
}

std::string PicturesFolder() {
  const char* home = std::getenv("HOME");
  if (!home || !*home) return "";
  std::string folder = FromUserDirs(home);
  if (folder.empty()) folder = (fs::path(home) / "Pictures").string();
  std::error_code ec;
  return fs::is_directory(folder, ec) ? folder : "";
}

}  // namespace nw
