/*
 * Turns the three XML files into the live tree and answers lookups over the current mode. The
 * start loads all three documents, sets up the strip lock and then reads groups, banks and modes
 * in that order, because a bay mapping needs its lock bay and a mode needs both tables. The tables
 * hold plain definitions and last just for the start; each mode builds its own items from them, so
 * one bank definition can serve several groups. A strip reference that finds nothing is passed
 * over, while a missing bay ends the start. The queries share one helper that walks the bay
 * mappings of the named banks.
 */
#include "StripLogicImpl.h"

#include "messagelog/MessagePoster.h"
#include "mixer/Mixer.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/text.h"
#include "status/Status.h"
#include "striplogic/StripLogic.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/Document.h"
#include "xml/Exceptions.h"
#include "xml/Node.h"
#include "xml/Xml.h"
#include "xml/ZelkXml.h"
#include "zelk/Exception.h"
#include "zelk/Plugins.h"
#include "zelk/SearchImpl.h"

namespace striplogic {

// ---------------------------------------------------------------- reader

namespace reading {

// The first attribute the host's search finds on the path; null for an empty
// path or when nothing is found.
zelk::Attribute* searchFirst(zelk::Plugins& host, const std::string& path) {
  if (path.empty()) return nullptr;
  SearchImpl search(path);
  host.search(search);
  const std::vector<zelk::Attribute*> found = search.getResults();
  return found.empty() ? nullptr : found.front();
}

// A missing child leaves as xml::NotFoundException. Each caller decides what that costs: a strip
// or section loses the rest of its own data, a group its remaining banks, and a bank without a
// required text ends the start.
std::string textOf(const xml::Node& node, const char* child) {
  return node.findNode(std::string(child))->getTextNarrow();
}

// Fills d as far as the look-ups succeed, since an exception keeps what was found before it. When
// the strip has the knob but no touch of that name, d.knob stays set while d.touch, d.button and
// d.target keep their defaults.
void readTactronix(const xml::Node& element, const physicaldesk::Bay* bay, virtualdesk::VirtualDesk& desk, bool effect,
                   TactronixDefinition& d) {
  try {
    const std::string strip = textOf(element, "PhysicalStrip");
    const std::string section = textOf(element, "PhysicalTactronix");
    const std::string target = textOf(element, effect ? "VirtualEffect" : "VirtualStrip");
    // The bay is null for a retained bay mapping, which has no physical side; d then keeps its
    // defaults.
    if (bay == nullptr) return;
    const physicaldesk::Strip& physical = bay->strips().find(strip);
    const char* attribute = effect ? "AssignedVirtualEffect" : "AssignedVirtualStrip";
    auto& strips = const_cast<physicaldesk::Strip&>(physical);
    d.knob = &strips.knobs().find(section).getAttributes().find(attribute);
    d.touch = &strips.touches().find(section).getAttributes().find(attribute);
    d.button = &strips.buttons().find(section).getAttributes().find(attribute);
    // An empty target is legal and leaves a null reference, so the section is there but points to
    // nothing.
    if (!target.empty())
      d.target = effect ? zelk::ItemReference(desk.effects().find(target).getReference())
                        : zelk::ItemReference(desk.strips().find(target).getReference());
  } catch (const zelk::NotFoundException&) {
  } catch (const xml::NotFoundException&) {
  }
}

// Fills d step by step, and a failed look-up ends the filling without undoing it, so the order of
// the steps matters. With a known physical strip and an unknown virtual one, d.assigned and the
// lock attributes are set while d.virtualStrip stays null; applying that mapping clears the
// physical strip instead of leaving it alone.
void readStrip(const xml::Node& element, const physicaldesk::Bay* bay, const StripLogicReader::Trees& trees,
               StripMappingDefinition& d) {
  try {
    const std::string physicalName = textOf(element, "PhysicalStrip");
    const std::string virtualName = textOf(element, "VirtualStrip");
    // The mark may come from the strip's own element or, through the value already in d, from its
    // bay. The return has to stay ahead of the next line, because bay is null for a retained bay
    // mapping.
    d.retained = d.retained || element.getAttributes()->has("RetainForCrossPlatformShowTransfer");
    if (d.retained) return;
    auto& physicalStrip = const_cast<physicaldesk::Bay*>(bay)->strips().find(physicalName);
    d.assigned = &physicalStrip.getAttributes().find("AssignedVirtualStrip");
    StripLockBayImpl* lockBay = trees.lockBays.named(bay->getName());
    if (lockBay == nullptr) zelk::detail::throwNotFound(bay->getName());
    // The lock tree holds just the channel strips of two types. For another strip both pointers
    // stay null, and its mapping then works without lock and link type.
    if (StripLockStripImpl* lockStrip = lockBay->strips().named(physicalName)) {
      d.stripLock = lockStrip->getAttributes().lookup("Lock");
      d.linkTypeReference = lockStrip->getAttributes().lookup("MixerChannelLinkTypeAttributeReference");
    }
    d.currentMapping = &physicalStrip.getAttributes().find("CurrentStripMapping");
    if (!virtualName.empty()) {
      d.virtualStrip = zelk::ItemReference(trees.virtualDesk.strips().find(virtualName).getReference());
      // A virtual strip without a mixer channel of the same name ends the reading here: the strip
      // itself is already stored, but link type and alternatives stay out.
      zelk::GenericItem& channel = trees.channels.find(virtualName);
      const zelk::Attribute* type = channel.getAttributes().lookup("Type");
      // The link type is followed for input channels alone; for a bus the pointer stays null and
      // the mapping later publishes a null link type reference.
      if (type != nullptr && type->getValueAsString() == L"Input")
        d.linkType = channel.getAttributes().lookup("Link Type");
    }
    // The first alternative that names an unknown strip ends the list; those before it are kept.
    if (element.hasNode(std::string("AlternativeVirtualStrips"))) {
      auto alternatives = element.findNodes(std::string("AlternativeVirtualStrips/AlternativeVirtualStrip"));
      for (std::int32_t i = 0; i < alternatives->getCount(); ++i)
        d.alternatives.push_back(zelk::ItemReference(
            trees.virtualDesk.strips().find(alternatives->getAt(i)->getTextNarrow()).getReference()));
    }
  } catch (const zelk::NotFoundException&) {
  } catch (const xml::NotFoundException&) {
  }
}

// One BayMapping element; exceptions for a missing bay or bay attribute leave.
BayMappingDefinition readBay(const xml::Node& element, const StripLogicReader::Trees& trees, const BankDefinition& bank,
                             const zelk::Attribute* showLoading) {
  BayMappingDefinition d;
  const std::string physicalName = textOf(element, "PhysicalBay");
  const std::string virtualName = textOf(element, "VirtualBay");
  const auto attributes = element.getAttributes();
  d.retained = attributes->has("RetainForCrossPlatformShowTransfer");
  const bool ignoreLock = attributes->has("IgnoreStripLock");
  d.bankName = bank.name;
  // A retained mapping keeps null pointers to the physical bay and its lock attributes. The code
  // that applies mappings passes over retained ones, so these pointers are not needed there.
  if (!d.retained) {
    physicaldesk::Bay& bay = trees.physical.bays().find(physicalName);
    d.bay = &bay;
    d.assignedBay = &bay.getAttributes().find("AssignedVirtualBay");
    // Needs the lock bays to be set up already; a bay without one ends the start through
    // zelk::NotFoundException.
    StripLockBay& lockBay = trees.lockBays.find(physicalName);
    d.bayLock = lockBay.getAttributes().lookup("Lock");
    d.temporaryBay = lockBay.getAttributes().lookup("TempBayActive");
    d.allBusses = lockBay.getAttributes().lookup("AllBussesActive");
  }
  // An empty VirtualBay yields a mapping without strips and sections: applying it sets the bay's
  // assignment to null and writes to no strip through mappings.
  if (!virtualName.empty()) {
    if (!d.retained) d.virtualBay = zelk::ItemReference(trees.virtualDesk.bays().find(virtualName).getReference());
    auto strips = element.findNodes(std::string("StripMapping"));
    for (std::int32_t i = 0; i < strips->getCount(); ++i) {
      StripMappingDefinition strip;
      // The bank's trigger, name and forward flag are copied into each strip, so the caller must
      // have read them before it reads the bays.
      strip.showLoading = showLoading;
      strip.trigger = bank.trigger;
      strip.bankName = bank.name;
      strip.retained = d.retained;
      strip.forward = bank.forward;
      strip.ignoreLock = ignoreLock;
      readStrip(*strips->getAt(i), d.bay, trees, strip);
      // The strip is stored even when its reading broke off. The mappings are later named by
      // position, so the third StripMapping element stays StripMappings\3 whatever happened to the
      // first two.
      d.strips.push_back(std::move(strip));
    }
    for (bool effect : {false, true}) {
      auto sections = element.findNodes(std::string(effect ? "TactronixEffectMapping" : "TactronixMapping"));
      for (std::int32_t i = 0; i < sections->getCount(); ++i) {
        TactronixDefinition section;
        readTactronix(*sections->getAt(i), d.bay, trees.virtualDesk, effect, section);
        (effect ? d.effects : d.sections).push_back(section);
      }
    }
  } else {
    auto locks = element.findNodes(std::string("StripLock"));
    for (std::int32_t n = 0; n < locks->getCount(); ++n) {
      physicaldesk::Bay& bay = trees.physical.bays().find(physicalName);
      if (static_cast<std::size_t>(n) < bay.strips().getCount() &&
          bay.strips().getAt(static_cast<std::size_t>(n)).getAttributes().contains("StripLock"))
        traceStripLogic(L"BayMappingDefinition::BayMappingDefinition() - StripLock for " +
                        plat::widenBytes(physicalName) + L" strip " + std::to_wstring(n + 1));
    }
  }
  return d;
}

}  // namespace reading

// Builds one entry per group name. Type is the key under which a bank stands in the bank table and
// Name is what the group calls it, so the same definition can appear under different names.
GroupTable StripLogicReader::readGroups(const xml::Node& root) {
  GroupTable table;
  auto groups = root.findNodes(std::string("Group"));
  for (std::int32_t i = 0; i < groups->getCount(); ++i) {
    const auto element = groups->getAt(i);
    std::string name;
    try {
      name = reading::textOf(*element, "Name");
    } catch (const xml::NotFoundException&) {
      break;  // the groups read so far stay
    }
    // The first group of a name wins; a later one with the same name is ignored.
    if (table.count(name) != 0) continue;
    // The entry exists before its banks are read. A missing Default leaves a group without banks,
    // and a bank without Name or Type ends the list but keeps the banks before it.
    GroupDefinition& d = table[name];
    d.persistent = element->getAttributes()->has("IsPersistent");
    try {
      d.defaultBank = reading::textOf(*element, "Default");
      auto banks = element->findNodes(std::string("Bank"));
      for (std::int32_t b = 0; b < banks->getCount(); ++b) {
        const std::string bank = reading::textOf(*banks->getAt(b), "Name");
        const std::string type = reading::textOf(*banks->getAt(b), "Type");
        d.banks.emplace(bank, type);
      }
    } catch (const xml::NotFoundException&) {
    }
  }
  return table;
}

// Unlike the group reader this one catches nothing: a bank without a name or with an unknown
// physical bay ends the whole start.
BankTable StripLogicReader::readBanks(const xml::Node& root, const Trees& trees) {
  BankTable table;
  auto banks = root.findNodes(std::string("Bank"));
  const zelk::Attribute* showLoading =
      reading::searchFirst(trees.host, "Status\\Categories\\Show\\Parameters\\Current Show\\Attributes\\IsLoading");
  for (std::int32_t i = 0; i < banks->getCount(); ++i) {
    const auto element = banks->getAt(i);
    auto d = std::make_unique<BankDefinition>();
    const std::string name = reading::textOf(*element, "Name");
    d->name = plat::widenBytes(name);
    if (element->hasNode(std::string("Trigger"))) {
      const auto trigger = element->findNode(std::string("Trigger"));
      // A path that finds nothing leaves the trigger null and Value unread. Such a bank does not
      // react by itself, yet it can still be shown as a group's current bank or from the stack.
      d->trigger = reading::searchFirst(trees.host, reading::textOf(*trigger, "AttributePath"));
      if (d->trigger != nullptr) d->value = reading::textOf(*trigger, "Value");
    }
    if (element->hasNode(std::string("Stack"))) {
      const auto stack = element->findNode(std::string("Stack"));
      const std::string operation = reading::textOf(*stack, "Operation");
      // Any other text, not just an absent operation, becomes none, and a bank with none clears
      // the group's stack when it triggers.
      d->operation = operation == "PUSH"  ? BankStackOperation::push
                     : operation == "POP" ? BankStackOperation::pop
                                          : BankStackOperation::none;
      // A level that is no number throws xml::BadTypeException, which the start reports with its
      // own text.
      if (stack->hasNode(std::string("Level"))) d->level = stack->findNode(std::string("Level"))->getValueAsLong();
    }
    // The presence of the element is enough; its content is not read.
    d->forward = element->hasNode(std::string("SupportForwardCompatibilityForInputChannels"));
    auto bays = element->findNodes(std::string("BayMapping"));
    for (std::int32_t b = 0; b < bays->getCount(); ++b)
      d->bays.push_back(reading::readBay(*bays->getAt(b), trees, *d, showLoading));
    table.emplace(name, std::move(d));
  }
  return table;
}

void StripLogicReader::readModes(const xml::Node& root, const GroupTable& groups, const BankTable& banks,
                                 zelk::Plugins& host, ModesImpl& modes, StripLogicSettings& settings,
                                 const std::wstring& model) {
  auto elements = root.findNodes(std::string("Mode"));
  for (std::int32_t i = 0; i < elements->getCount(); ++i) {
    const auto element = elements->getAt(i);
    const std::string name = reading::textOf(*element, "Name");  // a missing Name ends the start
    // Created outside the try block, so a mode whose trigger or groups cannot be read still exists
    // and can be found by name.
    ModeImpl& mode = modes.create(name);
    try {
      if (element->hasNode(std::string("Trigger"))) {
        const auto trigger = element->findNode(std::string("Trigger"));
        const std::string path = reading::textOf(*trigger, "AttributePath");
        // Mode triggers watch the status tree only.
        zelk::Attribute* found = path.rfind("Status\\", 0) == 0 ? reading::searchFirst(host, path) : nullptr;
        // A trigger that is found but has no Value element throws, and the mode is then left
        // without groups. A trigger that is not found is merely traced and the groups are still
        // read.
        if (found != nullptr)
          mode.setTrigger(found, trigger->findNode(std::string("Value"))->getText());
        else
          traceStripLogic(L"the trigger of the mode '" + plat::widenBytes(name) + L"' finds nothing");
      }
      // The first mode that gets this far sets the name for the model; later modes find it filled.
      if (settings.dazedazoGroupName.empty())
        settings.dazedazoGroupName = model == L"Ze4v" || model == L"Ke5k" || model == L"Ke7k"
                                         ? "Dazedazo Switchable Channels And Busses Layout"
                                         : "Dazedazo";
      auto groupElements = element->findNodes(std::string("Group"));
      for (std::int32_t g = 0; g < groupElements->getCount(); ++g) {
        try {
          const std::string group = reading::textOf(*groupElements->getAt(g), "Name");
          const std::string type = reading::textOf(*groupElements->getAt(g), "Type");
          const auto found = groups.find(type);
          // A type missing from groups.xml is skipped without a trace. A zelk::NotFoundException
          // out of addGroup passes the inner handler and ends this mode's groups, while an xml one
          // costs a single group.
          if (found != groups.end()) mode.addGroup(group, found->second, banks, settings);
        } catch (const xml::NotFoundException&) {
        }
      }
    } catch (const xml::NotFoundException&) {
    } catch (const zelk::NotFoundException&) {
    }
  }
}

// ---------------------------------------------------------------- root

StripLogicImpl::~StripLogicImpl() = default;

bool StripLogicImpl::initialise(zelk::Plugins& host) {
  xml::Xml* xmlService = xml::findXml(host);
  status::Status* status = status::findStatus(host);
  physicaldesk::PhysicalDesk* physical = physicaldesk::findPhysicalDesk(host);
  virtualdesk::VirtualDesk* virtualDesk = virtualdesk::findVirtualDesk(host);
  mixer::Mixer* mixer = mixer::findMixer(host);
  if (!xmlService || !status || !physical || !virtualDesk || !mixer) {
    traceStripLogic(L"a plug-in it needs is missing");
    return false;
  }
  const std::wstring folder = host.getValue(L"MainDirectory") + L"\\system\\striplogic\\";
  // A file at fault fails the start, traced and told with the file.
  std::wstring reading;
  // Holds reading by reference, so the message names the file in work at the moment of failure. It
  // returns false so that callers can return its result directly.
  const auto fail = [&](const std::wstring& what) {
    const std::wstring text = reading.empty() ? what : reading + L": " + what;
    traceStripLogic(L"start failed: " + text);
    messagelog::reportFailedStart(host, ZelkStripLogic::pluginName, text);
    return false;
  };
  try {
    // Documents are declared before their root nodes, so the nodes are destroyed first.
    std::unique_ptr<xml::Document> documents[3];
    std::unique_ptr<xml::Node> roots[3];
    const wchar_t* files[3] = {L"banks.xml", L"groups.xml", L"modes.xml"};
    const wchar_t* rootNames[3] = {L"Banks", L"Groups", L"Modes"};
    // All three files are loaded before anything is built, so an unreadable modes.xml stops the
    // start while the tree is still empty.
    for (int i = 0; i < 3; ++i) {
      reading = folder + files[i];
      documents[i] = xmlService->createDocument();
      try {
        documents[i]->load(reading);
      } catch (const xml::OpenFailedException& error) {
        return fail(L"cannot load: " + error.getMessage());
      }
      roots[i] = documents[i]->findNode(rootNames[i]);
    }
    reading = folder + files[1];
    const GroupTable groups = StripLogicReader::readGroups(*roots[1]);
    const zelk::GenericItem& statusRoot = *status;
    zelk::GenericItem& statusItem = const_cast<zelk::GenericItem&>(statusRoot);
    settings_.enabledChannels = &status->categories()
                                     .find("System Information")
                                     .parameters()
                                     .find("Core")
                                     .getAttributes()
                                     .find("Enabled channels");
    const std::wstring model = host.getSystemInformation().productName;
    // On these models a bus strip with a number above 24 is replaced by a null reference when a
    // mapping receives it: 24 stays, 25 goes. Elsewhere the setting keeps its default.
    if (model == L"Ke1k" || model == L"De2d" || model == L"Ke3k") settings_.busCountLimit = 24;
    // Must come before the banks are read, because each mapping that is not retained looks up its
    // lock bay and keeps pointers into it.
    lockBays_.setup(statusItem, *physical, *virtualDesk);
    const StripLogicReader::Trees trees{host, statusItem, *physical, *virtualDesk, mixer->channels(), lockBays_};
    reading = folder + files[0];
    const BankTable banks = StripLogicReader::readBanks(*roots[0], trees);
    reading = folder + files[2];
    StripLogicReader::readModes(*roots[2], groups, banks, host, modes_, settings_, model);
    zelk::Attribute& currentMode = attributes().add("Current Mode", std::wstring());
    zelk::Attribute* switching = nullptr;
    if (model == L"Ze4v" || model == L"Ke5k" || model == L"Ke7k") {
      switching = &attributes().add("Mode Switch In Progress", std::int32_t{0});
      attributes().add("Current Dazedazo Bank", std::wstring(L"Dazedazo A"));
    }
    // The modes get their attributes before the start, which writes both of them. On other models
    // switching is null and the modes leave it out.
    modes_.useAttributes(&currentMode, switching);
    if (!modes_.start()) return fail(L"it holds no mode \"Default\" for this model");
    // From here on a failure no longer concerns one of the files, so the message goes out without
    // a file name.
    reading.clear();
    spill_.initialise(VcaSpill::Trees{statusItem, *physical, *virtualDesk, *mixer, modes_, lockBays_}, model);
    return true;
  } catch (const xml::BadTypeException& error) {
    return fail(L"a stack level is no whole number: " + error.getMessage());
  } catch (...) {
    return fail(zelk::currentExceptionText());
  }
}

// Persistent groups ignore the deactivation and stay subscribed to their triggers until they are
// destroyed.
void StripLogicImpl::stop() { modes_.deactivateCurrentMode(); }

// Walks in the order of the list, and within a bank in the order of the file. A bank name the
// group does not hold is skipped, and one listed twice is visited twice. There is no way to stop
// the walk early.
template <class F>
void StripLogicImpl::forEachBayMapping(const std::string& group, const std::vector<std::string>& banks,
                                       F&& visit) const {
  const ModeImpl* mode = modes_.currentMode();
  if (mode == nullptr)
    zelk::detail::throwNotFound(plat::narrowLow8(attributes().find("Current Mode").getValueAsString()));
  auto& groupItem = const_cast<GroupImpl&>(static_cast<const GroupImpl&>(mode->groups().find(group)));
  for (const std::string& name : banks) {
    BankImpl* bank = groupItem.banks().named(name);
    if (bank == nullptr) continue;
    for (std::size_t i = 0; i < bank->bayMappings().count(); ++i)
      if (!bank->bayMappings().at(i).isRetained()) visit(bank->bayMappings().at(i));
  }
}

void StripLogicImpl::virtualStripsOnPhysicalBay(const physicaldesk::Bay& bay, const std::string& group,
                                                const std::vector<std::string>& banks,
                                                std::vector<std::string>& names) const {
  forEachBayMapping(group, banks, [&](BayMappingImpl& mapping) {
    // Bays are compared by address, so the caller must pass the object of the physical desk
    // itself.
    if (mapping.physicalBay() != &bay) return;
    for (std::size_t i = 0; i < mapping.stripMappings().count(); ++i) {
      const StripMappingImpl& strip = mapping.stripMappings().at(i);
      if (strip.isRetained()) continue;
      if (const zelk::GenericItem* item = strip.virtualStrip().getValueAsItemReference().getItem())
        names.push_back(item->getName());
    }
  });
}

const physicaldesk::Bay* StripLogicImpl::physicalBayOfVirtualStrip(const std::string& group,
                                                                   const std::vector<std::string>& banks,
                                                                   const std::string& strip) const {
  const physicaldesk::Bay* found = nullptr;
  forEachBayMapping(group, banks, [&](BayMappingImpl& mapping) {
    // The walk cannot be broken off, so the mappings after the first hit return at once and the
    // first hit stays.
    if (found != nullptr) return;
    for (std::size_t i = 0; i < mapping.stripMappings().count(); ++i) {
      const StripMappingImpl& mapped = mapping.stripMappings().at(i);
      const zelk::GenericItem* item = mapped.virtualStrip().getValueAsItemReference().getItem();
      if (!mapped.isRetained() && item != nullptr && item->getName() == strip) {
        found = mapping.physicalBay();
        return;
      }
    }
  });
  return found;
}

// The name is input as well as output: the caller passes the bank it has and gets a different one.
bool StripLogicImpl::dazedazoVirtualBank(std::string& name) const {
  const ModeImpl* mode = modes_.currentMode();
  if (mode == nullptr)
    zelk::detail::throwNotFound(plat::narrowLow8(attributes().find("Current Mode").getValueAsString()));
  return static_cast<const GroupImpl&>(mode->groups().find(settings_.dazedazoGroupName)).virtualBank(name);
}

const zelk::GenericCollection& StripLogicImpl::getCollection(std::size_t index) const {
  return const_cast<StripLogicImpl*>(this)->getCollection(index);
}

// The indexes follow the order of the named searches below; keep both in step when a collection is
// added.
zelk::GenericCollection& StripLogicImpl::getCollection(std::size_t index) {
  if (index == 0) return modes_;
  if (index == 1) return lockBays_;
  zelk::detail::throwInvalidIndex();
}

void StripLogicImpl::searchCollections(zelk::ConstSearch& search) const {
  modes_.searchCollection("Modes", search);
  lockBays_.searchCollection("StripLockBays", search);
}

void StripLogicImpl::searchCollections(zelk::Search& search) {
  modes_.searchCollection("Modes", search);
  lockBays_.searchCollection("StripLockBays", search);
}

}  // namespace striplogic
