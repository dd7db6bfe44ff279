#pragma once

// A meter link carries one reading from a mixer parameter's "AudioValue" (its
// source, a double in dB) to the "Value" of one virtual-desk meter (its
// target, a long: a table index or a state). The base class holds what every
// kind shares: the configured names until the link is bound, the optional
// source selection, the source, the target, the table, and every attribute
// the link subscribed to, which its destruction unsubscribes. The kinds are
// in MeterLinkKinds.h.
//
// A prototype is made once per configured meter and never bound; clone()
// makes the copy that binds to one channel or effect. Main thread only: a
// bound link reacts inside the setter of what it follows and on the 40 ms
// tick.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mixer/Mixer.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"
#include "zelk/Plugins.h"

namespace tables {
class Table;
}

namespace metering {

// The system's millisecond tick count, 32 bits wide and wrapping: every
// interval is taken as an unsigned 32-bit difference.
class MeterClock {
 public:
  virtual std::uint32_t now() const = 0;

 protected:
  ~MeterClock() = default;
};

// The monotonic clock in milliseconds, cut to 32 bits.
class SystemMeterClock final : public MeterClock {
 public:
  std::uint32_t now() const override;
};

// One meter kind of meterlinks.xml.
struct MeterLinkType {
  std::string name;
  std::string table;  // empty: the kind names none
  std::optional<double> decayRate;
  std::string meterType;  // empty: the class word is the name

  const std::string& classWord() const { return meterType.empty() ? name : meterType; }
};

// What a link's kind reads when it is made: its table, decay rate, the peak
// hold time setting and the clock.
struct LinkSettings {
  const tables::Table* table = nullptr;
  std::optional<double> decayRate;
  zelk::Attribute* holdTime = nullptr;
  const MeterClock* clock = nullptr;
};

// What a link is configured with: its name and target meter, and either one
// function and parameter or a selection path with the selectable sources.
struct LinkConfiguration {
  std::string name;
  std::string target;
  std::string function;
  std::string source;
  std::string selectionPath;
  std::vector<std::string> selectionFunctions;
  std::vector<std::string> selectionParameters;
};

// Where a clone binds: the functions its sources are found in and the meters
// its targets are; for a channel also the channel, its strip and the stereo
// partner of both (the channel and strip themselves but for buses).
struct BindPlace {
  zelk::Plugins* host = nullptr;
  mixer::Functions& functions;
  virtualdesk::Meters& meters;
  mixer::Channel* channel = nullptr;
  virtualdesk::Strip* strip = nullptr;
  mixer::Channel* partnerChannel = nullptr;
  virtualdesk::Strip* partnerStrip = nullptr;
};

class MeterLink : public zelk::AttributeEventSink {
 public:
  MeterLink(LinkConfiguration configuration, const LinkSettings& settings);
  virtual ~MeterLink();
  MeterLink(const MeterLink&) = delete;
  MeterLink& operator=(const MeterLink&) = delete;

  // A new, unbound link of the same kind with this one's configuration and
  // settings.
  virtual std::unique_ptr<MeterLink> clone() const = 0;
  // The 40 ms step; nothing for the kinds that do not tick.
  virtual void tick() {}
  virtual bool needsTick() const { return false; }

  // Binds the link: its kind's own part, then the source (the configured
  // function's parameter, unless a selection chose it) and the target meter.
  // zelk::NotFoundException when a function or parameter is missing; false
  // when a meter the link writes is missing (the link is then to be dropped).
  bool bind(const BindPlace& place);

  // Binds the link to attributes of the caller's own (the self-test's).
  void bindStandAlone(zelk::Attribute& source, zelk::Attribute& target);

  // Guarded: a failure is traced and the set that caused it stands.
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) final;

  const std::string& name() const { return configuration_.name; }
  const std::string& targetName() const { return configuration_.target; }
  zelk::Attribute* source() const { return source_; }
  zelk::Attribute* target() const { return target_; }

 protected:
  // The kind's part of binding, run first; false when a meter it needs is missing.
  virtual bool preBind(const BindPlace& place);
  // A subscribed attribute changed.
  virtual void changed(zelk::Attribute& attribute) = 0;

  // The selection attribute and the selectable sources, when the link has a
  // selection path; the source becomes the selected one.
  void bindSourceSelection(const BindPlace& place);
  // When the attribute is the selection: moves the link to the selected
  // source and answers true. A selection outside the sources keeps the
  // current source (traced).
  bool switchSelection(const zelk::Attribute& attribute);

  void subscribe(zelk::Attribute& attribute);
  void unsubscribe(zelk::Attribute& attribute);

  // The "Value" (or another attribute) of the first meter of that name; null
  // when there is none.
  static zelk::Attribute* meterAttribute(virtualdesk::Meters& meters, const std::string& meter,
                                         const char* attribute = "Value");
  static zelk::Attribute& audioValue(mixer::Functions& functions, const std::string& function,
                                     const std::string& parameter);

  std::int32_t lowerIndex(double value) const;
  std::int32_t upperIndex(double value) const;
  void write(std::int32_t value) { target_->setValue(value); }

  LinkConfiguration configuration_;
  LinkSettings settings_;
  zelk::Attribute* source_ = nullptr;
  zelk::Attribute* target_ = nullptr;
  zelk::Attribute* selection_ = nullptr;
  std::vector<zelk::Attribute*> selectable_;

 private:
  std::vector<zelk::Attribute*> subscribed_;
};

}  // namespace metering
