/*
 * Sets up and drives the surroundings of a metering test. SetUp creates the service but does not
 * start it: a test first fills the trees and, if it wants its own, the configuration files, and
 * then calls start, which binds links to what it finds. The XML helpers only return text, nested
 * from link to channel type and handed to writeConfiguration. After start a test sets source or
 * status attributes and reads the meters, with tickAfter for whatever depends on time.
 */
#include "metering_fixture.h"

#include "events/Events.h"
#include "platform/text.h"
#include "status/Status.h"
#include "zelktest/status_table.h"

namespace meteringtest {

void MeteringFixture::SetUp() {
  // Written before the plug-ins start, so the status tree has these entries when status() looks
  // them up. The hold time counts steps of 96 ms: 21 gives 2016 ms.
  zelktest::writeStatusTable(
      program.path(), {{"Settings", "Meter Peak Hold Time", "Value", "Long", {"21"}},
                       {"Settings", "Input Meter Selection", "Value", "Long", {"0"}},
                       {"System Information", "Product Information", "Name", "String", {plat::toUtf8(product())}},
                       {"System Information", "Core", "Expanded Stereo Busses Mode", "Long", {"0"}}});
  host.product = product();
  host.mainDirectory = program.mainDirectory();
  host.add(events);
  host.add(messageLog);
  host.startTestPlugins();
  mixer = mixer::findMixer(host);
  desk = virtualdesk::findVirtualDesk(host);
  tables = tables::findTables(host);
  // A failed assertion here makes GoogleTest skip the test body, so tests use these pointers
  // unchecked. TearDown still runs, with metering possibly null.
  ASSERT_NE(mixer, nullptr);
  ASSERT_NE(desk, nullptr);
  ASSERT_NE(tables, nullptr);
  metering = std::make_unique<metering::MeteringImpl>(&clock);
}

void MeteringFixture::TearDown() {
  // The service goes first, while the attributes its links point at still exist in the host's
  // plug-ins.
  metering.reset();
  host.releaseAll();
}

mixer::Channel& MeteringFixture::channel(const std::string& name, const std::wstring& type) {
  mixer::Channel& made = mixer->channels().add(name);
  made.getAttributes().add("Type", type);
  // Width 1 makes a stereo meter show the channel's own level on both sides; tests set 0 to see
  // the partner's.
  if (type == L"Bus") made.getAttributes().add("Width", std::int32_t{1});
  return made;
}

virtualdesk::Strip& MeteringFixture::strip(const std::string& name) {
  // Found or made, so a test can name the same strip repeatedly; channel, in contrast, adds on
  // each call.
  virtualdesk::Strip* found = desk->strips().lookup(name);
  return found != nullptr ? *found : desk->strips().add(name);
}

zelk::Attribute& MeteringFixture::peakOf(virtualdesk::Strip& item, const std::string& name) {
  return item.meters().find(name).getAttributes().find("Peak");
}

void MeteringFixture::shippedInput(const std::string& name) {
  mixer::Channel& input = channel(name, L"Input");
  for (const char* p : {"Input Meter", "Meter"})
    parameter(input, "Input", p);
  for (const char* p : {"Pre Fader Meter", "After Fader Meter"})
    parameter(input, "Fader", p);
  // Gain reduction rests at 0.0, which reads 0 on its scale, whereas the level meters above take
  // the default of -130.
  parameter(input, "Compressor/Limiter", "Meter", 0.0);
  parameter(input, "Dynamics", "Meter", 0.0);
  parameter(input, "Dynamics", "Gate Meter", 0.0);
  virtualdesk::Strip& made = strip(name);
  for (const char* m : {"Gui Meter", "MeterBridge Meter"})
    meter(made, m, true);
  for (const char* m :
       {"Mono Meter", "Stereo Meter Left", "Stereo Meter Right", "Grm Meter", "Grm Meter Left", "Grm Meter Right",
        "Deesser Meter", "Gate Meter", "Overload Meter", "Overload Meter Left", "Overload Meter Right"})
    meter(made, m);
}

void MeteringFixture::shippedBus(const std::string& name) {
  mixer::Channel& bus = channel(name, L"Bus");
  parameter(bus, "Fader", "After Fader Meter");
  parameter(bus, "Compressor/Limiter", "Meter", 0.0);
  virtualdesk::Strip& made = strip(name);
  made.getAttributes().add("Type", std::wstring(L"Bus"));
  for (const char* m : {"Gui Meter", "MeterBridge Meter"})
    meter(made, m, true);
  for (const char* m : {"Stereo Meter Left", "Stereo Meter Right", "Mono Meter", "Grm Meter", "Grm Meter Left",
                        "Grm Meter Right", "Grm Desk Meter", "Grm Desk Meter Left", "Grm Desk Meter Right",
                        "Overload Meter", "Overload Meter Left", "Overload Meter Right", "Gui Overload Meter"})
    meter(made, m);
}

// Call it before start. The bodies go in unescaped, so names must be free of XML's special
// characters.
void MeteringFixture::writeConfiguration(const std::string& linkTypes, const std::string& meters) {
  program.write("system/Metering/meterlinks.xml",
                "<?xml version=\"1.0\"?><MeterLinkTypes>" + linkTypes + "</MeterLinkTypes>");
  program.write("system/Metering/meters.xml", "<?xml version=\"1.0\"?><ChannelTypes>" + meters + "</ChannelTypes>");
}

std::string MeteringFixture::linkType(const std::string& name, const std::string& table, std::optional<double> decay,
                                      const std::string& meterType) {
  std::string text = "<MeterLinkType><Name>" + name + "</Name>";
  // Absent options leave out the whole element, which is how tests get a type without a table or
  // decay rate.
  if (!table.empty()) text += "<Table>" + table + "</Table>";
  if (decay) text += "<DecayRate type=\"r8\">" + std::to_string(*decay) + "</DecayRate>";
  if (!meterType.empty()) text += "<MeterType>" + meterType + "</MeterType>";
  return text + "</MeterLinkType>";
}

std::string MeteringFixture::meterLink(const std::string& name, const std::string& target, const std::string& type,
                                       const std::string& function, const std::string& source) {
  return "<MeterLink><Name>" + name + "</Name><Target>" + target + "</Target><Type>" + type + "</Type><Function>" +
         function + "</Function><Source>" + source + "</Source></MeterLink>";
}

std::string MeteringFixture::channelType(const std::string& name, const std::string& links) {
  return "<ChannelType><Name>" + name + "</Name><MeterLinks>" + links + "</MeterLinks></ChannelType>";
}

zelk::Attribute& MeteringFixture::status(const std::string& category, const std::string& parameter,
                                         const std::string& attribute) {
  status::Status* root = status::findStatus(host);
  return root->categories().find(category).parameters().find(parameter).getAttributes().find(attribute);
}

void MeteringFixture::tickAfter(std::uint32_t milliseconds) {
  // The clock moves before the tick, so the links see the new time. There is one tick however long
  // the interval, and the unsigned sum wraps: 0xFFFFFF00 plus 1000 gives 744.
  clock.ms += milliseconds;
  ASSERT_TRUE(events.tick("40ms"));
}

}  // namespace meteringtest
