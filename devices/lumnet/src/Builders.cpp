#include "lumnet/Builders.h"

#include <algorithm>

namespace lumnetlibrary {

LumnetAddressImpl allDevices()
{
    return LumnetAddressImpl(kAllDevices, 0, 0);
}

DiscoInfo makeDiscoQuery(const LumnetAddress& own, const BLOCK& serialNumber, const NetworkInfo& info)
{
    return DiscoInfo(own, allDevices(), serialNumber, info, kKeepAlivePeriod);
}

DiscoInfo makeDiscoReply(const LumnetAddress& own, const LumnetAddress& querySource, const BLOCK& serialNumber,
                         const NetworkInfo& info)
{
    DiscoInfo reply(own, querySource, serialNumber, info, kKeepAlivePeriod);
    reply.setInformation(true);
    return reply;
}

Hello makeHello(const LumnetAddress& own, const LumnetAddress& remote, std::uint16_t sessionNumber)
{
    return Hello(own, remote, sessionNumber, Hello::kFlagMask);
}

std::uint16_t keepAliveInterval(std::uint16_t period)
{
    const int interval = int{period} - 500;
    return static_cast<std::uint16_t>(std::max(interval, int{kMinimumKeepAliveInterval}));
}

std::optional<std::uint16_t> adoptKeepAlivePeriod(std::uint16_t currentInterval, std::uint16_t period)
{
    if (period == currentInterval) {
        return std::nullopt;
    }
    return keepAliveInterval(period);
}

std::optional<std::uint32_t> parseDottedAddress(const std::wstring& text)
{
    std::uint32_t address = 0;
    int parts = 0;
    std::size_t i = 0;
    while (parts < 4) {
        std::uint32_t part = 0;
        std::size_t digits = 0;
        while (i < text.size() && text[i] >= L'0' && text[i] <= L'9' && digits < 3) {
            part = part * 10 + static_cast<std::uint32_t>(text[i] - L'0');
            ++i;
            ++digits;
        }
        if (digits == 0 || part > 255) {
            return std::nullopt;
        }
        address = (address << 8) | part;
        ++parts;
        if (parts < 4) {
            if (i >= text.size() || text[i] != L'.') {
                return std::nullopt;
            }
            ++i;
        }
    }
    if (i != text.size()) {
        return std::nullopt;
    }
    return address;
}

NetworkInfo dhcpNetworkInfo()
{
    NetworkInfo info;
    info.dhcp = true;
    return info;
}

std::optional<NetworkInfo> manualNetworkInfo(const NetworkInfo& recorded, const std::wstring& ipAddress,
                                             const std::wstring& subnetMask, const std::wstring& gateway)
{
    const auto ip = parseDottedAddress(ipAddress);
    const auto mask = parseDottedAddress(subnetMask);
    const auto gw = parseDottedAddress(gateway);
    if (!ip || !mask || !gw) {
        return std::nullopt;
    }
    NetworkInfo info = recorded;
    info.dhcp = false;
    info.ipAddress = *ip;
    info.subnetMask = *mask;
    info.gateway = *gw;
    return info;
}

SetAddress makeSetAddress(const LumnetAddress& own, const LumnetAddress& remote, const BLOCK& remoteSerialNumber,
                          std::uint16_t newDeviceNumber, const NetworkInfo& info)
{
    return SetAddress(own, remote, remoteSerialNumber, newDeviceNumber, info);
}

namespace {

template <class Value>
EntryList oneSVInfo(std::uint16_t stateVariable, std::uint8_t code, const Value& value)
{
    EntryList list;
    makeSVInfo(list, stateVariable, code, value);
    return list;
}

EntryList idList(const std::vector<std::uint16_t>& ids)
{
    EntryList list;
    for (const std::uint16_t id : ids) {
        list.add(std::make_unique<BaseValueGroup>(id));
    }
    return list;
}

std::vector<std::uint16_t> idRange(std::uint16_t count)
{
    std::vector<std::uint16_t> ids(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        ids[i] = i;
    }
    return ids;
}

}  // namespace

MultiSVSet makeSetValue(const LumnetAddress& source, const LumnetAddress& destination, std::uint16_t stateVariable,
                        std::uint8_t code, std::int32_t value)
{
    return MultiSVSet(source, destination, oneSVInfo(stateVariable, code, value));
}

MultiSVSet makeSetValue(const LumnetAddress& source, const LumnetAddress& destination, std::uint16_t stateVariable,
                        std::uint8_t code, double value)
{
    return MultiSVSet(source, destination, oneSVInfo(stateVariable, code, value));
}

MultiSVSet makeSetValue(const LumnetAddress& source, const LumnetAddress& destination, std::uint16_t stateVariable,
                        std::uint8_t code, const std::wstring& value)
{
    return MultiSVSet(source, destination, oneSVInfo(stateVariable, code, value));
}

MultiSVGet makeGetValues(const LumnetAddress& own, const LumnetAddress& destination,
                         const std::vector<std::uint16_t>& stateVariables)
{
    return MultiSVGet(own, destination, idList(stateVariables));
}

MultiSVGetInformation makeGetValuesAnswer(const LumnetAddress& source, const LumnetAddress& remote,
                                          std::uint16_t stateVariable, std::uint8_t code, std::int32_t value)
{
    return MultiSVGetInformation(source, remote, oneSVInfo(stateVariable, code, value));
}

MultiSVGetInformation makeGetValuesAnswer(const LumnetAddress& source, const LumnetAddress& remote,
                                          std::uint16_t stateVariable, std::uint8_t code, double value)
{
    return MultiSVGetInformation(source, remote, oneSVInfo(stateVariable, code, value));
}

MultiSVGetInformation makeGetValuesAnswer(const LumnetAddress& source, const LumnetAddress& remote,
                                          std::uint16_t stateVariable, std::uint8_t code, const std::wstring& value)
{
    return MultiSVGetInformation(source, remote, oneSVInfo(stateVariable, code, value));
}

GetAttributes makeDeviceAttributeQuery(const LumnetAddress& own, const LumnetAddress& remote)
{
    return GetAttributes(own, remote, idList(idRange(23)));
}

GetAttributes makeShortAttributeQuery(const LumnetAddress& own, const LumnetAddress& destination)
{
    return GetAttributes(own, destination, idList(idRange(3)));
}

MultiSVGetAttributes makeSVAttributeQuery(const LumnetAddress& own, const LumnetAddress& destination,
                                          const std::vector<std::uint16_t>& stateVariables)
{
    const EntryList attributes = idList(idRange(11));
    ValueGroupsCollectionImpl<std::uint16_t> collection;
    for (const std::uint16_t id : stateVariables) {
        collection.add(id, attributes);
    }
    return MultiSVGetAttributes(own, destination, collection);
}

GetVDList makeVDListQuery(const LumnetAddress& own, const LumnetAddress& destination)
{
    return GetVDList(own, destination, std::wstring());
}

GetObjectList makeObjectListQuery(const LumnetAddress& own, const LumnetAddress& destination)
{
    return GetObjectList(own, destination);
}

GetSVList makeSVListQuery(const LumnetAddress& own, const LumnetAddress& destination)
{
    return GetSVList(own, destination);
}

DescribeVD makeDescribeQuery(const LumnetAddress& own, const LumnetAddress& destination)
{
    return DescribeVD(own, destination, 0, StoreID(std::wstring()), std::wstring(), 0);
}

GetVDListInformation makeVDListReply(const LumnetAddress& source, const LumnetAddress& destination,
                                     const std::vector<std::uint8_t>& virtualDevices,
                                     const std::vector<std::uint16_t>& classIds)
{
    GetVDListInformation::List list;
    const std::size_t n = std::min(virtualDevices.size(), classIds.size());
    for (std::size_t i = 0; i < n; ++i) {
        auto record = std::make_unique<VDInfo>();
        record->virtualDevice = virtualDevices[i];
        record->classId = classIds[i];
        list.add(std::move(record));
    }
    return GetVDListInformation(source, destination, std::wstring(), list);
}

bool PendingAttributes::add(std::uint16_t id, std::uint8_t code, std::int32_t value)
{
    return makeAttributeInfo(list_, id, code, value);
}

bool PendingAttributes::add(std::uint16_t id, std::uint8_t code, double value)
{
    return makeAttributeInfo(list_, id, code, value);
}

bool PendingAttributes::add(std::uint16_t id, std::uint8_t code, const std::wstring& value)
{
    return makeAttributeInfo(list_, id, code, value);
}

bool PendingAttributes::add(std::uint16_t id, std::uint8_t code, const BLOCK& value)
{
    return makeAttributeInfo(list_, id, code, value);
}

std::unique_ptr<GetAttributesInformation> PendingAttributes::takeReply(const LumnetAddress& source,
                                                                        const LumnetAddress& remote)
{
    if (list_.count() == 0) {
        return nullptr;
    }
    auto reply = std::make_unique<GetAttributesInformation>(source, remote, list_);
    list_.clear();
    return reply;
}

MultiSVSubscribe makeSubscribe(const LumnetAddress& own, const LumnetAddress& destination,
                               const std::vector<std::uint16_t>& stateVariables, std::uint16_t value)
{
    MultiSVSubscribe::List list;
    for (const std::uint16_t id : stateVariables) {
        auto record = std::make_unique<SubscriptionInfo>();
        record->id = id;
        record->subscriber = LumnetAddressImpl(own);
        record->subscriberId = id;
        record->value = value;
        list.add(std::move(record));
    }
    return MultiSVSubscribe(own, destination, list);
}

MultiSVUnSubscribe makeUnsubscribe(const LumnetAddress& own, const LumnetAddress& destination,
                                   const std::vector<std::uint16_t>& stateVariables)
{
    MultiSVUnSubscribe::List list;
    for (const std::uint16_t id : stateVariables) {
        auto record = std::make_unique<ShortSubscriptionInfo>();
        record->id = id;
        record->subscriberId = id;
        list.add(std::move(record));
    }
    return MultiSVUnSubscribe(own, destination, own, list);
}

SVSubscribeAll makeSubscribeAll(const LumnetAddress& own, const LumnetAddress& destination, bool flag)
{
    return SVSubscribeAll(own, destination, own, 1, 50, flag ? 1 : 0);
}

SVUnSubscribeAll makeUnsubscribeAll(const LumnetAddress& own, const LumnetAddress& destination)
{
    return SVUnSubscribeAll(own, destination, own, 1);
}

SubscribeEventLog makeEventLogSubscribe(const LumnetAddress& own, const LumnetAddress& remote)
{
    return SubscribeEventLog(own, remote, 0xFFFF, 0xFFFFFFFF);
}

UnSubscribeEventLog makeEventLogUnsubscribe(const LumnetAddress& own, const LumnetAddress& remote)
{
    return UnSubscribeEventLog(own, remote, 0xFFFFFFFF);
}

std::vector<std::wstring> eventLogTexts(const RequestEventLogInformation& message)
{
    std::vector<std::wstring> texts;
    const std::wstring prefix = L"Node " + std::to_wstring(message.source().device()) + L" reported: ";
    for (std::size_t i = 0; i < message.count(); ++i) {
        const EventLogInfo& record = message.record(i);
        if (record.level == 0) {
            texts.push_back(prefix + record.message);
        }
    }
    return texts;
}

RecallMessage makeRecall(const LumnetAddress& own, const LumnetAddress& destination, std::uint8_t kind,
                  std::uint16_t number)
{
    return RecallMessage(own, destination, kind, number, std::wstring(), 0);
}

RecallMessage makeVenueRecall(const LumnetAddress& own, std::uint16_t number)
{
    return makeRecall(own, allDevices(), 5, number);
}

}  // namespace lumnetlibrary
