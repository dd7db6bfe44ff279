#pragma once

// A named, typed, observable value of an item. Each attribute holds one of
// eleven value types for its whole life; an operation for another type throws
// zelk::BadType before anything changes. Attributes belong to the thread that
// owns their tree (the main thread): sets, edits and subscriptions happen there
// and take no lock; other threads use the asynchronous operations.

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "platform/api.h"
#include "zelk/ItemReference.h"

namespace zelk {

class ConstSearch;
class Search;
class AttributeEventSinkAsync;

// Type codes, in value order.
enum AttributeType : std::int32_t {
  kTypeNone = 0,
  kTypeLong = 1,
  kTypeDouble = 2,
  kTypeString = 3,
  kTypeItemReference = 4,
  kTypeLongArray = 5,
  kTypeDoubleArray = 6,
  kTypeStringArray = 7,
  kTypeItemReferenceArray = 8,
  kTypeLongList = 9,
  kTypeDoubleList = 10,
  kTypeStringList = 11,
};

using LongArray = std::vector<std::int32_t>;
using DoubleArray = std::vector<double>;
using StringArray = std::vector<std::wstring>;
using ItemReferenceArray = std::vector<ItemReference>;
using LongList = std::list<std::int32_t>;
using DoubleList = std::list<double>;
using StringList = std::list<std::wstring>;

class Attribute;

// Synchronous listener. Called on the thread that made the change, inside the
// set, in subscription order. The context attribute lives only for the call.
class ZELK_EXPORT AttributeEventSink {
 public:
  virtual void attributeChanged(Attribute& attribute, const Attribute& context) = 0;

 protected:
  ~AttributeEventSink() = default;
};

class ZELK_EXPORT Attribute {
 public:
  // The change context a caller may pass with a set: 16 bytes that point at
  // the caller's data (tags 2..8), which must outlive the set call. The set
  // turns it into a context attribute only when it goes ahead.
  struct Value {
    union Payload {
      std::int32_t longValue;
      double doubleValue;
      const void* pointer;
    } payload;
    std::int32_t tag;

    Value(std::int32_t value) : tag(0) { payload.longValue = value; }
    Value(double value) : tag(1) { payload.doubleValue = value; }
    explicit Value(const std::wstring& value) : tag(2) { payload.pointer = &value; }
    explicit Value(const LongArray& value) : tag(3) { payload.pointer = &value; }
    explicit Value(const DoubleArray& value) : tag(4) { payload.pointer = &value; }
    explicit Value(const StringArray& value) : tag(5) { payload.pointer = &value; }
    explicit Value(const StringList& value) : tag(8) { payload.pointer = &value; }
    // Any tag with a raw long payload; tags without a context form (6, 7 and
    // others) reach the sinks as the empty context attribute.
    static Value withTag(std::int32_t tag, std::int32_t longPayload) {
      Value v(longPayload);
      v.tag = tag;
      return v;
    }
  };

  virtual const std::string& getName() const = 0;
  virtual AttributeReference getReference() const = 0;

  // Getters, value order; a reference stays valid until the next change.
  virtual std::int32_t getValueAsLong() const = 0;
  virtual const double& getValueAsDouble() const = 0;
  virtual const std::wstring& getValueAsString() const = 0;
  virtual const ItemReference& getValueAsItemReference() const = 0;
  virtual const LongArray& getValueAsLongArray() const = 0;
  virtual const DoubleArray& getValueAsDoubleArray() const = 0;
  virtual const StringArray& getValueAsStringArray() const = 0;
  virtual const ItemReferenceArray& getValueAsItemReferenceArray() const = 0;
  virtual const LongList& getValueAsLongList() const = 0;
  virtual const DoubleList& getValueAsDoubleList() const = 0;
  virtual const StringList& getValueAsStringList() const = 0;

  // Sets with a context, reverse value order. Policy 1 ignores an equal value.
  virtual void setValue(const StringList& value, Value context) = 0;
  virtual void setValue(const DoubleList& value, Value context) = 0;
  virtual void setValue(const LongList& value, Value context) = 0;
  virtual void setValue(const ItemReferenceArray& value, Value context) = 0;
  virtual void setValue(const StringArray& value, Value context) = 0;
  virtual void setValue(const DoubleArray& value, Value context) = 0;
  virtual void setValue(const LongArray& value, Value context) = 0;
  virtual void setValue(const ItemReference& value, Value context) = 0;
  virtual void setValue(const std::wstring& value, Value context) = 0;
  virtual void setValue(const double& value, Value context) = 0;
  virtual void setValue(std::int32_t value, Value context) = 0;

  // Sets without a context; sinks receive the shared empty context attribute.
  virtual void setValue(const StringList& value) = 0;
  virtual void setValue(const DoubleList& value) = 0;
  virtual void setValue(const LongList& value) = 0;
  virtual void setValue(const ItemReferenceArray& value) = 0;
  virtual void setValue(const StringArray& value) = 0;
  virtual void setValue(const DoubleArray& value) = 0;
  virtual void setValue(const LongArray& value) = 0;
  virtual void setValue(const ItemReference& value) = 0;
  virtual void setValue(const std::wstring& value) = 0;
  virtual void setValue(const double& value) = 0;
  virtual void setValue(std::int32_t value) = 0;

  virtual void reservedTextOperation1() = 0;  // throws BadType
  // Long and double read a leading number (0 when there is none); a string
  // takes the whole text. Then a set without context.
  virtual void setValueFromText(const std::wstring& text) = 0;
  virtual void reservedTextOperation2() = 0;  // throws BadType

  // Array element set; the sinks get a long context attribute holding the
  // index. An index at or beyond the length throws InvalidIndexException.
  virtual void setValueAt(std::size_t index, const std::wstring& value) = 0;
  virtual void setValueAt(std::size_t index, const double& value) = 0;
  virtual void setValueAt(std::size_t index, std::int32_t value) = 0;

  // Container edits: every call that changes the container notifies, whatever
  // the policy. Popping an empty container changes nothing and tells nobody.
  virtual void popFront() = 0;
  virtual void popBack() = 0;
  virtual void clear() = 0;
  virtual void pushFront(const std::wstring& value, bool dropLast) = 0;
  virtual void pushFront(const double& value, bool dropLast) = 0;
  virtual void pushFront(std::int32_t value, bool dropLast) = 0;
  virtual void pushBack(const std::wstring& value, bool dropFirst) = 0;
  virtual void pushBack(const double& value, bool dropFirst) = 0;
  virtual void pushBack(std::int32_t value, bool dropFirst) = 0;

  // A sink added twice is called twice; remove takes out the first entry.
  virtual void addEventSink(AttributeEventSink* sink) = 0;
  virtual void removeEventSink(AttributeEventSink* sink) = 0;

  // Hands the current value to the sink on the calling thread, later.
  virtual void sendValueAsync(AttributeEventSinkAsync* sink) = 0;

  // From any thread: the value is set on the main thread later. No type check
  // here; a wrong type fails there.
  virtual void setValueAsync(const StringList& value, Value context) = 0;
  virtual void setValueAsync(const DoubleList& value, Value context) = 0;
  virtual void setValueAsync(const LongList& value, Value context) = 0;
  virtual void setValueAsync(const ItemReferenceArray& value, Value context) = 0;
  virtual void setValueAsync(const StringArray& value, Value context) = 0;
  virtual void setValueAsync(const DoubleArray& value, Value context) = 0;
  virtual void setValueAsync(const LongArray& value, Value context) = 0;
  virtual void setValueAsync(const ItemReference& value, Value context) = 0;
  virtual void setValueAsync(const std::wstring& value, Value context) = 0;
  virtual void setValueAsync(const double& value, Value context) = 0;
  virtual void setValueAsync(std::int32_t value, Value context) = 0;
  virtual void setValueAsync(const StringList& value) = 0;
  virtual void setValueAsync(const DoubleList& value) = 0;
  virtual void setValueAsync(const LongList& value) = 0;
  virtual void setValueAsync(const ItemReferenceArray& value) = 0;
  virtual void setValueAsync(const StringArray& value) = 0;
  virtual void setValueAsync(const DoubleArray& value) = 0;
  virtual void setValueAsync(const LongArray& value) = 0;
  virtual void setValueAsync(const ItemReference& value) = 0;
  virtual void setValueAsync(const std::wstring& value) = 0;
  virtual void setValueAsync(const double& value) = 0;
  virtual void setValueAsync(std::int32_t value) = 0;
  virtual void setValueAsyncFromText(const std::wstring& text) = 0;

  // Subscribes for the calling thread; the first call creates the relay.
  virtual void addEventSinkAsync(AttributeEventSinkAsync* sink) = 0;
  virtual void removeEventSinkAsync(AttributeEventSinkAsync* sink) = 0;

  // Reads the other attribute with this one's getter (BadType for another
  // type) and sets the value without context; the policy applies. Gives this
  // attribute back.
  virtual Attribute& assign(const Attribute& other) = 0;
  virtual AttributeType getType() const = 0;

  // Adds itself to the results when the search's condition holds.
  virtual void search(ConstSearch& search) const = 0;
  virtual void search(Search& search) = 0;

  // Same type code and equal values; names and policies do not count.
  virtual bool isEqual(const Attribute& other) const = 0;
  virtual void setBreakOnChange(bool enable) = 0;  // does nothing

 protected:
  ~Attribute() = default;
};

static_assert(sizeof(Attribute::Value) == 16, "the change context travels as 16 bytes");

}  // namespace zelk
