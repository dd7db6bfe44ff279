#pragma once

// A simulated Shure wireless receiver on UDP: it announces itself in SLP
// form, joins the console's channel and leads its own, connects both ways,
// answers DMP requests from a property store per channel and sends events.
// Misbehaviours on request: reject subscriptions, fail gets, leave with
// reason 7 or 8, fall silent, name an unknown address.
//
// Thread: one owner thread calls poll() and tick(); only the request
// journal is locked.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "shuresim/Wire.h"

namespace shuresim {

struct Model {
    std::string name;  // as given to --model
    std::string modelName;
    std::string dcid;
    int channels = 1;
};

// The models the simulator knows, by their short name ("ULXD4Q", ...).
const std::vector<Model>& models();
const Model* findModel(const std::string& name);

struct Behaviour {
    bool rejectSubscribe = false;
    bool failGet = false;
    int leaveReason = 0;     // 7 or 8: leave the console's channel once connected
    bool silentAfterConnect = false;
    bool unknownAddress = false;  // replies name an address the console does not know
    bool refuseConnect = false;   // answer the console's CONNECT with CONNECT_REFUSE
};

// One DMP request of the console, as it arrived.
struct Request {
    int vector = 0;  // 1 GET_PROPERTY, 2 SET_PROPERTY, 7 SUBSCRIBE
    std::uint32_t address = 0;
};

class Receiver {
public:
    struct Options {
        Model model;
        wire::Id cid{};
        std::uint32_t address = 0;  // own IPv4 address (host order)
        Behaviour behaviour;
        std::function<void(const std::string&)> log;
    };

    explicit Receiver(Options options);
    ~Receiver();
    Receiver(const Receiver&) = delete;
    Receiver& operator=(const Receiver&) = delete;

    // Opens the sockets; false (and a log line) when one can't be had.
    bool start();
    // Waits up to timeoutMs for datagrams and answers them.
    void poll(int timeoutMs);
    // One step of 100 ms: announcements and keep-alives every ten.
    void tick();
    void setAnnouncing(bool on) { announcing_ = on; }
    // Changes a value; a subscribed property is sent as an EVENT.
    void setProperty(std::uint32_t address, const wire::Bytes& value);

    bool joined() const { return consoleChannel_ != 0; }
    bool outgoingUp() const { return outgoingUp_; }  // the console's session to us
    bool incomingUp() const { return incomingUp_; }  // our session to the console
    std::size_t subscriptions() const { return subscribed_.size(); }
    int announcementsSent() const { return announcements_; }
    // Every DMP request so far, in arrival order; any thread may ask.
    std::vector<Request> requests() const;
    int connectsRefused() const { return refused_; }

    // Wire size of a property: 0 unknown, 0xFFFF variable.
    static std::uint16_t propertySize(std::uint32_t address);

private:
    void handleSdt(const std::uint8_t* data, std::size_t length, std::uint32_t fromIp, std::uint16_t fromPort);
    void handleJoin(const wire::Bytes& data, std::uint32_t fromIp, std::uint16_t fromPort);
    void handleWrapper(const wire::Bytes& data, bool reliable);
    void handleInner(const wire::Bytes& data, std::uint16_t association);
    void handleDmp(const wire::Bytes& data);
    void sendRoot(const wire::Bytes& sdt);
    void sendWrapper(bool reliable, std::uint16_t firstMak, std::uint16_t lastMak, const wire::Bytes& block);
    void sendAck();
    void sendDmp(const std::vector<wire::Bytes>& pdus, std::uint16_t association);
    void announce();
    wire::Bytes value(std::uint32_t address) const;
    void log(const std::string& line) const;

    Options options_;
    int adhoc_ = -1, multicast_ = -1, slp_ = -1;
    wire::Id consoleCid_{};
    std::uint32_t consoleIp_ = 0;
    std::uint16_t consolePort_ = 0;
    std::uint16_t consoleChannel_ = 0;
    std::uint32_t consoleTotal_ = 0, consoleReliable_ = 0;
    std::uint16_t myMidInConsole_ = 0;
    const std::uint16_t myChannel_ = 4000;
    const std::uint16_t consoleMidInMine_ = 1;
    std::uint32_t myTotal_ = 500, myReliable_ = 500;
    std::map<std::uint32_t, wire::Bytes> retained_;
    bool outgoingUp_ = false, incomingUp_ = false, announcing_ = true, silent_ = false, left_ = false;
    std::set<std::uint32_t> subscribed_;
    std::map<std::uint32_t, wire::Bytes> store_;
    int ticks_ = 0, connectedTicks_ = 0, announcements_ = 0, refused_ = 0;
    mutable std::mutex requestsLock_;
    std::vector<Request> requests_;
};

}  // namespace shuresim
