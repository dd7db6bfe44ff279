#pragma once

// The DSP core's parameter words. Every core parameter item carries its core
// value in "CoreValue" (long) in a bit field of a numbered 32-bit word, as
// the core laid its words out (core/WordLayout.h). The table reads that
// layout, keeps the words as the main thread knows them, and hands every
// change of a "CoreValue" to the one link it feeds (LinkWords.h): mixer,
// core, table, link, and never back.
//
// Threads: tables and parameters belong to the main thread ("ZelkMain").
// A link's word image is written and read by that link's thread alone.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/WordLayout.h"
#include "zelk/Attribute.h"
#include "zelk/Item.h"

namespace coredriver {

// One change of a core value, as the listeners receive it. It lives only for
// the call; a listener that keeps it copies the 16 bytes.
struct CoreParameterChange {
  std::int32_t word = 0;
  std::int32_t shift = 0;
  std::uint32_t mask = 0;
  std::int32_t value = 0;
};
static_assert(sizeof(CoreParameterChange) == 16, "a change travels as 16 bytes");

// The word with the change's field replaced: bits of the value beyond the
// field's width are cut off, a negative value gives its two's-complement low
// bits, the word's other fields stay as they were.
inline std::uint32_t applyToWord(std::uint32_t word, const CoreParameterChange& change) {
  const std::uint32_t shifted = static_cast<std::uint32_t>(change.value) << (change.shift & 31);
  return (word & ~change.mask) | (shifted & change.mask);
}

// The words and meters of one DSP of the first board, all in bytes.
struct DspWordRange {
  std::int32_t dsp = 0;
  std::int32_t firstParameterByte = 0;
  std::int32_t parameterBytes = 0;
  std::int32_t firstMeterByte = 0;
  std::int32_t meterBytes = 0;
  bool operator==(const DspWordRange&) const = default;
};

// The range of a DSP from counts of words and meters.
constexpr DspWordRange dspRange(std::int32_t dsp, std::int32_t firstWord, std::int32_t wordCount,
                                std::int32_t firstMeter, std::int32_t meterCount) {
  return DspWordRange{dsp, 4 * firstWord, 4 * wordCount, 4 * firstMeter, 4 * meterCount};
}

// The sum of the meters of all ranges (a count, not bytes).
std::int32_t totalMeterCount(std::span<const DspWordRange> ranges);

// The block of parameter words a link sends to the core.
class WordImage {
 public:
  // USB: 8 + 4N bytes, little-endian throughout: 0, 4N, then the words.
  // TCP: a complete parameter message (service 3, type 1, length 4N), the
  // words big-endian.
  enum class Form { littleEndian, parameterMessage };

  virtual ~WordImage() = default;

  Form form() const { return form_; }
  std::int32_t wordCount() const { return words_; }
  // Header (8 bytes) and words.
  std::size_t byteCount() const { return 8 + 4 * static_cast<std::size_t>(words_); }
  std::uint8_t* data() { return bytes_; }
  const std::uint8_t* data() const { return bytes_; }

  // Word i in host order; 0 for an index outside the image.
  std::uint32_t word(std::int32_t index) const;
  // Writes one change; a change for a word outside the image is dropped.
  void apply(const CoreParameterChange& change);
  // Writes the words from word 0 on; words beyond the image are dropped.
  void assign(std::span<const std::uint32_t> words);

  // In ordinary memory, every word 0.
  static std::unique_ptr<WordImage> inMemory(Form form, std::int32_t words);
  // The USB image in the named shared-memory section (e.g. "ZelkStatus"),
  // readable and writable by this user only. A section left by another run
  // is taken only when it belongs to this user, is private to it and has
  // exactly the size needed; otherwise, or when the system gives none, the
  // image lives in ordinary memory. sharedName() tells which happened.
  static std::unique_ptr<WordImage> inSharedMemory(const std::string& name, std::int32_t words);
  // The section's name, empty for an image in ordinary memory.
  virtual const std::string& sharedName() const;

 protected:
  WordImage(Form form, std::int32_t words, std::uint8_t* bytes);
  void writeHeader();

 private:
  Form form_;
  std::int32_t words_;
  std::uint8_t* bytes_;
};

class CoreParameterTable;

// One core parameter item placed in the words: the sink its "CoreValue"
// calls from the start on. Its field, its item and what the start found are
// the table's (the layout's field and item, the table's record of the
// start), so a parameter is only the sink and the value it listens to.
class Parameter final : public zelk::AttributeEventSink {
 public:
  Parameter(CoreParameterTable& table, zelk::Attribute& coreValue) : table_(table), coreValue_(coreValue) {}
  Parameter(const Parameter&) = delete;
  Parameter& operator=(const Parameter&) = delete;

  // A long "CoreValue" goes to the table as a change; one of no type throws
  // std::runtime_error "Core Parameter not initialized"; other types are ignored.
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  zelk::GenericItem& item() const;
  std::int32_t word() const;
  std::int32_t shift() const;
  std::uint32_t mask() const;
  bool subscribed() const;
  // The type of "CoreValue" as the last start found it (none before).
  std::int32_t valueType() const;

 private:
  friend class CoreParameterTable;

  const core::PlacedParameter& placed() const;
  std::size_t index() const;

  CoreParameterTable& table_;
  zelk::Attribute& coreValue_;
};

class LinkWords;

// All parameters of the core in the layout's order, owned (side by side in
// one block: a large console places tens of thousands), the number of words
// and the words themselves as the main thread knows them.
class CoreParameterTable {
 public:
  // Which driver builds the table: the USB driver records the DSP word and
  // meter ranges of the first board; the TCP driver does not.
  enum class Ranges { record, none };

  // Over the layout the core made (core::Core::wordLayout): the layout and
  // its parameter items outlive the table. Each parameter's field is read
  // from the layout as it is needed; a large console places tens of
  // thousands, and a copy would only double what the table walks.
  CoreParameterTable(const core::WordLayout& layout, Ranges ranges);
  ~CoreParameterTable();
  CoreParameterTable(const CoreParameterTable&) = delete;
  CoreParameterTable& operator=(const CoreParameterTable&) = delete;

  std::int32_t wordCount() const { return static_cast<std::int32_t>(words_.size()); }
  std::span<const Parameter> parameters() const { return {parameters_.first, parameters_.count}; }
  // The DSP word and meter ranges of the first board, in bytes (empty
  // unless recorded).
  const std::vector<DspWordRange>& dspRanges() const { return ranges_; }
  // Word i at index i: every value since the start (0 before it).
  std::span<const std::uint32_t> words() const { return words_; }

  // The link the changes go to from now on (null: none). A table feeds one
  // link: its ring has this table as its one producer. The link outlives the
  // feed; feed(nullptr) ends it.
  void feed(LinkWords* link) { link_ = link; }
  // Starts every parameter in table order: the words of all current values
  // are built from the table and handed to the link whole, and every
  // parameter listens (once, however many starts). A "CoreValue" of no type
  // fails it as a change would, after the others have started.
  void startAll();
  // One parameter's change: into the words, and on to the link as a record
  // of its ring; when the ring is full, every word at once instead.
  void deliver(const CoreParameterChange& change);
  // "word.shift.width  <item name>" per parameter, one line each, for people
  // and tests reading images.
  std::wstring dump() const;

 private:
  friend class Parameter;

  // What the last start found of a parameter's "CoreValue".
  struct Started {
    std::int8_t valueType = zelk::kTypeNone;
    bool subscribed = false;
  };

  const core::WordLayout& layout_;
  std::vector<DspWordRange> ranges_;
  std::vector<std::uint32_t> words_;
  // Per parameter, in table order; it outlives the parameters.
  std::vector<Started> started_;
  // The block of parameters, made for the layout's count and filled in
  // order; destroyed in reverse order, each leaving its value first.
  struct Parameters {
    Parameters() = default;
    Parameters(const Parameters&) = delete;
    Parameters& operator=(const Parameters&) = delete;
    ~Parameters();
    Parameter* first = nullptr;
    std::size_t count = 0;
    std::size_t capacity = 0;
    const Started* started = nullptr;
  };
  Parameters parameters_;
  LinkWords* link_ = nullptr;
};

// Follows the status attribute "Display Service Changes": on while it holds 1.
class TraceCoreChanges final : public zelk::AttributeEventSink {
 public:
  explicit TraceCoreChanges(zelk::Attribute& displayServiceChanges);
  ~TraceCoreChanges();
  TraceCoreChanges(const TraceCoreChanges&) = delete;
  TraceCoreChanges& operator=(const TraceCoreChanges&) = delete;

  bool on() const { return on_; }
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  zelk::Attribute& attribute_;
  bool on_ = false;
};

}  // namespace coredriver
