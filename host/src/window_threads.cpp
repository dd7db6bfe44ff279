// The library ZelkHostWindows.so: the bodies of the window thread
// "StartZelk" with their windows. Each makes its window, registers the
// window's listener with the host (which keeps it), releases the main thread
// through "StartPluginsNow" and runs the thread's loop until the main loop
// forwards its WM_QUIT. The host loads it when the thread opens its first
// window (zelkWindowThread).

#include <chrono>
#include <type_traits>
#include <utility>
#include <vector>

#include "command_line.h"
#include "host_object.h"
#include "info_window.h"
#include "platform/api.h"
#include "platform/message_queue.h"
#include "plugins_window.h"
#include "startup.h"

namespace host {
namespace {

std::uint32_t tickMs() {
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

// The host's values are read through its interface, as a plug-in would: the
// library holds none of the host object's own code.
std::uint32_t splashThread(Plugins& host, std::int32_t mode) {
    zelk::Plugins& values = host;
    const zelk::HostSystemInformation info = values.getSystemInformation();
    const bool hibernate = mode == ModeHibernate;
    InfoWindow window(mode == ModeDefault ? InfoWindow::StartWindow : InfoWindow::Splash, info,
                      hibernate ? std::wstring(L"Installing ...") : info.privateBuild,
                      values.getValue(L"MainDirectory"));
    // The main thread waits for the signal below, so reading its table is safe here.
    window.progress().setTotal(static_cast<std::int32_t>(host.libraries().size()));
    host.ownEventSink(std::make_unique<InfoWindowSink>(window.hwnd()));
    return releaseMainThreadAndRun();
}

std::uint32_t pluginsWindowThread(Plugins& host) {
    zelk::Plugins& values = host;
    PluginsFrame frame(values.getValue(L"MainDirectory"), values.getSystemInformation(), host.getMainThreadId());
    host.ownEventSink(std::make_unique<PluginsViewSink>(frame.hwnd(), tickMs));
    return releaseMainThreadAndRun();
}

}  // namespace
}  // namespace host

extern "C" ZELK_EXPORT std::uint32_t ZelkWindowThread(host::Plugins& host, std::int32_t mode) {
    plat::ensureMessageQueue();
    return mode == host::ModePluginsWindow ? host::pluginsWindowThread(host) : host::splashThread(host, mode);
}

extern "C" ZELK_EXPORT bool ZelkPostSelfTestText(const std::wstring& title, const std::wstring& text) {
    return host::postSelfTestText(title, text);
}

extern "C" ZELK_EXPORT bool ZelkPostDependencyRows(const std::wstring& name, std::vector<host::DetailRow>& rows) {
    return host::postDependencyRows(name, std::move(rows));
}

static_assert(std::is_same_v<decltype(ZelkWindowThread), host::WindowThreadEntry>);
static_assert(std::is_same_v<decltype(ZelkPostSelfTestText), host::PostSelfTestEntry>);
static_assert(std::is_same_v<decltype(ZelkPostDependencyRows), host::PostDependenciesEntry>);
