#pragma once

// The detail lists of the plug-ins window: a plug-in's dependencies and
// dependants (built on the main thread, which owns the plug-in table) and
// the modules of the host process with their sizes.

#include <cstdint>
#include <string>
#include <vector>

namespace host {

class Plugins;

struct DetailRow {
    std::vector<std::wstring> cells;
};

// What a plug-in depends on (strong, weak), what extends it and what depends
// on it directly and indirectly, each with the state of that plug-in.
// Main thread only.
std::vector<DetailRow> dependencyRows(Plugins& host, const std::wstring& name);

struct ModuleImage {
    std::wstring name;  // base name of the file
    std::uint64_t size = 0;
};

// The files with code in a process map (the text of /proc/<pid>/maps), in
// the order they first appear, each from its lowest to its highest address.
std::vector<ModuleImage> modulesOfMap(const std::string& maps);
// "%d B" below 10000 bytes, else kilobytes: "1'234 kB" past a thousand, else "987 kB".
std::wstring moduleSizeText(std::uint64_t bytes);
// One row per module, then the total and the total of the Zelk modules.
std::vector<DetailRow> moduleRows(const std::vector<ModuleImage>& modules);

}  // namespace host
