/*
 * Prepares a running set of plug-ins for each test and takes it down again. The order in SetUp
 * matters: table and status files are written and the event, grouping, message and selection
 * doubles are added before the plug-ins start, and only then are the mixer, desk and tables looked
 * up and put into the services handed to the links. The helpers fill the empty trees on demand, so
 * a test names just the channels and controls it needs.
 */
#include "maplogic_fixture.h"

#include "events/Events.h"
#include "platform/text.h"
#include "zelktest/status_table.h"

namespace maplogictest {

void MapLogicFixture::SetUp() {
  // "Steps": -10 to 10 by index, ring pattern = index. "Values": by value.
  // "Longs": 0 to 5 by index. "Levels": by update.
  std::string steps;
  // 21 entries, with the value v at index v + 10: -10 is index 0, 3 is index 13 and 10 is index
  // 20. The expected positions in the tests rest on this.
  for (int v = -10; v <= 10; ++v) {
    steps += "<Entry><ValueDouble>" + std::to_string(v) + "</ValueDouble><LedRingBitmap>" + std::to_string(v + 10) +
             "</LedRingBitmap></Entry>";
  }
  std::string longs;
  for (int v = 0; v <= 5; ++v)
    longs += "<Entry><ValueLong>" + std::to_string(v) + "</ValueLong></Entry>";
  program.write("system/tables/maplogic_test.xml",
                "<?xml version=\"1.0\"?><Tables>"
                "<Table Name=\"Steps\"><Increment>Index</Increment>" +
                    steps +
                    "</Table>"
                    "<Table Name=\"Values\"><Increment>Value</Increment>"
                    "<Entry><ValueDouble>0</ValueDouble></Entry><Entry><ValueDouble>1.5</ValueDouble></Entry>"
                    "<Entry><ValueDouble>7</ValueDouble></Entry><Entry><ValueDouble>-12</ValueDouble></Entry></Table>"
                    "<Table Name=\"Longs\"><Increment>Index</Increment>" +
                    longs +
                    "</Table>"
                    "<Table Name=\"Levels\"><Increment>Update</Increment>" +
                    steps +
                    "</Table>"
                    "</Tables>");
  // Each row gives category, parameter, attribute, type and start value. The first one has to
  // match the path looked up at the end of SetUp for the snapshot recall attribute.
  zelktest::writeStatusTable(program.path(), {{"Snapshot", "Snapshot Being Recalled", "Value", "Long", {"0"}},
                                              {"Desk", "Brightness Settings", "BRT Side Logos", "Long", {"3"}},
                                              {"Desk", "Brightness Settings", "Flash", "Long", {"0"}},
                                              // The mute and VCA logic's.
                                              {"Desk", "Mute All Outputs", "Value", "Long", {"0"}},
                                              {"Desk", "Current VCA Mute Display Mode", "Value", "String", {""}},
                                              {"Setup", "Mute Safe Assign", "Value", "Long", {"0"}},
                                              {"Setup", "Selected VCA Mute Master", "Value", "String", {""}},
                                              {"Setup", "VCA Setup Master Selected", "Value", "String", {"false"}}});
  host.mainDirectory = program.mainDirectory();
  // Created before a link asks for it by name. The events are ticked by hand, so no test waits for
  // the interval.
  events.events().timerEvents().create("DeskLedFlashing", 250);
  host.add(events);
  host.add(grouping);
  host.add(messageLog);
  host.add(selection);
  host.startTestPlugins();
  mixer = mixer::findMixer(host);
  desk = virtualdesk::findVirtualDesk(host);
  tables = tables::findTables(host);
  // A failed assertion leaves SetUp at once, and GoogleTest then skips the test body, so no test
  // runs on a null pointer; TearDown still runs.
  ASSERT_NE(mixer, nullptr);
  ASSERT_NE(desk, nullptr);
  ASSERT_NE(tables, nullptr);
  services.tables = tables;
  services.channelGrouping = grouping.channelGrouping();
  services.effectGrouping = grouping.effectGrouping();
  services.events = &events.events();
  services.host = &host;
  services.selection = &selection;
  services.snapshotRecall =
      host.getAttribute("Status\\Categories\\Snapshot\\Parameters\\Snapshot Being Recalled\\Attributes\\Value");
}

// Releases the plug-ins while the doubles still exist. The host is declared before them, so by its
// own destruction they would already be gone.
void MapLogicFixture::TearDown() { host.releaseAll(); }

mixer::Channel& MapLogicFixture::channel(const std::string& name, const std::wstring& type) {
  mixer::Channel& made = mixer->channels().add(name);
  made.getAttributes().add("Type", type);
  return made;
}

// Finds the control or makes it. The value is used only for a new control; an existing one keeps
// what it holds, so calling this again with the default 0 is a plain read.
zelk::Attribute& MapLogicFixture::control(virtualdesk::Strip& strip, std::size_t kind, const std::string& name,
                                          std::int32_t value) {
  zelk::GenericCollection& controls = static_cast<zelk::GenericItem&>(strip).getCollection(kind);
  zelk::GenericItem* found = nullptr;
  for (std::size_t i = 0; i < controls.getCount(); ++i) {
    if (controls.getAt(i).getName() == name) found = &controls.getAt(i);
  }
  if (found == nullptr) {
    // Each case has to name the collection that has this index on the strip. If they differed, the
    // search above would miss the control made here and the next call would add it again.
    switch (kind) {
      case 0:
        found = &strip.buttons().add(name);
        break;
      case 1:
        found = &strip.leds().add(name);
        break;
      case 2:
        found = &strip.ledRings().add(name);
        break;
      case 3:
        found = &strip.knobs().add(name);
        break;
      case 4:
        found = &strip.faders().add(name);
        break;
      case 5:
        found = &strip.motors().add(name);
        break;
      case 6:
        found = &strip.touches().add(name);
        break;
      case 7:
        found = &strip.faderHalos().add(name);
        break;
      default:
        // The "Value" added below is a long for displays too, so tests that need a text display
        // build it themselves.
        found = &strip.displays().add(name);
        break;
    }
    return found->getAttributes().add("Value", value);
  }
  return found->getAttributes().find("Value");
}

// Only the XML declaration is put in front, so the body has to bring the single root element
// itself.
void MapLogicFixture::writeMappings(const std::string& body) {
  program.write("system/maplogic/mappings.xml", "<?xml version=\"1.0\"?>" + body);
}

}  // namespace maplogictest
