#pragma once

// The library SennheiserLink: finds EM 6000 receivers on one network adapter
// by mDNS and keeps their values flowing over Sennheiser Sound Control (JSON
// texts in UDP datagrams). Its one export, GetSennheiserLinkLibrary, hands
// out a reference-counted singleton; the user passes its event sink with the
// first call. Loaded by WirelessHub only.
//
// Texts are narrow strings passed by value. No operation reports an error:
// problems go to the developer trace.

#include <cstdint>
#include <string>

#define SENNHEISER_LINK_EXPORT __attribute__((visibility("default")))

// What the library tells its user. Called from the library's own threads
// while the link runs (the event pump: connected and disconnected; the
// discovery thread: tick; the reader thread: every per-channel value) and
// from the thread calling stop (log). The sink does its own locking; the
// library holds none of its locks while it calls. Index arguments: receiver
// 0 is "rx1", 1 "rx2"; output 0 is "out1", 1 "out2". Operations marked
// "(not called)" are part of the shared sink but never used by this library.
class SENNHEISER_LINK_EXPORT ISennheiserLinkEvents {
 public:
  virtual void log(std::string text) = 0;
  // address: the device's IPv4 address, a colon and its SSC port.
  virtual void deviceConnected(std::string deviceKey, std::string serviceName, std::string address) = 0;
  virtual void deviceDisconnected(std::string deviceKey, std::string serviceName, std::string address) = 0;
  // Once per discovery cycle.
  virtual void tick() = 0;
  virtual void deviceModel(std::string deviceKey, std::string text) = 0;  // (not called)
  virtual void deviceText1(std::string deviceKey, std::string text) = 0;  // (not called)
  virtual void deviceText2(std::string deviceKey, std::string text) = 0;  // (not called)
  virtual void channelName(std::string deviceKey, std::uint32_t receiver, std::string text) = 0;
  virtual void outputLevel(std::string deviceKey, std::uint32_t output, std::int32_t level) = 0;
  virtual void gain(std::string deviceKey, std::uint32_t receiver, std::int32_t value) = 0;
  virtual void meterElement7Value(std::string deviceKey, std::uint32_t receiver, std::int32_t value) = 0;
  virtual void property0118(std::string deviceKey, std::uint32_t receiver, std::uint32_t value) = 0;  // (not called)
  virtual void property011A(std::string deviceKey, std::uint32_t receiver, std::uint32_t value) = 0;  // (not called)
  virtual void property0120(std::string deviceKey, std::uint32_t receiver, std::uint32_t value) = 0;  // (not called)
  virtual void property0610(std::string deviceKey, std::uint32_t receiver, std::int32_t value) = 0;   // (not called)
  virtual void channelSpare1(std::string deviceKey, std::uint32_t receiver, std::uint32_t value) = 0;  // (not called)
  virtual void mode(std::string deviceKey, std::uint32_t receiver, std::uint32_t value) = 0;           // (not called)
  virtual void channelText(std::string deviceKey, std::uint32_t receiver, std::string text) = 0;      // (not called)
  virtual void carrier(std::string deviceKey, std::uint32_t receiver, std::int32_t value) = 0;
  virtual void property080E(std::string deviceKey, std::uint32_t receiver, std::uint32_t value) = 0;  // (not called)
  virtual void property0810(std::string deviceKey, std::uint32_t receiver, std::uint32_t value) = 0;  // (not called)
  virtual void meterElement0Level(std::string deviceKey, std::uint32_t receiver, std::int32_t value) = 0;
  virtual void meterElement2Level(std::string deviceKey, std::uint32_t receiver, std::int32_t value) = 0;
  // Battery bars 0 to 5.
  virtual void batteryBars(std::string deviceKey, std::uint32_t receiver, std::uint32_t bars) = 0;
  // Minutes left; 65535 when the device shows no time.
  virtual void batteryMinutes(std::string deviceKey, std::uint32_t receiver, std::uint32_t minutes) = 0;
  // "70%", or "-".
  virtual void batteryPercentText(std::string deviceKey, std::uint32_t receiver, std::string text) = 0;
  // "3:20" as the device wrote it, or "-:--".
  virtual void batteryTimeText(std::string deviceKey, std::uint32_t receiver, std::string text) = 0;
  virtual void meterElement1(std::string deviceKey, std::uint32_t receiver, std::uint32_t value) = 0;
  virtual void meterElement3(std::string deviceKey, std::uint32_t receiver, std::uint32_t value) = 0;
  virtual void meterElement4(std::string deviceKey, std::uint32_t receiver, std::uint32_t value) = 0;
  virtual void meterElement5(std::string deviceKey, std::uint32_t receiver, std::uint32_t value) = 0;
  virtual void meterElement6(std::string deviceKey, std::uint32_t receiver, std::uint32_t value) = 0;
  virtual void meterElement7Level(std::string deviceKey, std::uint32_t receiver, std::int32_t value) = 0;
  virtual void meterElement8(std::string deviceKey, std::uint32_t receiver, std::uint32_t value) = 0;
  virtual void activeWarnings(std::string deviceKey, std::uint32_t receiver, std::string text) = 0;
  virtual ~ISennheiserLinkEvents() = default;
  virtual void channelValue(std::string deviceKey, std::uint32_t receiver, std::uint32_t value) = 0;   // (not called)
  virtual void channelSpare2(std::string deviceKey, std::uint32_t receiver, std::uint32_t value) = 0;  // (not called)
};

namespace sennheiserlinklibrary {

// The library object, called from one user thread at a time.
class SENNHEISER_LINK_EXPORT SennheiserLinkLibrary {
 public:
  // Opens discovery on the Linux interface of that name (its first IPv4
  // address) and starts the threads. A second start without stop does
  // nothing; a failed start (no such interface, no IPv4 address) also needs
  // a stop before the next attempt.
  virtual void start(std::string adapterName) = 0;
  // Ends and joins the threads; the sink's log hears two lines. No sink
  // call follows until the next start.
  virtual void stop() = 0;
  virtual bool isStarted() = 0;
  // Drops one reference; the last one stops the link and deletes the object.
  virtual void release() = 0;
  virtual void reserved(std::uint32_t value) = 0;
  // Output 0 is "out1", any other "out2". A key never discovered sends nothing.
  virtual void setOutputLevel(std::string deviceKey, std::uint32_t output, std::int32_t level) = 0;
  // Receiver 0 is "rx1", any other "rx2". A key never discovered sends nothing.
  virtual void identify(std::string deviceKey, std::uint32_t receiver) = 0;
  virtual ~SennheiserLinkLibrary() = default;
};

}  // namespace sennheiserlinklibrary

// Stores the singleton in *out (made on the first call with events as its
// sink; later calls add a reference and ignore their events argument).
extern "C" SENNHEISER_LINK_EXPORT void GetSennheiserLinkLibrary(sennheiserlinklibrary::SennheiserLinkLibrary** out,
                                                                 ISennheiserLinkEvents* events);
using GetSennheiserLinkLibraryFunction = void (*)(sennheiserlinklibrary::SennheiserLinkLibrary**,
                                                  ISennheiserLinkEvents*);
