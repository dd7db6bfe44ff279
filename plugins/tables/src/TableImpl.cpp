/*
 * Builds one value table from its XML element and answers lookups on it by index, by value and by
 * display text. The constructor fills the cells; every lookup after it is const and only reads
 * them. Each value is stored twice at the same index, as a long and as a double, and a lookup
 * searches the list that matches its argument type. Searches by value rest on two binary searches,
 * firstNotBefore and firstAfter, whose direction comes from descending_. Input that cannot be read
 * leaves the constructor as an exception, so no half-built table exists.
 */
#include "TableImpl.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "Operation.h"
#include "platform/text.h"
#include "xml/Node.h"
#include "zelk/ExceptionImpl.h"

namespace {

[[noreturn]] void throwOutOfBounds() { throw NotFoundExceptionImpl("index out of bounds"); }

// A double cell read through the long overloads: truncated toward zero and
// held inside the 32-bit range, so reading the other kind is never undefined.
std::int32_t truncatedLong(double value) {
  // NaN has to go first: it passes through clamp unchanged, and converting it to an integer is
  // undefined.
  if (std::isnan(value)) {
    return 0;
  }
  const double low = std::numeric_limits<std::int32_t>::min();
  const double high = std::numeric_limits<std::int32_t>::max();
  // -2.7 gives -2, 3e9 gives 2147483647; both limits are exact as doubles, so the clamped value
  // always fits.
  return static_cast<std::int32_t>(std::clamp(std::trunc(value), low, high));
}

// Uses the stream's default format, six significant digits for a double: 0.12345678 becomes
// "0.123457" and 3.0 becomes "3".
template <class T>
std::string streamText(T value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

std::int32_t childLong(const xml::Node& node, const char* name) { return node.findNode(std::string(name))->getValueAsLong(); }

double childDouble(const xml::Node& node, const char* name) { return node.findNode(std::string(name))->getValueAsDouble(); }

// A generated range of more entries than this is a damaged file: it would
// take the host gigabytes and seconds to build at start.
constexpr std::int64_t kMaxGeneratedEntries = 1'000'000;

// Used only while a table is being constructed, so the exception abandons the whole table. The
// table name in the message must already be known by then.
[[noreturn]] void refuse(const std::string& table, const std::wstring& why) {
  throw ExceptionImpl<zelk::Exception>(L"Table '" + plat::widenBytes(table) + L"' " + why);
}

// 21 characters are the ring's LEDs as binary digits, leftmost bit 20;
// any other text is a plain number.
std::int32_t ledRingBitmap(const xml::Node& node, const std::string& table, std::int32_t entry) {
  const std::wstring text = node.getValueAsString();
  if (text.size() == 21) {
    // Checked before the conversion because bitset throws its own std::invalid_argument for other
    // characters, without naming the table or the entry.
    if (text.find_first_not_of(L"01") != std::wstring::npos) {
      refuse(table, L"entry " + std::to_wstring(entry) + L": LedRingBitmap '" + text +
                        L"' is neither 21 binary digits nor a number");
    }
    // Eighteen zeros followed by 101 give 5. With 21 bits the result is never negative.
    return static_cast<std::int32_t>(std::bitset<21>(plat::narrowLow8(text)).to_ulong());
  }
  return node.getValueAsLong();
}

void checkStep(const std::string& table, double step) {
  // Keeps the later division by the step defined and the number of entries finite.
  if (!std::isfinite(step) || !(step > 0.0)) {
    refuse(table, L"has a generated range whose Step is not a positive finite number");
  }
}

// A To below From gives no entries; such a table is refused rather than
// built empty. The count is checked before any entry is made.
std::int64_t checkedCount(const std::string& table, double count) {
  // Written as a negated comparison so that NaN is refused too.
  if (!(count >= 1.0)) {
    refuse(table, L"generates no entries");
  }
  if (count > static_cast<double>(kMaxGeneratedEntries)) {
    refuse(table, L"generates more than " + std::to_wstring(kMaxGeneratedEntries) + L" entries");
  }
  // The count lies between 1 and kMaxGeneratedEntries here, so the conversion cannot overflow.
  return static_cast<std::int64_t>(count);
}

// The entries from first to last of a double range; worked out in doubles,
// so a huge count is refused before it is ever an integer.
std::int64_t doubleRangeCount(const std::string& table, double first, double last, double step) {
  checkStep(table, step);
  if (!std::isfinite(first) || !std::isfinite(last)) {
    refuse(table, L"has a generated range whose From or To is not finite");
  }
  // From 0 to 1 by 0.3 gives trunc(3.33 + 1) = 4 entries. If last - first overflows to infinity,
  // checkedCount refuses it.
  return checkedCount(table, std::trunc((last - first) / step + 1.0));
}

// The elements of one entry, each the first of its name, found in one pass
// over the entry's (product-filtered) children rather than a search per name:
// the tables files hold tens of thousands of entries.
struct EntryFields {
  // A null pointer means that the entry has no such element. The struct owns the nodes it holds.
  std::unique_ptr<xml::Node> value, image, led, mapped, text;
};

EntryFields fieldsOf(const xml::Node& entry, const char* valueName) {
  EntryFields fields;
  const auto children = entry.getChildNodes();
  for (std::int32_t index = 0; index < children->getCount(); ++index) {
    auto child = children->getAt(index);
    const std::string name = child->getNameNarrow();
    std::unique_ptr<xml::Node>* slot = name == valueName            ? &fields.value
                                       : name == "ImageIndex"        ? &fields.image
                                       : name == "LedRingBitmap"     ? &fields.led
                                       : name == "MappedValueDouble" ? &fields.mapped
                                       : name == "StringValue"       ? &fields.text
                                                                     : nullptr;
    // Only an empty slot is filled, so a repeated element is ignored and the first one stays.
    if (slot != nullptr && !*slot) {
      *slot = std::move(child);
    }
  }
  return fields;
}

}  // namespace

// The order matters: the header sets name_, which later refusals quote, and the index limits come
// last because the default maximum counts listed and generated entries together.
TableImpl::TableImpl(const xml::Node& element) {
  readHeader(element);
  readEntries(element);
  if (element.hasNode(std::string("From"))) {
    generate(element);
  }
  readIndexLimits(element);
}

void TableImpl::readHeader(const xml::Node& element) {
  name_ = plat::narrowLow8(element.getAttributes()->find(std::string("Name"))->getValueAsString());
  if (element.hasNode(std::string("Increment"))) {
    const std::string text = element.findNode(std::string("Increment"))->getValueAsStringNarrow();
    // Any text other than "Index" and "Value" counts as update.
    increment_ = text == "Index" ? Increment::index : text == "Value" ? Increment::value : Increment::update;
  }
  if (element.hasNode(std::string("Operation"))) {
    // Points at an object shared by all tables, so the table must not delete it. An unknown name
    // throws and ends the construction.
    operation_ = &createOperation(element.findNode(std::string("Operation"))->getValueAsStringNarrow());
  }
}

void TableImpl::readEntries(const xml::Node& element) {
  const auto entries = element.findNodes(std::string("Entry"));
  const std::int32_t count = entries->getCount();
  if (count == 0) {
    return;
  }
  const auto first = entries->getAt(0);
  // The first entry decides the kind for the whole table; later entries must carry the same value
  // element. When the first has neither kind, no entry is read at all.
  const bool isLong = first->hasNode(std::string("ValueLong"));
  if (!isLong && !first->hasNode(std::string("ValueDouble"))) {
    return;
  }
  doubles_.reserve(count);
  longs_.reserve(count);
  imageIndexes_.reserve(count);
  ledRingBitmaps_.reserve(count);
  mappedValues_.reserve(count);
  const char* valueName = isLong ? "ValueLong" : "ValueDouble";
  for (std::int32_t index = 0; index < count; ++index) {
    const auto entry = entries->getAt(index);
    const EntryFields fields = fieldsOf(*entry, valueName);
    if (!fields.value) {
      entry->findNode(std::string(valueName));  // the XML service's own not-found error
    }
    if (isLong) {
      appendLong(fields.value->getValueAsLong());
    } else {
      appendDouble(fields.value->getValueAsDouble());
    }
    // Optional numbers are packed without gaps: if only entries 0 and 2 have an image, entry 2's
    // image sits at position 1. Display strings below are keyed by entry index instead, so they
    // keep their place when others are missing.
    if (fields.image) {
      imageIndexes_.push_back(fields.image->getValueAsLong());
    }
    if (fields.led) {
      ledRingBitmaps_.push_back(ledRingBitmap(*fields.led, name_, index));
    }
    if (fields.mapped) {
      mappedValues_.push_back(fields.mapped->getValueAsDouble());
    }
    if (fields.text) {
      stringValues_[index] = fields.text->getValueAsStringNarrow();
    }
  }
  // Only the first two values set the direction, and equal ones count as rising. Every binary
  // search relies on the remaining entries following the same order.
  descending_ = count > 1 && (isLong ? longs_[0] > longs_[1] : doubles_[0] > doubles_[1]);
  // Room was reserved for a full set of optional elements; this asks to give back what entries
  // without them left unused.
  doubles_.shrink_to_fit();
  longs_.shrink_to_fit();
  imageIndexes_.shrink_to_fit();
  ledRingBitmaps_.shrink_to_fit();
  mappedValues_.shrink_to_fit();
}

// Appends a range after any listed entries: From, then count - 2 steps, then To exactly as
// written. From 0 to 10 by 3 gives a count of 4 and the values 0, 3, 6, 10, so the last gap may
// differ from the step.
void TableImpl::generate(const xml::Node& element) {
  const std::string type = element.findNode(std::string("ValueType"))->getValueAsStringNarrow();
  if (type != "Long" && type != "Double") {
    return;
  }
  const auto from = element.findNode(std::string("From"));
  const auto to = element.findNode(std::string("To"));
  const bool isLong = type == "Long";
  const std::int32_t fromImage = childLong(*from, "ImageIndex");
  const std::int32_t toImage = childLong(*to, "ImageIndex");
  std::int64_t count = 0;
  double step = 0.0;
  if (isLong) {
    const std::int64_t longStep = childLong(element, "Step");
    step = static_cast<double>(longStep);
    // Must precede the integer division below, which a step of 0 would make undefined.
    checkStep(name_, step);
    // Exact in 64 bits: the ends are 32-bit and the step positive.
    const std::int64_t span = std::int64_t{childLong(*to, "Value")} - childLong(*from, "Value");
    count = checkedCount(name_, static_cast<double>(span / longStep + 1));
  } else {
    step = childDouble(element, "Step");
    count = doubleRangeCount(name_, childDouble(*from, "Value"), childDouble(*to, "Value"), step);
  }
  // In doubles: the image indexes may lie at both ends of the 32-bit range.
  const double imageStep =
      count > 2 ? (static_cast<double>(toImage) - fromImage - 1) / static_cast<double>(count - 2) : 0.0;
  // Spreads the images of the inner entries between the two ends. With images 0 to 10 and a count
  // of 5 the step is (10 - 0 - 1) / 3 = 3, so the inner images are 1, 4 and 7. The count > 2 test
  // above avoids dividing by zero when there are no inner entries.
  auto imageAt = [&](std::int64_t i) {
    return static_cast<std::int32_t>(std::trunc(static_cast<double>(i - 1) * imageStep + fromImage + 1));
  };
  // Both ends are appended even for a count of 1, hence at least 2.
  const std::size_t total = doubles_.size() + static_cast<std::size_t>(std::max<std::int64_t>(count, 2));
  doubles_.reserve(total);
  longs_.reserve(total);
  imageIndexes_.reserve(imageIndexes_.size() + std::max<std::int64_t>(count, 2));
  if (isLong) {
    const std::int32_t first = childLong(*from, "Value");
    const auto longStep = static_cast<std::int64_t>(step);
    appendLong(first);
    imageIndexes_.push_back(fromImage);
    for (std::int64_t i = 1; i <= count - 2; ++i) {
      // Worked out in 64 bits; as i stops at count - 2, the sum stays below To and fits 32 bits
      // again.
      appendLong(static_cast<std::int32_t>(first + i * longStep));
      imageIndexes_.push_back(imageAt(i));
    }
    appendLong(childLong(*to, "Value"));
  } else {
    // A running sum, so each value carries the rounding of repeated addition.
    double value = childDouble(*from, "Value");
    appendDouble(value);
    imageIndexes_.push_back(fromImage);
    for (std::int64_t i = 1; i <= count - 2; ++i) {
      value += step;
      appendDouble(value);
      imageIndexes_.push_back(imageAt(i));
    }
    // To is stored as read, so the rounding gathered in the sum does not reach the last entry.
    appendDouble(childDouble(*to, "Value"));
  }
  // Shared by both branches: it pairs with the To value just appended, giving each generated value
  // one image.
  imageIndexes_.push_back(toImage);
  imageIndexes_.shrink_to_fit();
}

void TableImpl::readIndexLimits(const xml::Node& element) {
  const auto attributes = element.getAttributes();
  // A configured limit is taken as it stands. The size is converted before the subtraction, so an
  // empty table gets -1 rather than a wrapped unsigned number.
  maxIndex_ = attributes->has(std::string("maxIndex")) ? attributes->find(std::string("maxIndex"))->getValueAsLong()
                                                        : static_cast<std::int32_t>(doubles_.size()) - 1;
  minIndex_ = attributes->has(std::string("minIndex")) ? attributes->find(std::string("minIndex"))->getValueAsLong() : 0;
}

// This and appendDouble are the only places that add values, which keeps longs_ and doubles_ the
// same length. Adding to one list alone would break lookups that find an index in one and read the
// other.
void TableImpl::appendLong(std::int32_t value) {
  longs_.push_back(value);
  doubles_.push_back(value);
}

void TableImpl::appendDouble(double value) {
  doubles_.push_back(value);
  longs_.push_back(truncatedLong(value));
}

std::int32_t TableImpl::getValueAsLong(std::uint32_t index) const {
  if (index >= longs_.size()) {
    throwOutOfBounds();
  }
  return longs_[index];
}

// The reference points into the table's own cells, so it must not outlive the table.
const double& TableImpl::getValueAsDouble(std::uint32_t index) const {
  if (index >= doubles_.size()) {
    throwOutOfBounds();
  }
  return doubles_[index];
}

const std::string& TableImpl::getStringValueAt(std::uint32_t index) const {
  // An index above the signed range turns into a negative key, which no entry has, so it ends as
  // out of bounds.
  const auto found = stringValues_.find(static_cast<std::int32_t>(index));
  if (index >= stringValues_.size() || found == stringValues_.end()) {
    throwOutOfBounds();
  }
  return found->second;
}

// Counts the strings passed over, which differs from the entry index when some entries have no
// string.
std::int32_t TableImpl::getIndexOfStringValue(const std::string& text) const {
  std::int32_t passed = 0;
  for (const auto& [index, string] : stringValues_) {
    if (string == text) {
      break;
    }
    ++passed;
  }
  return passed;
}

std::int32_t TableImpl::getImageIndex(std::uint32_t index) const {
  if (index >= imageIndexes_.size()) {
    throwOutOfBounds();
  }
  return imageIndexes_[index];
}

std::int32_t TableImpl::getLedRingBitmap(std::uint32_t index) const {
  if (index >= ledRingBitmaps_.size()) {
    throwOutOfBounds();
  }
  return ledRingBitmaps_[index];
}

// ---- Searches in table order ------------------------------------------------

template <class T>
std::size_t TableImpl::firstNotBefore(const std::vector<T>& cells, T value) const {
  // The comparison must match the table order: in 30, 20, 10 the value 25 lands on index 1, the
  // first cell not above it. The result equals the size when every cell precedes the value.
  const auto found = descending_ ? std::lower_bound(cells.begin(), cells.end(), value, std::greater<T>())
                                 : std::lower_bound(cells.begin(), cells.end(), value, std::less<T>());
  return static_cast<std::size_t>(found - cells.begin());
}

template <class T>
std::size_t TableImpl::firstAfter(const std::vector<T>& cells, T value) const {
  // Differs from firstNotBefore only for equal cells: in 10, 20, 20, 30 the value 20 gives 3 here
  // and 1 there.
  const auto found = descending_ ? std::upper_bound(cells.begin(), cells.end(), value, std::greater<T>())
                                 : std::upper_bound(cells.begin(), cells.end(), value, std::less<T>());
  return static_cast<std::size_t>(found - cells.begin());
}

// Wide is the type the distances are taken in: 64 bits for longs, so values
// at both ends of the 32-bit range cannot overflow.
template <class T, class Wide>
std::int32_t TableImpl::nearest(const std::vector<T>& cells, T value) const {
  const std::size_t p = firstNotBefore(cells, value);
  // Also covers an empty table, where the next test would otherwise yield -1.
  if (p == 0) {
    return 0;
  }
  if (p == cells.size()) {
    return static_cast<std::int32_t>(cells.size()) - 1;
  }
  const Wide before = cells[p - 1];
  const Wide after = cells[p];
  const Wide v = value;
  // The strict comparison sends a tie to the later entry: between 10 and 20, the value 14 picks
  // 10, while 15 picks 20.
  const Wide nearer = std::abs(v - before) < std::abs(after - v) ? before : after;
  return static_cast<std::int32_t>(nearer == before ? p - 1 : p);
}

template <class T>
std::int32_t TableImpl::lower(const std::vector<T>& cells, T value) const {
  const std::size_t q = firstAfter(cells, value);
  // Among equal cells this is the last one: 20 in 10, 20, 20, 30 gives 3 - 1 = 2, while upper
  // gives 1. The test for 0 keeps the unsigned subtraction from wrapping.
  return q == 0 ? 0 : static_cast<std::int32_t>(q - 1);
}

template <class T>
std::int32_t TableImpl::upper(const std::vector<T>& cells, T value) const {
  if (cells.empty()) {
    return 0;
  }
  const std::size_t p = firstNotBefore(cells, value);
  return static_cast<std::int32_t>(p == cells.size() ? cells.size() - 1 : p);
}

// Callers must make sure that cells is not empty, as size() - 1 would wrap. Past the last entry
// the value falls on the last one.
template <class T>
std::size_t TableImpl::fallsOn(const std::vector<T>& cells, T value) const {
  const std::size_t p = firstNotBefore(cells, value);
  return p == cells.size() ? cells.size() - 1 : p;
}

template <class T>
std::string TableImpl::displayText(const std::vector<T>& cells, T value) const {
  if (!cells.empty()) {
    // The string belongs to the entry found, not to an exact match: with cells 10 and 20, the
    // value 12 shows the string of 20.
    const auto found = stringValues_.find(static_cast<std::int32_t>(fallsOn(cells, value)));
    if (found != stringValues_.end()) {
      return found->second;
    }
  }
  return streamText(value);
}

template <class T>
double TableImpl::mapped(const std::vector<T>& cells, T value) const {
  if (mappedValues_.empty()) {
    return 0.0;
  }
  // A mapped value is only stored along with an entry's value, so cells cannot be empty here. The
  // checked at() throws when fewer mapped values exist than the position asks for.
  return mappedValues_.at(fallsOn(cells, value));
}

std::int32_t TableImpl::getIndex(const double& value) const { return nearest<double, double>(doubles_, value); }
// The long overloads compare truncated cells, so in a double table they can differ from the double
// ones: with 0.2, 0.7, 1.5 stored as 0, 0, 1, getLowerIndex gives 1 for the long 0 but 0 for 0.0.
std::int32_t TableImpl::getIndex(std::int32_t value) const { return nearest<std::int32_t, std::int64_t>(longs_, value); }
std::int32_t TableImpl::getLowerIndex(const double& value) const { return lower(doubles_, value); }
std::int32_t TableImpl::getLowerIndex(std::int32_t value) const { return lower(longs_, value); }
std::int32_t TableImpl::getUpperIndex(const double& value) const { return upper(doubles_, value); }
std::int32_t TableImpl::getUpperIndex(std::int32_t value) const { return upper(longs_, value); }
std::string TableImpl::getStringValue(const double& value) const { return displayText(doubles_, value); }
std::string TableImpl::getStringValue(std::int32_t value) const { return displayText(longs_, value); }
double TableImpl::getMappedValueDouble(const double& value) const { return mapped(doubles_, value); }
double TableImpl::getMappedValueDouble(std::int32_t value) const { return mapped(longs_, value); }

std::string TableImpl::getOperationValueString(const double& value, const double& parameter) const {
  if (operation_ == nullptr) {
    return getStringValue(value);
  }
  // The operation works on the table's cell, not on the caller's value: with cells 0.5 and 1.0,
  // the value 0.7 is computed as 1.0. An empty table has no cell, so the value itself is used.
  const double input = doubles_.empty() ? value : doubles_[fallsOn(doubles_, value)];
  return operation_->format(operation_->compute(input, parameter));
}
