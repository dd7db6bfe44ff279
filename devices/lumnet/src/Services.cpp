#include "Services.h"

#include <algorithm>

#include "ClassNames.h"
#include "lumnet/Builders.h"

namespace lumnetlibrary {

namespace {

std::vector<std::uint16_t> idList(const std::uint16_t* ids, std::int32_t count)
{
    if (ids == nullptr || count <= 0) {
        return {};
    }
    return std::vector<std::uint16_t>(ids, ids + count);
}

}  // namespace

// ---- Consumer and provider ---------------------------------------------------

template <class Door>
void NodeServices<Door>::withNode(const LumnetAddress& address, std::function<void(Node&)> work)
{
    marker_.run([this, device = address.device(), work = std::move(work)] {
        if (Node* node = nodes_.findNode(device)) {
            work(*node);
        }
    });
}

template <class Door>
template <class Value>
void NodeServices<Door>::sendSet(const LumnetAddress& source, const LumnetAddress& destination, std::uint16_t id,
                                 std::uint8_t dataType, Value value)
{
    withNode(destination,
             [from = LumnetAddressImpl(source), to = LumnetAddressImpl(destination), id, dataType, value](Node& node) {
                 MultiSVSet message = makeSetValue(from, to, id, dataType, value);
                 node.sendViaSession(message);
             });
}

template <class Door>
void NodeServices<Door>::setValue(const LumnetAddress& source, const LumnetAddress& destination, std::uint16_t id,
                                  std::uint8_t dataType, const std::wstring& value)
{
    sendSet(source, destination, id, dataType, value);
}

template <class Door>
void NodeServices<Door>::setValue(const LumnetAddress& source, const LumnetAddress& destination, std::uint16_t id,
                                  std::uint8_t dataType, double value)
{
    sendSet(source, destination, id, dataType, value);
}

template <class Door>
void NodeServices<Door>::setValue(const LumnetAddress& source, const LumnetAddress& destination, std::uint16_t id,
                                  std::uint8_t dataType, std::int32_t value)
{
    sendSet(source, destination, id, dataType, value);
}

template class NodeServices<Consumer>;
template class NodeServices<Provider>;

// ---- Consumer ----------------------------------------------------------------

ConsumerImpl::ConsumerImpl(MessageHandler& handler, Nodes& nodes, const LumnetAddressImpl& own,
                           NetworkThreadMarker& marker)
    : NodeServices(nodes, marker), handler_(handler), own_(own)
{
    stateVariableClassNames();
}

void ConsumerImpl::subscribeAll(const LumnetAddress& address, bool flag)
{
    withNode(address, [this, to = LumnetAddressImpl(address), flag](Node& node) {
        SVSubscribeAll message = makeSubscribeAll(own_, to, flag);
        node.sendViaSession(message);
    });
}

void ConsumerImpl::unsubscribeAll(const LumnetAddress& address)
{
    withNode(address, [this, to = LumnetAddressImpl(address)](Node& node) {
        SVUnSubscribeAll message = makeUnsubscribeAll(own_, to);
        node.sendViaSession(message);
    });
}

void ConsumerImpl::subscribe(const LumnetAddress& address, const std::uint16_t* ids, std::int32_t count,
                             std::uint16_t value)
{
    withNode(address, [this, to = LumnetAddressImpl(address), list = idList(ids, count), value](Node& node) {
        MultiSVSubscribe message = makeSubscribe(own_, to, list, value);
        node.sendViaSession(message);
    });
}

void ConsumerImpl::unsubscribe(const LumnetAddress& address, const std::uint16_t* ids, std::int32_t count)
{
    withNode(address, [this, to = LumnetAddressImpl(address), list = idList(ids, count)](Node& node) {
        MultiSVUnSubscribe message = makeUnsubscribe(own_, to, list);
        node.sendViaSession(message);
    });
}

void ConsumerImpl::locate(const LumnetAddress& address, std::uint16_t value)
{
    withNode(address, [this, to = LumnetAddressImpl(address), value](Node& node) {
        Locate message(own_, to, value, node.serialNumber());
        node.sendViaSession(message);
    });
}

std::int32_t ConsumerImpl::stateVariableClassName(std::uint16_t classId, wchar_t* buffer, std::int32_t bufferSize)
{
    const std::wstring& name = lumnetlibrary::stateVariableClassName(classId);
    if (buffer == nullptr) {
        return static_cast<std::int32_t>(name.size()) + 1;
    }
    if (bufferSize < 1) {
        return 0;
    }
    const std::size_t copied = std::min(name.size(), static_cast<std::size_t>(bufferSize) - 1);
    std::copy_n(name.begin(), copied, buffer);
    buffer[copied] = L'\0';
    return static_cast<std::int32_t>(copied) + 1;
}

void ConsumerImpl::sendSetAddress(const LumnetAddress& address, std::uint16_t newDeviceNumber,
                                  std::function<std::optional<NetworkInfo>(const NetworkInfo&)> info)
{
    withNode(address, [this, newDeviceNumber, info = std::move(info)](Node& node) {
        const auto record = info(node.networkInfo());
        if (!record) {
            return;
        }
        SetAddress message = makeSetAddress(own_, node.address(), node.serialNumber(), newDeviceNumber, *record);
        if (node.connectionOpen()) {
            node.sendViaSession(message);
        } else {
            nodes_.datagrams().sendBytes(message.bytes());
        }
    });
}

void ConsumerImpl::setNetworkConfiguration(const LumnetAddress& address, std::uint16_t newDeviceNumber,
                                           const std::wstring& ipAddress, const std::wstring& subnetMask,
                                           const std::wstring& gateway)
{
    sendSetAddress(address, newDeviceNumber, [ipAddress, subnetMask, gateway](const NetworkInfo& recorded) {
        return manualNetworkInfo(recorded, ipAddress, subnetMask, gateway);
    });
}

void ConsumerImpl::setDhcpConfiguration(const LumnetAddress& address, std::uint16_t newDeviceNumber)
{
    sendSetAddress(address, newDeviceNumber,
                   [](const NetworkInfo&) -> std::optional<NetworkInfo> { return dhcpNetworkInfo(); });
}

std::int32_t ConsumerImpl::nodeAddresses(std::uint16_t* buffer)
{
    const auto numbers = nodes_.nodeDeviceNumbers();
    if (buffer != nullptr) {
        std::copy(numbers.begin(), numbers.end(), buffer);
    }
    return static_cast<std::int32_t>(numbers.size());
}

void ConsumerImpl::getVirtualDeviceList(const LumnetAddress& address)
{
    withNode(address, [this](Node& node) {
        GetVDList message = makeVDListQuery(own_, node.address());
        if (node.connectionOpen()) {
            node.sendViaSession(message);
        } else {
            nodes_.datagrams().sendBytes(message.bytes());
        }
    });
}

void ConsumerImpl::describeVirtualDevice(const LumnetAddress& address)
{
    withNode(address, [this, to = LumnetAddressImpl(address)](Node& node) {
        DescribeVD message = makeDescribeQuery(own_, to);
        node.sendViaSession(message);
    });
}

void ConsumerImpl::getObjectList(const LumnetAddress& address)
{
    withNode(address, [this, to = LumnetAddressImpl(address)](Node& node) {
        GetObjectList message = makeObjectListQuery(own_, to);
        node.sendViaSession(message);
    });
}

void ConsumerImpl::getStateVariableList(const LumnetAddress& address)
{
    withNode(address, [this, to = LumnetAddressImpl(address)](Node& node) {
        GetSVList message = makeSVListQuery(own_, to);
        node.sendViaSession(message);
    });
}

void ConsumerImpl::getDeviceAttributes(const LumnetAddress& address)
{
    withNode(address, [this](Node& node) {
        GetAttributes message = makeDeviceAttributeQuery(own_, node.address());
        if (node.connectionOpen()) {
            node.sendViaSession(message);
        } else {
            nodes_.datagrams().sendBytes(message.bytes());
        }
    });
}

void ConsumerImpl::getStateVariableAttributes(const LumnetAddress& address, const std::uint16_t* ids,
                                              std::int32_t count)
{
    withNode(address, [this, to = LumnetAddressImpl(address), list = idList(ids, count)](Node& node) {
        MultiSVGetAttributes message = makeSVAttributeQuery(own_, to, list);
        node.sendViaSession(message);
    });
}

void ConsumerImpl::getStateVariableAttributes(const LumnetAddress& address, std::uint16_t id)
{
    getStateVariableAttributes(address, &id, 1);
}

void ConsumerImpl::getAttributes(const LumnetAddress& address)
{
    withNode(address, [this, to = LumnetAddressImpl(address)](Node& node) {
        GetAttributes message = makeShortAttributeQuery(own_, to);
        if (node.connectionOpen()) {
            node.sendViaSession(message);
        } else {
            nodes_.datagrams().sendBytes(message.bytes());
        }
    });
}

void ConsumerImpl::getValue(const LumnetAddress& address, std::uint16_t id) { getValues(address, &id, 1); }

void ConsumerImpl::getValues(const LumnetAddress& address, const std::uint16_t* ids, std::int32_t count)
{
    withNode(address, [this, to = LumnetAddressImpl(address), list = idList(ids, count)](Node& node) {
        MultiSVGet message = makeGetValues(own_, to, list);
        node.sendViaSession(message);
    });
}

void ConsumerImpl::nodeIpAddress(const LumnetAddress& address, std::uint32_t* ipAddress)
{
    if (ipAddress == nullptr) {
        return;
    }
    const Node* node = nodes_.findNode(address);
    *ipAddress = node == nullptr ? 0 : node->networkInfo().ipAddress;
}

// ---- Provider ----------------------------------------------------------------

ProviderImpl::ProviderImpl(MessageHandler& handler, Nodes& nodes, const LumnetAddressImpl& own,
                           NetworkThreadMarker& marker)
    : NodeServices(nodes, marker), handler_(handler), own_(own)
{
}

void ProviderImpl::sendVirtualDeviceList(const LumnetAddress& requester, const std::uint8_t* virtualDevices,
                                         const std::uint16_t* classIds, std::int32_t count)
{
    std::vector<std::uint8_t> devices;
    std::vector<std::uint16_t> classes;
    if (virtualDevices != nullptr && classIds != nullptr && count > 0) {
        devices.assign(virtualDevices, virtualDevices + count);
        classes.assign(classIds, classIds + count);
    }
    withNode(requester, [this, devices = std::move(devices), classes = std::move(classes)](Node& node) {
        GetVDListInformation message = makeVDListReply(own_, node.address(), devices, classes);
        node.sendViaSession(message);
    });
}

template <class Value>
void ProviderImpl::sendGetAnswer(const LumnetAddress& source, const LumnetAddress& destination, std::uint16_t id,
                                 std::uint8_t dataType, Value value)
{
    withNode(destination, [from = LumnetAddressImpl(source), id, dataType, value](Node& node) {
        MultiSVGetInformation message = makeGetValuesAnswer(from, node.address(), id, dataType, value);
        node.sendViaSession(message);
    });
}

void ProviderImpl::sendValue(const LumnetAddress& source, const LumnetAddress& destination, std::uint16_t id,
                             std::uint8_t dataType, const std::wstring& value)
{
    sendGetAnswer(source, destination, id, dataType, value);
}

void ProviderImpl::sendValue(const LumnetAddress& source, const LumnetAddress& destination, std::uint16_t id,
                             std::uint8_t dataType, double value)
{
    sendGetAnswer(source, destination, id, dataType, value);
}

void ProviderImpl::sendValue(const LumnetAddress& source, const LumnetAddress& destination, std::uint16_t id,
                             std::uint8_t dataType, std::int32_t value)
{
    sendGetAnswer(source, destination, id, dataType, value);
}

template <class Value>
void ProviderImpl::add(const LumnetAddress& requester, std::uint16_t id, std::uint8_t dataType, Value value,
                       bool accepted)
{
    if (!accepted) {
        return;
    }
    withNode(requester, [id, dataType, value](Node& node) { node.pendingAttributes().add(id, dataType, value); });
}

void ProviderImpl::addAttribute(const LumnetAddress& requester, std::uint16_t id, std::uint8_t dataType,
                                const std::uint8_t* bytes, std::int32_t length)
{
    BLOCK block;
    if (bytes != nullptr && length > 0) {
        block.assign(bytes, bytes + length);
    }
    add(requester, id, dataType, std::move(block), dataType == kTypeBlock);
}

void ProviderImpl::addAttribute(const LumnetAddress& requester, std::uint16_t id, std::uint8_t dataType,
                                const std::wstring& value)
{
    add(requester, id, dataType, value, dataType == kTypeString);
}

void ProviderImpl::addAttribute(const LumnetAddress& requester, std::uint16_t id, std::uint8_t dataType,
                                double value)
{
    add(requester, id, dataType, value, dataType == kTypeFloat || dataType == kTypeDouble);
}

void ProviderImpl::addAttribute(const LumnetAddress& requester, std::uint16_t id, std::uint8_t dataType,
                                std::int32_t value)
{
    add(requester, id, dataType, value,
        dataType <= kTypeUInt32 || dataType == kTypeInt64 || dataType == kTypeUInt64);
}

void ProviderImpl::sendAttributes(const LumnetAddress& source, const LumnetAddress& requester)
{
    withNode(requester, [from = LumnetAddressImpl(source)](Node& node) {
        if (auto reply = node.pendingAttributes().takeReply(from, node.address())) {
            node.sendViaSession(*reply);
        }
    });
}

// ---- Recall, error channel ---------------------------------------------------

void RecallImpl::send(const LumnetAddress& address, std::uint8_t kind, std::uint16_t number)
{
    marker_.run([this, to = LumnetAddressImpl(address), kind, number] {
        socket_.send(makeRecall(own_, to, kind, number).bytes());
    });
}

void RecallImpl::recallVenue(std::uint16_t number)
{
    marker_.run([this, number] { socket_.send(makeVenueRecall(own_, number).bytes()); });
}

ErrorHandlingImpl::ErrorHandlingImpl() { dispatch_.addSink(this); }

ErrorHandlingImpl::~ErrorHandlingImpl() { dispatch_.removeSink(this); }

void ErrorHandlingImpl::onDispatch(const std::wstring& text)
{
    if (ErrorHandlingEventSink* sink = sink_.load()) {
        sink->error(text);
    }
}

}  // namespace lumnetlibrary
