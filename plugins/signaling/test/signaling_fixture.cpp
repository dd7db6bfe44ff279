/*
 * Builds a small program directory and plug-in host for the signaling tests and gives short access
 * to the attributes they drive and check. SetUp writes the status table, the name tables and the
 * function definitions; startSignaling then starts the plug-ins, adds the GPIO tree and the
 * control bay, and starts the signaling part on them. The accessors need the trees that
 * startSignaling sets up, so it has to come first. Tests act by writing controls, contacts, keys
 * or channel values and read the results from the same status tree.
 */
#include "signaling_fixture.h"

#include "platform/text.h"
#include "xml/ZelkXml.h"
#include "zelktest/status_table.h"

namespace signalingtest {

namespace {

// Combined with the locations, these give the names of the four lists and, with " Up" and " Down",
// of the eight keys.
const char* const kKinds[] = {"GPI", "GPO"};
const char* const kLocations[] = {"Local I/O", "Stagebox"};

// An entry's value is its position, so the order of the names fixes the numbers the tests use.
// Names go into the XML unescaped and must not hold characters such as "<" or "&".
std::string entries(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    text +=
        "<Entry><ValueLong>" + std::to_string(i) + "</ValueLong><StringValue>" + names[i] + "</StringValue></Entry>";
  }
  return text;
}

std::string table(const std::string& name, const std::vector<std::string>& names) {
  return "<Table Name=\"" + name + "\">" + entries(names) + "</Table>";
}

// The functions made here share the path pattern and the table "Test Channels"; the attribute, the
// type and the on and off values vary. The table's values start at 0 while its strings start at
// "1", so value 2 carries the string "3".
std::string function(const std::string& type, const std::string& name, const std::string& attribute,
                     const std::string& on, const std::string& off) {
  return "<Function><Type>" + type + "</Type><Name>" + name +
         "</Name><Path>Status\\Categories\\Test\\Parameters\\Channel %Parameter%\\Attributes\\" + attribute +
         "</Path><ParameterTable>Test Channels</ParameterTable><OnValue>" + on + "</OnValue><OffValue>" + off +
         "</OffValue></Function>";
}

}  // namespace

void SignalingFixture::SetUp() {
  std::vector<zelktest::StatusRow> rows;
  for (const char* kind : kKinds) {
    for (const char* location : kLocations) {
      const std::string parameter = std::string(kind) + " " + location;
      // The columns of a list are arrays with one element per port and start empty.
      for (const char* name : {"On/Off", "Time", "Status"})
        rows.push_back({"GPIO", parameter, name, "LongArray", {}});
      for (const char* name : {"Function", "Parameter", "Polarity", "Edge", "Pin"}) {
        rows.push_back({"GPIO", parameter, name, "StringArray", {}});
      }
      rows.push_back({"GPIO", parameter, "CurrentSelection", "Long", {"0"}});
    }
    const std::string controls = std::string(kind) + " Controls";
    // The edit row holds single values: a number for each control and, below, a text for those
    // shown by name.
    for (const char* name : {"On/Off", "Function", "Parameter", "Polarity", "Time", "Edge", "Pin"}) {
      rows.push_back({"GPIO", controls, name, "Long", {"0"}});
    }
    for (const char* name : {"FunctionString", "ParameterString", "PolarityString", "EdgeString", "PinString"}) {
      rows.push_back({"GPIO", controls, name, "String", {}});
    }
  }
  // As many channels as "Test Channels" has entries. "Level" starts at -90, below both values of
  // "FDR START" (-85.0 and -88.0).
  for (int channel = 1; channel <= 5; ++channel) {
    const std::string parameter = "Channel " + std::to_string(channel);
    rows.push_back({"Test", parameter, "Mute", "Long", {"0"}});
    rows.push_back({"Test", parameter, "Level", "Double", {"-90"}});
  }
  zelktest::writeStatusTable(program.path(), rows);
  // The position in a function table is the function number: "CH MUTE" is 1 for a GPI but 2 for a
  // GPO, and 0 is the empty entry. "MISSING" is number 3 for a GPI and has no definition in
  // Signaling.xml.
  program.write("system/tables/signaling.xml",
                "<?xml version=\"1.0\"?><Tables>" + table("GPIFunctions", {"", "CH MUTE", "BAD TYPE", "MISSING"}) +
                    table("GPOFunctions", {"", "FDR START", "CH MUTE"}) +
                    table("GPIOEdge", {"Rising", "Falling", "Both"}) + table("GPIOPolarity", {"Negative", "Positive"}) +
                    table("Test Channels", {"1", "2", "3", "4", "5"}) + "</Tables>");
  // "BAD TYPE" is defined with the type "Text", unlike the "Long" and "Double" of the others. "CH
  // MUTE" has opposite values in the two parts: 1 is on for a GPI, 0 is on for a GPO.
  program.write("system/signaling/Signaling.xml",
                "<?xml version=\"1.0\"?><Signaling><GPI><Functions>" + function("Long", "CH MUTE", "Mute", "1", "0") +
                    function("Text", "BAD TYPE", "Mute", "1", "0") + "</Functions></GPI><GPO><Functions>" +
                    function("Double", "FDR START", "Level", "-85.0", "-88.0") +
                    function("Long", "CH MUTE", "Mute", "0", "1") + "</Functions></GPO></Signaling>");
  // An empty list, so this file brings no virtual GPIOs of its own.
  program.write("system/gpio/GPIOVirtuals.xml", "<?xml version=\"1.0\"?><Virtuals/>");
  host.mainDirectory = program.mainDirectory();
  host.add(events);
  host.add(log);
}

void SignalingFixture::TearDown() {
  // A test that never started signaling has nothing to stop. Stopping comes before the host
  // releases its plug-ins, because the signaling part still refers to their trees.
  if (signaling) signaling->stop();
  signaling.reset();
  host.releaseAll();
}

// Can be called again in one test: the plug-ins, tree and bay are built the first time, and later
// calls just start a fresh signaling part on them, with the cards added meanwhile already present.
void SignalingFixture::startSignaling() {
  if (gpio == nullptr) {
    host.startTestPlugins();
    status = status::findStatus(host);
    desk = virtualdesk::findVirtualDesk(host);
    ASSERT_NE(status, nullptr);
    ASSERT_NE(desk, nullptr);
    xml::Xml* xml = xml::findXml(host);
    ASSERT_NE(xml, nullptr);
    // Needs the XML plug-in, so the GPIO tree is created after the test plug-ins have started.
    gpio = std::make_unique<GPIOStandIn>(gpio::createGPIORoot(*xml, program.mainDirectory() + L"\\system\\gpio\\"));
    host.add(*gpio);
    // The bay, its screen attribute and all eight keys must exist before signaling starts, since
    // each list looks them up in its constructor. The screen begins on "Local I/O", so the local
    // lists own the edit rows at first.
    virtualdesk::Bay& bay = desk->bays().add("Rovudivado 1");
    bay.getAttributes().add("CurrentMenuGPIOScreen", std::wstring(L"Local I/O"));
    for (const char* kind : kKinds) {
      for (const char* location : kLocations) {
        for (const char* direction : {" Up", " Down"}) {
          bay.buttons()
              .add(std::string(kind) + " " + location + direction)
              .getAttributes()
              .add("Value", std::int32_t{0});
        }
      }
    }
  }
  // The assignment destroys an earlier signaling part before the new one starts, so two never run
  // side by side.
  signaling = std::make_unique<signaling::SignalingImpl>();
  signaling->start(host);
  // start returns nothing and stays inert when something is lacking, so the summary is the way to
  // notice it.
  ASSERT_TRUE(signaling->summary().running);
}

gpio::GPIOCard& SignalingFixture::addCard(std::int32_t unit, std::int32_t slot, std::int32_t inputs,
                                          std::int32_t outputs) {
  gpio::GPIOCard* card = gpio->gpio().addCard("GPIO", unit, slot, inputs, outputs);
  EXPECT_NE(card, nullptr);
  return *card;
}

// Searches the cards on each call and not the virtual GPIOs. An unknown name throws, so a mistyped
// port ends the test at once.
gpio::GPIOPort& SignalingFixture::port(const std::string& name) {
  std::unique_ptr<zelk::DynamicCollectionIterator<gpio::GPIOCard>> it(gpio->gpio().cards().iterator());
  for (; !it->atEnd(); it->next()) {
    if (gpio::GPIOPort* found = it->current()->ports().lookup(name)) return *found;
  }
  throw std::invalid_argument("no GPIO port " + name);
}

// The same attribute SignalingPort subscribes to, so setting it runs the port's change handling.
zelk::Attribute& SignalingFixture::control(const std::string& portName, const std::string& name) {
  return port(portName).controls().find(name).getAttributes().find("AudioValue");
}

zelk::Attribute& SignalingFixture::contact(const std::string& portName) {
  return port(portName).getAttributes().find("Contact");
}

// The function is set before the parameter, because a function change puts the parameter back to
// 0. For a GPI port, function 1, parameter 2, edge 2, polarity 1 and time 0 select "CH MUTE" with
// table value 2, and contact 1 then switches the target on.
void SignalingFixture::configure(const std::string& portName, std::int32_t function, std::int32_t parameter,
                                 std::int32_t edge, std::int32_t polarity, std::int32_t time) {
  control(portName, "On/Off").setValue(std::int32_t{1});
  control(portName, "Function").setValue(function);
  control(portName, "Parameter").setValue(parameter);
  control(portName, "Edge").setValue(edge);
  control(portName, "Polarity").setValue(polarity);
  control(portName, "Time").setValue(time);
}

// Channels are numbered from 1 to 5, as SetUp creates them, whereas parameter values start at 0.
zelk::Attribute& SignalingFixture::mute(int channel) {
  return status->categories()
      .find("Test")
      .parameters()
      .find("Channel " + std::to_string(channel))
      .getAttributes()
      .find("Mute");
}

zelk::Attribute& SignalingFixture::level(int channel) {
  return status->categories()
      .find("Test")
      .parameters()
      .find("Channel " + std::to_string(channel))
      .getAttributes()
      .find("Level");
}

// The list is a full parameter name such as "GPO Stagebox"; edit uses the same lookup with "GPI
// Controls" or "GPO Controls".
zelk::Attribute& SignalingFixture::column(const std::string& list, const std::string& name) {
  return status->categories().find("GPIO").parameters().find(list).getAttributes().find(name);
}

zelk::Attribute& SignalingFixture::edit(const std::string& kind, const std::string& name) {
  return column(kind + " Controls", name);
}

// Takes the full key name, such as "GPI Local I/O Down"; its "Value" is what the list passes on to
// the scrolling.
zelk::Attribute& SignalingFixture::key(const std::string& name) {
  return desk->bays().find("Rovudivado 1").buttons().find(name).getAttributes().find("Value");
}

zelk::Attribute& SignalingFixture::screen() {
  return desk->bays().find("Rovudivado 1").getAttributes().find("CurrentMenuGPIOScreen");
}

// Returns copies, so a result kept from before a change can be compared with the column after it.
std::vector<std::string> SignalingFixture::texts(const std::string& list, const std::string& name) {
  std::vector<std::string> values;
  for (const std::wstring& text : column(list, name).getValueAsStringArray())
    values.push_back(plat::toUtf8(text));
  return values;
}

}  // namespace signalingtest
