// The automation tree built from small descriptions of the tests' own over
// test trees: a console of strips as the status tree of a double and a cue
// list double with a dynamic collection of cues (each with a dynamic
// collection of sends), both hashed by the real HashLookup; a third tree no
// lookup indexes. The groups, items and sub-items, the control cascade, the
// failures, and the dynamic items that follow the cues.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AutomationDescription.h"
#include "AutomationTreeImpl.h"
#include "automation_fixture.h"
#include "platform/text.h"
#include "xml/Exceptions.h"
#include "xml/ZelkXml.h"
#include "zelk/Exception.h"
#include "zelktest/plugin_stub.h"
#include "zelktest/program_folder.h"
#include "zelktest/test_host.h"

namespace automationtest {
namespace {

using automation::AutomationGroup;
using automation::AutomationImpl;
using automation::AutomationItem;
using automation::AutomationTree;

class SendReference : public zelk::ItemReference {
 public:
  using ItemReference::ItemReference;
};
class Send : public zelk::DynamicItemInterface<SendReference> {};
class Sends : public zelk::DynamicCollectionInterface<Send> {};
// The last template argument is 0 here and 1 on the two doubles that override
// getDynamicCollection, since a send has no collection below it.
class SendDouble final : public GenericItemImpl<DynamicItemImpl<Send, SendReference, 1>, 0, 0> {
 public:
  explicit SendDouble(const std::string& name) : GenericItemImpl(name) {
    // DynamicItems describes "Value" on the sends and the cascade test describes "Level", so both
    // must exist or the described sends would lack an attribute.
    getAttributes().add("Value", std::int32_t{0});
    getAttributes().add("Level", 0.0);
  }
};
class SendsDouble final
    : public GenericDynamicCollectionImpl<Sends, Send, SendDouble, DontSort<Send>, CompareCaseSensitive> {
 public:
  // The name is returned by reference, so it lives in a function-local static that outlasts the
  // call.
  const std::string& name() const override {
    static const std::string name = "Sends";
    return name;
  }
};

class CueReference : public zelk::ItemReference {
 public:
  using ItemReference::ItemReference;
};
class Cue : public zelk::DynamicItemInterface<CueReference> {};
class Cues : public zelk::DynamicCollectionInterface<Cue> {};

// A cue: "Level", "Index", its own "AutoMode" and the sends.
class CueDouble final : public GenericItemImpl<DynamicItemImpl<Cue, CueReference, 1>, 0, 1> {
 public:
  explicit CueDouble(const std::string& name) : GenericItemImpl(name) {
    getAttributes().add("Level", 0.0);
    getAttributes().add("Index", std::int32_t{0});
    // Setting this on the cue is expected to reach the "AutoMode" control of the automation item
    // that follows it, as the isolation test checks.
    getAttributes().add("AutoMode", std::int32_t{0});
  }
  // The index is ignored because a cue has a single dynamic collection.
  const zelk::GenericDynamicCollection& getDynamicCollection(std::size_t) const override { return sends; }
  zelk::GenericDynamicCollection& getDynamicCollection(std::size_t) override { return sends; }
  // Hands the search on to the sends under their collection name, which is how a path part such as
  // "Sends" resolves. Overriding these two hides the base's other overloads, so the
  // using-declaration below must stay.
  void searchCollections(zelk::ConstSearch& search) const override { sends.search(sends.name(), search); }
  void searchCollections(zelk::Search& search) override { sends.search(sends.name(), search); }
  using GenericItemImpl::searchCollections;
  zelk::Attribute& operator[](const std::string& name) { return getAttributes().find(name); }

  SendsDouble sends;
};
class CuesDouble final
    : public GenericDynamicCollectionImpl<Cues, Cue, CueDouble, DontSort<Cue>, CompareCaseSensitive> {
 public:
  const std::string& name() const override {
    static const std::string name = "Cues";
    return name;
  }
  // The cast relies on CueDouble being the item class this collection is instantiated with. The
  // reference is good until that cue is removed.
  CueDouble& cue(const std::string& name) { return static_cast<CueDouble&>(get(name)); }
};

class CueRootReference : public zelk::ItemReference {
 public:
  using ItemReference::ItemReference;
};
class CueRoot : public zelk::ItemInterface<CueRootReference> {};
class CueRootDouble final : public GenericItemImpl<ItemImpl<CueRoot, CueRootReference, 1>, 0, 1> {
 public:
  // The item carries the same name as the plug-in double wrapped around it in the fixture, the
  // first part of the path "CueList\Cues".
  CueRootDouble() : GenericItemImpl("CueList") {}
  const zelk::GenericDynamicCollection& getDynamicCollection(std::size_t) const override { return cues; }
  zelk::GenericDynamicCollection& getDynamicCollection(std::size_t) override { return cues; }
  void searchCollections(zelk::ConstSearch& search) const override { cues.search(cues.name(), search); }
  void searchCollections(zelk::Search& search) override { cues.search(cues.name(), search); }
  using GenericItemImpl::searchCollections;

  CuesDouble cues;
};

// Keeps a plain reference to its root and owns nothing, so the root item must outlive the double.
class TreeDouble final : public zelktest::PluginStub<> {
 public:
  TreeDouble(const wchar_t* name, zelk::GenericItem& root) : PluginStub(name), root_(root) {}
  const zelk::GenericItem* getRoot() const override { return &root_; }
  zelk::GenericItem* getRoot() override { return &root_; }

 private:
  zelk::GenericItem& root_;
};

// Journal of a table's sink: "added <attribute>" and "removed <attribute>".
class Journal final : public automation::AutomationAttributeTableEventSink {
 public:
  // Copies the name into the line, so the journal stays readable after the attribute itself has
  // gone.
  void added(automation::AutomationAttribute* attribute) override {
    lines.push_back("added " + attribute->attribute()->getName());
  }
  void removed(automation::AutomationAttribute* attribute) override {
    lines.push_back("removed " + attribute->attribute()->getName());
  }
  std::vector<std::string> lines;
};

// The arguments are pasted in unescaped: name must be plain text and paths must be well-formed
// XML, otherwise a test would fail on the parse and not on what it is about.
std::string tree(const std::string& name, const std::string& paths) {
  return "<Tree><Name>" + name + "</Name><Paths>" + paths + "</Paths></Tree>";
}
std::string document(const std::string& trees) {
  return "<?xml version=\"1.0\"?><FileStructure><Trees>" + trees + "</Trees></FileStructure>";
}
// Describes a static attribute that fades by level. The default name suits strips, cues and sends
// alike, since all of them have a "Level".
std::string level(const std::string& name = "Level") {
  return "<AutomatedAttribute><Name>" + name +
         "</Name><Type>Static</Type><Crossfade>Level</Crossfade>"
         "</AutomatedAttribute>";
}

// Sets up the three trees, the host and an empty automation root; a test then calls build with its
// own description. Trees, groups and items are looked up afresh through the helpers because they
// exist only after a build.
class AutomationTrees : public AutomationFixture {
 protected:
  void SetUp() override {
    // Strips "1" and "2" are created with true and the others with false. The test on a lacking
    // attribute counts on strip "3" having no "Touch".
    for (int n = 1; n <= 10; ++n) {
      console.strips.create(std::to_string(n), n <= 2);
    }
    // Two strips share the name "A" on purpose, to show what becomes of items that a lookup by
    // name cannot tell apart.
    console.strips.create("A", false);
    console.strips.create("A", false);
    // Has the same strip name as the console, but sits in the tree that no lookup indexes.
    other.strips.create("1", false);
    // build asks the host for this folder when it works out the path of the description, so it has
    // to be set before any build.
    host.mainDirectory = program.mainDirectory();
    host.product = L"Di6";
    host.add(statusDouble);
    host.add(cueListDouble);
    host.add(otherDouble);
    ASSERT_EQ(host.startTestPlugins().size(), 2u);
    // Reports are kept as UTF-8 so that tests can search them with narrow string literals.
    root.setReport([this](const std::wstring& text) { reports.push_back(plat::toUtf8(text)); });
    root.context().setStatus(&status["Protection"], &status["IsLoading"]);
    // The clock is a lambda reading the fixture's now at each call, so a test moves time by
    // changing that member.
    root.context().startCrossfades(events.events(), [this] { return now; });
  }
  // The order matters: the crossfades stop first, then the automation root goes while the strips
  // and cues it wraps still exist, and the host lets go of the plug-ins last. After the reset the
  // reference root dangles and must not be used.
  void TearDown() override {
    root.context().stopCrossfades();
    rootHolder.reset();
    host.releaseAll();
  }

  // Writes the text to the program folder and reads it back through the path the plug-in code
  // computes, so path, parser and builder are all exercised. An exception from any of these steps
  // passes through to the test.
  void build(const std::string& text) {
    program.write("system/automation/AutomationDescription.xml", text);
    std::unique_ptr<xml::Document> read = xml::findXml(host)->createDocument();
    read->load(automation::descriptionPath(host.getValue(L"MainDirectory")));
    automation::buildAutomation(host, *read, root);
  }
  AutomationTree& treeNamed(const std::string& name) { return root.trees().find(name); }
  AutomationGroup& group(const std::string& treeName, const std::string& name) {
    return treeNamed(treeName).groups().find(name);
  }
  // Lists the names in index order and keeps duplicates, so a comparison checks order and number
  // as well as content.
  static std::vector<std::string> names(const automation::AutomationItems& items) {
    std::vector<std::string> found;
    for (std::size_t i = 0; i < items.getCount(); ++i) {
      found.push_back(items.getAt(i).getName());
    }
    return found;
  }
  // iterator() returns a pointer the caller must delete, hence the unique_ptr around it.
  static std::vector<std::string> names(const automation::DynamicAutomationItems& items) {
    std::vector<std::string> found;
    std::unique_ptr<zelk::DynamicCollectionConstIterator<automation::DynamicAutomationItem>> it(items.iterator());
    for (; !it->atEnd(); it->next()) {
      found.push_back(it->current()->getName());
    }
    return found;
  }
  // Returns the addresses of the wrapped attributes, so tests compare identity: an equal value on
  // another strip's "Level" would not pass.
  static std::vector<zelk::Attribute*> wrapped(const automation::AutomationAttributes& attributes) {
    std::vector<zelk::Attribute*> found;
    for (const auto& attribute : attributes) {
      found.push_back(attribute->attribute());
    }
    return found;
  }

  // The unchecked downcast holds because the console's strips are created as StripImpl.
  StripImpl& strip(const std::string& name) { return static_cast<StripImpl&>(console.strips.find(name)); }

  zelktest::ProgramFolder program;
  zelktest::TestHost host;
  ConsoleImpl other;
  CueRootDouble cues;
  // The three doubles keep references to console, cues and other. These must be declared earlier,
  // so that they are built first and destroyed last.
  TreeDouble statusDouble{L"Status", console};
  TreeDouble cueListDouble{L"CueList", cues};
  TreeDouble otherDouble{L"Other", other};
  // Held by pointer so that TearDown can destroy the automation before the trees it refers to.
  std::unique_ptr<AutomationImpl> rootHolder = std::make_unique<AutomationImpl>();
  AutomationImpl& root = *rootHolder;
  // The report callback writes here. Being declared after rootHolder, this vector would be
  // destroyed first, so TearDown has to drop the root before the members go.
  std::vector<std::string> reports;
};

TEST_F(AutomationTrees, PathsFillSharedGroupsItemsAndSubItems) {
  // The name "*" gives each sub-item the name of the strip it was found for, so "Strips\*" yields
  // sub-items "1" to "10" and "A".
  const std::string subItems = "<SubItem><Root>Strips\\*</Root><Name>*</Name>" + level() + "</SubItem>";
  build(document(
      tree("Snapshot",
           // Two Root paths of one group share its one item "Item".
           "<Path><GroupName>Faders</GroupName><Root>Status\\Strips\\1</Root>" + level() +
               "</Path>"
               "<Path><GroupName>Faders</GroupName><Root>Status\\Strips\\2</Root>" +
               level() + level("Mute") +
               "</Path>"
               // A NamedRoot finding two items of one name makes two items.
               "<Path><GroupName>Named</GroupName><NamedRoot>Status\\Strips\\*</NamedRoot>" +
               level() +
               "</Path>"
               // Sub-items named like the ten found strips, reused by a second path.
               "<Path><GroupName>All</GroupName><Root>Status</Root>" +
               subItems +
               "</Path>"
               "<Path><GroupName>All</GroupName><Root>Status</Root>"
               "<SubItem><Root>Strips\\*</Root><Name>*</Name>"
               "<AutomatedAttribute><Name>Count</Name><Type>Static</Type></AutomatedAttribute></SubItem></Path>"
               // An attribute no lookup can hash is kept nowhere; a rejected search is skipped.
               "<Path><GroupName>Unhashed</GroupName><Root>Other\\Strips\\1</Root>" +
               level() +
               "</Path>"
               "<Path><GroupName>Rejected</GroupName><Root>Nowhere\\Strips\\1</Root>" +
               level() + "</Path>")));

  ASSERT_EQ(root.trees().getCount(), 1u);
  AutomationGroup& faders = group("Snapshot", "Faders");
  ASSERT_EQ(names(faders.items()), std::vector<std::string>{"Item"});
  // Attributes follow the order of the paths and, within a path, of the declarations: strip 1's
  // "Level", then strip 2's "Level" and "Mute".
  EXPECT_EQ(wrapped(faders.items().getAt(0).automatedAttributes()),
            (std::vector<zelk::Attribute*>{&strip("1")["Level"], &strip("2")["Level"], &strip("2")["Mute"]}));

  const std::vector<std::string> strips = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "A", "A"};
  const automation::AutomationItems& named = group("Snapshot", "Named").items();
  EXPECT_EQ(names(named), strips);
  // The lookup cannot tell the second "A"'s attributes from the first's: it keeps none.
  EXPECT_EQ(named.getAt(10).automatedAttributes().size(), 1u);
  // The item itself is still made for the second "A"; it is merely left without attributes.
  EXPECT_TRUE(named.getAt(11).automatedAttributes().empty());

  AutomationItem& all = group("Snapshot", "All").items().getAt(0);
  // Twelve strips give eleven sub-items, because sub-items are shared by name: the second "A"
  // lands on the one made for the first. Under NamedRoot the same strips gave twelve items.
  EXPECT_EQ(names(all.items()), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "A"}));
  // "Level" comes from the first path and "Count" from the second, which shows that the second
  // path added to the existing sub-item.
  EXPECT_EQ(wrapped(all.items().find("3").automatedAttributes()),
            (std::vector<zelk::Attribute*>{&strip("3")["Level"], &strip("3")["Count"]}));
  EXPECT_EQ(all.items().find("A").automatedAttributes().size(), 2u);  // the first "A", both paths

  AutomationGroup& unhashed = group("Snapshot", "Unhashed");
  ASSERT_EQ(unhashed.items().getCount(), 1u);
  EXPECT_TRUE(unhashed.items().getAt(0).automatedAttributes().empty());
  // The group is created although its search was rejected, so its controls can be checked below;
  // just the items are absent.
  EXPECT_EQ(group("Snapshot", "Rejected").items().getCount(), 0u);
  // Every group and item carries the three controls.
  for (const char* name : {"AutoMode", "Crossfade", "SwitchPosition"}) {
    EXPECT_NE(group("Snapshot", "Rejected").getAttributes().lookup(name), nullptr) << name;
    EXPECT_NE(all.items().find("7").getAttributes().lookup(name), nullptr) << name;
    EXPECT_NE(treeNamed("Snapshot").getAttributes().lookup(name), nullptr) << name;
  }
  // The tables hold what the items keep: the faders' 3, the named 11, the sub-items' 2 each.
  EXPECT_EQ(treeNamed("Snapshot").longTable().entries().size(), 3u + 11u + 22u);
  // The short table is filled along with the long one and must hold the same 36 entries.
  EXPECT_EQ(root.treesImpl().at(0).shortTableImpl().size(), 3u + 11u + 22u);
  // Dropped and counted: the second "A"'s attribute of "Named", its two of "All", the unhashed strip's.
  EXPECT_EQ(treeNamed("Snapshot").refusedAttributes(), 4u);
}

TEST_F(AutomationTrees, ATreesCrossfadeAndAutoModeReachEveryAttributeBelowIt) {
  // This cue exists before the build and its send is created after it, so the cascade is checked
  // on a dynamic item that was adopted and on one that came later.
  cues.cues.create("1");
  build(document(tree("Snapshot", "<Path><GroupName>Faders</GroupName><Root>Status\\Strips\\1</Root>" + level() +
                                      "<SubItem><Root>Strips\\2</Root><Name>Two</Name>" + level() +
                                      "</SubItem></Path>"
                                      "<Path><GroupName>Faders</GroupName><NamedRoot>Status</NamedRoot>"
                                      "<SubItem><Root>Strips\\3</Root><Name>Three</Name>" +
                                      level() +
                                      "</SubItem></Path>"
                                      "<Path><GroupName>Cues</GroupName><DynamicRoot>CueList\\Cues</DynamicRoot>" +
                                      level() + "<SubItem><DynamicRoot>Sends</DynamicRoot>" + level() +
                                      "</SubItem></Path>")));
  cues.cues.cue("1").sends.create("s");
  // One attribute for each way down the tree: an item's own, one of a sub-item under a NamedRoot,
  // a dynamic item's and a dynamic sub-item's.
  const std::vector<zelk::Attribute*> levels = {&strip("1")["Level"], &strip("3")["Level"],
                                                &cues.cues.cue("1")["Level"],
                                                &cues.cues.cue("1").sends.get("s").getAttributes().find("Level")};

  // Set once on the tree and nowhere below, so a fade on any of the four attributes proves that
  // the control was handed down.
  treeNamed("Snapshot").getAttributes().find("Crossfade").setValue(std::int32_t{2000});
  for (zelk::Attribute* wrappedLevel : levels) {
    automation::AutomationAttribute* automated = root.context().automatedAttributeOf(*wrappedLevel);
    ASSERT_NE(automated, nullptr) << wrappedLevel->getName();
    automated->applyDouble(10.0);
    EXPECT_EQ(wrappedLevel->getValueAsDouble(), 0.0) << "no fade began";
  }
  // 1000 of the 2000 ms have passed, so a fade from 0 to 10 stands at 5.
  tickAfter(1000);
  for (zelk::Attribute* wrappedLevel : levels) {
    EXPECT_DOUBLE_EQ(wrappedLevel->getValueAsDouble(), 5.0);
  }

  // "AutoMode" 1 under protection isolates them all: a recall changes nothing.
  tickAfter(1000);
  protect(true);
  // By now the fades have ended on 10, the value the refused recalls must leave in place.
  treeNamed("Snapshot").getAttributes().find("AutoMode").setValue(std::int32_t{1});
  for (zelk::Attribute* wrappedLevel : levels) {
    root.context().automatedAttributeOf(*wrappedLevel)->applyDouble(3.0);
    // Waits a full crossfade time, so that a recall which was merely fading would show up as a
    // changed value.
    tickAfter(2000);
    EXPECT_DOUBLE_EQ(wrappedLevel->getValueAsDouble(), 10.0);
  }
}

// The first document has the wrong root element and must leave no tree behind; the second has a
// tree without a name.
TEST_F(AutomationTrees, AMissingStructureOrTreeNameFailsTheBuild) {
  EXPECT_THROW(build("<?xml version=\"1.0\"?><Trees/>"), xml::NotFoundException);
  EXPECT_EQ(root.trees().getCount(), 0u);
  EXPECT_THROW(build(document("<Tree><Paths><Path><GroupName>G</GroupName></Path></Paths></Tree>")),
               xml::NotFoundException);
}

TEST_F(AutomationTrees, GroupNameMissingFailsTheBuild) {
  EXPECT_THROW(build(document(tree("T", "<Path><Root>Status</Root></Path>"))), xml::NotFoundException);
}

// A DynamicRoot on an unknown plug-in throws, unlike the Root on "Nowhere" in the first test,
// which is skipped and leaves an empty group.
TEST_F(AutomationTrees, ADynamicRootOfAPlugInNotThereFailsTheBuild) {
  EXPECT_THROW(build(document(tree("T",
                                   "<Path><GroupName>G</GroupName><DynamicRoot>Absent\\Cues</DynamicRoot>"
                                   "</Path>"))),
               zelk::InvalidSearchString);
}

// Strip "3" is found but has no "Touch". The exception is the zelk one, not the xml one, because
// the description itself is well formed.
TEST_F(AutomationTrees, ADeclaredAttributeTheFoundItemLacksFailsTheBuild) {
  EXPECT_THROW(build(document(tree(
                   "T", "<Path><GroupName>G</GroupName><Root>Status\\Strips\\3</Root>" + level("Touch") + "</Path>"))),
               zelk::NotFoundException);
}

class DynamicItems : public AutomationTrees {
 protected:
  // The sink is attached after the build, so cues that were already present leave no lines in the
  // journal and later ones do.
  void buildCues() {
    build(document(
        tree("CueList",
             "<Path><GroupName>Cues</GroupName><DynamicRoot>CueList\\Cues</DynamicRoot>" + level() +
                 "<AutomatedAttribute><Name>Index</Name><Type>Static</Type></AutomatedAttribute>"
                 "<SubItem><DynamicRoot>Sends</DynamicRoot>"
                 "<AutomatedAttribute><Name>Value</Name><Type>Static</Type></AutomatedAttribute></SubItem></Path>")));
    treeNamed("CueList").longTable().addEventSink(&journal);
  }
  automation::DynamicAutomationItems& mirrors() { return group("CueList", "Cues").dynamicItems(); }
  automation::LongAutomationAttributeTable& table() { return treeNamed("CueList").longTable(); }

  // TearDown drops the automation root before this member is destroyed, so the table does not
  // outlive its sink.
  Journal journal;
};

TEST_F(DynamicItems, CuesPresentAreAdoptedInOrderAndNewOnesComeAndGoWithTheirAttributes) {
  // Created out of numerical order, so that the expected "3", "1" can come from the collection's
  // order and not from sorting.
  cues.cues.create("3");
  cues.cues.create("1");
  buildCues();
  EXPECT_EQ(names(mirrors()), (std::vector<std::string>{"3", "1"}));
  // Two cues with "Level" and "Index" each make four entries.
  EXPECT_EQ(table().entries().size(), 4u);

  CueDouble& added = static_cast<CueDouble&>(*cues.cues.create("2"));
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"added Level", "added Index"}));
  EXPECT_EQ(names(mirrors()), (std::vector<std::string>{"3", "1", "2"}));
  EXPECT_NE(root.context().automatedAttributeOf(added["Index"]), nullptr);

  added.sends.create("a");
  EXPECT_EQ(names(mirrors().get("2").dynamicItems()), std::vector<std::string>{"a"});
  // Clears the "added" lines, including that of the send's "Value", so that the next comparison
  // sees the removal alone.
  journal.lines.clear();
  cues.cues.remove("2");
  // Removing a cue also takes out the attributes of its sends, after the cue's own.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"removed Level", "removed Index", "removed Value"}));
  EXPECT_EQ(names(mirrors()), (std::vector<std::string>{"3", "1"}));
  EXPECT_EQ(table().entries().size(), 4u);
}

TEST_F(DynamicItems, ARenamedCueKeepsItsItemUnderTheOldNameAndLeavesWithIt) {
  buildCues();
  cues.cues.create("1");
  cues.cues.rename("1", "5");
  cues.cues.create("1");  // a new cue under the old name
  // The renamed cue's item keeps the name "1", so two items now share it. Items must therefore be
  // matched to their cues by something other than the name.
  EXPECT_EQ(names(mirrors()), (std::vector<std::string>{"1", "1"}));
  CueDouble& newer = cues.cues.cue("1");

  // The renamed cue goes: its own item leaves, not the first of its name.
  cues.cues.remove("5");
  ASSERT_EQ(names(mirrors()), std::vector<std::string>{"1"});
  const automation::AutomationAttributes& left = mirrors().get("1").automatedAttributes();
  ASSERT_EQ(left.size(), 2u);
  // Compares addresses to prove that the surviving item wraps the newer cue and not the one just
  // removed.
  EXPECT_EQ(left[0]->attribute(), &newer["Level"]);
  EXPECT_EQ(table().entries().size(), 2u);
  // No crossfade is set, so the value arrives at once. This shows that the surviving attribute
  // still works after its namesake left.
  left[0]->applyDouble(4.0);
  EXPECT_DOUBLE_EQ(newer["Level"].getValueAsDouble(), 4.0);
}

TEST_F(DynamicItems, ACuesOwnAutoModeIsolatesItsAttributesAndThoseOfItsSends) {
  buildCues();
  CueDouble& cue = static_cast<CueDouble&>(*cues.cues.create("1"));
  SendDouble& send = static_cast<SendDouble&>(*cue.sends.create("a"));
  protect(true);
  cue["AutoMode"].setValue(std::int32_t{1});
  EXPECT_EQ(mirrors().get("1").getAttributes().find("AutoMode").getValueAsLong(), 1);
  // Under protection the isolated attribute drops the recall without an exception, so "Index"
  // stays 0; the send below the cue behaves alike.
  root.context().automatedAttributeOf(cue["Index"])->applyLong(7);
  root.context().automatedAttributeOf(send.getAttributes().find("Value"))->applyLong(7);
  EXPECT_EQ(cue["Index"].getValueAsLong(), 0);
  EXPECT_EQ(send.getAttributes().find("Value").getValueAsLong(), 0);

  // Protection is still on, so the recall that now passes shows that the cue's "AutoMode" was what
  // held it back.
  cue["AutoMode"].setValue(std::int32_t{0});
  root.context().automatedAttributeOf(cue["Index"])->applyLong(7);
  EXPECT_EQ(cue["Index"].getValueAsLong(), 7);
}

TEST_F(DynamicItems, AMemberLackingADescribedAttributeGetsNoItemAndItsAddCompletes) {
  // Cues have no "Colour". With a static root such a lack fails the build, but here it comes to
  // light when a cue is added, and the add must not fail.
  build(document(
      tree("CueList", "<Path><GroupName>Cues</GroupName><DynamicRoot>CueList\\Cues</DynamicRoot>" + level() +
                          "<AutomatedAttribute><Name>Colour</Name><Type>Static</Type></AutomatedAttribute></Path>")));
  cues.cues.create("1");
  EXPECT_TRUE(cues.cues.contains("1"));
  EXPECT_EQ(names(mirrors()), std::vector<std::string>{});
  EXPECT_TRUE(table().entries().empty());
  // "Level" is described first and does exist, yet it must not stay wrapped: a member gets all its
  // described attributes or no item at all.
  EXPECT_EQ(root.context().automatedAttributeOf(cues.cues.cue("1")["Level"]), nullptr);
  ASSERT_EQ(reports.size(), 1u);
  // The one report has to name the member in quotes, the dynamic root and the lacking attribute,
  // enough to find the faulty entry.
  EXPECT_NE(reports[0].find("'1'"), std::string::npos) << reports[0];
  EXPECT_NE(reports[0].find("CueList\\Cues"), std::string::npos) << reports[0];
  EXPECT_NE(reports[0].find("Colour"), std::string::npos) << reports[0];
  cues.cues.remove("1");  // nothing to take out
  EXPECT_TRUE(mirrors().empty());
}

}  // namespace
}  // namespace automationtest
