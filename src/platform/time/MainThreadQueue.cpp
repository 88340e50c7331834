/*
 * Collects functions under a mutex and runs them in batches from the pump's Update. The pumps
 * share one queue and one count of enabled pumps.
 */
#include "platform/time/MainThreadQueue.h"

#include <utility>

#include "platform/scene/Reflect.h"

namespace nw {

NW_REGISTER_COMPONENT(MainThreadPump)

namespace {
// Main thread only, like every component callback.
int g_activePumps = 0;
}  // namespace

MainThreadQueue& MainThreadQueue::Main() {
  static auto* queue = new MainThreadQueue;  // deliberately never freed, see the header
  return *queue;
}

void MainThreadQueue::Post(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(work));
}

int MainThreadQueue::RunPending() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    // Swapping the list out frees the lock before any work runs. Work may therefore call Post
    // without deadlocking on the non-recursive mutex, and what it posts lands in the next batch.
    batch.swap(pending_);
  }
  for (auto& work : batch) work();
  return static_cast<int>(batch.size());
}

void MainThreadPump::OnEnable() {
  ++g_activePumps;
}
void MainThreadPump::OnDisable() {
  --g_activePumps;
}
void MainThreadPump::Update() {
  MainThreadQueue::Main().RunPending();
}
bool MainThreadPump::AnyActive() {
  return g_activePumps > 0;
}

}  // namespace nw
