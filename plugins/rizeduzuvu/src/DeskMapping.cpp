/*
 * Turns the desk mapping XML of each bay into live elements: controls the bay reports go into its
 * input tables, and values sent to the bay go into writers on its write list. Each element is
 * bound to an attribute found by name in the physical desk tree, so the physical bays must exist
 * before the mapping is applied. For a bay, the strip groups are read first, then the controls
 * outside strips, then the settings of some desk families, and last the knob sensitivities, which
 * need the knobs made before. An entry that cannot be resolved is reported and skipped, while an
 * unreadable mapping file ends the whole run. The buttons that act on a locked desk come from a
 * second file and are matched by bay id, so the ids must be set by then.
 */
#include "DeskMapping.h"

#include <map>

#include "SurfaceBay.h"
#include "messagelog/MessageLog.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/text.h"
#include "xml/Document.h"
#include "xml/Exceptions.h"
#include "xml/Node.h"
#include "xml/Xml.h"
#include "zelk/Collection.h"
#include "zelk/Item.h"

namespace rizeduzuvu {

namespace deskmapping {

// What an entry of a collection becomes.
enum class Target {
  button,
  fader,
  knob,
  tactronixKnob,
  led,
  ledRing,
  ledRingRovudivado,
  ledRing2ndType,
  ledRingKe1,
  faderHalo,
  motor,
  meter,
  overloadMeter,
  display
};

// One row of the reading plan. The XML entry name and the physical collection are separate because
// they differ: several entry kinds can share one XML collection or look up their names in the same
// physical collection.
struct Reader {
  const wchar_t* collection;  // the XML collection node
  const wchar_t* entry;       // its entry nodes
  const char* physical;       // the physical-desk collection of the names
  Target target;
};

constexpr Reader kButtons{L"Buttons", L"Button", "Buttons", Target::button};
constexpr Reader kKnobs{L"Knobs", L"Knob", "Knobs", Target::knob};
// Has its own XML collection, but its names are looked up among the physical "Knobs", as those of
// kKnobs are.
constexpr Reader kTactronixKnobs{L"TactronixKnobs", L"TactronixKnob", "Knobs", Target::tactronixKnob};
constexpr Reader kFaders{L"Faders", L"Fader", "Faders", Target::fader};
// Touches become button elements, so their ids share one table with the ids of Buttons.
constexpr Reader kTouches{L"Touches", L"Touch", "Touches", Target::button};
constexpr Reader kLeds{L"Leds", L"Led", "Leds", Target::led};
// The four ring readers walk the same LedRings collection and differ in the entry name, which
// decides the element class.
constexpr Reader kLedRings{L"LedRings", L"LedRing", "LedRings", Target::ledRing};
constexpr Reader kLedRingsRovudivado{L"LedRings", L"LedRingRovudivado", "LedRings", Target::ledRingRovudivado};
constexpr Reader kLedRings2ndType{L"LedRings", L"LedRingRovudivado2ndType", "LedRings", Target::ledRing2ndType};
constexpr Reader kLedRingsKe1{L"LedRings", L"LedRingKe1", "LedRings", Target::ledRingKe1};
constexpr Reader kFaderHalos{L"FaderHalos", L"FaderHalo", "FaderHalos", Target::faderHalo};
constexpr Reader kMotors{L"Motors", L"FaderMotor", "Motors", Target::motor};
constexpr Reader kMeters{L"Meters", L"Meter", "Meters", Target::meter};
constexpr Reader kOverloadMeters{L"Meters", L"Overloadmeter", "Meters", Target::overloadMeter};
constexpr Reader kDisplays{L"Displays", L"Display", "Displays", Target::display};

// Linear search; the first collection of that name wins. The pointer refers into the item, so it
// is only good while the item lives.
zelk::GenericCollection* collectionOf(zelk::GenericItem& item, const std::string& name) {
  for (std::size_t i = 0; i < item.getCollectionCount(); ++i)
    if (item.getCollection(i).getName() == name)
      return &item.getCollection(i);
  return nullptr;
}

// Null when the collection, the control or its "Value" attribute is missing; callers treat the
// three cases alike and report one fault. The first control with the name decides, even if it has
// no "Value".
zelk::Attribute* valueOf(zelk::GenericItem& item, const std::string& collection, const std::string& name) {
  zelk::GenericCollection* items = collectionOf(item, collection);
  if (items == nullptr)
    return nullptr;
  for (std::size_t i = 0; i < items->getCount(); ++i) {
    zelk::GenericItem& control = items->getAt(i);
    if (control.getName() == name)
      return control.getAttributes().lookup("Value");
  }
  return nullptr;
}

// Null for an absent node, so callers can test the pointer instead of asking hasNode themselves.
std::unique_ptr<xml::Node> child(const xml::Node& node, const wchar_t* name) {
  if (!node.hasNode(std::wstring(name)))
    return nullptr;
  return node.findNode(std::wstring(name));
}

// Gives an empty list when there is none, so callers can loop over the result without a test. The
// order is that of the XML query, which readStrips relies on to pair strips with ids.
std::vector<std::unique_ptr<xml::Node>> children(const xml::Node& node, const wchar_t* name) {
  std::vector<std::unique_ptr<xml::Node>> found;
  if (!node.hasNode(std::wstring(name)))
    return found;
  std::unique_ptr<xml::Nodes> nodes = node.findNodes(std::wstring(name));
  for (std::int32_t i = 0; i < nodes->getCount(); ++i)
    found.push_back(nodes->getAt(i));
  return found;
}

// The number of a node's text, or false for an empty or malformed one.
bool numberOf(const xml::Node& node, std::int64_t& value) {
  // The output is written only on success. Blanks are not trimmed: "+12" gives 12 and "-7" gives
  // -7, while "-", " 12" and "1a" fail.
  const std::wstring text = node.getText();
  if (text.empty())
    return false;
  std::size_t at = 0;
  bool negative = false;
  // The increment steps over the sign whichever it is; only a minus sets the flag.
  if (text[0] == L'-' || text[0] == L'+')
    negative = text[at++] == L'-';
  if (at >= text.size())
    return false;
  std::int64_t number = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < L'0' || text[at] > L'9')
      return false;
    number = number * 10 + (text[at] - L'0');
    // Checked after each digit, so the 64-bit number cannot overflow however long the text is.
    // 4294967295 passes, 4294967296 fails.
    if (number > 0xFFFFFFFFLL)
      return false;
  }
  value = negative ? -number : number;
  return true;
}

}  // namespace deskmapping

using namespace deskmapping;

// What the readers of one bay share. It holds references to objects of mapBay's caller, so it must
// not outlive that call.
struct DeskMapping::Context {
  SurfaceBay& bay;
  zelk::GenericItem& physicalBay;
  const xml::Node& bayNode;
  std::wstring deskType;
  Family family;
  std::wstring file;
  std::wstring bayType;
  // Only the strips of the type being read, in tree order; the strip numbers in the XML index this
  // list from 1. readStrips refills it for each group.
  std::vector<zelk::GenericItem*> strips;  // the current strip group
};

DeskMapping::DeskMapping(xml::Xml& xml, std::wstring mainDirectory, std::wstring product, Poster post,
                         events::TimerEvent* scrollTimer)
    : xml_(xml),
      mainDirectory_(std::move(mainDirectory)),
      product_(std::move(product)),
      post_(std::move(post)),
      scrollTimer_(scrollTimer) {}

// The family decides which readers run and which LED and fader writers are used. Mirak and Ke1
// need an exact name, whereas ORLAN may stand anywhere in the type.
DeskMapping::Family DeskMapping::familyOf(const std::wstring& deskType) {
  if (deskType == L"Mirak" || deskType == L"Mirak1")
    return Family::mirak;
  if (deskType == L"Ke1")
    return Family::ke1;
  if (deskType.find(L"ORLAN") != std::wstring::npos)
    return Family::orlan;
  return Family::other;
}

// Only a connected bay has its own desk type to go by; for any other state, a duplicate id
// included, the type is derived from the product.
std::wstring DeskMapping::deskTypeOf(const SurfaceBay& bay) const {
  return bay.state.load() == kConnected ? bay.deskType : deskTypeFor(product_);
}

void DeskMapping::fault(const Context& context, const std::wstring& entry) const {
  if (post_)
    post_(messagelog::kSysError, L"Desk mapping " + context.file + L", bay type " + context.bayType + L": the entry " +
                                     entry + L" cannot apply and is skipped");
}

// Gives a bay without hardware the kinds it stands for. controlFound is carried from call to call,
// so only the first such bay takes the control part. With it false at first, three bays of a
// product other than Ke1 become kRovudivado, kDazedazo, kDazedazo.
void DeskMapping::setKindsWithoutHardware(SurfaceBay& bay, std::uint8_t id, bool duplicate, bool& controlFound) {
  if (!controlFound) {
    if (bay.product == L"Ke1")
      bay.kinds = {kDazedazoKe1, kRovudivadoKe1};
    else
      bay.kinds = {kRovudivado};
    controlFound = true;
  } else if (bay.product != L"Ke1") {
    // A Ke1 bay that comes after the control part was found keeps the kinds it already has.
    bay.kinds = {kDazedazo};
  }
  bay.descriptorId = id;
  bay.state.store(duplicate ? kDuplicateId : kNotConnected);
}

bool DeskMapping::apply(const std::vector<std::unique_ptr<SurfaceBay>>& bays, physicaldesk::Bays& physical) {
  // These number the names "Rovudivado n" and "Dazedazo n" across all bays, so the order of the
  // bays decides which physical bay each one drives.
  int controlCounter = 1;
  int faderCounter = 1;
  for (const auto& bay : bays) {
    const std::wstring deskType = deskTypeOf(*bay);
    const std::wstring file = mainDirectory_ + L"\\system\\rizeduzuvu\\" + deskType + L"DeskMapping.xml";
    std::unique_ptr<xml::Document> document = xml_.createDocument();
    try {
      document->load(file);
    } catch (const zelk::Exception& error) {
      if (post_)
        post_(messagelog::kSysError, L"The desk mapping cannot be read: " + error.getMessage());
      // Bays handled earlier in the loop stay mapped; this one and those after it get nothing.
      return false;
    }
    // One piece of hardware can hold several kinds; each is mapped to its own physical bay, yet
    // all their elements land in the same SurfaceBay.
    for (const int kind : bay->kinds) {
      const bool control = kind == kRovudivado || kind == kRovudivadoKe1;
      const std::wstring name = std::wstring(control ? L"Rovudivado " : L"Dazedazo ") +
                                std::to_wstring(control ? controlCounter : faderCounter);
      const std::wstring type = bayTypeOf(kind);
      std::unique_ptr<xml::Node> node;
      if (document->hasNode(L"/Desk/Bays")) {
        for (auto& candidate : children(*document->findNode(L"/Desk/Bays"), L"Bay")) {
          std::unique_ptr<xml::Node> typeNode = child(*candidate, L"Type");
          if (typeNode && typeNode->getText() == type) {
            // The match is moved out of the list, so the loop has to stop here; the first Bay node
            // of the type wins.
            node = std::move(candidate);
            break;
          }
        }
      }
      physicaldesk::Bay* physicalBay = physical.lookup(plat::toUtf8(name));
      if (!node || physicalBay == nullptr) {
        if (post_)
          post_(messagelog::kSysError, L"Desk mapping " + file + L": no Bay node of type " + type + L" for " + name +
                                           L"; the bay is not mapped");
      } else {
        mapBay(*bay, *physicalBay, *node, deskType, file);
      }
      // The counter moves on even when the bay was not mapped, so later names do not shift.
      // kRovudivadoKe1 does not count: a first bay with kDazedazoKe1 and kRovudivadoKe1 takes
      // "Dazedazo 1" and "Rovudivado 1", and leaves the counters at 2 for Dazedazo and 1 for
      // Rovudivado.
      if (kind != kRovudivadoKe1)
        (control ? controlCounter : faderCounter) += 1;
    }
  }
  return true;
}

void DeskMapping::mapBay(SurfaceBay& bay, zelk::GenericItem& physicalBay, const xml::Node& bayNode,
                         const std::wstring& deskType, const std::wstring& file) {
  Context context{bay, physicalBay, bayNode, deskType, familyOf(deskType), file, {}, {}};
  if (auto type = child(bayNode, L"Type"))
    context.bayType = type->getText();
  for (auto& strips : children(bayNode, L"Strips")) {
    // readStrips dereferences the Type node unchecked, so a group without one must not reach it.
    // It also ends the search for further groups.
    if (!child(*strips, L"Type"))
      break;
    readStrips(context, *strips);
  }
  context.strips.clear();
  readBayLevel(context);
  if (context.family == Family::mirak || context.family == Family::ke1) {
    readSettings(context, false);
    readSettings(context, true);
  }
  // Must come after readStrips and readBayLevel, since it walks the encoders they created.
  readSensitivities(context);
}

namespace deskmapping {

// Creates one element of the reader's target for the attribute, in the bay's
// tables or writers; the writer exists once its reader has run.
class ElementMaker {
 public:
  ElementMaker(SurfaceBay& bay, bool ke1, events::TimerEvent* timer) : bay_(bay), ke1_(ke1), timer_(timer) {}

  // Creates the writer a target needs, if the bay lacks it. Must run before make for meters and
  // displays, because make uses those two pointers without creating them.
  void prepare(Target target) {
    switch (target) {
      case Target::led:
      case Target::faderHalo:
        ledWriter();
        break;
      case Target::ledRing:
      case Target::ledRingRovudivado:
      case Target::ledRing2ndType:
        leds160();
        break;
      case Target::ledRingKe1:
        leds188();
        break;
      case Target::motor:
        faderWriter();
        break;
      case Target::meter:
      case Target::overloadMeter:
        if (!bay_.meters)
          bay_.meters = &bay_.writeList.add<DeskWriteElementMeters>();
        break;
      case Target::display:
        if (!bay_.displays)
          bay_.displays = &bay_.writeList.add<DeskWriteElementDisplays>();
        break;
      default:
        break;
    }
  }

  // Input elements are stored by id, so a later entry with the same id replaces the earlier one,
  // also between buttons and touches, or between the two knob kinds. Output elements are handed to
  // their writer, which is also passed to them as their sink.
  void make(Target target, zelk::Attribute* value, std::int32_t id, const std::array<std::int32_t, 4>& colours) {
    const auto key = static_cast<std::int16_t>(id);
    switch (target) {
      case Target::button:
        bay_.input.buttons[key] = std::make_unique<DeskReadElementButton>(value);
        break;
      case Target::fader:
        bay_.input.faders[key] = std::make_unique<DeskReadElementGeneric>(value);
        break;
      case Target::knob:
        bay_.input.encoders[key] = std::make_unique<DeskReadElementKnob>(value);
        break;
      case Target::tactronixKnob:
        bay_.input.encoders[key] = std::make_unique<DeskReadElementTactronixKnob>(value);
        break;
      case Target::led:
        addLed(std::make_unique<DeskWriteElementLed>(value, id, ledSink()));
        break;
      case Target::ledRing:
        leds160()->add(std::make_unique<DeskWriteElementLedRing>(value, id, *leds160()));
        break;
      case Target::ledRingRovudivado:
        leds160()->add(std::make_unique<DeskWriteElementRovudivadoLedRing>(value, id, *leds160()));
        break;
      case Target::ledRing2ndType:
        leds160()->add(std::make_unique<DeskWriteElementRovudivadoLedRing2ndType>(value, id, *leds160()));
        break;
      case Target::ledRingKe1:
        leds188()->add(std::make_unique<DeskWriteElementLedRingKe1>(value, id, *leds188()));
        break;
      case Target::faderHalo:
        // The four numbers are the red, green, blue and dim green ids, in the order readStrips
        // collects them.
        addLed(std::make_unique<DeskWriteElementFaderHalo>(value, colours[0], colours[1], colours[2], colours[3],
                                                           ledSink()));
        break;
      case Target::motor: {
        DeskWriteElementFaders* writer = faderWriter();
        writer->add(id, std::make_unique<DeskWriteElementFader>(value, id, *writer));
        break;
      }
      case Target::meter:
        bay_.meters->add(std::make_unique<DeskWriteElementMeter>(value, id, *bay_.meters));
        break;
      case Target::overloadMeter:
        bay_.meters->add(std::make_unique<DeskWriteElementOverloadMeter>(value, id, *bay_.meters));
        break;
      case Target::display:
        bay_.displays->add(id, std::make_unique<DeskWriteElementDisplay>(value, id, *bay_.displays, timer_));
        break;
    }
  }

 private:
  // The writer pointers live in the bay, not here, so a second ElementMaker for the same bay goes
  // on filling the writers of the first.
  DeskWriteElementLeds160* leds160() {
    if (!bay_.leds160)
      bay_.leds160 = &bay_.writeList.add<DeskWriteElementLeds160>();
    return bay_.leds160;
  }
  DeskWriteElementLeds188* leds188() {
    if (!bay_.leds188)
      bay_.leds188 = &bay_.writeList.add<DeskWriteElementLeds188>();
    return bay_.leds188;
  }
  DeskWriteElementLeds256* leds256() {
    if (!bay_.leds256)
      bay_.leds256 = &bay_.writeList.add<DeskWriteElementLeds256>();
    return bay_.leds256;
  }
  void ledWriter() { ledSink(); }
  // Has to choose the same writer as addLed, or an LED would report its changes to a writer that
  // does not hold it. ORLAN is tested before Ke1 in both.
  DeskWriteElementLedEventSink& ledSink() {
    if (orlan)
      return *leds256();
    // The cast gives both branches a common type; the two writer classes are otherwise unrelated
    // to the conditional operator.
    return ke1_ ? static_cast<DeskWriteElementLedEventSink&>(*leds188()) : *leds160();
  }
  void addLed(std::unique_ptr<DeskWriteElementLed> element) {
    if (orlan)
      leds256()->add(std::move(element));
    else if (ke1_)
      leds188()->add(std::move(element));
    else
      leds160()->add(std::move(element));
  }
  DeskWriteElementFaders* faderWriter() {
    // Ke1 motors use the extended writer, returned through its base type so that make treats both
    // alike.
    if (ke1_) {
      if (!bay_.extFaders)
        bay_.extFaders = &bay_.writeList.add<DeskWriteElementExtFaders>();
      return bay_.extFaders;
    }
    if (!bay_.faders)
      bay_.faders = &bay_.writeList.add<DeskWriteElementFaders>();
    return bay_.faders;
  }

 public:
  // Set right after construction, before the first prepare, because it selects the LED writer.
  bool orlan = false;

 private:
  SurfaceBay& bay_;
  bool ke1_;
  events::TimerEvent* timer_;
};

// Names the inputs, so a new target counts as an output until it is listed here. The answer
// decides whether a writer is prepared and whether strip ids are read as unsigned.
bool isOutput(Target target) {
  return target != Target::button && target != Target::fader && target != Target::knob &&
         target != Target::tactronixKnob;
}

}  // namespace deskmapping

void DeskMapping::readStrips(Context& context, const xml::Node& stripsNode) {
  const std::wstring stripType = child(stripsNode, L"Type")->getText();
  context.strips.clear();
  if (zelk::GenericCollection* strips = collectionOf(context.physicalBay, "Strips")) {
    for (std::size_t i = 0; i < strips->getCount(); ++i) {
      zelk::GenericItem& strip = strips->getAt(i);
      const zelk::Attribute* type = strip.getAttributes().lookup("Type");
      // Keeps only strips of this group's type. With strips of types A, B, A, the list for A holds
      // the first and third, so strip number 2 means the third strip of the bay.
      if (type != nullptr && type->getValueAsString() == stripType)
        context.strips.push_back(&strip);
    }
  }
  std::vector<Reader> readers = {kButtons, kKnobs, kTactronixKnobs, kFaders, kTouches};
  if (context.family == Family::mirak) {
    readers.insert(readers.end(), {kLeds, kLedRings, kLedRingsRovudivado, kLedRings2ndType, kFaderHalos, kMotors});
  } else if (context.family == Family::ke1) {
    readers.insert(readers.end(), {kLeds, kLedRingsKe1, kFaderHalos, kMotors});
  } else if (context.family == Family::orlan) {
    readers.push_back(kLeds);
  }
  // A desk of Family::other gets no LED, ring, halo or motor readers, only the inputs, meters and
  // displays.
  readers.insert(readers.end(), {kMeters, kOverloadMeters, kDisplays});

  ElementMaker maker(context.bay, context.family == Family::ke1, scrollTimer_);
  maker.orlan = context.family == Family::orlan;
  for (const Reader& reader : readers) {
    // Runs before the collection is looked up, so the writer exists even when the XML has no
    // entries for it.
    if (isOutput(reader.target))
      maker.prepare(reader.target);
    std::unique_ptr<xml::Node> collection = child(stripsNode, reader.collection);
    if (!collection)
      continue;
    for (auto& entry : children(*collection, reader.entry)) {
      std::unique_ptr<xml::Node> nameNode = child(*entry, L"Name");
      // An entry without a name ends this reader's collection; the entries after it are not read.
      if (!nameNode)
        break;
      const std::wstring name = nameNode->getText();
      // Strip and ID nodes are parallel lists: with strips 1, 2 and ids 40, 41, strip 1 gets 40
      // and strip 2 gets 41. A halo has four such id lists, one for each colour.
      const auto strips = children(*entry, L"Strip");
      const bool halo = reader.target == Target::faderHalo;
      std::vector<std::vector<std::unique_ptr<xml::Node>>> ids;
      if (halo) {
        for (const wchar_t* colour : {L"IDRed", L"IDGreen", L"IDBlue", L"IDDimGreen"})
          ids.push_back(children(*entry, colour));
      } else {
        ids.push_back(children(*entry, L"ID"));
      }
      for (std::size_t j = 0; j < strips.size(); ++j) {
        const std::wstring where = std::wstring(reader.entry) + L" " + name + L" (" +
                                   stripsNode.findNode(L"Type")->getText() + L" strip " + strips[j]->getText() + L")";
        std::int64_t stripNumber = 0;
        // Numbers start at 1 and must lie within the filtered list; this check is what makes the
        // index stripNumber - 1 valid below.
        if (!numberOf(*strips[j], stripNumber) || stripNumber < 1 ||
            static_cast<std::size_t>(stripNumber) > context.strips.size()) {
          fault(context, where);
          continue;
        }
        std::array<std::int32_t, 4> numbers{};
        bool complete = true;
        for (std::size_t c = 0; c < ids.size(); ++c) {
          std::int64_t number = 0;
          // A strip without a partner in one of the id lists, or with a malformed id, is reported
          // as a fault; the other strips of the entry still apply.
          if (j >= ids[c].size() || !numberOf(*ids[c][j], number))
            complete = false;
          else
            numbers[c] =
                isOutput(reader.target) ? static_cast<std::uint16_t>(number) : static_cast<std::int16_t>(number);
        }
        zelk::Attribute* value =
            complete ? valueOf(*context.strips[stripNumber - 1], reader.physical, plat::toUtf8(name)) : nullptr;
        if (value == nullptr) {
          fault(context, where);
          continue;
        }
        maker.make(reader.target, value, numbers[0], numbers);
      }
    }
  }
}

// Reads the controls that belong to the bay itself: one ID per entry and no strip numbers.
// Touches, halos, motors, meters and displays are read only from strip groups.
void DeskMapping::readBayLevel(Context& context) {
  std::vector<Reader> readers = {kButtons, kKnobs, kTactronixKnobs, kFaders};
  if (context.family == Family::mirak) {
    readers.insert(readers.end(), {kLeds, kLedRings, kLedRingsRovudivado, kLedRings2ndType});
  } else if (context.family == Family::ke1) {
    readers.insert(readers.end(), {kLeds, kLedRingsKe1});
  } else if (context.family == Family::orlan) {
    readers.push_back(kLeds);
  }
  ElementMaker maker(context.bay, context.family == Family::ke1, scrollTimer_);
  maker.orlan = context.family == Family::orlan;
  for (const Reader& reader : readers) {
    if (isOutput(reader.target))
      maker.prepare(reader.target);
    std::unique_ptr<xml::Node> collection = child(context.bayNode, reader.collection);
    if (!collection)
      continue;
    for (auto& entry : children(*collection, reader.entry)) {
      std::unique_ptr<xml::Node> nameNode = child(*entry, L"Name");
      std::unique_ptr<xml::Node> idNode = child(*entry, L"ID");
      if (!nameNode || !idNode)
        break;
      // An empty ID is passed over silently, unlike a malformed one, which is reported as a fault
      // below.
      if (idNode->getText().empty())
        continue;
      const std::wstring name = nameNode->getText();
      std::int64_t number = 0;
      zelk::Attribute* value =
          numberOf(*idNode, number) ? valueOf(context.physicalBay, reader.physical, plat::toUtf8(name)) : nullptr;
      if (value == nullptr) {
        fault(context, std::wstring(reader.entry) + L" " + name);
        continue;
      }
      const auto id = static_cast<std::int16_t>(number);
      maker.make(reader.target, value, id, {id, 0, 0, 0});
    }
  }
}

// Each Settings or FaderCalibration node gets a writer of its own, made for the node's Purpose. A
// node without a valid Purpose ends the pass for this kind of node.
void DeskMapping::readSettings(Context& context, bool calibration) {
  zelk::GenericCollection* settings = collectionOf(context.physicalBay, "Settings");
  for (auto& node : children(context.bayNode, calibration ? L"FaderCalibration" : L"Settings")) {
    std::unique_ptr<xml::Node> purposeNode = child(*node, L"Purpose");
    std::int64_t purpose = 0;
    if (!purposeNode || !numberOf(*purposeNode, purpose))
      return;
    DeskWriteElementSettings& writer =
        calibration ? context.bay.writeList.add<DeskWriteElementFaderCalibration>(static_cast<std::uint16_t>(purpose))
                    : context.bay.writeList.add<DeskWriteElementSettings>(static_cast<std::uint16_t>(purpose));
    for (auto& setting : children(*node, L"Setting")) {
      std::unique_ptr<xml::Node> idNode = child(*setting, L"ID");
      std::unique_ptr<xml::Node> sizeNode = child(*setting, L"Size");
      std::unique_ptr<xml::Node> nameNode = child(*setting, L"Name");
      std::int64_t id = 0;
      std::int64_t size = 0;
      // An incomplete Setting ends the whole pass, not just this entry; the settings added before
      // it remain in their writer.
      if (!idNode || !sizeNode || !nameNode || !numberOf(*idNode, id) || !numberOf(*sizeNode, size))
        return;
      const std::wstring name = nameNode->getText();
      zelk::Attribute* value = nullptr;
      if (settings != nullptr) {
        // The search goes on past an item of the right name that has no "Value", until one yields
        // an attribute. Without a Settings collection, every entry ends as a fault.
        for (std::size_t i = 0; i < settings->getCount() && value == nullptr; ++i)
          if (settings->getAt(i).getName() == plat::toUtf8(name))
            value = settings->getAt(i).getAttributes().lookup("Value");
      }
      if (value == nullptr) {
        fault(context, L"Setting " + name);
        continue;
      }
      const auto offset = static_cast<std::uint16_t>(id);
      const auto length = static_cast<std::uint16_t>(size);
      writer.add(std::make_unique<DeskWriteElementSetting>(value, offset, length, writer), offset, length);
    }
    // Refreshed only once all settings of the node are in the writer; calibration writers are left
    // without a refresh here.
    if (!calibration)
      writer.refresh();
  }
}

void DeskMapping::readSensitivities(Context& context) {
  std::unique_ptr<xml::Node> node = child(context.bayNode, L"Sensitivities");
  if (!node)
    return;
  // Collected by name first, since several knobs can share one sensitivity name. A name given
  // twice keeps its last value, and an incomplete entry stops the reading but keeps what came
  // before.
  std::map<std::wstring, double> values;
  for (auto& sensitivity : children(*node, L"Sensitivity")) {
    std::unique_ptr<xml::Node> name = child(*sensitivity, L"Name");
    std::unique_ptr<xml::Node> value = child(*sensitivity, L"Value");
    if (!name || !value)
      break;
    values[name->getText()] = value->getValueAsDouble();
  }
  for (auto& [id, element] : context.bay.input.encoders) {
    // The encoder table holds more than one element class; those that are not a
    // DeskReadElementKnob are passed over. A knob whose name is not in the map keeps the
    // sensitivity it has.
    auto* knob = dynamic_cast<DeskReadElementKnob*>(element.get());
    if (knob == nullptr)
      continue;
    const auto found = values.find(knob->sensitivityName());
    if (found != values.end())
      knob->sensitivity = found->second;
  }
}

// Failing to read this file costs only a warning: the bays are left as they are and the desk
// mapping is not affected.
void DeskMapping::readIgnoreLock(const std::vector<std::unique_ptr<SurfaceBay>>& bays) {
  const std::wstring file = mainDirectory_ + L"\\system\\rizeduzuvu\\RizeDuzuvu.xml";
  std::unique_ptr<xml::Document> document = xml_.createDocument();
  try {
    document->load(file);
  } catch (const zelk::Exception& error) {
    if (post_)
      post_(messagelog::kSysWarning, L"No buttons act while the desk is locked: " + error.getMessage());
    return;
  }
  if (!document->hasNode(L"/RizeDuzuvu/IgnoreLock/Bays")) {
    if (post_)
      post_(messagelog::kSysWarning, L"No buttons act while the desk is locked: " + file + L" has no IgnoreLock/Bays");
    return;
  }
  std::unique_ptr<xml::Nodes> entries = document->findNode(L"/RizeDuzuvu/IgnoreLock/Bays")->getChildNodes();
  for (std::int32_t i = 0; i < entries->getCount(); ++i) {
    std::unique_ptr<xml::Node> entry = entries->getAt(i);
    if (entry->getName().empty() || entry->getName()[0] == L'#')
      continue;  // text and comments
    std::unique_ptr<xml::Node> idNode = child(*entry, L"ID");
    std::int64_t id = 0;
    if (!idNode || !numberOf(*idNode, id))
      continue;
    for (const auto& bay : bays) {
      // Matches by descriptorId, so bays without hardware need theirs from setKindsWithoutHardware
      // beforehand.
      if (bay->descriptorId != id)
        continue;
      for (auto& buttons : children(*entry, L"Buttons"))
        for (auto& button : children(*buttons, L"ID")) {
          std::int64_t number = 0;
          if (numberOf(*button, number))
            bay->lock.ignoreLock.insert(static_cast<std::uint16_t>(number));
        }
      // The first bay with the id takes the entry; a later bay with the same id gets no buttons
      // from it.
      break;
    }
  }
}

}  // namespace rizeduzuvu
