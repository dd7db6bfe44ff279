/*
 * Plays one receiver against one console. poll() reads datagrams and handleSdt() passes them down:
 * a JOIN to handleJoin(), wrappers through handleWrapper() to handleInner() for session control or
 * handleDmp() for properties. Answers travel back through sendWrapper(), which numbers and keeps
 * them, and sendRoot(), which addresses the console. The JOIN supplies the console's address,
 * channel, member ID and sequence numbers, on which the later steps depend. tick() drives what
 * happens by time: announcements, keep-alives and the staged misbehaviours. start() must succeed
 * before poll() or tick() is of use.
 */
#include "shuresim/Receiver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace shuresim {

using namespace wire;

namespace {

// The first port is also written out as 57383 in the text that announce() sends, so the two must
// change together.
constexpr std::uint16_t kAdhocPort = 57383, kMulticastPort = 5568, kSlpPort = 8427;
constexpr std::uint32_t kSlpGroup = 0xEFFFFEFD;
// How many reliable wrappers are kept for a NAK. One that has dropped out can no longer be sent
// again.
constexpr std::size_t kRetained = 64;

// Per-channel properties are listed with channel byte 0; propertySize() clears that byte before it
// searches.
struct PropertyInfo {
    std::uint32_t address;
    std::uint16_t size;
};
// Property sizes on the wire: 0xFFFF is a value with a two-byte length prefix.
constexpr PropertyInfo kProperties[] = {
    {0x1000000, 0xFFFF}, {0x1000004, 8}, {0x1000012, 0xFFFF}, {0x1000021, 1}, {0x1000027, 1},
    {0x1400112, 0xFFFF}, {0x2000001, 0xFFFF}, {0x2000101, 4}, {0x2000102, 1}, {0x2000104, 1},
    {0x2000113, 4}, {0x2000114, 4}, {0x2000118, 4}, {0x200011A, 4}, {0x2000120, 1},
    {0x2000610, 1}, {0x2000612, 1}, {0x2000613, 2}, {0x2000802, 0xFFFF}, {0x2000804, 4},
    {0x200080E, 1}, {0x2000810, 2}, {0x2000812, 2}, {0x2000813, 2}, {0x2000815, 1},
    {0x200081B, 1}, {0x2001100, 1}, {0x200110A, 2},
};

std::string ipText(std::uint32_t ip)
{
    return std::to_string(ip >> 24) + "." + std::to_string((ip >> 16) & 0xFF) + "." + std::to_string((ip >> 8) & 0xFF) +
           "." + std::to_string(ip & 0xFF);
}

// The interface address only picks where multicast leaves. The socket itself is bound to any
// address, because on Linux one bound to a unicast address gets no multicast datagrams.
int openSocket(std::uint16_t port, std::uint32_t interfaceAddress)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    if (fd < 0)
        return -1;
    const int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in bound{};
    bound.sin_family = AF_INET;
    bound.sin_port = htons(port);
    bound.sin_addr.s_addr = htonl(INADDR_ANY);
    in_addr interface{htonl(interfaceAddress)};
    // An interface address that this host doesn't have fails at the second call, so start()
    // reports it instead of announcing from elsewhere.
    if (bind(fd, reinterpret_cast<sockaddr*>(&bound), sizeof bound) != 0 ||
        setsockopt(fd, IPPROTO_IP, IP_MULTICAST_IF, &interface, sizeof interface) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The result of the send is dropped. A lost reliable wrapper is recovered when the console asks
// for it with a NAK.
void sendTo(int fd, std::uint32_t ip, std::uint16_t port, const Bytes& bytes)
{
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    target.sin_addr.s_addr = htonl(ip);
    ::sendto(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&target), sizeof target);
}

}  // namespace

const std::vector<Model>& models()
{
    // Static, so the pointers findModel() gives out stay valid while the program runs.
    static const std::vector<Model> list = {
        {"ULXD4", "ULXD Single Receiver", "CCCED3F8-E139-11DF-9A61-0015C5F3F612", 1},
        {"ULXD4D", "ULXD Dual Receiver", "CCD145AC-E139-11DF-851D-0015C5F3F612", 2},
        {"ULXD4Q", "ULXD Quad Receiver", "CCD3A842-E139-11DF-8DA7-0015C5F3F612", 4},
        {"QLXD4", "QLXD Single Receiver", "CCE8D7E4-E139-11DF-86E4-0015C5F3F612", 1},
        {"AD4D", "Axient Digital Dual Receiver", "CD282D40-E139-11DF-8481-0015C5F3F612", 2},
        {"AD4Q", "Axient Digital Quad Receiver", "CD28E12C-E139-11DF-8153-0015C5F3F612", 4},
        {"SLXD4", "SLXD Single", "0457DC12-FD5A-11E3-9038-0015C5F3F612", 1},
        {"SLXD4D", "SLXD Dual", "044BFA1E-FD5A-11E3-8939-0015C5F3F612", 2},
        {"SLXD4Q", "SLXD Quad", "32135D5E-2932-11ED-8BBF-0015C5F3F612", 4},
    };
    return list;
}

const Model* findModel(const std::string& name)
{
    for (const auto& m : models())
        if (m.name == name)
            return &m;
    return nullptr;
}

Receiver::Receiver(Options options) : options_(std::move(options)) {}

Receiver::~Receiver()
{
    // A descriptor of -1 was not opened, so this also cleans up after a start() that failed half
    // way.
    for (int fd : {adhoc_, multicast_, slp_})
        if (fd >= 0)
            ::close(fd);
}

void Receiver::log(const std::string& line) const
{
    if (options_.log)
        options_.log(line);
}

bool Receiver::start()
{
    adhoc_ = openSocket(kAdhocPort, options_.address);
    multicast_ = openSocket(kMulticastPort, options_.address);
    slp_ = openSocket(kSlpPort, options_.address);
    if (adhoc_ < 0 || multicast_ < 0 || slp_ < 0) {
        log("can't open the receiver's sockets");
        return false;
    }
    // Multicast leaves with a time to live of 1 by default and would stop at the first router; 2
    // lets the announcements cross one.
    const unsigned char ttl = 2;
    setsockopt(slp_, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof ttl);
    log(options_.model.modelName + " " + idText(options_.cid) + " at " + ipText(options_.address));
    return true;
}

std::uint16_t Receiver::propertySize(std::uint32_t address)
{
    // Bits 16 to 23 hold the channel for addresses that begin with 0x02, so 0x2030001 is looked up
    // as 0x2000001. Other addresses must match in full.
    const std::uint32_t property = (address & 0xFF000000u) == 0x02000000u ? address & 0xFF00FFFFu : address;
    for (const auto& p : kProperties)
        if (p.address == property)
            return p.size;
    return 0;
}

// Builds the value as it goes on the wire. A stored value wins, then come the model name and
// channel name, and other properties read as zeros or, when variable, as empty text. store_ holds
// the bytes without the length prefix, which is added here.
Bytes Receiver::value(std::uint32_t address) const
{
    Bytes raw;
    if (auto it = store_.find(address); it != store_.end()) {
        raw = it->second;
    } else if (address == 0x1000000) {
        raw.assign(options_.model.modelName.begin(), options_.model.modelName.end());
    } else if ((address & 0xFF00FFFFu) == 0x2000001) {
        // The channel byte counts from 0 and the name from 1: 0x2030001 gives "CH4".
        const std::string name = "CH" + std::to_string(((address >> 16) & 0xFF) + 1);
        raw.assign(name.begin(), name.end());
    } else {
        const std::uint16_t size = propertySize(address);
        raw.assign(size == 0xFFFF ? 0 : size, 0);
    }
    if (propertySize(address) != 0xFFFF)
        return raw;
    Bytes prefixed;
    // The length counts its own two bytes: "CH4" is sent as 5 followed by the three characters,
    // and an empty value as 2.
    put16(prefixed, std::uint16_t(raw.size() + 2));
    prefixed.insert(prefixed.end(), raw.begin(), raw.end());
    return prefixed;
}

void Receiver::poll(int timeoutMs)
{
    // The SLP socket is left out because it only sends. One datagram per socket is read in a call,
    // and further ones wait for the next poll().
    pollfd fds[2] = {{adhoc_, POLLIN, 0}, {multicast_, POLLIN, 0}};
    if (::poll(fds, 2, timeoutMs) <= 0)
        return;
    for (auto& p : fds) {
        if (!(p.revents & POLLIN))
            continue;
        std::uint8_t buffer[2048];
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t n = ::recvfrom(p.fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (n > 0)
            handleSdt(buffer, std::size_t(n), ntohl(from.sin_addr.s_addr), ntohs(from.sin_port));
    }
}

void Receiver::handleSdt(const std::uint8_t* data, std::size_t length, std::uint32_t fromIp, std::uint16_t fromPort)
{
    const auto root = parseRoot(data, length);
    if (!root || silent_)
        return;
    for (const auto& pdu : root->pdus) {
        switch (pdu.vector) {
        case 4:
            // The first 16 bytes name the member being invited. A JOIN for another receiver is
            // ignored and doesn't change which console is followed.
            if (pdu.data.size() >= 40 && std::equal(options_.cid.begin(), options_.cid.end(), pdu.data.begin())) {
                consoleCid_ = root->sender;
                handleJoin(pdu.data, fromIp, fromPort);
            }
            break;
        case 6:  // the console accepted our JOIN: acknowledge its channel at once
            if (pdu.data.size() == 26 && joined()) {
                log("JOIN_ACCEPT from the console for channel " + std::to_string(get16(pdu.data.data() + 16)));
                sendAck();
            }
            break;
        case 1:
        case 2:
            // Wrappers count only from the console whose JOIN was taken; those of other senders
            // would upset the sequence numbers.
            if (root->sender == consoleCid_)
                handleWrapper(pdu.data, pdu.vector == 1);
            break;
        case 8:
            if (pdu.data.size() == 25) {
                log("LEAVING from the console, reason " + std::to_string(pdu.data[24]));
                incomingUp_ = false;
            }
            break;
        case 15:
            if (pdu.data.size() == 32) {
                // Both ends of the range are included. Kept wrappers go out again byte for byte,
                // with their old sequence numbers, so that the console can fit them into the gap.
                const std::uint32_t first = get32(pdu.data.data() + 24), last = get32(pdu.data.data() + 28);
                for (const auto& [sequence, bytes] : retained_)
                    if (sequence >= first && sequence <= last)
                        sendRoot(bytes);
            }
            break;
        default:
            break;
        }
    }
}

void Receiver::handleJoin(const Bytes& data, std::uint32_t fromIp, std::uint16_t fromPort)
{
    const std::uint16_t mid = get16(data.data() + 16), channel = get16(data.data() + 18);
    // Taking a repeated JOIN again would reset the sequence numbers in mid-session. Since 0 stands
    // for no channel, a JOIN with the same number is accepted again after a LEAVE.
    if (channel == consoleChannel_)
        return;  // a repetition
    consoleIp_ = fromIp;
    consolePort_ = fromPort;
    consoleChannel_ = channel;
    myMidInConsole_ = mid;
    // These are the starting points for handleWrapper(), which expects the next reliable wrapper
    // to be numbered one higher.
    consoleTotal_ = get32(data.data() + 22);
    consoleReliable_ = get32(data.data() + 26);
    // Address type 1 is IPv4 multicast. Without the membership the multicast socket would not get
    // the console's wrappers.
    if (data[30] == 1 && data.size() >= 46) {
        ip_mreq request{};
        request.imr_multiaddr.s_addr = htonl(get32(data.data() + 33));
        request.imr_interface.s_addr = htonl(options_.address);
        setsockopt(multicast_, IPPROTO_IP, IP_ADD_MEMBERSHIP, &request, sizeof request);
        log("JOIN from the console: channel " + std::to_string(channel) + ", MID " + std::to_string(mid) +
            ", group " + ipText(get32(data.data() + 33)));
    }
    sendRoot(joinAccept(consoleCid_, channel, mid, consoleReliable_, myChannel_));
    // Our channel names the console's as its reciprocal and gives no multicast address. Its
    // counters start at 500, so the first reliable wrapper carries 501.
    sendRoot(join(consoleCid_, consoleMidInMine_, myChannel_, channel, myTotal_, myReliable_, 0, 0, 0));
    log("JOIN_ACCEPT and own JOIN for channel " + std::to_string(myChannel_) + " sent");
}

void Receiver::handleWrapper(const Bytes& data, bool reliable)
{
    if (data.size() < 20 || get16(data.data()) != consoleChannel_ || left_)
        return;
    const std::uint32_t total = get32(data.data() + 2), reliableNumber = get32(data.data() + 6);
    // The signed difference drops repeated and late wrappers and survives the wrap of the counter:
    // 0 after 0xFFFFFFFF is a difference of 1 and counts as new.
    if (std::int32_t(total - consoleTotal_) <= 0)
        return;
    // After 10 a reliable 12 differs by 2, and 11 to 12 are asked for. The wrapper at hand is
    // dropped too and the counters stay, so that both are taken in order when they come again.
    if (reliable && std::int32_t(reliableNumber - consoleReliable_) > 1) {
        sendRoot(nak(consoleCid_, consoleChannel_, myMidInConsole_, consoleReliable_, consoleReliable_ + 1,
                     reliableNumber));
        log("gap in the console's channel: NAK sent");
        return;
    }
    consoleTotal_ = total;
    consoleReliable_ = reliableNumber;
    const std::uint16_t firstMak = get16(data.data() + 14), lastMak = get16(data.data() + 16);
    // The console asks members by ID range to acknowledge. We answer within the range when the
    // wrapper is reliable or has no client block, and before its content is handled; sendAck()
    // reports the number stored just above.
    const bool covered = myMidInConsole_ >= firstMak && myMidInConsole_ <= lastMak;
    if (covered && (reliable || data.size() == 20))
        sendAck();
    for (const auto& c : parseClientBlock(data.data() + 20, data.size() - 20)) {
        // Member ID 0xFFFF addresses all members of the channel.
        if (c.mid != myMidInConsole_ && c.mid != 0xFFFF)
            continue;
        if (c.protocol == 1)
            handleInner(c.data, c.association);
        else if (c.protocol == 2)
            handleDmp(c.data);
    }
}

void Receiver::handleInner(const Bytes& data, std::uint16_t)
{
    for (const auto& p : parseSmallPdus(data.data(), data.size(), false)) {
        switch (p.vector) {
        case 9: {
            log("CONNECT from the console");
            if (options_.behaviour.refuseConnect) {
                // The refusal repeats the protocol from the CONNECT and adds a reason byte.
                Bytes refusal = p.data;
                refusal.push_back(4);  // refused by the receiver
                sendWrapper(true, 0xFFFF, 0xFFFF, clientPdu(consoleMidInMine_, 1, consoleChannel_, innerSdt(11, refusal)));
                ++refused_;
                log("CONNECT_REFUSE sent");
                break;
            }
            // The two directions are connected separately. The accept names the console's channel
            // as its association and brings up the console's session; our own CONNECT answers
            // nothing, so it carries 0, and its session is up only when vector 10 arrives.
            sendWrapper(true, 0xFFFF, 0xFFFF, clientPdu(consoleMidInMine_, 1, consoleChannel_, innerSdt(10, p.data)));
            outgoingUp_ = true;
            Bytes protocol;
            put32(protocol, 2);
            sendWrapper(true, 0xFFFF, 0xFFFF, clientPdu(consoleMidInMine_, 1, 0, innerSdt(9, protocol)));
            log("CONNECT_ACCEPT and own CONNECT sent");
            break;
        }
        case 10:
            incomingUp_ = true;
            log("CONNECT_ACCEPT from the console: events can flow");
            break;
        case 11:
            log("CONNECT_REFUSE from the console");
            break;
        case 12:
            outgoingUp_ = false;
            log("DISCONNECT from the console");
            break;
        case 13:
            incomingUp_ = false;
            log("DISCONNECTING from the console");
            break;
        case 14:
            if (p.data.size() == 4) {
                const std::uint32_t acked = get32(p.data.data());
                // An acknowledgement covers everything up to its number: 503 frees 501, 502 and
                // 503. The signed difference keeps this right across a wrap.
                std::erase_if(retained_, [&](const auto& r) { return std::int32_t(r.first - acked) <= 0; });
            }
            break;
        case 7:
            // LEAVING must go out first, because it names the channel that is cleared below. With
            // the channel at 0, joined() turns false and the keep-alives stop.
            sendRoot(leaving(consoleCid_, consoleChannel_, myMidInConsole_, consoleReliable_, 11));
            log("LEAVE from the console");
            consoleChannel_ = 0;
            break;
        default:
            break;
        }
    }
}

void Receiver::handleDmp(const Bytes& data)
{
    // Answers are gathered so that many requests share few wrappers. Replies carry the console's
    // channel as association and events carry 0, hence the two lists.
    std::vector<Bytes> replies, events;
    std::size_t subscribes = 0, gets = 0;
    for (const auto& p : parseSmallPdus(data.data(), data.size(), true)) {
        if (p.header != 0x02 || p.data.size() < 4)
            continue;
        const std::uint32_t address = get32(p.data.data());
        const bool known = propertySize(address) != 0;
        {
            std::lock_guard guard(requestsLock_);
            // Entered before the request is judged, so refused and unknown addresses show up in
            // requests() too.
            requests_.push_back({int(p.vector), address});
        }
        switch (p.vector) {
        case 7:
            ++subscribes;
            if (options_.behaviour.rejectSubscribe || !known) {
                // Code 2 stands for an address not in kProperties, 1 for a known one that is
                // refused on request.
                replies.push_back(dmpPdu(13, address, {std::uint8_t(known ? 1 : 2)}));
            } else {
                subscribed_.insert(address);
                events.push_back(dmpPdu(12, address, {}));
            }
            break;
        case 1:
            ++gets;
            if (options_.behaviour.failGet || !known)
                replies.push_back(dmpPdu(9, address, {std::uint8_t(known ? 1 : 2)}));
            else
                replies.push_back(dmpPdu(3, options_.behaviour.unknownAddress ? 0x2FF0FFFF : address, value(address)));
            break;
        case 2:
            if (known) {
                const Bytes raw(p.data.begin() + 4, p.data.end());
                // The length prefix of a variable value is cut off here because value() adds it
                // again; keeping it would send it twice.
                store_[address] = propertySize(address) == 0xFFFF && raw.size() >= 2 ? Bytes(raw.begin() + 2, raw.end()) : raw;
                if (subscribed_.count(address))
                    events.push_back(dmpPdu(4, address, value(address)));
                log("SET_PROPERTY " + std::to_string(address));
            } else {
                replies.push_back(dmpPdu(10, address, {2}));
            }
            break;
        default:
            break;
        }
    }
    if (subscribes)
        log(std::to_string(subscribes) + " SUBSCRIBE answered");
    if (gets)
        log(std::to_string(gets) + " GET_PROPERTY answered");
    sendDmp(replies, consoleChannel_);
    sendDmp(events, 0);
}

std::vector<Request> Receiver::requests() const
{
    std::lock_guard guard(requestsLock_);
    return requests_;
}

void Receiver::sendDmp(const std::vector<Bytes>& pdus, std::uint16_t association)
{
    Bytes block;
    // The extra turn at the end sends what is left. With PDUs of 500 bytes the third would make
    // 1500, so two go out and the third starts the next block. A PDU above 1200 travels alone.
    for (std::size_t i = 0; i <= pdus.size(); ++i) {
        if (i == pdus.size() || block.size() + pdus[i].size() > 1200) {
            if (!block.empty())
                sendWrapper(true, 0xFFFF, 0xFFFF, clientPdu(consoleMidInMine_, 2, association, block));
            block.clear();
        }
        if (i < pdus.size())
            block.insert(block.end(), pdus[i].begin(), pdus[i].end());
    }
}

void Receiver::sendAck()
{
    Bytes sequence;
    put32(sequence, consoleReliable_);
    // Sent unreliably, so an acknowledgement uses up no reliable number and is not kept for a NAK.
    sendWrapper(false, 0, 0, clientPdu(consoleMidInMine_, 1, consoleChannel_, innerSdt(14, sequence)));
}

void Receiver::sendWrapper(bool reliable, std::uint16_t firstMak, std::uint16_t lastMak, const Bytes& block)
{
    // The total number grows with every wrapper, the reliable one only with reliable wrappers; an
    // unreliable wrapper repeats the last reliable number.
    if (reliable)
        ++myReliable_;
    ++myTotal_;
    // Tells the console how far back a NAK can reach. With nothing kept it is the current number,
    // which for a first reliable wrapper is its own.
    const std::uint32_t oldest = retained_.empty() ? myReliable_ : retained_.begin()->first;
    const Bytes pdu = wrapper(reliable, myChannel_, myTotal_, myReliable_, oldest, firstMak, lastMak, block);
    if (reliable) {
        retained_[myReliable_] = pdu;
        // The map is ordered by number, so the 65th entry pushes out the lowest.
        if (retained_.size() > kRetained)
            retained_.erase(retained_.begin());
    }
    sendRoot(pdu);
}

void Receiver::sendRoot(const Bytes& sdt)
{
    // The address stays 0 until the first JOIN, and until then nothing is sent. Replies go to the
    // port that JOIN came from.
    if (consoleIp_)
        sendTo(adhoc_, consoleIp_, consolePort_, rootPacket(options_.cid, sdt));
}

void Receiver::announce()
{
    const std::string address = ipText(options_.address);
    const std::string list = "(cid=" + idText(options_.cid) + "),(acn-fctn=" + options_.model.modelName +
                             "),(acn-uacn=" + options_.model.name + "),(acn-services=esta.dmp),(csl-esta.dmp=esta.sdt/" +
                             address + ":57383;esta.dmp/d:" + options_.model.dcid +
                             "),(device-description=$:tftp://" + address + "/$.ddl)";
    sendTo(slp_, kSlpGroup, kSlpPort, slpAttrReply(list));
    ++announcements_;
}

// Takes the bytes without a length prefix. The value is stored even if no event can be sent, so a
// later GET_PROPERTY returns it.
void Receiver::setProperty(std::uint32_t address, const Bytes& raw)
{
    store_[address] = raw;
    if (subscribed_.count(address) && incomingUp_ && !silent_)
        sendDmp({dmpPdu(4, address, value(address))}, 0);
}

void Receiver::tick()
{
    ++ticks_;
    // Announcements fall on ticks 1, 11, 21 and keep-alives on 5, 15, 25, so the two don't share a
    // tick and the first announcement comes at once.
    if (ticks_ % 10 == 1 && announcing_ && !silent_)
        announce();
    if (ticks_ % 10 == 5 && joined() && !silent_ && !left_)
        sendWrapper(false, 0, 0, {});
    if (outgoingUp_ && incomingUp_ && !left_ && !silent_) {
        ++connectedTicks_;
        // Only ticks with both sessions up are counted, so 20 means two seconds of connection. The
        // test for equality makes it happen once.
        if (options_.behaviour.silentAfterConnect && connectedTicks_ == 20) {
            silent_ = true;
            log("falling silent");
        }
        const int reason = options_.behaviour.leaveReason;
        if (reason && connectedTicks_ == 20) {
            sendRoot(leaving(consoleCid_, consoleChannel_, myMidInConsole_, consoleReliable_, std::uint8_t(reason)));
            // From here on tick() sends no keep-alives and handleWrapper() ignores the console's
            // channel.
            left_ = true;
            log("LEAVING the console's channel, reason " + std::to_string(reason));
        }
    }
}

}  // namespace shuresim
