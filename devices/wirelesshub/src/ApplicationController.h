/*
 * An event runs from a sink's slot into a shared handler in the common base, which changes the
 * repository through its service and then asks the controller to report the channel, so the client
 * hears of a value after it is stored. The two sinks differ in the slot names and value types
 * their libraries dictate, while the work sits in one place. A sink has to be bound before its
 * library can deliver device or value events, because the handlers use the service and controller
 * pointers unchecked. Each library has its own binding pointer and started flag, so one half can
 * be present without the other.
 */
#pragma once

// The hub's controller: loads the two link libraries from its own folder,
// hands each its event sink, keeps every receiver they announce in the
// repository and tells the client about devices, channel values and log
// lines. The sinks run on the link libraries' threads; the repository is
// guarded by the controller's lock, which is never held while a link
// library or the client is called.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "DeviceRepository.h"
#include "platform/library.h"
#include "sennheiserlink/SennheiserLink.h"
#include "shurelink/ShureLink.h"
#include "wirelesshub/WirelessHub.h"

class ApplicationController;

// What both sinks do with an event; one body per operation.
class ProtocolSinkCore {
public:
    // Stores three borrowed pointers without taking a lock, so it has to run before a link thread
    // can deliver an event, and the three objects must outlive the last event. Only the event
    // interface may be null.
    void bind(IWirelessHubEvents* events, RepositoryService* service, ApplicationController* controller)
    {
        events_ = events;
        service_ = service;
        controller_ = controller;
    }

protected:
    using TextSetter = void (RepositoryService::*)(std::string, int, std::string);
    using NumberSetter = void (RepositoryService::*)(std::string, int, std::int32_t);

    // Takes the text by value so it can be moved on to the client; with no client the line is
    // dropped.
    void logLine(std::string text);
    void tickOnce();
    void deviceModelLine(const std::string& deviceKey, const std::string& text);
    // The repository keeps no device texts, so the effect a client can see is a fresh report of
    // channel 0.
    void deviceTextEvent(const std::string& deviceKey, const std::string& text);
    // The setter is a pointer to a member of the service. Its type takes strings by value, as the
    // service's setters do, so the repository's own setters, which take references, do not fit
    // here.
    void storeText(TextSetter setter, const std::string& deviceKey, std::int64_t channel, const std::string& text);
    // Stores the number exactly as given; the slot must already have cut it to its width and
    // chosen its sign.
    void storeNumber(NumberSetter setter, const std::string& deviceKey, std::int64_t channel, std::int32_t value);
    // One value feeds two fields of the record, meter elements 4 and 5.
    void property0815Event(const std::string& deviceKey, std::int64_t channel, std::uint32_t value);
    // For slots whose value has no field in the record: the value is ignored, but the client still
    // gets the channel's stored values again.
    void reportOnly(const std::string& deviceKey, std::int64_t channel);
    void shureConnected(const std::string& deviceKey, const std::string& description);
    void sennheiserConnected(const std::string& deviceKey, const std::string& serviceName, const std::string& address);
    // The last argument is the word put into the log line, such as "refused"; it does not change
    // how the device is removed.
    void removed(const std::string& deviceKey, const std::string& second, const char* what);

    // May stay null; the handlers test it before each use. The two pointers below are used without
    // a test.
    IWirelessHubEvents* events_ = nullptr;
    RepositoryService* service_ = nullptr;
    ApplicationController* controller_ = nullptr;
};

// The Shure link's sink: its slots, under the names of that library.
class ShureProtocolMessageSink final : public shurelink::IShureLinkEvents, public ProtocolSinkCore {
public:
    void onLog(std::string text) override;
    void onDeviceConnected(std::string cid, std::string model) override;
    void onDeviceDisconnected(std::string cid, std::string model) override;
    // Treated like a disconnect. Removing a key the repository does not hold changes nothing
    // there.
    void onDeviceRefused(std::string cid, std::string model) override;
    void onTick() override;
    // Ends as a log line: nothing is stored and no channel is reported, unlike the two device
    // texts below.
    void onDeviceText1000000(std::string cid, std::string text) override;
    void onDeviceText1000012(std::string cid, std::string text) override;
    void onDeviceTextReserved(std::string cid, std::string text) override;
    void onChannelText2000001(std::string cid, std::uint8_t channel, std::string text) override;
    // The byte arrives unsigned, and whether it is read as signed is decided in each slot's body,
    // not by this signature.
    void onChannelByte2000102(std::string cid, std::uint8_t channel, std::uint8_t value) override;
    void onChannelByte2000104(std::string cid, std::uint8_t channel, std::uint8_t value) override;
    void onChannelLong2000114(std::string cid, std::uint8_t channel, std::uint32_t value) override;
    void onChannelLong2000118(std::string cid, std::uint8_t channel, std::uint32_t value) override;
    void onChannelLong200011A(std::string cid, std::uint8_t channel, std::uint32_t value) override;
    void onChannelByte2000120(std::string cid, std::uint8_t channel, std::uint8_t value) override;
    void onChannelByte2000610(std::string cid, std::uint8_t channel, std::uint8_t value) override;
    void onChannelValueReserved(std::string cid, std::uint8_t channel, std::uint32_t value) override;
    void onChannelByte2000613(std::string cid, std::uint8_t channel, std::uint8_t value) override;
    void onChannelText2000802(std::string cid, std::uint8_t channel, std::string text) override;
    void onChannelLong2000804(std::string cid, std::uint8_t channel, std::uint32_t value) override;
    void onChannelByte200080E(std::string cid, std::uint8_t channel, std::uint8_t value) override;
    void onChannelWord2000810(std::string cid, std::uint8_t channel, std::uint16_t value) override;
    void onChannelWord2000812(std::string cid, std::uint8_t channel, std::uint16_t value) override;
    void onChannelWord2000813(std::string cid, std::uint8_t channel, std::uint16_t value) override;
    void onChannelByte2000815(std::string cid, std::uint8_t channel, std::uint8_t value) override;
    void onChannelByte2001100(std::string cid, std::uint8_t channel, std::uint8_t value) override;
    void onChannelWord200110A(std::string cid, std::uint8_t channel, std::uint16_t value) override;
    void onChannelByte200081B(std::string cid, std::uint8_t channel, std::uint8_t value) override;
};

// Receiver and output numbers arrive here as 32 bits, but the shared handlers keep only the low
// byte as the channel. Numbers and texts share the Shure sink's storage, so a field means one
// thing to the client whichever library filled it.
class SennheiserProtocolMessageSink final : public ISennheiserLinkEvents, public ProtocolSinkCore {
public:
    void log(std::string text) override;
    void deviceConnected(std::string deviceKey, std::string serviceName, std::string address) override;
    void deviceDisconnected(std::string deviceKey, std::string serviceName, std::string address) override;
    void tick() override;
    void deviceModel(std::string deviceKey, std::string text) override;
    void deviceText1(std::string deviceKey, std::string text) override;
    void deviceText2(std::string deviceKey, std::string text) override;
    void channelName(std::string deviceKey, std::uint32_t receiver, std::string text) override;
    // The output number is used as a channel number, so the level lands in the record of the
    // channel with the same number.
    void outputLevel(std::string deviceKey, std::uint32_t output, std::int32_t level) override;
    void gain(std::string deviceKey, std::uint32_t receiver, std::int32_t value) override;
    // Kept at its full 32 bits and in another field than meterElement7Level, which is cut to a
    // signed 16-bit value; the two do not overwrite each other.
    void meterElement7Value(std::string deviceKey, std::uint32_t receiver, std::int32_t value) override;
    void property0118(std::string deviceKey, std::uint32_t receiver, std::uint32_t value) override;
    void property011A(std::string deviceKey, std::uint32_t receiver, std::uint32_t value) override;
    void property0120(std::string deviceKey, std::uint32_t receiver, std::uint32_t value) override;
    void property0610(std::string deviceKey, std::uint32_t receiver, std::int32_t value) override;
    void channelSpare1(std::string deviceKey, std::uint32_t receiver, std::uint32_t value) override;
    void mode(std::string deviceKey, std::uint32_t receiver, std::uint32_t value) override;
    void channelText(std::string deviceKey, std::uint32_t receiver, std::string text) override;
    void carrier(std::string deviceKey, std::uint32_t receiver, std::int32_t value) override;
    void property080E(std::string deviceKey, std::uint32_t receiver, std::uint32_t value) override;
    void property0810(std::string deviceKey, std::uint32_t receiver, std::uint32_t value) override;
    void meterElement0Level(std::string deviceKey, std::uint32_t receiver, std::int32_t value) override;
    void meterElement2Level(std::string deviceKey, std::uint32_t receiver, std::int32_t value) override;
    void batteryBars(std::string deviceKey, std::uint32_t receiver, std::uint32_t bars) override;
    void batteryMinutes(std::string deviceKey, std::uint32_t receiver, std::uint32_t minutes) override;
    void batteryPercentText(std::string deviceKey, std::uint32_t receiver, std::string text) override;
    void batteryTimeText(std::string deviceKey, std::uint32_t receiver, std::string text) override;
    void meterElement1(std::string deviceKey, std::uint32_t receiver, std::uint32_t value) override;
    void meterElement3(std::string deviceKey, std::uint32_t receiver, std::uint32_t value) override;
    // Elements 4 and 5 come as separate events here, while the Shure sink fills both fields from
    // one byte.
    void meterElement4(std::string deviceKey, std::uint32_t receiver, std::uint32_t value) override;
    void meterElement5(std::string deviceKey, std::uint32_t receiver, std::uint32_t value) override;
    void meterElement6(std::string deviceKey, std::uint32_t receiver, std::uint32_t value) override;
    void meterElement7Level(std::string deviceKey, std::uint32_t receiver, std::int32_t value) override;
    void meterElement8(std::string deviceKey, std::uint32_t receiver, std::uint32_t value) override;
    void activeWarnings(std::string deviceKey, std::uint32_t receiver, std::string text) override;
    void channelValue(std::string deviceKey, std::uint32_t receiver, std::uint32_t value) override;
    void channelSpare2(std::string deviceKey, std::uint32_t receiver, std::uint32_t value) override;
};

// Both members may stay empty, so a default-made value is a complete set of options.
struct HubOptions {
    // The folder holding libShureLink.so and libSennheiserLink.so; the
    // hub library's own folder when empty.
    std::string libraryFolder;
    // The self test's pause; a real wait when empty.
    std::function<void(std::chrono::milliseconds)> wait;
};

// Owns both sinks and both library modules, but only borrows the client interface and the
// repository service. Calls can come from the client and from link threads at once, so anything
// touching the repository needs the lock below.
class ApplicationController {
public:
    // Binds both link libraries; a missing one is named on the developer trace.
    ApplicationController(IWirelessHubEvents* events, RepositoryService* service, HubOptions options = {});
    virtual ~ApplicationController();
    // A bound sink points back at its controller, so the sinks of a copy would go on reporting to
    // the first one. The mutex and the atomics cannot be copied either.
    ApplicationController(const ApplicationController&) = delete;
    ApplicationController& operator=(const ApplicationController&) = delete;

    void start(const std::string& adapterName);
    void stop();
    void identify(const std::string& deviceKey, std::int32_t channel, std::int32_t value);
    void setChannelValue(const std::string& deviceKey, std::int32_t channel, std::int32_t value);
    void setOutputLevel(const std::string& deviceKey, std::int32_t channel, std::int32_t value);

    // Tells the client the channel's values, while at least one link
    // library is started.
    void reportChannel(int channel, const std::string& deviceKey);
    // The Shure sink comes through here with an empty address. The Sennheiser sink stores and
    // announces its devices itself, because it gives the repository and the client different
    // descriptions.
    void deviceAdded(int channelCount, const std::string& deviceKey, const std::string& description,
                     const std::string& manufacturer, const std::string& model, const std::string& address);
    // Both sinks call this for a lost device without holding the lock.
    void deviceRemoved(const std::string& deviceKey);
    // 0: "Unit Test 1", on a repository of its own; others: result -1.
    void runUnitTest(std::int32_t testIndex, std::int32_t& result);

    // Hold this around each use of the repository service and let go before calling reportChannel.
    // It is recursive, so a second lock on the same thread does not block, but one left over from
    // an outer scope would still be held during a client call.
    std::recursive_mutex& lock() { return lock_; }
    // Says that the library is bound, which is not the same as started; the flags below track
    // that.
    bool shureBound() const { return shure_ != nullptr; }
    bool sennheiserBound() const { return sennheiser_ != nullptr; }
    ShureProtocolMessageSink& shureSink() { return shureSink_; }
    SennheiserProtocolMessageSink& sennheiserSink() { return sennheiserSink_; }

private:
    // This and the next two take the service as an argument instead of using the member, so the
    // same steps can work on the self test's own repository.
    void report(RepositoryService& service, int channel, const std::string& deviceKey);
    void addTo(RepositoryService& service, int channelCount, const std::string& deviceKey,
               const std::string& description, const std::string& manufacturer, const std::string& model,
               const std::string& address);
    void removeFrom(RepositoryService& service, const std::string& deviceKey);
    bool unitTest1();

    IWirelessHubEvents* events_;
    RepositoryService* service_;
    HubOptions options_;
    shurelinklibrary::ShureLinkLibrary* shure_ = nullptr;
    sennheiserlinklibrary::SennheiserLinkLibrary* sennheiser_ = nullptr;
    ShureProtocolMessageSink shureSink_;
    SennheiserProtocolMessageSink sennheiserSink_;
    // Atomic, so the flags can be read on any thread without taking the lock.
    std::atomic<bool> shureStarted_{false};
    std::atomic<bool> sennheiserStarted_{false};
    plat::Library shureModule_;
    plat::Library sennheiserModule_;
    // Members are destroyed from the bottom up: this mutex goes first, then the modules, then the
    // sinks. No event may therefore still be running when the destructor's body ends.
    std::recursive_mutex lock_;
};
