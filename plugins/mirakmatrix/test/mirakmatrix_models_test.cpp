// The matrix pool on every shipped model with every plug-in of the program
// folder (checks of the program models_test, zelktest/model_checks.h): the
// plug-in starts, every matrix has its default sources, and a bus switched
// to type 2 borrows a matrix that a solo of the bus publishes and the fader
// bays follow through the shipped logic rules. What a check changes it puts
// back.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "mixer/Mixer.h"
#include "patch/Patch.h"
#include "platform/text.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"
#include "zelk/ItemReference.h"
#include "zelktest/model_checks.h"

namespace mirakmatrix_models {

class MatrixChecks {
 public:
  explicit MatrixChecks(const zelktest::StartedModel& model) : host_(&model.host()), model_(model.model()) {}

  void setUp() {
    zelk::Plugins& host = host_->plugins();
    ASSERT_NE(host.getPlugin(L"MirakMatrix"), nullptr) << "the plug-in did not start";
    mixer_ = mixer::findMixer(host);
    patch_ = patch::findPatch(host);
    status_ = status::findStatus(host);
    desk_ = virtualdesk::findVirtualDesk(host);
    ASSERT_NE(mixer_, nullptr);
    ASSERT_NE(patch_, nullptr);
    ASSERT_NE(status_, nullptr);
    ASSERT_NE(desk_, nullptr);
    for (std::size_t i = 0; i < mixer_->channels().getCount(); ++i)
      if (mixer_->channels().getAt(i).getAttributes().find("Type").getValueAsString() == L"Matrix")
        matrices_.push_back(&mixer_->channels().getAt(i));
  }

  // Source k of every matrix is patched from bus k's matrix send, up to the
  // model's source count; the oscillator and talkback sources from their
  // outputs, silent until a bus's switch opens them.
  void everyMatrixHasItsDefaultSources() {
    const int sources = sourcesPerMatrix();
    ASSERT_FALSE(matrices_.empty());
    for (mixer::Channel* matrix : matrices_) {
      const std::string name = matrix->getName();
      for (int k = 1; k <= sources; ++k)
        EXPECT_EQ(connectOf(name + " Source " + std::to_string(k)),
                  pointReference("Bus Matrix Send", std::to_string(k) + " Bus"))
            << name << " " << k;
      EXPECT_EQ(connectOf(name + " Oscillator Source"), pointReference("Generator Output", "Generator L")) << name;
      EXPECT_EQ(connectOf(name + " Talkback Source"), pointReference("Talkback Output", "Talkback Out")) << name;
      zelk::Attributes& talkback =
          matrix->functions().find("Matrix").parameters().find("Talkback Source").getAttributes();
      EXPECT_DOUBLE_EQ(talkback.find("Level").getValueAsDouble(), -90.0) << name;
      EXPECT_EQ(talkback.find("Mute").getValueAsLong(), 1) << name;
    }
  }

  // Bus 3 switched to type 2 borrows a free matrix; soloing it publishes the
  // matrix, which every fader bay follows; the bay's first source key selects
  // that source for patching.
  void aType2BusBorrowsAMatrixThatItsSoloPublishes() {
    zelk::Attribute& type =
        mixer_->channels().find("3 Bus").functions().find("Bus").parameters().find("Type").getAttributes().find(
            "AudioValue");
    const std::int32_t before = type.getValueAsLong();
    type.setValue(std::int32_t{2});
    mixer::Channel* held = nullptr;
    for (mixer::Channel* matrix : matrices_)
      if (matrix->getAttributes().find("Assigned Bus Channel").getValueAsItemReference() ==
          static_cast<const zelk::GenericItem&>(mixer_->channels().find("3 Bus")).getReference())
        held = matrix;
    ASSERT_NE(held, nullptr) << "no matrix was lent";
    EXPECT_EQ(type.getValueAsLong(), 2);

    solo("Active Output Solo Type").setValue(std::int32_t{2});
    solo("Active Output Solo").setValue(std::wstring(L"3 Bus"));
    EXPECT_EQ(solo("Active Matrix Solo").getValueAsString(), plat::fromUtf8(held->getName()));
    std::vector<virtualdesk::Bay*> faderBays;
    for (std::size_t i = 0; i < desk_->bays().getCount(); ++i)
      if (desk_->bays().getAt(i).getName().rfind("Dazedazo ", 0) == 0) faderBays.push_back(&desk_->bays().getAt(i));
    ASSERT_FALSE(faderBays.empty());
    for (virtualdesk::Bay* bay : faderBays)
      EXPECT_EQ(bay->getAttributes().find("FollowMatrixSolo").getValueAsString(),
                solo("Active Matrix Solo").getValueAsString())
          << bay->getName();
    zelk::Attribute& key =
        held->functions().find("Matrix").parameters().find("Source 1").getAttributes().find("Config");
    key.setValue(std::int32_t{1});
    EXPECT_EQ(faderBays.front()->getAttributes().find("SelectedMatrixSourcePatch").getValueAsString(), L"Source 1");
    key.setValue(std::int32_t{0});

    solo("Active Output Solo Type").setValue(std::int32_t{-1});
    solo("Active Output Solo").setValue(std::wstring());
    EXPECT_EQ(solo("Active Matrix Solo").getValueAsString(), L"");
    type.setValue(before);
    EXPECT_TRUE(held->getAttributes().find("Assigned Bus Channel").getValueAsItemReference().isNull());
  }

 private:
  int sourcesPerMatrix() const {
    if (model_ == L"Ke1k") return 8;
    if (model_ == L"De2d" || model_ == L"Ke1") return 16;
    if (model_ == L"Ke3k" || model_ == L"Zo4" || model_ == L"Ze4v" || model_ == L"Ke5k") return 24;
    return 32;
  }
  zelk::ItemReference connectOf(const std::string& matrixInput) {
    return patch_->patchPointTypes()
        .get("Matrix Input")
        .patchPoints()
        .get(matrixInput)
        .getAttributes()
        .find("Connect")
        .getValueAsItemReference();
  }
  zelk::ItemReference pointReference(const char* type, const std::string& name) {
    return static_cast<const zelk::GenericItem&>(patch_->patchPointTypes().get(type).patchPoints().get(name))
        .getReference();
  }
  zelk::Attribute& solo(const char* parameter) {
    return status_->categories().find("Solo").parameters().find(parameter).getAttributes().find("Value");
  }

  // The started model lives only while the checks are made.
  zelkhost::InProcessHost* host_;
  std::wstring model_;
  mixer::Mixer* mixer_ = nullptr;
  patch::Patch* patch_ = nullptr;
  status::Status* status_ = nullptr;
  virtualdesk::VirtualDesk* desk_ = nullptr;
  std::vector<mixer::Channel*> matrices_;
};

const zelktest::ModelChecks<MatrixChecks> kMatrixChecks{
    "MirakMatrix",
    {
        {"EveryMatrixHasItsDefaultSources", &MatrixChecks::everyMatrixHasItsDefaultSources},
        {"AType2BusBorrowsAMatrixThatItsSoloPublishes", &MatrixChecks::aType2BusBorrowsAMatrixThatItsSoloPublishes},
    }};

}  // namespace mirakmatrix_models
