#pragma once

// Loading code libraries (plug-ins, control libraries, the keyboard hook) at
// run time, and finding which module an address belongs to.
//
// A Library object is the one owner of a loaded library: it unloads it when it
// is destroyed, and can be moved but not copied. Libraries are loaded with all
// symbols bound at once and kept local to their handle, so two plug-ins may
// export the same names. A failed call leaves the loader's text for it in
// Library::lastError() of the calling thread.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/api.h"

namespace plat {

class ZELK_EXPORT Library {
 public:
  Library() = default;
  Library(Library&& other) noexcept;
  Library& operator=(Library&& other) noexcept;
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  ~Library();

  // Loads a library. A path with a separator is a path of the system's form
  // (mapped and matched without regard to case, as platform/fs does); a bare
  // file name is searched for as the loader does. Gives an empty object when
  // the library cannot be loaded; lastError() says why.
  static Library load(std::wstring_view path);

  bool isLoaded() const { return handle_ != nullptr; }
  explicit operator bool() const { return isLoaded(); }
  // The Linux path it was loaded from (as given for a bare file name).
  const std::wstring& path() const { return path_; }
  // The address at which the library was placed in memory, shown to people
  // as its base address; 0 when nothing is loaded.
  std::uintptr_t baseAddress() const;

  // An exported symbol by its exact name; null when missing (lastError() says
  // so) or when nothing is loaded.
  void* symbol(const char* name) const;
  template <typename Function>
  Function* function(const char* name) const {
    return reinterpret_cast<Function*>(symbol(name));
  }

  // Unloads now; the object is empty afterwards. False when the loader
  // refused (lastError() says why). Nothing loaded is success.
  bool unload();

  // The text of the last failure of load, symbol or unload on this thread.
  static std::wstring lastError();

 private:
  Library(void* handle, std::wstring path) : handle_(handle), path_(std::move(path)) {}

  void* handle_ = nullptr;
  std::wstring path_;
};

// The file of the module (program or library) that holds the address, as a
// Linux path; empty when no module holds it.
ZELK_EXPORT std::wstring modulePathOf(const void* address);

// The path of the running program's file.
ZELK_EXPORT std::wstring programPath();

// The folder of the system's shared libraries (the one this platform library
// was loaded from), as a Linux path. Parts loaded only when they are first
// needed (the windows and the drawing layer) are found there.
ZELK_EXPORT std::wstring sharedLibraryFolder();

}  // namespace plat
