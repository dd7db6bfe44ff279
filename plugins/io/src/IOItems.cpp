/*
 * Creates the ports of a card from prototypes and keeps its outputs in step with the I/O system.
 * The card constructor copies one prototype per channel and binds the copy to the system's
 * attributes; namePorts then gives the final names and calls finishSetup, which relies on them.
 * After that, outputs work by notification: a change of their own value or gain arrives in
 * attributeChanged and is written to the bound attribute. Inputs do not subscribe and read the
 * system's value once, at binding.
 */
#include "IOItems.h"

#include "IODefinitions.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "tables/Tables.h"
#include "zelk/Attribute.h"
#include "zelk/Exception.h"

namespace io {

std::wstring currentFailureText() { return zelk::currentExceptionText(); }

void traceIO(const std::wstring& text) { plat::debugOutput(L"IO: " + text + L"\n"); }

// Longer numbers are not cut: 3 gives "03", 100 gives "100".
std::string twoDigits(std::int64_t number) {
  std::string text = std::to_string(number);
  return text.size() < 2 ? "0" + text : text;
}

// Compares the whole name, with case: "MIC LINE" gives 3 and not the 2 of "MIC", and "mic" gives
// 0.
std::int32_t portTypeCode(const std::wstring& typeName) {
  static const std::pair<const wchar_t*, std::int32_t> kCodes[] = {
      {L"LINE", 1},    {L"MIC", 2},      {L"MIC LINE", 3},    {L"MIC LOCAL", 4},
      {L"MIC KE1", 5}, {L"MIC KE3K", 6}, {L"MIC HQ KE3K", 7}, {L"MIC FULL RANGE", 8}};
  for (const auto& [name, code] : kCodes) {
    if (typeName == name)
      return code;
  }
  return 0;
}

// ---- controls

IOControlImpl::IOControlImpl(const IOControlImpl& prototype, const std::string& name) : GenericItemImpl(name) {
  const zelk::Attributes& source = prototype.getAttributes();
  for (std::size_t i = 0; i < source.getCount(); ++i) {
    getAttributes().add(source.getAt(i).getName(), source.getAt(i));
  }
}

const std::string& IOControlsImpl::getName() const {
  static const std::string name = "Controls";
  return name;
}

// ---- ports

IOPortImpl::IOPortImpl(const std::string& name, const tables::Table* coreGain)
    : GenericItemImpl(name), coreGain_(coreGain) {}

// The cached attribute pointers and the bindings are not taken over, since they would refer to the
// prototype's attributes; listen finds this port's own.
IOPortImpl::IOPortImpl(const IOPortImpl& prototype, const std::string& name)
    : GenericItemImpl(name), target_(prototype.target_), coreGain_(prototype.coreGain_) {
  const zelk::Attributes& source = prototype.getAttributes();
  for (std::size_t i = 0; i < source.getCount(); ++i) {
    getAttributes().add(source.getAt(i).getName(), source.getAt(i));
  }
  for (std::size_t i = 0; i < prototype.controls_.elementCount(); ++i) {
    const IOControlImpl& control = *prototype.controls_.elementAt(i);
    controls_.add(std::make_unique<IOControlImpl>(control, control.getName()));
  }
  // Has to follow both loops, because listen looks up the copied "AudioValue" and the copied
  // control "Gain".
  if (target_)
    listen();
}

// The observed attributes belong to this port and still exist while this body runs. Both pointers
// are null on a port that never listened, such as an input.
IOPortImpl::~IOPortImpl() {
  if (audioValue_ != nullptr)
    audioValue_->removeEventSink(this);
  if (gainValue_ != nullptr)
    gainValue_->removeEventSink(this);
}

const zelk::GenericCollection& IOPortImpl::getCollection(std::size_t index) const {
  if (index != 0)
    zelk::detail::throwInvalidIndex();
  return controls_;
}

zelk::GenericCollection& IOPortImpl::getCollection(std::size_t index) {
  if (index != 0)
    zelk::detail::throwInvalidIndex();
  return controls_;
}

void IOPortImpl::searchCollections(zelk::ConstSearch& search) const {
  controls_.searchCollection(controls_.getName(), search);
}

void IOPortImpl::searchCollections(zelk::Search& search) { controls_.searchCollection(controls_.getName(), search); }

// Call it after the attributes and controls have been added. A port without "Direction" counts as
// an input; copies take over target_ instead of reading the attribute again.
void IOPortImpl::completePrototype() {
  const zelk::Attribute* direction = getAttributes().lookup("Direction");
  target_ = direction != nullptr && direction->getValueAsString() == L"Target";
  if (target_)
    listen();
}

void IOPortImpl::listen() {
  // Both lookups come first, so a port without "Gain" subscribes nothing.
  zelk::Attribute& own = getAttributes().find("AudioValue");
  zelk::Attribute& gain = controls_.find("Gain").getAttributes().find("AudioValue");
  audioValue_ = &own;
  gainValue_ = &gain;
  audioValue_->addEventSink(this);
  gainValue_->addEventSink(this);
}

// The port needs an "AudioValue" of its own as soon as the attribute is not null. For an output
// the binding overwrites what the system attribute held before.
void IOPortImpl::bindValue(zelk::Attribute* attribute) {
  boundValue_ = attribute;
  if (attribute == nullptr)
    return;
  zelk::Attribute& own = getAttributes().find("AudioValue");
  if (target_) {
    attribute->setValue(own.getValueAsLong());
  } else {
    own.setValue(attribute->getValueAsLong());
  }
}

void IOPortImpl::bindGain(zelk::Attribute* attribute) {
  boundGain_ = attribute;
  if (attribute != nullptr && target_)
    writeGain();
}

// Does nothing while the port is unbound, has no gain table or is not listening.
void IOPortImpl::writeGain() {
  if (boundGain_ == nullptr || coreGain_ == nullptr || gainValue_ == nullptr)
    return;
  boundGain_->setValue(coreGain_->getIndex(gainValue_->getValueAsDouble()));
}

void IOPortImpl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  try {
    // Both observed attributes are named "AudioValue", so the address tells them apart. An
    // exception ends in the trace below and does not reach whoever changed the value.
    if (&attribute == audioValue_) {
      if (boundValue_ != nullptr)
        boundValue_->setValue(attribute.getValueAsLong());
    } else if (&attribute == gainValue_) {
      writeGain();
    }
  } catch (...) {
    traceIO(L"the port '" + plat::widenBytes(getName()) + L"' cannot pass on '" +
            plat::widenBytes(attribute.getName()) + L"': " + currentFailureText());
  }
}

// The steps run in order and end at the first missing item: without the control "Port Type",
// "Label" and "Width" also stay as they are.
void IOPortImpl::finishSetup(std::int32_t index) {
  try {
    zelk::Attributes& attributes = getAttributes();
    const std::int32_t code = portTypeCode(attributes.find("TypeName").getValueAsString());
    controls_.find("Port Type").getAttributes().find("AudioValue").setValue(code);
    attributes.find("Label").setValue(plat::widenBytes(getName()));
    zelk::Attribute& width = attributes.find("Width");
    // A width of 0 (or below) would divide by nothing: it counts as 1.
    const std::int32_t pair = width.getValueAsLong() > 0 ? width.getValueAsLong() : 1;
    // Only the first channel of each group keeps its width. With a width of 2, indexes 0 to 3 end
    // up with 2, 0, 2, 0; with a width of 1 every port keeps it.
    if (index % pair != 0)
      width.setValue(std::int32_t{0});
  } catch (const zelk::NotFoundException&) {
    // A port without one of them keeps what it has.
  }
}

// ---- cards

template <class P>
IOCardImpl<P>::IOCardImpl(const IOCardDefinition& definition, const IOPortDefinitions& ports, const std::string& name,
                          const std::vector<zelk::Attribute*>& inputs, const std::vector<zelk::Attribute*>& outputs,
                          const std::vector<zelk::Attribute*>& outputGains, std::uint32_t outputCount)
    : GenericItemImpl<DynamicItemImpl<IOCard, IOCardReference, 1>, 1, 0>(name) {
  // Each channel takes the kind of the entry in hand; an entry serves its
  // count of channels (0: all the rest), and past the last entry the further
  // channels keep its kind, so every channel the I/O system reports has a port.
  auto expand = [&](const std::vector<IOPortEntry>& entries, const std::vector<zelk::Attribute*>& values,
                    const std::vector<zelk::Attribute*>* gains) {
    // The code below reads entries[0], so an empty list has to leave here.
    if (values.empty() || entries.empty())
      return;
    std::size_t entry = 0;
    std::int32_t remaining = entries[0].count;
    // Starts at an index that no entry has, so the first unknown prototype is traced, and then
    // once per entry instead of once per channel.
    std::size_t traced = entries.size();
    for (std::size_t i = 0; i < values.size(); ++i) {
      const IOPortImpl* prototype = ports.prototype(entries[entry].name);
      if (prototype != nullptr) {
        P& port = ports_.add(std::make_unique<P>(*prototype, entries[entry].name + std::to_string(i)));
        // An output writes to the system attribute right here. If that throws, the exception
        // leaves the constructor and no card comes into being.
        port.bindValue(values[i]);
        if (gains != nullptr) {
          port.bindGain((*gains)[i]);
          // Surplus ports are still created and bound: with an outputCount of 1 and three outputs,
          // ports 1 and 2 are marked.
          if (i >= outputCount)
            port.markSurplus();
        }
      } else if (traced != entry) {
        traced = entry;
        traceIO(L"the card '" + plat::widenBytes(name) + L"' names the port definition '" +
                plat::widenBytes(entries[entry].name) + L"', which \"IOPorts.xml\" lacks: no such ports");
      }
      // With counts 8 and 0, channels 0 to 7 use the first entry, and channel 7 finds 1 left and
      // moves on. A count of 0 goes on to -1, -2 and so on, never meets 1 and so serves all the
      // rest; setting 0 after the last entry has the same effect.
      if (remaining == 1) {
        if (entry + 1 < entries.size()) {
          remaining = entries[++entry].count;
        } else {
          remaining = 0;
        }
      } else {
        --remaining;
      }
    }
  };
  // Inputs come first, so they precede the outputs in ports_. The gains are read with the index of
  // the values, hence the equal sizes required for the outputs.
  expand(definition.inputs, inputs, nullptr);
  if (outputs.size() == outputGains.size())
    expand(definition.outputs, outputs, &outputGains);
}

template <class P>
template <class NameOf>
void IOCardImpl<P>::namePorts(NameOf&& nameOf) {
  std::int32_t inputs = 0;
  std::int32_t outputs = 0;
  ports_.forEachPort([&](P& port) {
    const zelk::Attribute* direction = port.getAttributes().lookup("Direction");
    // Such a port is neither counted, renamed nor finished. Any direction other than "Source"
    // counts as an output.
    if (direction == nullptr)
      return;
    const bool source = direction->getValueAsString() == L"Source";
    const std::int32_t index = source ? inputs++ : outputs++;
    if (const zelk::Attribute* label = port.getAttributes().lookup("TypeLabel")) {
      port.rename(nameOf(source, plat::narrowLow8(label->getValueAsString()), index));
    }
    // Comes after the renaming because it copies the name into "Label". A port without "TypeLabel"
    // keeps its first name but is finished too.
    port.finishSetup(index);
  });
}

// The constructor's body is visible only in this file, so these instantiations supply it to other
// files that build cards.
template class IOCardImpl<IOPortImpl>;
template class IOCardImpl<LocalPort>;
template class IOCardImpl<RemotePort>;

void LocalCard::nameLocalPorts(std::int32_t slot, bool plus) {
  namePorts([slot, plus](bool source, const std::string& label, std::int32_t index) {
    std::string name = source ? "IP:" : "OP:";
    // With plus set, a "LINE" output at index 0 becomes "OP:LOC+:LINE:F01" in slot 5, but
    // "OP:LOC:LINE:G01" in slot 6.
    name += plus && slot < 6 && label == "LINE" ? "LOC+:" : "LOC:";
    name += label + ":";
    if (slot == 7 && label == "PLK")
      name += "1";
    name += static_cast<char>('A' + slot);
    return name + twoDigits(std::int64_t{index} + 1);
  });
}

void RemoteCard::nameRemotePorts(std::int32_t unit, std::int32_t slot) {
  namePorts([unit, slot](bool source, const std::string& label, std::int32_t index) {
    std::string name = source ? "IP:R" : "OP:R";
    name += twoDigits(unit) + ":" + label + ":";
    name += static_cast<char>('A' + slot);
    // Unit 100, slot 3 and index 0 give "OP:R100:LINE:D01" for a "LINE" output. The index is
    // widened before 1 is added, so the sum cannot overflow.
    return name + twoDigits(std::int64_t{index} + 1);
  });
}

const std::string& IOCardsImpl::name() const {
  static const std::string name = "Cards";
  return name;
}

}  // namespace io
