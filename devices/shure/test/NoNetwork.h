#pragma once

// A socket layer with an adapter and nothing behind it: opens hand out
// made-up handles, sends vanish, receives find nothing. For driving the
// stack by hand where recording the traffic would only cost time
// (benchmarks, fuzzing).

#include <cstdint>
#include <string>

#include "shurelink/AcnTypes.h"

namespace shurelink::acn::test {

class NoNetwork final : public SocketLayer {
public:
    bool findAdapter(const std::string&, std::uint32_t& address, std::uint32_t& mask) override
    {
        address = 0x0A000001;
        mask = 0xFFFFFF00;
        return true;
    }
    int openUdp(std::uint16_t, std::uint32_t, int) override { return next_++; }
    void interrupt(int) override {}
    void close(int) override {}
    int setMembership(int, std::uint32_t, std::uint32_t, bool, bool) override { return 0; }
    int sendTo(int, TransportAddress, const std::uint8_t*, std::size_t length) override { return int(length); }
    int receive(int, std::uint8_t*, std::size_t, int, TransportAddress&, std::uint32_t&) override { return -1; }

private:
    int next_ = 10;
};

}  // namespace shurelink::acn::test
