/*
 * Starts listeners on Unix sockets in a temporary folder and checks how a request name sent to one
 * becomes a message in this thread's queue. sendRequest connects, sends the name and reports
 * whether the listener accepted it; an accepted name then shows up as the registered window
 * message of that name. Other tests talk to the socket directly to play a stale file, a foreign
 * user, a hung listener or silent peers. The last one covers only the choice of the socket path.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/message_queue.h"
#include "platform/request_listener.h"
#include "platform/window.h"
#include "test_support.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

// The names a listener in these tests accepts; anything else is refused.
const std::vector<std::wstring> kNames = {L"ZelkPrepareHibernate", L"ZelkStartHibernate"};

class RequestListenerTest : public ::testing::Test {
protected:
    // The listeners post to this thread by its id, so its queue has to exist before one is
    // started.
    void SetUp() override {
        ensureMessageQueue();
        test::drainQueue();
        socket_ = dir_.path() / "zelk-requests";
    }
    // Some tests leave accepted requests unread; they would otherwise turn up in the next test.
    void TearDown() override { test::drainQueue(); }

    test::TempDir dir_;
    fs::path socket_;
};

TEST_F(RequestListenerTest, DeliversAnAcceptedNameAsItsRegisteredMessage) {
    auto listener = RequestListener::start(socket_, currentThreadId(), kNames);
    ASSERT_NE(listener, nullptr);
    struct stat info {};
    ASSERT_EQ(::stat(socket_.c_str(), &info), 0);
    // st_mode also holds the file type, so the mask keeps just the permission bits. 0600 lets only
    // the owner connect.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    ASSERT_TRUE(sendRequest(socket_, L"ZelkStartHibernate"));
    Msg msg;
    // The message is posted from outside this thread, so the test waits for it before peeking.
    ASSERT_EQ(msgWaitForMultipleObjects({}, 2000, QS_POSTMESSAGE), WAIT_OBJECT_0);
    ASSERT_TRUE(peekMessage(msg, PM_REMOVE));
    EXPECT_EQ(msg.message, registeredWindowMessage(L"ZelkStartHibernate"));
    // No window is involved: the request arrives as a thread message.
    EXPECT_EQ(msg.hwnd, 0u);

    EXPECT_FALSE(sendRequest(socket_, L"ZelkFormatDisk")) << "a name it was not told to accept";
    // An empty name is refused like an unknown one, and the peek below shows that neither left a
    // message.
    EXPECT_FALSE(sendRequest(socket_, L""));
    EXPECT_FALSE(peekMessage(msg, PM_REMOVE));

    listener.reset();
    EXPECT_FALSE(fs::exists(socket_)) << "the socket file goes with the listener";
    EXPECT_FALSE(sendRequest(socket_, L"ZelkStartHibernate"));
}

// Starting on a path already in use must fail without harm to what is there, be it a served socket
// or a regular file.
TEST_F(RequestListenerTest, NeitherALiveListenerNorAnOrdinaryFileIsReplaced) {
    auto first = RequestListener::start(socket_, currentThreadId(), kNames);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(RequestListener::start(socket_, currentThreadId(), kNames), nullptr);
    EXPECT_TRUE(sendRequest(socket_, L"ZelkPrepareHibernate")) << "the first one still serves";

    const fs::path file = dir_.path() / "not-a-socket";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // listener is tried.
    std::ofstream(file) << "keep me";
    EXPECT_EQ(RequestListener::start(file, currentThreadId(), kNames), nullptr);
    std::ifstream in(file);
    std::string text;
    std::getline(in, text);
    // Reading the text back shows the file was neither removed nor emptied.
    EXPECT_EQ(text, "keep me");
}

TEST_F(RequestListenerTest, AStaleSocketFileIsReplaced) {
    {
        // Leave a socket file behind that nobody listens on.
        int fd = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, socket_.c_str());
        // Binding creates the file, and closing the descriptor does not remove it. What remains is
        // a path that refuses connections, which is how it differs from a live listener.
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    }
    auto listener = RequestListener::start(socket_, currentThreadId(), kNames);
    ASSERT_NE(listener, nullptr);
    EXPECT_TRUE(sendRequest(socket_, L"ZelkPrepareHibernate"));
}

TEST_F(RequestListenerTest, PeersOfAnotherUserAreRefused) {
    // Only root can switch the child to another user id.
    if (::getuid() != 0) {
        GTEST_SKIP() << "needs root to act as another user";
    }
    auto listener = RequestListener::start(socket_, currentThreadId(), kNames);
    ASSERT_NE(listener, nullptr);
    // Open the path itself so only the peer check can refuse.
    ::chmod(dir_.path().c_str(), 0755);
    ::chmod(socket_.c_str(), 0666);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socket_.c_str());
    // The address and the request are built before the fork because the child may not allocate
    // memory. The name is sent without its terminating zero.
    const char request[] = "ZelkPrepareHibernate";
    pid_t child = ::fork();
    if (child == 0) {
        // Only system calls here: the parent has other threads.
        if (::setuid(65534) != 0) {
            ::_exit(2);
        }
        int fd = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::_exit(3);
        }
        ::send(fd, request, sizeof request - 1, MSG_NOSIGNAL);
        // Bounds the wait for an answer, so a listener that stays silent gives exit code 4 and not
        // a hang. Otherwise the answer byte itself becomes the exit code.
        pollfd one{fd, POLLIN, 0};
        char answer = 0;
        ::_exit(::poll(&one, 1, 2000) == 1 && ::recv(fd, &answer, 1, 0) == 1 ? answer : 4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "0: refused; 1: accepted; 2-4: the test itself failed";
    Msg msg;
    // A refused peer must not have caused a message either.
    EXPECT_FALSE(peekMessage(msg, PM_REMOVE));
}

TEST_F(RequestListenerTest, ASenderGivesUpOnAListenerThatTakesNoConnections) {
    // A listener whose program hangs: its queue of waiting connections fills up.
    UniqueFd hung(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket_.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(hung.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // With the smallest backlog and nobody accepting, a few connections are enough to fill the
    // queue.
    ASSERT_EQ(::listen(hung.get(), 0), 0);
    std::vector<UniqueFd> waiting;
    for (;;) {
        // Non-blocking, so that connect fails at once when the queue is full; that failure ends
        // the loop.
        UniqueFd peer(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        if (::connect(peer.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            break;
        }
        waiting.push_back(std::move(peer));
    }

    auto answered = Event::create(Event::Reset::manual, false);
    // Starts as true, so the check at the end passes only if sendRequest really returned false.
    std::atomic<bool> accepted{true};
    // The call runs on its own thread because it might block; the test then allows 3000 ms for a
    // time-out of 50 ms.
    auto sender = Thread::start(L"Sender", [&] {
        accepted = sendRequest(socket_, L"ZelkStartHibernate", 50);
        answered->set();
        return 0u;
    });
    const bool gaveUp = waitForSingleObject(*answered, 3000) == WAIT_OBJECT_0;
    if (gaveUp) {
        // A full queue must not be mistaken for a stale file: the new listener is refused and the
        // socket stays in place.
        EXPECT_EQ(RequestListener::start(socket_, currentThreadId(), kNames), nullptr);
        EXPECT_TRUE(fs::exists(socket_)) << "a listener that is alive but busy keeps its socket";
    }
    hung.reset();  // frees a sender that still waits, so the test can end
    sender.reset();
    EXPECT_TRUE(gaveUp) << "the sender waited past its time-out";
    EXPECT_FALSE(accepted);
}

// A local program holding connections open without a word must not keep a
// hibernation request waiting, however many it holds.
TEST_F(RequestListenerTest, IdleConnectionsHoldBackNoRequest) {
    auto listener = RequestListener::start(socket_, currentThreadId(), kNames);
    ASSERT_NE(listener, nullptr);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket_.c_str(), sizeof address.sun_path - 1);
    std::vector<UniqueFd> idle;
    // Connections beyond what the listener takes may fail and are skipped, so the number kept can
    // be below 40.
    for (int i = 0; i < 40; ++i) {
        UniqueFd peer(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        if (::connect(peer.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            idle.push_back(std::move(peer));
        }
    }
    ASSERT_GE(idle.size(), 2u);

    // Sent while the silent peers are still connected. A listener that waited for each of them in
    // turn would use up the time-out.
    EXPECT_TRUE(sendRequest(socket_, L"ZelkPrepareHibernate", 1500));
    EXPECT_TRUE(sendRequest(socket_, L"ZelkStartHibernate", 1500));
    Msg msg;
    ASSERT_EQ(msgWaitForMultipleObjects({}, 2000, QS_POSTMESSAGE), WAIT_OBJECT_0);
    ASSERT_TRUE(peekMessage(msg, PM_REMOVE));
    // Messages come in the order of the requests, so the first is the prepare request. The second
    // stays queued until TearDown.
    EXPECT_EQ(msg.message, registeredWindowMessage(L"ZelkPrepareHibernate"));

    // The oldest idle connection made room for later ones: it has its refusal.
    pollfd first{idle.front().get(), POLLIN, 0};
    ASSERT_EQ(::poll(&first, 1, 2000), 1);
    // Preset to 1, so the 0 expected below can only have come from the listener.
    char answer = 1;
    EXPECT_EQ(::recv(idle.front().get(), &answer, 1, 0), 1);
    EXPECT_EQ(answer, 0);
}

TEST(RequestSocketPathTest, UsesTheRuntimeFolderElseTheFallback) {
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    // Copied because changing the environment may invalidate the pointer from getenv. Later, saved
    // is only compared with null.
    std::string restore = saved ? saved : "";
    ::setenv("XDG_RUNTIME_DIR", "/run/user/1000", 1);
    // The runtime folder wins over the second argument, which is used only once the variable is
    // unset.
    EXPECT_EQ(requestSocketPath("zelk-power", "/data/root"), fs::path("/run/user/1000/zelk-power"));
    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(requestSocketPath("zelk-power", "/data/root"), fs::path("/data/root/zelk-power"));
    // A variable that was not set before is left unset.
    if (saved != nullptr) {
        ::setenv("XDG_RUNTIME_DIR", restore.c_str(), 1);
    }
}

}  // namespace
}  // namespace plat
