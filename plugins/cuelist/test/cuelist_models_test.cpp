// "CueList" started by the host on the shipped configuration for every
// model: after Status and Xml, with nothing posted and an empty list; and
// every description's scope flags as the model's product filter shows them
// against the status page's groups and the isolation tree "Snapshot"'s
// scope channels, the content lint's rule at run time (checks of the
// program models_test, zelktest/model_checks.h).

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "cuelist/CueList.h"
#include "isolation/Isolation.h"
#include "messagelog/MessageLog.h"
#include "platform/text.h"
#include "status/Status.h"
#include "zelk/Attribute.h"
#include "zelktest/model_checks.h"

namespace cuelist_models {

std::set<std::string> attributeNames(const zelk::GenericItem& item) {
  std::set<std::string> names;
  for (std::size_t i = 0; i < item.getAttributes().getCount(); ++i)
    names.insert(item.getAttributes().getAt(i).getName());
  return names;
}

class CueListOnAModel {
 public:
  explicit CueListOnAModel(const zelktest::StartedModel& model)
      : model_(model), plugin_(zelk::findPlugin<cuelist::ZelkCueList>(model.host().plugins())) {}

  void startsAfterStatusAndXmlWithNothingPosted() {
    model_.expectStartedAfter(L"CueList", {L"Status", L"Xml"});
    ASSERT_NE(plugin_, nullptr);
    EXPECT_EQ(plugin_->cueList().cues().size(), 0u);
    EXPECT_EQ(model_.host()
                  .getAttribute("Status\\Categories\\Snapshot\\Parameters\\Cue List\\Attributes\\Stored Cues")
                  ->getValueAsLong(),
              0);
    messagelog::MessageLog* log = messagelog::findMessageLog(model_.host().plugins());
    ASSERT_NE(log, nullptr);
    for (const events::LogmessageData& message : log->getLogmessages({L"CueList", -1}))
      ADD_FAILURE() << "posted: " << plat::toUtf8(message.text);
  }

  // The flags of the kind "SnapshotScope" and of each cue description's
  // event of that name.
  void scopeFlagsMatchTheStatusAndTheScopeChannels() {
    ASSERT_NE(plugin_, nullptr);
    const status::Status* status = status::findStatus(model_.host().plugins());
    const isolation::Isolation* isolation = isolation::findIsolation(model_.host().plugins());
    ASSERT_NE(status, nullptr);
    ASSERT_NE(isolation, nullptr);
    std::set<std::string> groups;
    for (const std::string& name :
         attributeNames(status->categories().find("Snapshot").parameters().find("Snapshot Scope"))) {
      if (!name.starts_with("SnapScope") && !name.ends_with("ParameterState")) groups.insert(name);
    }
    std::set<std::string> channels;
    const isolation::ScopeChannels& scopeChannels = isolation->trees().find("Snapshot").scopeChannels();
    for (std::size_t i = 0; i < scopeChannels.getCount(); ++i)
      channels.insert("Channel " + scopeChannels.getAt(i).getName());
    ASSERT_FALSE(channels.empty());

    const cuelist::Event* kind = plugin_->eventDescription("SnapshotScope");
    const cuelist::Cue* cue = plugin_->cueDescription("Cue");
    ASSERT_NE(kind, nullptr);
    ASSERT_NE(cue, nullptr);
    for (const zelk::GenericItem* flags :
         {static_cast<const zelk::GenericItem*>(kind),
          static_cast<const zelk::GenericItem*>(&cue->events().find("SnapshotScope"))}) {
      std::set<std::string> groupFlags;
      std::set<std::string> channelFlags;
      for (const std::string& name : attributeNames(*flags))
        (name.starts_with("Channel ") ? channelFlags : groupFlags).insert(name);
      EXPECT_EQ(groupFlags, groups);
      for (const std::string& channel : channels)
        EXPECT_TRUE(channelFlags.contains(channel)) << channel;
      EXPECT_EQ(flags->getAttributes().getCount(), model_.is(L"Ke5k") || model_.is(L"Ke7k") ? 315u : 314u);
    }
  }

 private:
  zelktest::StartedModel model_;  // a copy: the one given lives for the constructor only
  cuelist::ZelkCueList* plugin_;
};

using Check = zelktest::ModelCheckOf<CueListOnAModel>;
const zelktest::ModelChecks<CueListOnAModel> kCueListChecks{
    "CueList",
    {
        Check{"StartsAfterStatusAndXmlWithNothingPosted", &CueListOnAModel::startsAfterStatusAndXmlWithNothingPosted},
        Check{"ScopeFlagsMatchTheStatusAndTheScopeChannels",
              &CueListOnAModel::scopeFlagsMatchTheStatusAndTheScopeChannels},
    }};

}  // namespace cuelist_models
