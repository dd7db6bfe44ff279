// "Clipboard" started by the host on the shipped configuration for every
// model (checks of the program models_test, zelktest/model_checks.h): it
// starts after what it reads, holds the entries of the model's start file,
// its default values of an input are what a fresh input holds, and the flat
// EQ entry pastes onto an input.

#include <gtest/gtest.h>

#include <locale>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "clipboard/Clipboard.h"
#include "mixer/Mixer.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/Document.h"
#include "xml/Node.h"
#include "xml/ZelkXml.h"
#include "zelk/Attribute.h"
#include "zelktest/model_checks.h"

namespace clipboard_models {

// A live attribute's value as an entry document stores it.
std::wstring storedText(const zelk::Attribute& attribute) {
  // A double is written in the classic locale, so with a point and no digit grouping, and with the
  // stream's default of six significant digits: 7943.28 gives "7943.28" and -5.0 gives "-5". A
  // type other than the three named comes out as its number in parentheses, so a failed comparison
  // shows which type was met.
  switch (attribute.getType()) {
    case zelk::kTypeLong:
      return std::to_wstring(attribute.getValueAsLong());
    case zelk::kTypeDouble: {
      std::wostringstream out;
      out.imbue(std::locale::classic());
      out << attribute.getValueAsDouble();
      return out.str();
    }
    case zelk::kTypeString:
      return attribute.getValueAsString();
    default:
      return L"(" + std::to_wstring(attribute.getType()) + L")";
  }
}

// The "Attribute" elements with a "Value" below the node: one value each.
std::size_t valueElements(const xml::Node& node) {
  // The node counts itself first and then adds what its children return, at any depth. An
  // "Attribute" without a "Value" child adds 0, so an entry with two functions of one valued
  // attribute each gives 2.
  std::size_t count = node.getName() == L"Attribute" && node.hasNode(std::wstring(L"Value")) ? 1 : 0;
  const std::unique_ptr<xml::Nodes> children = node.getChildNodes();
  for (std::int32_t i = 0; i < children->getCount(); ++i)
    count += valueElements(*children->getAt(i));
  return count;
}

std::string text(const zelk::Attributes& attributes, const char* name) {
  return plat::toUtf8(attributes.find(name).getValueAsString());
}

// Holds one started model and two borrowed pointers into its plug-ins. The checks work on the live
// mixer, so those that move a gain put the earlier value back; the check of the input defaults
// depends on channel values still being as they were at the start.
class ClipboardOnAModel {
 public:
  explicit ClipboardOnAModel(const zelktest::StartedModel& model)
      : model_(model),
        clipboard_(clipboard::findClipboard(model.host().plugins())),
        mixer_(mixer::findMixer(model.host().plugins())) {}

  // The constructor cannot do this, because a fatal assertion returns from its function and so
  // needs one that returns void. The other checks use both pointers without testing them again.
  void setUp() {
    ASSERT_NE(clipboard_, nullptr);
    ASSERT_NE(mixer_, nullptr);
  }

  void startsAfterWhatItReads() {
    // "TreeFactory" is in this list although the plug-in's own dependencies, as
    // clipboard_plugin_test.cpp lists them, are just the other five.
    model_.expectStartedAfter(L"Clipboard",
                              {L"Mixer", L"VirtualDesk", L"Xml", L"ChannelGrouping", L"HashLookup", L"TreeFactory"});
  }

  // The entries in the file's order, each with as many values as its
  // "Attribute" elements (the model's own file where it has one).
  void holdsTheEntriesOfItsStartFile() {
    // The expected entries are parsed again here from the XML, so the comparison does not rest on
    // anything the clipboard says about itself.
    xml::Xml* service = xml::findXml(model_.host().plugins());
    ASSERT_NE(service, nullptr);
    // The path has no model in its name, whichever model runs. The name with the model's suffix is
    // used only in the existence check at the end.
    const std::wstring path =
        model_.host().plugins().getValue(L"MainDirectory") + L"\\system\\clipboard\\ClipboardLibrary.xml";
    const std::unique_ptr<xml::Document> document = service->createDocument();
    document->load(path);
    const std::unique_ptr<xml::Nodes> nodes = document->findNodes(L"ClipboardLibrary/ClipboardEntries/ClipboardEntry");
    // Pairs of entry name and number of values, kept in vectors, so that a changed order or a
    // repeated name makes the comparison fail as well as a wrong count.
    std::vector<std::pair<std::string, std::size_t>> inFile, held;
    for (std::int32_t i = 0; i < nodes->getCount(); ++i) {
      const std::unique_ptr<xml::Node> node = nodes->getAt(i);
      inFile.emplace_back(plat::toUtf8(node->findNode(std::wstring(L"Name"))->getValueAsString()),
                          valueElements(*node));
    }
    // std::as_const selects the const entries(), whose iterator is the const one this pointer
    // holds. The caller owns the iterator.
    const std::unique_ptr<zelk::DynamicCollectionConstIterator<clipboard::ClipboardEntry>> it(
        std::as_const(*clipboard_).entries().iterator());
    for (; !it->atEnd(); it->next())
      held.emplace_back(it->current()->getName(), it->current()->values().size());
    EXPECT_EQ(held, inFile);
    // Fatal, because the lines below index held[0] to held[2].
    ASSERT_EQ(held.size(), 3u);
    EXPECT_EQ(held[0], (std::pair<std::string, std::size_t>{"EQ Flat", 4}));
    EXPECT_EQ(held[1], (std::pair<std::string, std::size_t>{"GEQ Flat", 31}));
    EXPECT_EQ(held[2].first, "InputChannelDefaultValues");
    // A lower bound only, so the defaults may grow without a change here. The "Ke1" model has the
    // smaller set and must exceed 300 values, the others 700.
    EXPECT_GT(held[2].second, model_.is(L"Ke1") ? 300u : 700u);
    // Checked in both directions: the file with the model's suffix must exist for "Ke1" and must
    // not exist for another model.
    EXPECT_EQ(plat::fs::exists(model_.host().plugins().getValue(L"MainDirectory") +
                               L"\\system\\clipboard\\ClipboardLibrary_" + model_.model() + L".xml"),
              model_.is(L"Ke1"));
  }

  // Every default value names an attribute of the first input, and holds
  // what that attribute holds now (nothing has changed it since the start).
  void theInputDefaultsAreWhatAFreshInputHolds() {
    // The loop condition also tests input, so the search ends at the first channel of type
    // "Input".
    const mixer::Channel* input = nullptr;
    for (std::size_t i = 0; i < mixer_->channels().getCount() && input == nullptr; ++i)
      if (mixer_->channels().getAt(i).getAttributes().find("Type").getValueAsString() == L"Input")
        input = &mixer_->channels().getAt(i);
    ASSERT_NE(input, nullptr);
    const clipboard::ClipboardEntry& defaults = clipboard_->entries().get("InputChannelDefaultValues");
    const std::unique_ptr<zelk::DynamicCollectionConstIterator<clipboard::ClipboardValue>> it(
        defaults.values().iterator());
    // Counted in the loop header, so a value that takes the continue below is counted too. The
    // comparison at the end therefore shows that the iterator visited as many values as the
    // collection reports, not that each one matched.
    std::size_t checked = 0;
    for (; !it->atEnd(); it->next(), ++checked) {
      const zelk::Attributes& value = it->current()->getAttributes();
      const std::string where =
          text(value, "Function") + "|" + text(value, "Parameter") + "|" + text(value, "Attribute");
      // lookup gives null for a missing name, and each step passes that null on, so a missing
      // function, parameter or attribute ends in the one test below and is reported with its full
      // name.
      const mixer::Function* function = input->functions().lookup(text(value, "Function"));
      const mixer::Parameter* parameter = function ? function->parameters().lookup(text(value, "Parameter")) : nullptr;
      const zelk::Attribute* attribute =
          parameter ? parameter->getAttributes().lookup(text(value, "Attribute")) : nullptr;
      if (attribute == nullptr) {
        ADD_FAILURE() << where << ": the input has no such attribute";
        continue;
      }
      // Compared as text, since the entry came from a file. A double is thus compared to six
      // significant digits, not bit by bit.
      EXPECT_EQ(plat::toUtf8(value.find("Value").getValueAsString()), plat::toUtf8(storedText(*attribute))) << where;
    }
    EXPECT_EQ(checked, defaults.values().size());
  }

  // Every input, bus and master strip's "EQ flat" (2 then 0) flattens its
  // channel's equaliser, another strip's key none; every graphic
  // equaliser's "GEQ Flat" flattens its bands. The moved gains are put back.
  void theLinksFlattenWhatTheyAreFor() {
    virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(model_.host().plugins());
    ASSERT_NE(desk, nullptr);
    // Strip i is taken as the strip of channel i below, so the counts must agree before getAt(i)
    // is used on both. The effects are paired in the same way further down.
    ASSERT_EQ(desk->strips().getCount(), mixer_->channels().getCount());
    std::size_t linkedChannels = 0, flattened = 0;
    for (std::size_t i = 0; i < mixer_->channels().getCount(); ++i) {
      mixer::Channel& channel = mixer_->channels().getAt(i);
      const std::wstring& type = channel.getAttributes().find("Type").getValueAsString();
      const bool linked = type == L"Input" || type == L"Bus" || type == L"Master";
      linkedChannels += linked ? 1 : 0;
      // A strip without the key or a channel without an equaliser is acceptable for the other
      // types, so both are looked up with null allowed. For a linked type the same gap is a
      // failure.
      mixer::Function* eq = channel.functions().lookup("Equalizer");
      virtualdesk::Button* key = desk->strips().getAt(i).buttons().lookup("EQ flat");
      if (eq == nullptr || key == nullptr) {
        EXPECT_FALSE(linked) << channel.getName() << ": an " << plat::toUtf8(type) << " without its key or equaliser";
        continue;
      }
      // The gain is moved first so that the link has something to undo. From 0 it goes to 5: a
      // linked strip must bring it back to 0, another strip's key must leave it at 5.
      zelk::Attribute& gain = eq->parameters().find("LF Gain").getAttributes().find("AudioValue");
      const double before = gain.getValueAsDouble();
      gain.setValue(before + 5.0);
      // The gain is read directly after the second write, so the link has to do its paste before
      // setValue returns.
      key->getAttributes().find("Value").setValue(std::int32_t{2});
      key->getAttributes().find("Value").setValue(std::int32_t{0});
      EXPECT_EQ(gain.getValueAsDouble(), linked ? 0.0 : before + 5.0) << channel.getName();
      flattened += gain.getValueAsDouble() == 0.0 ? 1 : 0;
      gain.setValue(before);
    }
    // A linked channel that was skipped above is counted in linkedChannels but not in flattened,
    // so it shows here as well.
    EXPECT_EQ(flattened, linkedChannels);
    ASSERT_EQ(desk->effects().getCount(), mixer_->effects().getCount());
    std::size_t equalisers = 0;
    for (std::size_t i = 0; i < mixer_->effects().getCount(); ++i) {
      virtualdesk::Effect& deskEffect = desk->effects().getAt(i);
      if (deskEffect.getAttributes().find("Type").getValueAsString() != L"GraphicEQ") continue;
      ++equalisers;
      mixer::Effect& effect = mixer_->effects().getAt(i);
      // The bands are parameters of the function that has the name of the effect's current
      // algorithm, so that name is read first. "7 Band" stands as the sample for the whole row of
      // bands.
      const std::string algorithm = plat::toUtf8(effect.getAttributes().find("Algorithm").getValueAsString());
      zelk::Attribute& band =
          effect.functions().find(algorithm).parameters().find("7 Band").getAttributes().find("AudioValue");
      const double before = band.getValueAsDouble();
      band.setValue(before + 4.0);
      zelk::Attribute& key = deskEffect.buttons().find("GEQ Flat").getAttributes().find("Value");
      key.setValue(std::int32_t{2});
      key.setValue(std::int32_t{0});
      EXPECT_EQ(band.getValueAsDouble(), 0.0) << effect.getName();
      band.setValue(before);
    }
    // Without this bound the loop would pass even if no effect of the type had been found. At
    // least 31 are required.
    EXPECT_GT(equalisers, 30u);
  }

  // "EQ Flat" onto the last input, whose gains were moved: they return to 0.
  void theFlatEqPastesOntoAnInput() {
    // This loop has no early end, so the last match stays. On a mixer with several inputs it is a
    // different channel from the one whose defaults are checked.
    mixer::Channel* input = nullptr;
    for (std::size_t i = 0; i < mixer_->channels().getCount(); ++i)
      if (mixer_->channels().getAt(i).getAttributes().find("Type").getValueAsString() == L"Input")
        input = &mixer_->channels().getAt(i);
    ASSERT_NE(input, nullptr);
    mixer::Parameters& eq = input->functions().find("Equalizer").parameters();
    // Four gains, as many as the values that "EQ Flat" is expected to hold.
    const char* const bands[] = {"LF Gain", "LMF Gain", "HMF Gain", "HF Gain"};
    std::vector<double> before;
    for (const char* band : bands) {
      zelk::Attribute& gain = eq.find(band).getAttributes().find("AudioValue");
      before.push_back(gain.getValueAsDouble());
      // Any gain other than 0 would do: the paste must be what brings it to 0, whatever the band
      // held at the start.
      gain.setValue(6.0);
    }
    EXPECT_TRUE(clipboard_->entries().pasteChannel(*input, "EQ Flat"));
    for (std::size_t i = 0; i < std::size(bands); ++i) {
      zelk::Attribute& gain = eq.find(bands[i]).getAttributes().find("AudioValue");
      EXPECT_EQ(gain.getValueAsDouble(), 0.0) << bands[i];
      // before was filled in the order of bands, so the same index gives each band its own gain
      // back.
      gain.setValue(before[i]);
    }
  }

 private:
  // The pointers below lead into this model's host and are of use only while it runs.
  zelktest::StartedModel model_;
  clipboard::Clipboard* clipboard_;
  mixer::Mixer* mixer_;
};

// Pairs the name of each check with the member function that runs it. Nothing else in these
// sources calls the checks, so a new one has to be entered here.
const zelktest::ModelChecks<ClipboardOnAModel> kClipboardChecks{
    "Clipboard",
    {
        {"StartsAfterWhatItReads", &ClipboardOnAModel::startsAfterWhatItReads},
        {"HoldsTheEntriesOfItsStartFile", &ClipboardOnAModel::holdsTheEntriesOfItsStartFile},
        {"TheInputDefaultsAreWhatAFreshInputHolds", &ClipboardOnAModel::theInputDefaultsAreWhatAFreshInputHolds},
        {"TheFlatEqPastesOntoAnInput", &ClipboardOnAModel::theFlatEqPastesOntoAnInput},
        {"TheLinksFlattenWhatTheyAreFor", &ClipboardOnAModel::theLinksFlattenWhatTheyAreFor},
    }};

}  // namespace clipboard_models
