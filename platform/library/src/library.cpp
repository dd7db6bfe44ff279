#include "platform/library.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <utility>

#include "platform/fs.h"
#include "platform/text.h"

namespace plat {
namespace {

thread_local std::wstring tLastError;

// The loader's own text when it has one, else ours.
void rememberFailure(std::wstring_view fallback) {
  const char* text = ::dlerror();
  tLastError = text != nullptr ? fromUtf8(text) : std::wstring(fallback);
}

bool isBareName(std::wstring_view path) {
  const bool drive = path.size() >= 2 && path[1] == L':';
  return !drive && path.find_first_of(L"\\/") == std::wstring_view::npos;
}

}  // namespace

Library::Library(Library&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), path_(std::move(other.path_)) {}

Library& Library::operator=(Library&& other) noexcept {
  if (this != &other) {
    unload();
    handle_ = std::exchange(other.handle_, nullptr);
    path_ = std::move(other.path_);
  }
  return *this;
}

Library::~Library() { unload(); }

Library Library::load(std::wstring_view path) {
  if (path.empty()) {
    tLastError = L"No library path given";
    return {};
  }
  std::wstring target(path);
  if (!isBareName(path)) {
    // When no item matches, the mapped path still goes to the loader, whose
    // message then names the file it looked for.
    auto real = fs::realPath(path);
    target = real ? std::move(real).value() : fs::mapPath(path);
  }
  ::dlerror();
  void* handle = ::dlopen(toUtf8(target).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    rememberFailure(L"Cannot load " + target);
    return {};
  }
  return Library(handle, std::move(target));
}

std::uintptr_t Library::baseAddress() const {
  link_map* map = nullptr;
  if (handle_ == nullptr || ::dlinfo(handle_, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) return 0;
  return static_cast<std::uintptr_t>(map->l_addr);
}

void* Library::symbol(const char* name) const {
  if (handle_ == nullptr) {
    tLastError = L"No library loaded";
    return nullptr;
  }
  ::dlerror();
  void* address = ::dlsym(handle_, name);
  if (address == nullptr) rememberFailure(L"Symbol " + fromUtf8(name) + L" not found in " + path_);
  return address;
}

bool Library::unload() {
  if (handle_ == nullptr) return true;
  void* handle = std::exchange(handle_, nullptr);
  path_.clear();
  ::dlerror();
  if (::dlclose(handle) == 0) return true;
  rememberFailure(L"Cannot unload library");
  return false;
}

std::wstring Library::lastError() { return tLastError; }

std::wstring modulePathOf(const void* address) {
  Dl_info info{};
  link_map* map = nullptr;
  if (address == nullptr || ::dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0) {
    return {};
  }
  // The program itself heads the loader's list and carries no usable name there.
  if (map != nullptr && map->l_prev == nullptr) return programPath();
  return info.dli_fname != nullptr ? fromUtf8(info.dli_fname) : std::wstring();
}

std::wstring sharedLibraryFolder() {
    const std::wstring path = modulePathOf(reinterpret_cast<const void*>(&sharedLibraryFolder));
    return path.substr(0, path.find_last_of(L'/'));
}

std::wstring programPath() {
  std::string buffer(256, '\0');
  for (;;) {
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return {};
    if (static_cast<std::size_t>(length) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(length));
      return fromUtf8(buffer);
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace plat
