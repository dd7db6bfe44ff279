/*
 * Builds the ports, cards, virtual GPIOs and pins of the GPIO tree and composes the names they
 * show. A port is cloned from a prototype: its constructor copies the attributes and controls
 * first and then derives the direction, on which naming and numbering rest. Cards and virtual
 * GPIOs create their ports under provisional names, which a separate naming call replaces
 * afterwards. Virtual ports also carry a contact value between themselves and an attribute found
 * through the host, by way of event sinks that the destructors take off again.
 */
#include "GPIOItems.h"

#include "GPIODefinitions.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "xml/Document.h"
#include "xml/Exceptions.h"
#include "xml/Node.h"
#include "xml/Xml.h"
#include "zelk/Attribute.h"
#include "zelk/Exception.h"
#include "zelk/Plugins.h"
#include "zelk/SearchImpl.h"

namespace gpio {

std::wstring currentGPIOFailureText() { return zelk::currentExceptionText(); }

void traceGPIO(const std::wstring& text) { plat::debugOutput(L"GPIO: " + text + L"\n"); }

// 7 gives "07" and 100 stays "100"; a minus sign counts towards the two characters, so -5 stays
// "-5".
std::string paddedNumber(std::int64_t number) {
  std::string text = std::to_string(number);
  return text.size() < 2 ? "0" + text : text;
}

// ---- controls and ports

GPIOControlImpl::GPIOControlImpl(const GPIOControlImpl& prototype, const std::string& name) : GenericItemImpl(name) {
  const zelk::Attributes& source = prototype.getAttributes();
  for (std::size_t i = 0; i < source.getCount(); ++i)
    getAttributes().add(source.getAt(i).getName(), source.getAt(i));
}

const std::string& GPIOControlsImpl::getName() const {
  // The string is static because the caller gets a reference to it.
  static const std::string name = "Controls";
  return name;
}

GPIOPortImpl::GPIOPortImpl(const GPIOPortImpl& prototype, const std::string& name) : GenericItemImpl(name) {
  const zelk::Attributes& source = prototype.getAttributes();
  for (std::size_t i = 0; i < source.getCount(); ++i)
    getAttributes().add(source.getAt(i).getName(), source.getAt(i));
  // The controls are cloned, not shared, and keep the prototype's names, so a path such as
  // "Controls\Edge" is the same below each port made from one definition.
  for (std::size_t i = 0; i < prototype.controls_.elementCount(); ++i) {
    const GPIOControlImpl& control = *prototype.controls_.elementAt(i);
    controls_.add(std::make_unique<GPIOControlImpl>(control, control.getName()));
  }
  // Reads the port's own copy, so the attributes must be copied before this. The match is exact:
  // "input" or a missing "Direction" leaves the port an output.
  const zelk::Attribute* direction = getAttributes().lookup("Direction");
  input_ = direction != nullptr && direction->getValueAsString() == L"Input";
  if (input_ && getAttributes().contains("Contact")) {
    contact_ = &getAttributes().find("Contact");
    contact_->addEventSink(this);
  }
}

GPIOPortImpl::~GPIOPortImpl() {
  // The attribute is reached through the base class, which is destroyed only after this body, so
  // the pointer still holds here.
  if (contact_ != nullptr)
    contact_->removeEventSink(this);
}

const zelk::GenericCollection& GPIOPortImpl::getCollection(std::size_t index) const {
  if (index != 0)
    zelk::detail::throwInvalidIndex();
  return controls_;
}

zelk::GenericCollection& GPIOPortImpl::getCollection(std::size_t index) {
  if (index != 0)
    zelk::detail::throwInvalidIndex();
  return controls_;
}

void GPIOPortImpl::searchCollections(zelk::ConstSearch& search) const {
  controls_.searchCollection(controls_.getName(), search);
}

void GPIOPortImpl::searchCollections(zelk::Search& search) { controls_.searchCollection(controls_.getName(), search); }

void GPIOPortImpl::updateLabel() {
  // A port without "Label" is left as it is.
  if (zelk::Attribute* label = getAttributes().lookup("Label"))
    label->setValue(plat::widenBytes(getName()));
}

void GPIOPortImpl::assignText(const std::string& name) {
  if (!getAttributes().contains("TypeLabel") || !getAttributes().contains("Direction"))
    return;
  // The rename comes first because updateLabel reads the text back from the item name.
  changeName(name);
  updateLabel();
}

std::string GPIOPortImpl::typeLabel() const {
  const zelk::Attribute* label = getAttributes().lookup("TypeLabel");
  return label != nullptr ? plat::narrowLow8(label->getValueAsString()) : std::string();
}

void GPIOPortImpl::attributeChanged(zelk::Attribute&, const zelk::Attribute&) {}

// The label is the port's "TypeLabel". For an input labelled "GPI", slot 0 and index 0 give
// "IP:LOC:GPI:A01", slot 12 and index 2 give "IP:LOC:GPI:1-03". Letters hold for slots 0 to 25.
void GPIOLocalPort::assignName(std::int32_t slot, std::int32_t index) {
  std::string name = isInput() ? "IP:LOC:" : "OP:LOC:";
  name += typeLabel() + ":";
  name += slot == 12 ? std::string("1-") : std::string(1, static_cast<char>('A' + slot));
  // Widened before the addition, so that the largest 32-bit index does not overflow.
  assignText(name + paddedNumber(std::int64_t{index} + 1));
}

void GPIORemotePort::assignName(std::int32_t unit, std::int32_t slot, std::int32_t index) {
  std::string name = isInput() ? "IP:R" : "OP:R";
  name += paddedNumber(unit) + ":" + typeLabel() + ":";
  // Slot 12 adds nothing, so the number follows the colon directly: "IP:R02:GPI:01".
  if (slot != 12)
    name += static_cast<char>('A' + slot);
  assignText(name + paddedNumber(std::int64_t{index} + 1));
}

// Mirrors connect: an input was registered with the target, an output with its own "Contact". An
// input's target must still exist at this point, since the stored pointer is used.
GPIOVirtualPort::~GPIOVirtualPort() {
  if (target_ != nullptr && isInput())
    target_->removeEventSink(this);
  if (listenedContact_ != nullptr)
    listenedContact_->removeEventSink(this);
}

// Meant for one call per port, as the destructor unregisters only from the last target. An input
// needs no registration with its own "Contact" here, because the base constructor has already made
// it.
void GPIOVirtualPort::connect(zelk::Attribute& target) {
  target_ = &target;
  if (isInput()) {
    target.addEventSink(this);
  } else if (zelk::Attribute* own = getAttributes().lookup("Contact")) {
    own->addEventSink(this);
    listenedContact_ = own;
  }
}

void GPIOVirtualPort::assignName(const std::string& type, std::int32_t index) {
  assignText((isInput() ? "IP:" : "OP:") + typeLabel() + ":" + type + " " + std::to_string(std::int64_t{index} + 1));
}

// An output only passes its own "Contact" on to the target. An input hears both sides: a target
// going to 1 sets "Contact" to 1, whose change comes back here and sets the target to 1 again. The
// echo ends because "Contact" does not report a value it already has.
void GPIOVirtualPort::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  // Before connect there is no target, yet an input already receives the events of its own
  // "Contact".
  if (target_ == nullptr)
    return;
  // A failed conversion or set is traced here instead of being thrown into the code that changed
  // the attribute.
  try {
    zelk::Attribute* own = getAttributes().lookup("Contact");
    if (&attribute == target_) {
      if (own != nullptr)
        own->setValue(target_->getValueAsLong());
    } else if (&attribute == own) {
      target_->setValue(own->getValueAsLong());
    }
  } catch (...) {
    traceGPIO(L"the port '" + plat::widenBytes(getName()) + L"' cannot copy its contact: " + currentGPIOFailureText());
  }
}

// ---- cards and virtual GPIOs

template <class P>
GPIOCardImpl<P>::GPIOCardImpl(const GPIOCardDefinition& definition, const GPIOPortDefinitions& ports,
                              const std::string& name, std::int32_t inputs, std::int32_t outputs)
    : GPIOPortHolder<GPIOCard, GPIOCardReference, P>(name) {
  // Inputs are built before outputs, so with 16 of each the first output sits at position 16.
  // Whether a port then counts as an input is decided by its prototype's "Direction", not by the
  // list it came from.
  for (auto [portName, count] :
       {std::pair{&definition.inputPort, inputs}, std::pair{&definition.outputPort, outputs}}) {
    // A zero or negative count, or a definition without this kind of port, yields no ports and no
    // trace.
    if (count <= 0 || portName->empty())
      continue;
    const GPIOPortImpl* prototype = ports.prototype(*portName);
    if (prototype == nullptr) {
      traceGPIO(L"the card '" + plat::widenBytes(name) + L"' names the port definition '" +
                plat::widenBytes(*portName) + L"', which \"GPIOPorts.xml\" lacks: no such ports");
      continue;
    }
    for (std::int32_t i = 0; i < count; ++i)
      this->ports_.add(std::make_unique<P>(*prototype, *portName + std::to_string(i)));
  }
}

// The constructor template is defined in this source file, so other sources can link only the port
// classes instantiated here; a further one needs its own line.
template class GPIOCardImpl<GPIOPortImpl>;
template class GPIOCardImpl<GPIOLocalPort>;
template class GPIOCardImpl<GPIORemotePort>;

void GPIOLocalCard::nameLocalPorts(std::int32_t slot) {
  ports_.forEachNumbered([slot](GPIOLocalPort& port, std::int32_t index) { port.assignName(slot, index); });
}

void GPIORemoteCard::nameRemotePorts(std::int32_t unit, std::int32_t slot) {
  ports_.forEachNumbered(
      [unit, slot](GPIORemotePort& port, std::int32_t index) { port.assignName(unit, slot, index); });
}

GPIOVirtualConcrete::GPIOVirtualConcrete(zelk::Plugins& host, const GPIOVirtualDefinition& definition,
                                         const GPIOPortDefinitions& ports, const std::string& name)
    : GPIOVirtualImpl(name) {
  // Each direction needs both a port name and a contact path. A path that finds nothing gives no
  // ports, without a trace.
  for (auto [portName, path] : {std::pair{&definition.inputPort, &definition.inputPath},
                                std::pair{&definition.outputPort, &definition.outputPath}}) {
    if (path->empty() || portName->empty())
      continue;
    const GPIOPortImpl* prototype = ports.prototype(*portName);
    if (prototype == nullptr) {
      traceGPIO(L"the virtual GPIO '" + plat::widenBytes(name) + L"' names the port definition '" +
                plat::widenBytes(*portName) + L"', which \"GPIOPorts.xml\" lacks: no such ports");
      continue;
    }
    SearchImpl search(*path);
    host.search(search);
    const std::vector<zelk::Attribute*> targets = search.getResults();
    for (std::size_t i = 0; i < targets.size(); ++i) {
      GPIOVirtualPort& port = ports_.add(std::make_unique<GPIOVirtualPort>(*prototype, *portName + std::to_string(i)));
      // Registers the port's address as a sink, so the port is first put into the collection that
      // owns it.
      port.connect(*targets[i]);
    }
  }
}

void GPIOVirtualConcrete::nameVirtualPorts(const std::string& type) {
  ports_.forEachNumbered([&type](GPIOVirtualPort& port, std::int32_t index) { port.assignName(type, index); });
}

const std::string& GPIOCardsImpl::name() const {
  static const std::string name = "Cards";
  return name;
}

const std::string& GPIOVirtualsImpl::name() const {
  static const std::string name = "Virtuals";
  return name;
}

// ---- assignable pins

const std::string& GPIOAssignablesImpl::getName() const {
  static const std::string name = "Assignables";
  return name;
}

// Names are not checked for duplicates; a second pin of the same name is simply appended.
GPIOAssignable& GPIOAssignablesImpl::create(const std::string& name) {
  GPIOAssignableImpl& pin = append(std::make_unique<GPIOAssignableImpl>(name));
  // The explicit 32-bit zero makes "Value" a long from the start.
  pin.getAttributes().add("Value", std::int32_t{0});
  return pin;
}

// Pins are appended to those already present, so reading a file twice doubles them.
void GPIOAssignablesImpl::read(xml::Xml& xml, const std::wstring& path) {
  std::unique_ptr<xml::Document> document = xml.createDocument();
  // Loading stays outside the try block so that its failure reaches the caller.
  document->load(path);
  try {
    std::unique_ptr<xml::Nodes> tables = document->findNode(L"Tables")->findNodes(std::string("Table"));
    for (std::int32_t i = 0; i < tables->getCount(); ++i) {
      std::unique_ptr<xml::Node> table = tables->getAt(i);
      const std::wstring name = table->getAttributes()->find(std::string("Name"))->getValueAsString();
      // The comparison is exact, including case. Tables with other names are skipped, and a name
      // that occurs twice contributes both times.
      const char* prefix = name == L"Signaling Assignable GPI Parameters"   ? "Pin In "
                           : name == L"Signaling Assignable GPO Parameters" ? "Pin Out "
                                                                            : nullptr;
      if (prefix == nullptr)
        continue;
      std::unique_ptr<xml::Nodes> entries = table->findNodes(std::string("Entry"));
      for (std::int32_t j = 0; j < entries->getCount(); ++j) {
        // An empty "StringValue" still makes a pin, named just "Pin In " or "Pin Out ".
        create(prefix + entries->getAt(j)->findNode(std::string("StringValue"))->getValueAsStringNarrow());
      }
    }
  } catch (const xml::NotFoundException&) {
    // The pins made so far stay; the rest of the file is not read.
  }
}

}  // namespace gpio
