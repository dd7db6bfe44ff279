#include "lumnet/ValueGroups.h"

namespace lumnetlibrary {

void BaseValueGroup::write(Bytes& out) const
{
    writeU16(id_, out);
}

void BaseValueGroup::read(Reader& in)
{
    id_ = in.u16("id");
}

std::unique_ptr<BaseValueGroup> BaseValueGroup::clone() const
{
    return std::make_unique<BaseValueGroup>(*this);
}

void TypedEntry::write(Bytes& out) const
{
    writeU16(id_, out);
    writeTypedValue(value_, out);
}

void TypedEntry::read(Reader& in)
{
    id_ = in.u16("id");
    const std::uint8_t code = in.u8("data type");
    if (!readTypedValue(in, code, value_)) {
        throw MessageError("unknown data type " + std::to_string(code));
    }
}

void SVIDValue::write(Bytes& out) const
{
    writeU16(id_, out);
    writeU16(value_, out);
}

void SVIDValue::read(Reader& in)
{
    id_ = in.u16("id");
    value_ = in.u16("percent value");
}

void SVIDValueString::write(Bytes& out) const
{
    writeU16(id_, out);
    writeString(text_, out);
}

void SVIDValueString::read(Reader& in)
{
    id_ = in.u16("id");
    text_ = in.string("value string");
}

namespace {

template <class Entry>
void readFixed(Reader& in, EntryList& list, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        auto entry = std::make_unique<Entry>();
        entry->read(in);
        list.add(std::move(entry));
    }
}

template <class Entry>
bool readTyped(Reader& in, EntryList& list, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint16_t id = in.u16("id");
        const std::uint8_t code = in.u8("data type");
        TypedValue value;
        if (!readTypedValue(in, code, value)) {
            return false;
        }
        list.add(std::make_unique<Entry>(id, std::move(value)));
    }
    return true;
}

std::size_t minimumLength(EntryForm form)
{
    switch (form) {
    case EntryForm::Ids: return BaseValueGroup::kMinimumLength;
    case EntryForm::Percent: return SVIDValue::kMinimumLength;
    case EntryForm::ValueStrings: return SVIDValueString::kMinimumLength;
    case EntryForm::SVValues:
    case EntryForm::AttributeValues:
        // An unknown code may stand where a longer entry would: id and code only.
        return 3;
    }
    return 2;
}

template <class Entry, class Value>
bool appendTyped(EntryList& list, std::uint16_t id, std::uint8_t code, const Value& value)
{
    TypedValue typed;
    if (!typedValueFrom(code, value, typed)) {
        return false;
    }
    list.add(std::make_unique<Entry>(id, std::move(typed)));
    return true;
}

}  // namespace

bool readEntries(Reader& in, EntryList& list, EntryForm form)
{
    const std::size_t n = EntryList::readCount(in, minimumLength(form));
    switch (form) {
    case EntryForm::Ids: readFixed<BaseValueGroup>(in, list, n); return true;
    case EntryForm::Percent: readFixed<SVIDValue>(in, list, n); return true;
    case EntryForm::ValueStrings: readFixed<SVIDValueString>(in, list, n); return true;
    case EntryForm::SVValues: return readTyped<SVInfo>(in, list, n);
    case EntryForm::AttributeValues: return readTyped<AttributeInfo>(in, list, n);
    }
    return true;
}

bool makeSVInfo(EntryList& list, std::uint16_t id, std::uint8_t code, std::int32_t value)
{
    return appendTyped<SVInfo>(list, id, code, value);
}

bool makeSVInfo(EntryList& list, std::uint16_t id, std::uint8_t code, double value)
{
    return appendTyped<SVInfo>(list, id, code, value);
}

bool makeSVInfo(EntryList& list, std::uint16_t id, std::uint8_t code, const std::wstring& value)
{
    return appendTyped<SVInfo>(list, id, code, value);
}

bool makeAttributeInfo(EntryList& list, std::uint16_t id, std::uint8_t code, std::int32_t value)
{
    return appendTyped<AttributeInfo>(list, id, code, value);
}

bool makeAttributeInfo(EntryList& list, std::uint16_t id, std::uint8_t code, double value)
{
    return appendTyped<AttributeInfo>(list, id, code, value);
}

bool makeAttributeInfo(EntryList& list, std::uint16_t id, std::uint8_t code, const std::wstring& value)
{
    return appendTyped<AttributeInfo>(list, id, code, value);
}

bool makeAttributeInfo(EntryList& list, std::uint16_t id, std::uint8_t code, const BLOCK& value)
{
    return appendTyped<AttributeInfo>(list, id, code, value);
}

void NetworkInfoInterface::write(Bytes& out) const
{
    writeU32(field, out);
    writeU8(byteField, out);
    info.write(out);
}

void NetworkInfoInterface::read(Reader& in)
{
    field = in.u32();
    byteField = in.u8();
    info.read(in);
}

void SubscriptionInfo::write(Bytes& out) const
{
    writeU16(id, out);
    writeU8(type, out);
    writeAddress(subscriber, out);
    writeU16(subscriberId, out);
    writeU8(byteField, out);
    writeU16(field, out);
    writeU16(value, out);
}

void SubscriptionInfo::read(Reader& in)
{
    id = in.u16();
    type = in.u8();
    subscriber = in.address("subscriber address");
    subscriberId = in.u16();
    byteField = in.u8();
    field = in.u16();
    value = in.u16();
}

void ShortSubscriptionInfo::write(Bytes& out) const
{
    writeU16(id, out);
    writeU16(subscriberId, out);
}

void ShortSubscriptionInfo::read(Reader& in)
{
    id = in.u16();
    subscriberId = in.u16();
}

void VDInfo::write(Bytes& out) const
{
    writeU8(virtualDevice, out);
    writeU16(classId, out);
}

void VDInfo::read(Reader& in)
{
    virtualDevice = in.u8();
    classId = in.u16();
}

void ObjectListInfo::write(Bytes& out) const
{
    writeU32(object, out);
    writeU16(classId, out);
}

void ObjectListInfo::read(Reader& in)
{
    object = in.u32();
    classId = in.u16();
}

void SVListInfo::write(Bytes& out) const
{
    writeU16(id, out);
    writeU16(classId, out);
}

void SVListInfo::read(Reader& in)
{
    id = in.u16();
    classId = in.u16();
}

void EventLogInfo::write(Bytes& out) const
{
    writeU16(field1, out);
    writeU16(field2, out);
    writeU8(level, out);
    writeU32(number, out);
    writeString(text1, out);
    writeString(text2, out);
    writeString(message, out);
    writeBlock(data, out);
}

void EventLogInfo::read(Reader& in)
{
    field1 = in.u16();
    field2 = in.u16();
    level = in.u8("level");
    number = in.u32();
    text1 = in.string();
    text2 = in.string();
    message = in.string("message text");
    data = in.block();
}

std::size_t EventLogInfo::length() const
{
    return 9 + stringLength(text1) + stringLength(text2) + stringLength(message) + blockLength(data);
}

std::size_t VenueRecallMappings::length() const
{
    std::size_t total = 3;
    for (const auto& item : items_) {
        total += 2 + item.actions.length();
    }
    return total;
}

void VenueRecallMappings::write(Bytes& out) const
{
    if (items_.size() > 0xFFFF) {
        throw MessageError("venue table of " + std::to_string(items_.size()) + " items is too long");
    }
    writeU16(static_cast<std::uint16_t>(items_.size()), out);
    writeU8(type_, out);
    for (const auto& item : items_) {
        writeU16Le(item.key, out);
        item.actions.write(out);
    }
}

namespace {

template <class Action>
void readVenueItems(Reader& in, std::size_t n, std::vector<VenueRecallMappings::Item>& items)
{
    for (std::size_t i = 0; i < n; ++i) {
        VenueRecallMappings::Item item{in.u16Le("venue key"), {}};
        const std::size_t actions = VenueRecallActions::readCount(in, Action::kMinimumLength);
        for (std::size_t a = 0; a < actions; ++a) {
            auto action = std::make_unique<Action>();
            action->read(in);
            item.actions.add(std::move(action));
        }
        items.push_back(std::move(item));
    }
}

}  // namespace

void VenueRecallMappings::read(Reader& in)
{
    const std::size_t n = in.u16("venue item count");
    type_ = in.u8("venue action type");
    if (type_ != 1 && type_ != 3 && type_ != 9) {
        return;
    }
    if (n * 3 > in.remaining()) {
        throw MessageError("venue item count " + std::to_string(n) + " is beyond the " +
                           std::to_string(in.remaining()) + " bytes left");
    }
    if (type_ == 9) {
        readVenueItems<VenueRecallAction<STRING>>(in, n, items_);
    } else {
        readVenueItems<VenueRecallAction<std::uint16_t>>(in, n, items_);
    }
}

}  // namespace lumnetlibrary
