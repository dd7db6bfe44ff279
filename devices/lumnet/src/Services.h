#pragma once

// The library's public services: consumer, provider, recall, event log and
// the error channel. Every operation that sends runs on the network thread:
// at once when called there, otherwise copied and posted to it.

#include <atomic>
#include <functional>
#include <thread>

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include "MessageHandler.h"
#include "Nodes.h"
#include "lumnet/LumnetLibrary.h"

namespace lumnetlibrary {

// Tells whether the caller is the network thread and moves work there.
class NetworkThreadMarker {
public:
    explicit NetworkThreadMarker(boost::asio::io_context& io) : io_(io) {}
    // On the network thread.
    void set()
    {
        id_ = std::this_thread::get_id();
        set_ = true;
    }
    void clear() { set_ = false; }
    bool onNetworkThread() const { return set_ && id_ == std::this_thread::get_id(); }
    // Runs the work now on the network thread, else posts it there (it waits
    // in the I/O service while the library is stopped).
    void run(std::function<void()> work)
    {
        if (onNetworkThread()) {
            work();
        } else {
            boost::asio::post(io_, std::move(work));
        }
    }

private:
    boost::asio::io_context& io_;
    std::atomic<std::thread::id> id_{};
    std::atomic<bool> set_{false};
};

// What the consumer and the provider share (Door is either): the addressed
// node found on the network thread, and the setting of another device's
// state variables.
template <class Door>
class NodeServices : public Door {
public:
    void setValue(const LumnetAddress& source, const LumnetAddress& destination, std::uint16_t id,
                  std::uint8_t dataType, const std::wstring& value) override;
    void setValue(const LumnetAddress& source, const LumnetAddress& destination, std::uint16_t id,
                  std::uint8_t dataType, double value) override;
    void setValue(const LumnetAddress& source, const LumnetAddress& destination, std::uint16_t id,
                  std::uint8_t dataType, std::int32_t value) override;

protected:
    NodeServices(Nodes& nodes, NetworkThreadMarker& marker) : nodes_(nodes), marker_(marker) {}

    // Runs the work with the address's node on the network thread; nothing without a node.
    void withNode(const LumnetAddress& address, std::function<void(Node&)> work);
    template <class Value>
    void sendSet(const LumnetAddress& source, const LumnetAddress& destination, std::uint16_t id, std::uint8_t dataType,
                 Value value);

    Nodes& nodes_;
    NetworkThreadMarker& marker_;
};

class ConsumerImpl final : public NodeServices<Consumer> {
public:
    ConsumerImpl(MessageHandler& handler, Nodes& nodes, const LumnetAddressImpl& own, NetworkThreadMarker& marker);

    void addEventSink(ConsumerEventSink* sink) override { handler_.addConsumerSink(sink); }
    void removeEventSink(ConsumerEventSink* sink) override { handler_.removeConsumerSink(sink); }
    void subscribeAll(const LumnetAddress& address, bool flag) override;
    void unsubscribeAll(const LumnetAddress& address) override;
    void subscribe(const LumnetAddress& address, const std::uint16_t* ids, std::int32_t count,
                   std::uint16_t value) override;
    void unsubscribe(const LumnetAddress& address, const std::uint16_t* ids, std::int32_t count) override;
    void locate(const LumnetAddress& address, std::uint16_t value) override;
    std::int32_t stateVariableClassName(std::uint16_t classId, wchar_t* buffer, std::int32_t bufferSize) override;
    const LumnetAddress& localAddress() override { return own_; }
    void setNetworkConfiguration(const LumnetAddress& address, std::uint16_t newDeviceNumber,
                                 const std::wstring& ipAddress, const std::wstring& subnetMask,
                                 const std::wstring& gateway) override;
    void setDhcpConfiguration(const LumnetAddress& address, std::uint16_t newDeviceNumber) override;
    std::int32_t nodeAddresses(std::uint16_t* buffer) override;
    void getVirtualDeviceList(const LumnetAddress& address) override;
    void describeVirtualDevice(const LumnetAddress& address) override;
    void getObjectList(const LumnetAddress& address) override;
    void getStateVariableList(const LumnetAddress& address) override;
    void getDeviceAttributes(const LumnetAddress& address) override;
    void getStateVariableAttributes(const LumnetAddress& address, const std::uint16_t* ids,
                                    std::int32_t count) override;
    void getStateVariableAttributes(const LumnetAddress& address, std::uint16_t id) override;
    void getAttributes(const LumnetAddress& address) override;
    void getValue(const LumnetAddress& address, std::uint16_t id) override;
    void getValues(const LumnetAddress& address, const std::uint16_t* ids, std::int32_t count) override;
    void nodeIpAddress(const LumnetAddress& address, std::uint32_t* ipAddress) override;
    Consumer& consumer() override { return *this; }

private:
    void sendSetAddress(const LumnetAddress& address, std::uint16_t newDeviceNumber,
                        std::function<std::optional<NetworkInfo>(const NetworkInfo&)> info);

    MessageHandler& handler_;
    const LumnetAddressImpl& own_;
};

class ProviderImpl final : public NodeServices<Provider> {
public:
    ProviderImpl(MessageHandler& handler, Nodes& nodes, const LumnetAddressImpl& own, NetworkThreadMarker& marker);

    void addEventSink(ProviderEventSink* sink) override { handler_.addProviderSink(sink); }
    void removeEventSink(ProviderEventSink* sink) override { handler_.removeProviderSink(sink); }
    void sendVirtualDeviceList(const LumnetAddress& requester, const std::uint8_t* virtualDevices,
                               const std::uint16_t* classIds, std::int32_t count) override;
    void sendValue(const LumnetAddress& source, const LumnetAddress& destination, std::uint16_t id,
                   std::uint8_t dataType, const std::wstring& value) override;
    void sendValue(const LumnetAddress& source, const LumnetAddress& destination, std::uint16_t id,
                   std::uint8_t dataType, double value) override;
    void sendValue(const LumnetAddress& source, const LumnetAddress& destination, std::uint16_t id,
                   std::uint8_t dataType, std::int32_t value) override;
    void addAttribute(const LumnetAddress& requester, std::uint16_t id, std::uint8_t dataType,
                      const std::uint8_t* bytes, std::int32_t length) override;
    void addAttribute(const LumnetAddress& requester, std::uint16_t id, std::uint8_t dataType,
                      const std::wstring& value) override;
    void addAttribute(const LumnetAddress& requester, std::uint16_t id, std::uint8_t dataType,
                      double value) override;
    void addAttribute(const LumnetAddress& requester, std::uint16_t id, std::uint8_t dataType,
                      std::int32_t value) override;
    void sendAttributes(const LumnetAddress& source, const LumnetAddress& requester) override;
    Provider& provider() override { return *this; }

private:
    template <class Value>
    void sendGetAnswer(const LumnetAddress& source, const LumnetAddress& destination, std::uint16_t id,
                       std::uint8_t dataType, Value value);
    template <class Value>
    void add(const LumnetAddress& requester, std::uint16_t id, std::uint8_t dataType, Value value, bool accepted);

    MessageHandler& handler_;
    const LumnetAddressImpl& own_;
};

class RecallImpl final : public Recall {
public:
    RecallImpl(DatagramSocket& socket, const LumnetAddressImpl& own, NetworkThreadMarker& marker)
        : socket_(socket), own_(own), marker_(marker)
    {
    }
    void recallType0(const LumnetAddress& address, std::uint16_t number) override { send(address, 0, number); }
    void recallType1(const LumnetAddress& address, std::uint16_t number) override { send(address, 1, number); }
    void recallType2(const LumnetAddress& address, std::uint16_t number) override { send(address, 2, number); }
    void recallType3(const LumnetAddress& address, std::uint16_t number) override { send(address, 3, number); }
    void recallType4(const LumnetAddress& address, std::uint16_t number) override { send(address, 4, number); }
    void recallVenue(std::uint16_t number) override;

private:
    void send(const LumnetAddress& address, std::uint8_t kind, std::uint16_t number);

    DatagramSocket& socket_;
    const LumnetAddressImpl& own_;
    NetworkThreadMarker& marker_;
};

class EventLogImpl final : public EventLog {
public:
    explicit EventLogImpl(MessageHandler& handler) : handler_(handler) {}
    void addEventSink(EventLogEventSink* sink) override { handler_.addEventLogSink(sink); }
    void removeEventSink(EventLogEventSink* sink) override { handler_.removeEventLogSink(sink); }

private:
    MessageHandler& handler_;
};

// Registers itself with its dispatch on the constructing thread, which then
// receives the error texts.
class ErrorHandlingImpl final : public ErrorHandling, public DispatchEventSink {
public:
    ErrorHandlingImpl();
    ~ErrorHandlingImpl() override;
    void setEventSink(ErrorHandlingEventSink* sink) override { sink_ = sink; }
    void clearEventSink() override { sink_ = nullptr; }
    // From any thread.
    void report(const std::wstring& text) { dispatch_.post(text); }
    void onDispatch(const std::wstring& text) override;

private:
    Dispatch dispatch_;
    std::atomic<ErrorHandlingEventSink*> sink_{nullptr};
};

}  // namespace lumnetlibrary
