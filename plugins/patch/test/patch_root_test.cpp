// The root of the patch tree on the shipped mixer, status, I/O and desk
// trees of a Ke5k, started by the test: the plug-in object and its searches,
// the status followers, the insert pool service, the channel inserts, the
// fader-bank letters, and the readers on files of the test's own.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "ChannelInserts.h"
#include "DefaultPatch.h"
#include "IOCardPoints.h"
#include "PatchImpl.h"
#include "PatchPointTypesImpl.h"
#include "TargetPatchPoint.h"
#include "mixer/Mixer.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/ZelkXml.h"
#include "zelk/CollectionImpl.h"
#include "zelk/DynamicCollectionImpl.h"
#include "zelk/Exception.h"
#include "zelk/ItemImpl.h"
#include "zelk/Plugin.h"
#include "zelk/SearchImpl.h"
#include "zelktest/message_pump.h"
#include "zelktest/program_folder.h"
#include "zelktest/started_host.h"

// The plug-in's entry point, which hands back its object through the pointer it is given. C
// linkage keeps the name unmangled, so this declaration matches the exported function.
extern "C" zelk::Plugin** GetPlugin(zelk::Plugin** plugin);

namespace {

zelk::Attribute& attributeOf(zelk::GenericItem& item, const std::string& name) {
  return item.getAttributes().find(name);
}

// Renames the first item named `from` in a file of the test's program
// folder; false when the file names none.
bool renameInPatchTestFile(const std::filesystem::path& file, const std::string& from, const std::string& to) {
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Closed before the same path is opened again for writing below.
  in.close();
  // The whole element is searched for, so a longer name that merely contains this one is not hit.
  const std::string was = "<Name>" + from + "</Name>";
  const std::size_t at = text.find(was);
  if (at == std::string::npos) {
    return false;
  }
  text.replace(at, was.size(), "<Name>" + to + "</Name>");
  // The temporary stream is flushed and closed at the end of this statement, so the file is
  // complete before a host reads it.
  std::ofstream(file) << text;
  return true;
}

// The result lives in one static object that the next call overwrites, so it has to be used before
// then and two results must not be held together. The cast picks the const getReference.
const zelk::ItemReference& referenceOf(zelk::GenericItem& item) {
  static zelk::ItemReference reference;
  reference = static_cast<const zelk::GenericItem&>(item).getReference();
  return reference;
}

class PatchRoot : public testing::Test {
 protected:
  // The host comes first, because the mixer and the status are looked up among its plug-ins and
  // the root follows their attributes from start() on. The assertions stop the set-up before the
  // root is started on an incomplete tree.
  void SetUp() override {
    host_ = zelktest::startedHost(folder_.mainDirectory(), L"Ke5k", folder_.appDataFolder());
    mixer_ = mixer::findMixer(host_->plugins());
    status_ = status::findStatus(host_->plugins());
    ASSERT_NE(mixer_, nullptr);
    ASSERT_NE(status_, nullptr);
    patch::PatchImpl::instance().start(host_->plugins());
    root_ = &patch::PatchImpl::instance();
  }
  void TearDown() override {
    // Asks for the root without making one, since a test may have stopped it already. The root has
    // to stop before the host, whose attributes it follows.
    if (patch::PatchImpl* root = patch::PatchImpl::existing()) {
      root->stop();
    }
    host_->stop([] { zelktest::pumpMessages(); });
  }

  // Walks category, parameter and attribute of the status tree, the same three steps that a path
  // such as "Snapshot\Cue Global Controls\Global Filter Load" names.
  zelk::Attribute& status(const char* category, const char* parameter, const char* name) {
    return attributeOf(status_->categories().find(category).parameters().find(parameter), name);
  }
  patch::PatchPoints& points(const std::string& type) { return root_->patchPointTypes().get(type).patchPoints(); }
  patch::PatchPoolEntry& entry(const std::string& pool, const std::string& name) {
    return root_->patchPools()->find(pool).entries().find(name);
  }
  // The attribute holds a reference to a real patch point. Writing it is how the tests assign a
  // send, a return or a monitor source to a pool entry.
  zelk::Attribute& poolPoint(const std::string& pool, const std::string& entryName, const std::string& point) {
    return attributeOf(entry(pool, entryName).patchPoints().get(point), "PatchPoint");
  }
  mixer::Channel& channel(const std::string& name) { return mixer_->channels().find(name); }
  // A channel's insert state is the "Config" parameter of its "Insert" function. "CurrentExtended"
  // takes the selected entry number, and the other attributes read by the tests show what came of
  // it.
  zelk::Attribute& config(const std::string& channelName, const char* name) {
    return attributeOf(channel(channelName).functions().find("Insert").parameters().find("Config"), name);
  }
  // Links two channels as a stereo pair, first and second.
  void link(const std::string& first, const std::string& second) {
    // Both link types are set before the references that tie the pair together. The first channel
    // points forward and the second back, and this order also decides the legs: the first becomes
    // left and the second right.
    attributeOf(channel(first), "Link Type").setValue(std::int32_t{1});
    attributeOf(channel(second), "Link Type").setValue(std::int32_t{1});
    attributeOf(channel(first), "Next Attached Channel").setValue(referenceOf(channel(second)));
    attributeOf(channel(second), "Last Attached Channel").setValue(referenceOf(channel(first)));
  }
  const zelk::ItemReference& connectOf(const std::string& type, const std::string& name) {
    return attributeOf(points(type).get(name), "Connect").getValueAsItemReference();
  }
  // Returned by value, unlike referenceOf, so several results can be kept and compared.
  zelk::ItemReference point(const std::string& type, const std::string& name) {
    return static_cast<const zelk::GenericItem&>(points(type).get(name)).getReference();
  }

  // Declared before the host, so it is destroyed after it: the program folder exists for as long
  // as the host does.
  zelktest::ProgramFolder folder_;
  std::unique_ptr<zelkhost::InProcessHost> host_;
  mixer::Mixer* mixer_ = nullptr;
  status::Status* status_ = nullptr;
  patch::PatchImpl* root_ = nullptr;
};

TEST_F(PatchRoot, ThePluginObjectHandsOutOneRootAndAFreshOneAfterStop) {
  zelk::Plugin* first = nullptr;
  zelk::Plugin* again = nullptr;
  // Asking twice gives the same object, so a caller may fetch it again whenever it likes.
  GetPlugin(&first);
  GetPlugin(&again);
  EXPECT_EQ(first, again);
  auto& plugin = dynamic_cast<patch::ZelkPatch&>(*first);
  EXPECT_EQ(&plugin.patch(), static_cast<patch::Patch*>(root_));
  EXPECT_EQ(plugin.getRoot(), static_cast<zelk::GenericItem*>(root_));
  EXPECT_EQ(static_cast<const zelk::Plugin&>(plugin).getRoot(), static_cast<const zelk::GenericItem*>(root_));

  SearchImpl label("Patch\\PatchPools\\Insert Pool\\PatchPoolEntries\\Insert 3\\Attributes\\Label");
  plugin.search(label);
  ASSERT_EQ(label.getResults().size(), 1u);
  EXPECT_EQ(label.getResults().front()->getValueAsString(), L"Insert 3");
  // This path starts at another plug-in's root, and the search refuses it with an exception where
  // it could have returned an empty result.
  SearchImpl other("Mixer\\Channels\\1\\Attributes\\Type");
  EXPECT_THROW(plugin.search(other), zelk::InvalidSearchString);

  // After this the old root must not be used, so root_ is not read again below. The next request
  // makes a new root that has not been started: it has no pools at all, and its collection of
  // types is there but empty.
  plugin.stop();
  patch::Patch& fresh = plugin.patch();
  EXPECT_EQ(fresh.patchPools(), nullptr);
  EXPECT_EQ(fresh.patchPointTypes().size(), 0u);
  EXPECT_FALSE(patch::PatchImpl::instance().isStarted());
  plugin.release();
  zelk::Plugin* made = nullptr;
  GetPlugin(&made);
  EXPECT_NE(made, nullptr);
}

// Show loading clears the inserts only for a global load of a show that is
// not being copied.
TEST_F(PatchRoot, ShowLoadingClearsTheInsertsOfAGlobalLoad) {
  struct Case {
    const wchar_t* copyShow;
    std::int32_t globalFilterLoad;
    std::int32_t expected;
  };
  // The insert number 5 survives when a show is being copied or when the global filter is not
  // loaded, and falls to 0 in the middle row alone.
  const Case cases[] = {{L"Other show", 1, 5}, {L"", 1, 0}, {L"", 0, 5}};
  zelk::Attribute& loading = status("Show", "Current Show", "IsLoading");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.globalFilterLoad);
    // Set again in each round, because the middle round clears it. The assertion after it makes
    // sure there is something to clear.
    config("1", "CurrentExtended").setValue(std::int32_t{5});
    ASSERT_EQ(config("1", "Current").getValueAsLong(), 5);
    // Both conditions have to stand before the loading flag rises, since the inserts are cleared
    // at that moment.
    status("Show", "Copy Show", "Value").setValue(std::wstring(c.copyShow));
    status("Snapshot", "Cue Global Controls", "Global Filter Load").setValue(c.globalFilterLoad);
    loading.setValue(std::int32_t{1});
    EXPECT_EQ(config("1", "CurrentExtended").getValueAsLong(), c.expected);
    // Lowered again so that writing 1 in the next round is a real change.
    loading.setValue(std::int32_t{0});
  }
}

// A bus's width clears the user monitor sources that refer to it, only in
// expanded mode and not while a show loads.
TEST_F(PatchRoot, BusWidthsCleanUpTheUserMonitorSources) {
  struct Case {
    std::int32_t expanded;
    std::int32_t loading;
    bool cleared;
  };
  const Case cases[] = {{0, 0, false}, {1, 1, false}, {1, 0, true}};
  zelk::Attribute& width = attributeOf(channel("3 Bus"), "Width");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.expanded << c.loading);
    zelk::Attribute& userA = poolPoint("Monitor Sources", "USER A", "L");
    zelk::Attribute& userB = poolPoint("Monitor Sources", "USER B", "R");
    // The first source refers to the bus whose width will change and the second to another bus.
    // The second must therefore survive every round, the clearing one included.
    userA.setValue(point("Bus Out", "3 Bus"));
    userB.setValue(point("Bus Out", "4 Bus"));
    status("System Information", "Core", "Expanded Stereo Busses Mode").setValue(c.expanded);
    status("Show", "Current Show", "IsLoading").setValue(c.loading);
    // Toggles so that the write is a change whatever the width was: 2 becomes 1, and anything else
    // becomes 2.
    width.setValue(width.getValueAsLong() == 2 ? std::int32_t{1} : std::int32_t{2});
    EXPECT_EQ(userA.getValueAsItemReference().isNull(), c.cleared);
    EXPECT_FALSE(userB.getValueAsItemReference().isNull());
    status("Show", "Current Show", "IsLoading").setValue(std::int32_t{0});
  }
}

// A change the root or a channel's insert cannot follow (the bus point or
// the monitor sources gone, a linked partner without an insert) is traced;
// whoever set the value goes on and the value stands.
TEST_F(PatchRoot, AChangeThatCannotBeFollowedIsTracedAndStands) {
  // Each row breaks one thing the reaction to a width change needs, then names the channel whose
  // width is changed, the value it gets and the text expected in the trace.
  struct Case {
    const char* what;
    std::function<void()> breakIt;
    std::string channel;
    std::int32_t width;
    const wchar_t* traced;
  };
  // Links channel 41 to "1 VCA", which has no insert configuration. The channel then looks like
  // half of a pair, but the search for its partner's configuration ends empty.
  auto linkWithoutPartner = [this] {
    attributeOf(channel("41"), "Link Type").setValue(std::int32_t{1});
    attributeOf(channel("41"), "Next Attached Channel").setValue(referenceOf(channel("1 VCA")));
    attributeOf(channel("41"), "InsertedEffectName").setValue(std::wstring(L"2"));
    attributeOf(channel("41"), "Width").setValue(std::int32_t{1});
  };
  // The pool file is read when the root starts, so the root is stopped, the pool renamed in the
  // file and the root started again. root_ is fetched anew because the old object is gone.
  auto dropMonitorSources = [this] {
    root_->stop();
    ASSERT_TRUE(
        renameInPatchTestFile(folder_.system("patch") / "PatchPools.xml", "Monitor Sources", "Monitor Sources Gone"));
    patch::PatchImpl::instance().start(host_->plugins());
    root_ = &patch::PatchImpl::instance();
    ASSERT_EQ(root_->patchPools()->lookup("Monitor Sources"), nullptr);
  };
  const Case cases[] = {
      {"bus point", [this] { points("Bus Out").remove("3 Bus"); }, "3 Bus", 2, L"3 Bus"},
      {"linked partner", linkWithoutPartner, "41", 2, L"getLinkedChannelInsertConfig found no matching channel for 41"},
      // Last: the root starts again without the pool.
      {"monitor sources", dropMonitorSources, "4 Bus", 2, L"Monitor Sources"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Runs before the width is looked at, because a row may exchange the whole root. The two
    // status values after it put the desk into the state in which bus widths are followed.
    c.breakIt();
    status("System Information", "Core", "Expanded Stereo Busses Mode").setValue(std::int32_t{1});
    status("Show", "Current Show", "IsLoading").setValue(std::int32_t{0});
    zelk::Attribute& width = attributeOf(channel(c.channel), "Width");
    // The opposite value is written first so that the tested write is a change. It comes before
    // the capture, so the trace holds only what the tested write put out.
    width.setValue(c.width == 2 ? std::int32_t{1} : std::int32_t{2});
    plat::DebugOutputCapture trace;
    EXPECT_NO_THROW(width.setValue(c.width));
    EXPECT_EQ(width.getValueAsLong(), c.width);
    EXPECT_NE(trace.text().find(c.traced), std::wstring::npos) << trace.text();
  }

  // A selection on that channel is ignored and stands as set.
  EXPECT_NO_THROW(config("41", "CurrentExtended").setValue(std::int32_t{5}));
  // The selected number stays as written, but nothing follows from it: "Current" remains 0 and the
  // entry is not counted as used. The link to "1 VCA" is still in place, because only the root was
  // started again and not the mixer.
  EXPECT_EQ(config("41", "CurrentExtended").getValueAsLong(), 5);
  EXPECT_EQ(config("41", "Current").getValueAsLong(), 0);
  EXPECT_EQ(attributeOf(entry("Insert Pool", "Insert 5"), "Used").getValueAsLong(), 0);
}

TEST_F(PatchRoot, TheInsertPoolCountsSharesAndSetsTheReturnPorts) {
  patch::InsertPoolService& pool = *root_->insertPool();
  // Entries pair up as odd and even neighbours, 7 with 8. The label test below relies on 3 with 4,
  // and the linked channels elsewhere on 5 with 6.
  EXPECT_EQ(pool.partnerOf(*pool.find(7))->number(), 8);
  EXPECT_EQ(pool.partnerOf(*pool.find(8))->number(), 7);

  // An effect counts its users, never below 0.
  patch::Insert& effect = *pool.find(25);
  // Two uses and three releases: the count runs 1, 2, 1, 0 and stays at 0 for the release too
  // many.
  effect.setUsed(true);
  effect.setUsed(true);
  EXPECT_EQ(attributeOf(effect.entry(), "Used").getValueAsLong(), 2);
  effect.setUsed(false);
  EXPECT_EQ(attributeOf(effect.entry(), "Used").getValueAsLong(), 1);
  effect.setUsed(false);
  effect.setUsed(false);
  EXPECT_EQ(attributeOf(effect.entry(), "Used").getValueAsLong(), 0);

  // A linked entry passes its label to its linked partner and the channels
  // holding either hear of it.
  attributeOf(pool.find(3)->entry(), "Link").setValue(std::int32_t{1});
  attributeOf(pool.find(4)->entry(), "Link").setValue(std::int32_t{1});
  // The channel holds 4, while the label is written to 3. The text therefore has to travel from
  // entry 3 to entry 4 and from there to the channel's "Current Label".
  config("2", "CurrentExtended").setValue(std::int32_t{4});
  attributeOf(pool.find(3)->entry(), "Label").setValue(std::wstring(L"Comp"));
  EXPECT_EQ(pool.find(4)->label(), "Comp");
  EXPECT_EQ(config("2", "Current Label").getValueAsString(), L"Comp");

  // One send serves one external insert.
  const zelk::ItemReference send = point("Output Local", "OP:LOC+:LINE:E06");
  poolPoint("Insert Pool", "Insert 1", "Send").setValue(send);
  // The later assignment wins: the entry that held the send loses it and is left with a null
  // reference.
  poolPoint("Insert Pool", "Insert 2", "Send").setValue(send);
  EXPECT_TRUE(poolPoint("Insert Pool", "Insert 1", "Send").getValueAsItemReference().isNull());
  EXPECT_EQ(poolPoint("Insert Pool", "Insert 2", "Send").getValueAsItemReference(), send);
}

TEST_F(PatchRoot, AMicrophonePortAsInsertReturnGetsItsPadAnd18dB) {
  io::IO& io = *io::findIO(host_->plugins());
  AttributesImpl<1> ids;
  // The card is given pointers to these attributes, so ids has to outlive it. Two inputs are
  // passed, and the port examined below is A02.
  std::vector<zelk::Attribute*> inputs{&ids.add("Core Id", std::int32_t{7}), &ids.add("Core Id", std::int32_t{8})};
  io::IOCard* card = io.addCard("HQ MIC", 0, 0, inputs, {}, {}, 0, false);
  ASSERT_NE(card, nullptr);
  patch::PatchPoint& port = points("Input Local").get("IP:LOC:MIC:A02");
  // The port has a pad only once the card's port is bound to the point, so this is made sure of
  // before the pointer is used.
  ASSERT_NE(port.control("Pad"), nullptr);
  // Writing the return is what sets the port's controls: the pad goes on and the microphone gain
  // to 18 dB.
  poolPoint("Insert Pool", "Insert 9", "Return").setValue(point("Input Local", "IP:LOC:MIC:A02"));
  EXPECT_EQ(port.control("Pad")->getValueAsLong(), 1);
  EXPECT_EQ(port.control("Mic Gain")->getValueAsDouble(), 18.0);
  // An output is left alone.
  poolPoint("Insert Pool", "Insert 10", "Return").setValue(point("Output Local", "OP:LOC+:LINE:E06"));
  // Takes the card out while the attributes it was built on still exist.
  io.removeCard("HQ MIC", 0, 0);
}

TEST_F(PatchRoot, AChannelTakesReleasesAndSharesItsInsert) {
  // 5 on an unlinked channel: described, patched, used; the old one released.
  poolPoint("Insert Pool", "Insert 5", "Send").setValue(point("Output Local", "OP:LOC+:LINE:E06"));
  poolPoint("Insert Pool", "Insert 5", "Return").setValue(point("Input Local", "IP:LOC:MIC:A05"));
  // 3 is taken first so that moving on to 5 has to release it, which shows in the use counts: 1
  // for the fifth entry and 0 for the third.
  config("1", "CurrentExtended").setValue(std::int32_t{3});
  config("1", "CurrentExtended").setValue(std::int32_t{5});
  EXPECT_EQ(config("1", "Type").getValueAsString(), L"Insert");
  EXPECT_EQ(config("1", "Current").getValueAsLong(), 5);
  EXPECT_EQ(config("1", "Current Label").getValueAsString(), L"Insert 5");
  // The two ends connect in opposite directions. The output port is fed by the channel's send,
  // while the channel's return is fed by the input port.
  EXPECT_EQ(connectOf("Output Local", "OP:LOC+:LINE:E06"), point("Insert Send", "1"));
  EXPECT_EQ(connectOf("Insert Return", "1"), point("Input Local", "IP:LOC:MIC:A05"));
  EXPECT_EQ(attributeOf(entry("Insert Pool", "Insert 5"), "Used").getValueAsLong(), 1);
  EXPECT_EQ(attributeOf(entry("Insert Pool", "Insert 3"), "Used").getValueAsLong(), 0);

  // 40 shows only in the extended number.
  config("1", "CurrentExtended").setValue(std::int32_t{40});
  EXPECT_EQ(config("1", "CurrentExtended").getValueAsLong(), 40);
  EXPECT_EQ(config("1", "Current").getValueAsLong(), 0);
  EXPECT_EQ(config("1", "Type").getValueAsString(), L"DynamicEQ");

  // 0 releases the entry and unpatches send and return.
  config("1", "CurrentExtended").setValue(std::int32_t{0});
  EXPECT_EQ(attributeOf(entry("Insert Pool", "DynamicEQ 8"), "Used").getValueAsLong(), 0);
  EXPECT_TRUE(connectOf("Insert Return", "1").isNull());
  EXPECT_EQ(config("1", "Type").getValueAsString(), L"");

  // "Current" written with the configuration's own context is not copied back.
  config("1", "Current").setValue(std::int32_t{7}, zelk::Attribute::Value(std::wstring(L"ChannelInsertConfig")));
  EXPECT_EQ(config("1", "CurrentExtended").getValueAsLong(), 0);
  config("1", "Current").setValue(std::int32_t{8});
  EXPECT_EQ(config("1", "CurrentExtended").getValueAsLong(), 8);
  config("1", "CurrentExtended").setValue(std::int32_t{0});
}

TEST_F(PatchRoot, ALinkedPairTakesBothEntriesOfALinkedPair) {
  link("11", "12");
  // Both entries carry the link flag, as both channels do, so the pair of entries is handed out
  // together.
  attributeOf(entry("Insert Pool", "Insert 5"), "Link").setValue(std::int32_t{1});
  attributeOf(entry("Insert Pool", "Insert 6"), "Link").setValue(std::int32_t{1});
  // The second entry of the pair is asked for on the first channel. The pair is still laid out in
  // order, so channel 11 gets 5 and channel 12 gets 6, and the requested number is replaced.
  config("11", "CurrentExtended").setValue(std::int32_t{6});
  EXPECT_EQ(config("11", "CurrentExtended").getValueAsLong(), 5);
  EXPECT_EQ(config("12", "CurrentExtended").getValueAsLong(), 6);
  EXPECT_EQ(config("12", "Type").getValueAsString(), L"Insert");
  // Releasing on the first releases the partner too.
  config("11", "CurrentExtended").setValue(std::int32_t{0});
  EXPECT_EQ(config("12", "CurrentExtended").getValueAsLong(), 0);
  EXPECT_EQ(attributeOf(entry("Insert Pool", "Insert 6"), "Used").getValueAsLong(), 0);
}

TEST_F(PatchRoot, AChannelTurningStereoTakesItsPartnersEffect) {
  // A linked pair shares an effect, one leg each.
  link("23", "24");
  // An effect is not split into two entries as the plain inserts are: both channels hold 25, which
  // is "RVX 1", and each counts as a user, so its count is 2. The leg tells which side of it a
  // channel uses.
  config("23", "CurrentExtended").setValue(std::int32_t{25});
  EXPECT_EQ(config("23", "Type").getValueAsString(), L"Effect");
  EXPECT_EQ(config("23", "Leg").getValueAsString(), L"Left");
  EXPECT_EQ(config("24", "CurrentExtended").getValueAsLong(), 25);
  EXPECT_EQ(config("24", "Leg").getValueAsString(), L"Right");
  EXPECT_EQ(attributeOf(entry("Insert Pool", "RVX 1"), "Used").getValueAsLong(), 2);

  // A channel without an insert turning stereo takes its partner's effect,
  // its own leg and the partner's on/off.
  config("21", "CurrentExtended").setValue(std::int32_t{26});
  ASSERT_EQ(config("21", "Leg").getValueAsString(), L"Left");
  link("21", "22");
  // This name is what appears as the "DeviceName" of the configuration once the channel has taken
  // the effect.
  attributeOf(channel("22"), "InsertedEffectName").setValue(std::wstring(L"2"));
  // Switched on at the partner only, so that a 1 found on channel 22 afterwards must have been
  // copied.
  attributeOf(channel("21").functions().find("Insert").parameters().find("On/Off"), "AudioValue")
      .setValue(std::int32_t{1});
  // Brings the width to 1 first, so that the write of 2 is a change to stereo and sets off the
  // takeover.
  attributeOf(channel("22"), "Width").setValue(std::int32_t{1});
  attributeOf(channel("22"), "Width").setValue(std::int32_t{2});
  EXPECT_EQ(config("22", "CurrentExtended").getValueAsLong(), 26);
  EXPECT_EQ(config("22", "Type").getValueAsString(), L"Effect");
  EXPECT_EQ(config("22", "Leg").getValueAsString(), L"Right");
  EXPECT_EQ(config("22", "DeviceName").getValueAsString(), L"2");
  EXPECT_EQ(
      attributeOf(channel("22").functions().find("Insert").parameters().find("On/Off"), "AudioValue").getValueAsLong(),
      1);
}

TEST_F(PatchRoot, ARecallThatChangesTheBusFormatRefusesAnEntryInUse) {
  // Channel 31 takes the entry before the recall begins, so it is in use when channel 32 asks for
  // it.
  config("31", "CurrentExtended").setValue(std::int32_t{9});
  // Refusal needs a recall in progress and a bus format that differs from the original one, here 1
  // against 2. The values are in place before the second channel selects.
  status("Snapshot", "Snapshot Being Recalled", "Value").setValue(std::int32_t{1});
  status("Show", "Current Show", "BusFormat").setValue(std::int32_t{1});
  status("Show", "Current Show", "OriginalBusFormat").setValue(std::int32_t{2});
  config("32", "CurrentExtended").setValue(std::int32_t{9});
  // Refused means that channel 32 ends without an insert: its number is 0 and its type stays
  // empty.
  EXPECT_EQ(config("32", "Current").getValueAsLong(), 0);
  EXPECT_EQ(config("32", "Type").getValueAsString(), L"");
  status("Snapshot", "Snapshot Being Recalled", "Value").setValue(std::int32_t{0});
}

// A linked channel whose partner has no configuration: the error stays in
// the sink and the width stands.
TEST_F(PatchRoot, AWidthChangeWithoutAPartnerConfigurationStands) {
  attributeOf(channel("41"), "Link Type").setValue(std::int32_t{1});
  // The VCA channel is a valid item to refer to but has no insert configuration, so the reaction
  // to the width finds a partner reference it cannot use.
  attributeOf(channel("41"), "Next Attached Channel").setValue(referenceOf(channel("1 VCA")));
  attributeOf(channel("41"), "InsertedEffectName").setValue(std::wstring(L"2"));
  attributeOf(channel("41"), "Width").setValue(std::int32_t{1});
  EXPECT_NO_THROW(attributeOf(channel("41"), "Width").setValue(std::int32_t{2}));
  EXPECT_EQ(attributeOf(channel("41"), "Width").getValueAsLong(), 2);
}

TEST_F(PatchRoot, TheFaderBankLetterSetsTheBitOfTheChannelsBank) {
  virtualdesk::VirtualDesk& desk = *virtualdesk::findVirtualDesk(host_->plugins());
  zelk::Attribute& banks = attributeOf(desk.strips().find("25"), "Selected Input on Banks");
  // Cleared first, so that the result shows the letter's own bit and nothing set before.
  banks.setValue(std::int32_t{0});
  attributeOf(channel("25"), "Input Same as Selected").setValue(std::int32_t{1});
  // The value 2 is bit 1 alone. Taking the selection back clears that same bit and brings the mask
  // to 0.
  EXPECT_EQ(banks.getValueAsLong(), 2);
  attributeOf(channel("25"), "Input Same as Selected").setValue(std::int32_t{0});
  EXPECT_EQ(banks.getValueAsLong(), 0);
}

// Without the graphical UI the root makes no page, says so once, and the
// rest of the patching starts.
TEST_F(PatchRoot, WithoutTheScreensTheRootSaysSoOnceAndStartsTheRest) {
  // SetUp has already started the root without listening. It is stopped and started again here so
  // that the capture covers a complete start.
  root_->stop();
  plat::DebugOutputCapture trace;
  patch::PatchImpl::instance().start(host_->plugins());
  root_ = &patch::PatchImpl::instance();
  const std::wstring text = trace.text();
  const std::wstring said = L"no GraphicalUI";
  const auto first = text.find(said);
  ASSERT_NE(first, std::wstring::npos) << text;
  // The second search begins one character after the first hit, so finding nothing there proves
  // that the message was put out once.
  EXPECT_EQ(text.find(said, first + 1), std::wstring::npos) << text;
  ASSERT_NE(root_->patchPools(), nullptr);
  EXPECT_NE(root_->insertPool(), nullptr);
  EXPECT_TRUE(points("Input1").get("1").isBound());
}

// A channel lacking its "Insert Send" or "Insert Return" point gets no
// insert configuration and the trace names it; the others get theirs.
TEST_F(PatchRoot, AChannelWithoutItsInsertPointsGetsNoInsertConfiguration) {
  // A collection of its own, apart from the running root's, so that the test decides which points
  // exist.
  patch::PatchPointTypesImpl types;
  for (const char* type : {"Insert Send", "Insert Return"}) {
    for (const char* name : {"1", "2", "3"}) {
      // Leaves out the send of "2" and the return of "3". Channel "1" is the only one with both.
      if ((std::string(type) == "Insert Send" && std::string(name) == "2") ||
          (std::string(type) == "Insert Return" && std::string(name) == "3")) {
        continue;
      }
      // The collection takes over the new point and deletes it.
      patch::patchPointsOf(types, type).add(new patch::TargetPatchPoint(type, name, "Channel"));
    }
  }
  plat::DebugOutputCapture trace;
  // Building the object does the work: it goes through the mixer's channels and looks up both
  // points for each by the channel's name.
  patch::ChannelInsertConfigs configs(
      mixer_->channels(), types, *root_->insertPool(), status("Snapshot", "Snapshot Being Recalled", "Value"),
      status("Show", "Current Show", "BusFormat"), status("Show", "Current Show", "OriginalBusFormat"));
  EXPECT_NE(configs.configOf("1"), nullptr);
  EXPECT_EQ(configs.configOf("2"), nullptr);
  EXPECT_EQ(configs.configOf("3"), nullptr);
  // The mixer has many more channels than these three, but they have no points in this collection
  // either, so one configuration is all there is.
  EXPECT_EQ(configs.configs().size(), 1u);
  for (const wchar_t* traced :
       {L"the channel '2' has no insert send or return point", L"the channel '3' has no insert send or return point"}) {
    EXPECT_NE(trace.text().find(traced), std::wstring::npos) << trace.text();
  }
}

// The readers on files of the test's own.
class PatchFiles : public PatchRoot {
 protected:
  // Can be called several times in a test, since the folder may exist already, and gives back the
  // same folder each time. The path ends in a slash, as the readers are handed a folder and not a
  // file.
  std::wstring write(const char* name, const std::string& text) {
    const std::filesystem::path folder = folder_.appDataFolder() / "patchfiles";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / name) << text;
    return folder.wstring() + L"/";
  }
};

TEST_F(PatchFiles, PoolsNumberTheirEntriesByType) {
  // Templates for the entries, one for each type. The marker in an initial value is replaced by
  // the entry's ordinal among those of its type, and the backslash separates the patch point's
  // type from its name.
  write("PatchPoolEntries.xml", R"(<Entries>
    <Entry><Name>Effect</Name><Patches><Patch><Name>In Left</Name><Direction>Input</Direction>
      <PatchType>Reverix Input</PatchType><InitialValue>Reverix Input\RVX %selecteditem%|LEFT</InitialValue></Patch>
      </Patches><Attributes><Attribute><Name>Label</Name><Type>string</Type><Value>Given</Value></Attribute>
      <Attribute><Name>InsertNumber</Name><Type>long</Type></Attribute></Attributes></Entry>
    <Entry><Name>DynamicEQ</Name><Patches><Patch><Name>Send</Name><Direction>Input</Direction>
      <PatchType>DynamicEQ Input</PatchType><InitialValue>DynamicEQ Input\%selecteditem% DynamicEQ</InitialValue>
      </Patch><Patch><Name>C</Name><Direction>Output</Direction><PatchType>Bus Out</PatchType><InitialValue/></Patch>
      <Patch><Name>Loose</Name><Direction>Input</Direction><PatchType>Bus Out</PatchType>
      <InitialValue>no backslash</InitialValue></Patch></Patches></Entry>
    <Entry><Name>InsertSend</Name><Attributes><Attribute><Name>InsertNumber</Name><Type>long</Type></Attribute>
      </Attributes></Entry>
  </Entries>)");
  // The types alternate, so that position and ordinal differ: D stands fourth in the pool but is
  // the second "Effect". F has a type for which there is no template.
  const std::wstring folder = write("PatchPools.xml", R"(<PatchPools><PatchPool><Name>Test</Name><Entries>
    <Entry><Name>A</Name><Type>DynamicEQ</Type></Entry><Entry><Name>B</Name><Type>Effect</Type></Entry>
    <Entry><Name>C</Name><Type>DynamicEQ</Type></Entry><Entry><Name>D</Name><Type>Effect</Type></Entry>
    <Entry><Name>E</Name><Type>InsertSend</Type><InsertSendNumber>5</InsertSendNumber></Entry>
    <Entry><Name>F</Name><Type>Unknown</Type></Entry>
  </Entries></PatchPool></PatchPools>)");
  patch::PatchPoolsImpl pools;
  pools.read(*xml::findXml(host_->plugins()), folder);
  patch::PatchPool& pool = pools.find("Test");
  // Returns a copy of the reference, because auto without an ampersand drops the attribute's
  // reference type.
  auto reference = [&pool](const char* entryName, const char* pointName) {
    return attributeOf(pool.entries().find(entryName).patchPoints().get(pointName), "PatchPoint")
        .getValueAsItemReference();
  };
  // Ordinals count per type, whatever the position.
  EXPECT_EQ(reference("B", "In Left"), point("Reverix Input", "RVX 1|LEFT"));
  EXPECT_EQ(reference("D", "In Left"), point("Reverix Input", "RVX 2|LEFT"));
  EXPECT_EQ(reference("A", "Send"), point("DynamicEQ Input", "1 DynamicEQ"));
  EXPECT_EQ(reference("C", "Send"), point("DynamicEQ Input", "2 DynamicEQ"));
  // An empty initial value still makes the attribute, with a null reference in it. One without a
  // backslash cannot be split into type and name, and that point gets no "PatchPoint" attribute at
  // all.
  EXPECT_TRUE(reference("A", "C").isNull());
  EXPECT_EQ(pool.entries().find("A").patchPoints().get("Loose").getAttributes().lookup("PatchPoint"), nullptr);
  // The entry's own name replaces the "Given" of the template.
  EXPECT_EQ(attributeOf(pool.entries().find("B"), "Label").getValueAsString(), L"B");
  EXPECT_EQ(attributeOf(pool.entries().find("E"), "InsertNumber").getValueAsLong(), 0);
  // An entry of an unknown type is kept under its name, so it can be found, but it has neither
  // attributes nor points.
  EXPECT_EQ(pool.entries().find("F").getAttributes().getCount(), 0u);
  EXPECT_EQ(pool.entries().find("F").patchPoints().size(), 0u);
  patch::PatchPoint& poolPoint = pool.entries().find("A").patchPoints().get("C");
  // A pool's point stands for a place in the entry and has no controls; asking it for one is an
  // error in the caller and throws, where a port's point gives null.
  EXPECT_THROW(poolPoint.control("Gain"), std::logic_error);
  // This point has no "PatchPoint" attribute to clear, and disconnecting it must still pass
  // without an exception.
  pool.entries().find("A").patchPoints().get("Loose").disconnect();
}

TEST_F(PatchFiles, ConsolePatchesReadGroupsAndRepeatedNames) {
  // The same name is defined twice with different content, to show which parts are replaced and
  // which are gathered.
  write("ConsolePatch.xml", R"(<Patches>
    <Patch><Name>T</Name><Label>One</Label><Direction>Target</Direction><PatchName>Channel</PatchName>
      <ConnectTrigger><Name>Input Select</Name><Value>1</Value></ConnectTrigger>
      <Controls><Control><Name>Gain</Name></Control></Controls>
      <PossibleConnections><PossibleConnection>S</PossibleConnection></PossibleConnections><Sorted>0</Sorted>
      <PossibleSelections><PossibleSelection><Value>2</Value><Function>F</Function><Parameter>P</Parameter>
      </PossibleSelection></PossibleSelections><ExclusiveConnection>X</ExclusiveConnection></Patch>
    <Patch><Name>T</Name><Label>Two</Label><Direction>Source</Direction><PatchName>Patch</PatchName>
      <Controls><Control><Name>Pad</Name></Control></Controls>
      <PossibleConnections><PossibleConnection>S</PossibleConnection></PossibleConnections><Sorted>1</Sorted>
      <ExclusiveConnection>Y</ExclusiveConnection></Patch>
  </Patches>)");
  // "Insert Send" appears twice as a patch with different types, and the first one, "T", is kept.
  // The group ends up with "Insert Send" alone, although two names are listed.
  const std::wstring folder = write("ConsolePatches.xml", R"(<Console><Channels><Channel><Type>Input</Type>
    <Functions><Function><Name>Insert</Name><Patches>
      <Patch><Name>Insert Send</Name><Type>T</Type></Patch><Patch><Name>Insert Send</Name><Type>U</Type></Patch>
      <Group><Name>Insert Send</Name></Group><Group><Name>Insert Return</Name></Group>
    </Patches></Function></Functions></Channel></Channels><Effects/><SystemModules/></Console>)");
  patch::PatchPointTypesImpl types;
  patch::ConsolePatchSet set;
  set.readFiles(*xml::findXml(host_->plugins()), folder, types);
  const patch::PatchDefinition& definition = set.definitions().at("T");
  // Label, direction and sorting come from the later definition. The trigger is given only by the
  // earlier one and is not wiped by its absence in the later.
  EXPECT_EQ(definition.label, "Two");
  EXPECT_EQ(definition.direction, "Source");
  EXPECT_EQ(definition.triggerName, "Input Select");
  // Controls and exclusive connections are united in sets. The possible connections are appended
  // to a list instead, so the "S" named by both definitions counts twice below.
  EXPECT_EQ(definition.controls, (std::set<std::string>{"Gain", "Pad"}));
  EXPECT_EQ(definition.exclusiveConnections, (std::set<std::string>{"X", "Y"}));
  auto& typePoints = patch::patchPointsOf(types, "T");
  EXPECT_EQ(typePoints.possibleConnections().size(), 2u);
  EXPECT_TRUE(typePoints.isSorted());
  const patch::FunctionPatches& insert = set.channelTypes().at("Input").at("Insert");
  EXPECT_EQ(insert.patches.at("Insert Send"), "T");
  EXPECT_EQ(insert.group, std::vector<std::string>{"Insert Send"});
  // A type without a definition has an empty label and does not throw.
  EXPECT_EQ(set.typeLabel("Nothing"), "");
}

TEST_F(PatchFiles, TheDefaultPatchMakesRelabelsAndConnects) {
  // Four cases: a target without a source, a monitor target, a headphone target of a type that has
  // to be made, and one without a type name that must not stop the reading.
  const std::wstring folder = write("DefaultPatch.xml", R"(<DefaultPatches>
    <DefaultPatch><Target><TypeName>Output Local</TypeName><PatchName>OP:LOC:LINE:H07</PatchName>
      <Label>ONLY|1</Label></Target></DefaultPatch>
    <DefaultPatch><Source><TypeName>MonitorA Output</TypeName><PatchName>Out L</PatchName></Source>
      <DefaultMonitorTarget><TypeName>Output Local</TypeName><PatchName>OP:LOC:LINE:H08</PatchName>
      </DefaultMonitorTarget></DefaultPatch>
    <DefaultPatch><Source><TypeName>MonitorHP Output</TypeName><PatchName>Out L</PatchName></Source>
      <HeadphoneTarget><TypeName>New Type</TypeName><PatchName>Phones</PatchName><Label>PH|L</Label><HidePatch/>
      </HeadphoneTarget></DefaultPatch>
    <DefaultPatch><Target><PatchName>No type</PatchName></Target></DefaultPatch>
  </DefaultPatches>)");
  patch::readDefaultPatch(*xml::findXml(host_->plugins()), folder, root_->patchPointTypes());
  // Without a source the target is relabelled and left unconnected. The bar stays in the stored
  // label.
  EXPECT_TRUE(connectOf("Output Local", "OP:LOC:LINE:H07").isNull());
  EXPECT_EQ(attributeOf(points("Output Local").get("OP:LOC:LINE:H07"), "Label").getValueAsString(), L"ONLY|1");
  auto& monitor = dynamic_cast<patch::IOTargetPatchPoint&>(points("Output Local").get("OP:LOC:LINE:H08"));
  // The role tells the kinds of target apart: 2 for the monitor element and 3 for the headphone
  // element. The reference casts throw if the point is not of the I/O class.
  EXPECT_EQ(monitor.role(), 2);
  EXPECT_EQ(connectOf("Output Local", "OP:LOC:LINE:H08"), point("MonitorA Output", "Out L"));
  // Type and point are both made by the reader here, and the empty HidePatch element is enough to
  // hide the point.
  auto& phones = dynamic_cast<patch::IOTargetPatchPoint&>(points("New Type").get("Phones"));
  EXPECT_EQ(phones.role(), 3);
  EXPECT_TRUE(phones.isHidden());
  EXPECT_EQ(attributeOf(phones, "Label").getValueAsString(), L"PH|L");
  EXPECT_EQ(connectOf("New Type", "Phones"), point("MonitorHP Output", "Out L"));
}

// A card of the test's own: ports with the attributes and controls it gives.
class ControlDouble final : public GenericItemImpl<ItemImpl<io::IOControl, io::IOControlReference, 1>, 0, 0> {
 public:
  // A gain's value is a double, a switch's a long, as on the I/O cards.
  ControlDouble(const std::string& name, bool withValue) : GenericItemImpl(name) {
    // The name decides the kind of value: "Gain" and "Mic Gain" start at 30.0 as doubles, and
    // "Pad" at 0 as a long. Without a value the control has no "AudioValue" attribute, which is a
    // case the binding has to cope with.
    if (withValue && name.find("Gain") != std::string::npos) {
      attributes().add("AudioValue", 30.0);
    } else if (withValue) {
      attributes().add("AudioValue", std::int32_t{0});
    }
  }
};
class ControlsDouble final
    : public GenericCollectionImpl<CollectionImpl<io::IOControls, io::IOControl, ControlDouble>> {
 public:
  // Returns a reference, so the text is kept in a function static and outlives the call.
  const std::string& getName() const override {
    static const std::string name = "Controls";
    return name;
  }
  void add(const std::string& name, bool withValue) { append(std::make_unique<ControlDouble>(name, withValue)); }
};
class PortDouble final : public GenericItemImpl<ItemImpl<io::IOPort, io::IOPortReference, 1>, 0, 0> {
 public:
  // Sets up the attributes that a bound point reads and writes, in their unconnected state: a null
  // reference, an audio value of -1 and empty texts.
  PortDouble(const std::string& name, const wchar_t* direction, const wchar_t* type, bool surplus)
      : GenericItemImpl(name), surplus_(surplus) {
    attributes().add("Direction", std::wstring(direction));
    attributes().add("TypeName", std::wstring(type));
    for (const char* each : {"AutoMode", "Value61"})
      attributes().add(each, std::int32_t{0});
    attributes().add("Value", zelk::ItemReference());
    attributes().add("AudioValue", std::int32_t{-1});
    for (const char* each : {"Connected Label", "Connected Type Name", "Connected Device Name", "Label"})
      attributes().add(each, std::wstring());
  }
  const io::IOControls& controls() const override { return controls_; }
  io::IOControls& controls() override { return controls_; }
  bool isSurplus() const override { return surplus_; }
  // Public, so that a test can put controls on a port before the card is bound.
  ControlsDouble controls_;

 private:
  bool surplus_;
};
class PortsDouble final : public GenericCollectionImpl<CollectionImpl<io::IOPorts, io::IOPort, PortDouble>> {
 public:
  const std::string& getName() const override {
    static const std::string name = "Ports";
    return name;
  }
  // Gives back the new port, so that controls can be added to it in the same statement. Ports are
  // not surplus unless the caller says so.
  PortDouble& add(const std::string& name, const wchar_t* direction, const wchar_t* type, bool surplus = false) {
    return append(std::make_unique<PortDouble>(name, direction, type, surplus));
  }
};
class CardDouble final : public GenericItemImpl<DynamicItemImpl<io::IOCard, io::IOCardReference, 1>, 0, 0> {
 public:
  CardDouble() : GenericItemImpl("TEST:LOC:A") {}
  const io::IOPorts& ports() const override { return ports_; }
  io::IOPorts& ports() override { return ports_; }
  PortsDouble ports_;
};

TEST_F(PatchRoot, CardPortsBecomePointsByDirectionPlaceAndType) {
  CardDouble card;
  // Direction gives "Input" or "Output". MADI is decided by the port's type, wherever the port
  // sits: Q03 with LOC and Q04 with R02 both go there. For the others the second part of the name
  // counts: LOC means "Local" and R01 "StageBox".
  card.ports_.add("IP:LOC:MIC:Q01", L"Source", L"MIC").controls_.add("Pad", true);
  card.ports_.add("IP:R01:MIC:Q02", L"Source", L"MIC");
  card.ports_.add("IP:LOC:MADI:Q03", L"Source", L"MADI");
  card.ports_.add("OP:R02:MADI:Q04", L"Target", L"MADI");
  card.ports_.add("OP:LOC:LINE:Q05", L"Target", L"LINE", true);
  // Its control has no value to bind to, and the port then gets no point at all, not even one
  // without the control.
  card.ports_.add("IP:LOC:MIC:Q06", L"Source", L"MIC").controls_.add("Gain", false);
  // Set before binding, to show that the point takes over the text the port already has. The later
  // change to "Lead" shows that it goes on following.
  attributeOf(card.ports_.getAt(0), "Label").setValue(std::wstring(L"Vox"));
  {
    // Binds in its constructor and releases in its destructor, which is why it sits in an inner
    // block. The card is declared outside, so it outlives the binding.
    patch::IOCardPatchPoints bound(card, root_->patchPointTypes());
    EXPECT_TRUE(points("Input Local").get("IP:LOC:MIC:Q01").isBound());
    EXPECT_TRUE(points("Input StageBox").get("IP:R01:MIC:Q02").isBound());
    EXPECT_TRUE(points("Input MADI").get("IP:LOC:MADI:Q03").isBound());
    EXPECT_TRUE(points("Output MADI").get("OP:R02:MADI:Q04").isBound());
    EXPECT_TRUE(points("Output Local").get("OP:LOC:LINE:Q05").isHidden());
    EXPECT_FALSE(points("Input Local").contains("IP:LOC:MIC:Q06"));
    EXPECT_NE(points("Input Local").get("IP:LOC:MIC:Q01").control("Pad"), nullptr);
    EXPECT_EQ(attributeOf(points("Input Local").get("IP:LOC:MIC:Q01"), "Label").getValueAsString(), L"Vox");
    attributeOf(card.ports_.getAt(0), "Label").setValue(std::wstring(L"Lead"));
    EXPECT_EQ(attributeOf(points("Input Local").get("IP:LOC:MIC:Q01"), "Label").getValueAsString(), L"Lead");
  }
  // Unbound with the card; the points stay.
  EXPECT_FALSE(points("Input Local").get("IP:LOC:MIC:Q01").isBound());
  // The control belonged to the port, so the point must not hand out a pointer to it after the
  // release.
  EXPECT_EQ(points("Input Local").get("IP:LOC:MIC:Q01").control("Pad"), nullptr);
  // The type is worked out from the port alone and needs no binding. Index 4 is the fifth port
  // added, Q05.
  EXPECT_EQ(patch::portTypeName(card.ports_.getAt(4)), "Output Local");
}

// An insert return on a local or stage-box input switches its pad on and
// sets 18 dB, or 0 dB where the port has no pad; other ports keep theirs.
TEST_F(PatchRoot, AnInsertReturnSetsThePadAndGainOfMicrophoneInputsOnly) {
  struct Case {
    const char* port;
    const wchar_t* direction;
    const wchar_t* type;
    bool withPad;
    std::int32_t pad;
    double gain;
  };
  // The gain starts at 30 and the pad at 0, so 30 with pad 0 means untouched. Q11 is switched to
  // pad 1 and 18 dB; Q12 and Q13 have no pad and go to 0 dB; the MADI input and the output keep
  // what they had, although both have a pad.
  const Case cases[] = {
      {"IP:LOC:MIC:Q11", L"Source", L"MIC", true, 1, 18.0},   {"IP:LOC:MIC:Q12", L"Source", L"MIC", false, 0, 0.0},
      {"IP:R01:MIC:Q13", L"Source", L"MIC", false, 0, 0.0},   {"IP:LOC:MADI:Q14", L"Source", L"MADI", true, 0, 30.0},
      {"OP:LOC:LINE:Q15", L"Target", L"LINE", true, 0, 30.0},
  };
  CardDouble card;
  for (const Case& c : cases) {
    PortDouble& port = card.ports_.add(c.port, c.direction, c.type);
    port.controls_.add("Mic Gain", true);
    if (c.withPad) port.controls_.add("Pad", true);
  }
  // Made after the last port and its controls have been added, because the ports are bound in this
  // constructor.
  patch::IOCardPatchPoints bound(card, root_->patchPointTypes());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.port);
    const std::string type = patch::portTypeName(card.ports_.find(c.port));
    patch::PatchPoint& port = points(type).get(c.port);
    ASSERT_EQ(port.control("Pad") != nullptr, c.withPad);
    // The same pool entry is used for each row, so every write moves the return on to another
    // port.
    poolPoint("Insert Pool", "Insert 9", "Return").setValue(point(type, c.port));
    // Makes sure the entry really holds the port, so that an unchanged gain means the port was
    // left alone and not that the assignment failed.
    ASSERT_EQ(poolPoint("Insert Pool", "Insert 9", "Return").getValueAsItemReference(), point(type, c.port));
    if (c.withPad) {
      EXPECT_EQ(port.control("Pad")->getValueAsLong(), c.pad);
    }
    EXPECT_EQ(port.control("Mic Gain")->getValueAsDouble(), c.gain);
  }
  // Lets go of the last port while the card and its bindings still exist.
  poolPoint("Insert Pool", "Insert 9", "Return").setValue(zelk::ItemReference());
}

// A status value the root follows missing from the status tree: the start
// fails with a message naming it.
TEST(PatchRootStart, AMissingStatusValueFailsTheStartNamingIt) {
  zelktest::ProgramFolder folder;
  // Renamed before the host starts, because the status tree is built from this file.
  ASSERT_TRUE(
      renameInPatchTestFile(folder.system("status") / "Status.xml", "Global Filter Load", "Global Filter Load Gone"));
  auto host = zelktest::startedHost(folder.mainDirectory(), L"Ke5k", folder.appDataFolder());
  std::string failure;
  // Caught by hand because the text matters: it can be read only inside the handler. If nothing is
  // thrown the text stays empty and the check below fails.
  try {
    patch::PatchImpl::instance().start(host->plugins());
  } catch (const zelk::NotFoundException&) {
    failure = plat::toUtf8(zelk::currentExceptionText());
  }
  EXPECT_NE(failure.find("Snapshot\\Cue Global Controls\\Global Filter Load"), std::string::npos) << failure;
  // A start that failed may still have left a root behind, and it has to stop before the host
  // does.
  if (patch::PatchImpl* root = patch::PatchImpl::existing()) {
    root->stop();
  }
  host->stop([] { zelktest::pumpMessages(); });
}

}  // namespace
