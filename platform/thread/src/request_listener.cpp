#include "platform/request_listener.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <vector>

#include "platform/event.h"
#include "platform/message_queue.h"
#include "platform/text.h"
#include "platform/thread.h"
#include "platform/window.h"
#include "wait_support.h"

namespace plat {

namespace {

// A request is one packet holding the message name in UTF-8; the answer is
// one byte: 1 when the message was posted, 0 when refused.
constexpr std::size_t kMaxRequest = 256;
constexpr int kPeerTimeoutMs = 1000;
// A sender writes its request as soon as it is connected: a connection
// silent for longer is answered 0 and closed. Several are waited for at
// once, so an idle one delays no other; past kMaxWaiting the oldest makes
// room, so a flood of idle connections cannot shut out a real request.
constexpr auto kRequestDeadline = std::chrono::milliseconds(250);
constexpr std::size_t kMaxWaiting = 16;

std::optional<sockaddr_un> socketAddress(const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string& text = path.native();
    if (text.empty() || text.size() >= sizeof address.sun_path) {
        return std::nullopt;
    }
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return address;
}

// A listener whose program hangs takes no connections; once its queue of
// waiting ones is full, connect() would wait for ever without the time-out.
// On failure errno tells why (EAGAIN: the time-out passed).
UniqueFd connectTo(const sockaddr_un& address, std::uint32_t timeoutMs) {
    UniqueFd fd(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
    if (!fd) {
        return fd;
    }
    if (timeoutMs != INFINITE) {
        const std::uint32_t ms = std::max<std::uint32_t>(timeoutMs, 1);  // 0 would mean no limit
        timeval limit{static_cast<time_t>(ms / 1000), static_cast<suseconds_t>(ms % 1000 * 1000)};
        ::setsockopt(fd.get(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    }
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int error = errno;
        fd.reset();
        errno = error;
    }
    return fd;
}

bool peerIsThisUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

// A connection accepted and not yet answered.
struct Waiting {
    UniqueFd fd;
    std::chrono::steady_clock::time_point deadline;
};

bool readable(int fd, int timeoutMs) {
    pollfd one{fd, POLLIN, 0};
    return ::poll(&one, 1, timeoutMs) == 1;
}

// Frees the path only for a socket no live listener answers on, so neither
// a running listener nor a file that is no socket is ever removed.
bool claimPath(const std::filesystem::path& path, const sockaddr_un& address) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return errno == ENOENT;
    }
    if (!S_ISSOCK(info.st_mode) || info.st_uid != ::getuid() || connectTo(address, kPeerTimeoutMs)) {
        return false;
    }
    // Only a refused connection shows that nobody listens; a listener too
    // busy to take one within the time-out is alive.
    return errno == ECONNREFUSED && ::unlink(path.c_str()) == 0;
}

}  // namespace

struct RequestListener::Impl {
    std::filesystem::path path;
    ino_t inode = 0;
    ThreadId target = 0;
    std::set<std::wstring> accepted;
    UniqueFd socket;
    std::shared_ptr<Event> stop;
    std::unique_ptr<Thread> thread;

    void serve(int client);
    void acceptOne(std::vector<Waiting>& waiting);
    std::uint32_t run();
};

// Answers a connection whose request arrived or whose time ran out.
void RequestListener::Impl::serve(int client) {
    char answer = 0;
    char request[kMaxRequest + 1];
    // The request is read whoever sent it: closing a socket with unread data
    // would reset the connection and lose the refusal.
    ssize_t length = ::recv(client, request, sizeof request, MSG_DONTWAIT);
    if (peerIsThisUser(client) && length > 0 && static_cast<std::size_t>(length) <= kMaxRequest) {
        std::wstring name = fromUtf8(std::string_view(request, static_cast<std::size_t>(length)));
        if (accepted.contains(name)) {
            std::uint32_t message = registerWindowMessage(name);
            answer = postThreadMessage(target, message, 0, 0) == PostResult::ok ? 1 : 0;
        }
    }
    ::send(client, &answer, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
}

void RequestListener::Impl::acceptOne(std::vector<Waiting>& waiting) {
    UniqueFd client(::accept4(socket.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (!client) {
        return;
    }
    if (waiting.size() >= kMaxWaiting) {
        serve(waiting.front().fd.get());
        waiting.erase(waiting.begin());
    }
    waiting.push_back({std::move(client), std::chrono::steady_clock::now() + kRequestDeadline});
}

std::uint32_t RequestListener::Impl::run() {
    std::vector<Waiting> waiting;  // oldest first
    std::vector<pollfd> fds;
    for (;;) {
        fds.assign({{socket.get(), POLLIN, 0}, {stop->waitFd(), POLLIN, 0}});
        for (const Waiting& client : waiting) {
            fds.push_back({client.fd.get(), POLLIN, 0});
        }
        int timeoutMs = -1;
        if (!waiting.empty()) {
            const auto left = waiting.front().deadline - std::chrono::steady_clock::now();
            timeoutMs = static_cast<int>(std::clamp<std::int64_t>(
                std::chrono::ceil<std::chrono::milliseconds>(left).count(), 0, kRequestDeadline.count()));
        }
        if (::poll(fds.data(), fds.size(), timeoutMs) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return 1;
        }
        if ((fds[1].revents & POLLIN) != 0) {
            return 0;
        }
        // Answer what arrived and what ran out of time, keeping the order.
        const auto now = std::chrono::steady_clock::now();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < waiting.size(); ++i) {
            if (fds[i + 2].revents != 0 || waiting[i].deadline <= now) {
                serve(waiting[i].fd.get());
            } else {
                if (kept != i) {
                    waiting[kept] = std::move(waiting[i]);
                }
                ++kept;
            }
        }
        waiting.resize(kept);
        if ((fds[0].revents & POLLIN) != 0) {
            acceptOne(waiting);
        }
    }
}

std::filesystem::path requestSocketPath(const std::string& fileName, const std::filesystem::path& fallbackFolder) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') {
        return std::filesystem::path(runtime) / fileName;
    }
    return fallbackFolder / fileName;
}

RequestListener::RequestListener(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<RequestListener> RequestListener::start(const std::filesystem::path& socketPath, ThreadId target,
                                                        const std::vector<std::wstring>& acceptedNames) {
    auto address = socketAddress(socketPath);
    std::error_code error;
    std::filesystem::create_directories(socketPath.parent_path(), error);
    if (!address || !claimPath(socketPath, *address)) {
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->path = socketPath;
    impl->target = target;
    impl->socket.reset(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
    if (!impl->socket ||
        ::bind(impl->socket.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
        return nullptr;
    }
    struct stat info {};
    if (::chmod(socketPath.c_str(), 0600) != 0 || ::stat(socketPath.c_str(), &info) != 0 ||
        ::listen(impl->socket.get(), 8) != 0) {
        ::unlink(socketPath.c_str());
        return nullptr;
    }
    impl->inode = info.st_ino;
    for (const std::wstring& name : acceptedNames) {
        registerWindowMessage(name);
        impl->accepted.insert(name);
    }
    impl->stop = Event::create(Event::Reset::manual, false);
    Impl* raw = impl.get();
    impl->thread = Thread::start(L"RequestListen", [raw] { return raw->run(); });
    return std::make_unique<RequestListener>(std::move(impl));
}

RequestListener::~RequestListener() {
    impl_->stop->set();
    impl_->thread.reset();
    struct stat info {};
    if (::lstat(impl_->path.c_str(), &info) == 0 && info.st_ino == impl_->inode) {
        ::unlink(impl_->path.c_str());
    }
}

const std::filesystem::path& RequestListener::path() const { return impl_->path; }

bool sendRequest(const std::filesystem::path& socketPath, const std::wstring& messageName, std::uint32_t timeoutMs) {
    auto address = socketAddress(socketPath);
    std::string request = toUtf8(messageName);
    if (!address || request.empty() || request.size() > kMaxRequest) {
        return false;
    }
    UniqueFd fd = connectTo(*address, timeoutMs);
    if (!fd || ::send(fd.get(), request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) {
        return false;
    }
    char answer = 0;
    int wait = timeoutMs == INFINITE ? -1 : static_cast<int>(std::min<std::uint32_t>(timeoutMs, 1'000'000'000));
    return readable(fd.get(), wait) && ::recv(fd.get(), &answer, 1, 0) == 1 && answer == 1;
}

}  // namespace plat
