// HTTP GET on a background thread, with the reply handed to the main thread.
//
// Only http and https are fetched, redirects included (at most three, never to another scheme).
// Every request has a connect timeout, a total timeout and a cap on the reply size; a reply that
// grows past the cap is cut off and reported as an error. The callback runs on the main thread
// from MainThreadQueue::Main(), so a MainThreadPump must be active for replies to arrive; the
// frame loop never waits for the network.
//
// A request still running when the process exits is cancelled, and the exit waits briefly for
// it, so no request thread is left inside the network library while it shuts down.
#pragma once
#include <functional>
#include <string>

namespace nw {

class Config;

struct HttpOptions {
  long connectTimeoutMs = 5000;
  long totalTimeoutMs = 10000;
  long maxBodyBytes = 64 * 1024;

  // The settings HttpConnectTimeoutMs, HttpTotalTimeoutMs and HttpMaxBodyBytes.
  static HttpOptions FromConfig(const Config& config);
  // These options with every value of 0 or less replaced by its default.
  HttpOptions OrDefaults() const;
};

struct HttpResult {
  long status = 0;    // status of the last response; 0 when none came
  std::string body;   // the reply body; partial or empty when error is set
  std::string error;  // empty on success: transfer complete and status 2xx
  bool ok() const { return error.empty(); }
};

using HttpCallback = std::function<void(const HttpResult&)>;

// Starts a plain GET (no headers, no body) and returns at once. Must be called on the main
// thread. Option values of 0 or less fall back to the defaults above, so a bad setting never
// means "wait forever" or "accept any size".
void HttpGet(const std::string& url, const HttpOptions& options, HttpCallback callback);

// Requests whose transfer has not finished yet. Once it is 0, every reply has been posted and
// arrives at the next frame's pump.
int HttpRequestsRunning();

}  // namespace nw
