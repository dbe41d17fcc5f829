#pragma once
// SPDX-License-Identifier: MIT
// A library of spoken play's opened when a voice is first asked for, not when the program
// starts: a game that never speaks does not load the speech libraries (and the dozen they
// bring), which would otherwise come before its first picture.

#include <dlfcn.h>

#include <string>

namespace sw {

class SharedLibrary {
 public:
  // Opens the library of that file name (a soname); false and *why when it is not there.
  // It stays loaded for the rest of the run.
  bool open(const char* soname, std::string* why) {
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
      const char* error = dlerror();
      *why = std::string(soname) + " is not installed" + (error != nullptr ? std::string(" (") + error + ")" : "");
    }
    return handle_ != nullptr;
  }

  // Points `function` at the library's `name` (of that function's type); false and *why
  // when the library has no such function.
  template <class Function>
  bool find(Function*& function, const char* name, std::string* why) const {
    function = handle_ != nullptr ? reinterpret_cast<Function*>(dlsym(handle_, name)) : nullptr;
    if (function == nullptr) *why = std::string("no ") + name + " in its library";
    return function != nullptr;
  }

 private:
  void* handle_ = nullptr;
};

}  // namespace sw
