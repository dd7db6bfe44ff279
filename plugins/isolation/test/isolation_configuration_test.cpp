// The reader of the isolation configuration on small files: required and
// optional elements, the defaults of absent ones, an empty element, the
// splitting of related effect attributes, a later channel type replacing an
// earlier one, and the product filter hiding elements meant for other models.

#include <memory>
#include <string>
#include <vector>

#include "IsolationConfiguration.h"
#include "isolation_fixture.h"
#include "xml/Exceptions.h"
#include "zelk/Exception.h"

namespace isolationconfigurationtest {

using isolation::IsolationConfiguration;
using isolationtest::document;
using isolationtest::tree;

// The child lists of a minimal tree. Channels and Effects may be empty but not absent: leaving
// either out fails the reading, as the cases further down show.
const char* const kEmptyLists = "<Channels/><Scopes/><Effects/>";

// Takes a text through the whole route: file in a scratch folder, XML service of one model,
// document, configuration. The folder belongs to the fixture, so each test starts with its own and
// may write to it several times.
class IsolationConfigurationTest : public testing::Test {
 protected:
  // Reads the text as the given model's XML service shows it.
  std::unique_ptr<IsolationConfiguration> read(const std::string& text, const std::wstring& model = L"Ta2") {
    // The stream inside write is a temporary and closes before write returns, so the load below
    // finds the complete file. A second read in the same test overwrites the first text.
    folder_.write(text);
    // The model has to be given here, before loading: it decides which elements with a ProductName
    // the document shows.
    auto service = xml::createXmlService(model);
    std::unique_ptr<xml::Document> loaded = service->createDocument();
    // The path comes from the function the plug-in uses, while the folder helper spells out
    // system/isolation/isolation.xml itself. The two must agree, or no test here finds its file.
    loaded->load(isolation::isolationConfigurationPath(folder_.mainDirectory()));
    // Document and service are destroyed when this returns, and the tests look at the
    // configuration afterwards. It must therefore hold its own copies of names and lists, not
    // references into the document.
    return std::make_unique<IsolationConfiguration>(*loaded);
  }
  // The message of the XML service's failure to find a required element.
  std::string failure(const std::string& text, const std::wstring& model = L"Ta2") {
    // Only the XML service's not-found exception is turned into text. Another exception passes
    // through and fails the test under its own message.
    try {
      read(text, model);
    } catch (const xml::NotFoundException& error) {
      return plat::toUtf8(error.getMessage());
    }
    // This text contains neither the service's phrase nor an element name the callers look for, so
    // a reading that unexpectedly succeeds fails their checks.
    return "no failure";
  }

  isolationtest::ConfigurationFolder folder_;
};

// The automation group is derived from the type: "Input" gives "Input Group". A body replaces the
// default one entirely, so it must bring its own Groups element unless the test wants that one
// missing.
std::string channel(const std::string& type, const std::string& body = "<Groups/>") {
  return "<Channel>" + body + "<Type>" + type + "</Type><AutomationGroup>" + type +
         " Group</AutomationGroup></Channel>";
}

// Wraps the parameters in the full nesting of one group G, one function F and one parameter group
// PG. The result is a whole Groups element and can serve directly as the body of channel().
std::string parameterGroup(const std::string& parameters, const std::string& extra = "") {
  return "<Groups><Group><Functions><Function><ParameterGroups><ParameterGroup><Parameters>" + parameters +
         "</Parameters><Name>PG</Name>" + extra +
         "</ParameterGroup></ParameterGroups><Name>F</Name></Function></Functions><Name>G</Name></Group></Groups>";
}

TEST_F(IsolationConfigurationTest, TreesWithoutTreeAndTreesWithEmptyLists) {
  // Here Trees is present without children, which gives an empty list. An absent Trees element is
  // a failure instead, the first case of the next test.
  EXPECT_TRUE(read(document(""))->trees().empty());

  const auto configuration = read(document(tree("Snapshot", kEmptyLists)));
  ASSERT_EQ(configuration->trees().size(), 1u);
  const isolation::TreeDefinition& snapshot = configuration->trees()[0];
  EXPECT_EQ(snapshot.name, "Snapshot");
  EXPECT_EQ(snapshot.channels.size(), 0u);
  EXPECT_EQ(snapshot.effects.size(), 0u);
  EXPECT_TRUE(snapshot.scopes.empty());
}

// Each required element, left out, fails the reading with its path.
TEST_F(IsolationConfigurationTest, AMissingRequiredElementFailsNamingItsPath) {
  struct Case {
    std::string text;
    std::string path;
  };
  // A valid Groups element for the scope case, so that the missing Type is the only thing wrong
  // with that scope.
  const std::string group = "<Groups><Group><Functions/><Name>G</Name></Group></Groups>";
  // Each row leaves out one element and names a part of the expected message. In the first row
  // Trees itself is missing, so the search fails at the document and the message names that
  // function. The Button row shows that an optional element, once present, has required children
  // of its own.
  const std::vector<Case> cases = {
      {"<?xml version=\"1.0\"?><Isolation/>", "xml::Document::findNode"},
      {document(tree("Snapshot", "<Channels/><Scopes/>")), "Effects"},
      {document(tree("Snapshot", "<Scopes/><Effects/>")), "Channels"},
      {document("<Tree>" + std::string(kEmptyLists) + "</Tree>"), "Name"},
      {document(tree("Snapshot",
                     "<Channels><Channel><Type>Input</Type><AutomationGroup>A</AutomationGroup>"
                     "</Channel></Channels><Scopes/><Effects/>")),
       "Groups"},
      {document(tree("Snapshot",
                     "<Channels><Channel><Groups/><Type>Input</Type></Channel></Channels>"
                     "<Scopes/><Effects/>")),
       "AutomationGroup"},
      {document(
           tree("Snapshot", "<Channels>" + channel("Input", "<Groups/><Button/>") + "</Channels><Scopes/><Effects/>")),
       "Name"},
      {document(tree("Snapshot", "<Channels>" + channel("Input", parameterGroup("<Parameter/>")) +
                                     "</Channels><Scopes/><Effects/>")),
       "Name"},
      {document(tree("Snapshot", "<Channels/><Scopes><Scope>" + group + "<Name>S</Name></Scope></Scopes><Effects/>")),
       "Type"},
      {document(tree("Snapshot", "<Channels/><Scopes/><Effects><Effect><Type>Reverix</Type></Effect></Effects>")),
       "AutomationGroup"},
  };
  for (const Case& c : cases) {
    const std::string message = failure(c.text);
    // Non-fatal checks, so one wrong row does not hide the rows after it; the text printed with
    // each tells which row failed.
    EXPECT_NE(message.find("findNode() failed to find node '"), std::string::npos) << c.text << "\n" << message;
    EXPECT_NE(message.find(c.path), std::string::npos) << c.text << "\n" << message;
  }
}

// Definitions are keyed by type, and the later one wins as a whole: the two Input channels leave
// one entry whose first group is "Second", so nothing of the earlier one is merged in.
TEST_F(IsolationConfigurationTest, ALaterChannelOrEffectOfATypeReplacesTheEarlierOne) {
  const auto configuration = read(document(tree(
      "Snapshot", "<Channels>" + channel("Input", "<Groups><Group><Functions/><Name>First</Name></Group></Groups>") +
                      channel("Input", "<Groups><Group><Functions/><Name>Second</Name></Group></Groups>") +
                      "</Channels><Scopes/><Effects>"
                      "<Effect><Type>Reverix</Type><AutomationGroup>One</AutomationGroup></Effect>"
                      "<Effect><Type>Reverix</Type><AutomationGroup>Two</AutomationGroup></Effect></Effects>")));
  const isolation::TreeDefinition& snapshot = configuration->trees()[0];
  ASSERT_EQ(snapshot.channels.size(), 1u);
  EXPECT_EQ(snapshot.channels.get("Input").groups.at(0).name, "Second");
  EXPECT_EQ(snapshot.effects.get("Reverix").automationGroupName, "Two");
  // Types are compared with regard to case, so "input" does not find "Input".
  EXPECT_FALSE(snapshot.channels.contains("input"));
  // Asking for an unknown type throws instead of giving a default. The whole message is compared,
  // so its wording, including the type asked for, is fixed by this test.
  try {
    snapshot.channels.get("Bus");
    ADD_FAILURE() << "no failure";
  } catch (const zelk::NotFoundException& error) {
    EXPECT_EQ(error.getMessage(), L"ChannelType not found in ZelkIsolation::ChannelDefinitions : Bus");
  }
  try {
    snapshot.effects.get("GEQ");
    ADD_FAILURE() << "no failure";
  } catch (const zelk::NotFoundException& error) {
    EXPECT_EQ(error.getMessage(), L"EffectType not found in ZelkIsolation::EffectDefinitions : GEQ");
  }
}

// Three channels cover the range: Input has the optional elements, Bus has only the effect
// attributes, written without outer bars, and VCA has none of them.
TEST_F(IsolationConfigurationTest, OptionalElementsOfAChannelAndTheirDefaults) {
  const auto configuration = read(document(
      tree("Show", "<Channels>" +
                       channel("Input",
                               "<Groups/><Link>Snapshot</Link><Button><Name>Iso</Name></Button>"
                               "<RelatedEffectAttributes>|EffectToDisplay||DEQToDisplay|</RelatedEffectAttributes>"
                               "<Attributes><Attribute><Name>VCA Assign</Name></Attribute>"
                               "<Attribute><Name>Mute Group Assign</Name></Attribute></Attributes>") +
                       channel("Bus",
                               "<Groups/><RelatedEffectAttributes>EffectToDisplay|DEQToDisplay|GEQ"
                               "</RelatedEffectAttributes>") +
                       channel("VCA") + "</Channels><Scopes/><Effects/>")));
  const isolation::ChannelDefinitions& channels = configuration->trees()[0].channels;
  const isolation::ChannelDefinition& input = channels.get("Input");
  EXPECT_EQ(input.link, "Snapshot");
  EXPECT_EQ(input.buttonName, "Iso");
  EXPECT_EQ(input.automationGroupName, "Input Group");
  // The bars at both ends and the doubled one in the middle would give empty pieces; these are
  // dropped and two names remain.
  EXPECT_EQ(input.relatedEffectAttributes, (std::vector<std::wstring>{L"EffectToDisplay", L"DEQToDisplay"}));
  // The names keep the order of the file; they are not sorted, or "Mute Group Assign" would come
  // first.
  EXPECT_EQ(input.channelAttributeNames, (std::vector<std::string>{"VCA Assign", "Mute Group Assign"}));
  EXPECT_EQ(channels.get("Bus").relatedEffectAttributes,
            (std::vector<std::wstring>{L"EffectToDisplay", L"DEQToDisplay", L"GEQ"}));
  const isolation::ChannelDefinition& vca = channels.get("VCA");
  EXPECT_EQ(vca.link, "");
  EXPECT_EQ(vca.buttonName, "");
  EXPECT_TRUE(vca.relatedEffectAttributes.empty());
  EXPECT_TRUE(vca.channelAttributeNames.empty());
}

// An automation item name has three outcomes. Given, it is taken as it stands; as an empty element
// it stays empty; absent, it falls back to the item's own Name. Empty and absent must therefore
// not be treated alike. The other optional names of a parameter become empty when absent.
TEST_F(IsolationConfigurationTest, AutomationItemNamesEmptyGivenOrAbsent) {
  const std::string groups =
      "<Groups><Group><Functions>"
      "<Function><ParameterGroups><ParameterGroup><Parameters>"
      "<Parameter><Name>Level</Name><AutomationItemName/></Parameter>"
      "<Parameter><Name>Mic Gain</Name><AutomationItemName>Gain</AutomationItemName>"
      "<ParameterAttribute>Isolate</ParameterAttribute><ValidAttributeName>Valid</ValidAttributeName>"
      "<LinkMixerAttribute>AutoMode</LinkMixerAttribute></Parameter>"
      "<Parameter><Name>Ratio</Name></Parameter>"
      "</Parameters><Name>COMP</Name><FunctionAttribute>Isolate Compressor</FunctionAttribute></ParameterGroup>"
      "<ParameterGroup><Parameters/><Name>LIM</Name><AutomationItemName>unused</AutomationItemName></ParameterGroup>"
      "</ParameterGroups><Name>Compressor/Limiter</Name><AutomationItemName>Dynamics</AutomationItemName></Function>"
      "<Function><ParameterGroups/><Name>Equalizer</Name></Function>"
      "</Functions><Name>Dynamics</Name><Button><Name>DynamicsIsolationSelection</Name></Button></Group></Groups>";
  const auto configuration =
      read(document(tree("Snapshot", "<Channels>" + channel("Input", groups) + "</Channels><Scopes/><Effects/>")));
  const isolation::GroupDefinition& group = configuration->trees()[0].channels.get("Input").groups.at(0);
  EXPECT_EQ(group.buttonName, "DynamicsIsolationSelection");
  ASSERT_EQ(group.functions.size(), 2u);
  const isolation::FunctionDefinition& compressor = group.functions[0];
  EXPECT_EQ(compressor.automationItemName, "Dynamics");
  // The fallback holds for functions too: this one has no AutomationItemName, so its Name
  // "Equalizer" is used.
  EXPECT_EQ(group.functions[1].automationItemName, "Equalizer");
  // The second parameter group carries an AutomationItemName that nothing here reads back; it
  // neither fails the reading nor changes the function's own "Dynamics".
  ASSERT_EQ(compressor.parameterGroups.size(), 2u);
  EXPECT_EQ(compressor.parameterGroups[0].functionAttributeName, "Isolate Compressor");
  EXPECT_EQ(compressor.parameterGroups[1].functionAttributeName, "");
  const isolation::ParameterDefinitions& parameters = compressor.parameterGroups[0].parameters;
  ASSERT_EQ(parameters.size(), 3u);
  EXPECT_EQ(parameters[0].automationItemName, "") << "an empty element";
  EXPECT_EQ(parameters[1].automationItemName, "Gain");
  EXPECT_EQ(parameters[1].parameterAttributeName, "Isolate");
  EXPECT_EQ(parameters[1].validAttributeName, "Valid");
  EXPECT_EQ(parameters[1].linkMixerAttributeName, "AutoMode");
  EXPECT_EQ(parameters[2].automationItemName, "Ratio") << "an absent element";
  EXPECT_EQ(parameters[2].parameterAttributeName, "");
  EXPECT_EQ(parameters[2].validAttributeName, "");
  EXPECT_EQ(parameters[2].linkMixerAttributeName, "");
}

// An element for other models is skipped as if absent: an optional one gives
// its default, a required one fails the reading.
TEST_F(IsolationConfigurationTest, TheProductFilterHidesElementsOfOtherModels) {
  // The filter sits at three places: on an optional Link, on a whole Effect, and on the required
  // AutomationGroup of an Effect that is itself visible to every model.
  const std::string text = document(
      tree("Snapshot", "<Channels>" + channel("Input", "<Groups/><Link ProductName=\"Ke5k,Ke7k\">Snapshot</Link>") +
                           "</Channels><Scopes/><Effects>"
                           "<Effect ProductName=\"Ke1k,De2d,Ke3k,Ke5k,Ke7k\"><Type>DynamicEQ</Type>"
                           "<AutomationGroup>DynamicEQ Effects</AutomationGroup></Effect>"
                           "<Effect><Type>Reverix</Type><AutomationGroup ProductName=\"Ke7k\">Reverix Effects"
                           "</AutomationGroup></Effect></Effects>"));
  // Ke7k is in all three lists, so this model sees the complete text.
  const auto onKe7k = read(text, L"Ke7k");
  EXPECT_EQ(onKe7k->trees()[0].channels.get("Input").link, "Snapshot");
  EXPECT_TRUE(onKe7k->trees()[0].effects.contains("DynamicEQ"));

  // Ta2 is in none of the lists. Losing the Link and the DynamicEQ effect would do no harm, but
  // the Reverix effect stays visible without its AutomationGroup, and that stops the reading.
  const std::string message = failure(text, L"Ta2");
  EXPECT_NE(message.find("AutomationGroup"), std::string::npos) << message;

  // The same text without the Reverix effect, so that Ta2 can read to the end and the two harmless
  // omissions can be seen.
  const std::string withoutReverix = document(
      tree("Snapshot", "<Channels>" + channel("Input", "<Groups/><Link ProductName=\"Ke5k,Ke7k\">Snapshot</Link>") +
                           "</Channels><Scopes/><Effects><Effect ProductName=\"Ke1k,De2d,Ke3k,Ke5k,Ke7k\">"
                           "<Type>DynamicEQ</Type><AutomationGroup>DynamicEQ Effects</AutomationGroup></Effect>"
                           "</Effects>"));
  const auto onTa2 = read(withoutReverix, L"Ta2");
  EXPECT_EQ(onTa2->trees()[0].channels.get("Input").link, "");
  EXPECT_FALSE(onTa2->trees()[0].effects.contains("DynamicEQ"));
}

// Scopes form a plain sequence read by index, unlike channels and effects, which are looked up by
// type. The second scope has the type "Bus" but the name "Master", so a mix-up of the two fields
// would show.
TEST_F(IsolationConfigurationTest, ScopesKeepTheirGroupsInOrder) {
  const std::string groups =
      "<Groups><Group><Functions><Function><ParameterGroups>"
      "<ParameterGroup><Parameters/><Name>FX1</Name></ParameterGroup>"
      "<ParameterGroup><Parameters/><Name>FX2</Name></ParameterGroup>"
      "</ParameterGroups><Name>FX</Name></Function></Functions><Name>FX</Name></Group></Groups>";
  const auto configuration = read(
      document(tree("Snapshot", "<Channels/><Scopes><Scope>" + groups +
                                    "<Type>Misc</Type><Name>Misc</Name></Scope>"
                                    "<Scope><Groups/><Type>Bus</Type><Name>Master</Name></Scope></Scopes><Effects/>")));
  const isolation::ScopeDefinitions& scopes = configuration->trees()[0].scopes;
  ASSERT_EQ(scopes.size(), 2u);
  EXPECT_EQ(scopes[0].name, "Misc");
  EXPECT_EQ(scopes[0].type, "Misc");
  EXPECT_EQ(scopes[0].groups.at(0).functions.at(0).parameterGroups.at(1).name, "FX2");
  EXPECT_EQ(scopes[1].name, "Master");
  EXPECT_EQ(scopes[1].type, "Bus");
}

// Needs no file, so it runs without the fixture. An empty text gives no pieces at all rather than
// one empty piece, and bars alone give none either.
TEST(IsolationSplitAtBars, EmptyPiecesAreSkipped) {
  using isolation::splitAtBars;
  EXPECT_EQ(splitAtBars(L"EffectToDisplay|DEQToDisplay|GEQ"),
            (std::vector<std::wstring>{L"EffectToDisplay", L"DEQToDisplay", L"GEQ"}));
  EXPECT_EQ(splitAtBars(L"|EffectToDisplay||DEQToDisplay|"),
            (std::vector<std::wstring>{L"EffectToDisplay", L"DEQToDisplay"}));
  EXPECT_TRUE(splitAtBars(L"").empty());
  EXPECT_TRUE(splitAtBars(L"||").empty());
}

}  // namespace isolationconfigurationtest
