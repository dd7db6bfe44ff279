#pragma once

// The Lumnet library's public interface: what a caller reaches through the
// export GetLumnetLibrary. Every operation that sends is copied to the
// library's network thread and returns at once; answers and node events come
// back as calls of the caller's event sinks, on the thread that registered
// each sink, while that thread pumps its messages.

#include <cstdint>
#include <string>

#include "lumnet/Address.h"
#include "platform/api.h"

namespace lumnetlibrary {

// ---- Consumer: controlling remote devices ----------------------------------

// Called on the registering thread. Addresses and pointed-to values live only
// during the call; node-event addresses carry the device number with virtual
// device 0 and object 0.
class ZELK_EXPORT ConsumerEventSink {
public:
    virtual ~ConsumerEventSink() = default;
    virtual void nodeConnectFailed(const LumnetAddress& device) = 0;
    virtual void nodeConnected(const LumnetAddress& device) = 0;
    virtual void nodeDisconnected(const LumnetAddress& device) = 0;
    // An identified node dropped when the network thread ended.
    virtual void nodeRemoved(const LumnetAddress& device) = 0;
    virtual void virtualDeviceListEntry(const LumnetAddress& source, const std::uint8_t* virtualDevice,
                                        const std::uint16_t* classId) = 0;
    virtual void objectListEntry(const LumnetAddress& source, const std::uint32_t* object) = 0;
    virtual void stateVariableListEntry(const LumnetAddress& source, const std::uint16_t* id,
                                        const std::uint16_t* classId) = 0;
    virtual void attribute(const LumnetAddress& source, const std::uint16_t* attributeId, const std::wstring& value) = 0;
    virtual void attribute(const LumnetAddress& source, const std::uint16_t* attributeId, double value) = 0;
    virtual void attribute(const LumnetAddress& source, const std::uint16_t* attributeId, std::int32_t value) = 0;
    virtual void stateVariableAttribute(const LumnetAddress& source, const std::uint16_t* stateVariable,
                                        const std::uint16_t* attributeId, const std::wstring& value) = 0;
    virtual void stateVariableAttribute(const LumnetAddress& source, const std::uint16_t* stateVariable,
                                        const std::uint16_t* attributeId, double value) = 0;
    virtual void stateVariableAttribute(const LumnetAddress& source, const std::uint16_t* stateVariable,
                                        const std::uint16_t* attributeId, std::int32_t value) = 0;
    virtual void value(const LumnetAddress& source, const std::uint16_t* stateVariable, const std::wstring& value) = 0;
    virtual void value(const LumnetAddress& source, const std::uint16_t* stateVariable, double value) = 0;
    virtual void value(const LumnetAddress& source, const std::uint16_t* stateVariable, std::int32_t value) = 0;
};

// Operations on an address whose device number has no node send nothing.
class ZELK_EXPORT Consumer {
public:
    virtual ~Consumer() = default;
    // Registers or removes a sink for the calling thread. Removing one first
    // delivers what is already waiting for that thread.
    virtual void addEventSink(ConsumerEventSink* sink) = 0;
    virtual void removeEventSink(ConsumerEventSink* sink) = 0;
    virtual void subscribeAll(const LumnetAddress& address, bool flag) = 0;
    virtual void unsubscribeAll(const LumnetAddress& address) = 0;
    virtual void subscribe(const LumnetAddress& address, const std::uint16_t* ids, std::int32_t count,
                           std::uint16_t value) = 0;
    virtual void unsubscribe(const LumnetAddress& address, const std::uint16_t* ids, std::int32_t count) = 0;
    virtual void locate(const LumnetAddress& address, std::uint16_t value) = 0;
    // The class name of a state-variable class id ("not found" when unknown).
    // With a null buffer: the name's length + 1. Otherwise copies at most
    // bufferSize - 1 characters and a terminating zero and returns the number
    // copied + 1; a buffer size below 1 writes nothing and gives 0.
    virtual std::int32_t stateVariableClassName(std::uint16_t classId, wchar_t* buffer, std::int32_t bufferSize) = 0;
    virtual const LumnetAddress& localAddress() = 0;
    virtual void setNetworkConfiguration(const LumnetAddress& address, std::uint16_t newDeviceNumber,
                                         const std::wstring& ipAddress, const std::wstring& subnetMask,
                                         const std::wstring& gateway) = 0;
    virtual void setDhcpConfiguration(const LumnetAddress& address, std::uint16_t newDeviceNumber) = 0;
    // The device numbers of all nodes in table order; a null buffer only
    // counts. Read while the node table is quiet (from a sink call).
    virtual std::int32_t nodeAddresses(std::uint16_t* buffer) = 0;
    virtual void getVirtualDeviceList(const LumnetAddress& address) = 0;
    virtual void describeVirtualDevice(const LumnetAddress& address) = 0;
    virtual void getObjectList(const LumnetAddress& address) = 0;
    virtual void getStateVariableList(const LumnetAddress& address) = 0;
    virtual void getDeviceAttributes(const LumnetAddress& address) = 0;
    virtual void getStateVariableAttributes(const LumnetAddress& address, const std::uint16_t* ids,
                                            std::int32_t count) = 0;
    virtual void getStateVariableAttributes(const LumnetAddress& address, std::uint16_t id) = 0;
    virtual void getAttributes(const LumnetAddress& address) = 0;
    virtual void getValue(const LumnetAddress& address, std::uint16_t id) = 0;
    virtual void getValues(const LumnetAddress& address, const std::uint16_t* ids, std::int32_t count) = 0;
    // A data type the value does not fit still sends, with an empty list.
    virtual void setValue(const LumnetAddress& source, const LumnetAddress& destination, std::uint16_t id,
                          std::uint8_t dataType, const std::wstring& value) = 0;
    virtual void setValue(const LumnetAddress& source, const LumnetAddress& destination, std::uint16_t id,
                          std::uint8_t dataType, double value) = 0;
    virtual void setValue(const LumnetAddress& source, const LumnetAddress& destination, std::uint16_t id,
                          std::uint8_t dataType, std::int32_t value) = 0;
    // The node's IP address, first dotted part in the top byte; 0 without a node.
    virtual void nodeIpAddress(const LumnetAddress& address, std::uint32_t* ipAddress) = 0;
    virtual Consumer& consumer() = 0;
};

// ---- Provider: acting as a device ------------------------------------------

class ZELK_EXPORT ProviderEventSink {
public:
    virtual ~ProviderEventSink() = default;
    virtual void subscribeAll(const LumnetAddress& destination, const LumnetAddress& subscriber, bool flag) = 0;
    virtual void unsubscribeAll(const LumnetAddress& destination, const LumnetAddress& subscriber) = 0;
    virtual void locate(const LumnetAddress& destination, std::uint16_t value) = 0;
    virtual void getVirtualDeviceList(const LumnetAddress& requester) = 0;
    virtual void setValue(const LumnetAddress& destination, std::uint16_t id, const std::wstring& value) = 0;
    virtual void setValue(const LumnetAddress& destination, std::uint16_t id, double value) = 0;
    virtual void setValue(const LumnetAddress& destination, std::uint16_t id, std::int32_t value) = 0;
    virtual void getValue(const LumnetAddress& destination, const LumnetAddress& requester, std::uint16_t id) = 0;
    virtual void getAttributes(const LumnetAddress& destination, const LumnetAddress& requester,
                               const std::uint16_t* ids, std::int32_t count) = 0;
};

class ZELK_EXPORT Provider {
public:
    virtual ~Provider() = default;
    virtual void addEventSink(ProviderEventSink* sink) = 0;
    virtual void removeEventSink(ProviderEventSink* sink) = 0;
    virtual void sendVirtualDeviceList(const LumnetAddress& requester, const std::uint8_t* virtualDevices,
                                       const std::uint16_t* classIds, std::int32_t count) = 0;
    virtual void sendValue(const LumnetAddress& source, const LumnetAddress& destination, std::uint16_t id,
                           std::uint8_t dataType, const std::wstring& value) = 0;
    virtual void sendValue(const LumnetAddress& source, const LumnetAddress& destination, std::uint16_t id,
                           std::uint8_t dataType, double value) = 0;
    virtual void sendValue(const LumnetAddress& source, const LumnetAddress& destination, std::uint16_t id,
                           std::uint8_t dataType, std::int32_t value) = 0;
    virtual void setValue(const LumnetAddress& source, const LumnetAddress& destination, std::uint16_t id,
                          std::uint8_t dataType, const std::wstring& value) = 0;
    virtual void setValue(const LumnetAddress& source, const LumnetAddress& destination, std::uint16_t id,
                          std::uint8_t dataType, double value) = 0;
    virtual void setValue(const LumnetAddress& source, const LumnetAddress& destination, std::uint16_t id,
                          std::uint8_t dataType, std::int32_t value) = 0;
    // Collect attributes for one reply to the requester; a data type the
    // value does not fit adds nothing.
    virtual void addAttribute(const LumnetAddress& requester, std::uint16_t id, std::uint8_t dataType,
                              const std::uint8_t* bytes, std::int32_t length) = 0;
    virtual void addAttribute(const LumnetAddress& requester, std::uint16_t id, std::uint8_t dataType,
                              const std::wstring& value) = 0;
    virtual void addAttribute(const LumnetAddress& requester, std::uint16_t id, std::uint8_t dataType,
                              double value) = 0;
    virtual void addAttribute(const LumnetAddress& requester, std::uint16_t id, std::uint8_t dataType,
                              std::int32_t value) = 0;
    // Sends what was collected and empties the list; nothing collected sends nothing.
    virtual void sendAttributes(const LumnetAddress& source, const LumnetAddress& requester) = 0;
    virtual Provider& provider() = 0;
};

// ---- Recall, event log, error channel --------------------------------------

// Each sends one Recall datagram from the library's own address.
class ZELK_EXPORT Recall {
public:
    virtual ~Recall() = default;
    virtual void recallType0(const LumnetAddress& address, std::uint16_t number) = 0;
    virtual void recallType1(const LumnetAddress& address, std::uint16_t number) = 0;
    virtual void recallType2(const LumnetAddress& address, std::uint16_t number) = 0;
    virtual void recallType3(const LumnetAddress& address, std::uint16_t number) = 0;
    virtual void recallType4(const LumnetAddress& address, std::uint16_t number) = 0;
    // Kind 5 to every device.
    virtual void recallVenue(std::uint16_t number) = 0;
};

class ZELK_EXPORT EventLogEventSink {
public:
    virtual ~EventLogEventSink() = default;
    virtual void logEntry(const std::wstring& text) = 0;
};

class ZELK_EXPORT EventLog {
public:
    virtual ~EventLog() = default;
    virtual void addEventSink(EventLogEventSink* sink) = 0;
    virtual void removeEventSink(EventLogEventSink* sink) = 0;
};

class ZELK_EXPORT ErrorHandlingEventSink {
public:
    virtual ~ErrorHandlingEventSink() = default;
    virtual void error(const std::wstring& text) = 0;
};

// Errors reach the thread that created the library; a text reported while no
// sink is set is dropped.
class ZELK_EXPORT ErrorHandling {
public:
    virtual ~ErrorHandling() = default;
    virtual void setEventSink(ErrorHandlingEventSink* sink) = 0;
    virtual void clearEventSink() = 0;
};

// ---- The library ------------------------------------------------------------

class ZELK_EXPORT LumnetLibrary {
public:
    // Starts the network thread on the adapter with the given address texts
    // (dotted IPv4) and returns once it is running or has failed. A second
    // start while running only reports an error text.
    virtual void start(std::uint16_t deviceAddress, bool dhcpEnabled, const std::uint8_t* macAddress,
                       const std::wstring& ipAddress, const std::wstring& subnetMask, const std::wstring& gateway,
                       const std::wstring& serialNumber) = 0;
    // Closes every node with Goodbye and ends the network thread.
    virtual void stop() = 0;
    // True while the network thread runs.
    virtual bool isStarted() = 0;
    // Gives back one reference; the last one destroys the library.
    virtual void release() = 0;
    virtual Recall& recall() = 0;
    virtual EventLog& eventLog() = 0;
    virtual Provider& provider() = 0;
    virtual Consumer& consumer() = 0;
    virtual ErrorHandling& errorHandling() = 0;

protected:
    virtual ~LumnetLibrary() = default;
};

}  // namespace lumnetlibrary

// Creates the library on the first call, takes one reference, stores the
// library through the pointer and returns the same pointer.
extern "C" ZELK_EXPORT lumnetlibrary::LumnetLibrary** GetLumnetLibrary(lumnetlibrary::LumnetLibrary** library);
using GetLumnetLibraryFunction = lumnetlibrary::LumnetLibrary** (*)(lumnetlibrary::LumnetLibrary**);
