#include "platform/web/WebOutside.h"

#include <emscripten.h>

#include "platform/App.h"
#include "platform/content/SceneLoader.h"
#include "platform/services/Log.h"

namespace nw {

namespace {

// A new tab, cut off from the game's page (which is why the browser does not say whether it
// opened one). EM_JS keeps its code as C tokens: no "===" here, it would come out as "== =".
EM_JS(void, OpenTab, (const char* url),
      { window.open(UTF8ToString(url), "_blank", "noopener,noreferrer"); });

// The share sheet when the browser has one that takes pictures; else the picture is downloaded
// and the message put on the clipboard. 2: share sheet, 1: download, 0: nothing.
EM_JS(int, SharePicture, (const char* message, const char* picture, const char* name), {
  var text = UTF8ToString(message);
  var bytes;
  try {
    bytes = FS.readFile(UTF8ToString(picture));
  } catch (e) {
    return 0;
  }
  var file = new File([bytes], UTF8ToString(name), {
    type:
      "image/png"
  });
  var data = {files : [file], text : text};
  if (navigator.canShare && navigator.canShare(data)) {
    navigator.share(data).catch(function(e) { console.log("share: " + e); });
    return 2;
  }
  var link = document.createElement("a");
  link.href = URL.createObjectURL(file);
  link.download = file.name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(
      function() { URL.revokeObjectURL(link.href); }, 60000);
  if (navigator.clipboard) navigator.clipboard.writeText(text).catch(function(){});
  return 1;
});

}  // namespace

std::string SiteAddress(const std::string& url, const std::string& contentDir) {
  const std::string own = "file://" + contentDir + "/";
  if (url.rfind(own, 0) == 0) return url.substr(own.size());
  return url;
}

bool WebOutside::OpenUrl(const std::string& url) {
  for (const char* scheme : {"https://", "http://", "file://"}) {
    if (url.rfind(scheme, 0) != 0) continue;
    App* app = App::Current();
    const std::string address = app ? SiteAddress(url, app->world().resources().contentDir()) : url;
    if (address.rfind("file://", 0) == 0) break;  // a file that is not the game's own
    OpenTab(address.c_str());
    return true;
  }
  LogError("open address: refused '" + url + "'");
  return false;
}

ShareResult WebOutside::Share(const std::string& message, const std::string& picturePath) {
  ShareResult result;
  const int how = SharePicture(message.c_str(), picturePath.c_str(), kSharedPictureName);
  if (how == 0) {
    LogError("share: the picture could not be read from " + picturePath);
    return result;
  }
  result.ok = true;
  result.textCopied = how == 1;
  if (how == 1) result.picture = kSharedPictureName;  // in the downloads
  Log(how == 2 ? "share: the share sheet" : "share: picture downloaded, message copied");
  return result;
}

}  // namespace nw
