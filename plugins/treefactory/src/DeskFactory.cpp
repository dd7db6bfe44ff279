/*
 * Reads the XML descriptions of the physical desk once and then adds bays to a desk tree from
 * them. The constructor fills separate Types for each control kind, links strips and bays to the
 * controls they name, and checks type words. addBay wraps the requested bay in a one-entry
 * description and hands runWalks a list of walks: the first creates the bay with its strips and
 * buttons, the others add the remaining controls and the settings. The walks share bayStrips_ and
 * that description and switch their targets as they go, so their order matters.
 */
#include "treefactory/DeskFactory.h"

#include <stdexcept>
#include <vector>

#include "platform/text.h"
#include "treefactory/Instantiation.h"

namespace treefactory {

namespace {

// The item levels of the physical-desk tree.
struct DeskLevels {
  // Controls get attributes of the described type but with empty values, 0 for numbers, while
  // settings also take the described values.
  Level control = leafLevel(AttributeRule::Defaults);
  Level setting = leafLevel(AttributeRule::Values);
  std::array<Level, kControlKinds> strip;  // a strip and its controls of one kind
  std::array<Level, kControlKinds> bay;    // a bay and its own controls of one kind
  Level baySettings;
  Level bayStrips;
  Level rootBays;

  DeskLevels() {
    // k counts kinds in the order the macro lists them. That order must agree with kButtons, kLeds
    // and kDeskKinds, because addBay uses one index for both the levels and the Types.
    std::size_t k = 0;
#define ZELK_DESK_LEVELS(Item, Items, getter)                                                               \
  strip[k] = collectionLevel<physicaldesk::Strip>(                                                          \
      AttributeRule::Values, control, [](physicaldesk::Strip& s) -> physicaldesk::Items& { return s.getter(); }); \
  bay[k] = collectionLevel<physicaldesk::Bay>(                                                              \
      AttributeRule::Defaults, control, [](physicaldesk::Bay& b) -> physicaldesk::Items& { return b.getter(); }); \
  ++k;
    ZELK_PHYSICALDESK_CONTROLS(ZELK_DESK_LEVELS)
#undef ZELK_DESK_LEVELS
    baySettings = collectionLevel<physicaldesk::Bay>(
        AttributeRule::Defaults, setting, [](physicaldesk::Bay& b) -> physicaldesk::Settings& { return b.settings(); });
    // Only the button level hangs below the strips here, so creating a bay makes its strips once;
    // other kinds are added to those strips later.
    bayStrips = collectionLevel<physicaldesk::Bay>(
        AttributeRule::Defaults, strip[kButtons],
        [](physicaldesk::Bay& b) -> physicaldesk::Strips& { return b.strips(); });
    rootBays = collectionLevel<physicaldesk::PhysicalDesk>(
        AttributeRule::Defaults, bayStrips,
        [](physicaldesk::PhysicalDesk& d) -> physicaldesk::Bays& { return d.bays(); });
  }
};

const DeskLevels& deskLevels() {
  // Walks hold pointers to these levels, so they live in one static instance, built on the first
  // call.
  static const DeskLevels instance;
  return instance;
}

}  // namespace

DeskFactory::DeskFactory(const std::wstring& programFolder, const std::wstring& productName,
                         physicaldesk::PhysicalDesk& root)
    : productName_(productName), root_(root) {
  for (std::size_t k = 0; k < kControlKinds; ++k) {
    controls_[k] = std::make_unique<Types>(kDeskKinds[k].list, kDeskKinds[k].entry);
    // The same Strips and Bays files serve several Types, which differ in the child list and entry
    // element they are given.
    strips_[k] = std::make_unique<Types>(L"Strips", L"Strip", kDeskKinds[k].list, kDeskKinds[k].entry);
    bayControls_[k] = std::make_unique<Types>(L"Bays", L"Bay", kDeskKinds[k].list, kDeskKinds[k].entry);
  }
  const std::wstring folder = descriptionPath(programFolder, L"\\system\\PhysicalDesk\\");
  XMLFileRead reader;
  for (std::size_t k = 0; k < kControlKinds; ++k) {
    reader.read(folder + kDeskKinds[k].list + L".xml", *controls_[k]);
  }
  reader.read(folder + L"Settings.xml", settings_);

  // The strips' file in one pass for every kind of control, the bays' in one
  // for their strips, controls and settings.
  for (std::size_t k = 1; k < kControlKinds; ++k)
    strips_[0]->readAlongside(*strips_[k]);
  // strips_[0] leads this read and the others follow it, which is why the loop above starts at 1.
  reader.read(folder + L"Strips.xml", *strips_[0]);
  for (auto& types : bayControls_)
    bayStrips_.readAlongside(*types);
  bayStrips_.readAlongside(baySettings_);
  reader.read(folder + L"Bays.xml", bayStrips_);

  // bayStrips_ gets no target here: it needs a different kind of strip for each walk, so addBay
  // sets it.
  for (std::size_t k = 0; k < kControlKinds; ++k) {
    strips_[k]->retarget(controls_[k].get());
    bayControls_[k]->retarget(controls_[k].get());
  }
  baySettings_.retarget(&settings_);

  for (std::size_t k = 0; k < kControlKinds; ++k) {
    controls_[k]->checkTypeWords();
    strips_[k]->checkTypeWords();
  }
  settings_.checkTypeWords();
  bayStrips_.checkTypeWords();
}

// A taken name or an unknown template throws before the tree changes, and runWalks checks all
// walks before it runs the first.
void DeskFactory::addBay(const std::wstring& bayName, const std::wstring& bayTemplate) {
  const std::string name = plat::narrowLow8(bayName);
  if (root_.bays().lookup(name) != nullptr) {
    // A second bay of one name would leave the later controls in the first.
    throw std::invalid_argument("a physical bay \"" + plat::toUtf8(bayName) + "\" already exists");
  }
  bayStrips_.require(bayTemplate);
  std::unique_ptr<Types> description = bayDescription(productName_, L"Bay", bayName, bayTemplate);
  // The walks keep this raw pointer, so description must stay alive until runWalks returns.
  Types* desk = description.get();
  const DeskLevels& level = deskLevels();

  std::vector<Walk> walks;
  // This walk has to come first: the chains below look up the bay and strips it creates instead of
  // adding them.
  walks.push_back({[this, desk] {
                     bayStrips_.retarget(strips_[kButtons].get());
                     desk->retarget(&bayStrips_);
                   },
                   desk, &level.rootBays, {}});
  // A null creation level selects completion: rootBays finds the bay, bayStrips finds each strip,
  // and strip[k] adds the controls. These walks rely on desk still pointing at bayStrips_ from the
  // first walk, so they must precede the ones that retarget desk.
  for (std::size_t k = kLeds; k < kControlKinds; ++k) {
    walks.push_back({[this, k] { bayStrips_.retarget(strips_[k].get()); },
                     desk, nullptr, {&level.rootBays, &level.bayStrips, &level.strip[k]}});
  }
  for (std::size_t k = 0; k < kControlKinds; ++k) {
    walks.push_back({[this, desk, k] { desk->retarget(bayControls_[k].get()); },
                     desk, nullptr, {&level.rootBays, &level.bay[k]}});
  }
  walks.push_back({[this, desk] { desk->retarget(&baySettings_); }, desk, nullptr, {&level.rootBays, &level.baySettings}});
  runWalks(walks, root_, productName_);
}

}  // namespace treefactory
