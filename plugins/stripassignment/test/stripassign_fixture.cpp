/*
 * Builds the small desk the tests run on and gives them short ways to reach its attributes. SetUp
 * starts the plug-ins and fills mixer and desk; a test then adds bays with makeBay, a matching
 * group with makeGroup, and joins them through config and makePerBay. The helpers after that work
 * on attributes alone: they press keys, open the setup screen and read mappings, lamps and
 * screens. Names and paths written here have to agree between the bay, the group and the
 * configuration, since they are matched as text.
 */
#include "stripassign_fixture.h"

#include "platform/text.h"
#include "zelktest/status_table.h"

namespace stripassigntest {

// Defined here because TreeNode is still incomplete where the header declares TreeNodes. The
// collection takes ownership; the reference returned points at the node it keeps.
TreeNode& TreeNodes::add(const std::string& name, const std::string& first, const std::string& second) {
  return append(std::make_unique<TreeNode>(name, first, second));
}

namespace {

const std::string kBay = "VirtualDesk\\Bays\\%baytype%";

void addValue(zelk::Attributes& attributes) { attributes.add("Value", std::int32_t{0}); }

}  // namespace

// The status table, the main directory, the product and the screens are in place before the
// plug-ins start. The trees are filled afterwards, as they belong to the plug-ins found then.
void StripAssignFixture::SetUp() {
  zelktest::writeStatusTable(program.path(), {{"Snapshot", "Snapshot Being Recalled", "Value", "Long", {"0"}},
                                              {"System Information", "Core", "Enabled channels", "Long", {"64"}}});
  host.mainDirectory = program.mainDirectory();
  host.product = L"Di6";
  host.add(screens);
  host.startTestPlugins();
  mixer = mixer::findMixer(host);
  desk = virtualdesk::findVirtualDesk(host);
  // A failed ASSERT returns from SetUp, so the lines below never work on a null mixer or desk.
  ASSERT_NE(mixer, nullptr);
  ASSERT_NE(desk, nullptr);
  // Adds the channel and the virtual strip under one name, because StripSourceInfo finds a strip's
  // channel by that name.
  auto channel = [&](const std::string& name, const wchar_t* type) {
    mixer->channels().add(name).getAttributes().add("Type", std::wstring(type));
    desk->strips().add(name);
  };
  for (int i = 1; i <= kVcas; ++i)
    channel(std::to_string(i) + " VCA", L"VCA");
  for (int i = 1; i <= kBuses; ++i) {
    channel(std::to_string(i) + " Bus", L"Bus");
    // The remainder spreads the buses over the three kinds: "1 Bus" gets 1 (group), "2 Bus" gets 2
    // (matrix), "3 Bus" gets 0 (aux), and so on.
    mixer->channels()
        .find(std::to_string(i) + " Bus")
        .functions()
        .add("Bus")
        .parameters()
        .add("Type")
        .getAttributes()
        .add("AudioValue", std::int32_t{i % 3});
  }
  for (int i = 1; i <= kInputs; ++i)
    channel(std::to_string(i), L"Input");
  // This type is neither "Bus" nor "VCA", so the channel gets colour scheme 7, unlike a bus whose
  // AudioValue says matrix.
  channel("1 Matrix", L"Matrix");
  // The context is built from *sources, so sources has to exist first.
  sources = std::make_unique<stripassignment::StripSourceInfo>(mixer->channels());
  context = std::make_unique<stripassignment::StripAssignContext>(
      stripassignment::StripAssignContext{host, *desk, screens.graphicalUI(), *sources, "Di6"});
  mode = &stripLogic.modeNodes().add("Default");
}

void StripAssignFixture::TearDown() { host.releaseAll(); }

virtualdesk::Bay& StripAssignFixture::makeBay(const BayShape& shape) {
  virtualdesk::Bay& bay = desk->bays().add(shape.name);
  bay.getAttributes().add("Bay Type", plat::widenBytes(shape.type));
  bay.getAttributes().add("TouchMode", std::wstring());
  std::vector<std::string> buttons{"Exit", "None"};
  for (int i = 1; i <= 32; ++i)
    buttons.push_back("K" + std::to_string(i) + " 40");
  // Both kinds of bay get all six tab keys, though config() names four of them for a fader bay and
  // five for the control bay.
  for (const char* tab : {"VCA", "Bus", "Channel 1", "Channel 2", "Channel 3", "Channel 4"})
    buttons.push_back(std::string("Strip Assign Source Select ") + tab + " Tab");
  for (const std::string& name : buttons)
    addValue(bay.buttons().add(name).getAttributes());
  for (int s = 1; s <= shape.strips; ++s) {
    virtualdesk::Strip& strip = bay.strips().add("Strip " + std::to_string(s));
    addValue(strip.buttons().add("Select").getAttributes());
    addValue(strip.leds().add("Select").getAttributes());
    // Five page keys per strip, while config() describes three pages: "K4 5" and "K5 5" exist
    // without a page of their own.
    for (int p = 1; p <= 5; ++p)
      addValue(strip.buttons().add(pageKey(p)).getAttributes());
  }
  return bay;
}

// Needs the mode that SetUp adds. A bay's place in bays becomes its index n in makePerBay and
// assignment, so the order given matters.
TreeNode& StripAssignFixture::makeGroup(const std::string& name, const std::vector<std::string>& banks,
                                        const std::vector<BayShape>& bays, bool forward) {
  TreeNode& group = mode->groups().add(name, "Banks");
  for (const std::string& bankName : banks) {
    TreeNode& bank = group.first().add(bankName, "BayMappings");
    for (const BayShape& shape : bays) {
      TreeNode& bay = bank.first().add(shape.name, "StripMappings", "TactronixMappings");
      for (int s = 1; s <= shape.strips; ++s) {
        zelk::Attributes& mapping = bay.first().add("Strip " + std::to_string(s)).getAttributes();
        // A default reference holds no item, so each strip begins unassigned and assignedName
        // gives "" for it.
        mapping.add("VirtualStrip", zelk::ItemReference());
        if (forward) mapping.add("VirtualStrip61", zelk::ItemReference());
      }
    }
  }
  return group;
}

StripAssignConfig StripAssignFixture::config(const std::string& kind) const {
  const bool control = kind == "Rovudivado";
  StripAssignConfig c;
  c.name = kind;
  c.bayType = kind;
  c.mappingType = "StripMapping";
  c.mappingsPerStrip = 1;
  c.triggerPath = kBay + "\\Attributes\\TouchMode";
  c.triggerValue = L"Strip Assignment";
  // %button% stands for the number in the names makeBay adds, "K1 40" to "K32 40"; the page keys
  // below follow the same pattern with "K1 5" to "K5 5".
  c.sourceButtons = kBay + "\\Buttons\\K%button% 40\\Attributes\\Value";
  c.pageKeys = kBay + "\\Strips\\Strip %strip%\\Buttons\\K%button% 5\\Attributes\\Value";
  c.selectKey = kBay + "\\Strips\\Strip %strip%\\Buttons\\Select\\Attributes\\Value";
  c.selectLed = kBay + "\\Strips\\Strip %strip%\\Leds\\Select\\Attributes\\Value";
  c.exitButton = kBay + "\\Buttons\\Exit\\Attributes\\Value";
  c.noneButton = kBay + "\\Buttons\\None\\Attributes\\Value";
  std::vector<const char*> tabs{"VCA"};
  if (control) tabs.push_back("Bus");
  for (const char* tab : {"Channel 1", "Channel 2", "Channel 3"})
    tabs.push_back(tab);
  for (const char* tab : tabs)
    c.tabButtons.push_back(kBay + "\\Buttons\\Strip Assign Source Select " + tab + " Tab\\Attributes\\Value");
  for (int p = 1; p <= 3; ++p) {
    // For p = 2 the control bay gets "B", hence bank "Rovudivado B" and "Output Fader Page B"; a
    // fader bay gets "USER 2", hence "Dazedazo USER 2" and "Input Fader Page USER 2". A group for
    // this configuration needs banks of these names.
    const std::string page = control ? std::string(1, static_cast<char>('A' + p - 1)) : "USER " + std::to_string(p);
    c.pageBanks.push_back(kind + " " + page);
    c.pageNames.push_back(plat::widenBytes((control ? "Output Fader Page " : "Input Fader Page ") + page));
  }
  // The patterns match the names SetUp gives its strips and keep the order of the tabs: VCAs,
  // buses on the control bay, then inputs, whose name is the bare number.
  c.stripTypes = {"%strip% VCA"};
  if (control) c.stripTypes.push_back("%strip% Bus");
  c.stripTypes.push_back("%strip%");
  return c;
}

std::unique_ptr<stripassignment::StripAssignmentPerBay> StripAssignFixture::makePerBay(const StripAssignConfig& c,
                                                                                       TreeNode& group, std::size_t n) {
  auto bay = std::make_unique<stripassignment::StripAssignmentPerBay>(c, *context);
  // Cleared first, so that a text found afterwards comes from this call. A StripAssignFault turns
  // into null plus its text; an exception of another type passes through to the test.
  setUpFault.clear();
  try {
    bay->setUp(n, group);
  } catch (const stripassignment::StripAssignFault& fault) {
    setUpFault = fault.text;
    return nullptr;
  }
  return bay;
}

void StripAssignFixture::press(zelk::Attribute& value) {
  // Ends on 0, the value addValue gave the key, so the next press starts from the same state.
  value.setValue(std::int32_t{1});
  value.setValue(std::int32_t{0});
}

zelk::Attribute& StripAssignFixture::bayButton(const std::string& bay, const std::string& button) {
  return desk->bays().find(bay).buttons().find(button).getAttributes().find("Value");
}

zelk::Attribute& StripAssignFixture::stripButton(const std::string& bay, int strip, const std::string& button) {
  return desk->bays()
      .find(bay)
      .strips()
      .find("Strip " + std::to_string(strip))
      .buttons()
      .find(button)
      .getAttributes()
      .find("Value");
}

zelk::Attribute& StripAssignFixture::stripLed(const std::string& bay, int strip) {
  return desk->bays()
      .find(bay)
      .strips()
      .find("Strip " + std::to_string(strip))
      .leds()
      .find("Select")
      .getAttributes()
      .find("Value");
}

void StripAssignFixture::open(const std::string& bay, bool opened) {
  // Writes the same text as triggerValue in config(); the empty text is what makeBay starts with,
  // so closing restores that state.
  desk->bays().find(bay).getAttributes().find("TouchMode").setValue(std::wstring(opened ? L"Strip Assignment" : L""));
}

zelk::Attribute& StripAssignFixture::assignment(TreeNode& group, const std::string& bank, std::size_t n, int strip,
                                                const char* name) {
  // find and getAt return the interface type. The downcasts hold because TreeNodes::add creates
  // nothing but TreeNode, so the group has to come from makeGroup.
  auto& bays = static_cast<TreeNode&>(group.first().find(bank)).first();
  auto& mappings = static_cast<TreeNode&>(bays.getAt(n)).first();
  // Strips count from 1 and the collection from 0: strip 2 is at index 1.
  return mappings.getAt(static_cast<std::size_t>(strip - 1)).getAttributes().find(name);
}

zelk::ItemReference StripAssignFixture::strip(const std::string& name) {
  // The cast reaches getReference through the generic base, for the untyped reference that a
  // mapping attribute takes.
  return static_cast<const zelk::GenericItem&>(desk->strips().find(name)).getReference();
}

std::string StripAssignFixture::assignedName(zelk::Attribute& a) {
  const zelk::GenericItem* item = a.getValueAsItemReference().getItem();
  return item != nullptr ? item->getName() : "";
}

zelk::Attribute& StripAssignFixture::screensBay(std::size_t bay, const std::string& name) {
  return screens.bays().getAt(bay).getAttributes().find(name);
}

zelk::Attribute& StripAssignFixture::screenStrip(std::size_t bay, int strip, const std::string& name) {
  return screens.bays().getAt(bay).strips().getAt(static_cast<std::size_t>(strip - 1)).getAttributes().find(name);
}

zelk::Attribute& StripAssignFixture::sourceScreen(std::size_t bay, const std::string& name) {
  return screens.screenAttribute(bay, "StripAssignmentSourceSelection", name);
}

zelk::Attribute& StripAssignFixture::status(const std::string& category, const std::string& parameter,
                                            const std::string& name) {
  zelk::Attribute* found =
      host.getAttribute("Status\\Categories\\" + category + "\\Parameters\\" + parameter + "\\Attributes\\" + name);
  // A missing path comes back as null; throwing here fails the test with the parameter's name
  // instead of dereferencing it.
  if (found == nullptr) throw std::runtime_error("no status value " + parameter);
  return *found;
}

}  // namespace stripassigntest
