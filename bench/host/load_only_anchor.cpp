// The floor of the start-up benchmark: a program that only loads the plug-in
// libraries of a program folder the way StartZelk does (every "*.so" of the
// folder in name order, resolved at once, symbol GetPlugin looked up) and
// reports that it has, without starting anything.

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: load_only_anchor PLUGIN_FOLDER\n", stderr);
    return 2;
  }
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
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
  // The marker the benchmark waits for only when every library loaded: a
  // floor that skipped libraries would measure less than it claims.
  if (loaded != static_cast<int>(paths.size()) || loaded == 0) {
    std::fprintf(stderr, "Loaded %d of %zu libraries\n", loaded, paths.size());
    return 1;
  }
  std::fprintf(stderr, "Libraries loaded: %d\n", loaded);
  return 0;
}
