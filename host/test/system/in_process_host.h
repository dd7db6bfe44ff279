#pragma once

// A host object over the test program folder, in-process: the discovered
// test plug-ins started, more loaded on demand, the product chosen by the test.

#include <memory>
#include <string>

#include "host_object.h"
#include "host_test_support.h"
#include "platform/fs.h"
#include "platform/message_queue.h"
#include "platform/text.h"
#include "platform/thread.h"

namespace hosttest {

inline host::HostEnvironment quietEnvironment() {
    host::HostEnvironment env;
    env.readFile = [](const std::wstring& path) -> std::optional<std::string> {
        auto bytes = plat::fs::readFile(path);
        return bytes ? std::optional<std::string>(*bytes) : std::nullopt;
    };
    env.writeFileAtomically = [](const std::wstring&, const std::string&) { return false; };
    env.directoryExists = [](const std::wstring&) { return false; };
    env.isConsole = [] { return false; };
    env.appDataFolder = [] { return std::wstring(); };
    return env;
}

// The discovered plug-ins started; extra names the on-demand libraries
// ("ZelkTestEvents.so_", ...) loaded after them. A product given here wins
// over the folder's Zelk.ini, which is then not read.
inline std::unique_ptr<host::Plugins> startedHost(const std::wstring& product,
                                                  std::initializer_list<const wchar_t*> extra = {}) {
    plat::ensureMessageQueue();
    const std::wstring program = plat::fromUtf8(programFolder().string());
    host::HostEnvironment env = quietEnvironment();
    if (!product.empty()) {
        env.readFile = [](const std::wstring&) { return std::optional<std::string>(); };
    }
    auto host = std::make_unique<host::Plugins>(env, [](std::int32_t) {});
    host->initialise(program, plat::currentThreadId(), product, 2);
    host->loadLibraries(program + L"\\bin_release", L"*.so");
    host->registerPlugins();
    host->startAll();
    for (const wchar_t* library : extra) {
        host->loadPlugin(program + L"\\bin_release\\" + library);
    }
    return host;
}

}  // namespace hosttest
