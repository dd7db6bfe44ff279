// "ZAZO" on every model with every plug-in of the program folder: it starts
// on the Ke7k, Ke5k, Ke3k, De2d and Ke1k only, after the trees it reads; on
// each of them an input joins the model's highest group and is refused the
// next one with context 100, and on the Ke5k sixteen inputs fill group 1 and
// the seventeenth is refused (checks of the program models_test,
// zelktest/model_checks.h). The assignments change the groups' status, so the
// checks that make them run last; they leave every channel in no group.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "mixer/Mixer.h"
#include "platform/text.h"
#include "status/Status.h"
#include "zelk/Attribute.h"
#include "zelkhost/InProcessHost.h"
#include "zelktest/model_checks.h"

namespace zazo_models {

const std::vector<std::wstring> kZazoModels{L"Ke7k", L"Ke5k", L"Ke3k", L"De2d", L"Ke1k"};

class ZazoModels {
 public:
  explicit ZazoModels(const zelktest::StartedModel& model) : model_(model) {}

  void setUp() {
    mixer_ = mixer::findMixer(model_.host().plugins());
    status_ = status::findStatus(model_.host().plugins());
    ASSERT_NE(mixer_, nullptr);
    ASSERT_NE(status_, nullptr);
  }

  void startsOnItsFiveModelsOnly() {
    const bool made = std::find(kZazoModels.begin(), kZazoModels.end(), model_.model()) != kZazoModels.end();
    if (!made) {
      EXPECT_EQ(model_.host().stateOf(L"ZAZO"), zelkhost::PluginState::notForProduct);
      return;
    }
    EXPECT_EQ(model_.host().stateOf(L"ZAZO"), zelkhost::PluginState::loaded);
    // A slot records its owner by fixed name: every input has its own.
    std::set<std::wstring> names;
    int inputs = 0;
    for (std::size_t i = 0; i < mixer_->channels().getCount(); ++i) {
      mixer::Channel& channel = mixer_->channels().getAt(i);
      if (channel.getAttributes().find("Type").getValueAsString() != L"Input") continue;
      ++inputs;
      const std::wstring name = fixedName(channel);
      EXPECT_FALSE(name.empty()) << "input " << channel.getName();
      names.insert(name);
    }
    EXPECT_GT(inputs, 0);
    EXPECT_EQ(names.size(), static_cast<std::size_t>(inputs));
    for (const wchar_t* first : {L"Status", L"Mixer", L"VirtualDesk", L"Patch", L"Events", L"MessageLog", L"Labels"})
      EXPECT_LT(model_.startedAt(first), model_.startedAt(L"ZAZO")) << "after " << plat::toUtf8(first);
  }

  // The highest group takes input 1; one beyond is written back with 100.
  void anInputJoinsTheHighestGroupAndIsRefusedTheNext() {
    const std::int32_t highest = model_.is(L"Ke5k") || model_.is(L"Ke7k") ? 4 : 2;
    assign(1, highest);
    EXPECT_EQ(assigned(1), highest);
    EXPECT_EQ(zazo(1, "Valid").getValueAsLong(), 1);
    EXPECT_FALSE(fixedName(1).empty());
    EXPECT_EQ(owner(highest, 1), fixedName(1));
    EXPECT_EQ(shown(highest, "InfoText").getValueAsString(), L"Free : 15");
    struct Context final : zelk::AttributeEventSink {
      void attributeChanged(zelk::Attribute&, const zelk::Attribute& context) override {
        if (context.getType() == zelk::kTypeLong) refused = context.getValueAsLong();
      }
      std::int32_t refused = -1;
    } context;
    zelk::Attribute& group = zazo(1, "Assigned ZAZO Group");
    group.addEventSink(&context);
    assign(1, highest + 1);
    group.removeEventSink(&context);
    EXPECT_EQ(context.refused, 100);
    EXPECT_EQ(assigned(1), 0);
    EXPECT_EQ(owner(highest, 1), L"");
    EXPECT_EQ(shown(highest, "InfoText").getValueAsString(), L"Free : 16");
  }

  void theSeventeenthInputIsRefused() {
    for (int i = 1; i <= 17; ++i)
      assign(i, 1);
    for (int n = 1; n <= 16; ++n)
      EXPECT_EQ(owner(1, n), fixedName(n)) << "slot " << n;
    EXPECT_EQ(assigned(16), 1);
    EXPECT_EQ(assigned(17), 0);
    EXPECT_EQ(zazo(17, "Valid").getValueAsLong(), 0);
    EXPECT_EQ(shown(1, "InfoText").getValueAsString(), L"Free : 0");
    EXPECT_EQ(shown(1, "Attendees").getValueAsStringArray().size(), 16u);
    for (int i = 1; i <= 16; ++i)
      assign(i, 0);
    EXPECT_EQ(shown(1, "InfoText").getValueAsString(), L"Free : 16");
  }

 private:
  mixer::Channel& input(int number) { return mixer_->channels().find(std::to_string(number)); }
  zelk::Attribute& zazo(int number, const char* parameter) {
    return input(number).functions().find("ZAZO").parameters().find(parameter).getAttributes().find("AudioValue");
  }
  std::int32_t assigned(int number) { return zazo(number, "Assigned ZAZO Group").getValueAsLong(); }
  std::wstring fixedName(int number) { return fixedName(input(number)); }
  static std::wstring fixedName(mixer::Channel& channel) {
    return channel.functions()
        .find("Labels")
        .parameters()
        .find("Fixed")
        .getAttributes()
        .find("Text")
        .getValueAsString();
  }
  void assign(int number, std::int32_t group) {
    zazo(number, "Selected ZAZO Group").setValue(group);
    zazo(number, "Assign").setValue(std::int32_t{1});
  }
  std::wstring owner(int group, int slot) {
    return mixer_->effects()
        .find(std::to_string(group) + " ZAZO Group")
        .functions()
        .find("ZAZO Group")
        .parameters()
        .find(std::to_string(slot) + " Owner")
        .getAttributes()
        .find("Text")
        .getValueAsString();
  }
  zelk::Attribute& shown(int group, const char* name) {
    return status_->categories()
        .find("ZAZO")
        .parameters()
        .find(std::to_string(group) + " ZAZO Group")
        .getAttributes()
        .find(name);
  }

  zelktest::StartedModel model_;
  mixer::Mixer* mixer_ = nullptr;
  status::Status* status_ = nullptr;
};

using Check = zelktest::ModelCheckOf<ZazoModels>;
const zelktest::ModelChecks<ZazoModels> kZazoChecks{
    "ZAZO",
    {
        Check{"StartsOnItsFiveModelsOnly", &ZazoModels::startsOnItsFiveModelsOnly},
        Check{"AnInputJoinsTheHighestGroupAndIsRefusedTheNext",
              &ZazoModels::anInputJoinsTheHighestGroupAndIsRefusedTheNext, kZazoModels,
              zelktest::ModelCheckPhase::last},
        Check{"TheSeventeenthInputIsRefused",
              &ZazoModels::theSeventeenthInputIsRefused,
              {L"Ke5k"},
              zelktest::ModelCheckPhase::last},
    }};

}  // namespace zazo_models
