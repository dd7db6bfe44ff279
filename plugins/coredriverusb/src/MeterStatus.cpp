/*
 * Checks the meter blocks of an answer frame, collects their values across all DSPs and hands them
 * to the meter attribute as one array. dispatchAnswer calls parseMeterBlock block by block and
 * then either publishes or discards what has gathered in values_. The firmware version each DSP
 * must report arrives through attribute events, as do the mirroring states that can hold back the
 * output.
 */
#include "coredriverusb/MeterStatus.h"

#include <stdexcept>
#include <string>

#include "Trace.h"

namespace coredriverusb {

namespace {

constexpr std::uint32_t kMeterMagic = 11;
constexpr std::size_t kHeaderWords = 8;

// An IEEE single is NaN when its exponent bits are all set and its fraction is not zero:
// 0x7FC00000 is one, while infinity, 0x7F800000, is let through.
bool isNaN(std::uint32_t bits) { return (bits & 0x7F800000U) == 0x7F800000U && (bits & 0x007FFFFFU) != 0; }

}  // namespace

MeterStatus::MeterStatus(const coredriver::StatusLookup& lookup, zelk::GenericItem& coreRoot,
                         zelk::Attribute& meterValue, std::span<const coredriver::DspWordRange> ranges)
    : totalMeters_(coredriver::totalMeterCount(ranges)), meterValue_(meterValue) {
  const auto count = ranges.size();
  if (count > kMaxDsps) throw std::length_error("more DSP ranges than the status tree has firmware attributes");
  dspCount_ = static_cast<std::int32_t>(count);
  for (std::size_t n = 1; n <= count; ++n) {
    firmware_.push_back(&lookup("Core", "Parameter Communication", "FW DSP" + std::to_string(n)));
    headers_.push_back(&lookup("Core", "Parameter Communication", "HEAD DSP" + std::to_string(n)));
  }
  fwFpga_ = &lookup("Core", "Parameter Communication", "FW FPGA");
  meterMode_ = &lookup("Mirroring", "Status", "Meter Mode");
  enabled_ = &lookup("Mirroring", "Status", "Enabled");
  meterTest_ = coreRoot.getAttributes().lookup("MeterTest");
  if (meterTest_ == nullptr) meterTest_ = &coreRoot.getAttributes().add("MeterTest", std::int32_t{0});

  // These two are read once here, so that write() is right before their first change event;
  // expected_ gets its values in attributeChanged.
  meterModeValue_ = meterMode_->getValueAsLong();
  enabledValue_ = enabled_->getValueAsLong();
  for (zelk::Attribute* attribute : firmware_) attribute->addEventSink(this);
  for (zelk::Attribute* attribute : {fwFpga_, meterMode_, enabled_, meterTest_}) attribute->addEventSink(this);
}

// The sinks must go before the object does, or the next change of an attribute would call into a
// destroyed one.
MeterStatus::~MeterStatus() {
  for (zelk::Attribute* attribute : firmware_) attribute->removeEventSink(this);
  for (zelk::Attribute* attribute : {fwFpga_, meterMode_, enabled_, meterTest_}) attribute->removeEventSink(this);
}

void MeterStatus::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  if (&attribute == meterMode_) {
    meterModeValue_ = attribute.getValueAsLong();
  } else if (&attribute == enabled_) {
    enabledValue_ = attribute.getValueAsLong();
  } else if (&attribute == meterTest_) {
    meterTestValue_ = attribute.getValueAsLong();
  } else if (&attribute == fwFpga_) {
    fpgaValue_ = attribute.getValueAsLong();
  } else {
    for (std::size_t index = 0; index < firmware_.size(); ++index) {
      if (firmware_[index] == &attribute) expected_[index] = static_cast<std::uint32_t>(attribute.getValueAsLong());
    }
  }
}

std::uint32_t MeterStatus::expectedFirmware(std::int32_t dspIndex) const {
  return dspIndex >= 0 && dspIndex < dspCount_ ? expected_[static_cast<std::size_t>(dspIndex)].load() : 0;
}

// Drops the values of the whole frame so far, not just those of the failing block, and returns the
// 0 that dispatchAnswer takes as a read failure.
std::int32_t MeterStatus::fail() {
  values_.clear();
  return 0;
}

std::int32_t MeterStatus::parseMeterBlock(const BlockRecord& record, std::span<const std::uint8_t> received,
                                          std::int32_t& totalMeterIndex) {
  const std::uint32_t length = record.writeLength;
  // 36 bytes are the eight header words and one meter. This also keeps the meter count further
  // down from wrapping below zero.
  if (length < 36) {
    trace(L"SPI: Wrong write length in meter header : 0x" + std::to_wstring(length));
    return fail();
  }
  // A block of a DSP the link does not drive has no firmware to check against
  // and no header attribute to show: it is left out.
  if (record.number == 0 || record.number > static_cast<std::uint32_t>(dspCount_)) {
    trace(L"SPI: Meter block of DSP-" + std::to_wstring(record.number) + L" skipped, DSP count is " +
          std::to_wstring(dspCount_));
    return kSkipped;
  }
  const std::size_t dsp = record.number - 1;
  const std::uint32_t expected = expected_[dsp];
  const auto data = blockData(record, received);
  // The data can be shorter than the length the record states, so the header is checked against
  // what really arrived. The subtraction for `available` depends on this.
  if (data.size() < 4 * kHeaderWords) {
    trace(L"SPI: Meter block of DSP-" + std::to_wstring(record.number) + L" ends inside its header");
    return fail();
  }

  std::wstring header;
  for (std::size_t i = 0; i < kHeaderWords; ++i) {
    const std::uint32_t word = getWord(data.data() + 4 * i);
    header += hexText(word) + L" ";
    if (i == 0 && word != kMeterMagic) {
      trace(L"SPI: Wrong magic number in meter header : 0x" + hexText(word) + L" of DSP-" + hexText(record.number));
      return fail();
    }
    if (i == 1 && word != expected) {
      trace(L"SPI: Wrong FW version in meter header : 0x" + hexText(word) + L" of DSP-" +
            std::to_wstring(record.number));
      return fail();
    }
  }
  // A length of 48 bytes is 12 words, which leaves 4 meters after the header.
  const std::uint32_t meters = length / 4 - kHeaderWords;
  header += L" Meter Count : " + std::to_wstring(meters);
  headers_[dsp]->setValueAsync(header);

  const std::size_t available = data.size() / 4 - kHeaderWords;
  std::int32_t taken = 0;
  // Stops at the stated count or at the end of the data, whichever comes first. If nothing follows
  // the header, the result is 0 and dispatchAnswer treats the block as failed.
  for (std::size_t i = 0; i < meters && i < available; ++i) {
    const std::uint32_t value = getWord(data.data() + 4 * (kHeaderWords + i));
    if (isNaN(value)) {
      trace(L"SPI: Invalid Meterdata: DSP-" + std::to_wstring(record.number) + L" Total Meter Index=" +
            std::to_wstring(totalMeterIndex) + L" DSP Meter Index=" + std::to_wstring(i) + L" MeterValue=0x" +
            hexText(value));
      // Takes back this block's share of the running index: entered at 10 and failing on its third
      // value, it leaves 10 again for the next block.
      totalMeterIndex -= taken;
      return fail();
    }
    values_.push_back(value);
    ++totalMeterIndex;
    ++taken;
  }
  return taken;
}

void MeterStatus::write(const std::vector<std::uint32_t>& values) {
  // Holds the values back only while both states are 1; the callers clear values_ all the same, so
  // nothing is made up for later.
  if (meterModeValue_ == 1 && enabledValue_ == 1) return;
  zelk::LongArray array;
  array.reserve(values.size());
  // The cast keeps the 32 bits as they are: the array carries the float's bit pattern, not a
  // rounded number.
  for (std::uint32_t value : values) array.push_back(static_cast<std::int32_t>(value));
  meterValue_.setValueAsync(array);
}

void MeterStatus::publish() {
  write(values_);
  values_.clear();
}

void MeterStatus::publishSilence() {
  // A negative meter total would turn into a huge size in the cast, so it is raised to 0 first.
  // The zero words are also the bits of 0.0.
  write(std::vector<std::uint32_t>(static_cast<std::size_t>(std::max(totalMeters_, 0)), 0));
  values_.clear();
}

}  // namespace coredriverusb
