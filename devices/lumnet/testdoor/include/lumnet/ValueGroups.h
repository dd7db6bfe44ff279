#pragma once

// The lists and records Lumnet payloads are made of: entries with an id (id
// only, typed, percent, value string), the records of the message families,
// 16- and 8-bit-count lists that own copies of their elements, collections of
// lists keyed by an object or state-variable id, and the venue recall table.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "lumnet/Codec.h"
#include "platform/api.h"

namespace lumnetlibrary {

// What every entry and record offers its list.
class ZELK_EXPORT ValueGroup {
public:
    virtual ~ValueGroup() = default;
    virtual void write(Bytes& out) const = 0;
    virtual void read(Reader& in) = 0;
    // Bytes that write appends.
    virtual std::size_t length() const = 0;
};

// An entry that is only a state-variable or attribute id.
class ZELK_EXPORT BaseValueGroup : public ValueGroup {
public:
    static constexpr std::size_t kMinimumLength = 2;
    BaseValueGroup() = default;
    explicit BaseValueGroup(std::uint16_t id) : id_(id) {}

    std::uint16_t id() const { return id_; }
    void write(Bytes& out) const override;
    void read(Reader& in) override;
    std::size_t length() const override { return 2; }
    virtual std::unique_ptr<BaseValueGroup> clone() const;
    // The data-type code of a typed entry; 0 for every other entry.
    virtual std::uint8_t dataType() const { return 0; }
    // The value of a typed entry; null for every other entry.
    virtual const TypedValue* typedValue() const { return nullptr; }

protected:
    std::uint16_t id_ = 0;
};

// An id with a typed value: u16 id, code, value.
class ZELK_EXPORT TypedEntry : public BaseValueGroup {
public:
    TypedEntry() = default;
    TypedEntry(std::uint16_t id, TypedValue value) : BaseValueGroup(id), value_(std::move(value)) {}

    const TypedValue& value() const { return value_; }
    void write(Bytes& out) const override;
    // Throws MessageError for an unknown code; lists read typed entries with
    // readEntries, which ends the list there instead.
    void read(Reader& in) override;
    std::size_t length() const override { return 2 + typedValueLength(value_); }
    std::uint8_t dataType() const override { return dataTypeOf(value_); }
    const TypedValue* typedValue() const override { return &value_; }

private:
    TypedValue value_;
};

// The value of a state variable.
class ZELK_EXPORT SVInfo final : public TypedEntry {
public:
    using TypedEntry::TypedEntry;
    std::unique_ptr<BaseValueGroup> clone() const override { return std::make_unique<SVInfo>(*this); }
};

// An attribute of a device, virtual device, object or state variable.
class ZELK_EXPORT AttributeInfo final : public TypedEntry {
public:
    using TypedEntry::TypedEntry;
    std::unique_ptr<BaseValueGroup> clone() const override { return std::make_unique<AttributeInfo>(*this); }
};

// A state-variable id with a 16-bit percent value.
class ZELK_EXPORT SVIDValue final : public BaseValueGroup {
public:
    static constexpr std::size_t kMinimumLength = 4;
    SVIDValue() = default;
    SVIDValue(std::uint16_t id, std::uint16_t value) : BaseValueGroup(id), value_(value) {}
    std::uint16_t value() const { return value_; }
    void write(Bytes& out) const override;
    void read(Reader& in) override;
    std::size_t length() const override { return 4; }
    std::unique_ptr<BaseValueGroup> clone() const override { return std::make_unique<SVIDValue>(*this); }

private:
    std::uint16_t value_ = 0;
};

// A state-variable id with its value as text.
class ZELK_EXPORT SVIDValueString final : public BaseValueGroup {
public:
    static constexpr std::size_t kMinimumLength = 6;
    SVIDValueString() = default;
    SVIDValueString(std::uint16_t id, std::wstring text) : BaseValueGroup(id), text_(std::move(text)) {}
    const std::wstring& text() const { return text_; }
    void write(Bytes& out) const override;
    void read(Reader& in) override;
    std::size_t length() const override { return 2 + stringLength(text_); }
    std::unique_ptr<BaseValueGroup> clone() const override { return std::make_unique<SVIDValueString>(*this); }

private:
    std::wstring text_;
};

// A list that owns copies of its elements, with a 16- or 8-bit count.
template <class Element, class Count = std::uint16_t>
class ValueGroupsImpl {
public:
    static constexpr std::size_t kMaxCount = std::numeric_limits<Count>::max();

    ValueGroupsImpl() = default;
    ValueGroupsImpl(const ValueGroupsImpl& other) { assign(other); }
    ValueGroupsImpl(ValueGroupsImpl&&) noexcept = default;
    ValueGroupsImpl& operator=(const ValueGroupsImpl& other)
    {
        if (this != &other) {
            elements_.clear();
            assign(other);
        }
        return *this;
    }
    ValueGroupsImpl& operator=(ValueGroupsImpl&&) noexcept = default;

    // Appends a copy.
    void add(const Element& element) { elements_.push_back(element.clone()); }
    void add(std::unique_ptr<Element> element) { elements_.push_back(std::move(element)); }
    // Appends a copy of every element of the other list.
    void assign(const ValueGroupsImpl& other)
    {
        elements_.reserve(elements_.size() + other.elements_.size());
        for (const auto& element : other.elements_) {
            elements_.push_back(element->clone());
        }
    }
    void clear() { elements_.clear(); }
    std::size_t count() const { return elements_.size(); }
    // Throws std::out_of_range beyond the end.
    const Element& at(std::size_t index) const { return *elements_.at(index); }

    std::size_t length() const
    {
        std::size_t total = sizeof(Count);
        for (const auto& element : elements_) {
            total += element->length();
        }
        return total;
    }
    // Throws MessageError when the list holds more elements than its count field allows.
    void write(Bytes& out) const
    {
        checkCount();
        if constexpr (sizeof(Count) == 1) {
            writeU8(static_cast<std::uint8_t>(elements_.size()), out);
        } else {
            writeU16(static_cast<std::uint16_t>(elements_.size()), out);
        }
        for (const auto& element : elements_) {
            element->write(out);
        }
    }
    // Reads the count, then count default elements that read themselves.
    void read(Reader& in)
    {
        const std::size_t n = readCount(in, Element::kMinimumLength);
        for (std::size_t i = 0; i < n; ++i) {
            auto element = std::make_unique<Element>();
            element->read(in);
            elements_.push_back(std::move(element));
        }
    }
    // Reads a count and refuses it when count elements of at least the given
    // length cannot fit the bytes left.
    static std::size_t readCount(Reader& in, std::size_t minimumLength)
    {
        std::size_t n = 0;
        if constexpr (sizeof(Count) == 1) {
            n = in.u8("list count");
        } else {
            n = in.u16("list count");
        }
        if (n * minimumLength > in.remaining()) {
            throw MessageError("list count " + std::to_string(n) + " at offset " + std::to_string(in.offset()) +
                               " is beyond the " + std::to_string(in.remaining()) + " bytes left");
        }
        return n;
    }
    void checkCount() const
    {
        if (elements_.size() > kMaxCount) {
            throw MessageError("list of " + std::to_string(elements_.size()) +
                               " elements is longer than its count allows");
        }
    }

private:
    std::vector<std::unique_ptr<Element>> elements_;
};

using EntryList = ValueGroupsImpl<BaseValueGroup>;

// How the entries of a list travel.
enum class EntryForm : std::uint8_t {
    Ids,              // u16 id
    SVValues,         // u16 id, typed value (SVInfo)
    AttributeValues,  // u16 id, typed value (AttributeInfo)
    Percent,          // u16 id, u16 value (SVIDValue)
    ValueStrings,     // u16 id, STRING (SVIDValueString)
};

// Reads a 16-bit count and the entries of the form, appending them. A typed
// entry with an unknown data-type code ends the list: the entries before it
// stay, nothing after its code is read, and the result is false.
ZELK_EXPORT bool readEntries(Reader& in, EntryList& list, EntryForm form);

// Typed-value factories: append an SVInfo or AttributeInfo built as
// typedValueFrom converts; a code that does not fit the value appends nothing
// and gives false.
ZELK_EXPORT bool makeSVInfo(EntryList& list, std::uint16_t id, std::uint8_t code, std::int32_t value);
ZELK_EXPORT bool makeSVInfo(EntryList& list, std::uint16_t id, std::uint8_t code, double value);
ZELK_EXPORT bool makeSVInfo(EntryList& list, std::uint16_t id, std::uint8_t code, const std::wstring& value);
ZELK_EXPORT bool makeAttributeInfo(EntryList& list, std::uint16_t id, std::uint8_t code, std::int32_t value);
ZELK_EXPORT bool makeAttributeInfo(EntryList& list, std::uint16_t id, std::uint8_t code, double value);
ZELK_EXPORT bool makeAttributeInfo(EntryList& list, std::uint16_t id, std::uint8_t code, const std::wstring& value);
ZELK_EXPORT bool makeAttributeInfo(EntryList& list, std::uint16_t id, std::uint8_t code, const BLOCK& value);

// One keyed list of a collection. Keys travel little-endian.
template <class Key>
class ValueGroupsCollectionItem {
public:
    ValueGroupsCollectionItem(Key key, EntryList list) : key_(key), list_(std::move(list)) {}
    Key key() const { return key_; }
    const EntryList& list() const { return list_; }
    std::size_t length() const { return sizeof(Key) + list_.length(); }
    void write(Bytes& out) const
    {
        if constexpr (sizeof(Key) == 2) {
            writeU16Le(key_, out);
        } else {
            writeU32Le(key_, out);
        }
        list_.write(out);
    }

private:
    Key key_;
    EntryList list_;
};

// Lists keyed by a 16- or 32-bit id, with a 16-bit item count.
template <class Key>
class ValueGroupsCollectionImpl {
public:
    using Item = ValueGroupsCollectionItem<Key>;

    // Appends an item holding the key and a copy of the list.
    void add(Key key, const EntryList& list) { items_.emplace_back(key, list); }
    void add(Key key, EntryList&& list) { items_.emplace_back(key, std::move(list)); }
    std::size_t count() const { return items_.size(); }
    // Throws std::out_of_range beyond the end.
    const Item& at(std::size_t index) const { return items_.at(index); }
    std::size_t length() const
    {
        std::size_t total = 2;
        for (const auto& item : items_) {
            total += item.length();
        }
        return total;
    }
    // Throws MessageError beyond 65535 items.
    void write(Bytes& out) const
    {
        if (items_.size() > 0xFFFF) {
            throw MessageError("collection of " + std::to_string(items_.size()) + " items is too long");
        }
        writeU16(static_cast<std::uint16_t>(items_.size()), out);
        for (const auto& item : items_) {
            item.write(out);
        }
    }
    // Reads the item count and each item's key and entries of the form. An
    // object whose list is empty is still present. A typed entry with an unknown
    // code ends the collection after the item it is in (false).
    bool read(Reader& in, EntryForm form)
    {
        const std::size_t n = EntryList::readCount(in, sizeof(Key) + 2);
        for (std::size_t i = 0; i < n; ++i) {
            Key key = 0;
            if constexpr (sizeof(Key) == 2) {
                key = in.u16Le();
            } else {
                key = in.u32Le();
            }
            EntryList list;
            const bool complete = readEntries(in, list, form);
            items_.emplace_back(key, std::move(list));
            if (!complete) {
                return false;
            }
        }
        return true;
    }

private:
    std::vector<Item> items_;
};

// Record of a device's network interface in GetNetworkInfoInformation.
struct ZELK_EXPORT NetworkInfoInterface final : ValueGroup {
    static constexpr std::size_t kMinimumLength = 24;
    std::uint32_t field = 0xFFFF;
    std::uint8_t byteField = 1;
    NetworkInfo info;

    void write(Bytes& out) const override;
    void read(Reader& in) override;
    std::size_t length() const override { return 24; }
    std::unique_ptr<NetworkInfoInterface> clone() const { return std::make_unique<NetworkInfoInterface>(*this); }
};

// A subscription of one state variable, 16 bytes.
struct ZELK_EXPORT SubscriptionInfo final : ValueGroup {
    static constexpr std::size_t kMinimumLength = 16;
    std::uint16_t id = 0;
    std::uint8_t type = 0;
    LumnetAddressImpl subscriber;
    std::uint16_t subscriberId = 0;
    std::uint8_t byteField = 0;
    std::uint16_t field = 0;
    std::uint16_t value = 0;

    void write(Bytes& out) const override;
    void read(Reader& in) override;
    std::size_t length() const override { return 16; }
    std::unique_ptr<SubscriptionInfo> clone() const { return std::make_unique<SubscriptionInfo>(*this); }
};

struct ZELK_EXPORT ShortSubscriptionInfo final : ValueGroup {
    static constexpr std::size_t kMinimumLength = 4;
    std::uint16_t id = 0;
    std::uint16_t subscriberId = 0;

    void write(Bytes& out) const override;
    void read(Reader& in) override;
    std::size_t length() const override { return 4; }
    std::unique_ptr<ShortSubscriptionInfo> clone() const { return std::make_unique<ShortSubscriptionInfo>(*this); }
};

struct ZELK_EXPORT VDInfo final : ValueGroup {
    static constexpr std::size_t kMinimumLength = 3;
    std::uint8_t virtualDevice = 0;
    std::uint16_t classId = 0;

    void write(Bytes& out) const override;
    void read(Reader& in) override;
    std::size_t length() const override { return 3; }
    std::unique_ptr<VDInfo> clone() const { return std::make_unique<VDInfo>(*this); }
};

struct ZELK_EXPORT ObjectListInfo final : ValueGroup {
    static constexpr std::size_t kMinimumLength = 6;
    // The object part of an address, in the low 24 bits.
    std::uint32_t object = 0;
    std::uint16_t classId = 0;

    void write(Bytes& out) const override;
    void read(Reader& in) override;
    std::size_t length() const override { return 6; }
    std::unique_ptr<ObjectListInfo> clone() const { return std::make_unique<ObjectListInfo>(*this); }
};

struct ZELK_EXPORT SVListInfo final : ValueGroup {
    static constexpr std::size_t kMinimumLength = 4;
    std::uint16_t id = 0;
    std::uint16_t classId = 0;

    void write(Bytes& out) const override;
    void read(Reader& in) override;
    std::size_t length() const override { return 4; }
    std::unique_ptr<SVListInfo> clone() const { return std::make_unique<SVListInfo>(*this); }
};

// One entry of a device's event log.
struct ZELK_EXPORT EventLogInfo final : ValueGroup {
    static constexpr std::size_t kMinimumLength = 23;
    std::uint16_t field1 = 0;
    std::uint16_t field2 = 0;
    std::uint8_t level = 0;
    std::uint32_t number = 0;
    std::wstring text1;
    std::wstring text2;
    std::wstring message;
    BLOCK data;

    void write(Bytes& out) const override;
    void read(Reader& in) override;
    std::size_t length() const override;
    std::unique_ptr<EventLogInfo> clone() const { return std::make_unique<EventLogInfo>(*this); }
};

// A typed value without an id (store values, venue recall actions).
class ZELK_EXPORT BaseDataTypeValue {
public:
    virtual ~BaseDataTypeValue() = default;
    virtual void write(Bytes& out) const = 0;
    virtual void read(Reader& in) = 0;
    virtual std::size_t length() const = 0;
    virtual std::unique_ptr<BaseDataTypeValue> clone() const = 0;
};

// The store value of the virtual-device description messages: code 3 with a
// u16 or code 9 with a STRING.
class ZELK_EXPORT StoreID final : public BaseDataTypeValue {
public:
    explicit StoreID(std::uint16_t value) : value_(std::in_place_index<kTypeUInt16>, value) {}
    explicit StoreID(std::wstring value) : value_(std::in_place_index<kTypeString>, std::move(value)) {}
    const TypedValue& value() const { return value_; }
    void write(Bytes& out) const override { writeTypedValue(value_, out); }
    // Reads the value of the held code; the code byte is read by the message.
    void read(Reader& in) override { readTypedValue(in, dataTypeOf(value_), value_); }
    std::size_t length() const override { return typedValueLength(value_); }
    std::unique_ptr<BaseDataTypeValue> clone() const override { return std::make_unique<StoreID>(*this); }

private:
    TypedValue value_;
};

// Owns one typed value without id, or none.
class ZELK_EXPORT DataTypeValue {
public:
    DataTypeValue() = default;
    explicit DataTypeValue(const BaseDataTypeValue& value) : value_(value.clone()) {}
    DataTypeValue(const DataTypeValue& other) : value_(other.value_ ? other.value_->clone() : nullptr) {}
    DataTypeValue& operator=(const DataTypeValue& other)
    {
        value_ = other.value_ ? other.value_->clone() : nullptr;
        return *this;
    }
    void reset(std::unique_ptr<BaseDataTypeValue> value) { value_ = std::move(value); }
    // Null when empty.
    const BaseDataTypeValue* get() const { return value_.get(); }
    void write(Bytes& out) const
    {
        if (value_) {
            value_->write(out);
        }
    }
    std::size_t length() const { return value_ ? value_->length() : 0; }

private:
    std::unique_ptr<BaseDataTypeValue> value_;
};

// One action of a venue recall table: a number (u16) or a text, then two bytes.
template <class T>
class VenueRecallAction final : public BaseDataTypeValue {
public:
    static constexpr std::size_t kMinimumLength = std::is_same_v<T, STRING> ? 6 : 4;
    VenueRecallAction() = default;
    VenueRecallAction(T value, std::uint8_t first, std::uint8_t second)
        : value_(std::move(value)), first_(first), second_(second)
    {
    }
    const T& value() const { return value_; }
    std::uint8_t first() const { return first_; }
    std::uint8_t second() const { return second_; }
    void write(Bytes& out) const override
    {
        if constexpr (std::is_same_v<T, STRING>) {
            writeString(value_, out);
        } else {
            writeU16(value_, out);
        }
        writeU8(first_, out);
        writeU8(second_, out);
    }
    void read(Reader& in) override
    {
        if constexpr (std::is_same_v<T, STRING>) {
            value_ = in.string();
        } else {
            value_ = in.u16();
        }
        first_ = in.u8();
        second_ = in.u8();
    }
    std::size_t length() const override
    {
        if constexpr (std::is_same_v<T, STRING>) {
            return stringLength(value_) + 2;
        } else {
            return 4;
        }
    }
    std::unique_ptr<BaseDataTypeValue> clone() const override { return std::make_unique<VenueRecallAction>(*this); }

private:
    T value_{};
    std::uint8_t first_ = 0;
    std::uint8_t second_ = 0;
};

using VenueRecallActions = ValueGroupsImpl<BaseDataTypeValue, std::uint8_t>;

// The venue recall table: item count, action type (1 or 3 for number actions,
// 9 for text actions), then per item a little-endian key and its actions.
class ZELK_EXPORT VenueRecallMappings {
public:
    struct Item {
        std::uint16_t key;
        VenueRecallActions actions;
    };

    VenueRecallMappings() = default;
    explicit VenueRecallMappings(std::uint8_t type) : type_(type) {}

    std::uint8_t type() const { return type_; }
    // Appends an item holding the key and a copy of every action.
    void add(std::uint16_t key, const VenueRecallActions& actions) { items_.push_back({key, actions}); }
    std::size_t count() const { return items_.size(); }
    const Item& at(std::size_t index) const { return items_.at(index); }
    std::size_t length() const;
    void write(Bytes& out) const;
    // A type other than 1, 3 or 9 reads no items.
    void read(Reader& in);

private:
    std::uint8_t type_ = 3;
    std::vector<Item> items_;
};

}  // namespace lumnetlibrary
