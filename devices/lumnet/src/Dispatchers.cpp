// What the consumer, provider and event-log sinks make of one received
// message, on the thread that registered them.

#include <cstdio>

#include "MessageHandler.h"
#include "lumnet/Builders.h"
#include "lumnet/Messages.h"

namespace lumnetlibrary {

std::wstring blockText(const BLOCK& block)
{
    std::wstring text;
    for (std::size_t i = 0; i < block.size(); ++i) {
        wchar_t pair[4];
        std::swprintf(pair, 4, L"%02x", static_cast<unsigned>(block[i]));
        if (i > 0) {
            text += L':';
        }
        text += pair;
    }
    return text;
}

namespace {

// Calls the text, double or integer form for one typed value.
template <class Text, class Real, class Integer>
void handOver(const TypedValue& value, Text text, Real real, Integer integer)
{
    switch (dataTypeOf(value)) {
    case kTypeFloat: real(static_cast<double>(std::get<float>(value))); break;
    case kTypeDouble: real(std::get<double>(value)); break;
    case kTypeString: text(std::get<STRING>(value)); break;
    case kTypeBlock: text(blockText(std::get<BLOCK>(value))); break;
    case kTypeInt8: integer(static_cast<std::int32_t>(std::get<std::int8_t>(value))); break;
    case kTypeUInt8: integer(static_cast<std::int32_t>(std::get<std::uint8_t>(value))); break;
    case kTypeInt16: integer(static_cast<std::int32_t>(std::get<std::int16_t>(value))); break;
    case kTypeUInt16: integer(static_cast<std::int32_t>(std::get<std::uint16_t>(value))); break;
    case kTypeInt32: integer(std::get<std::int32_t>(value)); break;
    case kTypeUInt32: integer(static_cast<std::int32_t>(std::get<std::uint32_t>(value))); break;
    case kTypeInt64: integer(static_cast<std::int32_t>(static_cast<std::uint32_t>(std::get<std::int64_t>(value)))); break;
    case kTypeUInt64: integer(static_cast<std::int32_t>(static_cast<std::uint32_t>(std::get<std::uint64_t>(value)))); break;
    default: break;
    }
}

// Each typed entry of a list with its id.
template <class F>
void forEachTyped(const EntryList& list, F f)
{
    for (std::size_t i = 0; i < list.count(); ++i) {
        const BaseValueGroup& entry = list.at(i);
        if (const TypedValue* value = entry.typedValue()) {
            f(entry.id(), *value);
        }
    }
}

void consumerValues(const LumnetAddress& source, const EntryList& list, ConsumerEventSink& sink)
{
    forEachTyped(list, [&](std::uint16_t id, const TypedValue& value) {
        handOver(
            value, [&](const std::wstring& v) { sink.value(source, &id, v); },
            [&](double v) { sink.value(source, &id, v); }, [&](std::int32_t v) { sink.value(source, &id, v); });
    });
}

void providerValues(const LumnetAddress& destination, const EntryList& list, ProviderEventSink& sink)
{
    forEachTyped(list, [&](std::uint16_t id, const TypedValue& value) {
        handOver(
            value, [&](const std::wstring& v) { sink.setValue(destination, id, v); },
            [&](double v) { sink.setValue(destination, id, v); },
            [&](std::int32_t v) { sink.setValue(destination, id, v); });
    });
}

LumnetAddressImpl withObject(const LumnetAddress& address, std::uint32_t object)
{
    return LumnetAddressImpl(address.device(), address.virtualDevice(), object);
}

}  // namespace

void consumerDispatch(const LumnetMessage& message, ConsumerEventSink& sink)
{
    const bool information = message.header().isInformation();
    const LumnetAddressImpl& source = message.source();
    switch (message.id()) {
    case 0x0100:
        if (auto* m = dynamic_cast<const EntryListMessage*>(&message)) {
            consumerValues(source, m->entries(), sink);
        }
        break;
    case 0x0101:
        if (auto* m = dynamic_cast<const CollectionMessage<std::uint32_t>*>(&message)) {
            for (std::size_t i = 0; i < m->objectCount(); ++i) {
                consumerValues(withObject(source, m->key(i)), m->entries(i), sink);
            }
        }
        break;
    case 0x0103:
        if (auto* m = dynamic_cast<const EntryListMessage*>(&message); m != nullptr && information) {
            consumerValues(source, m->entries(), sink);
        }
        break;
    case 0x010B:
        if (auto* m = dynamic_cast<const CollectionMessage<std::uint16_t>*>(&message); m != nullptr && information) {
            for (std::size_t i = 0; i < m->objectCount(); ++i) {
                const std::uint16_t sv = m->key(i);
                forEachTyped(m->entries(i), [&](std::uint16_t id, const TypedValue& value) {
                    handOver(
                        value, [&](const std::wstring& v) { sink.stateVariableAttribute(source, &sv, &id, v); },
                        [&](double v) { sink.stateVariableAttribute(source, &sv, &id, v); },
                        [&](std::int32_t v) { sink.stateVariableAttribute(source, &sv, &id, v); });
                });
            }
        }
        break;
    case 0x010D:
        if (auto* m = dynamic_cast<const EntryListMessage*>(&message); m != nullptr && information) {
            forEachTyped(m->entries(), [&](std::uint16_t id, const TypedValue& value) {
                handOver(
                    value, [&](const std::wstring& v) { sink.attribute(source, &id, v); },
                    [&](double v) { sink.attribute(source, &id, v); },
                    [&](std::int32_t v) { sink.attribute(source, &id, v); });
            });
        }
        break;
    case 0x011A:
        if (auto* m = dynamic_cast<const GetVDListInformation*>(&message)) {
            for (std::size_t i = 0; i < m->records().count(); ++i) {
                const VDInfo& info = m->records().at(i);
                sink.virtualDeviceListEntry(source, &info.virtualDevice, &info.classId);
            }
        }
        break;
    case 0x011C:
        if (auto* m = dynamic_cast<const GetSVListInformation*>(&message)) {
            for (std::size_t i = 0; i < m->count(); ++i) {
                const SVListInfo& info = m->record(i);
                sink.stateVariableListEntry(source, &info.id, &info.classId);
            }
        }
        break;
    case 0x011E:
        if (auto* m = dynamic_cast<const GetObjectListInformation*>(&message)) {
            for (std::size_t i = 0; i < m->count(); ++i) {
                const std::uint32_t object = m->record(i).object;
                sink.objectListEntry(source, &object);
            }
        }
        break;
    default: break;
    }
}

void providerDispatch(const LumnetMessage& message, ProviderEventSink& sink)
{
    const bool information = message.header().isInformation();
    const LumnetAddressImpl& source = message.source();
    const LumnetAddressImpl& destination = message.destination();
    switch (message.id()) {
    case 0x0100:
        if (auto* m = dynamic_cast<const EntryListMessage*>(&message)) {
            providerValues(destination, m->entries(), sink);
        }
        break;
    case 0x0101:
        if (auto* m = dynamic_cast<const CollectionMessage<std::uint32_t>*>(&message)) {
            for (std::size_t i = 0; i < m->objectCount(); ++i) {
                providerValues(withObject(destination, m->key(i)), m->entries(i), sink);
            }
        }
        break;
    case 0x0103:
        if (auto* m = dynamic_cast<const EntryListMessage*>(&message)) {
            if (information) {
                providerValues(destination, m->entries(), sink);
            } else {
                for (std::size_t i = 0; i < m->count(); ++i) {
                    sink.getValue(destination, source, m->entry(i).id());
                }
            }
        }
        break;
    case 0x010D:
        if (auto* m = dynamic_cast<const EntryListMessage*>(&message); m != nullptr && !information) {
            std::vector<std::uint16_t> ids;
            for (std::size_t i = 0; i < m->count(); ++i) {
                ids.push_back(m->entry(i).id());
            }
            sink.getAttributes(destination, source, ids.data(), static_cast<std::int32_t>(ids.size()));
        }
        break;
    case 0x0113:
        if (auto* m = dynamic_cast<const SVSubscribeAll*>(&message)) {
            sink.subscribeAll(destination, source, m->optionSet());
        }
        break;
    case 0x0114:
        if (dynamic_cast<const SVUnSubscribeAll*>(&message) != nullptr) {
            sink.unsubscribeAll(destination, source);
        }
        break;
    case 0x011A:
        if (dynamic_cast<const GetVDList*>(&message) != nullptr && !information) {
            sink.getVirtualDeviceList(source);
        }
        break;
    case 0x0129:
        if (auto* m = dynamic_cast<const Locate*>(&message)) {
            sink.locate(destination, m->value());
        }
        break;
    default: break;
    }
}

void eventLogDispatch(const LumnetMessage& message, EventLogEventSink& sink)
{
    if (auto* m = dynamic_cast<const RequestEventLogInformation*>(&message)) {
        for (const std::wstring& text : eventLogTexts(*m)) {
            sink.logEntry(text);
        }
    }
}

}  // namespace lumnetlibrary
