// The floor of the start-up benchmark: a program that only loads the plug-in
// libraries of a program folder the way StartZelk does (every "*.so" of the
// folder in name order, resolved at once, symbol GetPlugin looked up) and
// reports that it has, without starting anything.

#include <cstdio>

#include "load_plugins.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: load_only_anchor PLUGIN_FOLDER\n", stderr);
    return 2;
  }
  // The marker the benchmark waits for only when every library loaded.
  const int loaded = hostbench::loadPlugins(argv[1]);
  if (loaded == 0) {
    return 1;
  }
  std::fprintf(stderr, "Libraries loaded: %d\n", loaded);
  return 0;
}
