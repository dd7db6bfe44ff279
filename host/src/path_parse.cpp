#include "path_resolution.h"

namespace host {
namespace {

// The next element at pos (skipping separators); pos moves past it. Empty at
// the end of the path.
std::string_view nextElement(std::string_view path, std::size_t& pos) {
    const std::size_t start = path.find_first_not_of('\\', pos);
    if (start == std::string_view::npos) {
        pos = path.size();
        return {};
    }
    const std::size_t end = path.find('\\', start);
    pos = end == std::string_view::npos ? path.size() : end;
    return path.substr(start, pos - start);
}

}  // namespace

std::optional<AttributePath> parseAttributePath(std::string_view path) {
    std::size_t pos = 0;
    AttributePath parsed;
    parsed.plugin = nextElement(path, pos);
    if (parsed.plugin.empty()) {
        return std::nullopt;
    }
    for (;;) {
        const std::string_view collection = nextElement(path, pos);
        if (collection.empty()) {
            return std::nullopt;
        }
        if (collection == "Attributes") {
            const std::size_t start = path.find_first_not_of('\\', pos);
            parsed.attribute = start == std::string_view::npos ? std::string_view() : path.substr(start);
            return parsed;
        }
        const std::string_view item = nextElement(path, pos);
        if (item.empty()) {
            return std::nullopt;
        }
        parsed.steps.push(collection, item);
    }
}

}  // namespace host
