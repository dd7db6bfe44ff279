// The connection model of the point kinds: who is connected to whom after
// each change, what "AudioValue", "Value", the connected info and the port
// value hold, and that every chain ends (the fixture bounds the changes).

#include <string>
#include <vector>

#include "PatchPoolPatchPoint.h"
#include "patch_fixture.h"

namespace {

using patchtest::ChangeCounter;
using patchtest::Parameter;
using patchtest::PatchFixture;
using patchtest::PointWatcher;

// The points are added to the fixture's tree under root_, and each is bound to a Parameter, a
// bundle of attributes the test keeps hold of. A test drives a point by its methods or by writing
// one of those attributes, then reads the others to see what the point wrote by itself.
class Kinds : public PatchFixture {
 protected:
  Kinds() {
    // This pair lists "Channel Input" as a target type of "Input Local". The listing matters
    // below: a target of a type that is not listed, such as "Insert Return", still connects, but
    // it is not shown in the source's connected info and it survives the source's disconnect().
    possible("Input Local", L"Channel Input");
    possible("Matrix Source", L"Matrix Input");
  }
  // Builds a target whose audio value comes from one tap of its source, chosen by the number in
  // position. It is bound before the selection control is set and is connected to nothing yet, so
  // the first tap is looked up when the test connects it.
  patch::SelectiveTargetPatchPoint& selectiveTarget(const std::string& name, const Parameter& p,
                                                    zelk::Attribute& position) {
    auto& made = add(std::make_unique<patch::SelectiveTargetPatchPoint>("Matrix Input", name, "Matrix 1"));
    made.bindTarget(p.autoMode, p.value, p.audioValue, p.label, p.typeName, p.deviceName);
    made.setSelectionControl(position);
    return made;
  }
  // An IO target has two reference attributes, "Value" and value61, where the other targets have
  // one. The role decides how they are kept, so the tests pass it explicitly: with role 1 "Value"
  // stays empty for a monitor source, with roles 2 and 3 it does not.
  patch::IOTargetPatchPoint& ioTarget(const std::string& name, const Parameter& p, std::int32_t role) {
    auto& made = add(std::make_unique<patch::IOTargetPatchPoint>("Output Local", name, name, role));
    made.bindIOTarget(p.autoMode, p.value, p.value61, p.audioValue, p.label, p.typeName, p.deviceName);
    return made;
  }
};

// The connected info crosses over: the target's label, type name and device name describe the
// source, while the source's own three describe the target. Hence channel holds "Input Local" and
// port holds "Channel Input" after the same connect.
TEST_F(Kinds, TargetFollowsItsValueAndCopiesTheSourcesAudioValue) {
  const auto port = parameter(12);
  auto& src = source("Input Local", "IP:LOC:MIC:A01", port, "IP:LOC:MIC:A01");
  src.setLabel("IP:Kick");
  const auto channel = parameter();
  auto& input = target("Channel Input", "Input1", channel, "5");
  PointWatcher watcher;
  input.addEventSink(&watcher);

  input.connect(ref(src));
  EXPECT_EQ(channel.value->getValueAsItemReference(), ref(src));
  EXPECT_EQ(connectOf(input), ref(src));
  EXPECT_EQ(channel.audioValue->getValueAsLong(), 12);
  // The label was set as "IP:Kick"; the prefix "IP:" is dropped on the way to the target, which
  // leaves "Kick".
  EXPECT_EQ(text(channel.label), L"Kick");
  EXPECT_EQ(text(channel.typeName), L"Input Local");
  EXPECT_EQ(text(channel.deviceName), L"IP:LOC:MIC:A01");
  EXPECT_EQ(text(port.label), L"Input1");
  EXPECT_EQ(text(port.typeName), L"Channel Input");
  EXPECT_EQ(text(port.deviceName), L"5");
  // One connect changes "Connect", "Value", the audio value and the info, yet the sinks of the
  // point are told once.
  EXPECT_EQ(watcher.told.size(), 1u);

  // The source's audio value reaches the target; a recall of "Value" connects.
  port.audioValue->setValue(std::int32_t{13});
  EXPECT_EQ(channel.audioValue->getValueAsLong(), 13);
  // Clearing "Value" from outside has the effect of a disconnect: "Connect" empties, the audio
  // value becomes -1, which marks a target without a source value, and the info is blanked at both
  // ends.
  channel.value->setValue(zelk::ItemReference());
  EXPECT_TRUE(connectOf(input).isNull());
  EXPECT_EQ(channel.audioValue->getValueAsLong(), -1);
  EXPECT_EQ(text(channel.label), L"");
  EXPECT_EQ(text(port.label), L"");
  EXPECT_TRUE(src.targets().empty());
  channel.value->setValue(ref(src));
  EXPECT_EQ(connectOf(input), ref(src));
  // The watcher is a local of the test body while the point belongs to the fixture's tree, so the
  // sink has to be taken off before the watcher goes out of scope.
  input.removeEventSink(&watcher);
}

// The unlisted target is connected first on purpose of order: the info skips it, although it heads
// the target list, and shows "Input1", which came second.
TEST_F(Kinds, ConnectedInfoShowsTheFirstTargetOfAListedType) {
  const auto port = parameter(1);
  auto& src = source("Input Local", "In", port);
  auto& unlisted = target("Insert Return", "Return 1", parameter());
  unlisted.connect(ref(src));
  EXPECT_EQ(text(port.label), L"");
  // The empty label above does not mean a refused connection; the source does count the unlisted
  // target.
  EXPECT_EQ(src.targets().size(), 1u);
  auto& listed = target("Channel Input", "Input1", parameter());
  listed.connect(ref(src));
  EXPECT_EQ(text(port.label), L"Input1");
  EXPECT_EQ(text(port.typeName), L"Channel Input");

  // disconnect keeps the targets of unlisted types; the empty reference in
  // the source's own "Connect" disconnects them all.
  src.disconnect();
  EXPECT_EQ(listed.source(), nullptr);
  EXPECT_EQ(unlisted.source(), &src);
  EXPECT_EQ(text(port.label), L"");
  // A non-empty reference is written first, so that the empty one on the next line is a real
  // change of "Connect" and not a repeat of the value it already had.
  src.getAttributes().find("Connect").setValue(ref(unlisted));
  src.getAttributes().find("Connect").setValue(zelk::ItemReference());
  EXPECT_EQ(unlisted.source(), nullptr);
  EXPECT_TRUE(src.targets().empty());
}

// Connecting from the source's side adds a target and does not replace the earlier one: after a
// and b the source has two. A target, by contrast, has a single source().
TEST_F(Kinds, SourceConnectPatchesTheTargetAndEmptyReferenceReleasesAll) {
  auto& src = source("Input Local", "In", parameter(4));
  const auto channel = parameter();
  auto& a = target("Channel Input", "A", channel);
  auto& b = target("Channel Input", "B", parameter());
  src.connect(ref(a));
  src.connect(ref(b));
  // The source's connect also fills the target's "Value", so both directions of connecting leave
  // the same state.
  EXPECT_EQ(channel.value->getValueAsItemReference(), ref(src));
  EXPECT_EQ(src.targets().size(), 2u);
  src.connect(zelk::ItemReference());
  EXPECT_TRUE(src.targets().empty());
  EXPECT_EQ(a.source(), nullptr);
  EXPECT_EQ(channel.audioValue->getValueAsLong(), -1);
}

// An unbound target has no attributes to write to, so it can keep just the connection itself:
// "Connect", source() and the source's target list. The rest has to be replayed by bindTarget.
TEST_F(Kinds, TargetConnectedWhileUnboundCatchesUpWhenBound) {
  const auto port = parameter(21);
  auto& src = source("Input Local", "In", port);
  // The start value -5 differs from both the source's 21 and the -1 of an unconnected target, so
  // the check before binding would notice a write of either kind.
  const auto channel = parameter(-5);
  auto& input = unboundTarget("Channel Input", "Input1");
  PointWatcher watcher;
  input.addEventSink(&watcher);
  input.connect(ref(src));
  EXPECT_EQ(connectOf(input), ref(src));
  EXPECT_EQ(input.source(), &src);
  EXPECT_TRUE(src.targets().contains(&input));
  EXPECT_EQ(channel.audioValue->getValueAsLong(), -5);
  // While the target is unbound its sinks hear nothing of the connect.
  EXPECT_TRUE(watcher.told.empty());

  input.bindTarget(channel.autoMode, channel.value, channel.audioValue, channel.label, channel.typeName,
                   channel.deviceName);
  EXPECT_EQ(channel.value->getValueAsItemReference(), ref(src));
  EXPECT_EQ(channel.audioValue->getValueAsLong(), 21);
  EXPECT_EQ(text(channel.label), L"In");
  // The replay must not enter the target a second time; the source still has one.
  EXPECT_EQ(src.targets().size(), 1u);
  input.removeEventSink(&watcher);
}

// The mirror case of a late binding: here the target is complete and the source has nothing to
// give. The target's start value 3 is overwritten with -1, so it does not keep a stale number that
// looks like a valid one.
TEST_F(Kinds, UnboundSourceGivesNoAudioValueUntilItBinds) {
  auto& src = unboundSource("Input Local", "In");
  const auto channel = parameter(3);
  auto& input = target("Channel Input", "Input1", channel);
  zelk::Attribute& channelGain = doubleAttribute("Gain", 1.0);
  input.addControl("Gain", channelGain);
  input.connect(ref(src));
  EXPECT_EQ(channel.audioValue->getValueAsLong(), -1);
  EXPECT_EQ(text(channel.label), L"");
  // Both points are to have a control named "Gain", but a link needs both ends. With the source's
  // control not yet added there is nothing to pair, and the count goes to 1 once the source has
  // its control and is bound.
  EXPECT_EQ(input.patchPointControls().linkCount(), 0u);

  // Binding the source replays the connection.
  const auto port = parameter(8);
  zelk::Attribute& portGain = doubleAttribute("Gain", 30.0);
  src.addControl("Gain", portGain);
  src.bindSource(port.audioValue, port.label, port.typeName, port.deviceName);
  EXPECT_EQ(channel.audioValue->getValueAsLong(), 8);
  EXPECT_EQ(text(channel.label), L"In");
  EXPECT_EQ(input.patchPointControls().linkCount(), 1u);
  // Unbinding the source drops what its targets show, keeps the connection.
  src.unbind();
  EXPECT_EQ(channel.audioValue->getValueAsLong(), -1);
  EXPECT_EQ(text(channel.label), L"");
  // Unbinding is not disconnecting: source() stays, which is what allows a later binding to replay
  // the connection.
  EXPECT_EQ(input.source(), &src);
}

// A selective source offers several audio values, each registered under a number; the selective
// target shows the one whose number equals its position. A plain target on the same source ignores
// the taps and takes the source's bound value, here 100.
TEST_F(Kinds, SelectiveTargetFollowsItsPositionAndTheSelectedTap) {
  auto& src = add(std::make_unique<patch::SelectiveSourcePatchPoint>("Matrix Source", "1 Bus", "1 Bus"));
  const auto bus = parameter(100);
  zelk::Attribute& tap0 = longAttribute("AudioValue", 10);
  zelk::Attribute& tap3 = longAttribute("AudioValue", 13);
  src.addSelection(0, tap0);
  src.addSelection(2, tap3);
  // The same attribute is registered under 2 and 3, so both positions must give the same value,
  // and a change of it must arrive whichever of the two is selected.
  src.addSelection(3, tap3);
  src.bindSource(bus.audioValue, bus.label, bus.typeName, bus.deviceName);
  zelk::Attribute& position = longAttribute("Position", 0);
  const auto matrix = parameter();
  auto& in = selectiveTarget("Matrix 1 Source 1", matrix, position);
  const auto plainParameter = parameter();
  auto& plain = target("Matrix Input", "Plain", plainParameter);

  in.connect(ref(src));
  plain.connect(ref(src));
  // The position starts at 0, so the first value is that of tap0, 10, and not the source's own
  // 100.
  EXPECT_EQ(matrix.audioValue->getValueAsLong(), 10);
  EXPECT_EQ(plainParameter.audioValue->getValueAsLong(), 100);

  struct Step {
    zelk::Attribute* attribute;
    std::int32_t value;
    std::int32_t expected;
  };
  // The steps build on each other. The position stays 3 from the first to the fourth, so tap0's
  // new value 20 is not seen when it is written, but appears in the fifth step when the position
  // returns to 0. Position 5 gives -1, and position 2 reaches tap3 again with its 23.
  const Step steps[] = {
      {&position, 3, 13},                           // the tap registered under 3
      {&tap3, 23, 23},                              // the selected tap changes
      {&tap0, 20, 23},                              // another tap: unchanged
      {bus.audioValue, 7, 23},                      // the source's own value: unchanged
      {&position, 0, 20},      {&position, 5, -1},  // no tap under 5
      {&position, 2, 23},
  };
  for (const Step& step : steps) {
    step.attribute->setValue(step.value);
    EXPECT_EQ(matrix.audioValue->getValueAsLong(), step.expected) << step.attribute->getName() << " " << step.value;
  }
  // A plain target of a selective source has the source's own value.
  EXPECT_EQ(plainParameter.audioValue->getValueAsLong(), 7);
}

// Two registrations of one attribute have to end in as many subscriptions as the destructor
// removes; a count that differs would leave the attribute calling a point that is gone.
TEST_F(Kinds, TapRegisteredTwiceIsWatchedOnceAndReleasedOnce) {
  zelk::Attribute& shared = longAttribute("AudioValue", 1);
  {
    auto& src = add(std::make_unique<patch::SelectiveSourcePatchPoint>("Matrix Source", "2 Bus", "2 Bus"));
    src.addSelection(2, shared);
    src.addSelection(3, shared);
  }
  // Removing the point from its type's collection destroys it, while the shared attribute lives
  // on. The reference src is confined to the block above, so it cannot be used after this line.
  patch::patchPointsOf(root_.types, "Matrix Source").remove("2 Bus");
  // Under the address sanitizer a subscription left behind is a use after free here.
  shared.setValue(std::int32_t{2});
  SUCCEED();
}

// The reference names an existing item, but a target, which cannot feed another target. The
// attempt leaves the earlier connection whole instead of disconnecting it.
TEST_F(Kinds, ReferenceToAnItemThatIsNoSourceMakesNoConnection) {
  auto& src = source("Input Local", "In", parameter(4));
  const auto channel = parameter();
  auto& input = target("Channel Input", "Input1", channel);
  auto& other = target("Channel Input", "Input2", parameter());
  input.connect(ref(src));
  // Both ways in are tried, the point's own "Connect" and the bound "Value". Each time the refused
  // reference must be replaced by the old one in both attributes, or they would name a different
  // source than source() does.
  for (zelk::Attribute* set : {&input.getAttributes().find("Connect"), channel.value}) {
    set->setValue(ref(other));
    EXPECT_EQ(connectOf(input), ref(src)) << set->getName();
    EXPECT_EQ(channel.value->getValueAsItemReference(), ref(src)) << set->getName();
    EXPECT_EQ(input.source(), &src);
    EXPECT_EQ(channel.audioValue->getValueAsLong(), 4);
  }
}

// With role 3 the point's connection wins over what others write to the port: an emptied value61
// is filled again from the connection, and neither "Value" nor source() changes.
TEST_F(Kinds, IOTargetRoleThreeWritesItsConnectionBack) {
  auto& src = source("Input Local", "In", parameter(5));
  const auto port = parameter();
  auto& phones = ioTarget("OP:LOC:PHONES:1", port, 3);
  phones.connect(ref(src));
  EXPECT_EQ(port.value61->getValueAsItemReference(), ref(src));
  EXPECT_EQ(port.value->getValueAsItemReference(), ref(src));
  EXPECT_EQ(port.audioValue->getValueAsLong(), 5);
  port.value61->setValue(zelk::ItemReference());
  EXPECT_EQ(port.value61->getValueAsItemReference(), ref(src));
  EXPECT_EQ(port.value->getValueAsItemReference(), ref(src));
  EXPECT_EQ(phones.source(), &src);
}

// The device name "Monitor" is what sets the first source apart; the second one has "5".
// Connecting the former turns "AutoMode" to 1 and puts the reference in value61 for all three
// roles, while "Value" depends on the role.
TEST_F(Kinds, IOTargetConnectedToMonitorTakesAutoMode) {
  struct Case {
    std::int32_t role;
    bool valueHoldsSource;
  };
  for (const Case c : {Case{1, false}, Case{2, true}, Case{3, true}}) {
    // The role is part of the names because the three passes add their points to one fixture,
    // where a point is found by its type and name.
    auto& monitor = source("Input Local", "Monitor L " + std::to_string(c.role), parameter(9), "Monitor");
    auto& channel = source("Input Local", "Direct " + std::to_string(c.role), parameter(10), "5");
    const auto port = parameter();
    auto& out = ioTarget("OP:LOC:LINE:" + std::to_string(c.role), port, c.role);
    out.connect(ref(monitor));
    EXPECT_EQ(port.autoMode->getValueAsLong(), 1) << c.role;
    EXPECT_EQ(port.value61->getValueAsItemReference(), ref(monitor)) << c.role;
    EXPECT_EQ(port.value->getValueAsItemReference().isNull(), !c.valueHoldsSource) << c.role;
    EXPECT_EQ(out.source(), &monitor);

    // Replacing it by a source of another device first leaves auto mode.
    std::vector<std::int32_t> autoModes;
    // A local struct cannot use the local variables of the function around it, so the vector is
    // handed over by pointer.
    struct Recorder : zelk::AttributeEventSink {
      std::vector<std::int32_t>* seen;
      void attributeChanged(zelk::Attribute& a, const zelk::Attribute&) override {
        seen->push_back(a.getValueAsLong());
      }
    } recorder;
    recorder.seen = &autoModes;
    // Subscribed after the monitor connection, so the change to 1 is not in the list; removed
    // inside the pass because the recorder ends with it and the attribute does not.
    port.autoMode->addEventSink(&recorder);
    out.connect(ref(channel));
    port.autoMode->removeEventSink(&recorder);
    // Exactly one change, to 0. A second entry would mean that auto mode was switched back and
    // forth while the source was being replaced.
    EXPECT_EQ(autoModes, std::vector<std::int32_t>{0}) << c.role;
    // Out of auto mode the role no longer matters for "Value": role 1, which had left it empty for
    // the monitor, now holds the new source too.
    EXPECT_EQ(port.value->getValueAsItemReference(), ref(channel)) << c.role;
    EXPECT_EQ(port.value61->getValueAsItemReference(), ref(channel)) << c.role;
    EXPECT_EQ(port.audioValue->getValueAsLong(), 10) << c.role;
  }
}

// A connection is dropped when four things hold together: the system has started, a recall is
// running, the source's device name is one of a card, and no tie line refers to the output. It
// happens in the point's handling of an event, not at the moment the recall flag changes.
TEST_F(Kinds, SnapshotRecallReleasesCardOutputsExceptTieLines) {
  zelk::Attribute& recalling = longAttribute("Value", 0);
  root_.recalling = &recalling;
  zelk::Attribute& tieline = textAttribute("PatchPoint", L"");
  AttributesImpl<1> references;
  zelk::Attribute& tielineOutput = references.add("PatchPoint", zelk::ItemReference());
  (void)tieline;
  // The tie lines are keyed by the address of the attribute that refers to their output, so the
  // loop can make a point a tie line or not just by changing the reference in tielineOutput.
  root_.tielines[&tielineOutput] = 0;

  struct Case {
    const char* device;
    bool tieLine;
    bool started;
    std::int32_t recall;
    bool kept;
  };
  // The first row meets all conditions and is released. Each of the next four changes one of them,
  // the tie line, the recall, the start or the device, and is kept. The last row has another card
  // device and is released like the first.
  const Case cases[] = {
      {"IP:MADI:1", false, true, 1, false}, {"IP:MADI:1", true, true, 1, true}, {"IP:MADI:1", false, true, 0, true},
      {"IP:MADI:1", false, false, 1, true}, {"5", false, true, 1, true},        {"DANTE 3", false, true, 1, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string tag = std::to_string(++n);
    // Back to 0 before the new point connects, so that the connection is not itself made during
    // the recall left over from the previous row.
    recalling.setValue(std::int32_t{0});
    root_.started = c.started;
    auto& src = source("Input Local", "In " + tag, parameter(3), c.device);
    const auto port = parameter();
    auto& out = ioTarget("OP:" + tag, port, 1);
    out.connect(ref(src));
    ASSERT_EQ(out.source(), &src) << tag;
    tielineOutput.setValue(c.tieLine ? ref(out) : zelk::ItemReference());
    recalling.setValue(c.recall);
    // The point's next event: its "AutoMode" is not watched, "Value" is.
    port.value->setValue(zelk::ItemReference(), zelk::Attribute::Value(patch::IOTargetPatchPoint::ownContext()));
    // source() and "Connect" are checked separately, since a release that cleared just one of them
    // would leave the point contradicting itself.
    EXPECT_EQ(out.source() == &src, c.kept) << tag << " " << c.device;
    EXPECT_EQ(connectOf(out) == ref(src), c.kept) << tag;
  }
  recalling.setValue(std::int32_t{0});
  root_.recalling = nullptr;
}

// The point marks its own writes to the port with ownContext(). Without ignoring them it would
// answer its own changes; the same write without the mark does connect.
TEST_F(Kinds, IOTargetIgnoresItsOwnContext) {
  auto& src = source("Input Local", "In", parameter(3));
  const auto port = parameter();
  auto& out = ioTarget("OP:1", port, 1);
  port.value->setValue(ref(src), zelk::Attribute::Value(patch::IOTargetPatchPoint::ownContext()));
  EXPECT_TRUE(port.value61->getValueAsItemReference().isNull());
  EXPECT_EQ(out.source(), nullptr);
  // "Value" already holds src from the marked write, so it is emptied first and the next line is a
  // change again.
  port.value->setValue(zelk::ItemReference());
  port.value->setValue(ref(src));
  EXPECT_EQ(out.source(), &src);
  EXPECT_EQ(port.value61->getValueAsItemReference(), ref(src));
}

// The connection belongs to the point and not to the card's attributes, so it lasts from unbind to
// the next bindIOTarget, which may bring entirely new attributes.
TEST_F(Kinds, IOTargetSurvivesItsCardBeingPulledAndReinserted) {
  const auto in = parameter(6);
  auto& src = source("Input Local", "In", in);
  auto& out = ioTarget("OP:LOC:LINE:A01", parameter(), 1);
  out.connect(ref(src));
  out.unbind();
  EXPECT_FALSE(out.isBound());
  EXPECT_EQ(out.source(), &src);
  // Changed from 6 to 7 while the output is unbound. The new attributes must show 7, which proves
  // that the value is read from the source when binding and not remembered from before.
  in.audioValue->setValue(std::int32_t{7});

  const auto again = parameter();
  out.bindIOTarget(again.autoMode, again.value, again.value61, again.audioValue, again.label, again.typeName,
                   again.deviceName);
  EXPECT_EQ(again.value61->getValueAsItemReference(), ref(src));
  EXPECT_EQ(again.value->getValueAsItemReference(), ref(src));
  EXPECT_EQ(again.audioValue->getValueAsLong(), 7);
  EXPECT_EQ(text(again.label), L"In");
}

// This target is never bound to a Parameter, and unlike an unbound plain target it still tells its
// sinks of the connect. Its effect on the source goes through controls of the source: one flag
// that is 1 while connected, and the gain.
TEST_F(Kinds, OneToOneTargetMarksItsSourceCorvelPatched) {
  const auto port = parameter(2);
  auto& src = source("Input Local", "IP:LOC:MIC:A03", port);
  zelk::Attribute& patched = longAttribute("AudioValue", 0);
  zelk::Attribute& portGain = doubleAttribute("AudioValue", 10.0);
  src.addControl("Corvel Patched", patched);
  src.addControl("Corvel Gain", portGain);
  auto& receiver = add(std::make_unique<patch::One2OneTargetPatchPoint>("Lumnet Corvel", "RX 1"));
  zelk::Attribute& receiverGain = doubleAttribute("AudioValue", 25.0);
  receiver.addControl("Corvel Gain", receiverGain);
  PointWatcher watcher;
  receiver.addEventSink(&watcher);

  receiver.connect(ref(src));
  EXPECT_EQ(patched.getValueAsLong(), 1);
  // On connecting, the target's gain wins: the source's 10.0 is overwritten by 25.0, not the other
  // way round.
  EXPECT_EQ(portGain.getValueAsDouble(), 25.0);
  EXPECT_EQ(watcher.told.size(), 1u);
  receiverGain.setValue(12.0);
  EXPECT_EQ(portGain.getValueAsDouble(), 12.0);

  receiver.disconnect();
  EXPECT_EQ(patched.getValueAsLong(), 0);
  EXPECT_TRUE(src.targets().empty());
  receiverGain.setValue(3.0);
  // The link ended with the connection, so 3.0 stays with the receiver and the source keeps the
  // last value it was given, 12.0.
  EXPECT_EQ(portGain.getValueAsDouble(), 12.0);
  receiver.removeEventSink(&watcher);
}

TEST_F(Kinds, NonAsciiLabelsReachTheConnectedInfoBothWays) {
  const auto port = parameter(1);
  auto& src = source("Input Local", "IP:LOC:MIC:A01", port);
  zelk::Attribute& portLabel = textAttribute("Label", L"Caf\u00e9");
  src.bindLabel(portLabel);
  const auto channel = parameter();
  auto& input = target("Channel Input", "Input1", channel);
  zelk::Attribute& shortLabel = textAttribute("Text", L"Ch\u00e2ne");
  input.bindLabel(shortLabel);
  input.connect(ref(src));
  EXPECT_EQ(text(channel.label), L"Caf\u00e9");
  EXPECT_EQ(text(port.label), L"Ch\u00e2ne");
  portLabel.setValue(std::wstring(L"\u00c9t\u00e9"));
  EXPECT_EQ(text(channel.label), L"\u00c9t\u00e9");
  shortLabel.setValue(std::wstring(L"Voix \u00e0"));
  EXPECT_EQ(text(port.label), L"Voix \u00e0");
}

// A pool point has a configured path of the form type, backslash, point name, in which
// %selecteditem% is replaced by the ordinal: with 3 the first row becomes the point "RVX 3|LEFT"
// of "Reverix Input". The points it finds need not be bound.
TEST_F(Kinds, PoolPointStandsForTheConfiguredPoint) {
  auto& rvx3 = unboundTarget("Reverix Input", "RVX 3|LEFT");
  auto& other = unboundTarget("Reverix Input", "RVX 4|LEFT");
  struct Case {
    const wchar_t* initial;
    std::int32_t ordinal;
    bool hasReference;
    patch::PatchPoint* expected;
  };
  // An empty path and a path that leads nowhere differ: the empty one gives a "PatchPoint"
  // attribute with an empty reference, to be filled later, while the failed ones give no attribute
  // at all.
  const Case cases[] = {
      {L"Reverix Input\\RVX %selecteditem%|LEFT", 3, true, &rvx3},
      {L"Reverix Input\\RVX %selecteditem%|LEFT", 9, false, nullptr},  // no such point
      {L"", 1, true, nullptr},
      {L"Reverix Input", 1, false, nullptr},  // no backslash: no point
  };
  for (const Case& c : cases) {
    patch::PatchPoolPatchPointImpl pool("In Left");
    pool.initialize("Reverix Input", 1, c.initial, c.ordinal);
    EXPECT_EQ(pool.getAttributes().contains("PatchPoint"), c.hasReference) << c.ordinal;
    EXPECT_EQ(pool.referencedPoint(), c.expected) << c.ordinal;
    EXPECT_EQ(pool.typeName(), "Reverix Input");
    EXPECT_EQ(pool.outputFlag(), 1);
    EXPECT_THROW(pool.control("Gain"), std::exception);
    pool.connect(ref(other));
    // connect() just stores the reference, so it works for the rows that have the attribute, also
    // the one that started empty, and has no effect on the others.
    EXPECT_EQ(pool.referencedPoint(), c.hasReference ? &other : nullptr);
    pool.disconnect();
    EXPECT_EQ(pool.referencedPoint(), nullptr);
  }
}

}  // namespace
