// The matrix pool on a Zo4's shipped trees (16 matrices, 24 sources each),
// started by the host with the real patch, mixer, status and desks: lending
// and taking back matrices, recalls, the talkback and oscillator sources,
// the connected format of a source, a matrix assigned before the start, the
// active matrix solo and the fader bays' source keys. One host start runs
// the checks in order; each starts from a free pool (resetPool).

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mixer/Mixer.h"
#include "patch/Patch.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"
#include "zelk/ItemReference.h"
#include "zelktest/message_pump.h"
#include "zelktest/model_checks.h"
#include "zelktest/model_test.h"

namespace {

// Context passed as the second argument of setValue to write a value the way a recall does. The
// pool treats such writes differently: a bus set to 0 with it keeps its matrix assigned, while the
// same write without it frees the matrix.
constexpr std::int32_t kSystemChange = 100;

// Records every value a long attribute takes.
class LongRecorder final : public zelk::AttributeEventSink {
 public:
  // Keeps only a reference, so the attribute must outlive the recorder.
  explicit LongRecorder(zelk::Attribute& attribute) : attribute_(attribute) { attribute_.addEventSink(this); }
  // Unregisters first, or the attribute would go on notifying a destroyed sink.
  ~LongRecorder() { attribute_.removeEventSink(this); }
  // Stores the value at each notification, so a pulse shows up as 1, 0 where a read afterwards
  // would see only the 0.
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) override {
    values.push_back(attribute.getValueAsLong());
  }
  // In order of notification. Checks clear it between steps so that an expected list covers one
  // step alone.
  std::vector<std::int32_t> values;

 private:
  zelk::Attribute& attribute_;
};

// Holds the checks as members and the lookups they share. The helpers return references into the
// live trees, so a setValue in a check drives the running plug-in, and its answer can be read on
// the next line.
class MatrixPool : public zelktest::ModelTest {
 public:
  MatrixPool() : ModelTest(L"MirakMatrix") {}
  void anExhaustedPoolSetsTheBusBackToType1();
  void aBusLeavingType2FreesItsMatrixAndResetsTheMatrixSide();
  void aRecallLendsNoMatrixTheRecalledAssignmentConnects();
  void theTalkbackAndOscillatorSwitchesOpenTheirSources();
  void aSourceFollowsTheWidthOfItsChannel();
  void aMatrixAssignedBeforeTheStartLinksOnlyOnARecalledAssignment();
  void aShowLoadSetsBusesLeftWithoutAMatrixToType1();
  void aSecondChannelOfALinkedPairWaitsForTheMatrix();
  void theActiveMatrixSoloNamesTheMatrixOfTheSoloedBus();
  void aFaderBaySelectsOneSourceOfTheFollowedMatrix();
  void aBayThatStopsFollowingLeavesKeysAndSelection();

 protected:
  mixer::Channel& channel(const std::string& name) { return mixer_->channels().find(name); }
  // Walks channel, function, parameter and attribute by name. Without a fourth argument it yields
  // the audio value; the checks pass "Level", "Mute", "Config" or a connection attribute to reach
  // its neighbours.
  zelk::Attribute& attribute(const std::string& channelName, const char* function, const std::string& parameter,
                             const char* name = "AudioValue") {
    return channel(channelName).functions().find(function).parameters().find(parameter).getAttributes().find(name);
  }
  zelk::Attribute& busType(int bus) { return attribute(std::to_string(bus) + " Bus", "Bus", "Type"); }
  zelk::Attribute& width(const std::string& name) { return channel(name).getAttributes().find("Width"); }
  // The matrix's side of a lending: a reference to the bus that holds it, null while the matrix is
  // free.
  zelk::Attribute& assigned(int matrix) {
    return channel(std::to_string(matrix) + " Matrix").getAttributes().find("Assigned Bus Channel");
  }
  std::wstring assignedName(int matrix) {
    return channel(std::to_string(matrix) + " Matrix")
        .getAttributes()
        .find("Assigned Bus Channel Name")
        .getValueAsString();
  }
  zelk::ItemReference reference(const std::string& name) {
    return static_cast<const zelk::GenericItem&>(channel(name)).getReference();
  }
  zelk::Attribute& statusValue(const char* category, const char* parameter, const char* name = "Value") {
    return status_->categories().find(category).parameters().find(parameter).getAttributes().find(name);
  }
  zelk::Attribute& solo(const char* parameter) { return statusValue("Solo", parameter); }
  patch::PatchPoint& point(const char* type, const std::string& name) {
    return patch_->patchPointTypes().get(type).patchPoints().get(name);
  }
  zelk::ItemReference pointReference(const char* type, const std::string& name) {
    return static_cast<const zelk::GenericItem&>(point(type, name)).getReference();
  }
  // Counts the channels whose "Type" reads "Matrix", so that resetPool stops at the last matrix
  // the tree really has.
  std::size_t matrixCount() {
    std::size_t count = 0;
    for (std::size_t i = 0; i < mixer_->channels().getCount(); ++i)
      count += mixer_->channels().getAt(i).getAttributes().find("Type").getValueAsString() == L"Matrix" ? 1 : 0;
    return count;
  }
  virtualdesk::Bay& faderBay(int number) { return desk_->bays().find("Dazedazo " + std::to_string(number)); }
  // The key of one matrix source on the fader bays. Writing 1 selects the source and -1 releases
  // it; matrix and source both count from 1.
  zelk::Attribute& sourceKey(int matrix, int source) {
    return attribute(std::to_string(matrix) + " Matrix", "Matrix", "Source " + std::to_string(source), "Config");
  }

  // Every bus back to type 0 through the pool, every matrix left assigned
  // freed as a recall would, no recall running.
  void resetPool() {
    // The recall flag drops first, so that the type changes below are handled as ordinary ones.
    statusValue("Snapshot", "Snapshot Being Recalled").setValue(std::int32_t{0});
    for (int bus = 1; bus <= 64; ++bus) {
      // A bus still of type 2 that waits at width 0 may take a matrix here for a moment; the type
      // write right after it gives that matrix back.
      width(std::to_string(bus) + " Bus").setValue(std::int32_t{1});
      busType(bus).setValue(std::int32_t{0});
    }
    // Catches assignments that outlive their bus's type, such as the one left when a bus goes to 0
    // with context 100. Contributions, switches and patches are not touched here, so checks that
    // change them restore them themselves.
    for (int matrix = 1; matrix <= static_cast<int>(matrixCount()); ++matrix)
      assigned(matrix).setValue(zelk::ItemReference(), kSystemChange);
  }
};

// Buses take the free matrices in mixer order; with all sixteen lent, the
// next bus switched to type 2 is set back to 1 and no matrix changes hands.
void MatrixPool::anExhaustedPoolSetsTheBusBackToType1() {
  // Read before any bus is lent, because a lending takes the bus's send out of the matrix sources.
  // This holds only while the check stays first in kChecks.
  EXPECT_EQ(point("Matrix Input", "16 Matrix Source 24").getAttributes().find("Connect").getValueAsItemReference(),
            pointReference("Bus Matrix Send", "24 Bus"))
      << "the default source patch";
  EXPECT_FALSE(point("Matrix Input", "1 Matrix Source 25").getAttributes().find("Connect").getValueAsItemReference() ==
               pointReference("Bus Matrix Send", "25 Bus"))
      << "a Zo4's matrix has 24 sources";
  resetPool();
  ASSERT_EQ(matrixCount(), 16u);
  // Starting from an empty pool and going up in bus order gives bus n matrix n, which the loop
  // below relies on.
  for (int bus = 1; bus <= 16; ++bus)
    busType(bus).setValue(std::int32_t{2});
  for (int matrix = 1; matrix <= 16; ++matrix) {
    EXPECT_EQ(assigned(matrix).getValueAsItemReference(), reference(std::to_string(matrix) + " Bus")) << matrix;
    EXPECT_EQ(assignedName(matrix), std::to_wstring(matrix) + L" Bus") << matrix;
  }
  // The seventeenth bus finds nothing free. The refusal happens inside setValue, so the type
  // already reads 1 on the next line.
  busType(17).setValue(std::int32_t{2});
  EXPECT_EQ(busType(17).getValueAsLong(), 1);
  EXPECT_EQ(assigned(16).getValueAsItemReference(), reference("16 Bus"));
  EXPECT_FALSE(point("Bus Matrix Send", "17 Bus").isHidden()) << "a refused bus keeps its matrix send";

  // Once a matrix is free again, the refused bus gets it on its next try.
  busType(2).setValue(std::int32_t{0});
  // Matrix 2 is the only free one, so bus 17 gets it although its number is far from 2. The
  // refusal left the type at 1, which makes this write of 2 a change again.
  busType(17).setValue(std::int32_t{2});
  EXPECT_EQ(assigned(2).getValueAsItemReference(), reference("17 Bus"));
  resetPool();
}

// Held, the bus's matrix send leaves every matrix source and hides; the
// matrix takes the bus's contributions and both follow each other. Given
// back, the matrix is free, its linked attributes rest and the send shows.
void MatrixPool::aBusLeavingType2FreesItsMatrixAndResetsTheMatrixSide() {
  resetPool();
  // Lent buses left the sources of earlier checks unpatched.
  for (int matrix : {1, 5, 16})
    point("Matrix Input", std::to_string(matrix) + " Matrix Source 3")
        .connect(pointReference("Bus Matrix Send", "3 Bus"));
  // Set before the lending, to show that the matrix copies values the bus already had and does not
  // just follow later changes.
  attribute("3 Bus", "Matrix Contributions", "Source 1", "Level").setValue(-12.0);
  attribute("3 Bus", "Matrix Contributions", "Source 1", "Mute").setValue(std::int32_t{1});
  // The first free matrix is lent, so bus 3 gets matrix 1 and not matrix 3.
  busType(3).setValue(std::int32_t{2});
  ASSERT_EQ(assigned(1).getValueAsItemReference(), reference("3 Bus"));
  EXPECT_TRUE(point("Bus Matrix Send", "3 Bus").isHidden());
  // Only matrix 1 is lent, yet the send must also leave matrices 5 and 16: a held bus feeds no
  // matrix at all.
  for (int matrix : {1, 5, 16})
    EXPECT_TRUE(point("Matrix Input", std::to_string(matrix) + " Matrix Source 3")
                    .getAttributes()
                    .find("Connect")
                    .getValueAsItemReference()
                    .isNull())
        << matrix;
  EXPECT_DOUBLE_EQ(attribute("1 Matrix", "Matrix", "Source 1", "Level").getValueAsDouble(), -12.0);
  EXPECT_EQ(attribute("1 Matrix", "Matrix", "Source 1", "Mute").getValueAsLong(), 1);
  // The other direction: a level moved on the matrix reaches the bus, here -6.0 on source 2.
  attribute("1 Matrix", "Matrix", "Source 2", "Level").setValue(-6.0);
  EXPECT_DOUBLE_EQ(attribute("3 Bus", "Matrix Contributions", "Source 2", "Level").getValueAsDouble(), -6.0);
  width("3 Bus").setValue(std::int32_t{2});
  EXPECT_EQ(width("1 Matrix").getValueAsLong(), 2);
  width("3 Bus").setValue(std::int32_t{1});
  // The bus only follows the matrix's audio value.
  attribute("1 Matrix", "Matrix", "Source 4").setValue(std::int32_t{7});
  EXPECT_EQ(attribute("3 Bus", "Matrix Contributions", "Source 4").getValueAsLong(), 7);
  // With 7 on both sides, writing 5 on the bus leaves the matrix at 7: unlike level and mute, this
  // value runs one way.
  attribute("3 Bus", "Matrix Contributions", "Source 4").setValue(std::int32_t{5});
  EXPECT_EQ(attribute("1 Matrix", "Matrix", "Source 4").getValueAsLong(), 7);
  // Switched on so that the matrix side has an open talkback source to reset when it is freed.
  attribute("3 Bus", "Talkback/Osc", "Talkback On/Off").setValue(std::int32_t{1});

  // Type 1 gives the matrix back just as type 0 does; only type 2 holds one.
  busType(3).setValue(std::int32_t{1});
  EXPECT_TRUE(assigned(1).getValueAsItemReference().isNull());
  EXPECT_EQ(assignedName(1), L"");
  // A free matrix rests at width 0, not at 1. Its ordinary sources rest at level 0.0 and unmuted,
  // while the talkback source rests at -90.0 and muted.
  EXPECT_EQ(width("1 Matrix").getValueAsLong(), 0);
  EXPECT_DOUBLE_EQ(attribute("1 Matrix", "Matrix", "Source 1", "Level").getValueAsDouble(), 0.0);
  EXPECT_EQ(attribute("1 Matrix", "Matrix", "Source 1", "Mute").getValueAsLong(), 0);
  EXPECT_TRUE(attribute("1 Matrix", "Matrix", "Source 1", "Value").getValueAsItemReference().isNull());
  EXPECT_EQ(attribute("1 Matrix", "Talkback/Osc", "Talkback On/Off").getValueAsLong(), 0);
  EXPECT_DOUBLE_EQ(attribute("1 Matrix", "Matrix", "Talkback Source", "Level").getValueAsDouble(), -90.0)
      << "a free matrix does not hear talkback";
  EXPECT_EQ(attribute("1 Matrix", "Matrix", "Talkback Source", "Mute").getValueAsLong(), 1);
  EXPECT_DOUBLE_EQ(attribute("3 Bus", "Matrix Contributions", "Source 1", "Level").getValueAsDouble(), -12.0)
      << "the bus keeps its contributions";
  EXPECT_FALSE(point("Bus Matrix Send", "3 Bus").isHidden());
  // The bus still has the -6.0 it received while linked; if the link had survived, the -3.0
  // written here would replace it.
  attribute("1 Matrix", "Matrix", "Source 2", "Level").setValue(-3.0);
  EXPECT_DOUBLE_EQ(attribute("3 Bus", "Matrix Contributions", "Source 2", "Level").getValueAsDouble(), -6.0)
      << "no link is left";
  // Put back by hand, since resetPool leaves the talkback switch alone.
  attribute("3 Bus", "Talkback/Osc", "Talkback On/Off").setValue(std::int32_t{0});
  resetPool();
}

// During a recall a bus switched to type 2 takes nothing from the pool; the
// recalled "Assigned Bus Channel" of a matrix connects it. Context 100 acts
// as a recall.
void MatrixPool::aRecallLendsNoMatrixTheRecalledAssignmentConnects() {
  resetPool();
  zelk::Attribute& recalling = statusValue("Snapshot", "Snapshot Being Recalled");
  recalling.setValue(std::int32_t{1});
  // With the recall flag at 1 the bus keeps type 2 and hides its send although it has no matrix.
  // It is not set back to 1 as with an exhausted pool, because the recalled assignment may still
  // follow.
  busType(5).setValue(std::int32_t{2});
  for (int matrix = 1; matrix <= 16; ++matrix)
    EXPECT_TRUE(assigned(matrix).getValueAsItemReference().isNull());
  EXPECT_EQ(busType(5).getValueAsLong(), 2);
  EXPECT_TRUE(point("Bus Matrix Send", "5 Bus").isHidden());
  // A plain write without context 100 connects here because the recall flag is still 1, so it has
  // to come before the flag drops.
  assigned(2).setValue(reference("5 Bus"));
  recalling.setValue(std::int32_t{0});
  EXPECT_EQ(assignedName(2), L"5 Bus");
  // Written after the recall has ended, so the -9.0 can reach the matrix only through a link that
  // the assignment made.
  attribute("5 Bus", "Matrix Contributions", "Source 6", "Level").setValue(-9.0);
  EXPECT_DOUBLE_EQ(attribute("2 Matrix", "Matrix", "Source 6", "Level").getValueAsDouble(), -9.0);

  // A bus given back with context 100 leaves its matrix assigned; the
  // recalled empty assignment frees it.
  busType(5).setValue(std::int32_t{0}, kSystemChange);
  EXPECT_EQ(assigned(2).getValueAsItemReference(), reference("5 Bus"));
  EXPECT_FALSE(point("Bus Matrix Send", "5 Bus").isHidden());
  // Until this write matrix 2 goes on naming bus 5, even though the bus already shows its send.
  // Freeing it also takes source 6 from -9.0 back to 0.0.
  assigned(2).setValue(zelk::ItemReference(), kSystemChange);
  EXPECT_EQ(assignedName(2), L"");
  EXPECT_DOUBLE_EQ(attribute("2 Matrix", "Matrix", "Source 6", "Level").getValueAsDouble(), 0.0);
  resetPool();
}

// Checks both switches from the bus to the source they open on the lent matrix, then the talkback
// switch from the matrix back to the bus.
void MatrixPool::theTalkbackAndOscillatorSwitchesOpenTheirSources() {
  resetPool();
  // One switch position written on the bus, with the level and mute expected on the matrix source.
  struct Case {
    const char* what;
    const char* switchName;
    const char* sourceName;
    std::int32_t on;
    double level;
    std::int32_t mute;
  };
  // The order matters: an "off" row closes the source that the "on" row before it opened, so both
  // edges of the switch are seen.
  const Case cases[] = {
      {"talkback on", "Talkback On/Off", "Talkback Source", 1, 0.0, 0},
      {"talkback off", "Talkback On/Off", "Talkback Source", 0, -90.0, 1},
      {"oscillator on", "Osc On/Off", "Oscillator Source", 1, 0.0, 0},
      {"oscillator off", "Osc On/Off", "Oscillator Source", 0, -90.0, 1},
  };
  // Before any lending, both sources of the free matrix are closed.
  for (const char* source : {"Talkback Source", "Oscillator Source"}) {
    EXPECT_DOUBLE_EQ(attribute("1 Matrix", "Matrix", source, "Level").getValueAsDouble(), -90.0) << source;
    EXPECT_EQ(attribute("1 Matrix", "Matrix", source, "Mute").getValueAsLong(), 1) << source;
  }
  busType(7).setValue(std::int32_t{2});
  ASSERT_EQ(assigned(1).getValueAsItemReference(), reference("7 Bus"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Written on the bus and read on the matrix, so a row covers the link between the two switches
    // as well as the source behind them: 1 gives level 0.0 and mute 0, while 0 gives -90.0 and 1.
    attribute("7 Bus", "Talkback/Osc", c.switchName).setValue(c.on);
    EXPECT_EQ(attribute("1 Matrix", "Talkback/Osc", c.switchName).getValueAsLong(), c.on);
    EXPECT_DOUBLE_EQ(attribute("1 Matrix", "Matrix", c.sourceName, "Level").getValueAsDouble(), c.level);
    EXPECT_EQ(attribute("1 Matrix", "Matrix", c.sourceName, "Mute").getValueAsLong(), c.mute);
  }
  // The matrix side moves the bus too.
  attribute("1 Matrix", "Talkback/Osc", "Talkback On/Off").setValue(std::int32_t{1});
  EXPECT_EQ(attribute("7 Bus", "Talkback/Osc", "Talkback On/Off").getValueAsLong(), 1);
  EXPECT_EQ(attribute("1 Matrix", "Matrix", "Talkback Source", "Mute").getValueAsLong(), 0);
  attribute("7 Bus", "Talkback/Osc", "Talkback On/Off").setValue(std::int32_t{0});
  resetPool();
}

// "Connected Type" says what kind of send feeds a source; "Connected Format"
// is 1 while the channel behind it is wider than one channel and no master.
void MatrixPool::aSourceFollowsTheWidthOfItsChannel() {
  resetPool();
  // The patch point and the channel behind it are looked up in different trees, so both names are
  // given although they agree in the rows below.
  struct Case {
    const char* what;
    const char* type;
    std::string point;
    std::string channel;
    std::int32_t width;
    std::int32_t connectedType;
    std::int32_t format;
  };
  // The last two rows share connected type 2 and width 2 and differ only in the channel: bus 9
  // gives format 1, the master gives 0.
  const Case cases[] = {
      {"a mono input", "Channel Matrix Send", "1", "1", 1, 1, 0},
      {"a stereo input", "Channel Matrix Send", "1", "1", 2, 1, 1},
      {"a linked bus", "Bus Matrix Send", "9 Bus", "9 Bus", 2, 2, 1},
      {"a master, whatever its width", "Bus Matrix Send", "Mix L", "Mix L", 2, 2, 0},
  };
  // No bus holds matrix 1 here, so type and format depend on the source's patch and the channel's
  // width alone.
  patch::PatchPoint& input = point("Matrix Input", "1 Matrix Source 1");
  zelk::Attribute& format = attribute("1 Matrix", "Matrix", "Source 1", "Connected Format");
  zelk::Attribute& type = attribute("1 Matrix", "Matrix", "Source 1", "Connected Type");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Kept and put back after the row because resetPool restores only the widths of buses 1 to 64,
    // not those of input 1 or the master.
    const std::int32_t widthBefore = width(c.channel).getValueAsLong();
    input.connect(pointReference(c.type, c.point));
    // The width is written after connecting, so the format has to follow a channel that is already
    // patched and not just be worked out at the moment of patching.
    width(c.channel).setValue(c.width);
    EXPECT_EQ(type.getValueAsLong(), c.connectedType);
    EXPECT_EQ(format.getValueAsLong(), c.format);
    width(c.channel).setValue(std::int32_t{1});
    EXPECT_EQ(format.getValueAsLong(), 0) << "back to one channel";
    width(c.channel).setValue(widthBefore);
  }
  // A null reference unpatches the source, which takes both connection attributes to 0.
  input.connect(zelk::ItemReference());
  EXPECT_EQ(type.getValueAsLong(), 0);
  EXPECT_EQ(format.getValueAsLong(), 0);
  // Input 1 fed this source in the first two rows; widening it now shows that the source has
  // stopped listening to it.
  width("1").setValue(std::int32_t{2});
  EXPECT_EQ(format.getValueAsLong(), 0) << "an unpatched source follows no channel";
  width("1").setValue(std::int32_t{1});
  // Restores the default patch, in which source n is fed by the send of bus n.
  input.connect(pointReference("Bus Matrix Send", "1 Bus"));
  resetPool();
}

// A matrix that names a bus when the plug-in starts remembers it (the solo
// finds it) but makes no links until a recalled or context-100 assignment.
void MatrixPool::aMatrixAssignedBeforeTheStartLinksOnlyOnARecalledAssignment() {
  resetPool();
  zelk::Plugin* plugin = host_->plugins().getPlugin(L"MirakMatrix");
  ASSERT_NE(plugin, nullptr);
  // While the plug-in is stopped, no pool answers the type or the assignment written below; the
  // start then finds both as existing state.
  plugin->stop();
  busType(11).setValue(std::int32_t{2});
  // The pool would have lent matrix 1 first, so finding matrix 4 later proves that this assignment
  // was remembered.
  assigned(4).setValue(reference("11 Bus"));
  ASSERT_TRUE(plugin->start(host_->plugins()));

  attribute("11 Bus", "Matrix Contributions", "Source 2", "Level").setValue(-4.0);
  EXPECT_DOUBLE_EQ(attribute("4 Matrix", "Matrix", "Source 2", "Level").getValueAsDouble(), 0.0) << "no links yet";
  // The matrix is looked up through the remembered assignment, which works although no links exist
  // yet.
  solo("Active Output Solo").setValue(std::wstring(L"11 Bus"));
  EXPECT_EQ(solo("Active Matrix Solo").getValueAsString(), L"4 Matrix");
  solo("Active Output Solo").setValue(std::wstring());

  // Emptied first so that the next write is a change of value. The connection then copies the -4.0
  // that was set on the bus before there was any link.
  assigned(4).setValue(zelk::ItemReference(), kSystemChange);
  assigned(4).setValue(reference("11 Bus"), kSystemChange);
  EXPECT_DOUBLE_EQ(attribute("4 Matrix", "Matrix", "Source 2", "Level").getValueAsDouble(), -4.0);
  EXPECT_EQ(assignedName(4), L"11 Bus");
  // Contributions stay with the bus after resetPool, so the level goes back to 0.0 here.
  attribute("11 Bus", "Matrix Contributions", "Source 2", "Level").setValue(0.0);
  resetPool();
}

// The end of a load triggers a sweep: a bus that is still type 2 without a matrix falls back to 1,
// and a bus that has one keeps its type.
void MatrixPool::aShowLoadSetsBusesLeftWithoutAMatrixToType1() {
  resetPool();
  zelk::Attribute& loading = statusValue("Show", "Current Show", "IsLoading");
  loading.setValue(std::int32_t{1});
  busType(12).setValue(std::int32_t{2}, kSystemChange);  // loaded as type 2, no matrix named it
  busType(13).setValue(std::int32_t{2});                 // lent one by the pool
  // Bus 12 was switched first, yet matrix 1 went to bus 13, which shows that the context 100 write
  // took nothing from the pool. Of the two, only bus 12 is set back.
  loading.setValue(std::int32_t{0});
  EXPECT_EQ(busType(12).getValueAsLong(), 1);
  EXPECT_EQ(busType(13).getValueAsLong(), 2);
  EXPECT_EQ(assigned(1).getValueAsItemReference(), reference("13 Bus"));
  resetPool();
}

// Linked, the second channel (width 0) gives its matrix back and waits; split
// again (width 1) it takes one from the pool.
void MatrixPool::aSecondChannelOfALinkedPairWaitsForTheMatrix() {
  resetPool();
  // Bus 15 takes matrix 1 and bus 16 takes matrix 2.
  busType(15).setValue(std::int32_t{2});
  busType(16).setValue(std::int32_t{2});
  ASSERT_EQ(assigned(2).getValueAsItemReference(), reference("16 Bus"));
  width("15 Bus").setValue(std::int32_t{2});
  // Only the matrix of the second channel comes free. Its send stays hidden, so a waiting bus does
  // not show up as an ordinary matrix source in the meantime.
  width("16 Bus").setValue(std::int32_t{0});
  EXPECT_TRUE(assigned(2).getValueAsItemReference().isNull());
  EXPECT_EQ(assigned(1).getValueAsItemReference(), reference("15 Bus"));
  EXPECT_TRUE(point("Bus Matrix Send", "16 Bus").isHidden());
  width("15 Bus").setValue(std::int32_t{1});
  // Bus 15 still holds matrix 1, so the first free one is matrix 2 again.
  width("16 Bus").setValue(std::int32_t{1});
  EXPECT_EQ(assigned(2).getValueAsItemReference(), reference("16 Bus"));
  resetPool();
}

// The soloed output is named by its bus. The status then shows the matrix lent to that bus, with
// the label and colour taken from the bus, and "Changing Matrix Mode" pulses 1, 0 around a change.
void MatrixPool::theActiveMatrixSoloNamesTheMatrixOfTheSoloedBus() {
  resetPool();
  // Takes matrix 1 so that bus 3 gets matrix 2. The name shown can then come only from the
  // assignment and not from the bus number.
  busType(1).setValue(std::int32_t{2});
  busType(3).setValue(std::int32_t{2});
  ASSERT_EQ(assigned(2).getValueAsItemReference(), reference("3 Bus"));
  attribute("3 Bus", "Labels", "User", "Text").setValue(std::wstring(L"Delay fill"));
  attribute("3 Bus", "Labels", "Background Colour", "Text").setValue(std::wstring(L"12"));
  LongRecorder changing(solo("Changing Matrix Mode"));

  // The solo system writes the type first, then the name.
  solo("Active Output Solo Type").setValue(std::int32_t{2});
  solo("Active Output Solo").setValue(std::wstring(L"3 Bus"));
  EXPECT_EQ(solo("Active Matrix Solo").getValueAsString(), L"2 Matrix");
  EXPECT_EQ(solo("Active Matrix Label").getValueAsString(), L"Delay fill");
  EXPECT_EQ(solo("Active Matrix Label Background Colour").getValueAsString(), L"12");
  EXPECT_EQ(changing.values, (std::vector<std::int32_t>{1, 0})) << "the type alone found no matrix to reset";

  // Both writes pulse this time: the type finds matrix 2 still active and resets it, and the name
  // pulses although bus 4 holds no matrix. The empty result is an empty name and label, but "0"
  // for the colour.
  changing.values.clear();
  solo("Active Output Solo Type").setValue(std::int32_t{0});
  solo("Active Output Solo").setValue(std::wstring(L"4 Bus"));
  EXPECT_EQ(changing.values, (std::vector<std::int32_t>{1, 0, 1, 0})) << "it rises and falls for each write";
  EXPECT_EQ(solo("Active Matrix Solo").getValueAsString(), L"");
  EXPECT_EQ(solo("Active Matrix Label").getValueAsString(), L"");
  EXPECT_EQ(solo("Active Matrix Label Background Colour").getValueAsString(), L"0");

  // Makes matrix 2 active again so that the type of -1 and the empty name have something to end.
  solo("Active Output Solo").setValue(std::wstring(L"3 Bus"));
  changing.values.clear();
  solo("Active Output Solo Type").setValue(std::int32_t{-1});
  solo("Active Output Solo").setValue(std::wstring());
  EXPECT_EQ(solo("Active Matrix Solo").getValueAsString(), L"");
  changing.values.clear();
  solo("Active Output Solo Type").setValue(std::int32_t{0});
  EXPECT_TRUE(changing.values.empty()) << "no solo and no active matrix: nothing to reset";
  solo("Active Output Solo Type").setValue(std::int32_t{-1});
  resetPool();
}

// Bay 1's strips stand for sources 1 to 8 of the followed matrix: a key
// selects its source's patch point and releases the others; a release
// clears the selection only while its own source is selected.
void MatrixPool::aFaderBaySelectsOneSourceOfTheFollowedMatrix() {
  // Follows matrix 2 on bay 1 and checks after each key what "SelectedMatrixSourcePatch" and the
  // two selected patch points hold.
  virtualdesk::Bay& bay = faderBay(1);
  zelk::Attribute& follow = bay.getAttributes().find("FollowMatrixSolo");
  zelk::Attribute& selected = bay.getAttributes().find("SelectedMatrixSourcePatch");
  zelk::Attribute& left = bay.getAttributes().find("SelectedPatchPoint L");
  zelk::Attribute& right = bay.getAttributes().find("SelectedPatchPoint R");
  LongRecorder pulse(bay.buttons().find("Configure Matrix Solo Change").getAttributes().find("Value"));
  // Set before the bay follows the matrix, so that taking it up has a key to release.
  sourceKey(2, 3).setValue(std::int32_t{1});
  follow.setValue(std::wstring(L"2 Matrix"));
  EXPECT_EQ(sourceKey(2, 3).getValueAsLong(), 0) << "taking a matrix up releases its keys";
  EXPECT_EQ(pulse.values, (std::vector<std::int32_t>{1, 0}));

  sourceKey(2, 5).setValue(std::int32_t{1});
  EXPECT_EQ(selected.getValueAsString(), L"Source 5");
  EXPECT_EQ(left.getValueAsItemReference(), pointReference("Matrix Input", "2 Matrix Source 5"));
  // Filled by hand to show that selecting another source empties the right side, while the left
  // side moves to the new source.
  right.setValue(pointReference("Matrix Input", "2 Matrix Source 6"));
  sourceKey(2, 3).setValue(std::int32_t{1});
  EXPECT_EQ(sourceKey(2, 5).getValueAsLong(), 0);
  EXPECT_EQ(selected.getValueAsString(), L"Source 3");
  EXPECT_EQ(left.getValueAsItemReference(), pointReference("Matrix Input", "2 Matrix Source 3"));
  EXPECT_TRUE(right.getValueAsItemReference().isNull());

  // Key 5 is already released and source 3 is selected, so this release must not clear anything.
  sourceKey(2, 5).setValue(std::int32_t{-1});
  EXPECT_EQ(selected.getValueAsString(), L"Source 3") << "releasing another key keeps the selection";
  sourceKey(2, 3).setValue(std::int32_t{2});
  EXPECT_EQ(selected.getValueAsString(), L"Source 3") << "other values change nothing";
  sourceKey(2, 3).setValue(std::int32_t{-1});
  EXPECT_EQ(selected.getValueAsString(), L"");
  EXPECT_TRUE(left.getValueAsItemReference().isNull());

  // The first source past this bay's strips: with eight strips it is source 9. The assertion also
  // ensures at least five strips, which the keys used above need.
  const int secondBays = static_cast<int>(bay.strips().getCount()) + 1;
  ASSERT_GT(secondBays, 5);
  sourceKey(2, secondBays).setValue(std::int32_t{1});
  EXPECT_EQ(selected.getValueAsString(), L"") << "that source is the second bay's";
  sourceKey(2, secondBays).setValue(std::int32_t{0});

  // The matrix page of the touch screen starts with every key released.
  sourceKey(2, 4).setValue(std::int32_t{1});
  // Entering the page clears the selection as well as the key, here source 4.
  bay.getAttributes().find("TouchMode").setValue(std::wstring(L"Matrix"));
  EXPECT_EQ(sourceKey(2, 4).getValueAsLong(), 0);
  EXPECT_EQ(selected.getValueAsString(), L"");
  follow.setValue(std::wstring());
  bay.getAttributes().find("TouchMode").setValue(std::wstring());
}

// Ending the follow only stops the listening: key and selection stay as they were until a matrix
// is taken up again.
void MatrixPool::aBayThatStopsFollowingLeavesKeysAndSelection() {
  virtualdesk::Bay& bay = faderBay(1);
  zelk::Attribute& follow = bay.getAttributes().find("FollowMatrixSolo");
  zelk::Attribute& selected = bay.getAttributes().find("SelectedMatrixSourcePatch");
  follow.setValue(std::wstring(L"3 Matrix"));
  sourceKey(3, 2).setValue(std::int32_t{1});
  follow.setValue(std::wstring());
  EXPECT_EQ(sourceKey(3, 2).getValueAsLong(), 1);
  EXPECT_EQ(selected.getValueAsString(), L"Source 2");
  sourceKey(3, 2).setValue(std::int32_t{0});
  // Selecting source 1 would change the selection if the bay were still listening.
  sourceKey(3, 1).setValue(std::int32_t{1});
  EXPECT_EQ(selected.getValueAsString(), L"Source 2") << "the keys are no longer followed";
  sourceKey(3, 1).setValue(std::int32_t{0});

  // A matrix name that names no channel follows nothing.
  follow.setValue(std::wstring(L"99 Matrix"));
  // The unknown name before this leaves the bay able to take up a real matrix, and doing so clears
  // the "Source 2" left from before.
  follow.setValue(std::wstring(L"3 Matrix"));
  EXPECT_EQ(selected.getValueAsString(), L"") << "taking a matrix up clears the selection";
  follow.setValue(std::wstring());
}

// Rows run in this order on one host start, so a new check goes after the first, which needs the
// untouched default patch, and must put back what resetPool does not.
const zelktest::ModelCheck<MatrixPool> kChecks[] = {
    {L"Zo4", "AnExhaustedPoolSetsTheBusBackToType1", &MatrixPool::anExhaustedPoolSetsTheBusBackToType1},
    {L"Zo4", "ABusLeavingType2FreesItsMatrixAndResetsTheMatrixSide",
     &MatrixPool::aBusLeavingType2FreesItsMatrixAndResetsTheMatrixSide},
    {L"Zo4", "ARecallLendsNoMatrixTheRecalledAssignmentConnects",
     &MatrixPool::aRecallLendsNoMatrixTheRecalledAssignmentConnects},
    {L"Zo4", "TheTalkbackAndOscillatorSwitchesOpenTheirSources",
     &MatrixPool::theTalkbackAndOscillatorSwitchesOpenTheirSources},
    {L"Zo4", "ASourceFollowsTheWidthOfItsChannel", &MatrixPool::aSourceFollowsTheWidthOfItsChannel},
    {L"Zo4", "AMatrixAssignedBeforeTheStartLinksOnlyOnARecalledAssignment",
     &MatrixPool::aMatrixAssignedBeforeTheStartLinksOnlyOnARecalledAssignment},
    {L"Zo4", "AShowLoadSetsBusesLeftWithoutAMatrixToType1", &MatrixPool::aShowLoadSetsBusesLeftWithoutAMatrixToType1},
    {L"Zo4", "ASecondChannelOfALinkedPairWaitsForTheMatrix", &MatrixPool::aSecondChannelOfALinkedPairWaitsForTheMatrix},
    {L"Zo4", "TheActiveMatrixSoloNamesTheMatrixOfTheSoloedBus",
     &MatrixPool::theActiveMatrixSoloNamesTheMatrixOfTheSoloedBus},
    {L"Zo4", "AFaderBaySelectsOneSourceOfTheFollowedMatrix", &MatrixPool::aFaderBaySelectsOneSourceOfTheFollowedMatrix},
    {L"Zo4", "ABayThatStopsFollowingLeavesKeysAndSelection", &MatrixPool::aBayThatStopsFollowingLeavesKeysAndSelection},
};

// A single test case runs the whole table, because a case per check would start the host again for
// each of them.
TEST_P(MatrixPool, Checks) { zelktest::runModelChecks(*this, GetParam(), kChecks); }
INSTANTIATE_TEST_SUITE_P(Zo4, MatrixPool, testing::Values(L"Zo4"));

}  // namespace
