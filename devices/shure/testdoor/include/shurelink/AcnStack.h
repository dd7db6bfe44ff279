/*
 * Declares the linked records of an ACN stack and the class that owns them. The records sit in
 * vectors inside Stack and refer to each other by raw pointer: a component leads to its channels
 * and sessions, a channel to its members, queue, socket and listener. Datagrams enter through
 * rlpReceive, or slpHandleDatagram for discovery, and the private receive methods update the
 * records. Outgoing data is built in a Packet and sent with rlpSendPacket, while countdowns are
 * driven by sdtTick and slpTick. Because the links are addresses, the vectors must not grow or
 * move while any record is in use.
 */
#pragma once

// The ACN stack of the Shure link: root layer over UDP, components, SDT
// channels, wrappers and sessions, DMP messages and SLP discovery, over
// fixed-size tables. One `Stack` object holds all of it; the controller uses
// the default instance, tests and the simulator make their own.
//
// Threads: the stack lock is recursive. `rlpReceive` runs on the caller's
// receive thread and takes the lock per SDT PDU; `sdtTick` and `slpTick` take
// it themselves; callbacks are called with the lock held and may call back
// into the stack. The SLP thread belongs to the stack (slpStart/slpStop).

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "shurelink/AcnTypes.h"

namespace shurelink::acn {

struct Component;
struct Channel;
struct Session;

struct SocketEntry {
    int handle = -1;
    bool open = false;
    std::uint16_t port = 0;  // 0 free, 0xFFFF reserved while opening
};

struct Listener;
// One address on one socket, shared by all listeners on it. The socket pointer doubles as the
// in-use mark, so clear it only after the record has been unlinked from the group list.
struct Group {
    SocketEntry* socket = nullptr;  // null: record free
    std::uint32_t address = 0;      // 0: the socket's unicast record
    Listener* listeners = nullptr;
    Group* next = nullptr;
};

// Belongs to exactly one group at a time, through the back pointer that also marks the record as
// used. Unlink it from the group's list before clearing that pointer, or the list would run
// through a free record.
struct Listener {
    Group* group = nullptr;  // null: record free
    std::uint32_t vector = 0;
    Component* user = nullptr;
    Listener* next = nullptr;
};

// A reference-counted send buffer. start and end point into buffer, so replacing the buffer leaves
// both dangling. A retention record also points into it, which is why the packet must stay
// referenced until the last user has released it.
struct Packet {
    int refs = 0;  // 0: free
    std::uint8_t* start = nullptr;
    std::uint8_t* end = nullptr;  // end of the last PDU written; null while empty
    Component* owner = nullptr;
    std::unique_ptr<std::uint8_t[]> buffer;
};

// One component's place in one channel. The same record type serves both directions: other
// components in a channel we own, and our own component in a channel led by somebody else. It has
// no pointer back to its channel, so methods that work on it are passed the channel too.
struct Member {
    bool inUse = false;
    Member* next = nullptr;
    Component* component = nullptr;
    std::uint16_t mid = 0;
    bool wantConnect = false;
    std::int32_t state = 0;  // -1 left, 0 created, 1 JOIN sent, 2 joined, 3 acked, 4 CONNECT sent, 5 connected
    std::uint8_t expiry = 5;
    // Signed, so a tick that takes off more than is left goes below zero instead of wrapping to a
    // large value. The type holds at most 32767.
    std::int16_t expiryCountdown = 5000;
    std::uint16_t missedAcks = 0;
    std::int16_t joinCountdown = 0;
    std::uint16_t reciprocal = 0;
    std::uint32_t ackedSequence = 0;
    bool ackDue = false;
    bool nakDue = false;
    std::uint32_t lastMissed = 0;
};

// Collects PDUs for one destination until they are flushed. request, association, reliable and
// protocol exist once per record and so describe the whole batch, not single PDUs.
struct ClientQueue {
    bool inUse = false;
    bool request = false;
    std::uint16_t association = 0;
    bool reliable = true;
    std::uint32_t protocol = 2;
    Component* destination = nullptr;
    std::vector<std::uint8_t> buffer;  // the queued PDUs
    Channel* channel = nullptr;
    ClientQueue* next = nullptr;  // a channel keeps one record per destination, oldest first
};

// A channel belongs to one owner, and its number means something only together with that owner.
// Two components may both lead a channel 100.
struct Channel {
    bool inUse = false;
    std::uint16_t number = 0;  // 0: placeholder for a reciprocal channel not yet known
    std::uint16_t nextMid = 1;
    TransportAddress destination;
    TransportAddress leader;
    // Counts every wrapper, while reliableSequence counts only the reliable ones. After three
    // wrappers of which the second was unreliable, this has risen by 3 and reliableSequence by 2.
    std::uint32_t totalSequence = 0;
    std::uint32_t reliableSequence = 0;
    // The oldest reliable wrapper that can still be sent again. A receiver that missed an earlier
    // one cannot recover it.
    std::uint32_t oldestAvailable = 0;
    std::int16_t keepAlive = 1500;
    Member* members = nullptr;
    SocketEntry* socket = nullptr;
    std::int32_t kind = 2;  // 2 made on demand (removed when empty), 1 session channel (kept)
    ClientQueue* queue = nullptr;
    Listener* listener = nullptr;
    Channel* next = nullptr;
    Component* owner = nullptr;
};

// Names the component by Cid and not by pointer, so the entry stays meaningful when that
// component's record is removed or its slot is reused.
struct SessionMember {
    bool inUse = false;
    std::uint16_t reciprocal = 0;
    Cid cid;
    SessionMember* next = nullptr;
};

// Hangs in the list of the component that holds it. The leader is stored by Cid, but channel is a
// raw pointer and must not outlive the channel record.
struct Session {
    bool inUse = false;
    Cid leader;
    std::uint16_t channelNumber = 0;
    Channel* channel = nullptr;
    std::uint32_t protocol = 2;
    SessionMember* members = nullptr;
    Session* next = nullptr;
};

// The record of a local or remote component, reused through inUse. After a removal the same
// address may describe another component, so code that keeps a Component pointer across ticks
// should look it up again by Cid.
struct Component {
    bool inUse = false;
    Cid cid;
    Cid dcid;
    std::string fctn;
    std::string uacn;
    std::int32_t role = 0;  // 1 device, 2 controller, 3 both
    bool local = false;
    std::uint16_t multicastCounter = 0;
    TransportAddress adhoc;
    std::int32_t state = 0;  // 1 own, 2 known through SDT or lost, 3 discovered
    Component* next = nullptr;
    Channel* channels = nullptr;
    Session* sessions = nullptr;
    std::int16_t expiryCountdown = 0;
};

// Keeps a sent reliable wrapper for resending. wrapper and length mark a stretch inside the
// packet's buffer, so the packet must not be released before this record is.
struct Retention {
    bool inUse = false;
    std::uint32_t sequence = 0;
    std::int16_t countdown = 5000;
    bool resend = false;
    Packet* packet = nullptr;
    std::uint8_t* wrapper = nullptr;
    std::size_t length = 0;
    Component* owner = nullptr;
    Channel* channel = nullptr;
    Retention* next = nullptr;
};

// A DMP property address or range.
struct DmpAddress {
    std::uint8_t type = 0;      // 0 single, 0x10/0x20/0x30 range
    std::uint8_t sizeCode = 2;  // 0 one byte, 1 two, 2 four, 3 none
    std::uint32_t first = 0;
    // The step between the addresses of a range. With first 100, increment 2 and count 3 the range
    // names 100, 102 and 104.
    std::uint32_t increment = 0;
    std::uint32_t count = 1;
    bool singleData = true;
    bool bit7 = false;
};

namespace sdt_event {
constexpr int kIncomingUp = 0, kIncomingDown = 1, kOutgoingUp = 2, kRefused = 3, kConnectFailed = 4, kOutgoingDown = 5;
}

namespace dmp_vector {
// These are the protocol's own vector numbers, not a local count, so the gaps at 5, 6 and 11 must
// stay.
constexpr int kGetProperty = 1, kSetProperty = 2, kGetPropertyReply = 3, kEvent = 4, kSubscribe = 7, kUnsubscribe = 8,
              kGetPropertyFail = 9, kSetPropertyFail = 10, kSubscribeAccept = 12, kSubscribeReject = 13;
}

// Fixed capacities of the tables. A full table turns new entries away instead of growing: with
// kRequesters at 32, a 33rd requester is ignored.
struct StackLimits {
    static constexpr std::size_t kSockets = 4, kGroups = 128, kListeners = 150, kPackets = 550, kComponents = 540,
                                 kChannels = 540, kMembers = 580, kSessions = 500, kSessionMembers = 540, kQueues = 500,
                                 kRetention = 256, kRequesters = 32;
};

class ZELK_EXPORT Stack {
public:
    using SdtCallback = std::function<void(int event, Component* a, Component* b, Session* session)>;
    using DmpCallback = std::function<void(int vector, Component* own, Component* remote, Session* session,
                                           std::uint32_t address, const std::uint8_t* data, std::uint16_t size)>;
    // 0 unknown property, 0xFFFF variable (two-byte length prefix counting itself), else a fixed size.
    using SizeCallback = std::function<std::uint16_t(std::uint32_t address, Component* component, const Cid& dcid)>;
    using DiscoveryCallback = std::function<void(int event, Component* component)>;  // 0 found, 1 lost

    explicit Stack(std::shared_ptr<SocketLayer> sockets);
    ~Stack();
    // Copying is ruled out because the copied records would still point into the tables of the
    // first object.
    Stack(const Stack&) = delete;
    Stack& operator=(const Stack&) = delete;

    // The process's stack over POSIX sockets.
    static Stack& defaultInstance();

    // Hold this while using record pointers outside a callback, since the SLP thread may change
    // the tables at any moment. It is recursive, so stack methods can be called while holding it.
    std::recursive_mutex& lock() { return lock_; }
    SocketLayer& sockets() { return *sockets_; }

    // --- network and root layer ---
    int netxStartup();
    int netxShutdown();
    bool netxSelectAdapter(const std::string& name);
    // For callers that already know the adapter (the simulator and tests).
    void netxSetAdapter(std::uint32_t address, std::uint32_t mask);
    std::uint32_t netxAdapterAddress() const { return adapterAddress_; }
    std::uint32_t netxAdapterMask() const { return adapterMask_; }
    SocketEntry* netxOpenPort(std::uint16_t port);
    void netxClosePort(SocketEntry* entry);
    int netxSetMembership(SocketEntry* entry, std::uint32_t group, bool join, bool keepLoopback);
    int netxSend(SocketEntry* entry, TransportAddress to, const std::uint8_t* data, std::size_t length);
    Group* netxJoinGroup(SocketEntry* entry, std::uint32_t address);
    Listener* netxRegisterListener(SocketEntry* entry, std::uint32_t group, Component* user);
    // Takes the pointer that netxRegisterListener returned, together with the same socket entry.
    // The record can be reused afterwards, so drop the pointer.
    void netxUnregisterListener(SocketEntry* entry, Listener* listener);
    const std::vector<SocketEntry>& socketTable() const { return sockets_table_; }

    void setPacketLayer(bool on) { packetLayerOn_ = on; }
    void rlpInitBuffers();
    // Clears only the ready flag. Packets and their buffers are not touched by this call.
    void rlpMarkBuffersStale() { packetTablesReady_ = false; }
    // The usual path is to take a packet here, append with rlpAddPdu, send with rlpSendPacket and
    // let go with rlpReleasePacket. The table is finite, so a packet that is never released is
    // lost to later senders.
    Packet* rlpNewPacket(Component* owner);
    void rlpReleasePacket(Packet* packet);
    std::uint8_t* rlpPayloadStart(Packet* packet);
    std::uint8_t* rlpAddPdu(Packet* packet, const std::uint8_t* pdu, std::size_t length,
                            std::uint8_t** placed = nullptr);
    int rlpSendPacket(Packet* packet, SocketEntry* entry, TransportAddress to);
    // One received datagram: destination is the address from its packet information.
    void rlpReceive(SocketEntry* entry, const std::uint8_t* data, std::size_t length, std::uint32_t destination,
                    TransportAddress source);
    // lock_ is not mutable, so a const method cannot simply take it. Hold lock() around this call
    // when other threads are active; the same goes for retainedCount.
    std::size_t packetsInUse() const;

    // --- components ---
    Component* sdtFindComponent(const Cid& cid);
    Component* sdtAddComponent(const Cid* cid, const Cid* dcid, bool local, std::int32_t role);
    Component* sdtRemoveComponent(Component* component);
    Component* componentList() { return components_head_; }
    // Returns a reference, so the caller can change the counter itself. Do not let it hand out 0,
    // which marks a placeholder channel.
    std::uint16_t& nextChannelNumber() { return nextChannelNumber_; }
    std::uint32_t multicastBase() const { return multicastBase_; }

    // --- SDT ---
    void sdtInitTables();
    void sdtClearTables();
    bool sdtTablesInitialised() const { return tablesInitialised_; }
    int sdtStartup();
    void sdtShutdown();
    // Readable without the lock because the value is atomic. It may already have changed by the
    // time the caller acts on it.
    int sdtState() const { return sdtState_; }
    void sdtTick();
    SocketEntry* multicastSocket() { return multicastSocket_; }
    SocketEntry* adhocSocket() { return adhocSocket_; }
    // Stores the callback without taking the lock. Set it before the stack runs or while holding
    // lock(); this holds for the DMP, size and discovery callbacks too.
    void setSdtCallback(SdtCallback callback) { sdtCallback_ = std::move(callback); }
    Session* sdtConnectDevice(Component* own, Component* receiver);
    bool sdtAddDeviceToSession(Session* session, Component* receiver);
    Channel* findChannel(Component* owner, std::uint16_t number);
    Member* findMember(Channel* channel, Component* component);
    std::size_t retainedCount() const;

    // --- DMP ---
    void setDmpCallback(DmpCallback callback) { dmpCallback_ = std::move(callback); }
    // The stack asks this callback how many bytes a property value takes. For a variable property
    // the two-byte prefix counts itself, so three data bytes are preceded by the length 5.
    void setSizeCallback(SizeCallback callback) { sizeCallback_ = std::move(callback); }
    // Returns nothing, since the answer arrives later through the DMP callback, as
    // kGetPropertyReply or kGetPropertyFail.
    void dmpGetProperty(Component* own, Component* receiver, Session* session, const DmpAddress& address);
    void dmpSubscribe(Component* own, Component* receiver, Session* session, const DmpAddress& address);
    void dmpSetProperty(Component* own, Component* receiver, Session* session, const DmpAddress& address,
                        const std::uint8_t* data, std::size_t length);
    void dmpFlush(Component* own, Component* receiver, Session* session);
    // Header byte and address field; the number of bytes written.
    static std::size_t dmpEncodeAddress(const DmpAddress& address, std::uint8_t& header, std::uint8_t* out);

    // Client data queue of a channel (DMP requests and replies).
    void clientQueuePdu(Component* own, Component* destination, Channel* channel, std::uint16_t association,
                        bool request, const std::uint8_t* pdu, std::size_t length, bool sendNow);
    void clientFlush(Component* own, Channel* channel);

    // --- SLP ---
    int slpStart(const std::string& adapterAddressText);
    // Closes the socket opened by slpStart, after which discovery can be started again. A second
    // slpStart without a stop in between returns -1.
    int slpStop();
    void slpTick();
    int slpSendAttributes();
    // The number of ticks from one announcement to the next. With the default of 4 they go out on
    // ticks 5, 9 and 13.
    void setSlpPeriod(int period) { slpPeriod_ = period; }
    void setDiscoveryCallback(DiscoveryCallback callback) { discoveryCallback_ = std::move(callback); }
    // One datagram as the SLP thread hands it on.
    void slpHandleDatagram(const std::uint8_t* data, std::size_t length, TransportAddress from);
    // The attribute list announced for a component.
    std::string slpAttributeList(const Component& component) const;
    std::size_t slpCacheSize() const;
    std::size_t slpRequesterCount() const;
    int slpSocketHandle() const { return slpSocket_; }

private:
    friend struct StackInternals;
    // Only declared here. The unique_ptr that holds it needs the full type to delete it, so the
    // constructor and destructor of Stack must be defined where Slp is complete.
    struct Slp;

    // root layer
    Group* findGroup(SocketEntry* entry, std::uint32_t address);
    void removeGroup(Group* group);

    // SDT internals
    void sdtReceive(const std::uint8_t* data, std::size_t length, Component* user, TransportAddress source,
                    const Cid& sender);
    void dispatchSdtPdu(std::uint8_t vector, const std::uint8_t* data, std::size_t length, TransportAddress source,
                        const Cid& sender, Component* user);
    void receiveJoin(const std::uint8_t* data, std::size_t length, TransportAddress source, const Cid& sender);
    // Takes no length, and neither do the refuse, leaving and NAK handlers. The size of these
    // messages must therefore be checked before they are called.
    void receiveJoinAccept(const std::uint8_t* data, const Cid& sender);
    void receiveJoinRefuse(const std::uint8_t* data, const Cid& sender);
    void receiveLeaving(const std::uint8_t* data, const Cid& sender);
    void receiveNak(const std::uint8_t* data, const Cid& sender);
    void receiveWrapper(const std::uint8_t* data, std::size_t length, bool reliable, const Cid& sender,
                        Component* user);
    // Two channels are involved: the sender's, which carried the message, and ours, which it may
    // refer to. ownEntry is our member record in the sender's channel.
    void receiveInnerSdt(const std::uint8_t* data, std::size_t length, Component* sender, Channel* senderChannel,
                         Component* own, Channel* ownChannel, Member* ownEntry);
    void receiveLeave(Component* sender, Channel* senderChannel, Component* own, Channel* ownChannel, Member* ownEntry);
    void receiveConnect(std::uint32_t protocol, Component* sender, Channel* senderChannel, Component* own,
                        Channel* ownChannel, Member* ownEntry);
    void receiveConnectAccept(std::uint32_t protocol, Component* sender, Channel* senderChannel, Component* own,
                              Channel* ownChannel);
    void receiveConnectRefuse(Component* sender, Component* own, Channel* ownChannel);
    void receiveDisconnect(Component* sender, Channel* senderChannel, Component* own, Member* ownEntry);
    void receiveDisconnecting(Component* sender, Component* own, Channel* ownChannel);
    void receiveAck(std::uint32_t sequence, Component* sender, Channel* senderChannel, Component* own,
                    Channel* ownChannel, Member* ownEntry);

    Channel* newChannel(Component* owner, std::uint16_t number);
    // Needs no owner argument because the channel carries one. Sessions, queue entries and
    // retention records also point at channels and must be dealt with before the slot is reused.
    void removeChannel(Channel* channel);
    Member* newMember(Channel* channel, Component* component);
    // The channel is needed to unlink the member, because the list is singly linked and the member
    // does not know its channel.
    void freeMember(Channel* channel, Member* member);
    std::uint16_t nextMid(Channel* channel);
    Channel* newOwnChannel(Component* own, TransportAddress destination);
    int sendJoin(Component* own, Component* joined, Channel* ownChannel, Channel* remoteChannel, bool withReciprocal);
    void memberExpiry(Member* entry, Channel* channel, bool ownChannelSide);
    void expireEntries(Member* ownEntry, Channel* remoteChannel, Member* remoteEntry, Channel* ownChannel);

    // base-layer senders
    int sendBasePdu(Component* from, SocketEntry* socket, TransportAddress to, const std::uint8_t* pdu,
                    std::size_t length);
    void sendJoinAnswer(std::uint8_t vector, Component* from, const Cid& leader, std::uint16_t channel,
                        std::uint16_t mid, std::uint32_t reliable, std::uint8_t code, TransportAddress to);
    void sendJoinAccept(Component* from, const Cid& leader, std::uint16_t channel, std::uint16_t mid,
                        std::uint32_t reliable, std::uint16_t reciprocal, TransportAddress to);
    void sendLeaving(Component* own, Channel* remoteChannel, Member* ownEntry, std::uint8_t reason);
    void sendNak(Component* own, Channel* remoteChannel, Member* ownEntry);

    // wrappers
    std::size_t buildWrapper(std::uint8_t* out, bool reliable, Channel* channel, std::uint16_t firstMak,
                             std::uint16_t lastMak);
    // firstMak and lastMak give the range of member ids asked to acknowledge. With 1 and 3,
    // members 1, 2 and 3 are asked.
    int sendWrapper(Component* owner, Channel* channel, bool reliable, std::uint16_t firstMak, std::uint16_t lastMak,
                    const std::uint8_t* clientBlock, std::size_t clientLength);
    int sendInnerSdt(Component* owner, Channel* channel, bool reliable, std::uint16_t mid, std::uint16_t association,
                     std::uint8_t vector, const std::uint8_t* data, std::size_t length);
    // The record keeps pointers into the packet, so wrapper must lie inside that packet's buffer.
    void retain(Packet* packet, std::uint8_t* wrapper, std::size_t length, Component* owner, Channel* channel);
    void releaseRetention(Retention* record);
    void resend(Retention* record);
    int sendAck(Component* own, Channel* remoteChannel, Member* ownEntry);
    void sendAckRequest(Component* own, Channel* channel, std::uint16_t mid);
    void sendKeepAlive(Component* own, Channel* channel);
    void tickRetention();

    // sessions
    Session* newSession(Component* holder, const Cid& leader, Channel* channel, std::uint32_t protocol);
    // The holder is passed in because a session has no pointer to the component whose list it
    // hangs in.
    void freeSession(Component* holder, Session* session);
    SessionMember* addSessionMember(Session* session, const Cid& cid, std::uint16_t reciprocal);
    void removeSessionMember(Component* holder, Session* session, const Cid& cid);
    Session* findOutgoingSession(Component* holder, Component* other, Channel* channel, bool needMember);
    Session* findIncomingSession(Component* holder, Component* other, Channel* remoteChannel);
    void closeIncomingSession(Component* own, Component* remote, Channel* remoteChannel, std::uint8_t reason);
    void removeFromOutgoingSession(Component* own, Component* receiver, Channel* ownChannel);
    // The callback runs with the lock held and may call back into the stack. Code that goes on
    // after this must not trust next pointers read before the call, since the records may have
    // been freed or relinked.
    void raiseSdt(int event, Component* a, Component* b, Session* session);
    int sendConnect(Component* own, Component* receiver, Channel* ownChannel, Member* receiverEntry);
    void markJoined(Member* receiverEntry, Channel* placeholderOwnEntryChannel, Component* own);

    // DMP
    void dmpReceive(Component* own, Component* sender, Session* session, bool association, bool reliable,
                    const std::uint8_t* data, std::size_t length);
    void dmpQueueRequest(Component* own, Component* receiver, Session* session, std::uint8_t vector,
                         const DmpAddress& address, const std::uint8_t* value, std::size_t valueLength, bool sendNow);
    void dmpRefuse(Component* own, Component* sender, Session* session, std::uint8_t vector,
                   const std::uint8_t* addressField, std::size_t addressLength, std::uint8_t header);

    // SLP
    void slpThread();
    // Reads one announced list and adds or refreshes the component. The discovery tests fix its
    // limits: lists of 600 characters, SDT addresses outside the subnet or without a port, and the
    // stack's own announcement change nothing.
    void slpParseAttributes(const std::string& list);
    // Handles devices whose announcements have stopped. A lost device goes to state 2 and stays in
    // the table for a while, so it can be rediscovered under the same Cid.
    void slpExpire();

    // Guards the tables and list heads below. packetLayerOn_ and sdtState_ are atomic so that they
    // can be read without it.
    std::recursive_mutex lock_;
    std::shared_ptr<SocketLayer> sockets_;

    // root layer
    bool networkStarted_ = false;
    std::atomic<bool> packetLayerOn_{false};
    bool packetTablesReady_ = false;
    bool adapterSelected_ = false;
    std::uint32_t adapterAddress_ = 0;
    std::uint32_t adapterMask_ = 0;
    std::vector<SocketEntry> sockets_table_;
    std::vector<Group> groups_;
    // The lists run through the records of the vectors, so list order has nothing to do with slot
    // order. Walk from the head to see linked records only; walking the vector also meets free
    // slots.
    Group* groups_head_ = nullptr;
    std::vector<Listener> listeners_;
    std::vector<Packet> packets_;
    std::size_t packetIndex_ = 0;

    // components
    std::vector<Component> components_;
    Component* components_head_ = nullptr;
    std::uint16_t nextChannelNumber_ = 100;
    std::uint32_t multicastBase_ = 0;

    // SDT
    bool tablesInitialised_ = false;
    std::atomic<int> sdtState_{0};
    SocketEntry* multicastSocket_ = nullptr;
    SocketEntry* adhocSocket_ = nullptr;
    Listener* adhocListener_ = nullptr;
    std::vector<Channel> channels_;
    std::vector<Member> members_;
    std::vector<Session> sessions_;
    std::vector<SessionMember> sessionMembers_;
    std::vector<ClientQueue> queues_;
    std::vector<Retention> retention_;
    Retention* retention_head_ = nullptr;
    SdtCallback sdtCallback_;

    // DMP
    DmpCallback dmpCallback_;
    SizeCallback sizeCallback_;

    // SLP
    std::unique_ptr<Slp> slp_;
    // -1 while no socket is open. The tests compare it with the handle of a recorded datagram to
    // pick out discovery traffic.
    int slpSocket_ = -1;
    int slpPeriod_ = 4;
    int slpCounter_ = 0;
    DiscoveryCallback discoveryCallback_;
};

}  // namespace shurelink::acn
