// The simulator writes and reads the wire format from its own tables; the
// library must read what it writes and the other way round.

#include <gtest/gtest.h>

#include "lumnet/Builders.h"
#include "lumnetsim/Wire.h"

namespace lumnettest {
namespace {

using namespace lumnetlibrary;

TEST(SimulatorWire, TheLibraryReadsWhatTheSimulatorWrites)
{
    lumnetsim::Out payload;
    payload.u16(2).value(lumnetsim::Value{7, 4, -5, {}}).value(lumnetsim::Value{8, 9, 0, u"on"});
    const auto bytes = lumnetsim::message(lumnetsim::id::MultiSVSet, lumnetsim::kSessionFlags, {30, 0, 0},
                                          {1, 2, 0x000104}, 9, 0x4321, payload.bytes);
    const ReadResult read = readMessage(bytes);
    ASSERT_TRUE(read.message) << std::string(read.refusal.begin(), read.refusal.end());
    EXPECT_EQ(read.message->header().sessionNumber(), 0x4321);
    EXPECT_EQ(read.message->destination(), LumnetAddressImpl(1, 2, 0x000104));
    const auto& set = dynamic_cast<const EntryListMessage&>(*read.message);
    ASSERT_EQ(set.count(), 2u);
    EXPECT_EQ(std::get<std::int32_t>(*set.entry(0).typedValue()), -5);
    EXPECT_EQ(std::get<STRING>(*set.entry(1).typedValue()), L"on");

    lumnetsim::NetworkRecord record;
    record.ip = 0x0A4D0002;
    const auto disco = lumnetsim::message(lumnetsim::id::DiscoInfo, lumnetsim::kInformation, {30, 0, 0},
                                          {0xFFFF, 0, 0}, 1, 0, lumnetsim::discoPayload(30, {1, 2}, record, 10000));
    const DiscoInfo info(disco);
    EXPECT_EQ(info.deviceNumber(), 30);
    EXPECT_EQ(info.networkInfo().ipAddress, 0x0A4D0002u);
    EXPECT_EQ(info.keepAlivePeriod(), 10000);
}

TEST(SimulatorWire, TheSimulatorReadsWhatTheLibraryWrites)
{
    Hello hello = makeHello(LumnetAddressImpl(1), LumnetAddressImpl(30), 0x1234);
    hello.setFlags(hello.flags() | kFlagSession | Flag0020);
    hello.setSessionNumber(0x0777);
    const auto frame = lumnetsim::parseFrame(hello.bytes());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->id, lumnetsim::id::Hello);
    EXPECT_EQ(frame->session, 0x0777);
    lumnetsim::In in(frame->payload);
    EXPECT_EQ(in.u16(), 0x1234);
    EXPECT_EQ(in.u16(), 0x012F);

    NetworkInfo own;
    own.ipAddress = 0x0A4D0001;
    const auto query = lumnetsim::parseFrame(makeDiscoQuery(LumnetAddressImpl(1), BLOCK(16, 0), own).bytes());
    ASSERT_TRUE(query);
    EXPECT_EQ(lumnetsim::discoAddress(query->payload), 0x0A4D0001u);
}

}  // namespace
}  // namespace lumnettest
