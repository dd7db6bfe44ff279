#include "path_resolution.h"

namespace host {
namespace {

// The next element at pos (skipping separators); pos moves past it.
std::optional<std::string> nextElement(const std::string& path, std::size_t& pos) {
    const std::size_t start = path.find_first_not_of('\\', pos);
    if (start == std::string::npos) {
        pos = path.size();
        return std::nullopt;
    }
    const std::size_t end = path.find('\\', start);
    pos = end == std::string::npos ? path.size() : end;
    return path.substr(start, pos - start);
}

}  // namespace

std::optional<AttributePath> parseAttributePath(const std::string& path) {
    std::size_t pos = 0;
    AttributePath parsed;
    auto plugin = nextElement(path, pos);
    if (!plugin) {
        return std::nullopt;
    }
    parsed.plugin = *plugin;
    for (;;) {
        auto collection = nextElement(path, pos);
        if (!collection) {
            return std::nullopt;
        }
        if (*collection == "Attributes") {
            const std::size_t start = path.find_first_not_of('\\', pos);
            parsed.attribute = start == std::string::npos ? std::string() : path.substr(start);
            return parsed;
        }
        auto item = nextElement(path, pos);
        if (!item) {
            return std::nullopt;
        }
        parsed.steps.emplace_back(*collection, *item);
    }
}

}  // namespace host
