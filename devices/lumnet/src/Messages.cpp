#include "lumnet/Messages.h"

#include <cstdio>

#include "platform/text.h"

namespace lumnetlibrary {

EntryListMessage::EntryListMessage(std::uint16_t id, const LumnetAddress& source, const LumnetAddress& destination,
                                   const EntryList& list)
    : LumnetMessage(id, source, destination), list_(list)
{
}

// ---- Discovery and addressing ---------------------------------------------

DiscoInfo::DiscoInfo(const LumnetAddress& source, const LumnetAddress& destination, const BLOCK& serialNumber,
                     const NetworkInfo& info, std::uint16_t keepAlivePeriod)
    : LumnetMessage(kId, source, destination),
      deviceNumber_(source.device()),
      serialNumber_(serialNumber),
      keepAlivePeriod_(keepAlivePeriod),
      networkInfo_(info)
{
    finishSending(false);
}

DiscoInfo::DiscoInfo(ReceivedBytes bytes) : LumnetMessage(bytes)
{
    readPayloadFrom(bytes);
}

void DiscoInfo::writePayload(Bytes& out) const
{
    writeU16(deviceNumber_, out);
    writeU8(firstByte_, out);
    writeBlock(serialNumber_, out);
    writeU32(field32_, out);
    writeU16(keepAlivePeriod_, out);
    writeU8(secondByte_, out);
    networkInfo_.write(out);
}

void DiscoInfo::readPayload(Reader& in)
{
    deviceNumber_ = in.u16("device number");
    firstByte_ = in.u8();
    serialNumber_ = in.block("serial number");
    field32_ = in.u32();
    keepAlivePeriod_ = in.u16("keep-alive period");
    secondByte_ = in.u8();
    networkInfo_.read(in);
}

GetNetworkInfoBase::GetNetworkInfoBase(const LumnetAddress& source, const LumnetAddress& destination,
                                       const BLOCK& serialNumber)
    : LumnetMessage(kId, source, destination), serialNumber_(serialNumber)
{
}

GetNetworkInfo::GetNetworkInfo(const LumnetAddress& source, const LumnetAddress& destination,
                               const BLOCK& serialNumber)
    : GetNetworkInfoBase(source, destination, serialNumber)
{
    finishSending(false);
}

GetNetworkInfo::GetNetworkInfo(ReceivedBytes bytes) : GetNetworkInfoBase(bytes)
{
    readPayloadFrom(bytes);
}

void GetNetworkInfo::writePayload(Bytes& out) const
{
    writeBlock(serialNumber_, out);
}

void GetNetworkInfo::readPayload(Reader& in)
{
    serialNumber_ = in.block("serial number");
}

std::size_t GetNetworkInfo::payloadSize() const
{
    return blockLength(serialNumber_);
}

GetNetworkInfoInformation::GetNetworkInfoInformation(const LumnetAddress& source, const LumnetAddress& destination,
                                                     const BLOCK& serialNumber, const NetworkInfo& info)
    : GetNetworkInfoBase(source, destination, serialNumber)
{
    NetworkInfoInterface record;
    record.info = info;
    interfaces_.add(record);
    finishSending(true);
}

GetNetworkInfoInformation::GetNetworkInfoInformation(ReceivedBytes bytes) : GetNetworkInfoBase(bytes)
{
    readPayloadFrom(bytes);
}

void GetNetworkInfoInformation::writePayload(Bytes& out) const
{
    writeBlock(serialNumber_, out);
    interfaces_.write(out);
}

void GetNetworkInfoInformation::readPayload(Reader& in)
{
    serialNumber_ = in.block("serial number");
    interfaces_.read(in);
}

std::size_t GetNetworkInfoInformation::payloadSize() const
{
    return blockLength(serialNumber_) + interfaces_.length();
}

SetAddress::SetAddress(const LumnetAddress& source, const LumnetAddress& destination, const BLOCK& serialNumber,
                       std::uint16_t newDeviceNumber, const NetworkInfo& info)
    : LumnetMessage(kId, source, destination),
      serialNumber_(serialNumber),
      newDeviceNumber_(newDeviceNumber),
      networkInfo_(info)
{
    finishSending(false);
}

SetAddress::SetAddress(ReceivedBytes bytes) : LumnetMessage(bytes)
{
    readPayloadFrom(bytes);
}

void SetAddress::writePayload(Bytes& out) const
{
    writeBlock(serialNumber_, out);
    writeU16(newDeviceNumber_, out);
    writeU8(byteField_, out);
    networkInfo_.write(out);
}

void SetAddress::readPayload(Reader& in)
{
    serialNumber_ = in.block("serial number");
    newDeviceNumber_ = in.u16("device number");
    byteField_ = in.u8();
    networkInfo_.read(in);
}

Hello::Hello(const LumnetAddress& source, const LumnetAddress& destination, std::uint16_t sessionNumber,
             std::uint16_t flagMask)
    : LumnetMessage(kId, source, destination), sessionNumber_(sessionNumber), flagMask_(flagMask)
{
    finishSending(false);
}

Hello::Hello(ReceivedBytes bytes) : LumnetMessage(bytes)
{
    readPayloadFrom(bytes);
}

void Hello::writePayload(Bytes& out) const
{
    writeU16(sessionNumber_, out);
    writeU16(flagMask_, out);
}

void Hello::readPayload(Reader& in)
{
    sessionNumber_ = in.u16("session number");
    flagMask_ = in.u16("flag mask");
}

Locate::Locate(const LumnetAddress& source, const LumnetAddress& destination, std::uint16_t value,
               const BLOCK& serialNumber)
    : LumnetMessage(kId, source, destination), value_(value), serialNumber_(serialNumber)
{
    finishSending(false);
}

Locate::Locate(ReceivedBytes bytes) : LumnetMessage(bytes)
{
    readPayloadFrom(bytes);
}

void Locate::writePayload(Bytes& out) const
{
    writeU16(value_, out);
    writeBlock(serialNumber_, out);
}

void Locate::readPayload(Reader& in)
{
    value_ = in.u16("locate value");
    serialNumber_ = in.block("serial number");
}

Reset::Reset(const LumnetAddress& source, const LumnetAddress& destination, const BLOCK& block)
    : LumnetMessage(kId, source, destination), block_(block)
{
    finishSending(false);
}

Reset::Reset(ReceivedBytes bytes) : LumnetMessage(bytes)
{
    readPayloadFrom(bytes);
}

// ---- Attributes and enumeration -------------------------------------------

GetVDList::GetVDList(const LumnetAddress& source, const LumnetAddress& destination, const std::wstring& text)
    : LumnetMessage(kId, source, destination), text_(text)
{
    finishSending(false);
}

GetVDList::GetVDList(ReceivedBytes bytes) : LumnetMessage(bytes)
{
    readPayloadFrom(bytes);
}

GetVDListInformation::GetVDListInformation(const LumnetAddress& source, const LumnetAddress& destination,
                                           const std::wstring& text, const List& list)
    : LumnetMessage(kId, source, destination), text_(text), list_(list)
{
    finishSending(true);
}

GetVDListInformation::GetVDListInformation(ReceivedBytes bytes) : LumnetMessage(bytes)
{
    readPayloadFrom(bytes);
}

void GetVDListInformation::writePayload(Bytes& out) const
{
    writeString(text_, out);
    list_.write(out);
}

void GetVDListInformation::readPayload(Reader& in)
{
    text_ = in.string();
    list_.read(in);
}

namespace {

void readStoreValue(Reader& in, DataTypeValue& storeValue)
{
    const std::uint8_t code = in.u8("store value type");
    if (code == kTypeUInt16) {
        storeValue.reset(std::make_unique<StoreID>(in.u16("store value")));
    } else if (code == kTypeString) {
        storeValue.reset(std::make_unique<StoreID>(in.string("store value")));
    } else {
        storeValue.reset(nullptr);
    }
}

}  // namespace

CreateVD::CreateVD(const LumnetAddress& source, const LumnetAddress& destination, const StoreID& storeValue)
    : LumnetMessage(kId, source, destination), storeValue_(storeValue)
{
    finishSending(false, Flag0001);
}

CreateVD::CreateVD(ReceivedBytes bytes) : LumnetMessage(bytes)
{
    readPayloadFrom(bytes);
}

void CreateVD::writePayload(Bytes& out) const
{
    writeU8(firstByte_, out);
    writeU16(field16_, out);
    writeU8(secondByte_, out);
    storeValue_.write(out);
    writeString(text_, out);
    writeU8(lastByte_, out);
}

void CreateVD::readPayload(Reader& in)
{
    firstByte_ = in.u8();
    field16_ = in.u16();
    secondByte_ = in.u8();
    readStoreValue(in, storeValue_);
    text_ = in.string();
    lastByte_ = in.u8();
}

DescribeVD::DescribeVD(const LumnetAddress& source, const LumnetAddress& destination, std::uint8_t firstByte,
                       const StoreID& storeValue, const std::wstring& text, std::uint8_t lastByte)
    : LumnetMessage(kId, source, destination),
      firstByte_(firstByte),
      storeValue_(storeValue),
      text_(text),
      lastByte_(lastByte)
{
    finishSending(false, Flag0001);
}

DescribeVD::DescribeVD(ReceivedBytes bytes) : LumnetMessage(bytes)
{
    readPayloadFrom(bytes);
}

void DescribeVD::writePayload(Bytes& out) const
{
    writeU8(firstByte_, out);
    storeValue_.write(out);
    writeString(text_, out);
    writeU8(lastByte_, out);
}

void DescribeVD::readPayload(Reader& in)
{
    firstByte_ = in.u8();
    readStoreValue(in, storeValue_);
    text_ = in.string();
    lastByte_ = in.u8();
}

// ---- Subscriptions ----------------------------------------------------------

SVSubscribeAll::SVSubscribeAll(const LumnetAddress& source, const LumnetAddress& destination,
                               const LumnetAddress& subscriber, std::uint8_t type, std::uint16_t value,
                               std::uint16_t options)
    : LumnetMessage(kId, source, destination), subscriber_(subscriber), type_(type), value_(value), options_(options)
{
    finishSending(false);
}

SVSubscribeAll::SVSubscribeAll(ReceivedBytes bytes) : LumnetMessage(bytes)
{
    readPayloadFrom(bytes);
}

void SVSubscribeAll::writePayload(Bytes& out) const
{
    writeAddress(subscriber_, out);
    writeU8(type_, out);
    writeU16(value_, out);
    writeU16(options_, out);
}

void SVSubscribeAll::readPayload(Reader& in)
{
    subscriber_ = in.address("subscriber address");
    type_ = in.u8();
    value_ = in.u16();
    options_ = in.u16("option bits");
}

SVUnSubscribeAll::SVUnSubscribeAll(const LumnetAddress& source, const LumnetAddress& destination,
                                   const LumnetAddress& subscriber, std::uint8_t type)
    : LumnetMessage(kId, source, destination), subscriber_(subscriber), type_(type)
{
    finishSending(false);
}

SVUnSubscribeAll::SVUnSubscribeAll(ReceivedBytes bytes) : LumnetMessage(bytes)
{
    readPayloadFrom(bytes);
}

void SVUnSubscribeAll::writePayload(Bytes& out) const
{
    writeAddress(subscriber_, out);
    writeU8(type_, out);
}

void SVUnSubscribeAll::readPayload(Reader& in)
{
    subscriber_ = in.address("subscriber address");
    type_ = in.u8();
}

// ---- Event log ------------------------------------------------------------

SubscribeEventLog::SubscribeEventLog(const LumnetAddress& source, const LumnetAddress& destination,
                                     std::uint16_t field, std::uint32_t mask)
    : LumnetMessage(kId, source, destination), field_(field), mask_(mask)
{
    finishSending(false);
}

SubscribeEventLog::SubscribeEventLog(ReceivedBytes bytes) : LumnetMessage(bytes)
{
    readPayloadFrom(bytes);
}

void SubscribeEventLog::writePayload(Bytes& out) const
{
    writeU16(field_, out);
    writeU32(mask_, out);
}

void SubscribeEventLog::readPayload(Reader& in)
{
    field_ = in.u16();
    mask_ = in.u32("mask");
}

// ---- Flash ------------------------------------------------------------------

FlashWrite::FlashWrite(const LumnetAddress& source, const LumnetAddress& destination, std::uint32_t value,
                       const BLOCK& data)
    : LumnetMessage(kId, source, destination), value_(value), data_(data)
{
    finishSending(false);
}

FlashWrite::FlashWrite(ReceivedBytes bytes) : LumnetMessage(bytes)
{
    readPayloadFrom(bytes);
}

void FlashWrite::writePayload(Bytes& out) const
{
    writeU32(value_, out);
    writeBlock(data_, out);
}

void FlashWrite::readPayload(Reader& in)
{
    value_ = in.u32();
    data_ = in.block("flash data");
}

// ---- Reading any received message -------------------------------------------

namespace {

template <class Request, class Information>
std::unique_ptr<LumnetMessage> pick(bool information, ReceivedBytes bytes)
{
    if (information) {
        return std::make_unique<Information>(bytes);
    }
    return std::make_unique<Request>(bytes);
}

template <class Only>
std::unique_ptr<LumnetMessage> only(ReceivedBytes bytes)
{
    return std::make_unique<Only>(bytes);
}

std::unique_ptr<LumnetMessage> build(std::uint16_t id, bool information, ReceivedBytes bytes)
{
    switch (id) {
    case 0x0000: return only<DiscoInfo>(bytes);
    case 0x0002: return pick<GetNetworkInfo, GetNetworkInfoInformation>(information, bytes);
    case 0x0004: return only<RequestAddress>(bytes);
    case 0x0005: return only<AddressUsed>(bytes);
    case 0x0006: return only<SetAddress>(bytes);
    case 0x0007: return only<Goodbye>(bytes);
    case 0x0008: return only<Hello>(bytes);
    case 0x0100: return pick<MultiSVSet, MultiSVSetInformation>(information, bytes);
    case 0x0101: return pick<MultiObjectSVSet, MultiObjectSVSetInformation>(information, bytes);
    case 0x0102: return pick<MultiSVSetPercent, MultiSVSetPercentInformation>(information, bytes);
    case 0x0103: return pick<MultiSVGet, MultiSVGetInformation>(information, bytes);
    case 0x0104: return pick<MultiSVGetPercent, MultiSVGetPercentInformation>(information, bytes);
    case 0x0105: return pick<MultiSVGetValueString, MultiSVGetValueStringInformation>(information, bytes);
    case 0x0106: return pick<MultiSVBump, MultiSVBumpInformation>(information, bytes);
    case 0x0107: return pick<MultiSVBumpPercent, MultiSVBumpPercentInformation>(information, bytes);
    case 0x010B: return pick<MultiSVGetAttributes, MultiSVGetAttributesInformation>(information, bytes);
    case 0x010D: return pick<GetAttributes, GetAttributesInformation>(information, bytes);
    case 0x010E: return pick<SetAttributes, SetAttributesInformation>(information, bytes);
    case 0x010F: return only<MultiSVSubscribe>(bytes);
    case 0x0110: return only<MultiSVSubscribeString>(bytes);
    case 0x0111: return only<MultiSVSubscribePercent>(bytes);
    case 0x0112: return only<MultiSVUnSubscribe>(bytes);
    case 0x0113: return only<SVSubscribeAll>(bytes);
    case 0x0114: return only<SVUnSubscribeAll>(bytes);
    case 0x0115: return only<SubscribeEventLog>(bytes);
    case 0x0117: return only<CreateVD>(bytes);
    case 0x0118: return only<EndCreateVD>(bytes);
    case 0x0119: return only<DescribeVD>(bytes);
    case 0x011A: return pick<GetVDList, GetVDListInformation>(information, bytes);
    case 0x011B: return pick<SetSVList, SetSVListInformation>(information, bytes);
    case 0x011C: return pick<GetSVList, GetSVListInformation>(information, bytes);
    case 0x011D: return pick<SetObjectList, SetObjectListInformation>(information, bytes);
    case 0x011E: return pick<GetObjectList, GetObjectListInformation>(information, bytes);
    case 0x0124: return pick<Store, StoreInformation>(information, bytes);
    case 0x0125: return only<RecallMessage>(bytes);
    case 0x0126: return only<SetVenueTable>(bytes);
    case 0x0127: return pick<GetVenueTable, GetVenueTableInformation>(information, bytes);
    case 0x0129: return only<Locate>(bytes);
    case 0x012A: return only<Reset>(bytes);
    case 0x012B: return only<UnSubscribeEventLog>(bytes);
    case 0x012C: return pick<RequestEventLog, RequestEventLogInformation>(information, bytes);
    case 0x012D: return only<StartFlashSession>(bytes);
    case 0x012E: return pick<EndFlashSession, EndFlashSessionInformation>(information, bytes);
    case 0x012F: return only<FlashErase>(bytes);
    case 0x0130: return only<FlashWrite>(bytes);
    default: return nullptr;
    }
}

}  // namespace

ReadResult readMessage(ReceivedBytes bytes)
{
    ReadResult result;
    try {
        // The header is read (and checked) once here for the id and the flag.
        const MessageHeader header(bytes);
        result.message = build(header.messageId(), header.isInformation(), bytes);
        if (!result.message) {
            char id[8];
            std::snprintf(id, sizeof id, "%04X", header.messageId());
            result.refusal = L"no message class for the id 0x" + plat::fromUtf8(id);
        }
    } catch (const MessageError& error) {
        result.message.reset();
        result.refusal = error.reason();
    }
    return result;
}

}  // namespace lumnetlibrary
