// The byte examples of the protocol, one table: each row builds a field, entry,
// list or message payload the way the library does and compares the bytes.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "TestAddresses.h"
#include "lumnet/Builders.h"

using namespace lumnetlibrary;

namespace {

using lumnettest::kOwn;
using lumnettest::kRemote;

// Compares written bytes with expected hex text, then checks lengths, keep-alive arithmetic and
// sequence numbering. Each table row pairs a build function with its expected text; the text is
// parsed into bytes, and both sides are printed in the same form, so a mismatch shows readable
// hex. Small helpers run a single writer into an empty buffer or strip the header from a finished
// message. Writing a message draws from a shared sequence counter, which is why the table compares
// payloads without headers and the numbering test resets the counter before it begins.
Bytes hex(const char* text)
{
    Bytes bytes;
    std::istringstream in(text);
    unsigned value = 0;
    // Extraction skips white space and stops at the end of the text, or at the first group that is
    // not hex, so a mistyped row comes out short and fails its comparison.
    while (in >> std::hex >> value) {
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    return bytes;
}

std::string show(const Bytes& bytes)
{
    std::ostringstream out;
    for (const auto b : bytes) {
        // Room for two digits, the space and the terminating null.
        char text[4];
        std::snprintf(text, sizeof text, "%02X ", b);
        out << text;
    }
    return out.str();
}

// The payload of a written message: what follows the header length it gives.
Bytes payload(const LumnetMessage& message)
{
    // The header is skipped by the length it states in byte 1, so optional fields may vary. It
    // also holds the sequence number, which differs from one write to the next.
    const Bytes bytes = message.bytes();
    return Bytes(bytes.begin() + bytes[1], bytes.end());
}

// The writers append to a buffer they are given; starting from an empty one leaves exactly the
// bytes of the one field.
template <class F>
Bytes field(F write)
{
    Bytes out;
    write(out);
    return out;
}

NetworkInfo sampleInfo()
{
    NetworkInfo info;
    const std::uint8_t mac[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    std::copy(mac, mac + 6, info.mac);
    // The parsed address is dereferenced unchecked, so the text must be a valid dotted address.
    // The expected bytes have a 00 between the MAC and this address that is not set here.
    info.ipAddress = *parseDottedAddress(L"192.168.1.10");
    info.subnetMask = *parseDottedAddress(L"255.255.255.0");
    info.gateway = *parseDottedAddress(L"192.168.1.1");
    return info;
}

// The result of makeSVInfo is ignored: a code that does not take an integer leaves the list empty,
// and at(0) then throws. The output begins with the type code, followed by the value.
Bytes typed(std::uint8_t code, std::int32_t value)
{
    EntryList list;
    makeSVInfo(list, 0, code, value);
    Bytes out;
    writeTypedValue(*list.at(0).typedValue(), out);
    return out;
}

// The overload for the floating-point codes. The argument type selects it, so a caller must pass
// 1.5 and not an integer for codes 6 and 7.
Bytes typed(std::uint8_t code, double value)
{
    EntryList list;
    makeSVInfo(list, 0, code, value);
    Bytes out;
    writeTypedValue(*list.at(0).typedValue(), out);
    return out;
}

// Gives the ids 0 to count - 1 as big-endian pairs, so ids(2) is " 00 00 00 01". The leading space
// lets it follow other hex text directly. The high byte is fixed at 00, which limits count to 256.
std::string ids(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        char part[16];
        std::snprintf(part, sizeof part, " 00 %02X", i);
        text += part;
    }
    return text;
}

// The build step is a function so that it runs when its row is checked, not while the table is
// being filled.
struct Row {
    const char* what;
    std::function<Bytes()> build;
    std::string expected;
};

TEST(LumnetGoldenBytes, EveryExampleWritesItsBytes)
{
    // An address is two bytes, one byte and the low three of the object number, so 0xFF010203
    // loses its top byte. A STRING counts bytes including its terminator: "abc" gives 2 * (3 + 1)
    // = 8, and one character beyond the BMP gives 4 + 2 = 6. Integers are cut to their type: 70000
    // is 0x11170 and leaves 11 70. A value that does not suit its code is left out, so code 9 with
    // a double yields a message with an empty list.
    const std::vector<Row> rows = {
        {"address 0x1234/2/0x10203", [] { return field([](Bytes& o) { writeAddress(LumnetAddressImpl(0x1234, 2, 0x10203), o); }); },
         "12 34 02 01 02 03"},
        {"object beyond 24 bits", [] { return field([](Bytes& o) { writeAddress(LumnetAddressImpl(1, 0, 0xFF010203), o); }); },
         "00 01 00 01 02 03"},
        {"STRING abc", [] { return field([](Bytes& o) { writeString(L"abc", o); }); }, "00 08 00 61 00 62 00 63 00 00"},
        {"empty STRING", [] { return field([](Bytes& o) { writeString(L"", o); }); }, "00 02 00 00"},
        {"STRING beyond the BMP", [] { return field([](Bytes& o) { writeString(L"\U0001D11E", o); }); },
         "00 06 D8 34 DD 1E 00 00"},
        {"empty BLOCK", [] { return field([](Bytes& o) { writeBlock({}, o); }); }, "00 00"},
        {"code 6 from 1.5", [] { return typed(6, 1.5); }, "06 3F C0 00 00"},
        {"code 7 from 1.5", [] { return typed(7, 1.5); }, "07 3F F8 00 00 00 00 00 00"},
        {"code 11 from -1", [] { return typed(11, std::int32_t{-1}); }, "0B FF FF FF FF FF FF FF FF"},
        {"code 3 from 70000", [] { return typed(3, std::int32_t{70000}); }, "03 11 70"},
        {"NetworkInfo", [] { return field([](Bytes& o) { sampleInfo().write(o); }); },
         "00 11 22 33 44 55 00 C0 A8 01 0A FF FF FF 00 C0 A8 01 01"},
        {"empty list", [] { return field([](Bytes& o) { EntryList().write(o); }); }, "00 00"},
        {"list of ids 1, 2",
         [] {
             // A plain BaseValueGroup writes just its id, so the list is a two-byte count followed
             // by two bytes for each entry.
             EntryList list;
             list.add(BaseValueGroup(1));
             list.add(BaseValueGroup(2));
             return field([&](Bytes& o) { list.write(o); });
         },
         "00 02 00 01 00 02"},
        {"SVInfo u16 id 5 value 300",
         [] { return field([](Bytes& o) { SVInfo(5, TypedValue(std::in_place_index<3>, std::uint16_t{300})).write(o); }); },
         "00 05 03 01 2C"},
        {"collection key 0x0102 with ids 7, 8",
         [] {
             // The key 0x0102 goes out low byte first as 02 01, while the counts and ids around it
             // stay big-endian. The same mixture appears in the state-variable attribute query.
             EntryList list;
             list.add(BaseValueGroup(7));
             list.add(BaseValueGroup(8));
             ValueGroupsCollectionImpl<std::uint16_t> collection;
             collection.add(0x0102, list);
             return field([&](Bytes& o) { collection.write(o); });
         },
         "00 01 02 01 00 02 00 07 00 08"},
        {"32-bit collection key", [] {
             // The key's width follows the template argument: four bytes here, again low byte
             // first, then the 00 00 of the empty list.
             ValueGroupsCollectionImpl<std::uint32_t> collection;
             collection.add(0x00010203, EntryList());
             return field([&](Bytes& o) { collection.write(o); });
         },
         "00 01 03 02 01 00 00 00"},
        {"GetNetworkInfoInformation record",
         [] { return payload(GetNetworkInfoInformation(kOwn, kRemote, {}, sampleInfo())); },
         "00 00 00 01 00 00 FF FF 01 00 11 22 33 44 55 00 C0 A8 01 0A FF FF FF 00 C0 A8 01 01"},
        {"Hello", [] { return payload(makeHello(kOwn, kRemote, 0x1234)); }, "12 34 01 2F"},
        {"set value id 3 code 2 -2", [] { return payload(makeSetValue(kOwn, kRemote, 3, 2, std::int32_t{-2})); },
         "00 01 00 03 02 FF FE"},
        {"set value code 9 with a double", [] { return payload(makeSetValue(kOwn, kRemote, 3, 9, 1.0)); }, "00 00"},
        {"get values 1, 2", [] { return payload(makeGetValues(kOwn, kRemote, {1, 2})); }, "00 02 00 01 00 02"},
        {"device attribute query", [] { return payload(makeDeviceAttributeQuery(kOwn, kRemote)); }, "00 17" + ids(23)},
        {"state-variable attribute query", [] { return payload(makeSVAttributeQuery(kOwn, kRemote, {0x0102})); },
         "00 01 02 01 00 0B" + ids(11)},
        {"DescribeVD", [] { return payload(makeDescribeQuery(kOwn, kRemote)); }, "00 09 00 02 00 00 00 02 00 00 00"},
        {"subscribe 0x0010 value 0", [] { return payload(makeSubscribe(kOwn, kRemote, {0x0010}, 0)); },
         "00 01 00 10 00 00 01 00 00 00 00 00 10 00 00 00 00 00"},
        {"subscribe all, flag clear", [] { return payload(makeSubscribeAll(kOwn, kRemote, false)); },
         "00 01 00 00 00 00 01 00 32 00 00"},
        {"event-log subscribe", [] { return payload(makeEventLogSubscribe(kOwn, kRemote)); }, "FF FF FF FF FF FF"},
        {"event-log unsubscribe", [] { return payload(makeEventLogUnsubscribe(kOwn, kRemote)); }, "FF FF FF FF"},
        {"empty event-log record", [] { return field([](Bytes& o) { EventLogInfo().write(o); }); },
         "00 00 00 00 00 00 00 00 00 00 02 00 00 00 02 00 00 00 02 00 00 00 00"},
        {"Recall kind 2 number 7", [] { return payload(makeRecall(kOwn, kRemote, 2, 7)); }, "02 00 07 00 02 00 00 00"},
        {"venue table of type 3",
         [] {
             // After the count 00 01 and the type 03 comes the key 0x0001 as 01 00, then a
             // one-byte action count and the action 00 05 01 00. Only the key is little-endian.
             VenueRecallActions actions;
             actions.add(VenueRecallAction<std::uint16_t>(5, 1, 0));
             VenueRecallMappings table(3);
             table.add(0x0001, actions);
             return field([&](Bytes& o) { table.write(o); });
         },
         "00 01 03 01 00 01 00 05 01 00"},
    };
    for (const auto& row : rows) {
        // A mismatch is recorded under the row's name and the loop goes on, so one run shows all
        // wrong rows.
        EXPECT_EQ(show(row.build()), show(hex(row.expected.c_str()))) << row.what;
    }
}

// Lengths the examples give for headers, payloads and records.
TEST(LumnetGoldenBytes, ExampleLengths)
{
    const AddressUsed plain(kOwn, kRemote);
    EXPECT_EQ(plain.header().headerLength(), 25);
    EXPECT_EQ(plain.header().messageLength(), 25u);

    MultiSVGet session = makeGetValues(kOwn, kRemote, {1, 2});
    session.setSessionNumber(7);
    // The value includes the session flag 0x0100, which adds the two bytes that make the header 27
    // long. The payload is a count and two ids, 6 bytes.
    session.setFlags(0x0120);
    EXPECT_EQ(session.header().headerLength(), 27);
    EXPECT_EQ(session.header().messageLength(), 27u + 6u);

    for (const std::wstring text : {L"", L"x", L"Overload", L"\U0001D11E"}) {
        Goodbye error(kOwn, kRemote, 1);
        error.setError(3, text);
        const std::size_t n = utf16Units(text);
        // The length n is in UTF-16 units, so the last text counts 2 although it is one character.
        // For "Overload" n is 8 and the header is 25 + 22 = 47 bytes; the message adds two bytes
        // of payload.
        EXPECT_EQ(error.header().headerLength(), 25 + 2 * (n + 3));
        EXPECT_EQ(error.bytes().size(), 25 + 2 * (n + 3) + 2);
    }

    const DiscoInfo disco = makeDiscoQuery(kOwn, BLOCK(6, 0xAB), sampleInfo());
    EXPECT_EQ(disco.payloadLength(), 37);
    EXPECT_EQ(disco.header().messageLength(), 62u);
    EXPECT_EQ(disco.bytes().size(), 62u);
    // The query takes no destination argument; the builder itself fills in 0xFFFF with zeros.
    EXPECT_EQ(disco.destination(), LumnetAddressImpl(0xFFFF, 0, 0));

    const MultiSVUnSubscribe unsubscribe = makeUnsubscribe(kOwn, kRemote, {1, 2});
    EXPECT_EQ(unsubscribe.payloadLength(), 16);
    EXPECT_EQ(unsubscribe.header().messageLength(), 25u + 16u);

    EXPECT_EQ(makeRecall(kOwn, kRemote, 2, 7).payloadLength(), 8);
    // Four bytes of number, two of BLOCK count and three of data.
    EXPECT_EQ(FlashWrite(kOwn, kRemote, 0x00010000, {1, 2, 3}).payloadLength(), 9);
    EXPECT_EQ(EventLogInfo().length(), 23u);
    // A count and 23 ids: 2 + 2 * 23 = 48.
    EXPECT_EQ(makeDeviceAttributeQuery(kOwn, kRemote).payloadLength(), 48);
    // The collection count, the key and the id count take two bytes each, and 11 ids take 22 more,
    // 28 in all.
    EXPECT_EQ(makeSVAttributeQuery(kOwn, kRemote, {0x0102}).payloadLength(), 28);
    EXPECT_EQ(makeDescribeQuery(kOwn, kRemote).flags(), Flag0001);
    EXPECT_EQ(makeDescribeQuery(kOwn, kRemote).payloadLength(), 11);
}

TEST(LumnetGoldenBytes, KeepAliveIntervals)
{
    // The interval is the period less 500, but at least 250. 751 gives 251, 749 would give 249 and
    // is raised, and periods below 500 must not wrap around in unsigned arithmetic.
    const struct {
        std::uint16_t period;
        std::uint16_t interval;
    } rows[] = {{10000, 9500}, {749, 250}, {750, 250}, {751, 251}, {0, 250}, {100, 250}};
    for (const auto& row : rows) {
        EXPECT_EQ(keepAliveInterval(row.period), row.interval) << row.period;
    }
    // When the second argument differs from the first, the result is the interval for the second:
    // 10000 gives 9500 and 751 gives 251. Equal arguments give no value.
    EXPECT_EQ(adoptKeepAlivePeriod(9500, 10000), std::optional<std::uint16_t>(9500));
    EXPECT_EQ(adoptKeepAlivePeriod(9500, 9500), std::nullopt);
    EXPECT_EQ(adoptKeepAlivePeriod(9500, 751), std::optional<std::uint16_t>(251));
}

TEST(LumnetGoldenBytes, SequenceNumbersCountAcrossMessagesAndWrap)
{
    // Other tests in the same process also take numbers, so the expected values hold only from a
    // fresh start.
    resetSequenceCounter();
    const AddressUsed toOne(kOwn, LumnetAddressImpl(2));
    const AddressUsed toOther(kOwn, LumnetAddressImpl(3));
    // The number stands big-endian at bytes 23 and 24. Each call of bytes() takes a new one, even
    // for the same message object.
    auto sequence = [](const Bytes& bytes) { return (bytes[23] << 8) | bytes[24]; };
    EXPECT_EQ(sequence(toOne.bytes()), 0);
    // The counter is not kept per destination: the second address gets 1, not a 0 of its own.
    EXPECT_EQ(sequence(toOther.bytes()), 1);
    // A reply takes the next number, not the request's.
    const ReadResult request = readMessage(toOne.bytes());
    ASSERT_TRUE(request.message);
    EXPECT_EQ(request.message->header().sequenceNumber(), 2);
    const MultiSVGetInformation reply = makeGetValuesAnswer(kOwn, kRemote, 1, 4, std::int32_t{5});
    EXPECT_EQ(sequence(reply.bytes()), 3);

    // The call that returns 65534 has consumed that number, so the next write carries 65535 and
    // the one after it wraps to 0.
    while (nextSequenceNumber() != 65534) {
    }
    EXPECT_EQ(sequence(toOne.bytes()), 65535);
    EXPECT_EQ(sequence(toOne.bytes()), 0);
    // The counter stands at 1 here, so the 0 that follows comes from the reset and not from the
    // wrap.
    resetSequenceCounter();
    EXPECT_EQ(sequence(toOne.bytes()), 0);
}

}  // namespace
