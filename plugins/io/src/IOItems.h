#pragma once

// The items below the root of the IO tree: cards, their ports and the ports'
// controls. A card is built complete (ports created from its definition,
// named, bound to the I/O system's attributes) before anyone sees it. All
// items use change policy 1. Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "io/IO.h"
#include "zelk/CollectionImpl.h"
#include "zelk/DynamicCollectionImpl.h"
#include "zelk/ItemImpl.h"

namespace tables {
class Table;
}

namespace io {

struct IOCardDefinition;
class IOPortDefinitions;

// The text of the exception being handled, for a trace; call it only inside
// a catch block.
std::wstring currentFailureText();
// Writes "IO: <text>" to the developer trace.
void traceIO(const std::wstring& text);

class IOControlImpl final : public GenericItemImpl<ItemImpl<IOControl, IOControlReference, 1>, 0, 0> {
 public:
  explicit IOControlImpl(const std::string& name) : GenericItemImpl(name) {}
  // A copy of the prototype's attributes (name, type, value, in order) under
  // a new name.
  IOControlImpl(const IOControlImpl& prototype, const std::string& name);
};

class IOControlsImpl final : public GenericCollectionImpl<CollectionImpl<IOControls, IOControl, IOControlImpl>> {
 public:
  const std::string& getName() const override;
  IOControlImpl& add(std::unique_ptr<IOControlImpl> control) { return append(std::move(control)); }
};

// A port; LocalPort and RemotePort name the console's own and a stage box's
// ports. An output ("Target") listens to its own "AudioValue" and to its
// control "Gain" and mirrors both into the attributes bound to it.
class IOPortImpl : public GenericItemImpl<ItemImpl<IOPort, IOPortReference, 1>, 1, 0>, public zelk::AttributeEventSink {
 public:
  // A bare port without attributes or controls (what a prototype starts as).
  IOPortImpl(const std::string& name, const tables::Table* coreGain);
  // A copy of the prototype's attributes and controls under a new name,
  // unbound and not surplus; an output listens at once.
  IOPortImpl(const IOPortImpl& prototype, const std::string& name);
  ~IOPortImpl() override;

  const IOControls& controls() const override { return controls_; }
  IOControls& controls() override { return controls_; }
  bool isSurplus() const override { return surplus_; }

  const zelk::GenericCollection& getCollection(std::size_t index) const override;
  zelk::GenericCollection& getCollection(std::size_t index) override;
  using GenericItemImpl::searchCollections;
  void searchCollections(zelk::ConstSearch& search) const override;
  void searchCollections(zelk::Search& search) override;

  void addControl(std::unique_ptr<IOControlImpl> control) { controls_.add(std::move(control)); }
  // Completes a prototype: an output must have the control "Gain"
  // (zelk::NotFoundException otherwise) and starts listening.
  void completePrototype();

  bool isTarget() const { return target_; }
  // An input takes the attribute's value (as long) once; an output writes
  // its "AudioValue" into it now and on every change. Null leaves it unbound.
  void bindValue(zelk::Attribute* attribute);
  // An output writes the "CoreGain" index of its gain into it now and on
  // every change of the gain. Null leaves it unbound.
  void bindGain(zelk::Attribute* attribute);
  void markSurplus() { surplus_ = true; }
  // Port-type code, "Label" and "Width" once the port has its final name
  // (index: its channel among the card's inputs or outputs).
  void finishSetup(std::int32_t index);
  void rename(const std::string& name) { changeName(name); }

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  void listen();
  void writeGain();

  IOControlsImpl controls_;
  bool surplus_ = false;
  bool target_ = false;
  zelk::Attribute* boundValue_ = nullptr;
  zelk::Attribute* boundGain_ = nullptr;
  const tables::Table* coreGain_ = nullptr;
  zelk::Attribute* audioValue_ = nullptr;  // our own, while listening
  zelk::Attribute* gainValue_ = nullptr;   // "Gain"\"AudioValue", while listening
};

class LocalPort final : public IOPortImpl {
 public:
  using IOPortImpl::IOPortImpl;
};

class RemotePort final : public IOPortImpl {
 public:
  using IOPortImpl::IOPortImpl;
};

// The code "Port Type" carries for a port's "TypeName"; 0 for any other.
std::int32_t portTypeCode(const std::wstring& typeName);

template <class P>
class IOPortsImpl final : public GenericCollectionImpl<CollectionImpl<IOPorts, IOPort, P>> {
 public:
  const std::string& getName() const override {
    static const std::string name = "Ports";
    return name;
  }
  P& add(std::unique_ptr<P> port) { return this->append(std::move(port)); }
  template <class F>
  void forEachPort(F&& f) {
    for (std::size_t i = 0; i < this->elementCount(); ++i)
      f(*this->elementAt(i));
  }
};

// A card whose ports are of class P. Built from a definition, it expands the
// definition's entries over the I/O system's lists (ports get their first
// names "LINE IN0", ... until the card names them).
template <class P>
class IOCardImpl : public GenericItemImpl<DynamicItemImpl<IOCard, IOCardReference, 1>, 1, 0> {
 public:
  // A card without ports (what the collection's create-by-name makes).
  explicit IOCardImpl(const std::string& name)
      : GenericItemImpl<DynamicItemImpl<IOCard, IOCardReference, 1>, 1, 0>(name) {}
  IOCardImpl(const IOCardDefinition& definition, const IOPortDefinitions& ports, const std::string& name,
             const std::vector<zelk::Attribute*>& inputs, const std::vector<zelk::Attribute*>& outputs,
             const std::vector<zelk::Attribute*>& outputGains, std::uint32_t outputCount);

  const IOPorts& ports() const override { return ports_; }
  IOPorts& ports() override { return ports_; }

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
  using GenericItemImpl<DynamicItemImpl<IOCard, IOCardReference, 1>, 1, 0>::searchCollections;
  void searchCollections(zelk::ConstSearch& search) const override { ports_.searchCollection("Ports", search); }
  void searchCollections(zelk::Search& search) override { ports_.searchCollection("Ports", search); }

 protected:
  // Walks the ports with their channel index (inputs and outputs counted
  // apart) and gives each the name the callback makes, then finishes it.
  template <class NameOf>
  void namePorts(NameOf&& nameOf);

  IOPortsImpl<P> ports_;
};

class LocalCard final : public IOCardImpl<LocalPort> {
 public:
  using IOCardImpl::IOCardImpl;
  // "IP:" or "OP:", "LOC+:" (plus, slot below 6, label "LINE") or "LOC:",
  // the label, ":", "1" for a PLK port in slot 7, the slot letter, the
  // channel from 1 in at least two digits: "OP:LOC:PLK:1H01".
  void nameLocalPorts(std::int32_t slot, bool plus);
};

class RemoteCard final : public IOCardImpl<RemotePort> {
 public:
  using IOCardImpl::IOCardImpl;
  // "IP:" or "OP:", "R" and the unit in at least two digits, ":", the label,
  // ":", the slot letter and the channel: "IP:R01:MIC:A01".
  void nameRemotePorts(std::int32_t unit, std::int32_t slot);
};

class IOCardsImpl final : public GenericDynamicCollectionImpl<IOCards, IOCard, IOCardImpl<IOPortImpl>, DontSort<IOCard>,
                                                              CompareCaseSensitive> {
 public:
  const std::string& name() const override;
};

// The decimal number padded with '0' to at least two digits.
std::string twoDigits(std::int64_t number);

}  // namespace io
