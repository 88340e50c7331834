/*
 * Runs each HTTP GET on its own detached thread and delivers the result through the main thread's
 * queue. HttpGet counts the request and starts the thread, Perform makes a blocking libcurl
 * transfer there, and a shared finish step posts the callback and lowers the count. The libcurl
 * functions are loaded by the first request, so a missing library becomes an error result. At exit
 * a stop flag cancels the transfers and the count tells when they have ended.
 */
#include "platform/services/Http.h"

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/services/LateLibrary.h"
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
  // Atomic because OnProgress reads it without the mutex; `running` is only touched under it.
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
    // The limit keeps a transfer that doesn't react from holding up the exit for more than five
    // seconds.
    r.done.wait_for(lock, 5s, [&] { return r.running == 0; });
  }
};

// The network library's functions the requests use, opened by the first request's thread.
struct Curl {
  // The types come from curl's header and the addresses from Bind at run time.
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_perform) easy_perform = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
};

// The library, set up for requests; null (with the reason) when it cannot be opened.
const Curl* CurlLibrary(std::string* why) {
  static LateLibrary library("libcurl.so.4");
  static Curl curl;
  static bool ready = false;
  static std::string error;
  static std::once_flag once;
  // Simultaneous first requests wait here for a single setup. Its outcome, failure included, holds
  // for the rest of the run, so the statics can be read afterwards without a lock.
  std::call_once(once, [] {
    ready = library.Open(&error) && library.Bind(curl.global_init, "curl_global_init", &error) &&
            library.Bind(curl.easy_init, "curl_easy_init", &error) &&
            library.Bind(curl.easy_setopt, "curl_easy_setopt", &error) &&
            library.Bind(curl.easy_perform, "curl_easy_perform", &error) &&
            library.Bind(curl.easy_getinfo, "curl_easy_getinfo", &error) &&
            library.Bind(curl.easy_cleanup, "curl_easy_cleanup", &error) &&
            library.Bind(curl.easy_strerror, "curl_easy_strerror", &error);
    if (!ready) return;
    curl.global_init(CURL_GLOBAL_DEFAULT);
    // Made after the network and TLS libraries have registered their exit handlers, so it is
    // destroyed, and the requests stopped, before those handlers run.
    static ExitWait exitWait;
  });
  if (!ready && why) *why = error;
  return ready ? &curl : nullptr;
}

// Collects the reply for OnData; tooLarge lets Perform tell this abort from other write errors.
struct Body {
  std::string text;
  std::size_t limit = 0;
  bool tooLarge = false;
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<Body*>(user);
  const size_t n = size * count;
  // The check comes before the append, so the text never exceeds the limit: with 900 bytes held
  // and a limit of 1000, a chunk of 200 is refused whole.
  if (body->text.size() + n > body->limit) {
    body->tooLarge = true;
    return 0;  // aborts the transfer
  }
  body->text.append(data, n);
  return n;
}

// A non-zero result makes curl abort the transfer.
int OnProgress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return Requests().stopping ? 1 : 0;
}

// Background thread: one blocking transfer.
HttpResult Perform(const std::string& url, const HttpOptions& o) {
  HttpResult result;
  std::string why;
  const Curl* curl = CurlLibrary(&why);
  if (!curl) {
    result.error = "no network library (" + why + ")";
    return result;
  }
  CURL* h = curl->easy_init();
  if (!h) {
    result.error = "cannot start a request";
    return result;
  }
  Body body;
  body.limit = static_cast<std::size_t>(o.maxBodyBytes);
  char errorText[CURL_ERROR_SIZE] = {};
  curl->easy_setopt(h, CURLOPT_URL, url.c_str());
  curl->easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl->easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl->easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl->easy_setopt(h, CURLOPT_MAXREDIRS, 3L);
  curl->easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // timeouts without signals, safe in threads
  curl->easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, o.connectTimeoutMs);
  curl->easy_setopt(h, CURLOPT_TIMEOUT_MS, o.totalTimeoutMs);
  // Refuses a reply whose announced size is too big; OnData covers those that announce none.
  curl->easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBodyBytes));
  curl->easy_setopt(h, CURLOPT_WRITEFUNCTION, OnData);
  curl->easy_setopt(h, CURLOPT_WRITEDATA, &body);
  // Without this curl would not call OnProgress, and requests could not be cancelled at exit.
  curl->easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl->easy_setopt(h, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl->easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);

  const CURLcode rc = curl->easy_perform(h);
  // Has to be read before the cleanup frees the handle.
  curl->easy_getinfo(h, CURLINFO_RESPONSE_CODE, &result.status);
  curl->easy_cleanup(h);

  // The body is handed over even when an error is set, so it may be partial or a server's error
  // page.
  result.body = std::move(body.text);
  if (body.tooLarge || rc == CURLE_FILESIZE_EXCEEDED)
    result.error = "reply larger than " + std::to_string(o.maxBodyBytes) + " bytes";
  else if (rc != CURLE_OK)
    result.error = errorText[0] ? errorText : curl->easy_strerror(rc);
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

// Returns at once; failures too arrive through the callback, as a result with its error set.
void HttpGet(const std::string& url, const HttpOptions& options, HttpCallback callback) {
  if (!MainThreadPump::AnyActive())
    LogWarning("HttpGet: no active MainThreadPump; the reply waits until one runs");
  InFlight& requests = Requests();
  {
    // Counted before the thread exists, so the wait at exit can't miss a request that is just
    // starting.
    std::lock_guard lock(requests.mutex);
    ++requests.running;
  }
  // Posts first and lowers the count after, so whoever sees the count reach 0 finds the replies
  // already queued.
  auto finish = [](HttpCallback callback, HttpResult result) {
    MainThreadQueue::Main().Post(
        [callback = std::move(callback), result = std::move(result)] { callback(result); });
    InFlight& r = Requests();
    std::lock_guard lock(r.mutex);
    --r.running;
    r.done.notify_all();
  };
  try {
    // The thread gets copies because it outlives this call; the callback is copied rather than
    // moved, as the catch below still needs it.
    std::thread([url, o = options.OrDefaults(), callback, finish]() mutable {
      finish(std::move(callback), Perform(url, o));
    }).detach();
  } catch (const std::system_error& e) {
    // Takes the same finish step, so the count raised above is lowered again.
    HttpResult failed;
    failed.error = std::string("cannot start a request thread: ") + e.what();
    finish(std::move(callback), std::move(failed));
  }
}

}  // namespace nw
