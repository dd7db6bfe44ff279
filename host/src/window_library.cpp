// The window thread of StartZelk: loads the host's windows, and with them the
// window and drawing layer, only when it is about to open a window.

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "command_line.h"
#include "platform/library.h"
#include "platform/text.h"
#include "startup.h"

namespace host {
namespace {

// A screen the splash could be shown on. Without one every window would be
// only a picture nobody sees.
bool screenAvailable() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

// The window library once the window thread has loaded it; it is never
// unloaded, as windows the thread made may be destroyed as late as the
// process's end.
std::atomic<const plat::Library*> loadedWindowLibrary{nullptr};

// The window library beside the system's other shared libraries.
WindowThreadEntry* windowThreadEntry() {
    static const plat::Library* const library = [] {
        const auto* loaded =
            new plat::Library(plat::Library::load(plat::sharedLibraryFolder() + L"/" + kWindowLibraryFile));
        if (loaded->isLoaded()) {
            loadedWindowLibrary = loaded;
        }
        return loaded;
    }();
    if (!library->isLoaded()) {
        throw std::runtime_error("the window library cannot be loaded: " + plat::toUtf8(plat::Library::lastError()));
    }
    if (auto* entry = library->function<WindowThreadEntry>(kWindowThreadEntry)) {
        return entry;
    }
    throw std::runtime_error("the window library has no entry " + std::string(kWindowThreadEntry));
}

template <typename Function>
Function* windowLibraryFunction(const char* name) {
    const plat::Library* library = loadedWindowLibrary.load();
    return library != nullptr ? library->function<Function>(name) : nullptr;
}

}  // namespace

std::uint32_t zelkWindowThread(Plugins& host, std::int32_t mode) {
    if (mode != ModePluginsWindow && !screenAvailable()) {
        return headlessWindowThread(host, mode);
    }
    return windowThreadEntry()(host, mode);
}

bool showSelfTestInWindow(const std::wstring& title, const std::wstring& text) {
    auto* post = windowLibraryFunction<PostSelfTestEntry>(kPostSelfTestEntry);
    return post != nullptr && post(title, text);
}

bool showDependenciesInWindow(const std::wstring& name, std::vector<DetailRow> rows) {
    auto* post = windowLibraryFunction<PostDependenciesEntry>(kPostDependenciesEntry);
    return post != nullptr && post(name, rows);
}

}  // namespace host
