#include "DeskWriteElements.h"

#include <algorithm>
#include <cmath>

#include "SurfaceBay.h"
#include "events/TimerEvent.h"
#include "platform/surface_usb.h"

namespace rizeduzuvu {

namespace usb = plat::surfaceusb;

DeskLongElement::DeskLongElement(zelk::Attribute* attribute)
    : attribute_(attribute), last_(attribute != nullptr ? attribute->getValueAsLong() : 0) {}

void DeskLongElement::valueChanged(std::int32_t value) {
  last_ = value;
  receive(value);
}

void DeskWriteElement::send(SurfaceBay& bay) { bay.send(code_, image()); }

void DeskWriteElement::markChanged() { list_.markChanged(*this); }

// LEDs --------------------------------------------------------------------

const std::array<std::uint8_t, 21> DeskWriteElementLedRing::kOffsets = {27, 19, 11, 3,  28, 20, 12, 4,  29, 21, 2,
                                                                        13, 5,  30, 22, 14, 6,  31, 23, 15, 7};
const std::array<std::uint8_t, 21> DeskWriteElementRovudivadoLedRing::kOffsets = {
    25, 17, 9, 1, 26, 18, 10, 2, 27, 19, 0, 11, 3, 28, 20, 12, 4, 29, 21, 13, 5};
const std::array<std::uint8_t, 21> DeskWriteElementRovudivadoLedRing2ndType::kOffsets = {
    30, 38, 46, 54, 29, 37, 45, 53, 28, 36, 55, 44, 52, 27, 35, 43, 51, 26, 34, 42, 50};

void DeskWriteElementLed::setRing(std::int32_t value, std::int32_t base, const std::array<std::uint8_t, 21>& offsets) {
  std::vector<std::pair<std::int32_t, bool>> leds;
  leds.reserve(offsets.size());
  for (std::size_t i = 0; i < offsets.size(); ++i)
    leds.emplace_back(static_cast<std::uint16_t>(base + offsets[i]), ((value >> i) & 1) != 0);
  writer_.setLeds(leds);
}

void DeskWriteElementLedRing::receive(std::int32_t value) { setRing(value, (number_ + 16) * 32, kOffsets); }

void DeskWriteElementRovudivadoLedRing::receive(std::int32_t value) { setRing(value, (number_ + 16) * 32, kOffsets); }

void DeskWriteElementRovudivadoLedRing2ndType::receive(std::int32_t value) {
  setRing(value, (number_ + 16) * 32, kOffsets);
}

void DeskWriteElementLedRingKe1::receive(std::int32_t value) {
  setRing(value, (number_ + 19) * 32, DeskWriteElementLedRing::kOffsets);
}

void DeskWriteElementFaderHalo::receive(std::int32_t value) {
  if (positions_[3] == positions_[1]) {
    const std::int32_t green = ((value >> 1) | (value >> 3)) & 1;
    value = (value & ~0xA) | (green << 1) | (green << 3);
  }
  std::vector<std::pair<std::int32_t, bool>> leds;
  for (std::size_t j = 0; j < positions_.size(); ++j)
    leds.emplace_back(positions_[j], ((value >> j) & 1) != 0);
  writer_.setLeds(leds);
}

template <std::size_t N>
DeskWriteElementLeds<N>::DeskWriteElementLeds(WriteElementList& list) : DeskWriteElement(list, usb::kOutputReport) {}

template <std::size_t N>
bool DeskWriteElementLeds<N>::store(std::int32_t number, bool on) {
  if (number < 0 || static_cast<std::size_t>(number) >= 8 * N)
    return false;
  const auto bit = static_cast<std::uint8_t>(1u << (number % 8));
  if (on)
    image_[number / 8] |= bit;
  else
    image_[number / 8] &= static_cast<std::uint8_t>(~bit);
  return true;
}

template <std::size_t N>
void DeskWriteElementLeds<N>::setLed(std::int32_t number, bool on) {
  if (blackoutActive_)
    return;
  if (store(number, on))
    markChanged();
}

template <std::size_t N>
void DeskWriteElementLeds<N>::setLeds(const std::vector<std::pair<std::int32_t, bool>>& leds) {
  if (blackoutActive_)
    return;
  for (const auto& [number, on] : leds)
    store(number, on);
  markChanged();
}

template <std::size_t N>
void DeskWriteElementLeds<N>::reset() {
  image_.fill(0);
  markChanged();
}

template <std::size_t N>
void DeskWriteElementLeds<N>::reapply() {
  for (auto& element : elements_)
    element->receive(element->lastValue());
}

template <std::size_t N>
void DeskWriteElementLeds<N>::setBlackout(bool active, bool clear) {
  blackoutActive_ = active;
  if (!active) {
    reapply();
  } else if (clear) {
    image_.fill(0);
    for (auto& element : elements_) {
      const std::int32_t number = element->number();
      if (number == 601 || number == 717 || number == 725)
        store(number, true);
    }
  }
  markChanged();
}

template class DeskWriteElementLeds<160>;
template class DeskWriteElementLeds<188>;
template class DeskWriteElementLeds<256>;

// Meters ------------------------------------------------------------------

DeskWriteElementMeters::DeskWriteElementMeters(WriteElementList& list) : DeskWriteElement(list, usb::kMeterImage) {}

void DeskWriteElementMeters::add(std::unique_ptr<DeskWriteElementMeter> element) {
  const auto needed = static_cast<std::size_t>(std::max(0, element->number()) + 1);
  if (image_.size() < needed)
    image_.resize(needed, 0);
  elements_.push_back(std::move(element));
}

void DeskWriteElementMeters::setLevel(std::int32_t number, std::int32_t level) {
  if (frozen_ || number < 0 || static_cast<std::size_t>(number) >= image_.size())
    return;
  image_[number] = static_cast<std::uint8_t>((image_[number] & 0x80) | (level & 0x7F));
  markChanged();
}

void DeskWriteElementMeters::setOverload(std::int32_t number, std::int32_t on) {
  if (frozen_ || number < 0 || static_cast<std::size_t>(number) >= image_.size())
    return;
  image_[number] = static_cast<std::uint8_t>((image_[number] & 0x7F) | ((on & 1) << 7));
  markChanged();
}

void DeskWriteElementMeters::reset() {
  std::fill(image_.begin(), image_.end(), 0);
  markChanged();
}

void DeskWriteElementMeters::setBlackout(bool active, bool clear) {
  if (active) {
    if (clear)
      std::fill(image_.begin(), image_.end(), 0);
    markChanged();
    frozen_ = true;
  } else {
    frozen_ = false;
  }
}

// Motor faders ------------------------------------------------------------

DeskWriteElementFaders::DeskWriteElementFaders(WriteElementList& list) : DeskWriteElement(list, usb::kFaderImage) {}

void DeskWriteElementFaders::add(std::int32_t number, std::unique_ptr<DeskWriteElementFader> element) {
  if (number < 0)
    return;
  const auto needed = static_cast<std::size_t>(number) + 1;
  if (elements_.size() < needed)
    elements_.resize(needed);
  if (positions_.size() < needed)
    positions_.resize(needed, 0);
  elements_[number] = std::move(element);
}

void DeskWriteElementFaders::setPosition(std::int32_t number, std::int32_t value) {
  if (blackoutActive_ && !blackoutClear_)
    return;
  if (number < 0 || static_cast<std::size_t>(number) >= positions_.size())
    return;
  positions_[number] = converted(value);
  markChanged();
}

std::uint16_t DeskWriteElementExtFaders::converted(std::int32_t value) const {
  return static_cast<std::uint16_t>(static_cast<std::int32_t>(static_cast<double>(value) / 520.0 * 1024.0 + 0.5));
}

void DeskWriteElementFaders::reset() {
  std::fill(positions_.begin(), positions_.end(), 0);
  markChanged();
}

void DeskWriteElementFaders::setBlackout(bool active, bool clear) {
  blackoutActive_ = active;
  blackoutClear_ = clear;
}

std::vector<std::uint8_t> DeskWriteElementFaders::image() const {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(2 * positions_.size());
  for (const std::uint16_t position : positions_) {
    bytes.push_back(static_cast<std::uint8_t>(position & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(position >> 8));
  }
  return bytes;
}

void DeskWriteElementFaders::offsetPositions(std::int32_t amount) {
  amount = std::min(amount, 260);
  for (auto& element : elements_) {
    if (!element)
      continue;
    const std::int32_t current = element->lastValue();
    element->receive(current + amount < 520 ? current + amount : current - amount);
  }
}

// Displays ----------------------------------------------------------------

std::string displayText(const std::wstring& text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (const wchar_t c : text)
    bytes.push_back(c >= 0 && c <= 0xFF ? static_cast<char>(c) : '?');
  return bytes;
}

DeskWriteElementDisplay::DeskWriteElementDisplay(zelk::Attribute* attribute, std::int32_t number,
                                                 DeskWriteElementDisplayEventSink& writer,
                                                 events::TimerEvent* scrollTimer)
    : attribute_(attribute), number_(number), writer_(writer), timer_(scrollTimer) {
  if (attribute_ != nullptr)
    text_ = displayText(attribute_->getValueAsString());
  if (timer_ != nullptr)
    timer_->addEventSink(this);
}

DeskWriteElementDisplay::~DeskWriteElementDisplay() {
  if (timer_ != nullptr)
    timer_->removeEventSink(this);
}

void DeskWriteElementDisplay::valueChanged(const std::wstring& value) {
  std::string shown;
  {
    std::lock_guard<std::mutex> hold(lock_);
    std::string text = displayText(value);
    if (text.size() != text_.size())
      counter_ = 0;
    text_ = std::move(text);
    shown = text_;
  }
  if (shown.size() < 6)
    shown.insert(0, (6 - shown.size()) / 2, ' ');
  writer_.setText(number_, shown);
}

void DeskWriteElementDisplay::reapply() {
  std::string shown;
  {
    std::lock_guard<std::mutex> hold(lock_);
    shown = text_;
  }
  if (shown.size() < 6)
    shown.insert(0, (6 - shown.size()) / 2, ' ');
  writer_.setText(number_, shown);
}

void DeskWriteElementDisplay::onEvent(events::EventSink*) {
  std::wstring next;
  {
    std::lock_guard<std::mutex> hold(lock_);
    const std::size_t length = text_.size();
    if (length < 7)
      return;
    if (counter_ < length) {
      const bool scroll = counter_ >= 3 && counter_ + 4 <= length;
      ++counter_;
      if (!scroll)
        return;
      std::rotate(text_.begin(), text_.begin() + 1, text_.end());
    } else {
      std::rotate(text_.begin(), text_.begin() + 6, text_.end());
      counter_ = 0;
    }
    next.assign(text_.begin(), text_.end());
    for (std::size_t i = 0; i < next.size(); ++i)
      next[i] = static_cast<unsigned char>(text_[i]);
  }
  if (attribute_ != nullptr)
    attribute_->setValue(next);
}

DeskWriteElementDisplays::DeskWriteElementDisplays(WriteElementList& list) : DeskWriteElement(list, usb::kCommand) {
  image_[0] = 4;
}

void DeskWriteElementDisplays::add(std::int32_t number, std::unique_ptr<DeskWriteElementDisplay> element) {
  if (number < 0 || number > 7)
    return;
  if (elements_.size() <= static_cast<std::size_t>(number))
    elements_.resize(number + 1);
  elements_[number] = std::move(element);
}

void DeskWriteElementDisplays::setText(std::int32_t number, const std::string& text) {
  if (number < 0 || number > 7)
    return;
  for (std::size_t i = 0; i < 6; ++i)
    image_[1 + 6 * number + i] = i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0;
  markChanged();
}

void DeskWriteElementDisplays::reset() {
  image_.fill(0);
  image_[0] = 4;
  markChanged();
}

void DeskWriteElementDisplays::setBlackout(bool, bool) {
  for (auto& element : elements_)
    if (element)
      element->reapply();
}

// Settings ----------------------------------------------------------------

DeskWriteElementSettings::DeskWriteElementSettings(WriteElementList& list, std::uint16_t purpose)
    : DeskWriteElement(list, usb::kCommand), block_{static_cast<std::uint8_t>(purpose)} {}

void DeskWriteElementSettings::add(std::unique_ptr<DeskWriteElementSetting> element, std::int32_t id,
                                   std::int32_t size) {
  const std::int64_t end = static_cast<std::int64_t>(id) + size;
  if (end > 0 && static_cast<std::size_t>(end) > block_.size() && end <= 0xFFFF + 4)
    block_.resize(end, 0);
  elements_.push_back(std::move(element));
}

void DeskWriteElementSettings::setField(std::int32_t offset, std::int32_t size, std::int32_t value) {
  if (size >= 1 && size <= 4 && offset >= 0 && static_cast<std::size_t>(offset) + size <= block_.size()) {
    for (std::int32_t i = 0; i < size; ++i)
      block_[offset + i] = static_cast<std::uint8_t>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
  }
  markChanged();
}

void DeskWriteElementSettings::refresh() {
  for (auto& element : elements_)
    element->receive(element->lastValue());
}

void DeskWriteElementSettings::setBlackout(bool, bool clear) {
  if (block_.empty() || block_[0] != 3)
    return;
  if (saved_.size() < block_.size())
    saved_.resize(block_.size(), 0);
  for (const std::size_t at : {std::size_t{3}, std::size_t{6}, std::size_t{7}}) {
    if (at >= block_.size())
      continue;
    if (clear) {
      saved_[at] = block_[at];
      block_[at] = 0;
    } else if (saved_valid_) {
      block_[at] = saved_[at];
    }
  }
  // Turning blackout off without having turned it on keeps the block.
  saved_valid_ = clear;
  markChanged();
}

// The list ----------------------------------------------------------------

void WriteElementList::markChanged(DeskWriteElement& writer) {
  owner_.check("a desk image changed off the writing thread");
  {
    std::lock_guard<std::mutex> hold(lock_);
    changed_.insert(&writer);
  }
  if (sink_ != nullptr)
    sink_->elementChanged();
}

bool WriteElementList::hasChanged() const {
  std::lock_guard<std::mutex> hold(lock_);
  return !changed_.empty();
}

void WriteElementList::sendChanged(SurfaceBay& bay) {
  std::vector<DeskWriteElement*> due;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (changed_.empty())
      return;
    // In writer order, so a bay always gets its images in one order.
    for (auto& writer : writers_)
      if (changed_.count(writer.get()) != 0)
        due.push_back(writer.get());
    if (!blackoutActive_)
      changed_.clear();
  }
  for (DeskWriteElement* writer : due)
    writer->send(bay);
}

void WriteElementList::sendAll(SurfaceBay& bay) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (!blackoutActive_)
      changed_.clear();
  }
  for (auto& writer : writers_)
    writer->send(bay);
}

void WriteElementList::setBlackout(bool active, bool clear) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    blackoutActive_ = active;
  }
  for (auto& writer : writers_)
    writer->setBlackout(active, clear);
}

void WriteElementList::resetAll() {
  for (auto& writer : writers_)
    writer->reset();
}

void WriteElementList::subscribeAll() {
  for (auto& writer : writers_)
    writer->subscribeAll();
}

void WriteElementList::unsubscribeAll() {
  for (auto& writer : writers_)
    writer->unsubscribeAll();
}

}  // namespace rizeduzuvu
