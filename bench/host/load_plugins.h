#pragma once

// What the start-up benchmark's floors share: the plug-in libraries of a
// program folder loaded the way StartZelk loads them (every "*.so" of the
// folder in name order, resolved at once, symbol GetPlugin looked up).

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace hostbench {

// The number of libraries loaded when every library of the folder loaded,
// else 0; each that did not is named on standard error.
inline int loadPlugins(const char* folder) {
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".so") {
      paths.push_back(entry.path().string());
    }
  }
  std::sort(paths.begin(), paths.end());
  int loaded = 0;
  for (const std::string& path : paths) {
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle != nullptr && ::dlsym(handle, "GetPlugin") != nullptr) {
      ++loaded;
    } else {
      std::fprintf(stderr, "Not loaded: %s (%s)\n", path.c_str(), handle == nullptr ? ::dlerror() : "no GetPlugin");
    }
  }
  // A floor that skipped libraries would measure less than it claims.
  if (loaded != static_cast<int>(paths.size()) || loaded == 0) {
    std::fprintf(stderr, "Loaded %d of %zu libraries\n", loaded, paths.size());
    return 0;
  }
  return loaded;
}

}  // namespace hostbench
