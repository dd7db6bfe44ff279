#pragma once

// One surface bay, with or without hardware: its identity parsed from the
// bay's descriptor, its state, its device on the surface USB driver, its
// input tables and lock, and its writers. Owned by the bay manager (Bays).
//
// Threads: identity, tables and writers are fixed before the driver's
// threads start. The device is opened, restarted and closed on the main
// thread while the threads are stopped; "DeskRead" and "DeskServiceIn" read
// it, "DeskWrite" sends. State and failure count are atomics.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "BayTypes.h"
#include "DeskReadElements.h"
#include "DeskWriteElements.h"
#include "MessageThrottle.h"
#include "platform/surface_usb.h"

namespace rizeduzuvu {

// What every bay object reaches: the driver, the time limits, the messages
// and the manager's sinks.
struct BayLinks {
  plat::surfaceusb::Driver& driver;
  const Timing& timing;
  Poster post;
  BayStateSink* states = nullptr;
  EventLogSink* eventLog = nullptr;
  WriteElementEventSink* writes = nullptr;
  // Runs an image change on the writing thread (at once when it does not run).
  std::function<void(std::function<void()>)> onWriter;
};

class SurfaceBay {
 public:
  SurfaceBay(std::wstring product, BayLinks& links);
  ~SurfaceBay();
  SurfaceBay(const SurfaceBay&) = delete;
  SurfaceBay& operator=(const SurfaceBay&) = delete;

  // Identity ----------------------------------------------------------------
  // Reads a descriptor text; false (and nothing but the desk type changed)
  // when it has no "address ", or names none of the three bay words.
  bool parseDescriptor(const std::wstring& text, const std::wstring& product);
  std::wstring revisionText() const;
  bool hasKind(int kind) const;
  bool hasFaderKind() const { return hasKind(kDazedazo) || hasKind(kDazedazoKe1); }

  std::wstring product;
  std::vector<int> kinds;
  std::uint8_t descriptorId = 255;
  std::uint8_t portId = 0;
  std::atomic<int> state{kNotSet};
  std::wstring deskType;
  std::wstring revision;
  std::int32_t protocolNumber = -1;
  bool ke1Main = false;
  bool hasDevice = false;

  // Link --------------------------------------------------------------------
  // Opens the device of the port and reads its descriptor (state connected).
  bool open(int port);
  bool readDescriptor();
  // The port (0 to 15) whose descriptor carries this bay's id; traced unless
  // quiet (the look for a bay that went away, every period).
  bool findPort(int& port, bool quiet = false);
  // Finds the port again and reopens the device; resets the send failures
  // and lets input start again.
  void restart();
  // Whether a bay that went away is there again: its port first, then every
  // port. Does not touch the device in use (any thread).
  bool isBack();
  void closeHandles();
  plat::surfaceusb::Device* device() const { return device_.get(); }

  // Reads one waiting input report and handles it (target: the bay whose
  // tables receive it, null for this one). False when the read was refused:
  // the channel stops until the bay is restarted.
  bool readInput(SurfaceBay* target, plat::Waitable& stop);
  bool readServiceIn(plat::Waitable& stop);
  bool inputActive() const { return inputActive_.load(); }
  // Its device went (a read refused with ENODEV) and has not been restarted.
  bool away() const { return away_.load(); }
  bool serviceInActive() const { return serviceInActive_.load(); }
  // Handles the twenty records of a 60-byte report (others are dropped).
  // A status record posts the messages of the fault flags it sets anew,
  // a few records' worth a second; those held back beyond that are told in
  // one line when the summary period has passed (flushSummaries).
  void handleReport(std::span<const std::uint8_t> report, SurfaceBay* target);
  // Posts the summary of the fault records held back once it is due; when
  // one waits, *due tells when the next is (the reading thread's wait).
  void flushSummaries(std::chrono::steady_clock::time_point now);
  bool summaryWaits(std::chrono::steady_clock::time_point* due) const;
  // Input reports of another length than 60 bytes, dropped so far.
  std::uint64_t droppedReports() const { return droppedReports_.load(); }

  // Sends one image (writing thread); nothing after two failed sends.
  void send(std::uint32_t code, const std::vector<std::uint8_t>& image);
  void sendLedReset();
  unsigned sendFailures() const { return sendFailures_.load(); }

  // Input -------------------------------------------------------------------
  InputTables input;
  InputLock lock;

  // Output ------------------------------------------------------------------
  WriteElementList writeList;
  DeskWriteElementLeds160* leds160 = nullptr;
  DeskWriteElementLeds188* leds188 = nullptr;
  DeskWriteElementLeds256* leds256 = nullptr;
  DeskWriteElementFaders* faders = nullptr;
  DeskWriteElementExtFaders* extFaders = nullptr;
  DeskWriteElementMeters* meters = nullptr;
  DeskWriteElementDisplays* displays = nullptr;

 private:
  void setState(int next, bool tell);
  void sendFailed(const std::wstring& message);
  // A refused read stops its channel (until a restart): the bay fails. A
  // device that has gone (ENODEV) is looked for, and restarted when it
  // comes back; another refusal waits for a resume.
  bool channelRefused(std::atomic<bool>& active, const wchar_t* channel, int error);
  void nudgeMotorFaders(SurfaceBay& target);
  void statusRecord(std::uint16_t value);
  void dropReport(std::size_t length);

  BayLinks& links_;
  std::unique_ptr<plat::surfaceusb::Device> device_;
  std::atomic<unsigned> sendFailures_{0};
  std::atomic<bool> inputActive_{false};
  std::atomic<bool> serviceInActive_{false};
  // The reading thread's: the fault flags the bay reported last, the limit
  // of their messages, the reports dropped and the limit of their traces.
  std::uint16_t faultFlags_ = 0;
  MessageThrottle faultMessages_;
  std::atomic<std::uint64_t> droppedReports_{0};
  MessageThrottle dropTraces_;
  std::atomic<bool> away_{false};
};

// The text of a descriptor buffer: UTF-16 little-endian up to the first NUL,
// at most 100 code units.
std::wstring descriptorText(std::span<const std::uint8_t> buffer);

}  // namespace rizeduzuvu
