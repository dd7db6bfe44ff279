#pragma once

// The metering tests' world: a scratch program folder with the shipped tables
// and meter configuration, the real Xml, Status, Tables, Mixer and VirtualDesk
// plug-ins started on it with empty trees the tests fill, hand-ticked events
// and a millisecond clock the test sets. The metering service under test is
// made on that clock.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "MeterLink.h"
#include "MeteringImpl.h"
#include "mixer/Mixer.h"
#include "tables/Tables.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"
#include "zelktest/manual_events.h"
#include "zelktest/program_folder.h"
#include "zelktest/recording_message_log.h"
#include "zelktest/test_host.h"

namespace meteringtest {

class ManualClock final : public metering::MeterClock {
 public:
  std::uint32_t now() const override {
    const std::uint32_t at = ms;
    ms += step;
    return at;
  }
  // What the clock shows; it moves on by step with every reading.
  mutable std::uint32_t ms = 0;
  std::uint32_t step = 0;
};

// Counts the sets an attribute notifies.
class SetCounter final : public zelk::AttributeEventSink {
 public:
  explicit SetCounter(zelk::Attribute& attribute) : attribute_(attribute) { attribute_.addEventSink(this); }
  ~SetCounter() { attribute_.removeEventSink(this); }
  void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override { ++count; }
  int count = 0;

 private:
  zelk::Attribute& attribute_;
};

class MeteringFixture : public testing::Test {
 public:
  // Elements of the meter configuration files.
  static std::string linkType(const std::string& name, const std::string& table,
                              std::optional<double> decay = std::nullopt, const std::string& meterType = "");
  static std::string meterLink(const std::string& name, const std::string& target, const std::string& type,
                               const std::string& function, const std::string& source);
  static std::string channelType(const std::string& name, const std::string& links);

 protected:
  void SetUp() override;
  void TearDown() override;

  // The product the Xml plug-in reads files for (before SetUp's start).
  virtual std::wstring product() const { return L"Ta2"; }

  mixer::Channel& channel(const std::string& name, const std::wstring& type);
  // The "AudioValue" of the parameter, made with the value when missing.
  template <class Item>
  zelk::Attribute& parameter(Item& item, const std::string& function, const std::string& name, double value = -130.0) {
    mixer::Function* found = item.functions().lookup(function);
    mixer::Function& f = found != nullptr ? *found : item.functions().add(function);
    mixer::Parameter* p = f.parameters().lookup(name);
    if (p != nullptr) return p->getAttributes().find("AudioValue");
    return f.parameters().add(name).getAttributes().add("AudioValue", value);
  }
  virtualdesk::Strip& strip(const std::string& name);
  // The "Value" of the strip's meter, made (with a "Peak" when asked) when missing.
  template <class Item>
  zelk::Attribute& meter(Item& item, const std::string& name, bool peak = false) {
    if (virtualdesk::Meter* found = item.meters().lookup(name)) return found->getAttributes().find("Value");
    virtualdesk::Meter& made = item.meters().add(name);
    if (peak) made.getAttributes().add("Peak", std::int32_t{0});
    return made.getAttributes().add("Value", std::int32_t{0});
  }
  zelk::Attribute& peakOf(virtualdesk::Strip& strip, const std::string& name);
  // An input channel and its strip with every function and meter the shipped
  // input links read and write.
  void shippedInput(const std::string& name);
  // A bus channel (with "Width") and its strip with the shipped bus links' needs.
  void shippedBus(const std::string& name);

  // Replaces meterlinks.xml and meters.xml by bodies of the test's own.
  void writeConfiguration(const std::string& linkTypes, const std::string& meters);

  zelk::Attribute& status(const std::string& category, const std::string& parameter,
                          const std::string& attribute = "Value");
  // Moves the clock on and ticks the "40ms" timer event once.
  void tickAfter(std::uint32_t milliseconds);

  zelktest::ProgramFolder program;
  zelktest::TestHost host;
  zelktest::ManualEvents events;
  zelktest::RecordingMessageLog messageLog;
  ManualClock clock;
  std::unique_ptr<metering::MeteringImpl> metering;
  mixer::Mixer* mixer = nullptr;
  virtualdesk::VirtualDesk* desk = nullptr;
  tables::Tables* tables = nullptr;
};

}  // namespace meteringtest
