#pragma once

// A socket layer that sends nothing: it records every datagram the stack
// would send and hands out made-up handles. A receive waits until it is
// interrupted or its time runs out, so the discovery thread runs without a
// network.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <vector>

#include "shurelink/AcnTypes.h"

namespace shurelink::acn::test {

struct SentDatagram {
    int handle = -1;
    TransportAddress to;
    std::vector<std::uint8_t> bytes;
};

class RecordingSockets final : public SocketLayer {
public:
    bool findAdapter(const std::string& name, std::uint32_t& address, std::uint32_t& mask) override;
    int openUdp(std::uint16_t port, std::uint32_t multicastInterface, int ttl) override;
    void interrupt(int handle) override;
    void close(int handle) override;
    int setMembership(int handle, std::uint32_t group, std::uint32_t interfaceAddress, bool join, bool loop) override;
    int sendTo(int handle, TransportAddress to, const std::uint8_t* data, std::size_t length) override;
    int receive(int handle, std::uint8_t* buffer, std::size_t capacity, int timeoutMs, TransportAddress& from,
                std::uint32_t& destination) override;

    std::vector<SentDatagram> take();
    std::set<std::uint32_t> joinedGroups() const;
    std::size_t openCount() const;
    std::uint16_t portOf(int handle) const;

    std::string adapterName = "zelk0";
    std::uint32_t adapterAddress = 0x0A000001;  // 10.0.0.1
    std::uint32_t adapterMask = 0xFFFFFF00;
    bool failOpen = false;

private:
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<SentDatagram> sent_;
    std::vector<std::pair<int, std::uint16_t>> open_;
    std::set<int> interrupted_;
    std::set<std::uint32_t> groups_;
    int nextHandle_ = 100;
};

}  // namespace shurelink::acn::test
