// The bound attribute of a control property and the control type's own
// attributes: what each value type and each conversion sends.

#include <memory>
#include <string>
#include <utility>

#include "GuiTrace.h"
#include "guimodel/Attribute.h"
#include "util/AttributeValue.h"
#include "zelk/HandlerGuard.h"
#include "zelk/Item.h"

namespace guimodel {

namespace {

using LongBulk = guimessage::BulkUpdateTypeAttributeMessage<std::int32_t>;
using DoubleBulk = guimessage::BulkUpdateTypeAttributeMessage<double>;

// One value of a control property, alone (1025).
template <class T>
void sendValue(plat::Hwnd window, const graphicalui::ControlReference& control, std::int16_t id, T value) {
  guimessage::postOrQueue(
      std::make_unique<guimessage::UpdateTypeAttributeMessage<T>>(window, id, control, std::move(value)));
}

// One of the hosting entry's own attributes, by name (1034).
template <class T>
void sendNamed(plat::Hwnd window, const graphicalui::ControlReference& control, const std::string& name, T value) {
  guimessage::postOrQueue(
      std::make_unique<guimessage::UpdateTypeControlAttributeMessage<T>>(window, name, control, std::move(value)));
}

// Calls send with the attribute's value of each type that has a message; item
// references have none. Answers whether it sent.
template <class Send>
bool withMessageValue(const zelk::Attribute& attribute, Send&& send) {
  switch (attribute.getType()) {
    case zelk::kTypeLong:
      send(attribute.getValueAsLong());
      return true;
    case zelk::kTypeDouble:
      send(attribute.getValueAsDouble());
      return true;
    case zelk::kTypeString:
      send(attribute.getValueAsString());
      return true;
    case zelk::kTypeLongArray:
      send(attribute.getValueAsLongArray());
      return true;
    case zelk::kTypeDoubleArray:
      send(attribute.getValueAsDoubleArray());
      return true;
    case zelk::kTypeStringArray:
      send(attribute.getValueAsStringArray());
      return true;
    case zelk::kTypeLongList:
      send(attribute.getValueAsLongList());
      return true;
    case zelk::kTypeDoubleList:
      send(attribute.getValueAsDoubleList());
      return true;
    case zelk::kTypeStringList:
      send(attribute.getValueAsStringList());
      return true;
    default:
      return false;
  }
}

}  // namespace

Attribute::Attribute(guimodel::AttributeEventSink& owner, std::int16_t id, zelk::Attribute& attribute,
                     const Conversion& conversion, zelk::Attribute* parameter)
    : owner_(owner),
      id_(id),
      attribute_(&attribute),
      parameter_(parameter),
      snapshot_(util::createAttributeValue(attribute)),
      conversion_(conversion) {
  attribute_->addEventSink(this);
  if (parameter_ != nullptr) parameter_->addEventSink(this);
}

Attribute::~Attribute() {
  if (parameter_ != nullptr) parameter_->removeEventSink(this);
  attribute_->removeEventSink(this);
}

void Attribute::repoint(zelk::Attribute& attribute, zelk::Attribute* parameter) {
  if (&attribute != attribute_) {
    // A snapshot of the same type takes the new value in place.
    if (snapshot_ != nullptr && attribute.getType() == attribute_->getType()) {
      snapshot_->readFrom(attribute);
    } else {
      snapshot_ = util::createAttributeValue(attribute);
    }
    attribute_->removeEventSink(this);
    attribute_ = &attribute;
    attribute_->addEventSink(this);
  }
  if (parameter != parameter_) {
    if (parameter_ != nullptr) parameter_->removeEventSink(this);
    parameter_ = parameter;
    if (parameter_ != nullptr) parameter_->addEventSink(this);
  }
}

void Attribute::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(L"Gui", L"a bound attribute's change was not marked", [&] {
    if (&attribute == attribute_ && snapshot_ != nullptr) {
      if (snapshot_->equals(attribute)) return;
      snapshot_->readFrom(attribute);
    }
    owner_.attributeChanged(*this);
  });
}

void Attribute::send(plat::Hwnd window, const graphicalui::ControlReference& control, LongBulk& longs,
                     DoubleBulk& doubles) {
  const zelk::Attribute& value = *attribute_;
  const zelk::AttributeType type = value.getType();
  const bool isLong = type == zelk::kTypeLong;
  const bool isDouble = type == zelk::kTypeDouble;
  const tables::Table* table = conversion_.table;

  // The table's index of the value; 0 for a value that is no number.
  auto tableIndex = [&]() -> std::int32_t {
    if (isLong) return table->getIndex(value.getValueAsLong());
    if (isDouble) return table->getIndex(value.getValueAsDouble());
    return 0;
  };
  auto sendText = [&](const std::string& text) { sendValue(window, control, id_, wideText(text)); };

  switch (conversion_.type) {
    case kValueToIndex:
      longs.add(id_, tableIndex());
      return;
    case kValueToImageIndex:
      longs.add(id_, table->getImageIndex(static_cast<std::uint32_t>(tableIndex())));
      return;
    case kValueToStringValue:
      sendText(isLong     ? table->getStringValue(value.getValueAsLong())
               : isDouble ? table->getStringValue(value.getValueAsDouble())
                          : std::string());
      return;
    case kValueToMappedValueDouble:
      sendValue(window, control, id_,
                isLong     ? table->getMappedValueDouble(value.getValueAsLong())
                : isDouble ? table->getMappedValueDouble(value.getValueAsDouble())
                           : 0.0);
      return;
    case kVirtualStripReferenceToStripName: {
      const zelk::GenericItem* strip = value.getValueAsItemReference().getItem();
      sendValue(window, control, id_, strip != nullptr ? wideText(strip->getName()) : std::wstring());
      return;
    }
    case kParameterizedValueToStringValue: {
      const zelk::AttributeType parameterType = parameter_ != nullptr ? parameter_->getType() : zelk::kTypeNone;
      const bool parameterIsNumber = parameterType == zelk::kTypeLong || parameterType == zelk::kTypeDouble;
      auto parameterValue = [&]() -> double {
        return parameterType == zelk::kTypeLong ? static_cast<double>(parameter_->getValueAsLong())
                                                : parameter_->getValueAsDouble();
      };
      if (isLong && parameterIsNumber) {
        sendText(table->getOperationValueString(static_cast<double>(value.getValueAsLong()), parameterValue()));
      } else if (isLong) {
        sendText(table->getStringValue(value.getValueAsLong()));
      } else if (isDouble && parameterIsNumber) {
        sendText(table->getOperationValueString(value.getValueAsDouble(), parameterValue()));
      } else {
        sendText(std::string());
      }
      return;
    }
    case kKeyToStringValue:
      sendText(conversion_.stringTable->getValue(narrowText(value.getValueAsString())));
      return;
    case kIndexToStringValue:
      sendText(table->getStringValueAt(static_cast<std::uint32_t>(value.getValueAsLong())));
      return;
    default:
      break;
  }

  // Without conversion: numbers travel in the bulks, everything else alone.
  if (isLong) {
    longs.add(id_, value.getValueAsLong());
  } else if (isDouble) {
    doubles.add(id_, value.getValueAsDouble());
  } else {
    sendAttributeValue(window, control, id_, value);
  }
}

bool sendAttributeValue(plat::Hwnd window, const graphicalui::ControlReference& control, std::int16_t id,
                        const zelk::Attribute& attribute) {
  return withMessageValue(attribute, [&](const auto& v) { sendValue(window, control, id, v); });
}

void sendControlAttribute(plat::Hwnd window, const graphicalui::ControlReference& control,
                          const zelk::Attribute& attribute) {
  if (window == 0) return;
  withMessageValue(attribute, [&](const auto& v) { sendNamed(window, control, attribute.getName(), v); });
}

}  // namespace guimodel
