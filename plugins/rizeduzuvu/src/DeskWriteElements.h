#pragma once

// The bays' output: writers, each holding one image that goes to the bay with
// one control code, and the output elements, one per physical-desk control,
// that turn their attribute's values into changes of their writer's image.
//
// Threads: images change only on the writing thread "DeskWrite" (the
// elements subscribe there; blackout, resume and the locked-fader nudge are
// posted there), or on the main thread while that thread does not run:
// each list's zelk::ThreadOwner checks it at every change, the writing thread
// taking the lists over when it starts and the main thread once it has
// ended. The changed-writer set of a list is guarded by the list's lock. An element
// keeps the last value it received (at first the attribute's value when it
// was made), so re-applying never reads the tree off the main thread.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BayTypes.h"
#include "events/EventSinks.h"
#include "zelk/AsyncAttributes.h"
#include "zelk/Attribute.h"
#include "zelk/ThreadOwnership.h"

namespace events {
class TimerEvent;
}

namespace rizeduzuvu {

class SurfaceBay;
class WriteElementList;

// An asynchronous attribute receiver whose typed receives do nothing unless
// a class overrides them.
class DeskAttributeEventSink : public zelk::AttributeEventSinkAsync {
 public:
  void valueChanged(const zelk::StringList&) override {}
  void valueChanged(const zelk::DoubleList&) override {}
  void valueChanged(const zelk::LongList&) override {}
  void valueChanged(const zelk::ItemReferenceArray&) override {}
  void valueChanged(const zelk::StringArray&) override {}
  void valueChanged(const zelk::DoubleArray&) override {}
  void valueChanged(const zelk::LongArray&) override {}
  void valueChanged(const zelk::ItemReference&) override {}
  void valueChanged(const std::wstring&) override {}
  void valueChanged(const double&) override {}
  void valueChanged(std::int32_t) override {}

 protected:
  ~DeskAttributeEventSink() = default;
};

// An element of a long attribute: receive stores the value and applies it.
class DeskLongElement : public DeskAttributeEventSink {
 public:
  explicit DeskLongElement(zelk::Attribute* attribute);
  virtual ~DeskLongElement() = default;
  void valueChanged(std::int32_t value) final;
  virtual void receive(std::int32_t value) = 0;
  std::int32_t lastValue() const { return last_; }
  zelk::Attribute* attribute() const { return attribute_; }

 private:
  zelk::Attribute* attribute_;
  std::int32_t last_;
};

class DeskWriteElement {
 public:
  DeskWriteElement(WriteElementList& list, std::uint32_t code) : list_(list), code_(code) {}
  virtual ~DeskWriteElement() = default;
  void send(SurfaceBay& bay);
  virtual void reset() = 0;
  virtual void subscribeAll() = 0;
  virtual void unsubscribeAll() = 0;
  virtual void setBlackout(bool active, bool clear) = 0;
  virtual std::vector<std::uint8_t> image() const = 0;
  std::uint32_t controlCode() const { return code_; }

 protected:
  void markChanged();
  template <class Element>
  static void subscribe(std::vector<std::unique_ptr<Element>>& elements, bool on) {
    for (auto& element : elements) {
      if (!element)
        continue;
      if (on)
        element->attribute()->addEventSinkAsync(element.get());
      else
        element->attribute()->removeEventSinkAsync(element.get());
    }
  }

 private:
  WriteElementList& list_;
  std::uint32_t code_;
};

class DeskWriteElementLedEventSink {
 public:
  virtual void setLed(std::int32_t number, bool on) = 0;
  virtual void setLeds(const std::vector<std::pair<std::int32_t, bool>>& leds) = 0;

 protected:
  ~DeskWriteElementLedEventSink() = default;
};

class DeskWriteElementLed : public DeskLongElement {
 public:
  DeskWriteElementLed(zelk::Attribute* attribute, std::int32_t number, DeskWriteElementLedEventSink& writer)
      : DeskLongElement(attribute), number_(number), writer_(writer) {}
  void receive(std::int32_t value) override { writer_.setLed(number_, value != 0); }
  std::int32_t number() const { return number_; }

 protected:
  // The 21 LEDs of a ring: bit i of value drives base + offsets[i].
  void setRing(std::int32_t value, std::int32_t base, const std::array<std::uint8_t, 21>& offsets);
  std::int32_t number_;
  DeskWriteElementLedEventSink& writer_;
};

class DeskWriteElementLedRing : public DeskWriteElementLed {
 public:
  using DeskWriteElementLed::DeskWriteElementLed;
  void receive(std::int32_t value) override;
  static const std::array<std::uint8_t, 21> kOffsets;
};

class DeskWriteElementRovudivadoLedRing : public DeskWriteElementLed {
 public:
  using DeskWriteElementLed::DeskWriteElementLed;
  void receive(std::int32_t value) override;
  static const std::array<std::uint8_t, 21> kOffsets;
};

class DeskWriteElementRovudivadoLedRing2ndType : public DeskWriteElementLed {
 public:
  using DeskWriteElementLed::DeskWriteElementLed;
  void receive(std::int32_t value) override;
  static const std::array<std::uint8_t, 21> kOffsets;
};

class DeskWriteElementLedRingKe1 : public DeskWriteElementLed {
 public:
  using DeskWriteElementLed::DeskWriteElementLed;
  void receive(std::int32_t value) override;
};

class DeskWriteElementFaderHalo : public DeskWriteElementLed {
 public:
  DeskWriteElementFaderHalo(zelk::Attribute* attribute, std::int32_t red, std::int32_t green, std::int32_t blue,
                            std::int32_t dimGreen, DeskWriteElementLedEventSink& writer)
      : DeskWriteElementLed(attribute, red, writer), positions_{red, green, blue, dimGreen} {}
  void receive(std::int32_t value) override;
  const std::array<std::int32_t, 4>& positions() const { return positions_; }

 private:
  std::array<std::int32_t, 4> positions_;
};

// LEDs, LED rings and fader halos of one image of N bytes (160, 188, 256).
template <std::size_t N>
class DeskWriteElementLeds : public DeskWriteElement, public DeskWriteElementLedEventSink {
 public:
  explicit DeskWriteElementLeds(WriteElementList& list);
  void add(std::unique_ptr<DeskWriteElementLed> element) { elements_.push_back(std::move(element)); }
  void setLed(std::int32_t number, bool on) override;
  void setLeds(const std::vector<std::pair<std::int32_t, bool>>& leds) override;
  void reset() override;
  void subscribeAll() override { subscribe(elements_, true); }
  void unsubscribeAll() override { subscribe(elements_, false); }
  void setBlackout(bool active, bool clear) override;
  std::vector<std::uint8_t> image() const override { return {image_.begin(), image_.end()}; }
  // Re-applies every element's last value.
  void reapply();

 private:
  bool store(std::int32_t number, bool on);
  std::array<std::uint8_t, N> image_{};
  std::vector<std::unique_ptr<DeskWriteElementLed>> elements_;
  bool blackoutActive_ = false;
};

using DeskWriteElementLeds160 = DeskWriteElementLeds<160>;
using DeskWriteElementLeds188 = DeskWriteElementLeds<188>;
using DeskWriteElementLeds256 = DeskWriteElementLeds<256>;

class DeskWriteElementMeterEventSink {
 public:
  virtual void setLevel(std::int32_t number, std::int32_t level) = 0;
  virtual void setOverload(std::int32_t number, std::int32_t on) = 0;

 protected:
  ~DeskWriteElementMeterEventSink() = default;
};

class DeskWriteElementMeter : public DeskLongElement {
 public:
  DeskWriteElementMeter(zelk::Attribute* attribute, std::int32_t number, DeskWriteElementMeterEventSink& writer)
      : DeskLongElement(attribute), number_(number), writer_(writer) {}
  void receive(std::int32_t value) override { writer_.setLevel(number_, value); }
  std::int32_t number() const { return number_; }

 protected:
  std::int32_t number_;
  DeskWriteElementMeterEventSink& writer_;
};

class DeskWriteElementOverloadMeter : public DeskWriteElementMeter {
 public:
  using DeskWriteElementMeter::DeskWriteElementMeter;
  void receive(std::int32_t value) override { writer_.setOverload(number_, value); }
};

class DeskWriteElementMeters : public DeskWriteElement, public DeskWriteElementMeterEventSink {
 public:
  explicit DeskWriteElementMeters(WriteElementList& list);
  void add(std::unique_ptr<DeskWriteElementMeter> element);
  void setLevel(std::int32_t number, std::int32_t level) override;
  void setOverload(std::int32_t number, std::int32_t on) override;
  void reset() override;
  void subscribeAll() override { subscribe(elements_, true); }
  void unsubscribeAll() override { subscribe(elements_, false); }
  void setBlackout(bool active, bool clear) override;
  std::vector<std::uint8_t> image() const override { return image_; }

 private:
  std::vector<std::uint8_t> image_;
  std::vector<std::unique_ptr<DeskWriteElementMeter>> elements_;
  bool frozen_ = false;
};

class DeskWriteElementFaderEventSink {
 public:
  virtual void setPosition(std::int32_t number, std::int32_t value) = 0;

 protected:
  ~DeskWriteElementFaderEventSink() = default;
};

class DeskWriteElementFader : public DeskLongElement {
 public:
  DeskWriteElementFader(zelk::Attribute* attribute, std::int32_t number, DeskWriteElementFaderEventSink& writer)
      : DeskLongElement(attribute), number_(number), writer_(writer) {}
  void receive(std::int32_t value) override { writer_.setPosition(number_, value); }

 private:
  std::int32_t number_;
  DeskWriteElementFaderEventSink& writer_;
};

class DeskWriteElementFaders : public DeskWriteElement, public DeskWriteElementFaderEventSink {
 public:
  explicit DeskWriteElementFaders(WriteElementList& list);
  void add(std::int32_t number, std::unique_ptr<DeskWriteElementFader> element);
  void setPosition(std::int32_t number, std::int32_t value) override;
  void reset() override;
  void subscribeAll() override { subscribe(elements_, true); }
  void unsubscribeAll() override { subscribe(elements_, false); }
  void setBlackout(bool active, bool clear) override;
  std::vector<std::uint8_t> image() const override;
  // Drives every motor fader amount steps (at most 260) away from its value
  // and back toward the middle; 0 sends every fader's value again.
  void offsetPositions(std::int32_t amount);
  std::uint16_t position(std::size_t number) const { return number < positions_.size() ? positions_[number] : 0; }

 protected:
  virtual std::uint16_t converted(std::int32_t value) const { return static_cast<std::uint16_t>(value); }

 private:
  std::vector<std::uint16_t> positions_;
  std::vector<std::unique_ptr<DeskWriteElementFader>> elements_;
  bool blackoutActive_ = false;
  bool blackoutClear_ = false;
};

// Motor faders of positions 0..520, sent as 0..1024.
class DeskWriteElementExtFaders : public DeskWriteElementFaders {
 public:
  using DeskWriteElementFaders::DeskWriteElementFaders;

 protected:
  std::uint16_t converted(std::int32_t value) const override;
};

class DeskWriteElementDisplayEventSink {
 public:
  virtual void setText(std::int32_t number, const std::string& text) = 0;

 protected:
  ~DeskWriteElementDisplayEventSink() = default;
};

// One six-character display: short texts centred, long ones scrolled by the
// timer event "DisplayScrollUpdate" (main thread), which sets the rotated text.
class DeskWriteElementDisplay final : public DeskAttributeEventSink, public events::EventSink {
 public:
  DeskWriteElementDisplay(zelk::Attribute* attribute, std::int32_t number, DeskWriteElementDisplayEventSink& writer,
                          events::TimerEvent* scrollTimer);
  ~DeskWriteElementDisplay();
  void valueChanged(const std::wstring& value) override;
  void onEvent(events::EventSink* originator) override;
  void reapply();
  zelk::Attribute* attribute() const { return attribute_; }

 private:
  zelk::Attribute* attribute_;
  std::int32_t number_;
  DeskWriteElementDisplayEventSink& writer_;
  events::TimerEvent* timer_;
  mutable std::mutex lock_;  // the stored text: the writing thread and the main thread's timer
  std::string text_;
  std::size_t counter_ = 0;
};

class DeskWriteElementDisplays : public DeskWriteElement, public DeskWriteElementDisplayEventSink {
 public:
  explicit DeskWriteElementDisplays(WriteElementList& list);
  void add(std::int32_t number, std::unique_ptr<DeskWriteElementDisplay> element);
  void setText(std::int32_t number, const std::string& text) override;
  void reset() override;
  void subscribeAll() override { subscribe(elements_, true); }
  void unsubscribeAll() override { subscribe(elements_, false); }
  void setBlackout(bool active, bool clear) override;
  std::vector<std::uint8_t> image() const override { return {image_.begin(), image_.end()}; }

 private:
  std::array<std::uint8_t, 49> image_{};
  std::vector<std::unique_ptr<DeskWriteElementDisplay>> elements_;
};

class DeskWriteElementSettingEventSink {
 public:
  virtual void setField(std::int32_t offset, std::int32_t size, std::int32_t value) = 0;

 protected:
  ~DeskWriteElementSettingEventSink() = default;
};

class DeskWriteElementSetting : public DeskLongElement {
 public:
  DeskWriteElementSetting(zelk::Attribute* attribute, std::int32_t id, std::int32_t size,
                          DeskWriteElementSettingEventSink& writer)
      : DeskLongElement(attribute), id_(id), size_(size), writer_(writer) {}
  void receive(std::int32_t value) override { writer_.setField(id_, size_, value); }

 private:
  std::int32_t id_;
  std::int32_t size_;
  DeskWriteElementSettingEventSink& writer_;
};

class DeskWriteElementSettings : public DeskWriteElement, public DeskWriteElementSettingEventSink {
 public:
  DeskWriteElementSettings(WriteElementList& list, std::uint16_t purpose);
  void add(std::unique_ptr<DeskWriteElementSetting> element, std::int32_t id, std::int32_t size);
  void setField(std::int32_t offset, std::int32_t size, std::int32_t value) override;
  // Writes every setting's value into the block.
  void refresh();
  void reset() override { refresh(); }
  void subscribeAll() override { subscribe(elements_, true); }
  void unsubscribeAll() override { subscribe(elements_, false); }
  void setBlackout(bool active, bool clear) override;
  std::vector<std::uint8_t> image() const override { return block_; }

 private:
  std::vector<std::uint8_t> block_;
  std::vector<std::uint8_t> saved_;
  bool saved_valid_ = false;
  std::vector<std::unique_ptr<DeskWriteElementSetting>> elements_;
};

class DeskWriteElementFaderCalibration : public DeskWriteElementSettings {
 public:
  using DeskWriteElementSettings::DeskWriteElementSettings;
  void reset() override {}
};

// A bay object's writers in the order they were added, and the set of those
// that changed since they were last sent.
class WriteElementList {
 public:
  explicit WriteElementList(WriteElementEventSink* sink) : sink_(sink) {}
  WriteElementList(const WriteElementList&) = delete;
  WriteElementList& operator=(const WriteElementList&) = delete;

  template <class Writer, class... Args>
  Writer& add(Args&&... args) {
    auto writer = std::make_unique<Writer>(*this, std::forward<Args>(args)...);
    Writer& made = *writer;
    writers_.push_back(std::move(writer));
    return made;
  }
  void markChanged(DeskWriteElement& writer);
  void sendChanged(SurfaceBay& bay);
  void sendAll(SurfaceBay& bay);
  void setBlackout(bool active, bool clear);
  void resetAll();
  void subscribeAll();
  void unsubscribeAll();
  bool hasChanged() const;
  const std::vector<std::unique_ptr<DeskWriteElement>>& writers() const { return writers_; }
  // The calling thread takes the images over: the writing thread when it
  // starts, the main thread once the writing thread has ended.
  void takeOver() { owner_.adopt(); }

 private:
  zelk::ThreadOwner owner_;
  WriteElementEventSink* sink_;
  std::vector<std::unique_ptr<DeskWriteElement>> writers_;
  mutable std::mutex lock_;
  std::set<DeskWriteElement*> changed_;
  bool blackoutActive_ = false;
};

// The display text in the bay's 8-bit form: Latin-1, "?" for other characters.
std::string displayText(const std::wstring& text);

}  // namespace rizeduzuvu
