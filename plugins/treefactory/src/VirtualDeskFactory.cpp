/*
 * Builds the virtual-desk tree from XML templates: strips and effects as the mixer description
 * lists them, and bays on request. The constructor reads the template tables and links them; a
 * build is then a list of walks, the first making the items with their buttons, the later ones
 * adding to those items. Each walk carries a step that retargets a shared table to the templates
 * its pass needs, so a list depends on its order. createStrips and createEffects use the mixer
 * description, while addBay makes a description of its own and needs neither of them to have run.
 */
#include "treefactory/VirtualDeskFactory.h"

#include <stdexcept>
#include <vector>

#include "platform/text.h"
#include "treefactory/Instantiation.h"

namespace treefactory {

namespace {

// Buttons, displays and fader halos take their templates' Value texts; the
// other kinds start at their types' defaults.
AttributeRule controlRule(std::size_t kind) {
  return kind == kButtons || kind == kDisplays || kind == kFaderHalos ? AttributeRule::Values
                                                                      : AttributeRule::Defaults;
}

// The item levels of the virtual-desk tree.
struct VirtualDeskLevels {
  // The four arrays are indexed by the control-kind constants, so one k picks both a level here
  // and the matching template table in the factory.
  std::array<Level, kControlKinds> control;
  std::array<Level, kControlKinds> strip;   // a virtual strip and its controls of one kind
  std::array<Level, kControlKinds> effect;  // a virtual effect and its controls of one kind
  std::array<Level, kControlKinds> bay;     // a virtual bay and its own controls of one kind
  Level bayStrips;
  Level rootStrips;
  Level rootEffects;
  Level rootBays;

  // The order matters: the control levels are filled before the strips, effects and bays that nest
  // them, and those before the levels below that use their kButtons entry. The macro advances k
  // once per listed kind, so the macro list must follow the numbering of the kind constants.
  VirtualDeskLevels() {
    for (std::size_t k = 0; k < kControlKinds; ++k) control[k] = leafLevel(controlRule(k));
    std::size_t k = 0;
#define ZELK_VIRTUALDESK_LEVELS(Item, Items, getter)                                                  \
  strip[k] = collectionLevel<virtualdesk::Strip>(                                                     \
      AttributeRule::Values, control[k], [](virtualdesk::Strip& s) -> virtualdesk::Items& { return s.getter(); });  \
  effect[k] = collectionLevel<virtualdesk::Effect>(                                                   \
      AttributeRule::Values, control[k], [](virtualdesk::Effect& e) -> virtualdesk::Items& { return e.getter(); }); \
  bay[k] = collectionLevel<virtualdesk::Bay>(                                                         \
      AttributeRule::Values, control[k], [](virtualdesk::Bay& b) -> virtualdesk::Items& { return b.getter(); });    \
  ++k;
    ZELK_VIRTUALDESK_CONTROLS(ZELK_VIRTUALDESK_LEVELS)
#undef ZELK_VIRTUALDESK_LEVELS
    bayStrips = collectionLevel<virtualdesk::Bay>(
        AttributeRule::Values, strip[kButtons], [](virtualdesk::Bay& b) -> virtualdesk::Strips& { return b.strips(); });
    rootStrips = collectionLevel<virtualdesk::VirtualDesk>(
        AttributeRule::Defaults, strip[kButtons],
        [](virtualdesk::VirtualDesk& d) -> virtualdesk::Strips& { return d.strips(); });
    rootEffects = collectionLevel<virtualdesk::VirtualDesk>(
        AttributeRule::Defaults, effect[kButtons],
        [](virtualdesk::VirtualDesk& d) -> virtualdesk::Effects& { return d.effects(); });
    rootBays = collectionLevel<virtualdesk::VirtualDesk>(
        AttributeRule::Defaults, bay[kButtons],
        [](virtualdesk::VirtualDesk& d) -> virtualdesk::Bays& { return d.bays(); });
  }
};

// Walks keep pointers into this object, so it must outlive them; the static is built once, on the
// first call.
const VirtualDeskLevels& virtualDeskLevels() {
  static const VirtualDeskLevels instance;
  return instance;
}

// The orders in which the passes add the further control kinds.
constexpr std::array<std::size_t, 9> kStripPassKinds{kLeds,  kLedRings, kKnobs,      kFaders,  kMotors,
                                                     kTouches, kFaderHalos, kMeters, kDisplays};
// Buttons are left out of these lists because the walk that creates an item already gives it its
// buttons.
constexpr std::array<std::size_t, 9> kEffectPassKinds{kKnobs,  kTouches, kLeds,       kLedRings, kFaders,
                                                      kMotors, kMeters,  kFaderHalos, kDisplays};
constexpr std::array<std::size_t, 9> kBayStripKinds{kLeds,      kKnobs,    kFaders,  kMeters,    kMotors,
                                                    kLedRings, kDisplays, kTouches, kFaderHalos};

}  // namespace

VirtualDeskFactory::VirtualDeskFactory(const std::wstring& programFolder, const std::wstring& productName,
                                       virtualdesk::VirtualDesk& root, std::shared_ptr<MixerDescription> mixers)
    : productName_(productName), root_(root), mixers_(std::move(mixers)) {
  // Each kind has its own strip and bay table although the files are shared, since a table follows
  // the references to one kind of control.
  for (std::size_t k = 0; k < kControlKinds; ++k) {
    controls_[k] = std::make_unique<Types>(kDeskKinds[k].list, kDeskKinds[k].entry);
    strips_[k] = std::make_unique<Types>(L"VirtualStrips", L"VirtualStrip", kDeskKinds[k].list, kDeskKinds[k].entry);
    bayControls_[k] = std::make_unique<Types>(L"VirtualBays", L"VirtualBay", kDeskKinds[k].list, kDeskKinds[k].entry);
  }
  const std::wstring folder = descriptionPath(programFolder, L"\\system\\VirtualDesk\\");
  XMLFileRead reader;
  for (std::size_t k = 0; k < kControlKinds; ++k) {
    reader.read(folder + kDeskKinds[k].list + L".xml", *controls_[k]);
  }
  // The strips' file in one pass for every kind of control, the bays' in one
  // for their controls and strips.
  for (std::size_t k = 1; k < kControlKinds; ++k)
    strips_[0]->readAlongside(*strips_[k]);
  // The other tables have to be attached before this read, because the single parse is what fills
  // them.
  reader.read(folder + L"Strips.xml", *strips_[0]);
  for (std::size_t k = 1; k < kControlKinds; ++k)
    bayControls_[0]->readAlongside(*bayControls_[k]);
  bayControls_[0]->readAlongside(bayStrips_);
  reader.read(folder + L"Bays.xml", *bayControls_[0]);

  // Linking needs the tables in place: a strip's or bay's control entries are resolved in the
  // control table of the same kind. The links are raw pointers into tables this factory owns.
  for (std::size_t k = 0; k < kControlKinds; ++k) {
    strips_[k]->retarget(controls_[k].get());
    bayControls_[k]->retarget(controls_[k].get());
    controls_[k]->checkTypeWords();
  }
  // The strip tables all come from Strips.xml and the bay tables from Bays.xml, so one table of
  // each file is checked.
  strips_[kButtons]->checkTypeWords();
  bayStrips_.checkTypeWords();
}

// All walks share the channels table, which each retargets to the strip templates of its own kind.
// The lambdas hold a raw pointer into mixers_, so the list must be used up before mixers_ is
// released.
std::vector<Walk> VirtualDeskFactory::stripWalks() {
  const VirtualDeskLevels& level = virtualDeskLevels();
  Types* channels = &mixers_->channels;
  std::vector<Walk> walks;
  walks.push_back({[this, channels] { channels->retarget(strips_[kButtons].get()); }, channels, &level.rootStrips, {}});
  for (std::size_t k : kStripPassKinds) {
    // With no level to create, the path leads through the existing strips to the one kind this
    // walk adds.
    walks.push_back({[this, channels, k] { channels->retarget(strips_[k].get()); }, channels, nullptr,
                     {&level.rootStrips, &level.strip[k]}});
  }
  return walks;
}

std::vector<Walk> VirtualDeskFactory::effectWalks() {
  const VirtualDeskLevels& level = virtualDeskLevels();
  Types* effects = &mixers_->effects;
  std::vector<Walk> walks;
  // Effects find their templates among the strip templates too; only the levels differ, putting
  // the items under effects().
  walks.push_back({[this, effects] { effects->retarget(strips_[kButtons].get()); }, effects, &level.rootEffects, {}});
  for (std::size_t k : kEffectPassKinds) {
    walks.push_back({[this, effects, k] { effects->retarget(strips_[k].get()); }, effects, nullptr,
                     {&level.rootEffects, &level.effect[k]}});
  }
  return walks;
}

// Goes through the strip and the effect walks without the root, so a fault in either can surface
// before createStrips adds anything.
void VirtualDeskFactory::checkPasses() {
  if (!mixers_) return;
  checkWalks(stripWalks(), productName_);
  checkWalks(effectWalks(), productName_);
}

// Does nothing without a mixer description, which is also the state after both passes have
// released it.
void VirtualDeskFactory::createStrips() {
  if (!mixers_) return;
  runWalks(stripWalks(), root_, productName_);
  stripsDone_ = true;
}

void VirtualDeskFactory::createEffects() {
  if (!mixers_) return;
  runWalks(effectWalks(), root_, productName_);
  // Both passes have run: the mixer description is no longer needed here.
  if (stripsDone_) mixers_.reset();
}

// The name is compared in its narrowed form, so two wide names that narrow to the same text count
// as one bay.
void VirtualDeskFactory::addBay(const std::wstring& bayName, const std::wstring& bayTemplate) {
  const std::string name = plat::narrowLow8(bayName);
  if (root_.bays().lookup(name) != nullptr) {
    throw std::invalid_argument("a virtual bay \"" + plat::toUtf8(bayName) + "\" already exists");
  }
  // An unknown template raises here, before any walk has touched the tree.
  bayStrips_.require(bayTemplate);
  std::unique_ptr<Types> description = bayDescription(productName_, L"VirtualBay", bayName, bayTemplate);
  Types* desk = description.get();
  const VirtualDeskLevels& level = virtualDeskLevels();

  std::vector<Walk> walks;
  walks.push_back({[this, desk] { desk->retarget(bayControls_[kButtons].get()); }, desk, &level.rootBays, {}});
  for (std::size_t k = kLeds; k < kControlKinds; ++k) {
    walks.push_back({[this, desk, k] { desk->retarget(bayControls_[k].get()); }, desk, nullptr,
                     {&level.rootBays, &level.bay[k]}});
  }
  // Adds the bay's strips with their buttons. Two links are set, bay strips to strip templates and
  // this bay to its strips, because the walk goes one level deeper than those above.
  walks.push_back({[this, desk] {
                     bayStrips_.retarget(strips_[kButtons].get());
                     desk->retarget(&bayStrips_);
                   },
                   desk, nullptr, {&level.rootBays, &level.bayStrips}});
  // These paths run through the strips made by the walk before, so they cannot come earlier. For k
  // = kLeds the path is bay, strip, LEDs.
  for (std::size_t k : kBayStripKinds) {
    walks.push_back({[this, desk, k] {
                       bayStrips_.retarget(strips_[k].get());
                       desk->retarget(&bayStrips_);
                     },
                     desk, nullptr, {&level.rootBays, &level.bayStrips, &level.strip[k]}});
  }
  runWalks(walks, root_, productName_);
}

}  // namespace treefactory
