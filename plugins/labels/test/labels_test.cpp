// The label objects and the registry on small hand-made trees: the real
// Mixer, VirtualDesk and Status plug-ins with empty trees the tests fill in
// the shape of the shipped templates (the functions "Labels", "Input" and
// "Bus", "Width", the link attributes, the strip's "Channel Label"). Patch
// points are stood in for by items with a "Label".

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BusLabels.h"
#include "LabelsModel.h"
#include "labels/ZelkLabels.h"
#include "mixer/Mixer.h"
#include "platform/text.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"
#include "zelk/Exception.h"
#include "zelk/ItemReference.h"
#include "zelk/SearchImpl.h"
#include "zelktest/program_folder.h"
#include "zelktest/recording_output.h"
#include "zelktest/status_table.h"
#include "zelktest/test_host.h"

// Checks the labelling of channels by changing tree attributes and reading back the texts that
// result. The fixture starts the plug-ins on empty trees, a test adds channels with matching
// strips, and start() then runs the label model over both collections. From then on tests act
// through attribute writes alone, as a user or another plug-in would, and compare the label texts
// and the strip's display. One test drives the exported plug-in object instead of the fixture's
// own model. The later groups cover an input's inherited label and the way buses react to type,
// links and edited texts.
extern "C" zelk::Plugin** GetPlugin(zelk::Plugin** plugin);

namespace labelstest {

// A channel gets a label object only if its "Labels" function has all five; a test below leaves
// out the last one and expects the channel to be skipped.
constexpr const char* kLabelNames[] = {"Fixed", "User", "Short User", "Inherited", "Background Colour"};

class LabelsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The table has to be on disk before the plug-ins start, because the Status tree looked up
    // below is filled from it.
    zelktest::writeStatusTable(program.path(),
                               {{"System Information", "Core", "Expanded Stereo Busses Mode", "Long", {"0"}}});
    host.mainDirectory = program.mainDirectory();
    host.startTestPlugins();
    mixer = mixer::findMixer(host);
    desk = virtualdesk::findVirtualDesk(host);
    ASSERT_NE(mixer, nullptr);
    ASSERT_NE(desk, nullptr);
    // The path repeats the table row: category, parameter, then attribute name. A fatal assertion
    // in SetUp keeps the test body from running on a null pointer.
    expanded = host.getAttribute(
        "Status\\Categories\\System Information\\Parameters\\Core\\Attributes\\"
        "Expanded Stereo Busses Mode");
    ASSERT_NE(expanded, nullptr);
  }
  void TearDown() override {
    // The model goes first: its objects are subscribed to attributes in trees that the host is
    // about to release.
    model.reset();
    host.releaseAll();
  }

  // A channel of the kind with the functions and attributes its template
  // gives it, every label holding "x", and its strip (with the display
  // "Channel Label" unless displayless) at the same position.
  mixer::Channel& channel(const std::string& name, const std::wstring& type, bool displayless = false) {
    // Channel and strip are both appended within this one call, which keeps their indexes equal as
    // long as a test adds neither alone.
    mixer::Channel& made = mixer->channels().add(name);
    made.getAttributes().add("Type", type);
    made.getAttributes().add("Width", std::int32_t{1});
    made.getAttributes().add("Next Attached Channel", zelk::ItemReference());
    made.getAttributes().add("Last Attached Channel", zelk::ItemReference());
    mixer::Parameters& labels = made.functions().add("Labels").parameters();
    // The "x" shows who wrote a text: a label that still reads "x" after start() was not touched
    // by the model.
    for (const char* label : kLabelNames)
      labels.add(label).getAttributes().add("Text", std::wstring(L"x"));
    if (type == L"Input") {
      mixer::Parameters& input = made.functions().add("Input").parameters();
      for (const char* parameter : {"Input Select", "Osc Select", "Corvel Patched"})
        input.add(parameter).getAttributes().add("AudioValue", std::int32_t{0});
      // Each input has two attributes: "Value" refers to the patch point, and "AudioValue" holds
      // the connection, where -1 stands for not connected.
      for (const char* parameter : {"Input1", "Input2"}) {
        input.add(parameter).getAttributes().add("Value", zelk::ItemReference());
        input.find(parameter).getAttributes().add("AudioValue", std::int32_t{-1});
      }
      input.add("Corvel Label").getAttributes().add("AudioValue", std::wstring());
    }
    // A master gets a type as well, so that a test can change it and see that its labels ignore
    // it.
    if (type == L"Bus" || type == L"Master")
      made.functions().add("Bus").parameters().add("Type").getAttributes().add("AudioValue", std::int32_t{0});
    virtualdesk::Strip& strip = desk->strips().add(name);
    if (!displayless) strip.displays().add("Channel Label").getAttributes().add("Value", std::wstring());
    return made;
  }
  // Call this once the channels are in place. Whatever a test sets earlier is found by the first
  // labelling; whatever it sets later has to arrive through a subscription.
  void start() {
    model = std::make_unique<labels::LabelsModel>();
    model->label(mixer->channels(), desk->strips(), *expanded);
  }

  // Returns the attribute itself, so that a test can write to it the way a user's edit would.
  zelk::Attribute& label(const std::string& channel, const char* which) {
    return mixer->channels().find(channel).functions().find("Labels").parameters().find(which).getAttributes().find(
        "Text");
  }
  std::wstring text(const std::string& channel, const char* which) { return label(channel, which).getValueAsString(); }
  // Fixed, user and short label, joined by "/".
  std::wstring three(const std::string& channel) {
    return text(channel, "Fixed") + L"/" + text(channel, "User") + L"/" + text(channel, "Short User");
  }
  std::wstring display(const std::string& channel) {
    return desk->strips()
        .find(channel)
        .displays()
        .find("Channel Label")
        .getAttributes()
        .find("Value")
        .getValueAsString();
  }
  // The default attribute is the one that carries switches and connection values; pass "Value" to
  // reach the patch reference of "Input1" or "Input2".
  zelk::Attribute& input(const std::string& channel, const char* parameter, const char* attribute = "AudioValue") {
    return mixer->channels().find(channel).functions().find("Input").parameters().find(parameter).getAttributes().find(
        attribute);
  }
  zelk::Attribute& busType(const std::string& channel) {
    return mixer->channels().find(channel).functions().find("Bus").parameters().find("Type").getAttributes().find(
        "AudioValue");
  }
  zelk::Attribute& attribute(const std::string& channel, const char* name) {
    return mixer->channels().find(channel).getAttributes().find(name);
  }
  // Attaches second after first, then widens both, as channel grouping does.
  void link(const std::string& first, const std::string& second) {
    attribute(first, "Next Attached Channel").setValue(zelk::ItemReference(&mixer->channels().find(second)));
    attribute(second, "Last Attached Channel").setValue(zelk::ItemReference(&mixer->channels().find(first)));
    // A new width makes a bus relabel itself, and the relabel reads the chain, so both references
    // must be set by now. With them in place "2 Bus" finds "1 Bus" and its fixed label becomes
    // "Aux 1".
    attribute(first, "Width").setValue(std::int32_t{2});
    attribute(second, "Width").setValue(std::int32_t{2});
  }
  void unlink(const std::string& first, const std::string& second) {
    attribute(first, "Next Attached Channel").setValue(zelk::ItemReference());
    attribute(second, "Last Attached Channel").setValue(zelk::ItemReference());
    // As in link(), the widths follow the references, so the relabel already sees two separate
    // buses.
    attribute(first, "Width").setValue(std::int32_t{1});
    attribute(second, "Width").setValue(std::int32_t{1});
  }
  // A stand-in patch point (a bay of the virtual desk, away from the strips)
  // with a "Label", or without one.
  zelk::ItemReference point(const std::wstring& text, bool labelled = true) {
    // The desk owns the bay and the result merely refers to it. The text is also part of the bay's
    // name, which gives "Point T1" for "T1".
    virtualdesk::Bay& bay = desk->bays().add("Point " + plat::toUtf8(text));
    if (labelled) bay.getAttributes().add("Label", text);
    return zelk::ItemReference(&bay);
  }
  // Connects input n of the channel to the point (the reference, then the
  // connection's value, as the patch does).
  void connect(const std::string& channel, const char* inputN, const zelk::ItemReference& to, std::int32_t value) {
    // The model refreshes on the connection value and not on the reference. Written the other way
    // round, the refresh would still read the old point.
    input(channel, inputN, "Value").setValue(to);
    input(channel, inputN).setValue(value);
  }

  // Declared before the host and therefore destroyed after it, so the folder outlasts the plug-ins
  // that were started from it.
  zelktest::ProgramFolder program;
  zelktest::TestHost host;
  // These three pointers are borrowed from the host's trees and are good until releaseAll() in
  // TearDown.
  mixer::Mixer* mixer = nullptr;
  virtualdesk::VirtualDesk* desk = nullptr;
  zelk::Attribute* expanded = nullptr;
  // Empty until start(); resetting it is how a test stops the labelling.
  std::unique_ptr<labels::LabelsModel> model;
};

// ---- defaults of every kind ----

TEST_F(LabelsTest, EveryKindGetsItsDefaultsAndItsShortLabelOnTheStrip) {
  struct Row {
    const char* name;
    const wchar_t* type;
    const wchar_t* three;  // fixed/user/short
    const wchar_t* inherited;
    const wchar_t* background;
    const wchar_t* display;
  };
  // The number is the part of the name before the space, so "3 Matrix" gives "Mtx 3". A name
  // without a space is used whole, which turns "Matrix" into "Matrix Matrix" and "Mtx Matrix".
  const Row rows[] = {
      {"7", L"Input", L"Input 7/Input 7/CH-7", L"", L"0", L"CH-7"},
      {"3 Matrix", L"Matrix", L"Matrix 3/Matrix 3/Mtx 3", L"", L"0", L"Mtx 3"},
      {"Matrix", L"Matrix", L"Matrix Matrix/Matrix Matrix/Mtx Matrix", L"", L"0", L"Mtx Matrix"},
      {"12 VCA", L"VCA", L"VCA 12/VCA 12/VCA 12", L"", L"0", L"VCA 12"},
      {"3 Bus", L"Bus", L"Aux 3/Aux 3/Aux 3", L"", L"0", L"Aux 3"},
      {"Mix L", L"Master", L"Mix L/Mix L/Mix L", L"", L"0", L"Mix L"},
      // A solo bus's strip is never written.
      {"Solo L", L"Solo Bus", L"Solo L/Solo L/Solo L", L"", L"0", L""},
      // Names are UTF-8: "Chœur" stays itself, not one character per byte.
      {"Ch\xc5\x93ur", L"Solo Bus", L"Ch\u0153ur/Ch\u0153ur/Ch\u0153ur", L"", L"0", L""},
      // A kind the labels do not know is left alone.
      {"Monitor", L"Monitor", L"x/x/x", L"x", L"x", L""},
  };
  // The whole set is built before the single start, so the kinds are labelled side by side in one
  // tree.
  for (const Row& row : rows)
    channel(row.name, row.type);
  start();
  // Nine rows give eight objects, as the monitor channel gets none.
  EXPECT_EQ(model->objects().size(), std::size(rows) - 1);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(three(row.name), row.three);
    EXPECT_EQ(text(row.name, "Inherited"), row.inherited);
    EXPECT_EQ(text(row.name, "Background Colour"), row.background);
    EXPECT_EQ(display(row.name), row.display);
  }
}

TEST_F(LabelsTest, AnEditedShortLabelReachesTheStripButNotASoloBusStrip) {
  for (const auto& [name, type] : std::vector<std::pair<std::string, std::wstring>>{{"1", L"Input"},
                                                                                    {"2 VCA", L"VCA"},
                                                                                    {"4 Matrix", L"Matrix"},
                                                                                    {"5 Bus", L"Bus"},
                                                                                    {"Mix C", L"Master"},
                                                                                    {"Solo R", L"Solo Bus"}}) {
    channel(name, type);
  }
  start();
  for (const char* name : {"1", "2 VCA", "4 Matrix", "5 Bus", "Mix C"}) {
    label(name, "Short User").setValue(std::wstring(L"Kick"));
    EXPECT_EQ(display(name), L"Kick") << name;
  }
  // The display was created empty, so an empty text here means that neither the start nor this
  // edit wrote to it.
  label("Solo R", "Short User").setValue(std::wstring(L"Kick"));
  EXPECT_EQ(display("Solo R"), L"");
}

TEST_F(LabelsTest, ChannelsWithoutTypeOrWithIncompleteLabelsAreSkippedAndTheRestLabelled) {
  mixer->channels().add("Untyped");
  // Each channel made by hand needs a strip too, or the strips of the channels after it would sit
  // at the wrong index.
  desk->strips().add("Untyped");
  // Has a type and a "Labels" function, but that function lacks "Background Colour".
  mixer::Channel& incomplete = mixer->channels().add("1 VCA");
  incomplete.getAttributes().add("Type", std::wstring(L"VCA"));
  mixer::Parameters& withoutColour = incomplete.functions().add("Labels").parameters();
  for (const char* name : {"Fixed", "User", "Short User", "Inherited"})
    withoutColour.add(name).getAttributes().add("Text", std::wstring(L"x"));
  desk->strips().add("1 VCA");
  // Has a type but no "Labels" function at all, which is treated differently from an incomplete
  // one.
  mixer::Channel& bare = mixer->channels().add("2 VCA");
  bare.getAttributes().add("Type", std::wstring(L"VCA"));
  desk->strips().add("2 VCA");
  // Comes last to show that the channels skipped before it do not end the labelling. Its strip has
  // no display, so its short label has nowhere to go.
  channel("3 VCA", L"VCA", true);
  start();
  // The incomplete one and the untyped one have no object; "2 VCA" without
  // "Labels" has one that writes nothing.
  EXPECT_EQ(model->objects().size(), 2u);
  // Four of the five labels were there, and still none was written: the set is checked before the
  // first text changes.
  EXPECT_EQ(three("1 VCA"), L"x/x/x");
  EXPECT_EQ(three("3 VCA"), L"VCA 3/VCA 3/VCA 3");
  label("3 VCA", "Short User").setValue(std::wstring(L"Kick"));
  EXPECT_EQ(text("3 VCA", "Short User"), L"Kick");
}

TEST_F(LabelsTest, StopUnsubscribesEveryObject) {
  channel("1", L"Input");
  channel("2 Bus", L"Bus");
  start();
  // Destroying the model has to end its subscriptions. Otherwise the first write below would put
  // "Kick" on the strip and the second would turn "Aux 2" into "Group 2".
  model.reset();
  label("1", "Short User").setValue(std::wstring(L"Kick"));
  busType("2 Bus").setValue(std::int32_t{1});
  EXPECT_EQ(display("1"), L"CH-1");
  EXPECT_EQ(three("2 Bus"), L"Aux 2/Aux 2/Aux 2");
}

// ---- the plug-in object ----

TEST_F(LabelsTest, ThePluginNeedsItsNeighboursSearchesNothingAndPassesItsSelfTest) {
  zelk::Plugin* plugin = nullptr;
  // Hands out the plug-in object through its exported entry point; the release() at the end of the
  // test is the counterpart.
  GetPlugin(&plugin);
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(plugin->name(), labels::ZelkLabels::pluginName);
  const PluginDependencies needed = plugin->dependencies();
  std::vector<std::pair<std::wstring, int>> kinds;
  for (const PluginDependency& each : needed.dependencies)
    kinds.emplace_back(each.name, each.kind);
  // The expected list is in alphabetical order, although dependencies() names the mixer first.
  EXPECT_EQ(kinds, (std::vector<std::pair<std::wstring, int>>{{L"ChannelGrouping", PluginDependency::kStrong},
                                                              {L"Mixer", PluginDependency::kStrong},
                                                              {L"Patch", PluginDependency::kStrong},
                                                              {L"Status", PluginDependency::kStrong},
                                                              {L"VirtualDesk", PluginDependency::kStrong}}));
  EXPECT_TRUE(needed.extendedPlugins.empty());

  ConstSearchImpl alone("Labels");
  // The cast picks the const overload of search. The plug-in's bare name is accepted but yields no
  // result, since there is no tree behind it.
  EXPECT_NO_THROW(static_cast<const zelk::Plugin*>(plugin)->search(alone));
  EXPECT_FALSE(alone.hasResults());
  SearchImpl deeper("Labels\\Fixed");
  try {
    // Anything behind the plug-in's name must throw, and the error carries the element that could
    // not be resolved, here "Fixed". Reaching the next line means that nothing was thrown.
    plugin->search(deeper);
    ADD_FAILURE() << "a search below the plug-in";
  } catch (const zelk::InvalidSearchString& error) {
    EXPECT_EQ(error.element, "Fixed");
  }
  EXPECT_EQ(plugin->getRoot(), nullptr);

  zelktest::RecordingOutput output;
  // Runs before start(): the self test makes its own channels and strips and needs no model.
  plugin->selfTest(output, host);
  EXPECT_EQ(output.lines,
            (std::vector<std::wstring>{L"Testing Input Channel Labels: ok", L"Testing VCA Channel Labels: ok"}));

  // Started on the host's trees, it labels them; stopped, it lets go.
  channel("9", L"Input");
  // The plug-in builds its own model here; the fixture's model stays empty in this test.
  EXPECT_TRUE(plugin->start(host));
  EXPECT_EQ(three("9"), L"Input 9/Input 9/CH-9");
  plugin->stop();
  label("9", "Short User").setValue(std::wstring(L"Kick"));
  EXPECT_EQ(display("9"), L"CH-9");
  plugin->release();
}

// ---- inputs: the inherited label ----

// One step of a scenario on input "1": what is done, and the inherited label
// after it.
struct InputStep {
  const char* what;
  // May be left empty, in which case the step checks the label without doing anything first.
  std::function<void()> act;
  const wchar_t* inherited;
};

class InputLabelsTest : public LabelsTest {
 protected:
  void SetUp() override {
    // The base goes first, because channel() and point() need the mixer and desk it looks up. The
    // model is not started here, so that a test can still prepare connections the start should
    // find.
    LabelsTest::SetUp();
    channel("1", L"Input");
    t1 = point(L"T1");
    t2 = point(L"T2");
  }
  void run(const std::vector<InputStep>& steps) {
    // The steps share one channel and build on each other, so moving or removing one changes what
    // the later ones should expect.
    for (const InputStep& step : steps) {
      if (step.act) step.act();
      EXPECT_EQ(text("1", "Inherited"), step.inherited) << step.what;
    }
  }
  std::function<void()> set(const char* parameter, std::int32_t value) {
    // The parameter name is captured as a bare pointer and read when the step runs, so pass a
    // string literal, which lives long enough.
    return [this, parameter, value] { input("1", parameter).setValue(value); };
  }
  std::function<void()> receiverLabel(const wchar_t* text) {
    return [this, text] { input("1", "Corvel Label").setValue(std::wstring(text)); };
  }

  zelk::ItemReference t1;
  zelk::ItemReference t2;
};

TEST_F(InputLabelsTest, FollowsThePatchPointOfTheSelectedInput) {
  start();
  // An input select of 0 reads "Input1" and 1 reads "Input2". A connection value of -1 empties the
  // label although the reference remains, which is why writing 12 again brings back "T1" without a
  // new reference. Changes to the input that is not selected leave the label alone.
  run({
      {"nothing connected", {}, L""},
      {"input 1 connected to T1", [this] { connect("1", "Input1", t1, 12); }, L"T1"},
      {"input 1 disconnected", set("Input1", -1), L""},
      {"input 1 connected again", set("Input1", 12), L"T1"},
      {"input 2 connected while 1 is selected", [this] { connect("1", "Input2", t2, 13); }, L"T1"},
      {"input 2 selected", set("Input Select", 1), L"T2"},
      {"input 2 disconnected", set("Input2", -1), L""},
      {"input 1's connection moves while 2 is selected", set("Input1", 14), L""},
      {"input 2 back", set("Input2", 13), L"T2"},
      // A new source reference alone, without a new connection value.
      {"input 2's reference alone changes", [this] { input("1", "Input2", "Value").setValue(t1); }, L"T2"},
      {"input 2's connection changes", set("Input2", 15), L"T1"},
      {"an input select of 2", set("Input Select", 2), L"T1"},
  });
}

TEST_F(InputLabelsTest, TheOscillatorComesFirstThenAPatchedReceiver) {
  start();
  // The order is oscillator, receiver, selected input. A patched receiver wins even while its own
  // label is empty: switching the oscillator off then gives an empty text and not the "T2" of the
  // selected input.
  run({
      {"input 1 on T1", [this] { connect("1", "Input1", t1, 12); }, L"T1"},
      {"input 2 on T2", [this] { connect("1", "Input2", t2, 13); }, L"T1"},
      {"oscillator on", set("Osc Select", 1), L"OSC"},
      {"input select while the oscillator feeds", set("Input Select", 1), L"OSC"},
      {"a connection while the oscillator feeds", set("Input1", 20), L"OSC"},
      {"the receiver while the oscillator feeds", set("Corvel Patched", 1), L"OSC"},
      {"oscillator off with a receiver patched", set("Osc Select", 0), L""},
      {"the receiver's label", receiverLabel(L"R"), L"R"},
      {"the receiver's label follows", receiverLabel(L"Lead vox"), L"Lead vox"},
      {"receiver unpatched, input 2 selected", set("Corvel Patched", 0), L"T2"},
      {"input 1 selected", set("Input Select", 0), L"T1"},
      {"receiver patched again", set("Corvel Patched", 1), L"Lead vox"},
      // Refreshing input 1 with a receiver patched ends at the receiver.
      {"input 1's connection while the receiver is patched", set("Input1", 21), L"Lead vox"},
      {"oscillator on and off, input 2 selected, no receiver",
       [this] {
         // While the oscillator is on, the next two writes do not show. Switching it off must
         // therefore read the present state afresh: no receiver and input select 1, which leads to
         // "Input2" and "T2".
         input("1", "Osc Select").setValue(std::int32_t{1});
         input("1", "Corvel Patched").setValue(std::int32_t{0});
         input("1", "Input Select").setValue(std::int32_t{1});
         input("1", "Osc Select").setValue(std::int32_t{0});
       },
       L"T2"},
  });
}

TEST_F(InputLabelsTest, TheStartFindsWhatIsAlreadyThere) {
  // Everything in this test is set before start(), so the labels must come from the first
  // labelling and not from a change.
  connect("1", "Input1", t1, 12);
  channel("2", L"Input");
  input("2", "Osc Select").setValue(std::int32_t{1});
  channel("3", L"Input");
  input("3", "Corvel Patched").setValue(std::int32_t{1});
  input("3", "Corvel Label").setValue(std::wstring(L"R3"));
  channel("4", L"Input");
  // The point has no "Label" to copy. The "x" put there by channel() has already been replaced by
  // the empty default, so the inherited label ends up empty.
  connect("4", "Input2", point(L"Unlabelled", false), 30);
  input("4", "Input Select").setValue(std::int32_t{1});
  start();
  EXPECT_EQ(text("1", "Inherited"), L"T1");
  EXPECT_EQ(text("2", "Inherited"), L"OSC");
  EXPECT_EQ(text("3", "Inherited"), L"R3");
  // A point without a label leaves the inherited label as it was.
  EXPECT_EQ(text("4", "Inherited"), L"");
  EXPECT_EQ(three("4"), L"Input 4/Input 4/CH-4");
}

TEST_F(InputLabelsTest, AnInputWithoutItsParametersKeepsItsDefaults) {
  // "3" has an "Input" with "Input Select" alone: nothing is watched.
  mixer::Channel& lacking = mixer->channels().add("3");
  // Built by hand because channel() would add the full set of input parameters.
  lacking.getAttributes().add("Type", std::wstring(L"Input"));
  mixer::Parameters& labels = lacking.functions().add("Labels").parameters();
  for (const char* name : kLabelNames)
    labels.add(name).getAttributes().add("Text", std::wstring());
  zelk::Attribute& select = lacking.functions()
                                .add("Input")
                                .parameters()
                                .add("Input Select")
                                .getAttributes()
                                .add("AudioValue", std::int32_t{0});
  desk->strips().add("3").displays().add("Channel Label").getAttributes().add("Value", std::wstring());
  // Written before the start to show that the empty default still replaces it.
  label("3", "Inherited").setValue(std::wstring(L"kept"));
  start();
  EXPECT_EQ(three("3"), L"Input 3/Input 3/CH-3");
  EXPECT_EQ(text("3", "Inherited"), L"");
  // Written again after the start: the change of the input select that follows must not clear it,
  // as it would if the input were watched.
  label("3", "Inherited").setValue(std::wstring(L"kept"));
  select.setValue(std::int32_t{1});
  EXPECT_EQ(text("3", "Inherited"), L"kept");
  // The short label is followed independently of the input parameters, so the strip is still
  // updated.
  label("3", "Short User").setValue(std::wstring(L"Kick"));
  EXPECT_EQ(display("3"), L"Kick");
}

// ---- buses and masters ----

TEST_F(LabelsTest, ABusIsLabelledByItsType) {
  channel("3 Bus", L"Bus");
  start();
  // Types 0, 1 and 2 have their own words, 3 uses the channel's whole name and 7 leaves the bare
  // number. The bus starts at type 0, so each row is a real change, and the last two show that a
  // default can be replaced again and again.
  const std::pair<std::int32_t, const wchar_t*> rows[] = {
      {1, L"Group 3/Group 3/Grp 3"}, {2, L"Matrix 3/Matrix 3/Mtx 3"}, {3, L"3 Bus/3 Bus/3 Bus"}, {7, L"3/3/3"},
      {0, L"Aux 3/Aux 3/Aux 3"},     {1, L"Group 3/Group 3/Grp 3"}};
  for (const auto& [type, expected] : rows) {
    busType("3 Bus").setValue(type);
    EXPECT_EQ(three("3 Bus"), expected) << type;
    EXPECT_EQ(display("3 Bus"), text("3 Bus", "Short User")) << type;
  }
}

TEST_F(LabelsTest, TextsTheUserEditedSurviveARelabel) {
  channel("3 Bus", L"Bus");
  start();
  // A text that matches no default counts as the user's and is kept. The fixed label has no such
  // protection and follows the type, so type 1 gives "Group 3" beside "Drums".
  label("3 Bus", "User").setValue(std::wstring(L"Drums"));
  busType("3 Bus").setValue(std::int32_t{1});
  EXPECT_EQ(three("3 Bus"), L"Group 3/Drums/Grp 3");
  label("3 Bus", "Short User").setValue(std::wstring(L"Drm"));
  // By now both the user and the short label are edited, so going back to type 0 changes the fixed
  // label alone.
  busType("3 Bus").setValue(std::int32_t{0});
  EXPECT_EQ(three("3 Bus"), L"Aux 3/Drums/Drm");
  EXPECT_EQ(display("3 Bus"), L"Drm");
}

TEST_F(LabelsTest, AMasterKeepsItsNameWhateverItsType) {
  channel("Mix L", L"Master");
  start();
  // The type is 0 at the start, so 0 stands last to be a change like the others.
  for (std::int32_t type : {1, 2, 3, 0}) {
    busType("Mix L").setValue(type);
    EXPECT_EQ(three("Mix L"), L"Mix L/Mix L/Mix L") << type;
  }
}

TEST_F(LabelsTest, ABusWithoutItsTypeOrWidthKeepsTheBaseDefaults) {
  // "7 Bus" has no function "Bus", "8 Bus" no "Width".
  for (const char* name : {"7 Bus", "8 Bus"}) {
    // Built by hand, since channel() would give a bus both the type and the width.
    mixer::Channel& bus = mixer->channels().add(name);
    bus.getAttributes().add("Type", std::wstring(L"Bus"));
    mixer::Parameters& labels = bus.functions().add("Labels").parameters();
    for (const char* each : kLabelNames)
      labels.add(each).getAttributes().add("Text", std::wstring());
    desk->strips().add(name);
  }
  mixer->channels().find("7 Bus").getAttributes().add("Width", std::int32_t{1});
  zelk::Attribute& type =
      mixer->channels().find("8 Bus").functions().add("Bus").parameters().add("Type").getAttributes().add(
          "AudioValue", std::int32_t{0});
  start();
  // With either attribute missing, the bus falls back to its whole name for all three texts
  // instead of "Aux 7" or "Aux 8".
  EXPECT_EQ(three("7 Bus"), L"7 Bus/7 Bus/7 Bus");
  EXPECT_EQ(three("8 Bus"), L"8 Bus/8 Bus/8 Bus");
  // Each bus now changes the one attribute it does have. Neither may relabel, because that takes
  // both.
  attribute("7 Bus", "Width").setValue(std::int32_t{2});
  type.setValue(std::int32_t{1});
  EXPECT_EQ(three("7 Bus"), L"7 Bus/7 Bus/7 Bus");
  EXPECT_EQ(three("8 Bus"), L"8 Bus/8 Bus/8 Bus");
}

TEST_F(LabelsTest, LinkedBusesTakeTheFirstBussNumberAndTheExpandedShortForm) {
  channel("1 Bus", L"Bus");
  channel("2 Bus", L"Bus");
  start();
  link("1 Bus", "2 Bus");
  EXPECT_EQ(three("1 Bus"), L"Aux 1/Aux 1/Aux 1");
  // The fixed label takes the number of the chain's first bus, while the user and short labels
  // keep the bus's own.
  EXPECT_EQ(three("2 Bus"), L"Aux 1/Aux 2/Aux 2");
  // Changing the mode relabels nothing by itself; it is read when a bus is next relabelled, which
  // the new width below brings about.
  expanded->setValue(std::int32_t{1});
  // At the next relabel.
  attribute("2 Bus", "Width").setValue(std::int32_t{3});
  EXPECT_EQ(three("2 Bus"), L"Aux 1/Aux 2/Bus 1R");
  EXPECT_EQ(display("2 Bus"), L"Bus 1R");
  // The first bus had no change of width or type since the mode was switched, so it was not
  // relabelled.
  EXPECT_EQ(three("1 Bus"), L"Aux 1/Aux 1/Aux 1");
  // Unlinked, the expanded form matches no default and stays.
  unlink("1 Bus", "2 Bus");
  EXPECT_EQ(three("2 Bus"), L"Aux 2/Aux 2/Bus 1R");
}

TEST_F(LabelsTest, ABusLinkedAtStartTakesTheFirstNameUntilItsFirstRelabel) {
  channel("1 Bus", L"Bus");
  channel("2 Bus", L"Bus");
  // The references are set without touching the widths, so the start has to find the link from the
  // chain alone.
  attribute("1 Bus", "Next Attached Channel").setValue(zelk::ItemReference(&mixer->channels().find("2 Bus")));
  attribute("2 Bus", "Last Attached Channel").setValue(zelk::ItemReference(&mixer->channels().find("1 Bus")));
  start();
  EXPECT_EQ(three("2 Bus"), L"Aux 1/Aux 1/Aux 1");
  // A relabel goes by the second bus's own number for the user and short labels. The user label
  // "Aux 1" counts as a default just as the short one does, so it becomes "Group 2".
  busType("2 Bus").setValue(std::int32_t{1});
  // The short label written at start from the first channel's name is a
  // default, not the user's text.
  EXPECT_EQ(three("2 Bus"), L"Group 1/Group 2/Grp 2");
}

TEST_F(LabelsTest, ACyclicChainFromAShowEndsAndCountsAsUnlinked) {
  channel("1 Bus", L"Bus");
  channel("2 Bus", L"Bus");
  channel("3 Bus", L"Bus");
  // 1 -> 2 -> 1, and 3 hanging off the circle.
  attribute("1 Bus", "Last Attached Channel").setValue(zelk::ItemReference(&mixer->channels().find("2 Bus")));
  attribute("2 Bus", "Last Attached Channel").setValue(zelk::ItemReference(&mixer->channels().find("1 Bus")));
  attribute("3 Bus", "Last Attached Channel").setValue(zelk::ItemReference(&mixer->channels().find("2 Bus")));
  start();
  EXPECT_EQ(three("1 Bus"), L"Aux 1/Aux 1/Aux 1");
  EXPECT_EQ(three("2 Bus"), L"Aux 2/Aux 2/Aux 2");
  EXPECT_EQ(three("3 Bus"), L"Aux 3/Aux 3/Aux 3");
  mixer::Channel& third = mixer->channels().find("3 Bus");
  // When the chain has no beginning, the result is the channel the search set out from, which is
  // why each bus above keeps its own number. A null channel gives null.
  EXPECT_EQ(labels::firstAttachedChannel(&third, 3), &third);
  EXPECT_EQ(labels::firstAttachedChannel(nullptr, 3), nullptr);
}

}  // namespace labelstest
