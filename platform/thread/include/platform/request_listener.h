#pragma once

// Requests from other programs of the same user (such as hibernation
// requests): a Unix socket that accepts the name of a registered message
// and posts that message's number to one thread. Peers of another user are
// refused; so are names the listener was not told to accept.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/api.h"
#include "platform/messages.h"

namespace plat {

// Where a request socket of that file name lives: $XDG_RUNTIME_DIR, or the
// given folder (the data root's folder) when that is not set.
ZELK_EXPORT std::filesystem::path requestSocketPath(const std::string& fileName,
                                                    const std::filesystem::path& fallbackFolder);

class ZELK_EXPORT RequestListener {
public:
    // Listens on socketPath (mode 0600) on a thread of its own. Each accepted
    // name is registered (registerWindowMessage) and, when a peer of this
    // user sends it, its number is posted to target with wParam/lParam 0.
    // A connection must bring its request within a quarter of a second; up
    // to 16 are waited for at once, the oldest answered 0 to make room, so
    // idle connections never hold back another's request.
    // Null when the socket cannot be made or a live listener already has it.
    static std::unique_ptr<RequestListener> start(const std::filesystem::path& socketPath, ThreadId target,
                                                  const std::vector<std::wstring>& acceptedNames);
    // Stops the thread and removes the socket file.
    ~RequestListener();

    const std::filesystem::path& path() const;

    struct Impl;
    explicit RequestListener(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> impl_;
};

// Sends one request; true when the listener accepted and posted it. Gives up
// after timeoutMs.
ZELK_EXPORT bool sendRequest(const std::filesystem::path& socketPath, const std::wstring& messageName,
                             std::uint32_t timeoutMs = 2000);

}  // namespace plat
