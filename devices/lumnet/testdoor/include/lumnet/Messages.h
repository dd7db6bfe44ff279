#pragma once

// Every Lumnet message class, by family. Each offers a constructor for sending
// (source, destination, payload values; the message length is final after it)
// and one from the bytes of a received message, which throws MessageError when
// the message does not hold what its fields claim. readMessage picks the class
// from the id and the information flag and turns a refusal into a reason.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lumnet/Message.h"
#include "lumnet/ValueGroups.h"
#include "platform/api.h"

namespace lumnetlibrary {

// ---- Payload shapes shared by several message ids -------------------------

// A payload that is one 16-bit-count list of entries.
class ZELK_EXPORT EntryListMessage : public LumnetMessage {
public:
    const EntryList& entries() const { return list_; }
    std::size_t count() const { return list_.count(); }
    // Throws std::out_of_range beyond the end.
    const BaseValueGroup& entry(std::size_t index) const { return list_.at(index); }
    // False when a typed entry with an unknown data type ended the received list early.
    bool complete() const { return complete_; }

protected:
    EntryListMessage(std::uint16_t id, const LumnetAddress& source, const LumnetAddress& destination,
                     const EntryList& list);
    explicit EntryListMessage(ReceivedBytes bytes) : LumnetMessage(bytes) {}
    void writePayload(Bytes& out) const override { list_.write(out); }
    std::size_t payloadSize() const override { return list_.length(); }

    EntryList list_;
    bool complete_ = true;
};

template <std::uint16_t Id, EntryForm Form, bool Information>
class ZELK_EXPORT EntryListLeaf final : public EntryListMessage {
public:
    static constexpr std::uint16_t kId = Id;
    EntryListLeaf(const LumnetAddress& source, const LumnetAddress& destination, const EntryList& list)
        : EntryListMessage(Id, source, destination, list)
    {
        finishSending(Information);
    }
    explicit EntryListLeaf(ReceivedBytes bytes) : EntryListMessage(bytes) { readPayloadFrom(bytes); }

protected:
    void readPayload(Reader& in) override { complete_ = readEntries(in, list_, Form); }
};

// A payload of lists keyed by an object (32-bit key) or a state variable (16-bit key).
template <class Key>
class ZELK_EXPORT CollectionMessage : public LumnetMessage {
public:
    using Collection = ValueGroupsCollectionImpl<Key>;
    const Collection& collection() const { return collection_; }
    std::size_t objectCount() const { return collection_.count(); }
    Key key(std::size_t index) const { return collection_.at(index).key(); }
    const EntryList& entries(std::size_t index) const { return collection_.at(index).list(); }
    bool complete() const { return complete_; }

protected:
    CollectionMessage(std::uint16_t id, const LumnetAddress& source, const LumnetAddress& destination,
                      const Collection& collection)
        : LumnetMessage(id, source, destination), collection_(collection)
    {
    }
    explicit CollectionMessage(ReceivedBytes bytes) : LumnetMessage(bytes) {}
    void writePayload(Bytes& out) const override { collection_.write(out); }
    std::size_t payloadSize() const override { return collection_.length(); }

    Collection collection_;
    bool complete_ = true;
};

template <std::uint16_t Id, class Key, EntryForm Form, bool Information>
class ZELK_EXPORT CollectionLeaf final : public CollectionMessage<Key> {
public:
    static constexpr std::uint16_t kId = Id;
    CollectionLeaf(const LumnetAddress& source, const LumnetAddress& destination,
                   const ValueGroupsCollectionImpl<Key>& collection)
        : CollectionMessage<Key>(Id, source, destination, collection)
    {
        this->finishSending(Information);
    }
    explicit CollectionLeaf(ReceivedBytes bytes) : CollectionMessage<Key>(bytes) { this->readPayloadFrom(bytes); }

protected:
    void readPayload(Reader& in) override { this->complete_ = this->collection_.read(in, Form); }
};

// A payload that is one 16-bit-count list of records.
template <std::uint16_t Id, class Record, bool Information, std::uint16_t Flags = 0>
class ZELK_EXPORT RecordListLeaf final : public LumnetMessage {
public:
    static constexpr std::uint16_t kId = Id;
    using List = ValueGroupsImpl<Record>;
    RecordListLeaf(const LumnetAddress& source, const LumnetAddress& destination, const List& list)
        : LumnetMessage(Id, source, destination), list_(list)
    {
        finishSending(Information, Flags);
    }
    explicit RecordListLeaf(ReceivedBytes bytes) : LumnetMessage(bytes) { readPayloadFrom(bytes); }
    const List& records() const { return list_; }
    std::size_t count() const { return list_.count(); }
    const Record& record(std::size_t index) const { return list_.at(index); }

protected:
    void writePayload(Bytes& out) const override { list_.write(out); }
    void readPayload(Reader& in) override { list_.read(in); }
    std::size_t payloadSize() const override { return list_.length(); }

private:
    List list_;
};

// No payload.
template <std::uint16_t Id, bool Information, std::uint16_t Flags = 0>
class ZELK_EXPORT EmptyLeaf final : public LumnetMessage {
public:
    static constexpr std::uint16_t kId = Id;
    EmptyLeaf(const LumnetAddress& source, const LumnetAddress& destination) : LumnetMessage(Id, source, destination)
    {
        finishSending(Information, Flags);
    }
    explicit EmptyLeaf(ReceivedBytes bytes) : LumnetMessage(bytes) {}

protected:
    void writePayload(Bytes&) const override {}
    void readPayload(Reader&) override {}
    std::size_t payloadSize() const override { return 0; }
};

// One integer of 8, 16 or 32 bits.
template <std::uint16_t Id, class T, bool Information, std::uint16_t Flags = 0>
class ZELK_EXPORT ValueLeaf final : public LumnetMessage {
public:
    static constexpr std::uint16_t kId = Id;
    ValueLeaf(const LumnetAddress& source, const LumnetAddress& destination, T value)
        : LumnetMessage(Id, source, destination), value_(value)
    {
        finishSending(Information, Flags);
    }
    explicit ValueLeaf(ReceivedBytes bytes) : LumnetMessage(bytes) { readPayloadFrom(bytes); }
    T value() const { return value_; }

protected:
    void writePayload(Bytes& out) const override
    {
        if constexpr (sizeof(T) == 1) {
            writeU8(value_, out);
        } else if constexpr (sizeof(T) == 2) {
            writeU16(value_, out);
        } else {
            writeU32(value_, out);
        }
    }
    void readPayload(Reader& in) override
    {
        if constexpr (sizeof(T) == 1) {
            value_ = in.u8();
        } else if constexpr (sizeof(T) == 2) {
            value_ = in.u16();
        } else {
            value_ = in.u32();
        }
    }
    std::size_t payloadSize() const override { return sizeof(T); }

private:
    T value_{};
};

// ---- Discovery and addressing ---------------------------------------------

class ZELK_EXPORT DiscoInfo final : public LumnetMessage {
public:
    static constexpr std::uint16_t kId = 0x0000;
    // Device number from the source address, byte fields 1, 32-bit field 0x8000.
    DiscoInfo(const LumnetAddress& source, const LumnetAddress& destination, const BLOCK& serialNumber,
              const NetworkInfo& info, std::uint16_t keepAlivePeriod);
    explicit DiscoInfo(ReceivedBytes bytes);

    std::uint16_t deviceNumber() const { return deviceNumber_; }
    std::uint8_t firstByte() const { return firstByte_; }
    const BLOCK& serialNumber() const { return serialNumber_; }
    std::uint32_t field32() const { return field32_; }
    std::uint16_t keepAlivePeriod() const { return keepAlivePeriod_; }
    std::uint8_t secondByte() const { return secondByte_; }
    const NetworkInfo& networkInfo() const { return networkInfo_; }

protected:
    void writePayload(Bytes& out) const override;
    void readPayload(Reader& in) override;
    std::size_t payloadSize() const override { return 29 + blockLength(serialNumber_); }

private:
    std::uint16_t deviceNumber_ = 0;
    std::uint8_t firstByte_ = 1;
    BLOCK serialNumber_;
    std::uint32_t field32_ = 0x8000;
    std::uint16_t keepAlivePeriod_ = 0;
    std::uint8_t secondByte_ = 1;
    NetworkInfo networkInfo_;
};

class ZELK_EXPORT GetNetworkInfoBase : public LumnetMessage {
public:
    static constexpr std::uint16_t kId = 0x0002;
    const BLOCK& serialNumber() const { return serialNumber_; }

protected:
    GetNetworkInfoBase(const LumnetAddress& source, const LumnetAddress& destination, const BLOCK& serialNumber);
    explicit GetNetworkInfoBase(ReceivedBytes bytes) : LumnetMessage(bytes) {}

    BLOCK serialNumber_;
};

class ZELK_EXPORT GetNetworkInfo final : public GetNetworkInfoBase {
public:
    GetNetworkInfo(const LumnetAddress& source, const LumnetAddress& destination, const BLOCK& serialNumber);
    explicit GetNetworkInfo(ReceivedBytes bytes);

protected:
    void writePayload(Bytes& out) const override;
    void readPayload(Reader& in) override;
    std::size_t payloadSize() const override;
};

class ZELK_EXPORT GetNetworkInfoInformation final : public GetNetworkInfoBase {
public:
    using Interfaces = ValueGroupsImpl<NetworkInfoInterface>;
    // One interface record (0xFFFF, 1, the record given).
    GetNetworkInfoInformation(const LumnetAddress& source, const LumnetAddress& destination, const BLOCK& serialNumber,
                              const NetworkInfo& info);
    explicit GetNetworkInfoInformation(ReceivedBytes bytes);
    const Interfaces& interfaces() const { return interfaces_; }

protected:
    void writePayload(Bytes& out) const override;
    void readPayload(Reader& in) override;
    std::size_t payloadSize() const override;

private:
    Interfaces interfaces_;
};

using RequestAddress = ValueLeaf<0x0004, std::uint16_t, false>;
using AddressUsed = EmptyLeaf<0x0005, false>;
using Goodbye = ValueLeaf<0x0007, std::uint16_t, false>;

class ZELK_EXPORT SetAddress final : public LumnetMessage {
public:
    static constexpr std::uint16_t kId = 0x0006;
    SetAddress(const LumnetAddress& source, const LumnetAddress& destination, const BLOCK& serialNumber,
               std::uint16_t newDeviceNumber, const NetworkInfo& info);
    explicit SetAddress(ReceivedBytes bytes);
    const BLOCK& serialNumber() const { return serialNumber_; }
    std::uint16_t newDeviceNumber() const { return newDeviceNumber_; }
    std::uint8_t byteField() const { return byteField_; }
    const NetworkInfo& networkInfo() const { return networkInfo_; }

protected:
    void writePayload(Bytes& out) const override;
    void readPayload(Reader& in) override;
    std::size_t payloadSize() const override { return blockLength(serialNumber_) + 3 + NetworkInfo::kLength; }

private:
    BLOCK serialNumber_;
    std::uint16_t newDeviceNumber_ = 0;
    std::uint8_t byteField_ = 1;
    NetworkInfo networkInfo_;
};

class ZELK_EXPORT Hello final : public LumnetMessage {
public:
    static constexpr std::uint16_t kId = 0x0008;
    static constexpr std::uint16_t kFlagMask = 0x012F;
    Hello(const LumnetAddress& source, const LumnetAddress& destination, std::uint16_t sessionNumber,
          std::uint16_t flagMask);
    explicit Hello(ReceivedBytes bytes);
    std::uint16_t sessionNumber() const { return sessionNumber_; }
    std::uint16_t flagMask() const { return flagMask_; }

protected:
    void writePayload(Bytes& out) const override;
    void readPayload(Reader& in) override;
    std::size_t payloadSize() const override { return 4; }

private:
    std::uint16_t sessionNumber_ = 0;
    std::uint16_t flagMask_ = 0;
};

class ZELK_EXPORT Locate final : public LumnetMessage {
public:
    static constexpr std::uint16_t kId = 0x0129;
    Locate(const LumnetAddress& source, const LumnetAddress& destination, std::uint16_t value,
           const BLOCK& serialNumber);
    explicit Locate(ReceivedBytes bytes);
    std::uint16_t value() const { return value_; }
    const BLOCK& serialNumber() const { return serialNumber_; }

protected:
    void writePayload(Bytes& out) const override;
    void readPayload(Reader& in) override;
    std::size_t payloadSize() const override { return 2 + blockLength(serialNumber_); }

private:
    std::uint16_t value_ = 0;
    BLOCK serialNumber_;
};

class ZELK_EXPORT Reset final : public LumnetMessage {
public:
    static constexpr std::uint16_t kId = 0x012A;
    Reset(const LumnetAddress& source, const LumnetAddress& destination, const BLOCK& block);
    explicit Reset(ReceivedBytes bytes);
    const BLOCK& block() const { return block_; }

protected:
    void writePayload(Bytes& out) const override { writeBlock(block_, out); }
    void readPayload(Reader& in) override { block_ = in.block(); }
    std::size_t payloadSize() const override { return blockLength(block_); }

private:
    BLOCK block_;
};

// ---- State-variable values ------------------------------------------------

// 0x0100 and 0x0101 carry typed entries whether or not 0x0004 is set.
using MultiSVSet = EntryListLeaf<0x0100, EntryForm::SVValues, false>;
using MultiSVSetInformation = EntryListLeaf<0x0100, EntryForm::SVValues, true>;
using MultiObjectSVSet = CollectionLeaf<0x0101, std::uint32_t, EntryForm::SVValues, false>;
using MultiObjectSVSetInformation = CollectionLeaf<0x0101, std::uint32_t, EntryForm::SVValues, true>;
using MultiSVSetPercent = EntryListLeaf<0x0102, EntryForm::Ids, false>;
using MultiSVSetPercentInformation = EntryListLeaf<0x0102, EntryForm::Percent, true>;
using MultiSVGet = EntryListLeaf<0x0103, EntryForm::Ids, false>;
using MultiSVGetInformation = EntryListLeaf<0x0103, EntryForm::SVValues, true>;
using MultiSVGetPercent = EntryListLeaf<0x0104, EntryForm::Ids, false>;
using MultiSVGetPercentInformation = EntryListLeaf<0x0104, EntryForm::Percent, true>;
using MultiSVGetValueString = EntryListLeaf<0x0105, EntryForm::Ids, false>;
using MultiSVGetValueStringInformation = EntryListLeaf<0x0105, EntryForm::ValueStrings, true>;
using MultiSVBump = EntryListLeaf<0x0106, EntryForm::Ids, false>;
using MultiSVBumpInformation = EntryListLeaf<0x0106, EntryForm::SVValues, true>;
using MultiSVBumpPercent = EntryListLeaf<0x0107, EntryForm::Ids, false>;
using MultiSVBumpPercentInformation = EntryListLeaf<0x0107, EntryForm::Percent, true>;

// ---- Attributes and enumeration -------------------------------------------

using MultiSVGetAttributes = CollectionLeaf<0x010B, std::uint16_t, EntryForm::Ids, false>;
using MultiSVGetAttributesInformation = CollectionLeaf<0x010B, std::uint16_t, EntryForm::AttributeValues, true>;
using GetAttributes = EntryListLeaf<0x010D, EntryForm::Ids, false>;
using GetAttributesInformation = EntryListLeaf<0x010D, EntryForm::AttributeValues, true>;
// Written as built; read as ids.
using SetAttributes = EntryListLeaf<0x010E, EntryForm::Ids, false>;
using SetAttributesInformation = EntryListLeaf<0x010E, EntryForm::AttributeValues, true>;
using SetSVList = EmptyLeaf<0x011B, false>;
using SetSVListInformation = RecordListLeaf<0x011B, SVListInfo, true>;
using GetSVList = EmptyLeaf<0x011C, false>;
using GetSVListInformation = RecordListLeaf<0x011C, SVListInfo, true>;
using SetObjectList = EmptyLeaf<0x011D, false>;
using SetObjectListInformation = RecordListLeaf<0x011D, ObjectListInfo, true>;
using GetObjectList = EmptyLeaf<0x011E, false>;
using GetObjectListInformation = RecordListLeaf<0x011E, ObjectListInfo, true>;
using EndCreateVD = ValueLeaf<0x0118, std::uint8_t, false, Flag0001>;

class ZELK_EXPORT GetVDList final : public LumnetMessage {
public:
    static constexpr std::uint16_t kId = 0x011A;
    GetVDList(const LumnetAddress& source, const LumnetAddress& destination, const std::wstring& text);
    explicit GetVDList(ReceivedBytes bytes);
    const std::wstring& text() const { return text_; }

protected:
    void writePayload(Bytes& out) const override { writeString(text_, out); }
    void readPayload(Reader& in) override { text_ = in.string(); }
    std::size_t payloadSize() const override { return stringLength(text_); }

private:
    std::wstring text_;
};

class ZELK_EXPORT GetVDListInformation final : public LumnetMessage {
public:
    static constexpr std::uint16_t kId = 0x011A;
    using List = ValueGroupsImpl<VDInfo>;
    GetVDListInformation(const LumnetAddress& source, const LumnetAddress& destination, const std::wstring& text,
                         const List& list);
    explicit GetVDListInformation(ReceivedBytes bytes);
    const std::wstring& text() const { return text_; }
    const List& records() const { return list_; }

protected:
    void writePayload(Bytes& out) const override;
    void readPayload(Reader& in) override;
    std::size_t payloadSize() const override { return stringLength(text_) + list_.length(); }

private:
    std::wstring text_;
    List list_;
};

// Reads a store value: the code, then a u16 for code 3 or a STRING for code 9;
// any other code leaves it empty.
class ZELK_EXPORT CreateVD final : public LumnetMessage {
public:
    static constexpr std::uint16_t kId = 0x0117;
    // Every other field 0, the text empty.
    CreateVD(const LumnetAddress& source, const LumnetAddress& destination, const StoreID& storeValue);
    explicit CreateVD(ReceivedBytes bytes);
    std::uint8_t firstByte() const { return firstByte_; }
    std::uint16_t field16() const { return field16_; }
    std::uint8_t secondByte() const { return secondByte_; }
    const DataTypeValue& storeValue() const { return storeValue_; }
    const std::wstring& text() const { return text_; }
    std::uint8_t lastByte() const { return lastByte_; }

protected:
    void writePayload(Bytes& out) const override;
    void readPayload(Reader& in) override;
    std::size_t payloadSize() const override { return 9 + storeValue_.length() + stringLength(text_) - 4; }

private:
    std::uint8_t firstByte_ = 0;
    std::uint16_t field16_ = 0;
    std::uint8_t secondByte_ = 0;
    DataTypeValue storeValue_;
    std::wstring text_;
    std::uint8_t lastByte_ = 0;
};

class ZELK_EXPORT DescribeVD final : public LumnetMessage {
public:
    static constexpr std::uint16_t kId = 0x0119;
    DescribeVD(const LumnetAddress& source, const LumnetAddress& destination, std::uint8_t firstByte,
               const StoreID& storeValue, const std::wstring& text, std::uint8_t lastByte);
    explicit DescribeVD(ReceivedBytes bytes);
    std::uint8_t firstByte() const { return firstByte_; }
    const DataTypeValue& storeValue() const { return storeValue_; }
    const std::wstring& text() const { return text_; }
    std::uint8_t lastByte() const { return lastByte_; }

protected:
    void writePayload(Bytes& out) const override;
    void readPayload(Reader& in) override;
    std::size_t payloadSize() const override { return 2 + storeValue_.length() + stringLength(text_); }

private:
    std::uint8_t firstByte_ = 0;
    DataTypeValue storeValue_;
    std::wstring text_;
    std::uint8_t lastByte_ = 0;
};

// ---- Subscriptions ----------------------------------------------------------

using MultiSVSubscribe = RecordListLeaf<0x010F, SubscriptionInfo, false>;
using MultiSVSubscribePercent = RecordListLeaf<0x0111, SubscriptionInfo, false>;

// Subscriber address, then a list of short subscription records.
template <std::uint16_t Id>
class ZELK_EXPORT SubscriberListLeaf final : public LumnetMessage {
public:
    static constexpr std::uint16_t kId = Id;
    using List = ValueGroupsImpl<ShortSubscriptionInfo>;
    SubscriberListLeaf(const LumnetAddress& source, const LumnetAddress& destination, const LumnetAddress& subscriber,
                       const List& list)
        : LumnetMessage(Id, source, destination), subscriber_(subscriber), list_(list)
    {
        finishSending(false);
    }
    explicit SubscriberListLeaf(ReceivedBytes bytes) : LumnetMessage(bytes) { readPayloadFrom(bytes); }
    const LumnetAddressImpl& subscriber() const { return subscriber_; }
    const List& records() const { return list_; }

protected:
    void writePayload(Bytes& out) const override
    {
        writeAddress(subscriber_, out);
        list_.write(out);
    }
    void readPayload(Reader& in) override
    {
        subscriber_ = in.address("subscriber address");
        list_.read(in);
    }
    std::size_t payloadSize() const override { return 6 + list_.length(); }

private:
    LumnetAddressImpl subscriber_;
    List list_;
};

using MultiSVSubscribeString = SubscriberListLeaf<0x0110>;
using MultiSVUnSubscribe = SubscriberListLeaf<0x0112>;

class ZELK_EXPORT SVSubscribeAll final : public LumnetMessage {
public:
    static constexpr std::uint16_t kId = 0x0113;
    SVSubscribeAll(const LumnetAddress& source, const LumnetAddress& destination, const LumnetAddress& subscriber,
                   std::uint8_t type, std::uint16_t value, std::uint16_t options);
    explicit SVSubscribeAll(ReceivedBytes bytes);
    const LumnetAddressImpl& subscriber() const { return subscriber_; }
    std::uint8_t type() const { return type_; }
    std::uint16_t value() const { return value_; }
    std::uint16_t options() const { return options_; }
    // Bit 0 of the option bits.
    bool optionSet() const { return (options_ & 1) != 0; }

protected:
    void writePayload(Bytes& out) const override;
    void readPayload(Reader& in) override;
    std::size_t payloadSize() const override { return 11; }

private:
    LumnetAddressImpl subscriber_;
    std::uint8_t type_ = 0;
    std::uint16_t value_ = 0;
    std::uint16_t options_ = 0;
};

class ZELK_EXPORT SVUnSubscribeAll final : public LumnetMessage {
public:
    static constexpr std::uint16_t kId = 0x0114;
    SVUnSubscribeAll(const LumnetAddress& source, const LumnetAddress& destination, const LumnetAddress& subscriber,
                     std::uint8_t type);
    explicit SVUnSubscribeAll(ReceivedBytes bytes);
    const LumnetAddressImpl& subscriber() const { return subscriber_; }
    std::uint8_t type() const { return type_; }

protected:
    void writePayload(Bytes& out) const override;
    void readPayload(Reader& in) override;
    std::size_t payloadSize() const override { return 7; }

private:
    LumnetAddressImpl subscriber_;
    std::uint8_t type_ = 0;
};

// ---- Event log ------------------------------------------------------------

class ZELK_EXPORT SubscribeEventLog final : public LumnetMessage {
public:
    static constexpr std::uint16_t kId = 0x0115;
    SubscribeEventLog(const LumnetAddress& source, const LumnetAddress& destination, std::uint16_t field,
                      std::uint32_t mask);
    explicit SubscribeEventLog(ReceivedBytes bytes);
    std::uint16_t field() const { return field_; }
    std::uint32_t mask() const { return mask_; }

protected:
    void writePayload(Bytes& out) const override;
    void readPayload(Reader& in) override;
    std::size_t payloadSize() const override { return 6; }

private:
    std::uint16_t field_ = 0;
    std::uint32_t mask_ = 0;
};

using UnSubscribeEventLog = ValueLeaf<0x012B, std::uint32_t, false>;
using RequestEventLog = EmptyLeaf<0x012C, false, Flag0001>;
using RequestEventLogInformation = RecordListLeaf<0x012C, EventLogInfo, true>;

// ---- Venue, recall and flash ----------------------------------------------

// Kind, number, text, last byte.
template <std::uint16_t Id, bool Information>
class ZELK_EXPORT StoreLeaf final : public LumnetMessage {
public:
    static constexpr std::uint16_t kId = Id;
    StoreLeaf(const LumnetAddress& source, const LumnetAddress& destination, std::uint8_t kind, std::uint16_t number,
              const std::wstring& text, std::uint8_t lastByte)
        : LumnetMessage(Id, source, destination), kind_(kind), number_(number), text_(text), lastByte_(lastByte)
    {
        finishSending(Information);
    }
    explicit StoreLeaf(ReceivedBytes bytes) : LumnetMessage(bytes) { readPayloadFrom(bytes); }
    std::uint8_t kind() const { return kind_; }
    std::uint16_t number() const { return number_; }
    const std::wstring& text() const { return text_; }
    std::uint8_t lastByte() const { return lastByte_; }

protected:
    void writePayload(Bytes& out) const override
    {
        writeU8(kind_, out);
        writeU16(number_, out);
        writeString(text_, out);
        writeU8(lastByte_, out);
    }
    void readPayload(Reader& in) override
    {
        kind_ = in.u8("kind");
        number_ = in.u16("number");
        text_ = in.string();
        lastByte_ = in.u8();
    }
    std::size_t payloadSize() const override { return 4 + stringLength(text_); }

private:
    std::uint8_t kind_ = 0;
    std::uint16_t number_ = 0;
    std::wstring text_;
    std::uint8_t lastByte_ = 0;
};

using Store = StoreLeaf<0x0124, false>;
using StoreInformation = StoreLeaf<0x0124, true>;
// Named apart from the public recall interface lumnetlibrary::Recall.
using RecallMessage = StoreLeaf<0x0125, false>;

template <std::uint16_t Id, bool Information>
class ZELK_EXPORT VenueTableLeaf final : public LumnetMessage {
public:
    static constexpr std::uint16_t kId = Id;
    VenueTableLeaf(const LumnetAddress& source, const LumnetAddress& destination, const VenueRecallMappings& table)
        : LumnetMessage(Id, source, destination), table_(table)
    {
        finishSending(Information);
    }
    explicit VenueTableLeaf(ReceivedBytes bytes) : LumnetMessage(bytes) { readPayloadFrom(bytes); }
    const VenueRecallMappings& table() const { return table_; }

protected:
    void writePayload(Bytes& out) const override { table_.write(out); }
    void readPayload(Reader& in) override { table_.read(in); }
    std::size_t payloadSize() const override { return table_.length(); }

private:
    VenueRecallMappings table_;
};

using SetVenueTable = VenueTableLeaf<0x0126, false>;
using GetVenueTable = EmptyLeaf<0x0127, false>;
using GetVenueTableInformation = VenueTableLeaf<0x0127, true>;

using StartFlashSession = ValueLeaf<0x012D, std::uint16_t, false>;
using EndFlashSession = ValueLeaf<0x012E, std::uint16_t, false>;
using EndFlashSessionInformation = ValueLeaf<0x012E, std::uint16_t, true>;
using FlashErase = ValueLeaf<0x012F, std::uint32_t, false>;

class ZELK_EXPORT FlashWrite final : public LumnetMessage {
public:
    static constexpr std::uint16_t kId = 0x0130;
    FlashWrite(const LumnetAddress& source, const LumnetAddress& destination, std::uint32_t value, const BLOCK& data);
    explicit FlashWrite(ReceivedBytes bytes);
    std::uint32_t value() const { return value_; }
    const BLOCK& data() const { return data_; }

protected:
    void writePayload(Bytes& out) const override;
    void readPayload(Reader& in) override;
    std::size_t payloadSize() const override { return 4 + blockLength(data_); }

private:
    std::uint32_t value_ = 0;
    BLOCK data_;
};

// ---- Reading any received message -------------------------------------------

struct ZELK_EXPORT ReadResult {
    // Null when the message was refused.
    std::unique_ptr<LumnetMessage> message;
    // Why it was refused, for the caller's trace; empty when read.
    std::wstring refusal;
};

// Builds the message class that the id and the information flag select from
// the bytes of one complete received message. A message is refused whole, with
// a reason, when its header or any field does not fit the bytes and lengths it
// gives, or when its id has no message class. Ids without an Information form
// are read with their request class whatever the flag.
ZELK_EXPORT ReadResult readMessage(ReceivedBytes bytes);

}  // namespace lumnetlibrary
