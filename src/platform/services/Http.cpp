#include "platform/services/Http.h"

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/services/Log.h"
#include "platform/time/MainThreadQueue.h"

namespace nw {

namespace {

using namespace std::chrono_literals;

// Requests in flight, for the wait at exit. Never freed: request threads may still touch it
// while static objects are being destroyed.
struct InFlight {
  std::mutex mutex;
  std::condition_variable done;
  int running = 0;
  std::atomic<bool> stopping{false};
};

InFlight& Requests() {
  static auto* requests = new InFlight;
  return *requests;
}

// At exit: cancel what runs (the progress callback sees `stopping`) and wait for it to end.
struct ExitWait {
  ~ExitWait() {
    InFlight& r = Requests();
    r.stopping = true;
    std::unique_lock lock(r.mutex);
    r.done.wait_for(lock, 5s, [&] { return r.running == 0; });
  }
};

void InitOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // Made after the network and TLS libraries have registered their exit handlers, so it is
    // destroyed, and the requests stopped, before those handlers run.
    static ExitWait exitWait;
  });
}

struct Body {
  std::string text;
  std::size_t limit = 0;
  bool tooLarge = false;
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<Body*>(user);
  const size_t n = size * count;
  if (body->text.size() + n > body->limit) {
    body->tooLarge = true;
    return 0;  // aborts the transfer
  }
  body->text.append(data, n);
  return n;
}

int OnProgress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return Requests().stopping ? 1 : 0;
}

// Background thread: one blocking transfer.
HttpResult Perform(const std::string& url, const HttpOptions& o) {
  HttpResult result;
  CURL* h = curl_easy_init();
  if (!h) {
    result.error = "cannot start a request";
    return result;
  }
  Body body;
  body.limit = static_cast<std::size_t>(o.maxBodyBytes);
  char errorText[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 3L);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // timeouts without signals, safe in threads
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, o.connectTimeoutMs);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, o.totalTimeoutMs);
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBodyBytes));
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, OnData);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);

  const CURLcode rc = curl_easy_perform(h);
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &result.status);
  curl_easy_cleanup(h);

  result.body = std::move(body.text);
  if (body.tooLarge || rc == CURLE_FILESIZE_EXCEEDED)
    result.error = "reply larger than " + std::to_string(o.maxBodyBytes) + " bytes";
  else if (rc != CURLE_OK)
    result.error = errorText[0] ? errorText : curl_easy_strerror(rc);
  else if (result.status < 200 || result.status >= 300)
    result.error = "HTTP status " + std::to_string(result.status);
  return result;
}

}  // namespace

int HttpRequestsRunning() {
  InFlight& r = Requests();
  std::lock_guard lock(r.mutex);
  return r.running;
}

void HttpGet(const std::string& url, const HttpOptions& options, HttpCallback callback) {
  InitOnce();
  if (!MainThreadPump::AnyActive())
    LogWarning("HttpGet: no active MainThreadPump; the reply waits until one runs");
  InFlight& requests = Requests();
  {
    std::lock_guard lock(requests.mutex);
    ++requests.running;
  }
  auto finish = [](HttpCallback callback, HttpResult result) {
    MainThreadQueue::Main().Post(
        [callback = std::move(callback), result = std::move(result)] { callback(result); });
    InFlight& r = Requests();
    std::lock_guard lock(r.mutex);
    --r.running;
    r.done.notify_all();
  };
  try {
    std::thread([url, o = options.OrDefaults(), callback, finish]() mutable {
      finish(std::move(callback), Perform(url, o));
    }).detach();
  } catch (const std::system_error& e) {
    HttpResult failed;
    failed.error = std::string("cannot start a request thread: ") + e.what();
    finish(std::move(callback), std::move(failed));
  }
}

}  // namespace nw
