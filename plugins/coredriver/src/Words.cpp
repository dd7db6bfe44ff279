/*
 * Keeps the core's parameters packed as bit fields in 32-bit words and passes their changes to a
 * link. CoreParameterTable makes one Parameter for each placed parameter of the layout; startAll
 * packs the current values into words_, subscribes the parameters and pushes one image. From then
 * on a changed value runs through Parameter::attributeChanged into deliver, which updates words_
 * before it pushes the single change. WordImage holds such words as the bytes of a message, an
 * 8-byte header and then the words in either byte order. TraceCoreChanges stands apart and mirrors
 * one attribute as an on/off flag.
 */
#include "coredriver/Words.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "coredriver/LinkWords.h"
#include "zelk/Exception.h"

namespace coredriver {

namespace {

void putBigEndian(std::uint8_t* at, std::uint32_t value) {
  at[0] = static_cast<std::uint8_t>(value >> 24);
  at[1] = static_cast<std::uint8_t>(value >> 16);
  at[2] = static_cast<std::uint8_t>(value >> 8);
  at[3] = static_cast<std::uint8_t>(value);
}

std::uint32_t getBigEndian(const std::uint8_t* at) {
  // Each byte is widened to 32 unsigned bits before its shift; as a plain int, a byte from 0x80 up
  // would be shifted by 24 into the sign bit.
  return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8) | at[3];
}

void putLittleEndian(std::uint8_t* at, std::uint32_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
  at[2] = static_cast<std::uint8_t>(value >> 16);
  at[3] = static_cast<std::uint8_t>(value >> 24);
}

std::uint32_t getLittleEndian(const std::uint8_t* at) {
  return (std::uint32_t{at[3]} << 24) | (std::uint32_t{at[2]} << 16) | (std::uint32_t{at[1]} << 8) | at[0];
}

class MemoryWordImage final : public WordImage {
 public:
  // The base is built before bytes_, so it takes the raw address while the argument still owns the
  // buffer; the move after it leaves that address valid.
  MemoryWordImage(Form form, std::int32_t words, std::unique_ptr<std::uint8_t[]> bytes)
      : WordImage(form, words, bytes.get()), bytes_(std::move(bytes)) {
    writeHeader();
  }

 private:
  std::unique_ptr<std::uint8_t[]> bytes_;
};

// Kept out of the table's loop: the layout names almost every "CoreValue",
// and the look-up's code would crowd the loop.
[[gnu::noinline]] zelk::Attribute& findCoreValue(zelk::GenericItem& item) {
  return item.getAttributes().find("CoreValue");
}

static_assert(sizeof(Parameter) <= 24, "a parameter keeps to 24 bytes, the table walks tens of thousands");

}  // namespace

WordImage::WordImage(Form form, std::int32_t words, std::uint8_t* bytes) : form_(form), words_(words), bytes_(bytes) {}

// Clears the words along with the header, so it belongs in the set-up of an image and not in its
// later use. The length field leaves out the 8 header bytes: 3 words give 12.
void WordImage::writeHeader() {
  std::fill(bytes_, bytes_ + byteCount(), std::uint8_t{0});
  const auto length = static_cast<std::uint32_t>(4 * static_cast<std::size_t>(words_));
  if (form_ == Form::littleEndian) {
    putLittleEndian(bytes_ + 4, length);
  } else {
    bytes_[1] = 3;  // the parameter service
    bytes_[3] = 1;  // the complete word image
    putBigEndian(bytes_ + 4, length);
  }
}

// An index out of range reads as 0, which a caller cannot tell from a word that holds 0.
std::uint32_t WordImage::word(std::int32_t index) const {
  if (index < 0 || index >= words_) return 0;
  const std::uint8_t* at = bytes_ + 8 + 4 * static_cast<std::size_t>(index);
  return form_ == Form::littleEndian ? getLittleEndian(at) : getBigEndian(at);
}

// The word is decoded, changed and encoded again in the image's own form, so applyToWord works on
// a plain number whatever the byte order. A change for a word outside the image is dropped.
void WordImage::apply(const CoreParameterChange& change) {
  if (change.word < 0 || change.word >= words_) return;
  std::uint8_t* at = bytes_ + 8 + 4 * static_cast<std::size_t>(change.word);
  if (form_ == Form::littleEndian) {
    putLittleEndian(at, applyToWord(getLittleEndian(at), change));
  } else {
    putBigEndian(at, applyToWord(getBigEndian(at), change));
  }
}

// Copies as many words as both sides have: surplus input is ignored, and with a shorter input the
// remaining words keep their old values. The header stays as it is.
void WordImage::assign(std::span<const std::uint32_t> words) {
  const std::size_t count = std::min(words.size(), static_cast<std::size_t>(words_));
  for (std::size_t i = 0; i < count; ++i) {
    std::uint8_t* at = bytes_ + 8 + 4 * i;
    if (form_ == Form::littleEndian) {
      putLittleEndian(at, words[i]);
    } else {
      putBigEndian(at, words[i]);
    }
  }
}

const std::string& WordImage::sharedName() const {
  // The result is a reference, so the empty name must outlive the call.
  static const std::string none;
  return none;
}

// A negative count becomes 0 and gives an image of the header alone.
std::unique_ptr<WordImage> WordImage::inMemory(Form form, std::int32_t words) {
  words = std::max(words, 0);
  auto bytes = std::make_unique<std::uint8_t[]>(8 + 4 * static_cast<std::size_t>(words));
  return std::make_unique<MemoryWordImage>(form, words, std::move(bytes));
}

// ---------------------------------------------------------------------------

std::int32_t totalMeterCount(std::span<const DspWordRange> ranges) {
  // A meter takes 4 bytes: two ranges with 32 meter bytes each give 16 meters.
  std::int32_t total = 0;
  for (const auto& range : ranges)
    total += range.meterBytes / 4;
  return total;
}

// ---------------------------------------------------------------------------

const core::PlacedParameter& Parameter::placed() const { return table_.layout_.parameters[index()]; }

// A parameter stores no index; it is its distance from the start of the table's block. This holds
// only while the parameters lie there in layout order, as the same index also picks the entry in
// layout_.parameters and in started_.
std::size_t Parameter::index() const { return static_cast<std::size_t>(this - table_.parameters_.first); }

zelk::GenericItem& Parameter::item() const { return *placed().parameter; }

std::int32_t Parameter::word() const { return placed().field.word; }

std::int32_t Parameter::shift() const { return placed().field.shift; }

std::uint32_t Parameter::mask() const { return placed().field.mask; }

bool Parameter::subscribed() const { return table_.started_[index()].subscribed; }

std::int32_t Parameter::valueType() const { return table_.started_[index()].valueType; }

// Goes by the type that startAll recorded, not by the attribute's present one. A parameter that
// had no value at the start therefore throws at its changes until startAll runs again, and one of
// another type than long is passed over.
void Parameter::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  const std::int32_t type = valueType();
  if (type == zelk::kTypeNone) throw std::runtime_error("Core Parameter not initialized");
  if (type != zelk::kTypeLong) return;
  const core::BitField& field = placed().field;
  table_.deliver(CoreParameterChange{field.word, field.shift, field.mask, attribute.getValueAsLong()});
}

// ---------------------------------------------------------------------------

CoreParameterTable::CoreParameterTable(const core::WordLayout& layout, Ranges ranges)
    : layout_(layout), started_(layout.parameters.size()) {
  // Raw storage, so that each parameter can be built in place with its own arguments. The block
  // goes into parameters_ at once: if a later step throws, that member's destructor frees it.
  Parameter* const block = std::allocator<Parameter>().allocate(layout.parameters.size());
  parameters_.first = block;
  parameters_.capacity = layout.parameters.size();
  parameters_.started = started_.data();
  std::size_t made = 0;
  for (const core::PlacedParameter& placed : layout.parameters) {
    zelk::Attribute* coreValue = placed.coreValue;
    if (coreValue == nullptr) {
      // A failing look-up leaves the parameters before it to the block's
      // destructor.
      parameters_.count = made;
      coreValue = &findCoreValue(*placed.parameter);
    }
    std::construct_at(block + made, *this, *coreValue);
    ++made;
  }
  parameters_.count = made;
  // A negative word count gives an empty image, and deliver then drops every change.
  words_.assign(static_cast<std::size_t>(std::max(layout.wordCount, 0)), 0);
  if (ranges == Ranges::none) return;
  // Only the first board gets ranges, one per processor, numbered by position from 0.
  for (std::size_t dsp = 0; dsp < layout.firstBoard.size(); ++dsp) {
    const core::ProcessorSpan& span = layout.firstBoard[dsp];
    ranges_.push_back(
        dspRange(static_cast<std::int32_t>(dsp), span.firstWord, span.wordCount, span.firstMeter, span.meterCount));
  }
}

// The work is done by the destructor of parameters_, which still reads the flags in started_.
// Members die in reverse order, so started_ has to be declared before parameters_, and it must not
// be resized, as parameters_ keeps a pointer into it.
CoreParameterTable::~CoreParameterTable() = default;

// Undoes only what was built: count may be below capacity when the constructor failed half-way.
// Each subscribed parameter leaves its attribute before it is destroyed, or the attribute would
// keep a dangling sink. The deallocation needs the capacity that was allocated, not count.
CoreParameterTable::Parameters::~Parameters() {
  for (std::size_t i = count; i > 0; --i) {
    Parameter& parameter = first[i - 1];
    if (started[i - 1].subscribed) parameter.coreValue_.removeEventSink(&parameter);
    std::destroy_at(&parameter);
  }
  count = 0;
  if (first != nullptr) std::allocator<Parameter>().deallocate(first, capacity);
}

// May run again: the words are rebuilt from 0, and the subscribed flag keeps a parameter from
// being added to its attribute twice.
void CoreParameterTable::startAll() {
  // One image for all, not one record per parameter: a start of a large
  // console would otherwise flood the link's ring.
  std::fill(words_.begin(), words_.end(), 0U);
  bool uninitialized = false;
  const std::size_t wordCount = words_.size();
  const core::PlacedParameter* placed = layout_.parameters.data();
  Started* started = started_.data();
  for (Parameter& parameter : std::span(parameters_.first, parameters_.count)) {
    zelk::Attribute& coreValue = parameter.coreValue_;
    // The layout entry and the started entry advance in step with the parameter, which saves
    // working out index() for each.
    const core::BitField& field = (placed++)->field;
    Started& found = *started++;
    // A value of another type than long says so (zelk::BadType, nothing
    // changed); only then is its type asked: one call into each of the
    // tens of thousands of values instead of two.
    zelk::AttributeType type = zelk::kTypeLong;
    std::int32_t value = 0;
    try {
      value = coreValue.getValueAsLong();
    } catch (const zelk::BadType&) {
      type = coreValue.getType();
    }
    // Kept in one byte, so the type codes must fit into a signed 8-bit number.
    found.valueType = static_cast<std::int8_t>(type);
    // A field outside the image is left out here but still subscribed; deliver drops its changes
    // by the same bounds.
    if (type == zelk::kTypeLong && field.word >= 0 && static_cast<std::size_t>(field.word) < wordCount) {
      std::uint32_t& word = words_[static_cast<std::size_t>(field.word)];
      word = applyToWord(word, CoreParameterChange{field.word, field.shift, field.mask, value});
    }
    if (!found.subscribed) {
      coreValue.addEventSink(&parameter);
      found.subscribed = true;
    }
    uninitialized = uninitialized || type == zelk::kTypeNone;
  }
  if (link_ != nullptr) link_->pushImage(words_);
  // Thrown last, so that one parameter without a value does not stop the others: by now all are
  // subscribed and the link has its image.
  if (uninitialized) throw std::runtime_error("Core Parameter not initialized");
}

// The change goes into words_ first, so an image pushed in its place already contains it. Without
// a link the words are still kept up to date.
void CoreParameterTable::deliver(const CoreParameterChange& change) {
  if (change.word < 0 || static_cast<std::size_t>(change.word) >= words_.size()) return;
  auto& word = words_[static_cast<std::size_t>(change.word)];
  word = applyToWord(word, change);
  // A full ring: the link gets every word, which it sends whole anyway.
  if (link_ != nullptr && !link_->push(change)) link_->pushImage(words_);
}

// Writes a line per parameter as word.shift.width and name. The width is the number of set mask
// bits: word 2, shift 16 and mask 0xFF give "2.16.8".
std::wstring CoreParameterTable::dump() const {
  std::wstring text;
  for (const Parameter& parameter : parameters()) {
    const int width = __builtin_popcount(parameter.mask());
    text += std::to_wstring(parameter.word()) + L'.' + std::to_wstring(parameter.shift()) + L'.' +
            std::to_wstring(width) + L"  ";
    // The step through unsigned char keeps a byte such as 0xE9 at that value; a signed char would
    // widen to a negative number.
    for (char c : parameter.item().getName())
      text += static_cast<wchar_t>(static_cast<unsigned char>(c));
    text += L'\n';
  }
  return text;
}

// ---------------------------------------------------------------------------

TraceCoreChanges::TraceCoreChanges(zelk::Attribute& displayServiceChanges) : attribute_(displayServiceChanges) {
  // Read once here because the sink hears only of later changes. Only the value 1 means on; 2 is
  // off just as 0 is.
  on_ = attribute_.getValueAsLong() == 1;
  attribute_.addEventSink(this);
}

TraceCoreChanges::~TraceCoreChanges() { attribute_.removeEventSink(this); }

void TraceCoreChanges::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  on_ = attribute.getValueAsLong() == 1;
}

}  // namespace coredriver
