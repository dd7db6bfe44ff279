#pragma once

// The meters of the USB core link: every answer frame carries one meter block
// per DSP (magic 11, the DSP's firmware version, six more header words, then
// one IEEE single per meter). MeterStatus checks each block against the
// firmware version in "FW DSP<n>", collects the values of a frame in arrival
// order and publishes them as one long array in the core's "MeterValue"; it
// shows the last header of every DSP in "HEAD DSP<n>".
//
// Threads: built on the main thread, where attributeChanged runs too;
// parseMeterBlock, publish and publishSilence run on the link's control
// thread. The recorded mode, enable and firmware values are single atomic
// words; every tree change goes through the asynchronous setters.

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

#include "coredriver/CoreStatus.h"
#include "coredriver/Words.h"
#include "coredriverusb/SpiFrame.h"
#include "zelk/Attribute.h"
#include "zelk/Item.h"

namespace coredriverusb {

class MeterStatus final : public zelk::AttributeEventSink {
 public:
  // The status tree offers "FW DSP1".."FW DSP8" and "HEAD DSP1".."HEAD DSP8".
  static constexpr std::size_t kMaxDsps = 8;
  // parseMeterBlock's result for a block of a DSP number outside 1..DSP count.
  static constexpr std::int32_t kSkipped = -1;

  // Binds "FW DSP<n>" and "HEAD DSP<n>" (status "Core" / "Parameter
  // Communication") for n = 1..DSP count (the table's DSP ranges, at most
  // 8; std::length_error beyond), "FW FPGA", and "Meter Mode" and "Enabled"
  // ("Mirroring" / "Status"), whose values it reads now; adds "MeterTest"
  // (0) to the core root unless it has one. Listens to all of them.
  MeterStatus(const coredriver::StatusLookup& lookup, zelk::GenericItem& coreRoot, zelk::Attribute& meterValue,
              std::span<const coredriver::DspWordRange> ranges);
  ~MeterStatus();
  MeterStatus(const MeterStatus&) = delete;
  MeterStatus& operator=(const MeterStatus&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  // Checks one meter block (the data of a received device block) and appends
  // its values; returns how many, advancing totalMeterIndex by as many. A
  // bad block (write length below 36, wrong magic or firmware, a NaN value,
  // data ending inside the header) gives 0 and discards every value of the
  // frame collected so far. A block whose DSP number is 0 or beyond the DSP
  // count is left out with a trace: kSkipped, the collection untouched.
  std::int32_t parseMeterBlock(const BlockRecord& record, std::span<const std::uint8_t> received,
                               std::int32_t& totalMeterIndex);
  // Hands the collected values to "MeterValue" (unless the meters come from a
  // mirroring peer: "Meter Mode" 1 and "Enabled" 1), then empties the collection.
  void publish();
  // Empties the collection without publishing it.
  void discard() { values_.clear(); }
  // As publish, with as many zeros as the ranges' meters.
  void publishSilence();

  std::int32_t dspCount() const { return dspCount_; }
  // The values collected for the current frame.
  const std::vector<std::uint32_t>& values() const { return values_; }
  std::uint32_t expectedFirmware(std::int32_t dspIndex) const;

 private:
  void write(const std::vector<std::uint32_t>& values);
  std::int32_t fail();

  std::int32_t totalMeters_ = 0;
  zelk::Attribute& meterValue_;
  zelk::Attribute* meterTest_ = nullptr;
  zelk::Attribute* fwFpga_ = nullptr;
  zelk::Attribute* meterMode_ = nullptr;
  zelk::Attribute* enabled_ = nullptr;
  std::int32_t dspCount_ = 0;
  std::vector<zelk::Attribute*> firmware_;
  std::vector<zelk::Attribute*> headers_;
  std::array<std::atomic<std::uint32_t>, kMaxDsps> expected_{};
  std::atomic<std::int32_t> meterModeValue_{0};
  std::atomic<std::int32_t> enabledValue_{0};
  std::atomic<std::int32_t> meterTestValue_{0};
  std::atomic<std::int32_t> fpgaValue_{0};
  std::vector<std::uint32_t> values_;
};

}  // namespace coredriverusb
