#pragma once

// The controller of the Shure link: starts the ACN stack on one adapter, runs
// its four threads (tick, receive, event pump, set pump), tracks the
// receivers it finds and walks each through join, first subscriptions, gets
// of every property, second subscriptions and live events.
//
// Threads: the tick thread runs the stack's timers, the connection check and
// onTick; the receive thread hands datagrams to the stack; the event pump
// (thread messages 1024 and 1026 to 1030) makes every other sink call, one at
// a time in posting order; the set pump (1025, 1026) sends set requests. The
// device table is guarded by the stack lock on every thread.
//
// For tests a controller can run without threads: posts then wait in a
// queue that runPending() serves on the caller's thread, and the test calls
// the tick steps itself.

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/api.h"
#include "platform/thread.h"
#include "shurelink/AcnStack.h"
#include "shurelink/DmpAddresses.h"
#include "shurelink/ReceiverModels.h"
#include "shurelink/ShureLinkEvents.h"

namespace shurelink {

// Thread messages between the controller's threads.
namespace message {
constexpr std::uint32_t kDmp = 1024, kSet = 1025, kQuit = 1026, kConnected = 1027, kDisconnected = 1028,
                        kRefused = 1029, kLog = 1030;
}

struct AdapterInfo {
    std::string description;
    std::uint32_t address = 0;  // host order
    std::uint32_t mask = 0;
    std::array<std::uint8_t, 8> hardware{};
};

// False when no interface has that name or it has no IPv4 address.
using AdapterLookup = std::function<bool(const std::string& name, AdapterInfo& info)>;
// Linux interfaces by name (getifaddrs); the description is the name.
ZELK_EXPORT AdapterLookup linuxAdapterLookup();

struct DeviceEntry {
    std::uint32_t familyCode = 0;
    std::set<std::uint32_t> getSet;
    std::set<std::uint32_t> firstSubscriptions;
    std::set<std::uint32_t> secondSubscriptions;
    bool connected = false;
    bool connecting = false;
    bool getDone = false;
    bool subDone = false;
    bool eventsReady = false;
};

class ZELK_EXPORT ShureLinkController {
public:
    struct Options {
        // The sockets of the stack this controller makes at start; the POSIX
        // layer when null.
        std::function<std::shared_ptr<acn::SocketLayer>()> sockets;
        AdapterLookup lookup;  // linuxAdapterLookup() when empty
        bool threads = true;
    };

    // The sink is not owned and must outlive the controller.
    ShureLinkController(IShureLinkEvents* sink, std::string adapterName, Options options);
    ShureLinkController(IShureLinkEvents* sink, std::string adapterName);
    ~ShureLinkController();
    ShureLinkController(const ShureLinkController&) = delete;
    ShureLinkController& operator=(const ShureLinkController&) = delete;

    void setRunning(bool on) { running_ = on; }
    // False (and nothing logged) when the adapter is unknown or has no
    // address; a start failure of the stack below still counts as started.
    bool start();
    // Only when started: stops the stack, wakes and joins the threads and
    // drops the stack. Always true.
    bool shutdown();
    bool started() const { return started_; }

    // Queues a set request for the set pump (dropped there when no
    // component has the CID).
    void postSetRequest(const acn::Cid& cid, std::uint32_t address, std::uint8_t value);
    void dumpStatus(std::ostream& out);

    DmpAddressEncoder& encoder() { return encoder_; }
    const DmpAddressDecoder& decoder() const { return decoder_; }
    const acn::Cid& ownCid() const { return ownCid_; }

    // --- the handlers (public for tests; the stack calls them) ---
    void onDiscovery(int event, acn::Component* component);
    void onSdtEvent(int event, acn::Component* a, acn::Component* b, acn::Session* session);
    void onDmp(int vector, acn::Component* own, acn::Component* remote, acn::Session* session,
               std::uint32_t address, const std::uint8_t* data, std::uint16_t size);
    // Once a second on the tick thread: joins again at most one idle device
    // still discovered, erases idle devices no longer discovered.
    void connectionCheck();
    // Start, once the own component exists: the discovery handler for every
    // receiver announced before it did. Those announcements found no own
    // component to join from, and a receiver's later announcements change
    // nothing in the stack, so nothing else would join it.
    void joinAnnouncedReceivers();

    // --- without threads ---
    // Serves every queued set request and event record, oldest first.
    void runPending();
    struct SetRequest {
        acn::Cid cid;
        std::uint32_t address = 0;
        std::uint8_t value = 0;
    };
    // The set requests waiting for runPending().
    std::vector<SetRequest> queuedSetRequests();
    // The stack of the running link (null while stopped).
    acn::Stack* stack() { return stack_.get(); }
    acn::Session* session() const { return session_; }
    acn::Component* localComponent() const { return local_; }
    // A copy of the device table (under the stack lock).
    std::map<acn::Cid, DeviceEntry, CidLess> devices();

    struct Record;

private:
    void tickLoop();
    void receiveLoop();
    void pumpLoop(bool eventPump);
    bool handle(std::uint32_t messageId, Record* record);
    void post(bool toEventPump, std::uint32_t messageId, std::unique_ptr<Record> record);
    void postLog(std::string text);
    void postDevice(std::uint32_t messageId, const acn::Component* remote);
    void processDmp(int vector, const acn::Cid& remoteCid, std::uint32_t address,
                    const std::vector<std::uint8_t>& value);
    void sendSet(const acn::Cid& cid, std::uint32_t address, std::uint8_t value);
    void subscribeAll(acn::Component* remote, const std::set<std::uint32_t>& addresses);
    void getAll(acn::Component* remote, const std::set<std::uint32_t>& addresses);
    void firstSubscriptionDone(DeviceEntry& entry, acn::Component* remote, std::uint32_t address);
    void secondSubscriptionDone(DeviceEntry& entry, std::uint32_t address);
    void getAnswered(DeviceEntry& entry, acn::Component* remote, std::uint32_t address);
    void stopStack();

    IShureLinkEvents* sink_;
    DmpAddressDecoder decoder_;
    DmpAddressEncoder encoder_;
    std::string adapterName_;
    Options options_;

    std::unique_ptr<plat::Thread> tickThread_, receiveThread_, eventPump_, setPump_;
    std::atomic<plat::ThreadId> eventPumpId_{0}, setPumpId_{0};
    std::atomic<bool> started_{false};
    std::atomic<bool> running_{false};

    std::string componentName_ = "Tallowmere";
    std::string componentType_ = "Ke mixing console";
    acn::Cid ownCid_;
    acn::Cid ownDcid_;  // 16 zero bytes
    std::shared_ptr<acn::Stack> stack_;
    acn::Component* local_ = nullptr;
    acn::Session* session_ = nullptr;

    std::map<acn::Cid, DeviceEntry, CidLess> devices_;  // under the stack lock

    std::mutex pendingLock_;  // the queues of a controller without threads
    std::deque<std::pair<std::uint32_t, std::unique_ptr<Record>>> pendingSets_, pendingEvents_;
};

}  // namespace shurelink
