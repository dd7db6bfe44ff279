#pragma once

// A simulated Lumnet node for tests, benchmarks and trying the library by
// hand. As a device it broadcasts and answers DiscoInfo, accepts the
// controller's connection, takes either Hello role, answers attribute, list
// and value queries and, after SVSubscribeAll, pushes its values. As a
// controller it connects to a node it hears, and sends MultiSVSet,
// MultiSVGet, GetAttributes, GetVDList, SVSubscribeAll and Locate on request.
// It records every message it sends and receives, and can fall silent or
// answer with a wrong session number.
//
// Sockets are made on the thread that calls start (so a test can put it into
// another network namespace first); the simulator's own thread inherits it.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "lumnetsim/Wire.h"

namespace lumnetsim {

struct Config {
    std::uint16_t device = 20;
    std::string address = "127.0.0.1";  // dotted IPv4 the simulator listens and announces on
    bool controller = false;             // connects to the nodes it hears instead of waiting
    std::uint32_t timeScale = 1;         // divides every protocol period
    std::u16string name = u"Lumnet Simulator";
};

struct Record {
    bool outgoing = false;
    bool datagram = false;
    Frame frame;
    std::chrono::steady_clock::time_point at;
};

class Simulator {
public:
    explicit Simulator(Config config);
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // False (with the reason in *why) when a socket cannot be made.
    bool start(std::string* why = nullptr);
    void stop();

    // The state variable values the device answers with and pushes.
    void setValue(std::uint16_t id, std::int32_t value);
    std::map<std::uint16_t, std::int32_t> values() const;

    // Falls silent: no keep-alive, no answers, no DiscoInfo.
    void setSilent(bool silent) { silent_ = silent; }
    // Messages in the session then carry a session number the peer did not give.
    void setWrongSession(bool wrong) { wrongSession_ = wrong; }
    void broadcastDiscoInfo(bool information);

    // Controller requests, sent in the session with the connected node.
    void sendSetValue(const Address& destination, std::uint16_t id, std::int32_t value);
    void sendGetValues(const Address& destination, const std::vector<std::uint16_t>& ids);
    void sendGetAttributes(const Address& destination);
    void sendGetVDList(const Address& destination);
    void sendSubscribeAll(const Address& destination);
    void sendLocate(const Address& destination, std::uint16_t value);
    void sendBytes(const Bytes& bytes);

    std::vector<Record> records() const;
    // Waits (real time) until a record matches; false at the time-out.
    bool waitFor(const std::function<bool(const Record&)>& match, std::chrono::milliseconds timeout) const;
    std::size_t count(const std::function<bool(const Record&)>& match) const;
    bool connected() const { return connection_ >= 0; }
    bool started() const { return started_; }
    Address address() const { return Address{config_.device, 0, 0}; }
    std::uint16_t sessionNumber() const { return session_; }

private:
    void run();
    void serve();
    void onDatagram(const Bytes& bytes);
    void onStreamBytes();
    void onMessage(const Frame& frame);
    void send(std::uint16_t messageId, std::uint16_t flags, const Address& destination, const Bytes& payload);
    void connectTo(std::uint32_t ip);
    void closeConnection();
    void note(bool outgoing, bool datagram, const Bytes& bytes);
    Bytes disco(bool information) const;
    std::chrono::milliseconds scaled(std::uint32_t ms) const;

    Config config_;
    NetworkRecord record_;
    Bytes serial_;
    int udp_ = -1;
    int listener_ = -1;
    std::atomic<int> connection_{-1};
    Bytes received_;
    std::thread thread_;
    int wake_[2] = {-1, -1};
    std::atomic<bool> running_{false};
    std::atomic<bool> silent_{false};
    std::atomic<bool> wrongSession_{false};
    std::atomic<bool> started_{false};
    std::atomic<std::uint16_t> peerSession_{0};
    std::uint16_t session_ = 4242;
    std::uint16_t sequence_ = 0;
    bool subscribed_ = false;
    Address subscriber_;
    std::mutex sendMutex_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Record> records_;
    std::map<std::uint16_t, std::int32_t> values_;
};

}  // namespace lumnetsim
