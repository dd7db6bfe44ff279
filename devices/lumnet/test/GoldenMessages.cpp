#include "GoldenMessages.h"

#include "TestAddresses.h"
#include "lumnet/Builders.h"

using namespace lumnetlibrary;

namespace lumnettest {

namespace {

// A remote address with each of its parts set.
const LumnetAddressImpl kFullRemote(0x1234, 2, 0x010203);
const BLOCK kSerial{0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6};

NetworkInfo sampleInfo()
{
    NetworkInfo info;
    const std::uint8_t mac[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    std::copy(mac, mac + 6, info.mac);
    info.ipAddress = 0xC0A8010A;
    info.subnetMask = 0xFFFFFF00;
    info.gateway = 0xC0A80101;
    return info;
}

// One entry of every data type, and a character beyond the BMP.
EntryList everyType(bool attributes)
{
    EntryList list;
    const TypedValue values[] = {
        TypedValue(std::in_place_index<0>, std::int8_t{-5}),
        TypedValue(std::in_place_index<1>, std::uint8_t{200}),
        TypedValue(std::in_place_index<2>, std::int16_t{-300}),
        TypedValue(std::in_place_index<3>, std::uint16_t{60000}),
        TypedValue(std::in_place_index<4>, std::int32_t{-70000}),
        TypedValue(std::in_place_index<5>, std::uint32_t{4000000000u}),
        TypedValue(std::in_place_index<6>, 1.5f),
        TypedValue(std::in_place_index<7>, -2.25),
        TypedValue(std::in_place_index<8>, BLOCK{1, 2, 3}),
        TypedValue(std::in_place_index<9>, STRING(L"Gain \U0001D11E")),
        TypedValue(std::in_place_index<10>, std::int64_t{-1} << 40),
        TypedValue(std::in_place_index<11>, std::uint64_t{0xFEDCBA9876543210}),
    };
    std::uint16_t id = 10;
    for (const auto& value : values) {
        if (attributes) {
            list.add(AttributeInfo(id++, value));
        } else {
            list.add(SVInfo(id++, value));
        }
    }
    return list;
}

EntryList ids(std::initializer_list<std::uint16_t> values)
{
    EntryList list;
    for (const auto id : values) {
        list.add(BaseValueGroup(id));
    }
    return list;
}

EntryList percents()
{
    EntryList list;
    list.add(SVIDValue(1, 100));
    list.add(SVIDValue(2, 0xFFFF));
    return list;
}

EntryList valueStrings()
{
    EntryList list;
    list.add(SVIDValueString(1, L"-3.5 dB"));
    list.add(SVIDValueString(2, L""));
    return list;
}

template <class Record>
ValueGroupsImpl<Record> records(std::initializer_list<Record> values)
{
    ValueGroupsImpl<Record> list;
    for (const auto& value : values) {
        list.add(value);
    }
    return list;
}

SVListInfo svList(std::uint16_t id, std::uint16_t classId)
{
    SVListInfo record;
    record.id = id;
    record.classId = classId;
    return record;
}

ObjectListInfo objectList(std::uint32_t object, std::uint16_t classId)
{
    ObjectListInfo record;
    record.object = object;
    record.classId = classId;
    return record;
}

SubscriptionInfo subscription()
{
    SubscriptionInfo record;
    record.id = 1;
    record.type = 2;
    record.subscriber = kFullRemote;
    record.subscriberId = 3;
    record.byteField = 4;
    record.field = 5;
    record.value = 6;
    return record;
}

ShortSubscriptionInfo shortSubscription(std::uint16_t id, std::uint16_t subscriberId)
{
    ShortSubscriptionInfo record;
    record.id = id;
    record.subscriberId = subscriberId;
    return record;
}

template <class M, class... Args>
void add(std::vector<GoldenMessage>& out, const char* name, Args&&... args)
{
    out.push_back({name, std::make_unique<M>(std::forward<Args>(args)...)});
}

}  // namespace

Bytes stableBytes(const LumnetMessage& message)
{
    Bytes bytes = message.bytes();
    bytes.at(23) = 0;
    bytes.at(24) = 0;
    return bytes;
}

std::vector<GoldenMessage> goldenMessages()
{
    std::vector<GoldenMessage> out;
    const NetworkInfo info = sampleInfo();

    add<DiscoInfo>(out, "DiscoInfo", kOwn, allDevices(), kSerial, info, kKeepAlivePeriod);
    out.push_back({"DiscoInfoReply", std::make_unique<DiscoInfo>(makeDiscoReply(kOwn, kFullRemote, kSerial, info))});
    add<GetNetworkInfo>(out, "GetNetworkInfo", kOwn, kFullRemote, kSerial);
    add<GetNetworkInfoInformation>(out, "GetNetworkInfoInformation", kOwn, kFullRemote, kSerial, info);
    add<RequestAddress>(out, "RequestAddress", kOwn, kFullRemote, std::uint16_t{77});
    add<AddressUsed>(out, "AddressUsed", kOwn, kFullRemote);
    add<SetAddress>(out, "SetAddress", kOwn, kFullRemote, kSerial, std::uint16_t{9}, info);
    add<Goodbye>(out, "Goodbye", kOwn, kFullRemote, std::uint16_t{1});
    add<Hello>(out, "Hello", kOwn, kFullRemote, std::uint16_t{4711}, Hello::kFlagMask);
    add<Locate>(out, "Locate", kOwn, kFullRemote, std::uint16_t{3}, kSerial);
    add<Reset>(out, "Reset", kOwn, kFullRemote, BLOCK{9, 8, 7});

    add<MultiSVSet>(out, "MultiSVSet", kOwn, kFullRemote, everyType(false));
    add<MultiSVSetInformation>(out, "MultiSVSetInformation", kOwn, kFullRemote, everyType(false));
    ValueGroupsCollectionImpl<std::uint32_t> objects;
    objects.add(0x010203, everyType(false));
    objects.add(0x000007, EntryList());
    add<MultiObjectSVSet>(out, "MultiObjectSVSet", kOwn, kFullRemote, objects);
    add<MultiObjectSVSetInformation>(out, "MultiObjectSVSetInformation", kOwn, kFullRemote, objects);
    add<MultiSVSetPercent>(out, "MultiSVSetPercent", kOwn, kFullRemote, ids({1, 2}));
    add<MultiSVSetPercentInformation>(out, "MultiSVSetPercentInformation", kOwn, kFullRemote, percents());
    add<MultiSVGet>(out, "MultiSVGet", kOwn, kFullRemote, ids({1, 2, 3}));
    add<MultiSVGetInformation>(out, "MultiSVGetInformation", kOwn, kFullRemote, everyType(false));
    add<MultiSVGetPercent>(out, "MultiSVGetPercent", kOwn, kFullRemote, ids({4}));
    add<MultiSVGetPercentInformation>(out, "MultiSVGetPercentInformation", kOwn, kFullRemote, percents());
    add<MultiSVGetValueString>(out, "MultiSVGetValueString", kOwn, kFullRemote, ids({5, 6}));
    add<MultiSVGetValueStringInformation>(out, "MultiSVGetValueStringInformation", kOwn, kFullRemote, valueStrings());
    add<MultiSVBump>(out, "MultiSVBump", kOwn, kFullRemote, ids({7}));
    add<MultiSVBumpInformation>(out, "MultiSVBumpInformation", kOwn, kFullRemote, everyType(false));
    add<MultiSVBumpPercent>(out, "MultiSVBumpPercent", kOwn, kFullRemote, ids({8}));
    add<MultiSVBumpPercentInformation>(out, "MultiSVBumpPercentInformation", kOwn, kFullRemote, percents());

    out.push_back({"MultiSVGetAttributes",
                   std::make_unique<MultiSVGetAttributes>(makeSVAttributeQuery(kOwn, kFullRemote, {0x0102, 0x0304}))});
    ValueGroupsCollectionImpl<std::uint16_t> attributes;
    attributes.add(0x0102, everyType(true));
    add<MultiSVGetAttributesInformation>(out, "MultiSVGetAttributesInformation", kOwn, kFullRemote, attributes);
    add<GetAttributes>(out, "GetAttributes", kOwn, kFullRemote, ids({0, 1, 2}));
    add<GetAttributesInformation>(out, "GetAttributesInformation", kOwn, kFullRemote, everyType(true));
    add<SetAttributes>(out, "SetAttributes", kOwn, kFullRemote, ids({3, 4}));
    add<SetAttributesInformation>(out, "SetAttributesInformation", kOwn, kFullRemote, everyType(true));
    add<CreateVD>(out, "CreateVD", kOwn, kFullRemote, StoreID(std::uint16_t{513}));
    add<EndCreateVD>(out, "EndCreateVD", kOwn, kFullRemote, std::uint8_t{1});
    add<DescribeVD>(out, "DescribeVD", kOwn, kFullRemote, std::uint8_t{2}, StoreID(L"Input 1"), L"Channel", std::uint8_t{3});
    add<GetVDList>(out, "GetVDList", kOwn, kFullRemote, L"");
    out.push_back({"GetVDListInformation",
                   std::make_unique<GetVDListInformation>(makeVDListReply(kOwn, kFullRemote, {1, 2}, {0x100, 0x200}))});
    add<SetSVList>(out, "SetSVList", kOwn, kFullRemote);
    add<SetSVListInformation>(out, "SetSVListInformation", kOwn, kFullRemote,
                              records<SVListInfo>({svList(1, 0x10), svList(2, 0x20)}));
    add<GetSVList>(out, "GetSVList", kOwn, kFullRemote);
    add<GetSVListInformation>(out, "GetSVListInformation", kOwn, kFullRemote,
                              records<SVListInfo>({svList(3, 0x30)}));
    add<SetObjectList>(out, "SetObjectList", kOwn, kFullRemote);
    add<SetObjectListInformation>(out, "SetObjectListInformation", kOwn, kFullRemote,
                                  records<ObjectListInfo>({objectList(0x010203, 7)}));
    add<GetObjectList>(out, "GetObjectList", kOwn, kFullRemote);
    add<GetObjectListInformation>(out, "GetObjectListInformation", kOwn, kFullRemote,
                                  records<ObjectListInfo>({objectList(5, 6), objectList(0xFFFFFF, 0)}));

    out.push_back({"MultiSVSubscribe", std::make_unique<MultiSVSubscribe>(makeSubscribe(kOwn, kFullRemote, {16, 17}, 3))});
    add<MultiSVSubscribePercent>(out, "MultiSVSubscribePercent", kOwn, kFullRemote,
                                 records<SubscriptionInfo>({subscription()}));
    add<MultiSVSubscribeString>(out, "MultiSVSubscribeString", kOwn, kFullRemote, kOwn,
                                records<ShortSubscriptionInfo>({shortSubscription(1, 2)}));
    out.push_back({"MultiSVUnSubscribe", std::make_unique<MultiSVUnSubscribe>(makeUnsubscribe(kOwn, kFullRemote, {1, 2}))});
    out.push_back({"SVSubscribeAll", std::make_unique<SVSubscribeAll>(makeSubscribeAll(kOwn, kFullRemote, true))});
    out.push_back({"SVUnSubscribeAll", std::make_unique<SVUnSubscribeAll>(makeUnsubscribeAll(kOwn, kFullRemote))});

    out.push_back({"SubscribeEventLog", std::make_unique<SubscribeEventLog>(makeEventLogSubscribe(kOwn, kFullRemote))});
    out.push_back(
        {"UnSubscribeEventLog", std::make_unique<UnSubscribeEventLog>(makeEventLogUnsubscribe(kOwn, kFullRemote))});
    add<RequestEventLog>(out, "RequestEventLog", kOwn, kFullRemote);
    EventLogInfo entry;
    entry.field1 = 1;
    entry.field2 = 2;
    entry.level = 0;
    entry.number = 0x01020304;
    entry.text1 = L"Amp";
    entry.text2 = L"";
    entry.message = L"Overload";
    entry.data = {0xDE, 0xAD};
    EventLogInfo quiet = entry;
    quiet.level = 2;
    add<RequestEventLogInformation>(out, "RequestEventLogInformation", kOwn, kFullRemote,
                                    records<EventLogInfo>({entry, quiet}));

    add<Store>(out, "Store", kOwn, kFullRemote, std::uint8_t{1}, std::uint16_t{2}, L"Scene", std::uint8_t{3});
    add<StoreInformation>(out, "StoreInformation", kOwn, kFullRemote, std::uint8_t{1}, std::uint16_t{2}, L"",
                          std::uint8_t{0});
    out.push_back({"Recall", std::make_unique<RecallMessage>(makeRecall(kOwn, kFullRemote, 2, 7))});
    VenueRecallMappings numbers(3);
    VenueRecallActions numberActions;
    numberActions.add(VenueRecallAction<std::uint16_t>(5, 1, 0));
    numberActions.add(VenueRecallAction<std::uint16_t>(6, 0, 1));
    numbers.add(0x0001, numberActions);
    numbers.add(0x0203, VenueRecallActions());
    add<SetVenueTable>(out, "SetVenueTable", kOwn, kFullRemote, numbers);
    add<GetVenueTable>(out, "GetVenueTable", kOwn, kFullRemote);
    VenueRecallMappings texts(9);
    VenueRecallActions textActions;
    textActions.add(VenueRecallAction<STRING>(L"Venue A", 1, 2));
    texts.add(0x0102, textActions);
    add<GetVenueTableInformation>(out, "GetVenueTableInformation", kOwn, kFullRemote, texts);
    add<StartFlashSession>(out, "StartFlashSession", kOwn, kFullRemote, std::uint16_t{1});
    add<EndFlashSession>(out, "EndFlashSession", kOwn, kFullRemote, std::uint16_t{2});
    add<EndFlashSessionInformation>(out, "EndFlashSessionInformation", kOwn, kFullRemote, std::uint16_t{3});
    add<FlashErase>(out, "FlashErase", kOwn, kFullRemote, std::uint32_t{0x00010000});
    add<FlashWrite>(out, "FlashWrite", kOwn, kFullRemote, std::uint32_t{0x00010000}, BLOCK{1, 2, 3});

    // Optional header fields: an error, multi-part fields and a session.
    auto withHeader = std::make_unique<Goodbye>(kOwn, kFullRemote, std::uint16_t{1});
    withHeader->setError(17, L"Busy");
    withHeader->setMultiPart(5, 0x01020304);
    withHeader->setSessionNumber(99);
    withHeader->setFlags(withHeader->flags() | kFlagMultiPart | kFlagSession | Flag0020);
    out.push_back({"GoodbyeWithOptionalFields", std::move(withHeader)});
    return out;
}

}  // namespace lumnettest
