#pragma once

// Simulated surface bays behind the surface USB driver interface. Each bay
// has a description text ("... address 07 ... revision 01.02.03 ..." with its
// kind word), takes LED reports, commands and download blocks and records
// them, and hands out the input and service reports a test queues.
//
// Firmware: command 1 (set boot mode) clears a bay's firmware; the bay then
// waits for firmware (its service report begins with two zero bytes) and a
// Ke1 main bay asks for it with a download request. A complete download (the
// blocks 0 to N/256, in this order; a block out of turn starts it over) gives
// the bay the version of the blocks: a fader or
// control bay's third revision number, a main bay's status version (with a
// status report queued). Command 9 queues a status report.
//
// Threads: every operation may be called from any thread.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/event.h"
#include "platform/surface_usb.h"

namespace surfacesim {

struct BayRecord {
  std::vector<std::vector<std::uint8_t>> outputReports;
  std::vector<std::vector<std::uint8_t>> commands;
  std::vector<std::vector<std::uint8_t>> blocks;
  // Every output image (meters, LEDs, faders, display and settings blocks)
  // taken, with its control code, in arrival order.
  std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> images;
};

class SimulatedSurface : public plat::surfaceusb::Driver {
 public:
  SimulatedSurface();
  ~SimulatedSurface() override;

  // A bay at the device index with its description; a Ke1 main bay
  // ("Ke1 main bay" in the text) starts with the status version.
  void addBay(int index, const std::wstring& description, std::int32_t statusVersion = 0);
  // A bay with the kind word, address and revision "MM.SS.TT".
  static std::wstring description(const std::wstring& kind, int address, int major, int second, int third);
  // Makes the device of the index fail every call (the bay has gone).
  void removeBay(int index);

  void queueInputReport(int index, std::vector<std::uint8_t> report);
  void queueServiceReport(int index, std::vector<std::uint8_t> report);
  // A command of the index fails with this errno value from now on (0: works).
  void failCommands(int index, int error);
  // Every output image of the index (meters, LEDs, faders, blocks) fails with
  // this errno value from now on; ETIMEDOUT plays a send left pending past its
  // time limit (0: works).
  void failSends(int index, int error);
  // The next input report reads of the index fail with this errno value (0: work).
  void failReads(int index, int error);
  // The descriptor of the index is not answered within any time limit.
  void holdDescription(int index, bool hold);
  // Called on the sending thread for every output image taken by a device
  // opened after this call (null: none).
  using ImageListener = std::function<void(int index, std::uint32_t code, const std::vector<std::uint8_t>& image)>;
  void setImageListener(ImageListener listener);

  // Waits until every service report queued for the bay has been taken and
  // its reader has come back for the next one, so the reports were handled
  // in full; false after the time (ms) or without a reader.
  bool waitForServiceReader(int index, std::uint32_t timeoutMs) const;

  BayRecord record(int index) const;
  std::wstring bayDescription(int index) const;
  std::int32_t statusVersion(int index) const;
  bool awaitsFirmware(int index) const;

  std::unique_ptr<plat::surfaceusb::Device> open(int index) override;

 private:
  struct Bay;
  friend class SimulatedDevice;
  std::shared_ptr<Bay> bay(int index) const;

  mutable std::mutex lock_;
  std::map<int, std::shared_ptr<Bay>> bays_;
  std::shared_ptr<ImageListener> listener_;
};

}  // namespace surfacesim
