// A shared library opened the first time it is needed instead of at start. Every library a
// program is linked with is loaded and bound before its first line runs, and those it brings
// along are searched by every library loaded after them (the display's driver too): the network
// library and the sound mixer bring about forty more between them, needed only later, on
// workers. Opened with the symbols kept to itself.
#pragma once
#include <mutex>
#include <string>
#include <utility>

namespace nw {

class LateLibrary {
 public:
  explicit LateLibrary(std::string soname) : soname_(std::move(soname)) {}
  // Never closed: the library may keep threads or exit handlers of its own.
  ~LateLibrary() = default;
  LateLibrary(const LateLibrary&) = delete;
  LateLibrary& operator=(const LateLibrary&) = delete;

  // Opens it once, from any thread; false (with the reason in `why`) when it cannot be, then
  // and at every later call.
  bool Open(std::string* why);
  // Sets `fn` to the library's function `name`; false (with the reason) when it has none.
  // Only after Open succeeded.
  template <class F>
  bool Bind(F*& fn, const char* name, std::string* why) const {
    fn = reinterpret_cast<F*>(Symbol(name, why));
    return fn != nullptr;
  }

 private:
  void* Symbol(const char* name, std::string* why) const;

  std::string soname_;
  std::once_flag once_;
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace nw
