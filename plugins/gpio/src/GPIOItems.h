#pragma once

// The items of the GPIO tree: assignable pins, cards, virtual GPIOs, their
// ports and the ports' controls. Cards and virtual GPIOs are built complete
// (ports created and named) before anyone sees them. Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "gpio/GPIO.h"
#include "zelk/CollectionImpl.h"
#include "zelk/DynamicCollectionImpl.h"
#include "zelk/ItemImpl.h"

namespace xml {
class Xml;
}

namespace zelk {
class Plugins;
}

namespace gpio {

struct GPIOCardDefinition;
struct GPIOVirtualDefinition;
class GPIOPortDefinitions;

// The text of the exception being handled, for a trace; call it only inside
// a catch block.
std::wstring currentGPIOFailureText();
// Writes "GPIO: <text>" to the developer trace.
void traceGPIO(const std::wstring& text);
// The decimal number padded with '0' to at least two digits.
std::string paddedNumber(std::int64_t number);

class GPIOControlImpl final : public GenericItemImpl<ItemImpl<GPIOControl, GPIOControlReference, 1>, 0, 0> {
 public:
  explicit GPIOControlImpl(const std::string& name) : GenericItemImpl(name) {}
  // A copy of the prototype's attributes under a new name.
  GPIOControlImpl(const GPIOControlImpl& prototype, const std::string& name);
};

class GPIOControlsImpl final
    : public GenericCollectionImpl<CollectionImpl<GPIOControls, GPIOControl, GPIOControlImpl>> {
 public:
  const std::string& getName() const override;
  void add(std::unique_ptr<GPIOControlImpl> control) { append(std::move(control)); }
};

// A port; the prototypes of the definitions are of this class. An input
// ("Direction" "Input") listens to its own "Contact" and does nothing with
// it; the virtual kind copies it to its target.
class GPIOPortImpl : public GenericItemImpl<ItemImpl<GPIOPort, GPIOPortReference, 1>, 1, 0>,
                     public zelk::AttributeEventSink {
 public:
  explicit GPIOPortImpl(const std::string& name) : GenericItemImpl(name) {}
  // A copy of the prototype's attributes and controls under a new name.
  GPIOPortImpl(const GPIOPortImpl& prototype, const std::string& name);
  ~GPIOPortImpl() override;

  const GPIOControls& controls() const override { return controls_; }
  GPIOControls& controls() override { return controls_; }
  void addControl(std::unique_ptr<GPIOControlImpl> control) { controls_.add(std::move(control)); }

  const zelk::GenericCollection& getCollection(std::size_t index) const override;
  zelk::GenericCollection& getCollection(std::size_t index) override;
  using GenericItemImpl::searchCollections;
  void searchCollections(zelk::ConstSearch& search) const override;
  void searchCollections(zelk::Search& search) override;

  bool isInput() const { return input_; }
  // "Label" takes the port's name.
  void updateLabel();
  // The item name and "Label" become the text; a port without "TypeLabel"
  // or "Direction" keeps both.
  void assignText(const std::string& name);
  // "TypeLabel" as narrow text; empty when missing.
  std::string typeLabel() const;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  GPIOControlsImpl controls_;
  bool input_ = false;
  zelk::Attribute* contact_ = nullptr;  // our own "Contact", while an input listens to it
};

class GPIOLocalPort final : public GPIOPortImpl {
 public:
  using GPIOPortImpl::GPIOPortImpl;
  // "IP:" or "OP:", "LOC:", the label, ":", "1-" for slot 12 or the slot
  // letter, index + 1 in at least two digits: "IP:LOC:GPI:1-03".
  void assignName(std::int32_t slot, std::int32_t index);
};

class GPIORemotePort final : public GPIOPortImpl {
 public:
  using GPIOPortImpl::GPIOPortImpl;
  // "IP:" or "OP:", "R" and the unit in two digits, ":", the label, ":", the
  // slot letter (none for slot 12) and index + 1: "OP:R02:GPO:D16".
  void assignName(std::int32_t unit, std::int32_t slot, std::int32_t index);
};

// A port of a virtual GPIO, tied to an attribute of another plug-in's tree.
class GPIOVirtualPort final : public GPIOPortImpl {
 public:
  using GPIOPortImpl::GPIOPortImpl;
  ~GPIOVirtualPort() override;
  // An input listens to the target, an output to its own "Contact". No value
  // is copied now.
  void connect(zelk::Attribute& target);
  // "IP:" or "OP:", the label, ":", the type, a blank and index + 1:
  // "IP:VGPI:FX Tap 1".
  void assignName(const std::string& type, std::int32_t index);
  // The target's changes reach "Contact", "Contact"'s reach the target, both
  // as long; a target of another type is traced and left as it is.
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  zelk::Attribute* target_ = nullptr;
  zelk::Attribute* listenedContact_ = nullptr;  // an output's own "Contact"
};

template <class P>
class GPIOPortsImpl final : public GenericCollectionImpl<CollectionImpl<GPIOPorts, GPIOPort, P>> {
 public:
  const std::string& getName() const override {
    static const std::string name = "Ports";
    return name;
  }
  P& add(std::unique_ptr<P> port) { return this->append(std::move(port)); }
  // Calls f(port, index) for every port with "Direction", inputs and outputs
  // numbered apart.
  template <class F>
  void forEachNumbered(F&& f) {
    std::int32_t inputs = 0;
    std::int32_t outputs = 0;
    for (std::size_t i = 0; i < this->elementCount(); ++i) {
      P& port = *this->elementAt(i);
      if (!port.getAttributes().contains("Direction"))
        continue;
      f(port, port.isInput() ? inputs++ : outputs++);
    }
  }
};

// The item of a card or virtual GPIO: a dynamic item I whose one child
// collection is "Ports" of class P.
template <class I, class Ref, class P>
class GPIOPortHolder : public GenericItemImpl<DynamicItemImpl<I, Ref, 1>, 1, 0> {
  using Base = GenericItemImpl<DynamicItemImpl<I, Ref, 1>, 1, 0>;

 public:
  explicit GPIOPortHolder(const std::string& name) : Base(name) {}

  const GPIOPorts& ports() const override { return ports_; }
  GPIOPorts& ports() override { return ports_; }
  const zelk::GenericCollection& getCollection(std::size_t index) const override {
    if (index != 0)
      zelk::detail::throwInvalidIndex();
    return ports_;
  }
  zelk::GenericCollection& getCollection(std::size_t index) override {
    if (index != 0)
      zelk::detail::throwInvalidIndex();
    return ports_;
  }
  using Base::searchCollections;
  void searchCollections(zelk::ConstSearch& search) const override { ports_.searchCollection("Ports", search); }
  void searchCollections(zelk::Search& search) override { ports_.searchCollection("Ports", search); }

 protected:
  GPIOPortsImpl<P> ports_;
};

template <class P>
class GPIOCardImpl : public GPIOPortHolder<GPIOCard, GPIOCardReference, P> {
 public:
  // A card without ports (what the collection's create-by-name makes).
  explicit GPIOCardImpl(const std::string& name) : GPIOPortHolder<GPIOCard, GPIOCardReference, P>(name) {}
  // inputs ports of the definition's input kind, then outputs of its output
  // kind, named "GPIO IN0", ... until the card names them.
  GPIOCardImpl(const GPIOCardDefinition& definition, const GPIOPortDefinitions& ports, const std::string& name,
               std::int32_t inputs, std::int32_t outputs);
};

class GPIOLocalCard final : public GPIOCardImpl<GPIOLocalPort> {
 public:
  using GPIOCardImpl::GPIOCardImpl;
  void nameLocalPorts(std::int32_t slot);
};

class GPIORemoteCard final : public GPIOCardImpl<GPIORemotePort> {
 public:
  using GPIOCardImpl::GPIOCardImpl;
  void nameRemotePorts(std::int32_t unit, std::int32_t slot);
};

template <class P>
class GPIOVirtualImpl : public GPIOPortHolder<GPIOVirtual, GPIOVirtualReference, P> {
 public:
  explicit GPIOVirtualImpl(const std::string& name) : GPIOPortHolder<GPIOVirtual, GPIOVirtualReference, P>(name) {}
};

class GPIOVirtualConcrete final : public GPIOVirtualImpl<GPIOVirtualPort> {
 public:
  // One port per attribute each contact path finds through the host, in
  // result order, connected to it.
  GPIOVirtualConcrete(zelk::Plugins& host, const GPIOVirtualDefinition& definition, const GPIOPortDefinitions& ports,
                      const std::string& name);
  void nameVirtualPorts(const std::string& type);
};

class GPIOCardsImpl final : public GenericDynamicCollectionImpl<GPIOCards, GPIOCard, GPIOCardImpl<GPIOPortImpl>,
                                                                DontSort<GPIOCard>, CompareCaseSensitive> {
 public:
  const std::string& name() const override;
};

class GPIOVirtualsImpl final
    : public GenericDynamicCollectionImpl<GPIOVirtuals, GPIOVirtual, GPIOVirtualImpl<GPIOPortImpl>,
                                          DontSort<GPIOVirtual>, CompareCaseSensitive> {
 public:
  const std::string& name() const override;
};

// A pin: one long "Value", change policy 0.
class GPIOAssignableImpl final : public GenericItemImpl<ItemImpl<GPIOAssignable, GPIOAssignableReference, 0>, 0, 0> {
 public:
  using GenericItemImpl::GenericItemImpl;
};

class GPIOAssignablesImpl final
    : public GenericCollectionImpl<CollectionImpl<GPIOAssignables, GPIOAssignable, GPIOAssignableImpl>> {
 public:
  const std::string& getName() const override;
  GPIOAssignable& create(const std::string& name) override;
  // "Pin In <text>" for every entry of the table "Signaling Assignable GPI
  // Parameters" of the value-table file, "Pin Out <text>" for those of "...
  // GPO Parameters", in file order. A missing element ends the reading
  // quietly; a file that does not load throws.
  void read(xml::Xml& xml, const std::wstring& path);
};

}  // namespace gpio
