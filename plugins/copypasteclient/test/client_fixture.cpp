/*
 * Builds the console that the tests run the client on and gives them short ways to reach into it.
 * The constructor starts the services and then fills the mixer and desk trees from the tables. The
 * client is built separately by start(), so a test can act on the trees before there is a client.
 * The accessors look their item up afresh on each call and return the live attribute, so they need
 * the services to be running.
 */
#include "client_fixture.h"

#include <initializer_list>
#include <utility>

#include "zelktest/plugin_module.h"

namespace copypasteclienttest {
namespace {

// A parameter row; attributes lists what it gets besides the Copy and Value that addFunctions
// gives every parameter.
struct P {
  const char* name;
  std::vector<const char*> attributes;
};
// A function row. Its attributes come on top of Copy, and those of its parameters stay in their
// own rows.
struct F {
  const char* name;
  std::vector<const char*> attributes;
  std::vector<P> parameters;
};

// Appends the rows in table order, the order in which marks() lists them. Everything starts at 0
// except Valid, so the row for Filters/HPF yields Copy 0, Valid 1 and Value 0.
void addFunctions(mixer::Functions& functions, const std::vector<F>& table) {
  for (const F& row : table) {
    mixer::Function& function = functions.add(row.name);
    function.getAttributes().add("Copy", std::int32_t{0});
    for (const char* attribute : row.attributes)
      function.getAttributes().add(attribute, std::int32_t{0});
    for (const P& p : row.parameters) {
      mixer::Parameter& parameter = function.parameters().add(p.name);
      parameter.getAttributes().add("Copy", std::int32_t{0});
      // The std::string makes this a comparison of text; two const char pointers would compare
      // addresses, and equal literals need not share one.
      for (const char* attribute : p.attributes)
        parameter.getAttributes().add(attribute, std::int32_t{attribute == std::string("Valid") ? 1 : 0});
      parameter.getAttributes().add("Value", std::int32_t{0});
    }
  }
}

// Shared by all inputs. Assign has to stay the last row, because the wide console appends its
// extra parameter there.
const std::vector<F> kInputFunctions = {
    {"Equalizer", {"Copy Equalizer"}, {{"LF Gain", {}}, {"HF Gain", {}}, {"Band", {}}}},
    {"Dynamics",
     {"Copy Gate", "Copy Deesser"},
     {{"Gate On/Off", {"Copy Switch"}}, {"Gate Threshold", {}}, {"Deesser On/Off", {}}}},
    {"Pan", {}, {{"Balance", {}}}},
    {"Delay", {}, {{"Time", {}}}},
    {"Filters", {}, {{"HPF", {"Valid"}}}},
    {"Fader", {}, {{"Level", {}}}},
    {"Input", {}, {{"Gain", {}}}},
    {"Assign", {}, {{"A On/Off", {}}}},
};
// Serves the buses and the masters alike.
const std::vector<F> kBusFunctions = {{"Equalizer", {"Copy Equalizer"}, {{"LF Gain", {}}, {"HF Gain", {}}}},
                                      {"Fader", {}, {{"Level", {}}}}};
// Given to every effect whatever its type, so FX1 has a GEQ function too and effectValue() works
// on it.
const std::vector<F> kEffectFunctions = {{"GEQ", {}, {{"1 Band", {}}, {"2 Band", {}}}},
                                         {"Effect Sources", {}, {{"Source", {}}}}};

zelk::Attribute& controlValue(zelk::Collection<virtualdesk::Button>& buttons, const char* name) {
  return buttons.find(name).getAttributes().find("Value");
}

}  // namespace

// The order matters: the doubles and the services come first, because mixer() and desk() look up
// running plug-ins, and then the trees are filled. The small console has 3 inputs, a VCA, a bus
// and 2 masters, 7 channels; the wide one adds 4 inputs and a bus, 12 in all.
ClientHost::ClientHost(bool wide) {
  host_.mainDirectory = program_.mainDirectory();
  host_.add(selection_);
  host_.add(grouping_);
  host_.add(library_);
  std::vector<zelk::Plugin*> services;
  for (const wchar_t* name : {L"Xml", L"Events", L"Status", L"Mixer", L"VirtualDesk", L"HashLookup", L"Clipboard"})
    services.push_back(zelktest::moduleAt(zelktest::testPluginModule(name).c_str()).plugin());
  // A smaller count means that some service did not start. The check is non-fatal because fatal
  // assertions cannot be used in a constructor.
  EXPECT_EQ(host_.startInHostOrder(services).size(), services.size());

  struct Row {
    const char* name;
    const char* type;
    const std::vector<F>* functions;
    std::vector<const char*> buttons;
    std::vector<const char*> touches;
  };
  const std::vector<F> none;
  // The wide console's inputs also send to its second bus.
  std::vector<F> inputFunctions = kInputFunctions;
  // back() is the Assign row. The change lands in the local copy, so the shared table keeps its
  // rows; the channel rows point at this copy, which lives until the constructor ends.
  if (wide) inputFunctions.back().parameters.push_back({"1 Bus On/Off", {}});
  std::vector<Row> channels = {
      {"1", "Input", &inputFunctions, {"PanCopy"}, {"FilterTouch"}},
      {"2", "Input", &inputFunctions, {"PanCopy"}, {"FilterTouch"}},
      {"3", "Input", &inputFunctions, {"PanCopy"}, {"FilterTouch"}},
  };
  if (wide) {
    for (const char* name : {"4", "5", "6", "7"})
      channels.push_back({name, "Input", &inputFunctions, {"PanCopy"}, {"FilterTouch"}});
  }
  // The VCA gets a channel and a strip like the others, but no functions, buttons or touches.
  channels.push_back({"V", "VCA", &none, {}, {}});
  channels.push_back({"A", "Bus", &kBusFunctions, {"BusSelect"}, {}});
  if (wide) channels.push_back({"1 Bus", "Bus", &kBusFunctions, {"BusSelect"}, {}});
  channels.push_back({"Mix L", "Master", &kBusFunctions, {"MasterSelect"}, {}});
  channels.push_back({"Mix R", "Master", &kBusFunctions, {"MasterSelect"}, {}});
  for (const Row& row : channels) {
    mixer::Channel& made = mixer().channels().add(row.name);
    made.getAttributes().add("Type", plat::widenBytes(row.type));
    made.getAttributes().add("Copy", std::int32_t{0});
    made.getAttributes().add("Width", std::int32_t{1});
    made.getAttributes().add("Unlink", std::int32_t{0});
    // A default reference stands for no neighbour, so the channels start out unlinked until link()
    // fills these in.
    made.getAttributes().add("Last Attached Channel", mixer::ChannelReference());
    made.getAttributes().add("Next Attached Channel", mixer::ChannelReference());
    addFunctions(made.functions(), *row.functions);
    virtualdesk::Strip& strip = desk().strips().add(row.name);
    // Empty at first; a test writes an effect's name here to insert that effect on the strip.
    strip.getAttributes().add("InsertedEffect", std::wstring());
    for (const char* button : row.buttons)
      strip.buttons().add(button).getAttributes().add("Value", std::int32_t{0});
    for (const char* touch : row.touches)
      strip.touches().add(touch).getAttributes().add("Value", std::int32_t{0});
  }
  std::vector<std::pair<const char*, const char*>> effects = {
      {"FX1", "Reverix"}, {"A GEQ", "Graphic EQ"}, {"Mix L GEQ", "Graphic EQ"}, {"Z", "ZAZO Group"}};
  if (wide) effects.emplace_back("1 Bus GEQ", "Graphic EQ");
  for (auto [name, type] : effects) {
    mixer::Effect& made = mixer().effects().add(name);
    made.getAttributes().add("Type", plat::widenBytes(type));
    made.getAttributes().add("Copy", std::int32_t{0});
    made.getAttributes().add("Algorithm", std::wstring(L"GEQ"));
    made.getAttributes().add("Unlink", std::int32_t{0});
    addFunctions(made.functions(), kEffectFunctions);
    virtualdesk::Effect& virtualEffect = desk().effects().add(name);
    virtualEffect.buttons().add("EffectCopySelection").getAttributes().add("Value", std::int32_t{0});
    // The button and the touch share one name, which is why effectControl() takes a flag to tell
    // them apart.
    virtualEffect.touches().add("EffectCopySelection").getAttributes().add("Value", std::int32_t{0});
  }
  virtualdesk::Bay& bay = desk().bays().add("Rovudivado 1");
  bay.buttons().add("Undo").getAttributes().add("Value", std::int32_t{0});
  bay.leds().add("Undo").getAttributes().add("Value", std::int32_t{0});
}

ClientHost::~ClientHost() {
  // The client goes first, while the plug-ins it uses are still held. Leaving it to member
  // destruction would be too late, since releaseAll() runs in this body, before any member is
  // destroyed.
  client_.reset();
  host_.releaseAll();
}

// Builds the client on the fixture's own state_, which is declared before client_ and so outlives
// it.
copypasteclient::CopyPasteClientImpl& ClientHost::start() {
  client_ = std::make_unique<copypasteclient::CopyPasteClientImpl>(host_, state_);
  return *client_;
}

// Needs a started Mixer plug-in, as the pointer found is dereferenced at once.
mixer::Mixer& ClientHost::mixer() { return *mixer::findMixer(host_); }

virtualdesk::VirtualDesk& ClientHost::desk() { return *virtualdesk::findVirtualDesk(host_); }

zelk::Attribute& ClientHost::status(const char* category, const char* parameter, const char* attribute) {
  return status::findStatus(host_)->categories().find(category).parameters().find(parameter).getAttributes().find(
      attribute);
}

clipboard::ClipboardEntries& ClientHost::entries() { return clipboard::findClipboard(host_)->entries(); }

std::int32_t ClientHost::mark(const zelk::GenericItem& item) {
  return item.getAttributes().find("Copy").getValueAsLong();
}

std::int32_t ClientHost::mark(const std::string& name, const std::string& function) {
  return mark(channel(name).functions().find(function));
}

std::int32_t ClientHost::mark(const std::string& name, const std::string& function, const std::string& parameter) {
  return mark(channel(name).functions().find(function).parameters().find(parameter));
}

// Goes depth first: the channel's own mark as a bare number, then each function followed by its
// parameters. An unmarked input begins 0, Equalizer=0, Equalizer/LF Gain=0.
std::vector<std::string> ClientHost::marks(const std::string& name) {
  mixer::Channel& item = channel(name);
  std::vector<std::string> lines{std::to_string(mark(item))};
  for (std::size_t f = 0; f < item.functions().getCount(); ++f) {
    mixer::Function& function = item.functions().getAt(f);
    lines.push_back(function.getName() + "=" + std::to_string(mark(function)));
    for (std::size_t p = 0; p < function.parameters().getCount(); ++p) {
      mixer::Parameter& parameter = function.parameters().getAt(p);
      lines.push_back(function.getName() + "/" + parameter.getName() + "=" + std::to_string(mark(parameter)));
    }
  }
  return lines;
}

void ClientHost::setAttribute(const std::string& name, const std::string& function, const char* attribute,
                              std::int32_t value) {
  channel(name).functions().find(function).getAttributes().find(attribute).setValue(value);
}

void ClientHost::setParameterAttribute(const std::string& name, const std::string& function,
                                       const std::string& parameter, const char* attribute, std::int32_t value) {
  channel(name).functions().find(function).parameters().find(parameter).getAttributes().find(attribute).setValue(value);
}

zelk::Attribute& ClientHost::stripButton(const std::string& name, const char* button) {
  return controlValue(desk().strips().find(name).buttons(), button);
}

zelk::Attribute& ClientHost::stripTouch(const std::string& name, const char* touch) {
  return desk().strips().find(name).touches().find(touch).getAttributes().find("Value");
}

zelk::Attribute& ClientHost::effectControl(const std::string& name, const char* control, bool touch) {
  virtualdesk::Effect& virtualEffect = desk().effects().find(name);
  return touch ? virtualEffect.touches().find(control).getAttributes().find("Value")
               : controlValue(virtualEffect.buttons(), control);
}

// Writes one side of each channel, so that calls combine into a chain: link(1, 2) and link(2, 3)
// leave 2 with 1 before it and 3 after it. A further link(3, 1) closes the chain into a ring.
void ClientHost::link(const std::string& first, const std::string& second) {
  channel(first).getAttributes().find("Next Attached Channel").setValue(channel(second).getReference());
  channel(second).getAttributes().find("Last Attached Channel").setValue(channel(first).getReference());
}

void ClientHost::pair(const std::string& first, const std::string& second) {
  link(first, second);
  channel(first).getAttributes().find("Width").setValue(std::int32_t{2});
  channel(second).getAttributes().find("Width").setValue(std::int32_t{0});
}

zelk::Attribute& ClientHost::value(const std::string& name, const std::string& function, const std::string& parameter) {
  return channel(name).functions().find(function).parameters().find(parameter).getAttributes().find("Value");
}

// Looks in the GEQ function alone; the Source parameter of Effect Sources cannot be reached
// through it.
zelk::Attribute& ClientHost::effectValue(const std::string& name, const std::string& parameter) {
  return effect(name).functions().find("GEQ").parameters().find(parameter).getAttributes().find("Value");
}

}  // namespace copypasteclienttest
