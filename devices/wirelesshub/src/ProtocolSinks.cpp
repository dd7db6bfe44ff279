// What the hub does with the events of the two link libraries: log lines,
// devices entering and leaving the repository, channel values stored with
// the width their event carries, and a report of the channel after each.

#include <array>

#include "ApplicationController.h"

namespace {

// Keeps the low 16 bits and reads them as two's complement: 65526 (0xFFF6) becomes -10, and -10
// stays -10.
std::int32_t low16Signed(std::int64_t v) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(v)); }
// The same 16 bits without a sign: 65526 stays 65526, and 65536 wraps to 0.
std::int32_t low16(std::int64_t v) { return static_cast<std::uint16_t>(v); }
// Low byte with a sign, giving -128 to 127: 244 (0xF4) becomes -12.
std::int32_t low8Signed(std::int64_t v) { return static_cast<std::int8_t>(static_cast<std::uint8_t>(v)); }
// Low byte without a sign, giving 0 to 255: 300 becomes 44.
std::int32_t low8(std::int64_t v) { return static_cast<std::uint8_t>(v); }
// Reinterprets all 32 bits as signed, so 0xFFFFFFFE becomes -2 while values below 0x80000000 keep
// their size.
std::int32_t whole(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }
// Events name channels by their low byte.
int channelOf(std::int64_t channel) { return static_cast<std::uint8_t>(channel); }

// Links a text found in a Shure description to the model name and channel count the hub announces
// for it.
struct ShureModel {
    // Compared by case-sensitive search anywhere in the description. No text in the table is part
    // of another, so the row order matters only for a description that holds two of them.
    const char* contains;
    const char* model;  // null: not supported
    int channels;
};

// The first row whose text the description contains decides.
constexpr std::array<ShureModel, 12> kShureModels = {{
    {"QLXD Single", "QLXD4", 1},
    {"ULXD Quad", "ULXD4Q", 4},
    {"ULXD Dual", "ULXD4D", 2},
    {"ULXD Single", "ULXD4", 1},
    {"Axient Receiver", "AXT400", 2},
    {"PSM1000 Rack Transmitter", nullptr, 0},
    {"Axient Digital Dual Receiver", "AD4D", 2},
    {"Axient Digital Quad Receiver", "AD4Q", 4},
    {"SLXD Single", "SLXD4", 1},
    {"SLXD Dual", "SLXD4D", 2},
    {"SLXD Quad", "SLXD4Q+", 4},
    {"SLXD w/Dante Quad", "SLXD4QDAN+", 4},
}};

}  // namespace

void ProtocolSinkCore::logLine(std::string text)
{
    // A hub without a client is allowed; the event is then dropped.
    if (events_)
        events_->log(std::move(text));
}

void ProtocolSinkCore::tickOnce()
{
    if (events_)
        events_->tick();
}

void ProtocolSinkCore::deviceModelLine(const std::string& deviceKey, const std::string& text)
{
    logLine("APC : DeviceId =" + deviceKey + "  Model = " + text + "\n");
}

void ProtocolSinkCore::deviceTextEvent(const std::string& deviceKey, const std::string& text)
{
    {
        // The inner block ends the lock before the report, which calls the client.
        std::lock_guard guard(controller_->lock());
        service_->setDeviceText(deviceKey, text);
    }
    // A device text belongs to no channel, so the first one stands in for the report.
    controller_->reportChannel(0, deviceKey);
}

void ProtocolSinkCore::storeText(TextSetter setter, const std::string& deviceKey, std::int64_t channel,
                                 const std::string& text)
{
    // Cut once and used for both the store and the report, so both name the same channel: 257
    // becomes 1 in each.
    const int at = channelOf(channel);
    {
        std::lock_guard guard(controller_->lock());
        (service_->*setter)(deviceKey, at, text);
    }
    // Runs even when the setter found no such device or channel, since the setters give no result
    // to test.
    controller_->reportChannel(at, deviceKey);
}

void ProtocolSinkCore::storeNumber(NumberSetter setter, const std::string& deviceKey, std::int64_t channel,
                                   std::int32_t value)
{
    const int at = channelOf(channel);
    {
        // Guards only the store. Another event may change the channel before the report below
        // reads it, in which case the client gets the newer value.
        std::lock_guard guard(controller_->lock());
        (service_->*setter)(deviceKey, at, value);
    }
    controller_->reportChannel(at, deviceKey);
}

void ProtocolSinkCore::property0815Event(const std::string& deviceKey, std::int64_t channel, std::uint32_t value)
{
    const int at = channelOf(channel);
    // Only the low byte counts, so 0x102 is handled as 2.
    const std::uint32_t v = value & 0xFF;
    // Above 3 both fields keep their former values, but the channel is still reported.
    if (v <= 3) {
        std::lock_guard guard(controller_->lock());
        // Bit 0 goes to element 4 and bit 1 to element 5: 2 gives 0 and 1, 3 gives 1 and 1. Both
        // are set under one lock, so no reader holding it sees half of the pair.
        service_->setMeterElement4(deviceKey, at, std::int32_t(v & 1));
        service_->setMeterElement5(deviceKey, at, std::int32_t((v >> 1) & 1));
    }
    controller_->reportChannel(at, deviceKey);
}

void ProtocolSinkCore::reportOnly(const std::string& deviceKey, std::int64_t channel)
{
    controller_->reportChannel(channelOf(channel), deviceKey);
}

// Connecting a Shure device is logged whatever it is, but only a description matching a row with a
// model name goes on to the controller. "ULXD Quad", for instance, is announced as model "ULXD4Q"
// with 4 channels.
void ProtocolSinkCore::shureConnected(const std::string& deviceKey, const std::string& description)
{
    const ShureModel* found = nullptr;
    for (const ShureModel& row : kShureModels)
        if (description.find(row.contains) != std::string::npos) {
            found = &row;
            break;
        }
    logLine("APC : Id = '" + deviceKey + "'   '" + description + "' connected !\n");
    // No matching row and a row with a null model end alike: the device is logged but not added.
    // Its later events find no record, so their setters do nothing.
    if (found && found->model)
        controller_->deviceAdded(found->channels, deviceKey, description, "SHURE", found->model, "");
}

void ProtocolSinkCore::sennheiserConnected(const std::string& deviceKey, const std::string& serviceName,
                                           const std::string& address)
{
    // The service type and domain that end an mDNS service name; what stands before them is the
    // instance name.
    constexpr const char* kSuffix = "._ssc._udp.local";
    const bool supported = serviceName.find("EM6000") != std::string::npos;
    // Stays "Unknown" when a supported service name lacks the suffix.
    std::string name = "Unknown";
    if (supported) {
        // Searches from the end, so an instance name that itself contains the suffix is cut at the
        // last one. "EM6000-A._ssc._udp.local" gives "EM6000-A".
        const auto at = serviceName.rfind(kSuffix);
        if (at != std::string::npos)
            name = serviceName.substr(0, at);
    }
    logLine("APC : Id = '" + deviceKey + "'   '" + serviceName + "' connected !\n");
    // Leaves after the log line, so an unsupported device is still visible in the log.
    if (!supported)
        return;
    // The repository keeps the name as the description; the client hears the service name.
    {
        std::lock_guard guard(controller_->lock());
        // Always two channels, numbered 0 and 1 and first named "RX1" and "RX2"; a channelName
        // event can replace those names later.
        service_->addDevice(2, deviceKey, name, "SENNHEISER", address);
    }
    // Called after the guard's block has ended, so the client may call back into the hub or take
    // its time without holding up other events. The count must match the one stored above.
    if (events_)
        events_->deviceAdded(deviceKey, serviceName, "SENNHEISER", name, address, 2);
}

void ProtocolSinkCore::removed(const std::string& deviceKey, const std::string& second, const char* what)
{
    // The line is sent before the removal, so the client reads the reason before the device goes.
    logLine("APC : Id = '" + deviceKey + "'   '" + second + "' " + what + " !\n");
    controller_->deviceRemoved(deviceKey);
}

// --- Shure: the link's slots, in its order ---

void ShureProtocolMessageSink::onLog(std::string text) { logLine(std::move(text)); }
// What the link calls the model is searched as a description; the model name the client gets comes
// from the table.
void ShureProtocolMessageSink::onDeviceConnected(std::string cid, std::string model) { shureConnected(cid, model); }
void ShureProtocolMessageSink::onDeviceDisconnected(std::string cid, std::string model)
{
    removed(cid, model, "disconnected");
}
void ShureProtocolMessageSink::onDeviceRefused(std::string cid, std::string model) { removed(cid, model, "refused"); }
void ShureProtocolMessageSink::onTick() { tickOnce(); }
void ShureProtocolMessageSink::onDeviceText1000000(std::string cid, std::string text) { deviceModelLine(cid, text); }
void ShureProtocolMessageSink::onDeviceText1000012(std::string cid, std::string text) { deviceTextEvent(cid, text); }
void ShureProtocolMessageSink::onDeviceTextReserved(std::string cid, std::string text) { deviceTextEvent(cid, text); }
void ShureProtocolMessageSink::onChannelText2000001(std::string cid, std::uint8_t channel, std::string text)
{
    // Replaces the "CH-" name given when the device was added.
    storeText(&RepositoryService::setName, cid, channel, text);
}
void ShureProtocolMessageSink::onChannelByte2000102(std::string cid, std::uint8_t channel, std::uint8_t value)
{
    // Read as signed: a byte of 0xF4 is stored as -12, not 244.
    storeNumber(&RepositoryService::setOutputLevel, cid, channel, low8Signed(value));
}
void ShureProtocolMessageSink::onChannelByte2000104(std::string cid, std::uint8_t channel, std::uint8_t value)
{
    // Read as unsigned, so 0xF4 stays 244.
    storeNumber(&RepositoryService::setChannelValue, cid, channel, low8(value));
}
void ShureProtocolMessageSink::onChannelLong2000114(std::string cid, std::uint8_t channel, std::uint32_t value)
{
    // The field is signed 32-bit, so values from 0x80000000 up are stored as negative numbers.
    storeNumber(&RepositoryService::setMeterElement7Value, cid, channel, whole(value));
}
void ShureProtocolMessageSink::onChannelLong2000118(std::string cid, std::uint8_t channel, std::uint32_t)
{
    // The value has no field in the record, so its parameter is left unnamed.
    reportOnly(cid, channel);
}
void ShureProtocolMessageSink::onChannelLong200011A(std::string cid, std::uint8_t channel, std::uint32_t)
{
    reportOnly(cid, channel);
}
void ShureProtocolMessageSink::onChannelByte2000120(std::string cid, std::uint8_t channel, std::uint8_t)
{
    reportOnly(cid, channel);
}
void ShureProtocolMessageSink::onChannelByte2000610(std::string cid, std::uint8_t channel, std::uint8_t value)
{
    // The Sennheiser slot for this field also reads a signed byte, so both stay within -128 to
    // 127.
    storeNumber(&RepositoryService::setProperty0610, cid, channel, low8Signed(value));
}
void ShureProtocolMessageSink::onChannelValueReserved(std::string cid, std::uint8_t channel, std::uint32_t)
{
    reportOnly(cid, channel);
}
void ShureProtocolMessageSink::onChannelByte2000613(std::string cid, std::uint8_t channel, std::uint8_t)
{
    reportOnly(cid, channel);
}
void ShureProtocolMessageSink::onChannelText2000802(std::string cid, std::uint8_t channel, std::string text)
{
    storeText(&RepositoryService::setChannelText, cid, channel, text);
}
void ShureProtocolMessageSink::onChannelLong2000804(std::string cid, std::uint8_t channel, std::uint32_t value)
{
    // Same conversion as for element 7: the bits are kept and the sign comes from the top one.
    storeNumber(&RepositoryService::setCarrier, cid, channel, whole(value));
}
void ShureProtocolMessageSink::onChannelByte200080E(std::string cid, std::uint8_t channel, std::uint8_t value)
{
    storeNumber(&RepositoryService::setProperty080E, cid, channel, low8(value));
}
void ShureProtocolMessageSink::onChannelWord2000810(std::string cid, std::uint8_t channel, std::uint16_t)
{
    reportOnly(cid, channel);
}
void ShureProtocolMessageSink::onChannelWord2000812(std::string cid, std::uint8_t channel, std::uint16_t value)
{
    // The word is unsigned on arrival but the level is signed: 0xFFF6 is stored as -10.
    storeNumber(&RepositoryService::setMeterElement0Level, cid, channel, low16Signed(value));
}
void ShureProtocolMessageSink::onChannelWord2000813(std::string cid, std::uint8_t channel, std::uint16_t value)
{
    storeNumber(&RepositoryService::setMeterElement2Level, cid, channel, low16Signed(value));
}
void ShureProtocolMessageSink::onChannelByte2000815(std::string cid, std::uint8_t channel, std::uint8_t value)
{
    // Goes to the splitting handler instead of a plain store, because the byte carries two fields.
    property0815Event(cid, channel, value);
}
void ShureProtocolMessageSink::onChannelByte2001100(std::string cid, std::uint8_t channel, std::uint8_t value)
{
    storeNumber(&RepositoryService::setBatteryBars, cid, channel, low8(value));
}
void ShureProtocolMessageSink::onChannelWord200110A(std::string cid, std::uint8_t channel, std::uint16_t value)
{
    // Unsigned, so the whole range up to 65535 is kept and no value turns negative.
    storeNumber(&RepositoryService::setBatteryMinutes, cid, channel, low16(value));
}
void ShureProtocolMessageSink::onChannelByte200081B(std::string cid, std::uint8_t channel, std::uint8_t value)
{
    storeNumber(&RepositoryService::setMeterElement6, cid, channel, low8(value));
}

// --- Sennheiser ---

void SennheiserProtocolMessageSink::log(std::string text) { logLine(std::move(text)); }
void SennheiserProtocolMessageSink::deviceConnected(std::string key, std::string serviceName, std::string address)
{
    sennheiserConnected(key, serviceName, address);
}
void SennheiserProtocolMessageSink::deviceDisconnected(std::string key, std::string serviceName, std::string)
{
    // The address is not needed, since the key alone finds the device.
    removed(key, serviceName, "disconnected");
}
void SennheiserProtocolMessageSink::tick() { tickOnce(); }
void SennheiserProtocolMessageSink::deviceModel(std::string key, std::string text) { deviceModelLine(key, text); }
void SennheiserProtocolMessageSink::deviceText1(std::string key, std::string text) { deviceTextEvent(key, text); }
void SennheiserProtocolMessageSink::deviceText2(std::string key, std::string text) { deviceTextEvent(key, text); }
void SennheiserProtocolMessageSink::channelName(std::string key, std::uint32_t rx, std::string text)
{
    storeText(&RepositoryService::setName, key, rx, text);
}
void SennheiserProtocolMessageSink::outputLevel(std::string key, std::uint32_t output, std::int32_t level)
{
    // Cut to a signed byte to match the Shure slot: -12 stays -12, but 200 would be stored as -56.
    storeNumber(&RepositoryService::setOutputLevel, key, output, low8Signed(level));
}
void SennheiserProtocolMessageSink::gain(std::string key, std::uint32_t rx, std::int32_t value)
{
    // Kept within -32768 to 32767; 40000 would be stored as -25536. The Shure sink never sets this
    // field, so it stays 0 for those devices.
    storeNumber(&RepositoryService::setGain, key, rx, low16Signed(value));
}
void SennheiserProtocolMessageSink::meterElement7Value(std::string key, std::uint32_t rx, std::int32_t value)
{
    // Already signed 32-bit, so it is stored without a conversion, as is the carrier below.
    storeNumber(&RepositoryService::setMeterElement7Value, key, rx, value);
}
void SennheiserProtocolMessageSink::property0118(std::string key, std::uint32_t rx, std::uint32_t) { reportOnly(key, rx); }
void SennheiserProtocolMessageSink::property011A(std::string key, std::uint32_t rx, std::uint32_t) { reportOnly(key, rx); }
void SennheiserProtocolMessageSink::property0120(std::string key, std::uint32_t rx, std::uint32_t) { reportOnly(key, rx); }
void SennheiserProtocolMessageSink::property0610(std::string key, std::uint32_t rx, std::int32_t value)
{
    storeNumber(&RepositoryService::setProperty0610, key, rx, low8Signed(value));
}
void SennheiserProtocolMessageSink::channelSpare1(std::string key, std::uint32_t rx, std::uint32_t) { reportOnly(key, rx); }
void SennheiserProtocolMessageSink::mode(std::string key, std::uint32_t rx, std::uint32_t) { reportOnly(key, rx); }
void SennheiserProtocolMessageSink::channelText(std::string key, std::uint32_t rx, std::string text)
{
    storeText(&RepositoryService::setChannelText, key, rx, text);
}
void SennheiserProtocolMessageSink::carrier(std::string key, std::uint32_t rx, std::int32_t value)
{
    storeNumber(&RepositoryService::setCarrier, key, rx, value);
}
void SennheiserProtocolMessageSink::property080E(std::string key, std::uint32_t rx, std::uint32_t value)
{
    // Only the low byte of the 32-bit value is kept, so 256 is stored as 0.
    storeNumber(&RepositoryService::setProperty080E, key, rx, low8(value));
}
void SennheiserProtocolMessageSink::property0810(std::string key, std::uint32_t rx, std::uint32_t) { reportOnly(key, rx); }
void SennheiserProtocolMessageSink::meterElement0Level(std::string key, std::uint32_t rx, std::int32_t value)
{
    // The same signed 16-bit range as in the Shure slot, so the client can read the field alike
    // for both makers.
    storeNumber(&RepositoryService::setMeterElement0Level, key, rx, low16Signed(value));
}
void SennheiserProtocolMessageSink::meterElement2Level(std::string key, std::uint32_t rx, std::int32_t value)
{
    storeNumber(&RepositoryService::setMeterElement2Level, key, rx, low16Signed(value));
}
void SennheiserProtocolMessageSink::batteryBars(std::string key, std::uint32_t rx, std::uint32_t bars)
{
    storeNumber(&RepositoryService::setBatteryBars, key, rx, low8(bars));
}
void SennheiserProtocolMessageSink::batteryMinutes(std::string key, std::uint32_t rx, std::uint32_t minutes)
{
    // Values above 65535 wrap: 65536 is stored as 0.
    storeNumber(&RepositoryService::setBatteryMinutes, key, rx, low16(minutes));
}
void SennheiserProtocolMessageSink::batteryPercentText(std::string key, std::uint32_t rx, std::string text)
{
    // Overwrites the "-" a new channel starts with. The Shure sink has no such event, so its
    // channels keep that mark.
    storeText(&RepositoryService::setBatteryPercentText, key, rx, text);
}
void SennheiserProtocolMessageSink::batteryTimeText(std::string key, std::uint32_t rx, std::string text)
{
    // Likewise replaces the starting "-:--".
    storeText(&RepositoryService::setBatteryTimeText, key, rx, text);
}
void SennheiserProtocolMessageSink::meterElement1(std::string key, std::uint32_t rx, std::uint32_t value)
{
    storeNumber(&RepositoryService::setMeterElement1, key, rx, low8(value));
}
void SennheiserProtocolMessageSink::meterElement3(std::string key, std::uint32_t rx, std::uint32_t value)
{
    storeNumber(&RepositoryService::setMeterElement3, key, rx, low8(value));
}
void SennheiserProtocolMessageSink::meterElement4(std::string key, std::uint32_t rx, std::uint32_t value)
{
    // Stores the low byte as it is, so this field can hold more than the 0 or 1 that the Shure
    // handler writes.
    storeNumber(&RepositoryService::setMeterElement4, key, rx, low8(value));
}
void SennheiserProtocolMessageSink::meterElement5(std::string key, std::uint32_t rx, std::uint32_t value)
{
    storeNumber(&RepositoryService::setMeterElement5, key, rx, low8(value));
}
void SennheiserProtocolMessageSink::meterElement6(std::string key, std::uint32_t rx, std::uint32_t value)
{
    storeNumber(&RepositoryService::setMeterElement6, key, rx, low8(value));
}
void SennheiserProtocolMessageSink::meterElement7Level(std::string key, std::uint32_t rx, std::int32_t value)
{
    // A field of its own, apart from meterElement7Value, and only this sink fills it.
    storeNumber(&RepositoryService::setMeterElement7Level, key, rx, low16Signed(value));
}
void SennheiserProtocolMessageSink::meterElement8(std::string key, std::uint32_t rx, std::uint32_t value)
{
    storeNumber(&RepositoryService::setMeterElement8, key, rx, low8(value));
}
void SennheiserProtocolMessageSink::activeWarnings(std::string key, std::uint32_t rx, std::string text)
{
    // The text replaces the former one whole; nothing is added to it.
    storeText(&RepositoryService::setActiveWarnings, key, rx, text);
}
void SennheiserProtocolMessageSink::channelValue(std::string key, std::uint32_t rx, std::uint32_t value)
{
    // Shares its field with the Shure byte slot 2000104, which is also read as unsigned.
    storeNumber(&RepositoryService::setChannelValue, key, rx, low8(value));
}
void SennheiserProtocolMessageSink::channelSpare2(std::string key, std::uint32_t rx, std::uint32_t) { reportOnly(key, rx); }
