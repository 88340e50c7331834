// HTTP GET in the browser: the page's own fetch, with the same limits as on the desktop. The
// browser follows redirects itself; the reply is posted to the main thread's queue, so it arrives
// at the next frame's pump exactly as on the desktop.
#include <emscripten/fetch.h>

#include <cstring>
#include <utility>

#include "platform/services/Http.h"
#include "platform/services/Log.h"
#include "platform/time/MainThreadQueue.h"

namespace nw {

namespace {

int g_running = 0;

struct Request {
  HttpCallback callback;
  long maxBodyBytes = 0;
};

void Finish(HttpCallback callback, HttpResult result) {
  MainThreadQueue::Main().Post(
      [callback = std::move(callback), result = std::move(result)] { callback(result); });
  --g_running;
}

void Done(emscripten_fetch_t* fetch) {
  auto* request = static_cast<Request*>(fetch->userData);
  HttpResult result;
  result.status = fetch->status;
  if (fetch->numBytes > static_cast<uint64_t>(request->maxBodyBytes)) {
    result.error = "reply larger than " + std::to_string(request->maxBodyBytes) + " bytes";
  } else {
    result.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    if (fetch->status == 0)
      result.error = "no reply (network, timeout or refused by the browser)";
    else if (fetch->status < 200 || fetch->status >= 300)
      result.error = "HTTP status " + std::to_string(fetch->status);
  }
  Finish(std::move(request->callback), std::move(result));
  delete request;
  emscripten_fetch_close(fetch);
}

}  // namespace

int HttpRequestsRunning() {
  return g_running;
}

void HttpGet(const std::string& url, const HttpOptions& options, HttpCallback callback) {
  if (!MainThreadPump::AnyActive())
    LogWarning("HttpGet: no active MainThreadPump; the reply waits until one runs");
  ++g_running;
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
    HttpResult refused;
    refused.error = "only http and https addresses are fetched";
    Finish(std::move(callback), std::move(refused));
    return;
  }
  const HttpOptions o = options.OrDefaults();
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  // The browser has no separate connect timeout: the whole request gets the total.
  attr.timeoutMSecs = static_cast<unsigned long>(o.totalTimeoutMs);
  attr.userData = new Request{std::move(callback), o.maxBodyBytes};
  attr.onsuccess = Done;
  attr.onerror = Done;
  emscripten_fetch(&attr, url.c_str());
}

}  // namespace nw
