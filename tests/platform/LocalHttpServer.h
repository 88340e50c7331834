// A local HTTP server on 127.0.0.1 for tests, on a free port picked by the system.
//
// Handlers that must hold a reply back wait on Gate(): the test opens it when it has seen what
// it wanted to see while the reply was pending (and the destructor opens it before stopping).
#pragma once
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/scene/World.h"

namespace nwtest {

class Gate {
 public:
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    cv_.notify_all();
  }
  // Waits until opened, at most `limit`.
  void Wait(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    std::unique_lock lock(mutex_);
    cv_.wait_for(lock, limit, [&] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool open_ = false;
};

class LocalHttpServer {
 public:
  LocalHttpServer() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // A stop() that comes before the listening loop has started is lost, and the loop would then
    // run for ever in the destructor's join: wait until it is really listening.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server_.is_running() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LocalHttpServer() {
    gate.Open();
    server_.stop();
    thread_.join();
  }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  httplib::Server& server() { return server_; }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  Gate gate;

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

// Steps `world` until `done` holds, a real-time limit passes, or `maxFrames` frames ran; returns
// the number of frames stepped. Each frame sleeps a little, so background work gets the CPU.
inline long StepUntil(nw::World& world, const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(15),
                      long maxFrames = -1) {
  const auto end = std::chrono::steady_clock::now() + limit;
  long frames = 0;
  while (!done() && std::chrono::steady_clock::now() < end && frames != maxFrames) {
    world.Step(1.0f / 60.0f);
    ++frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return frames;
}

}  // namespace nwtest
