// The bodies of the window thread "StartZelk": each makes its window,
// registers the window's listener with the host (which keeps it), releases
// the main thread through "StartPluginsNow" and runs the thread's loop until
// the main loop forwards its WM_QUIT.

#include <chrono>

#include "command_line.h"
#include "host_object.h"
#include "info_window.h"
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

std::uint32_t splashThread(Plugins& host, std::int32_t mode) {
    const zelk::HostSystemInformation info = host.getSystemInformation();
    const bool hibernate = mode == ModeHibernate;
    InfoWindow window(mode == ModeDefault ? InfoWindow::StartWindow : InfoWindow::Splash, info,
                      hibernate ? std::wstring(L"Installing ...") : info.privateBuild,
                      host.getValue(L"MainDirectory"));
    // The main thread waits for the signal below, so reading its table is safe here.
    window.progress().setTotal(static_cast<std::int32_t>(host.libraries().size()));
    host.ownEventSink(std::make_unique<InfoWindowSink>(window.hwnd()));
    return releaseMainThreadAndRun();
}

std::uint32_t pluginsWindowThread(Plugins& host) {
    PluginsFrame frame(host.getValue(L"MainDirectory"), host.getSystemInformation(), host.getMainThreadId());
    host.ownEventSink(std::make_unique<PluginsViewSink>(frame.hwnd(), tickMs));
    return releaseMainThreadAndRun();
}

}  // namespace

std::uint32_t zelkWindowThread(Plugins& host, std::int32_t mode) {
    plat::ensureMessageQueue();
    return mode == ModePluginsWindow ? pluginsWindowThread(host) : splashThread(host, mode);
}

}  // namespace host
