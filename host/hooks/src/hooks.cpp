// The least keyboard hook: the keys typed in the system's own windows and
// those of the host's standard input reach the main thread as key messages,
// so the typed console commands work, typed in its terminal or sent down a
// pipe ("EXITZELK", a line per command). A terminal is switched to unbuffered
// input without echo while the hook is installed and given back as it was
// when it is removed or the process exits; other input is read as it comes,
// until its end.

#include <poll.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <type_traits>

#include "key_translation.h"
#include "platform/handle.h"
#include "platform/key_listener.h"
#include "platform/message_queue.h"
#include "platform/thread.h"
#include "zelk/Hooks.h"

namespace {

struct Hook {
    std::uint32_t threadId = 0;
    termios saved{};
    bool terminalChanged = false;
    plat::UniqueFd stop;
    std::unique_ptr<plat::Thread> reader;
};

std::mutex hookMutex;
std::unique_ptr<Hook> hook;
// Read by the exit handler, which must not take the lock of a thread that
// may be gone.
std::atomic<const termios*> terminalToRestore{nullptr};

void restoreTerminalAtExit() {
    if (const termios* saved = terminalToRestore.load()) {
        tcsetattr(STDIN_FILENO, TCSANOW, saved);
    }
}

// The thread that hears the keys typed in the system's own windows; 0 while
// no hook is installed.
std::atomic<std::uint32_t> windowKeysThread{0};

void postWindowKey(bool down, std::uint32_t virtualKey) {
    if (const std::uint32_t threadId = windowKeysThread.load()) {
        const zelkhooks::KeyMessage key = zelkhooks::windowKeyMessage(down, virtualKey);
        plat::postThreadMessage(threadId, key.message, key.virtualKey, key.keyData);
    }
}

void postKey(std::uint32_t threadId, const zelkhooks::KeyStroke& stroke) {
    for (const zelkhooks::KeyMessage& message : zelkhooks::messagesFor(stroke)) {
        plat::postThreadMessage(threadId, message.message, message.virtualKey, message.keyData);
    }
}

std::uint32_t readKeys(std::uint32_t threadId, int stopFd) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {stopFd, POLLIN, 0}};
    for (;;) {
        if (poll(fds, 2, -1) < 0) {
            continue;
        }
        if (fds[1].revents != 0) {
            return 0;
        }
        char bytes[64];
        const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return 0;  // the input ended, or the terminal went away
        }
        for (const zelkhooks::KeyStroke& stroke :
             zelkhooks::translateTerminal(std::string_view(bytes, static_cast<std::size_t>(count)))) {
            postKey(threadId, stroke);
        }
    }
}

// Switches a terminal to unbuffered input without echo.
void makeTerminalRaw(Hook& installing) {
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &installing.saved) != 0) {
        return;
    }
    termios raw = installing.saved;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    installing.terminalChanged = tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
    if (installing.terminalChanged) {
        static bool registered = false;
        terminalToRestore.store(&installing.saved);
        if (!registered) {
            registered = std::atexit(restoreTerminalAtExit) == 0;
        }
    }
}

// Starts the thread that reads the standard input (a terminal made raw
// first); false when that cannot be done.
bool startInputReader(Hook& installing) {
    installing.stop = plat::UniqueFd(eventfd(0, EFD_CLOEXEC));
    if (!installing.stop) {
        return false;
    }
    makeTerminalRaw(installing);
    const int stopFd = installing.stop.get();
    const std::uint32_t threadId = installing.threadId;
    installing.reader =
        plat::Thread::start(L"ZelkHooks", [threadId, stopFd] { return readKeys(threadId, stopFd); });
    return true;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) bool InstallKeyboardHook(std::uint32_t threadId) {
    std::lock_guard lock(hookMutex);
    if (hook) {
        return false;
    }
    auto installing = std::make_unique<Hook>();
    installing->threadId = threadId;
    windowKeysThread.store(threadId);
    plat::setKeyListener(postWindowKey);
    startInputReader(*installing);
    hook = std::move(installing);
    return true;
}

static_assert(std::is_same_v<decltype(&InstallKeyboardHook), InstallKeyboardHookFunction>);

extern "C" __attribute__((visibility("default"))) void UninstallKeyboardHook() {
    std::unique_ptr<Hook> removing;
    {
        std::lock_guard lock(hookMutex);
        removing = std::move(hook);
    }
    if (!removing) {
        return;
    }
    plat::setKeyListener(nullptr);
    windowKeysThread.store(0);
    if (!removing->reader) {
        return;
    }
    const std::uint64_t one = 1;
    (void)!write(removing->stop.get(), &one, sizeof one);
    removing->reader.reset();  // waits for the reader
    if (removing->terminalChanged) {
        terminalToRestore.store(nullptr);
        tcsetattr(STDIN_FILENO, TCSANOW, &removing->saved);
    }
}

static_assert(std::is_same_v<decltype(&UninstallKeyboardHook), UninstallKeyboardHookFunction>);
