#include "shurelink/ShureLinkController.h"

#include <chrono>
#include <future>
#include <random>
#include <thread>

#include "platform/debug_output.h"
#include "platform/message_queue.h"
#include "platform/owned_post.h"
#include "platform/text.h"

namespace shurelink {

using namespace acn;

// What travels to a pump: an owned post (platform/owned_post.h).
struct ShureLinkController::Record : plat::Parcel {};

namespace {

struct DmpRecord : ShureLinkController::Record {
    int vector = 0;
    bool complete = false;  // own component, remote component and session were all given
    Cid remote;
    std::uint32_t address = 0;
    std::vector<std::uint8_t> value;
};

struct SetRecord : ShureLinkController::Record {
    Cid cid;
    std::uint32_t address = 0;
    std::uint8_t value = 0;
};

struct DeviceRecord : ShureLinkController::Record {
    std::string cid;
    std::string model;
};

struct LogRecord : ShureLinkController::Record {
    std::string text;
};

void trace(const std::string& text) { plat::debugOutput(plat::fromUtf8(text)); }

DmpAddress single(std::uint32_t address) { return DmpAddress{0, 2, address, 0, 1, true, false}; }

DeviceEntry entryFrom(const DeviceReqInfo_t& info)
{
    DeviceEntry entry;
    entry.familyCode = info.familyCode;
    entry.getSet = info.getSet;
    entry.firstSubscriptions = info.firstSubscriptions;
    entry.secondSubscriptions = info.secondSubscriptions;
    return entry;
}

// The fixed tail of the own CID, after four bytes of the hardware address.
constexpr std::uint8_t kOwnCidTail[12] = {0x00, 0x00, 0x11, 0xDD, 0xA0, 0x00, 0x00, 0x0F, 0xD4, 0xCC, 0xCC, 0xCC};

}  // namespace

ShureLinkController::ShureLinkController(IShureLinkEvents* sink, std::string adapterName)
    : ShureLinkController(sink, std::move(adapterName), Options{})
{
}

ShureLinkController::ShureLinkController(IShureLinkEvents* sink, std::string adapterName, Options options)
    : sink_(sink), decoder_(sink), encoder_(this, sink), adapterName_(std::move(adapterName)),
      options_(std::move(options))
{
    if (!options_.lookup)
        options_.lookup = linuxAdapterLookup();
}

ShureLinkController::~ShureLinkController()
{
    shutdown();
}

bool ShureLinkController::start()
{
    trace("PROT : Starting ShureLink\n");
    AdapterInfo adapter;
    if (!options_.lookup(adapterName_, adapter) || adapter.address == 0 || adapter.mask == 0)
        return false;
    for (int i = 0; i < 4; ++i)
        ownCid_.bytes[i] = adapter.hardware[2 + i];
    std::copy(std::begin(kOwnCidTail), std::end(kOwnCidTail), ownCid_.bytes.begin() + 4);
    // The own device class identifier is 16 zero bytes, what consoles have always announced.
    ownDcid_ = Cid{};
    if (started_)
        shutdown();

    session_ = nullptr;
    local_ = nullptr;
    std::shared_ptr<SocketLayer> sockets =
        options_.sockets ? options_.sockets() : std::shared_ptr<SocketLayer>(makePosixSocketLayer());
    stack_ = std::make_shared<Stack>(std::move(sockets));
    Stack& stack = *stack_;
    stack.netxSetAdapter(adapter.address, adapter.mask);
    if (stack.netxStartup() != 0)
        trace("PROT : netx_startup failed\n");
    stack.setPacketLayer(true);
    stack.rlpInitBuffers();
    if (!stack.sdtTablesInitialised()) {
        std::random_device seed;
        stack.nextChannelNumber() = static_cast<std::uint16_t>(stack.nextChannelNumber() + seed());
        stack.sdtInitTables();
    }
    stack.setDmpCallback([this](int vector, Component* own, Component* remote, Session* session,
                                std::uint32_t address, const std::uint8_t* data, std::uint16_t size) {
        onDmp(vector, own, remote, session, address, data, size);
    });
    stack.setSizeCallback(
        [this](std::uint32_t address, Component*, const Cid&) { return decoder_.valueSize(address); });
    stack.setSdtCallback([this](int event, Component* a, Component* b, Session* session) {
        onSdtEvent(event, a, b, session);
    });
    if (stack.sdtStartup() != 0)
        trace("PROT : sdt_startup failed\n");
    stack.setDiscoveryCallback([this](int event, Component* component) { onDiscovery(event, component); });
    stack.setSlpPeriod(4);

    running_ = true;
    if (options_.threads) {
        auto startPump = [this](const wchar_t* name, bool eventPump, std::atomic<plat::ThreadId>& id) {
            std::promise<void> ready;
            auto queued = ready.get_future();
            auto thread = plat::Thread::start(name, [this, eventPump, &id, &ready] {
                plat::ensureMessageQueue();
                id = plat::currentThreadId();
                ready.set_value();
                pumpLoop(eventPump);
                return 0u;
            });
            queued.wait();
            return thread;
        };
        tickThread_ = plat::Thread::start(L"ShureLinkTick", [this] {
            tickLoop();
            return 0u;
        });
        receiveThread_ = plat::Thread::start(L"ShureLinkReceive", [this] {
            receiveLoop();
            return 0u;
        });
        setPump_ = startPump(L"ShureLinkSetPump", false, setPumpId_);
        eventPump_ = startPump(L"ShureLinkEventPump", true, eventPumpId_);
    }

    if (stack.slpStart(ipv4ToText(adapter.address)) != 0)
        trace("PROT : slp_start failed\n");
    {
        std::lock_guard guard(stack.lock());
        local_ = stack.sdtAddComponent(&ownCid_, &ownDcid_, true, 3);
        if (local_) {
            local_->fctn = componentType_;
            local_->uacn = componentName_;
            local_->state = 1;
            joinAnnouncedReceivers();
        }
    }
    started_ = true;

    postLog("PROT : Using '" + adapter.description + "  Ip= " + ipv4ToText(adapter.address) + " {" +
            ipv4ToText(adapter.mask) + "}\n");
    postLog("PROT : CID <" + cidToText(ownCid_) + ">\n");
    trace("PROT : ShureLink started !\n");
    return true;
}

bool ShureLinkController::shutdown()
{
    if (!started_)
        return true;
    if (sink_)
        sink_->onLog("PROT : Shutting down ShureLink");
    Stack& stack = *stack_;
    {
        std::lock_guard guard(stack.lock());
        stack.setDmpCallback(nullptr);
        stack.setSdtCallback(nullptr);
        // Without a size callback the stack answers 0 for every address.
        stack.setSizeCallback(nullptr);
    }
    // The threads are woken and joined before the stack they use goes.
    running_ = false;
    for (SocketEntry* entry : {stack.adhocSocket(), stack.multicastSocket()})
        if (entry && entry->handle >= 0)
            stack.sockets().interrupt(entry->handle);
    if (receiveThread_)
        receiveThread_->join();
    if (tickThread_)
        tickThread_->join();
    stack.slpStop();
    stack.setDiscoveryCallback(nullptr);
    stack.sdtShutdown();
    stack.setPacketLayer(false);
    stack.rlpMarkBuffersStale();
    for (auto* pump : {&eventPump_, &setPump_}) {
        if (!*pump)
            continue;
        // A full queue empties as the pump works: retry until the quit is in.
        while (plat::postThreadMessage((*pump)->id(), message::kQuit, 0, 0) == plat::PostResult::queueFull)
            std::this_thread::yield();
        (*pump)->join();
    }
    tickThread_.reset();
    receiveThread_.reset();
    eventPump_.reset();
    setPump_.reset();
    eventPumpId_ = 0;
    setPumpId_ = 0;
    {
        std::lock_guard guard(stack.lock());
        devices_.clear();
        session_ = nullptr;
        local_ = nullptr;
    }
    stack.netxShutdown();
    stack_.reset();
    {
        std::lock_guard guard(pendingLock_);
        pendingSets_.clear();
        pendingEvents_.clear();
    }
    if (sink_)
        sink_->onLog("PROT : ShureLink shut down");
    started_ = false;
    return true;
}

// --- threads ---

void ShureLinkController::tickLoop()
{
    int counter = 0;
    while (running_) {
        try {
            if (stack_->sdtState() == 1)
                stack_->sdtTick();
            if (counter < 10) {
                ++counter;
            } else {
                stack_->slpTick();
                connectionCheck();
                if (sink_)
                    sink_->onTick();
                counter = 1;
            }
        } catch (const std::exception& e) {
            trace(std::string("PROT : tick failed: ") + e.what() + "\n");
        }
        // 100 ms, in steps short enough that a shutdown does not wait long.
        for (int i = 0; i < 10 && running_; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void ShureLinkController::receiveLoop()
{
    std::vector<std::uint8_t> buffer(kMaxDatagram);
    while (running_) {
        SocketEntry* entries[2] = {stack_->adhocSocket(), stack_->multicastSocket()};
        int open = 0;
        for (SocketEntry* entry : entries)
            open += entry && entry->open && entry->handle >= 0 ? 1 : 0;
        if (open == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        const int waitMs = open == 1 ? 50 : 10;
        for (SocketEntry* entry : entries) {
            if (!running_ || !entry || !entry->open || entry->handle < 0)
                continue;
            TransportAddress from;
            std::uint32_t destination = 0;
            const int n =
                stack_->sockets().receive(entry->handle, buffer.data(), buffer.size(), waitMs, from, destination);
            if (n > 0 && running_)
                stack_->rlpReceive(entry, buffer.data(), std::size_t(n), destination, from);
        }
    }
}

void ShureLinkController::pumpLoop(bool eventPump)
{
    // The pump runs until the quit message, which shutdown always posts, so
    // that what was posted to it before is handled or freed here.
    for (;;) {
        plat::msgWaitForMultipleObjects({}, 1000, plat::QS_ALLPOSTMESSAGE);
        plat::Msg msg;
        while (plat::peekMessage(msg, plat::PM_REMOVE)) {
            const std::unique_ptr<Record> record = plat::takeOwned<Record>(msg.wParam);
            if (msg.message == message::kQuit) {
                // Whatever was posted after the quit is dropped with its record.
                while (plat::peekMessage(msg, plat::PM_REMOVE))
                    plat::dropOwned(msg.wParam);
                return;
            }
            if (eventPump == (msg.message != message::kSet))
                handle(msg.message, record.get());
        }
    }
}

bool ShureLinkController::handle(std::uint32_t messageId, Record* record)
{
    try {
        switch (messageId) {
        case message::kDmp: {
            auto* r = static_cast<DmpRecord*>(record);
            if (!r->complete)
                postLog("PROT : DmpCallback with invalid object input");
            else
                processDmp(r->vector, r->remote, r->address, r->value);
            return true;
        }
        case message::kSet: {
            auto* r = static_cast<SetRecord*>(record);
            sendSet(r->cid, r->address, r->value);
            return true;
        }
        case message::kConnected:
        case message::kDisconnected:
        case message::kRefused: {
            auto* r = static_cast<DeviceRecord*>(record);
            if (!sink_)
                return true;
            if (messageId == message::kConnected)
                sink_->onDeviceConnected(r->cid, r->model);
            else if (messageId == message::kDisconnected)
                sink_->onDeviceDisconnected(r->cid, r->model);
            else
                sink_->onDeviceRefused(r->cid, r->model);
            return true;
        }
        case message::kLog:
            if (sink_)
                sink_->onLog(static_cast<LogRecord*>(record)->text);
            return true;
        default:
            return false;
        }
    } catch (const std::exception& e) {
        trace(std::string("PROT : message ") + std::to_string(messageId) + " failed: " + e.what() + "\n");
        return false;
    }
}

void ShureLinkController::post(bool toEventPump, std::uint32_t messageId, std::unique_ptr<Record> record)
{
    if (!options_.threads) {
        std::lock_guard guard(pendingLock_);
        (toEventPump ? pendingEvents_ : pendingSets_).emplace_back(messageId, std::move(record));
        return;
    }
    const plat::ThreadId target = toEventPump ? eventPumpId_.load() : setPumpId_.load();
    if (target == 0)
        return;
    // Not posted (queue full, pump gone): the record is freed here.
    plat::postThreadOwned(target, messageId, record);
}

void ShureLinkController::runPending()
{
    for (;;) {
        std::pair<std::uint32_t, std::unique_ptr<Record>> next;
        {
            std::lock_guard guard(pendingLock_);
            auto& queue = !pendingSets_.empty() ? pendingSets_ : pendingEvents_;
            if (queue.empty())
                return;
            next = std::move(queue.front());
            queue.pop_front();
        }
        handle(next.first, next.second.get());
    }
}

std::vector<ShureLinkController::SetRequest> ShureLinkController::queuedSetRequests()
{
    std::lock_guard guard(pendingLock_);
    std::vector<SetRequest> requests;
    for (const auto& [id, record] : pendingSets_) {
        const auto* set = static_cast<const SetRecord*>(record.get());
        requests.push_back({set->cid, set->address, set->value});
    }
    return requests;
}

void ShureLinkController::postLog(std::string text)
{
    auto record = std::make_unique<LogRecord>();
    record->text = std::move(text);
    post(true, message::kLog, std::move(record));
}

void ShureLinkController::postDevice(std::uint32_t messageId, const Component* remote)
{
    auto record = std::make_unique<DeviceRecord>();
    record->cid = cidToText(remote->cid);
    record->model = decoder_.modelName(remote->dcid);
    post(true, messageId, std::move(record));
}

// --- setters and status ---

void ShureLinkController::postSetRequest(const Cid& cid, std::uint32_t address, std::uint8_t value)
{
    auto record = std::make_unique<SetRecord>();
    record->cid = cid;
    record->address = address;
    record->value = value;
    post(false, message::kSet, std::move(record));
}

void ShureLinkController::sendSet(const Cid& cid, std::uint32_t address, std::uint8_t value)
{
    if (!stack_)
        return;
    std::lock_guard guard(stack_->lock());
    Component* device = stack_->sdtFindComponent(cid);
    if (!device || device == local_ || !local_ || !session_)
        return;
    stack_->dmpSetProperty(local_, device, session_, single(address), &value, 1);
}

void ShureLinkController::dumpStatus(std::ostream& out)
{
    const auto table = devices();
    out << "------------------------\n";
    out << "Num devices " << table.size() << "\n";
    for (const auto& [cid, entry] : table)
        out << "Dev connected: " << int(entry.connected) << ", sub done " << int(entry.subDone) << ", get done "
            << int(entry.getDone) << "\n";
    out << "------------------------\n";
}

std::map<Cid, DeviceEntry, CidLess> ShureLinkController::devices()
{
    if (!stack_)
        return devices_;
    std::lock_guard guard(stack_->lock());
    return devices_;
}

// --- device tracking (under the stack lock) ---

void ShureLinkController::onDiscovery(int event, Component* component)
{
    if (event != 0 || !component || !stack_)
        return;
    std::lock_guard guard(stack_->lock());
    // The own component is made just after discovery starts; until then an
    // announcement waits for the next one.
    if (!local_)
        return;
    const DeviceReqInfo_t* info = encoder_.models().find(component->dcid);
    if (!info)
        return;
    if (!session_)
        session_ = stack_->sdtConnectDevice(local_, component);
    else
        stack_->sdtAddDeviceToSession(session_, component);
    DeviceEntry entry = entryFrom(*info);
    entry.connecting = true;
    devices_.emplace(component->cid, std::move(entry));
}

void ShureLinkController::joinAnnouncedReceivers()
{
    if (!stack_)
        return;
    std::lock_guard guard(stack_->lock());
    for (Component* c = stack_->componentList(); c; c = c->next)
        if (c != local_ && !c->local && c->state == 3 && devices_.count(c->cid) == 0)
            onDiscovery(0, c);
}

void ShureLinkController::connectionCheck()
{
    if (!stack_)
        return;
    std::lock_guard guard(stack_->lock());
    bool joined = false;
    for (auto it = devices_.begin(); it != devices_.end();) {
        auto next = std::next(it);
        DeviceEntry& entry = it->second;
        if (!entry.connected && !entry.connecting) {
            Component* component = stack_->sdtFindComponent(it->first);
            if (component && component->state == 3) {
                if (!joined && session_) {
                    stack_->sdtAddDeviceToSession(session_, component);
                    entry.connecting = true;
                    joined = true;
                }
            } else {
                devices_.erase(it);
            }
        }
        it = next;
    }
}

void ShureLinkController::onSdtEvent(int event, Component* a, Component* b, Session* session)
{
    if (!a || !b || !session || !stack_)
        return;
    std::lock_guard guard(stack_->lock());
    if (event == sdt_event::kIncomingUp || event == sdt_event::kIncomingDown)
        return;
    if (event > sdt_event::kOutgoingDown || event < 0) {
        postLog("PROT : SdtCallback: Invalid event");
        return;
    }
    auto found = devices_.find(b->cid);
    if (found == devices_.end()) {
        switch (event) {
        case sdt_event::kOutgoingUp:
            postLog("PROT : SdtCallback - component connect accepted - can't find device !");
            break;
        case sdt_event::kRefused:
            postLog("PROT : SdtCallback - comonent connect refused - can't find device !");
            break;
        case sdt_event::kConnectFailed:
            postLog("PROT : SdtCallback - component connect timed out - unknown device !");
            break;
        default:
            postLog("PROT : SdtCallback - component disconnected - can't find device !");
            break;
        }
        return;
    }
    DeviceEntry& entry = found->second;
    switch (event) {
    case sdt_event::kOutgoingUp: {
        // A sequence cut short keeps what is left of it; finished sets start over.
        if (const DeviceReqInfo_t* info = encoder_.models().find(b->dcid)) {
            entry.familyCode = info->familyCode;
            if (entry.getSet.empty()) {
                entry.getSet = info->getSet;
                entry.getDone = false;
            }
            if (entry.secondSubscriptions.empty()) {
                entry.secondSubscriptions = info->secondSubscriptions;
                entry.eventsReady = false;
            }
            if (entry.firstSubscriptions.empty()) {
                entry.firstSubscriptions = info->firstSubscriptions;
                entry.subDone = false;
            }
        }
        entry.connected = true;
        entry.connecting = false;
        subscribeAll(b, entry.firstSubscriptions);
        postDevice(message::kConnected, b);
        break;
    }
    case sdt_event::kRefused:
        entry.connected = entry.connecting = false;
        postDevice(message::kRefused, b);
        break;
    case sdt_event::kConnectFailed:
        if (entry.connected) {
            postDevice(message::kDisconnected, b);
            postLog("PROT : SdtCallback  - component connect timed out " + decoder_.modelName(b->dcid) + " !");
        }
        entry.connected = entry.connecting = false;
        break;
    case sdt_event::kOutgoingDown:
        entry.connected = entry.connecting = false;
        postDevice(message::kDisconnected, b);
        break;
    }
}

void ShureLinkController::onDmp(int vector, Component* own, Component* remote, Session* session,
                                std::uint32_t address, const std::uint8_t* data, std::uint16_t size)
{
    auto record = std::make_unique<DmpRecord>();
    record->vector = vector;
    record->complete = own && remote && session;
    if (remote)
        record->remote = remote->cid;
    record->address = address;
    if (data && size)
        record->value.assign(data, data + size);
    post(true, message::kDmp, std::move(record));
}

void ShureLinkController::subscribeAll(Component* remote, const std::set<std::uint32_t>& addresses)
{
    for (std::uint32_t address : addresses)
        stack_->dmpSubscribe(local_, remote, session_, single(address));
    stack_->dmpFlush(local_, remote, session_);
}

void ShureLinkController::getAll(Component* remote, const std::set<std::uint32_t>& addresses)
{
    for (std::uint32_t address : addresses)
        stack_->dmpGetProperty(local_, remote, session_, single(address));
    stack_->dmpFlush(local_, remote, session_);
}

void ShureLinkController::getAnswered(DeviceEntry& entry, Component* remote, std::uint32_t address)
{
    entry.getSet.erase(address);
    if (entry.getSet.empty() && !entry.getDone) {
        entry.getDone = true;
        subscribeAll(remote, entry.secondSubscriptions);
    }
}

void ShureLinkController::firstSubscriptionDone(DeviceEntry& entry, Component* remote, std::uint32_t address)
{
    if (entry.subDone)
        return;
    entry.firstSubscriptions.erase(address);
    if (entry.firstSubscriptions.empty()) {
        entry.subDone = true;
        getAll(remote, entry.getSet);
    }
}

void ShureLinkController::secondSubscriptionDone(DeviceEntry& entry, std::uint32_t address)
{
    if (entry.eventsReady)
        return;
    entry.secondSubscriptions.erase(address);
    if (entry.secondSubscriptions.empty())
        entry.eventsReady = true;
}

void ShureLinkController::processDmp(int vector, const Cid& remoteCid, std::uint32_t address,
                                     const std::vector<std::uint8_t>& value)
{
    if (!stack_)
        return;
    bool dispatchValue = false;
    {
        std::lock_guard guard(stack_->lock());
        Component* remote = stack_->sdtFindComponent(remoteCid);
        if (!remote || !local_ || !session_) {
            postLog("PROT : DmpCallback with invalid object input");
            return;
        }
        auto found = devices_.find(remoteCid);
        DeviceEntry* entry = found == devices_.end() ? nullptr : &found->second;
        switch (vector) {
        case dmp_vector::kGetProperty:
        case dmp_vector::kSetProperty:
        case dmp_vector::kSubscribe:
        case dmp_vector::kUnsubscribe:
            postLog("PROT : DMP_VECTOR_SUBSCRIBE");
            break;
        case dmp_vector::kGetPropertyReply:
            if (!entry) {
                postLog("PROT : Unknown device for GET PROP reply!");
                break;
            }
            if (entry->getDone)
                break;
            if (entry->getSet.count(address)) {
                dispatchValue = true;
                getAnswered(*entry, remote, address);
            }
            break;
        case dmp_vector::kEvent:
            dispatchValue = entry && entry->eventsReady;
            break;
        case dmp_vector::kGetPropertyFail:
            postLog("PROT : DMP_VECTOR_GET_PROPERTY_FAIL");
            // A property the receiver can't give is not waited for.
            if (entry && !entry->getDone && entry->getSet.count(address))
                getAnswered(*entry, remote, address);
            break;
        case dmp_vector::kSetPropertyFail:
            postLog("PROT : DMP_VECTOR_GET_PROPERTY_FAIL");
            break;
        case dmp_vector::kSubscribeAccept:
            if (!entry) {
                postLog("Unknown device for SUBSCRIBE ACCEPT!\n");
                break;
            }
            firstSubscriptionDone(*entry, remote, address);
            secondSubscriptionDone(*entry, address);
            break;
        case dmp_vector::kSubscribeReject:
            if (!entry)
                break;
            if ((!entry->subDone && entry->firstSubscriptions.count(address)) ||
                (!entry->eventsReady && entry->secondSubscriptions.count(address)))
                postLog("PROT : " + decoder_.modelName(remote->dcid) + " DMP-Addr : '" +
                        DmpAddressDecoder::addressText(address) + "' -> DMP_VECTOR_SUBSCRIBE_REJECT !");
            // The rejected property is passed over, so the rest of the sequence runs.
            firstSubscriptionDone(*entry, remote, address);
            secondSubscriptionDone(*entry, address);
            break;
        default:
            postLog("PROT : DmpCallback => Unsupported DMP vector:" + std::to_string(vector) + "\n");
            break;
        }
    }
    // The sink hears the value outside the stack lock.
    if (dispatchValue)
        decoder_.dispatch(remoteCid, address, value.data(), value.size());
}

}  // namespace shurelink
