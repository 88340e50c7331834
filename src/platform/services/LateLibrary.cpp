/*
 * Loads a shared library on first use and looks up functions in it by name.
 */
#include "platform/services/LateLibrary.h"

#include <dlfcn.h>

namespace nw {

bool LateLibrary::Open(std::string* why) {
  std::call_once(once_, [&] {
    handle_ = dlopen(soname_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
      const char* e = dlerror();
      error_ = e ? e : "cannot open " + soname_;
    }
  });
  // The one attempt is over here for every thread, so handle_ and error_ no longer change.
  if (!handle_ && why) *why = error_;
  return handle_ != nullptr;
}

void* LateLibrary::Symbol(const char* name, std::string* why) const {
  void* fn = handle_ ? dlsym(handle_, name) : nullptr;
  if (!fn && why) *why = soname_ + " has no " + name;
  return fn;
}

}  // namespace nw
