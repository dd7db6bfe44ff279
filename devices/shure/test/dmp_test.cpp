// DMP messages received through a connected session, the requests sent and
// the client data queue.

#include "AcnFixture.h"

namespace shurelink::acn::test {
namespace {

class Dmp : public AcnFixture {
protected:
    // Connecting the receiver may already have produced DMP calls, so the list is cleared last;
    // the tests can then index dmpCalls from 0.
    void SetUp() override
    {
        AcnFixture::SetUp();
        connectReceiver();
        dmpCalls.clear();
    }
    // DMP data from the receiver: with an association as a reply, else as an event.
    void fromReceiver(const w::Bytes& dmp, bool association)
    {
        // The association is the channel the receiver is answering on: ownChannel marks a reply to
        // our request, 0 marks something it sent unasked.
        feed(rxWrapper(true, kRxMid, 2, association ? ownChannel : 0, dmp));
    }
    // Builds a PDU for a run of addresses: first address, increment and count as 32-bit words,
    // then the values back to back. The caller picks a header that announces this layout, such as
    // 0x12 without data or 0x22 with it.
    static w::Bytes range(std::uint8_t vector, std::uint8_t header, std::uint32_t first, std::uint32_t increment,
                          std::uint32_t count, const w::Bytes& data)
    {
        w::Bytes body;
        w::put32(body, first);
        w::put32(body, increment);
        w::put32(body, count);
        body.insert(body.end(), data.begin(), data.end());
        return w::pdu({vector, header}, body);
    }
    // Client PDUs of the reliable wrappers sent.
    std::vector<w::ClientPdu> clientPdus()
    {
        std::vector<w::ClientPdu> out;
        for (const auto& s : withVector(sent(), 1)) {
            // A wrapper's own fields take the first 20 bytes of its data and the client block
            // follows, so pointer and size move by the same amount.
            const auto& d = s.root.pdus[0].data;
            for (auto& c : w::parseClientBlock(d.data() + 20, d.size() - 20))
                out.push_back(c);
        }
        return out;
    }
};

TEST_F(Dmp, ValuesOfFixedAndVariableSize)
{
    fromReceiver(w::dmpPdu(3, 0x100, {1, 2, 3, 4}), true);
    // The address 0x3000 has a variable size: its value starts with a 16-bit length that counts
    // itself, so 6 means 4 bytes of text, and the callback gets them without the length.
    fromReceiver(w::dmpPdu(3, 0x3000, {0, 6, 'a', 'b', 'c', 'd'}), true);
    ASSERT_EQ(dmpCalls.size(), 2u);
    EXPECT_EQ(dmpCalls[0].vector, 3);
    EXPECT_EQ(dmpCalls[0].address, 0x100u);
    EXPECT_EQ(dmpCalls[0].value, (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(dmpCalls[1].value, (std::vector<std::uint8_t>{'a', 'b', 'c', 'd'}));
}

TEST_F(Dmp, AssociationDecidesWhatIsHandled)
{
    // A reply (vector 3) needs an association and an event (vector 4) must have none. Both are
    // swapped here, so neither reaches the callback.
    fromReceiver(w::dmpPdu(4, 0x100, {0, 0, 1, 0x2C}), true);
    fromReceiver(w::dmpPdu(3, 0x100, {0, 0, 0, 1}), false);
    EXPECT_TRUE(dmpCalls.empty());
    fromReceiver(w::dmpPdu(4, 0x100, {0, 0, 1, 0x2C}), false);
    fromReceiver(w::dmpPdu(12, 0x100, {}), false);
    fromReceiver(w::dmpPdu(13, 0x100, {9}), true);
    fromReceiver(w::dmpPdu(9, 0x100, {7}), true);
    ASSERT_EQ(dmpCalls.size(), 4u);
    EXPECT_EQ(dmpCalls[0].vector, 4);
    EXPECT_EQ(dmpCalls[1].vector, 12);
    EXPECT_FALSE(dmpCalls[1].hadData);
    EXPECT_EQ(dmpCalls[2].vector, 13);
    EXPECT_EQ(dmpCalls[2].value, std::vector<std::uint8_t>{9});
    EXPECT_EQ(dmpCalls[3].value, std::vector<std::uint8_t>{7});
}

TEST_F(Dmp, RelativeAddressesRangesAndInheritedHeader)
{
    w::Bytes message = w::dmpPdu(1, 0x100, {}, 0x02);
    // The length 8 covers flags and length (2), vector, header and a 4-byte address. Header 0x42
    // makes the address relative to the last one: 0x100 + 1 = 0x101, then 0x102; the short PDU
    // after these adds 2 and gives 0x104.
    message.insert(message.end(), {0x70, 0x08, 1, 0x42, 0, 0, 0, 1});
    message.insert(message.end(), {0x70, 0x08, 1, 0x42, 0, 0, 0, 1});
    // Vector and data only: the header (relative) is the previous PDU's.
    message.insert(message.end(), {0x50, 0x07, 1, 0, 0, 0, 2});
    fromReceiver(message, false);
    // The range is expanded into one call per address: 0x200, 0x204 and 0x208.
    fromReceiver(range(1, 0x12, 0x200, 4, 3, {}), false);
    std::vector<std::uint32_t> addresses;
    for (const auto& c : dmpCalls)
        addresses.push_back(c.address);
    EXPECT_EQ(addresses, (std::vector<std::uint32_t>{0x100, 0x101, 0x102, 0x104, 0x200, 0x204, 0x208}));
}

TEST_F(Dmp, AddressRegistersStartAfreshWithEachMessage)
{
    fromReceiver(w::dmpPdu(1, 0x100, {}, 0x02), false);
    // A relative 5 directly after 0x100 would give 0x105 if the last address were kept between
    // messages; a new message counts from 0.
    fromReceiver(w::dmpPdu(1, 0x5, {}, 0x42), false);
    ASSERT_EQ(dmpCalls.size(), 2u);
    EXPECT_EQ(dmpCalls[1].address, 0x5u);
}

TEST_F(Dmp, MalformedValuesEndTheMessage)
{
    // A variable length below 2 cannot even hold its own length word, and 9 exceeds the 4 bytes
    // present. The range announces 3 values of 4 bytes, 12 in all, but carries 8.
    struct Case {
        const char* what;
        w::Bytes pdu;
    } cases[] = {
        {"variable length 0", w::dmpPdu(4, 0x3000, {0, 0, 1, 2})},
        {"variable length 1", w::dmpPdu(4, 0x3000, {0, 1, 1, 2})},
        {"variable length past the PDU", w::dmpPdu(4, 0x3000, {0, 9, 1, 2})},
        {"fixed size past the PDU", w::dmpPdu(4, 0x100, {1, 2})},
        {"count times size past the PDU", range(4, 0x22, 0x200, 4, 3, {1, 2, 3, 4, 5, 6, 7, 8})},
        {"address past the PDU", w::pdu({4, 0x02}, {0, 0})},
    };
    for (const auto& c : cases) {
        w::Bytes message = c.pdu;
        // A well-formed event follows each bad PDU. No case uses its address 0x101, so seeing it
        // proves that parsing went on past the error.
        const w::Bytes after = w::dmpPdu(4, 0x101, {0, 0, 0, 1});
        message.insert(message.end(), after.begin(), after.end());
        dmpCalls.clear();
        fromReceiver(message, false);
        for (const auto& call : dmpCalls)
            EXPECT_NE(call.address, 0x101u) << c.what << ": the message went on";
        // The range case holds two whole values before the data runs out, so up to two calls are
        // accepted.
        EXPECT_LE(dmpCalls.size(), 2u) << c.what;
    }
}

TEST_F(Dmp, RequestsAreQueuedAndSentTogether)
{
    stack->dmpGetProperty(own, rx, session, DmpAddress{0, 2, 0x2000114, 0, 1, true, false});
    stack->dmpSubscribe(own, rx, session, DmpAddress{0, 2, 0x2000115, 0, 1, true, false});
    EXPECT_TRUE(sent().empty());
    stack->dmpFlush(own, rx, session);
    const auto pdus = clientPdus();
    ASSERT_EQ(pdus.size(), 1u);
    EXPECT_EQ(pdus[0].mid, rxMidInOwn);
    EXPECT_EQ(pdus[0].protocol, 2u);
    EXPECT_EQ(pdus[0].association, 0);
    w::Bytes expected = w::dmpPdu(1, 0x2000114, {});
    const w::Bytes second = w::dmpPdu(7, 0x2000115, {});
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(pdus[0].data, expected);
    // Each request takes 8 bytes: flags and length 2, vector 1, header 1, address 4. Both share
    // one client PDU.
    EXPECT_EQ(expected.size(), 16u);

    // No flush follows, unlike for gets and subscriptions. The temporary vector lives until the
    // end of this statement, so its pointer is valid just during the call.
    stack->dmpSetProperty(own, rx, session, DmpAddress{0, 2, 0x100, 0, 1, true, false},
                          std::vector<std::uint8_t>{0, 0, 0, 9}.data(), 4);
    const auto set = clientPdus();
    ASSERT_EQ(set.size(), 1u) << "a set is sent at once";
    EXPECT_EQ(set[0].data, w::dmpPdu(2, 0x100, {0, 0, 0, 9}));
}

TEST_F(Dmp, QueueForAReceiverNotYetJoinedStallsNobodyElse)
{
    const w::Id otherId = makeId(0x30);
    const Cid otherCid = toCid(otherId);
    // The component is known to the stack but has not been added to the session, which is what
    // holds its queue back.
    Component* other = stack->sdtAddComponent(&otherCid, nullptr, false, 1);
    other->adhoc = {0x0A000015, kSdtAdhocPort};
    other->state = 3;
    stack->dmpGetProperty(own, other, session, DmpAddress{0, 2, 0x100, 0, 1, true, false});
    stack->dmpFlush(own, other, session);
    EXPECT_TRUE(sent().empty()) << "not a member: stays queued";
    stack->dmpGetProperty(own, rx, session, DmpAddress{0, 2, 0x104, 0, 1, true, false});
    stack->dmpFlush(own, rx, session);
    auto pdus = clientPdus();
    ASSERT_EQ(pdus.size(), 1u) << "the member's request goes while the other waits";
    EXPECT_EQ(pdus[0].data, w::dmpPdu(1, 0x104, {}));
    ASSERT_TRUE(stack->sdtAddDeviceToSession(session, other));
    // Takes away whatever joining has sent, so that the next check sees the flushed request alone.
    sent();
    stack->dmpFlush(own, other, session);
    pdus = clientPdus();
    ASSERT_EQ(pdus.size(), 1u);
    EXPECT_EQ(pdus[0].data, w::dmpPdu(1, 0x100, {}));
}

TEST_F(Dmp, WithoutACallbackRequestsAreRefused)
{
    stack->setDmpCallback(nullptr);
    fromReceiver(w::dmpPdu(1, 0x100, {}), false);
    const auto pdus = clientPdus();
    ASSERT_EQ(pdus.size(), 1u);
    EXPECT_EQ(pdus[0].association, kRxChannel);
    EXPECT_EQ(pdus[0].mid, rxMidInOwn);
    // The get is answered on the receiver's channel with vector 9, the failed get, for the same
    // address and with reason code 2 as its data.
    EXPECT_EQ(pdus[0].data, w::dmpPdu(9, 0x100, {2}));
}

}  // namespace
}  // namespace shurelink::acn::test
