#pragma once

// The plug-in "IO": the console's I/O system as an item tree. The root "IO"
// holds the dynamic collection "Cards"; each card its "Ports", each port its
// "Controls" ("IO\Cards\MIC:LOC:A\Ports\IP:LOC:MIC:A01\Controls\Mic Gain").
// Cards are built from the definitions below "system\io" when the I/O-system
// plug-in reports them (addCard) and go when it takes them out (removeCard);
// the patching plug-in listens to "Cards". Every attribute has change policy
// 1: a set to the value already held tells nobody. Main thread only.
//
// Reach the root with io::findIO(host), or search the host with item paths
// from "IO".

#include <cstdint>
#include <string>
#include <vector>

#include "platform/api.h"
#include "zelk/Collection.h"
#include "zelk/DynamicCollection.h"
#include "zelk/Item.h"
#include "zelk/ItemReference.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace io {

class ZELK_EXPORT IOReference : public zelk::ItemReference {
 public:
  using zelk::ItemReference::ItemReference;
  IOReference() = default;
};

class ZELK_EXPORT IOCardReference : public zelk::ItemReference {
 public:
  using zelk::ItemReference::ItemReference;
  IOCardReference() = default;
};

class ZELK_EXPORT IOPortReference : public zelk::ItemReference {
 public:
  using zelk::ItemReference::ItemReference;
  IOPortReference() = default;
};

class ZELK_EXPORT IOControlReference : public zelk::ItemReference {
 public:
  using zelk::ItemReference::ItemReference;
  IOControlReference() = default;
};

// A port control ("Port Type", "Mic Gain", "48V", "Gain", ...): its value is
// the attribute "AudioValue" (long, double or string) or "Text".
class ZELK_EXPORT IOControl : public zelk::ItemInterface<IOControlReference> {
 protected:
  ~IOControl() = default;
};

// "Controls" of a port: "Port Type" first (its "AudioValue" is the port-type
// code), then the port definition's controls, in that order.
class ZELK_EXPORT IOControls : public zelk::CollectionInterface<IOControl> {
 protected:
  ~IOControls() = default;
};

// An input ("Direction" "Source") or output ("Target") channel of a card.
// Attributes: "TypeName", "TypeLabel", "Direction", "Width" (0 on the second
// channel of a pair), "Label" (the port's name), "Connected Label",
// "Connected Type Name", "Connected Device Name", "AudioValue" (long); an
// output also "AutoMode" (long), "Value" and "Value61" (item references). An
// output mirrors its "AudioValue" and the "CoreGain" index of its control
// "Gain" into the I/O system's attributes it was built with; an input took
// its "AudioValue" from the I/O system once, when it was built.
class ZELK_EXPORT IOPort : public zelk::ItemInterface<IOPortReference> {
 public:
  virtual const IOControls& controls() const = 0;
  virtual IOControls& controls() = 0;
  // True for an output at or beyond the number of outputs the card reports;
  // the patching plug-in hides the output points of such ports.
  virtual bool isSurplus() const = 0;

 protected:
  ~IOPort() = default;
};

// "Ports" of a card: inputs first, then outputs, each in channel order.
class ZELK_EXPORT IOPorts : public zelk::CollectionInterface<IOPort> {
 protected:
  ~IOPorts() = default;
};

// A card in a slot of the console's frame ("MIC:LOC:A") or of a stage box
// ("MIC:R03:C"). It has no attributes.
class ZELK_EXPORT IOCard : public zelk::DynamicItemInterface<IOCardReference> {
 public:
  virtual const IOPorts& ports() const = 0;
  virtual IOPorts& ports() = 0;
};

// "Cards": insertion order, names compared case-sensitively; sinks hear a
// card once it is complete (ports named and bound) and before it goes.
class ZELK_EXPORT IOCards : public zelk::DynamicCollectionInterface<IOCard> {
 protected:
  ~IOCards() = default;
};

// The root item "IO".
class ZELK_EXPORT IO : public zelk::ItemInterface<IOReference> {
 public:
  // Builds the card of a type of "IOCards.xml" at unit (0 the console's own
  // frame, else the stage box of that number) and slot (0 is "A"), adds it to
  // "Cards" (the sinks are told) and returns it. One input port per entry of
  // inputs, one output port per entry of outputs: an input takes the value
  // (as long) of its attribute now; an output writes its "AudioValue" into
  // its entry of outputs and its gain, as a "CoreGain" index, into its entry
  // of outputGains, now and on every change. Null entries stay unbound; the
  // attributes must outlive the card. Outputs at or beyond outputCount are
  // surplus; with outputs and outputGains of different lengths the card gets
  // no output ports. plus names local LINE ports in slots A to F "LOC+:".
  // A type without definition builds nothing and gives null (traced).
  virtual IOCard* addCard(const std::string& type, std::int32_t unit, std::int32_t slot,
                          const std::vector<zelk::Attribute*>& inputs, const std::vector<zelk::Attribute*>& outputs,
                          const std::vector<zelk::Attribute*>& outputGains, std::uint32_t outputCount, bool plus) = 0;
  // Removes the first card of the name the type, unit and slot give (sinks
  // told first); a name not present changes nothing.
  virtual void removeCard(const std::string& type, std::int32_t unit, std::int32_t slot) = 0;
  virtual const IOCards& cards() const = 0;
  virtual IOCards& cards() = 0;

 protected:
  ~IO() = default;
};

// The plug-in "IO". Depends on "Core", "Tables", "Xml" and "Status".
class ZELK_EXPORT ZelkIO : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"IO";

  // The root, made on first use; stop destroys it with every card.
  virtual IO& io() = 0;

 protected:
  ~ZelkIO() override = default;
};

// The root of the loaded plug-in "IO"; null when it is not loaded.
inline IO* findIO(zelk::Plugins& host) {
  auto* plugin = zelk::findPlugin<ZelkIO>(host);
  return plugin != nullptr ? &plugin->io() : nullptr;
}

}  // namespace io
