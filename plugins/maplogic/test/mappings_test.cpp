// The service's start on a mappings file of the tests' own: strip, effect and
// bay mappings, mutable links, and a start that fails.

#include "MapLogicImpl.h"
#include "maplogic_fixture.h"
#include "status/Status.h"
#include "zelk/Plugins.h"

namespace maplogictest {

// Each test builds small mixer and desk trees, writes an XML mappings text, starts the service on
// the fixture's host and then reads link counts or moves a control to see where its value lands.
// The trees and the text have to be ready before start, since that is when the links are made.
// What a mapping should not do is checked by adding near misses, such as controls, types or paths
// that must stay unlinked, beside the entries that match. The start's result is asserted before
// the mapping tables are used, because they are null when there is nothing to serve. TearDown
// stops the service while the fixture's trees still stand.
class MappingsTest : public MapLogicFixture {
 protected:
  // The links go before the trees they hold on to.
  void TearDown() override {
    service.stop();
    MapLogicFixture::TearDown();
  }
  // The result of the path lookup is dereferenced unchecked, so a test may only name a parameter
  // and attribute that the Status tree already has.
  zelk::Attribute& statusValue(const std::string& parameter, const std::string& attribute) {
    return *host.getAttribute("Status\\Categories\\Desk\\Parameters\\" + parameter + "\\Attributes\\" + attribute);
  }
  // The "Bay Type" set here is what a BayMapping's Type is matched against; the bay's name plays
  // no part in that. Call it before the service starts.
  virtualdesk::Bay& bay(const std::string& name, const std::wstring& type) {
    virtualdesk::Bay& made = desk->bays().add(name);
    made.getAttributes().add("Bay Type", type);
    return made;
  }
  static zelk::Attribute& value(zelk::GenericItem& item) { return item.getAttributes().find("Value"); }

  // GoogleTest builds a new fixture object for each test, so every test begins with a service that
  // was never started.
  maplogic::MapLogicImpl service;
};

TEST_F(MappingsTest, StripMappingsFollowTheChannelTypeWildcardsAndExactHaloNames) {
  // The last two types differ only by a prefix: a "Bus" mapping must take "Bus" and leave "Solo
  // Bus" alone. Channels and strips are added in the same order, so position n in one list belongs
  // to position n in the other.
  const std::vector<std::pair<std::string, std::wstring>> channels{
      {"1", L"Input"}, {"2", L"Input"}, {"1 Bus", L"Bus"}, {"Solo L", L"Solo Bus"}};
  for (const auto& [name, type] : channels) {
    mixer::Channel& made = channel(name, type);
    parameter(made, "Fader", "Level", "AudioValue", -90.0);
    // The knob mapping below names a function but no Parameter, so the link looks for a parameter
    // called like the matched control. This one gives "1 Bus Send Level" a target.
    parameter(made, "Assign", "1 Bus Send Level", "AudioValue", -90.0);
    virtualdesk::Strip& strip = desk->strips().add(name);
    control(strip, 4, "Level");
    control(strip, 3, "1 Bus Send Level");
    control(strip, 3, "Bus Send Level");  // no leading blank: no match
    control(strip, 7, "FaderHalo");
    // The mapping's name without a wildcard must match in full; this control shares only the
    // beginning and has to keep its 0.
    control(strip, 7, "FaderHalo Big");
  }
  control(desk->strips().getAt(1), 3, "2 Bus Send Level");  // no such parameter: skipped
  // Two entries here must add nothing to the link table: the fader "Missing", which no strip has,
  // and the DynamicKnob "Level". The halo entry carries a constant Value instead of a parameter,
  // so it is written to the control once and is not counted as a link either.
  writeMappings(R"(<Mappings><StripMappings>
    <StripMapping><Type>Input</Type>
      <FaderMaps><FaderMap><Name>Level</Name><LinkType>Fader</LinkType><MixerParameter><Function>Fader</Function>
        <Parameter>Level</Parameter><Attribute>AudioValue</Attribute></MixerParameter></FaderMap>
        <FaderMap><Name>Missing</Name><LinkType>Fader</LinkType><MixerParameter><Function>Fader</Function>
        <Parameter>Level</Parameter><Attribute>AudioValue</Attribute></MixerParameter></FaderMap></FaderMaps>
      <KnobMaps><KnobMap><Name>* Bus Send Level</Name><LinkType>Knob</LinkType><MixerParameter>
        <Function>Assign</Function><Attribute>AudioValue</Attribute></MixerParameter></KnobMap>
        <KnobMap><Name>Level</Name><LinkType>DynamicKnob</LinkType></KnobMap></KnobMaps>
      <FaderHaloMaps><FaderHaloMap><Name>FaderHalo</Name><LinkType>FaderHalo</LinkType><Value>9</Value></FaderHaloMap>
      </FaderHaloMaps>
    </StripMapping>
    <StripMapping><Type>Bus</Type><FaderMaps><FaderMap><Name>Level</Name><LinkType>Fader</LinkType><MixerParameter>
      <Function>Fader</Function><Parameter>Level</Parameter><Attribute>AudioValue</Attribute></MixerParameter>
      </FaderMap></FaderMaps></StripMapping>
  </StripMappings></Mappings>)");
  // The fatal form is needed: after a failed start stripMappings() is null and the next line would
  // dereference it.
  ASSERT_TRUE(service.start(host));
  const maplogic::LinkTable& links = service.stripMappings()->linkTable();
  // Inputs: fader and "1 Bus Send Level" each; the bus: its fader; solo: none.
  EXPECT_EQ(links.size(), 5u);
  // getAt counts from zero, so this is strip "2", the one that was given the extra knob "2 Bus
  // Send Level".
  virtualdesk::Strip& second = desk->strips().getAt(1);
  EXPECT_TRUE(links.holds(value(second.knobs().find("1 Bus Send Level"))));
  EXPECT_FALSE(links.holds(value(second.knobs().find("Bus Send Level"))));
  EXPECT_FALSE(links.holds(value(second.knobs().find("2 Bus Send Level"))));
  EXPECT_FALSE(links.holds(value(desk->strips().getAt(3).faders().find("Level"))));
  EXPECT_EQ(value(second.faderHalos().find("FaderHalo")).getValueAsLong(), 9);
  EXPECT_EQ(value(second.faderHalos().find("FaderHalo Big")).getValueAsLong(), 0);
  // Index 2 is the bus strip. It has a control named "FaderHalo", but the Bus mapping lists no
  // halo entry, so the 9 of the Input mapping must not reach it.
  EXPECT_EQ(value(desk->strips().getAt(2).faderHalos().find("FaderHalo")).getValueAsLong(), 0);

  // Strip 2's fader sets channel 2's level from "Gain"; the wildcard knob
  // moves the parameter named like its control.
  value(second.faders().find("Level")).setValue(std::int32_t{0});
  // The fader entry names no Table, and the value still goes through "Gain": fader position 0
  // gives the level in row 0 of that table.
  EXPECT_EQ(mixer->channels()
                .getAt(1)
                .functions()
                .find("Fader")
                .parameters()
                .find("Level")
                .getAttributes()
                .find("AudioValue")
                .getValueAsDouble(),
            table("Gain").getValueAsDouble(0));
  value(second.knobs().find("1 Bus Send Level")).setValue(std::int32_t{1});
  EXPECT_EQ(mixer->channels()
                .getAt(1)
                .functions()
                .find("Assign")
                .parameters()
                .find("1 Bus Send Level")
                .getAttributes()
                .find("AudioValue")
                .getValueAsDouble(),
            table("Gain").getValueAsDouble(1));
}

TEST_F(MappingsTest, EffectMappingsPairEffectsByIndexAndSkipOtherTypes) {
  // Both effects get the same function, parameter and display, so only the type can explain why
  // one display is filled and the other is not.
  for (const auto& [name, type] :
       std::vector<std::pair<std::string, std::wstring>>{{"1", L"Reverix"}, {"2", L"ZAZO Group"}}) {
    mixer::Effect& effect = mixer->effects().add(name);
    effect.getAttributes().add("Type", type);
    effect.functions().add("Reverb").parameters().add("Time").getAttributes().add("AudioValue", 1.5);
    virtualdesk::Effect& shown = desk->effects().add(name);
    shown.displays().add("Time").getAttributes().add("Value", std::wstring());
  }
  writeMappings(R"(<Mappings><EffectMappings><EffectMapping><Type>Reverix</Type>
      <DisplayMaps><DisplayMap><Name>Time</Name><LinkType>Display</LinkType><Table>Values</Table><MixerParameter>
      <Function>Reverb</Function><Parameter>Time</Parameter><Attribute>AudioValue</Attribute></MixerParameter>
      </DisplayMap></DisplayMaps></EffectMapping></EffectMappings></Mappings>)");
  ASSERT_TRUE(service.start(host));
  EXPECT_EQ(service.effectMappings()->linkTable().size(), 1u);
  // Nothing changes the parameter after the start, so the link itself must have written the first
  // text. The 1.5 is padded on the left to five characters.
  EXPECT_EQ(value(desk->effects().getAt(0).displays().find("Time")).getValueAsString(), L"  1.5");
  EXPECT_EQ(value(desk->effects().getAt(1).displays().find("Time")).getValueAsString(), L"");
}

TEST_F(MappingsTest, AMappingWithoutTypeFailsTheStartAndLeavesNoLink) {
  mixer::Channel& made = channel("1", L"Input");
  zelk::Attribute& level = parameter(made, "Fader", "Level", "AudioValue", -90.0);
  virtualdesk::Strip& strip = desk->strips().add("1");
  zelk::Attribute& fader = control(strip, 4, "Level");
  // The complete mapping stands first on purpose of the check: its fader could already be linked
  // when the second mapping, which has no Type, makes the start fail.
  writeMappings(R"(<Mappings><StripMappings>
    <StripMapping><Type>Input</Type><FaderMaps><FaderMap><Name>Level</Name><LinkType>Fader</LinkType>
      <MixerParameter><Function>Fader</Function><Parameter>Level</Parameter><Attribute>AudioValue</Attribute>
      </MixerParameter></FaderMap></FaderMaps></StripMapping>
    <StripMapping><FaderMaps/></StripMapping></StripMappings></Mappings>)");
  EXPECT_FALSE(service.start(host));
  EXPECT_EQ(service.stripMappings(), nullptr);
  // A link left over from the first mapping would move the level away from -90.0 here.
  fader.setValue(std::int32_t{100});
  EXPECT_EQ(level.getValueAsDouble(), -90.0);
}

TEST_F(MappingsTest, WithoutXmlTheStartSucceedsWithoutTablesAndASecondStartKeepsTheFirstServices) {
  // This host shares four plugins with the fixture's host but has no XML plugin, and it offers a
  // different grouping, so the last check can tell which of the two groupings the service uses.
  zelktest::TestHost noXml;
  for (const wchar_t* name : {L"Mixer", L"VirtualDesk", L"Status", L"Tables"})
    noXml.add(*host.getPlugin(name));
  zelktest::RecordingGrouping other;
  noXml.add(other);
  // An empty Mappings element is enough for a successful start with a table object that is not
  // null, which sets it apart from the start without XML.
  writeMappings("<Mappings/>");
  ASSERT_TRUE(service.start(host));
  EXPECT_NE(service.stripMappings(), nullptr);
  service.stop();
  ASSERT_TRUE(service.start(noXml));
  EXPECT_EQ(service.stripMappings(), nullptr);
  EXPECT_EQ(service.effectMappings(), nullptr);
  EXPECT_EQ(service.bayMappings(), nullptr);
  // The grouping found by the first start survives both stop() and the start on another host;
  // "other" is not taken up.
  EXPECT_EQ(service.services().channelGrouping, grouping.channelGrouping());
}

TEST_F(MappingsTest, MissingFileFailsAndMissingNeighboursLeaveNoTables) {
  EXPECT_FALSE(service.start(host));  // no mappings.xml
  zelktest::TestHost bare;
  maplogic::MapLogicImpl alone;
  // A host without any plugins makes the start return false instead of throwing, and the recall
  // query below must still answer false on a service that never got going.
  EXPECT_FALSE(alone.start(bare));
  EXPECT_FALSE(alone.isSnapshotBeingRecalled());
}

TEST_F(MappingsTest, BayLinksPerBayOfTheTypeAndMutableKnobs) {
  virtualdesk::Bay& first = bay("Dazedazo 1", L"Dazedazo");
  virtualdesk::Bay& second = bay("Dazedazo 2", L"Dazedazo");
  virtualdesk::Bay& other = bay("Rovudivado 1", L"Rovudivado");
  for (virtualdesk::Bay* each : {&first, &second, &other}) {
    each->knobs().add("Brightness").getAttributes().add("Value", std::int32_t{0});
    zelk::Attributes& free = each->knobs().add("Free").getAttributes();
    free.add("Value", std::int32_t{0});
    free.add("Destination", std::wstring());
    each->leds().add("Flash").getAttributes().add("Value", std::int32_t{0});
  }
  // "Absent" names a knob no bay has, and the second "Brightness" entry points to a path that does
  // not exist; both are passed over without failing the start. "Free" has no AttributePath, and
  // its links are held in mutableLinks() and not in linkMap().
  writeMappings(R"(<Mappings><BayMappings><BayMapping><Type>Dazedazo</Type><Type>Rovudivado</Type>
      <KnobMaps><KnobMap><Name>Brightness</Name><LinkType>Knob</LinkType><Table>Longs</Table>
        <AttributePath>Status\Categories\Desk\Parameters\Brightness Settings\Attributes\BRT Side Logos</AttributePath>
        </KnobMap>
        <KnobMap><Name>Free</Name><LinkType>Knob</LinkType><Table>Steps</Table>
        <MixerParameter><Function>F</Function><Attribute>A</Attribute></MixerParameter></KnobMap>
        <KnobMap><Name>Absent</Name><LinkType>Knob</LinkType>
        <AttributePath>Status\Categories\Desk\Parameters\Brightness Settings\Attributes\BRT Side Logos</AttributePath>
        </KnobMap>
        <KnobMap><Name>Brightness</Name><LinkType>Knob</LinkType>
        <AttributePath>Status\Categories\Desk\Parameters\Nothing\Attributes\Value</AttributePath></KnobMap></KnobMaps>
      <LedMaps><LedMap><Name>Flash</Name><LinkType>FlashingLed</LinkType>
        <AttributePath>Status\Categories\Desk\Parameters\Brightness Settings\Attributes\Flash</AttributePath>
        </LedMap></LedMaps>
    </BayMapping></BayMappings></Mappings>)");
  ASSERT_TRUE(service.start(host));
  // All bays are counted, including the Rovudivado bay that receives no links.
  EXPECT_EQ(service.bayCount(), 3);
  // Two knobs and two flashing LEDs in the Dazedazo bays; the second "Type"
  // is not read.
  EXPECT_EQ(service.bayMappings()->linkMap().size(), 4u);
  EXPECT_EQ(service.bays()->mutableLinks().size(), 2u);
  EXPECT_FALSE(service.bayMappings()->linkMap().holds(value(other.knobs().find("Brightness"))));

  zelk::Attribute& logos = statusValue("Brightness Settings", "BRT Side Logos");
  // The knob's value acts as a step: the attribute starts at 3, and 1 makes it 4. Using the second
  // bay shows that each bay of the type drives the same status attribute.
  value(second.knobs().find("Brightness")).setValue(std::int32_t{1});
  EXPECT_EQ(logos.getValueAsLong(), 4);
  statusValue("Brightness Settings", "Flash").setValue(std::int32_t{1});
  // The LED is driven by the flashing timer, so the tick has to come after the status change and
  // before the LED is read.
  events.tick("DeskLedFlashing");
  EXPECT_EQ(value(first.leds().find("Flash")).getValueAsLong(), 1);

  // A mutable knob follows its "Destination"; an unknown path or an empty
  // one leaves it without effect.
  zelk::Attribute& free = value(first.knobs().find("Free"));
  zelk::Attribute& destination = first.knobs().find("Free").getAttributes().find("Destination");
  free.setValue(std::int32_t{1});
  EXPECT_EQ(logos.getValueAsLong(), 4);
  destination.setValue(
      std::wstring(L"Status\\Categories\\Desk\\Parameters\\Brightness Settings\\Attributes\\BRT Side Logos"));
  // Only this step counts: 4 - 1 = 3. Had the 1 turned while "Destination" was empty been kept and
  // applied later, the result would be 4.
  free.setValue(std::int32_t{-1});
  EXPECT_EQ(logos.getValueAsLong(), 3);
  // The unknown path must also drop the previous target. If the old link remained, the next -1
  // would bring the attribute down to 2.
  destination.setValue(std::wstring(L"Status\\Categories\\Desk\\Parameters\\Nothing\\Attributes\\Value"));
  free.setValue(std::int32_t{-1});
  EXPECT_EQ(logos.getValueAsLong(), 3);
}

TEST_F(MappingsTest, AMutableKnobWhoseTableIsUnknownIgnoresItsDestination) {
  virtualdesk::Bay& only = bay("Dazedazo 1", L"Dazedazo");
  zelk::Attributes& free = only.knobs().add("Free").getAttributes();
  free.add("Value", std::int32_t{0});
  free.add("Destination", std::wstring());
  writeMappings(R"(<Mappings><BayMappings><BayMapping><Type>Dazedazo</Type><KnobMaps><KnobMap><Name>Free</Name>
      <LinkType>Knob</LinkType><Table>Nope</Table></KnobMap></KnobMaps></BayMapping></BayMappings></Mappings>)");
  // Unlike a mapping without Type, an unknown table name does not fail the start.
  ASSERT_TRUE(service.start(host));
  zelk::Attribute& logos = statusValue("Brightness Settings", "BRT Side Logos");
  EXPECT_NO_THROW(free.find("Destination")
                      .setValue(std::wstring(
                          L"Status\\Categories\\Desk\\Parameters\\Brightness Settings\\Attributes\\BRT Side Logos")));
  free.find("Value").setValue(std::int32_t{1});
  // The attribute keeps its starting value 3, although the destination path is valid, because the
  // link has no table to step through.
  EXPECT_EQ(logos.getValueAsLong(), 3);
}

}  // namespace maplogictest
