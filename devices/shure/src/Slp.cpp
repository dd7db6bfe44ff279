// Discovery in SLP message form: unsolicited attribute replies to one group,
// requesters that get unicast copies, and the cache of heard announcements.

#include <cstdio>
#include <cstring>
#include <list>

#include "Wire.h"
#include "shurelink/AcnStack.h"

namespace shurelink::acn {

using namespace wire;

namespace {
constexpr std::uint16_t kTransactionId = 0x223D;
constexpr std::size_t kBufferSize = 1000;
constexpr char kUrlPrefix[] = "service:acn.esta:///";

struct Requester {
    bool inUse = false;
    std::uint32_t address = 0;
    int remaining = 0;
};

struct CacheNode {
    std::string url;
    int age = 0;
};
}  // namespace

struct Stack::Slp {
    std::thread thread;
    std::atomic<bool> stop{false};
    std::atomic<bool> armed{false};
    std::uint32_t address = 0;
    Requester requesters[StackLimits::kRequesters];
    std::list<CacheNode> cache;  // newest first
    std::string attributeText;
};

// The stack is made and ended here, where its discovery part is complete.
Stack::Stack(std::shared_ptr<SocketLayer> sockets)
    : sockets_(std::move(sockets)),
      sockets_table_(StackLimits::kSockets),
      groups_(StackLimits::kGroups),
      listeners_(StackLimits::kListeners),
      packets_(StackLimits::kPackets),
      components_(StackLimits::kComponents),
      channels_(StackLimits::kChannels),
      members_(StackLimits::kMembers),
      sessions_(StackLimits::kSessions),
      sessionMembers_(StackLimits::kSessionMembers),
      queues_(StackLimits::kQueues),
      retention_(StackLimits::kRetention)
{
}

Stack::~Stack()
{
    slpStop();
    if (sdtState_ == 1)
        sdtShutdown();
    for (auto& entry : sockets_table_)
        if (entry.handle >= 0)
            sockets_->close(entry.handle);
}

int Stack::slpStart(const std::string& adapterAddressText)
{
    if (adapterAddressText.empty() || adapterAddressText.find(',') != std::string::npos || slpSocket_ >= 0)
        return -1;
    if (!slp_)
        slp_ = std::make_unique<Slp>();
    slp_->armed = true;
    slp_->stop = false;
    for (auto& r : slp_->requesters)
        r = Requester{};
    std::uint32_t address = 0;
    if (parseIpv4(adapterAddressText, address))
        slp_->address = address;
    const int handle = sockets_->openUdp(kSlpPort, slp_->address, 64);
    if (handle < 0) {
        slp_->armed = false;
        return -1;
    }
    sockets_->setMembership(handle, kSlpGroup, slp_->address, true, true);
    slpSocket_ = handle;
    try {
        slp_->thread = std::thread([this] { slpThread(); });
    } catch (...) {
        return -1;
    }
    return 0;
}

int Stack::slpStop()
{
    if (!slp_ || slpSocket_ < 0)
        return 0;
    // The thread is woken and joined before the socket and buffers it uses go.
    slp_->stop = true;
    sockets_->interrupt(slpSocket_);
    if (slp_->thread.joinable())
        slp_->thread.join();
    sockets_->close(slpSocket_);
    slpSocket_ = -1;
    std::lock_guard guard(lock_);
    for (auto& r : slp_->requesters)
        r = Requester{};
    return 0;
}

void Stack::slpThread()
{
    std::vector<std::uint8_t> buffer(kBufferSize);
    while (!slp_->stop) {
        TransportAddress from;
        std::uint32_t destination = 0;
        std::fill(buffer.begin(), buffer.end(), 0);
        const int n = sockets_->receive(slpSocket_, buffer.data(), buffer.size(), 2000, from, destination);
        if (n < 0 && slp_->stop)
            break;
        if (n < 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (n > 0)
            slpHandleDatagram(buffer.data(), std::size_t(n), from);
        std::lock_guard guard(lock_);
        for (auto& r : slp_->requesters)
            if (r.inUse && r.remaining < 0)
                r = Requester{};
    }
    slp_->armed = false;
}

void Stack::slpHandleDatagram(const std::uint8_t* data, std::size_t length, TransportAddress from)
{
    if (!slp_ || length < 20 || data[0] != 2 || get16(data + 10) != kTransactionId)
        return;
    if (data[1] == 7) {
        const std::size_t listLength = get16(data + 18);
        if (listLength >= 600 || 20 + listLength > length)
            return;
        const std::string list(reinterpret_cast<const char*>(data + 20), listLength);
        if (slp_->armed) {
            std::lock_guard guard(lock_);
            slpParseAttributes(list);
        }
    } else if (data[1] == 6) {
        // Language tag of two bytes, an empty previous-responder list, then the URL.
        const std::size_t urlLength = get16(data + 18);
        if (urlLength >= 32 || 20 + urlLength > length || urlLength < 16 ||
            std::memcmp(data + 20, "service:acn.esta", 16) != 0)
            return;
        std::lock_guard guard(lock_);
        Requester* slot = nullptr;
        for (auto& r : slp_->requesters) {
            if (r.inUse && r.address == from.ip) {
                slot = &r;
                break;
            }
            if (!r.inUse)
                slot = &r;
        }
        if (!slot)
            return;
        *slot = Requester{true, from.ip, 4};
    }
}

std::size_t Stack::slpRequesterCount() const
{
    std::size_t n = 0;
    if (slp_)
        for (const auto& r : slp_->requesters)
            n += r.inUse;
    return n;
}

std::size_t Stack::slpCacheSize() const { return slp_ ? slp_->cache.size() : 0; }

std::string Stack::slpAttributeList(const Component& component) const
{
    const char* role = component.role == 1 ? "d" : component.role == 2 ? "c" : component.role == 3 ? "cd" : "";
    const std::string address = ipv4ToText(adapterAddress_);
    return "(cid=" + cidToText(component.cid) + "),(acn-fctn=" + (component.fctn.empty() ? "fctn" : component.fctn) +
           "),(acn-uacn=" + (component.uacn.empty() ? "uacn" : component.uacn) +
           "),(acn-services=esta.dmp),(csl-esta.dmp=esta.sdt/" + address + ":" + std::to_string(kSdtAdhocPort) +
           ";esta.dmp/" + role + ":" + cidToText(component.dcid) + "),(device-description=$:tftp://" + address +
           "/$.ddl)";
}

int Stack::slpSendAttributes()
{
    if (!slp_ || slpSocket_ < 0)
        return -1;
    const std::string& text = slp_->attributeText;
    if (text.size() + 21 > kBufferSize)
        return -1;
    std::vector<std::uint8_t> message(text.size() + 21, 0);
    message[0] = 2;
    message[1] = 7;
    const std::size_t total = message.size();
    message[2] = std::uint8_t(total >> 16);
    message[3] = std::uint8_t(total >> 8);
    message[4] = std::uint8_t(total);
    put16(message.data() + 10, kTransactionId);
    put16(message.data() + 12, 2);
    message[14] = 'e';
    message[15] = 'n';
    put16(message.data() + 18, std::uint16_t(text.size()));
    std::memcpy(message.data() + 20, text.data(), text.size());
    const int sent = sockets_->sendTo(slpSocket_, {kSlpGroup, kSlpPort}, message.data(), message.size());
    for (auto& r : slp_->requesters)
        if (r.inUse && r.remaining >= 0) {
            sockets_->sendTo(slpSocket_, {r.address, kSlpPort}, message.data(), message.size());
            --r.remaining;
        }
    return sent < 0 ? -1 : 0;
}

void Stack::slpTick()
{
    std::lock_guard guard(lock_);
    if (!slp_)
        slp_ = std::make_unique<Slp>();
    if (slpCounter_ == slpPeriod_) {
        for (auto& node : slp_->cache)
            ++node.age;
        for (Component* c = components_head_; c; c = c->next)
            if (c->state == 1) {
                slp_->attributeText = slpAttributeList(*c);
                slpSendAttributes();
            }
        slpCounter_ = 1;
    } else if (slpCounter_ == slpPeriod_ / 2) {
        slpExpire();
        ++slpCounter_;
    } else {
        ++slpCounter_;
    }
}

void Stack::slpExpire()
{
    for (auto it = slp_->cache.begin(); it != slp_->cache.end();) {
        if (it->age < 3) {
            ++it;
            continue;
        }
        Cid cid;
        const bool named = cidFromText(it->url.c_str() + sizeof kUrlPrefix - 1, cid) == 0;
        it = slp_->cache.erase(it);
        Component* component = named ? sdtFindComponent(cid) : nullptr;
        if (!component)
            continue;
        if (discoveryCallback_)
            discoveryCallback_(1, component);
        component->state = 2;
        component->expiryCountdown = 10000;
    }
}

void Stack::slpParseAttributes(const std::string& list)
{
    Cid cid, dcid;
    std::string fctn, uacn;
    std::int32_t role = 0;
    std::uint32_t address = 0;
    std::uint16_t port = 0;
    bool haveAddress = false;
    bool outsideSubnet = false;
    for (std::size_t pos = 0;;) {
        const std::size_t open = list.find('(', pos);
        if (open == std::string::npos)
            break;
        const std::size_t close = list.find(')', open);
        if (close == std::string::npos)
            break;
        const std::string item = list.substr(open + 1, close - open - 1);
        pos = close + 1;
        if (item.rfind("cid=", 0) == 0) {
            cidFromText(item.substr(4, 36).c_str(), cid);
        } else if (item.rfind("acn-fctn=", 0) == 0) {
            fctn = item.substr(9, 63);
        } else if (item.rfind("acn-uacn=", 0) == 0) {
            uacn = item.substr(9, 63);
        } else if (item.rfind("csl-esta.dmp=", 0) == 0) {
            const std::size_t dmp = item.find("esta.dmp/");
            if (dmp != std::string::npos) {
                const std::size_t r = dmp + 9;
                role = 0;
                if (r < item.size() && item[r] == 'c')
                    role = (r + 1 < item.size() && item[r + 1] == 'd') ? 3 : 2;
                else if (r < item.size() && item[r] == 'd')
                    role = 1;
                const std::size_t colon = item.find(':', r);
                if (colon != std::string::npos)
                    cidFromText(item.substr(colon + 1, 36).c_str(), dcid);
            }
            const std::size_t sdt = item.find("esta.sdt/");
            if (sdt != std::string::npos) {
                const std::size_t colon = item.find(':', sdt + 9);
                const std::size_t semi = item.find(';', sdt + 9);
                if (colon != std::string::npos && semi != std::string::npos && colon < semi) {
                    std::uint32_t ip = 0;
                    const std::string portText = item.substr(colon + 1, semi - colon - 1);
                    unsigned long value = 0;
                    bool digits = !portText.empty() && portText.size() <= 5;
                    for (char ch : portText)
                        digits &= ch >= '0' && ch <= '9';
                    if (digits)
                        value = std::stoul(portText);
                    if (parseIpv4(item.substr(sdt + 9, colon - sdt - 9), ip) && digits && value > 0 && value <= 0xFFFF) {
                        if (((ip ^ adapterAddress_) & adapterMask_) == 0) {
                            address = ip;
                            port = std::uint16_t(value);
                            haveAddress = true;
                        } else {
                            outsideSubnet = true;
                        }
                    }
                }
            }
        }
    }
    // A receiver outside the adapter's subnet is remembered but never made a component.
    if (!haveAddress && !outsideSubnet)
        return;
    const std::string url = kUrlPrefix + cidToText(cid);
    bool cached = false;
    for (auto& node : slp_->cache)
        if (node.url == url) {
            node.age = 0;
            cached = true;
        }
    if (!cached)
        slp_->cache.push_front(CacheNode{url, 0});
    if (cid.isNull() || !haveAddress)
        return;
    if (Component* known = sdtFindComponent(cid)) {
        known->adhoc = {address, port};
        known->fctn = fctn;
        known->uacn = uacn;
        known->role = role;
        if (known->state == 2) {
            known->state = 3;
            known->dcid = dcid;
            if (discoveryCallback_)
                discoveryCallback_(0, known);
        }
        return;
    }
    Component* made = sdtAddComponent(&cid, &dcid, address == adapterAddress_, role);
    if (!made)
        return;
    made->adhoc = {address, port};
    made->state = 3;
    made->fctn = fctn;
    made->uacn = uacn;
    if (discoveryCallback_)
        discoveryCallback_(0, made);
}

}  // namespace shurelink::acn
