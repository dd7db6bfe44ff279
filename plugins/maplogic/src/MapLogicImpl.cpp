/*
 * Starts and stops map logic: finds the services, reads the mappings file and builds the mute
 * groups and the strip, effect and bay mappings from it. start fills services_ before it builds
 * anything, as the mappings and mute groups are constructed with it. A failure while building is
 * reported with the place reached, undone through stop, and answered with false.
 */
#include "MapLogicImpl.h"

#include <exception>

#include "channelgrouping/ChannelGrouping.h"
#include "events/ZelkEvents.h"
#include "maplogic/MapLogic.h"
#include "messagelog/MessagePoster.h"
#include "mixer/Mixer.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "selection/Selection.h"
#include "status/Status.h"
#include "tables/Tables.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/Document.h"
#include "xml/Exceptions.h"
#include "xml/Node.h"
#include "xml/ZelkXml.h"
#include "zelk/Exception.h"
#include "zelk/Plugins.h"

namespace maplogic {

namespace servicestart {

// The place is taken as text at the moment of the failure, so the trace names the mapping step
// that was being worked on.
void traceFailure(const std::wstring& file, const ReadingPlace& where, const std::wstring& what) {
  plat::debugOutput(L"MapLogic: " + file + L": " + plat::fromUtf8(where.text()) + L": " + what +
                    L"; map logic does not start\n");
}

}  // namespace servicestart

// Returns false when the desk, mixer or status is absent, or when building fails. Tables and
// groupings are optional, and ones already set in services_ are kept. Without an XML service it
// returns true with no mappings built.
bool MapLogicImpl::start(zelk::Plugins& host) {
  services_.host = &host;
  if (services_.tables == nullptr) services_.tables = tables::findTables(host);
  if (channelgrouping::ZelkChannelGrouping* grouping = channelgrouping::findChannelGrouping(host)) {
    if (services_.channelGrouping == nullptr) services_.channelGrouping = grouping->channelGrouping();
    if (services_.effectGrouping == nullptr) services_.effectGrouping = grouping->effectGrouping();
  }
  if (events::Events* found = events::findEvents(host)) services_.events = found;

  virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host);
  mixer::Mixer* mixer = mixer::findMixer(host);
  status::Status* status = status::findStatus(host);
  // Checked before anything is built, so this return has nothing to undo.
  if (desk == nullptr || mixer == nullptr || status == nullptr) return false;
  bayCount_ = static_cast<std::int32_t>(desk->bays().getCount());
  services_.bayCount = bayCount_;

  // Has to come before the mute groups are built, which receive services_ with the selection and
  // the recall attribute in it.
  findMuteServices(host, *status);

  if (xml::Xml* xml = xml::findXml(host)) {
    const std::wstring file = host.getValue(L"MainDirectory") + L"\\system\\maplogic\\mappings.xml";
    definitions_ = std::make_unique<MappingDefinitions>(*xml, host.getValue(L"MainDirectory"));
    // A plain pointer into definitions_, valid only while that object lives; stop clears it first.
    services_.definitions = definitions_.get();
    // Map logic starts without definitions, but a damaged file is told.
    if (!definitions_->fault().empty()) {
      if (messagelog::MessageLog* log = messagelog::findMessageLog(host))
        log->postMessage(messagelog::kSysError, ZelkMapLogic::pluginName,
                         definitions_->fault() + L"; the dynamic links find no definitions beyond");
    }
    // Shared by the steps below and handed to the three mapping constructors, so that the handler
    // can say how far the reading got.
    ReadingPlace where;
    where.set("the mute groups");
    try {
      muteGroups_ = std::make_unique<MuteGroups>(*desk, *mixer, *status, services_);
      where.set("root \"Mappings\"");
      std::unique_ptr<xml::Document> document = xml->createDocument();
      document->load(file);
      std::unique_ptr<xml::Node> root = document->findNode(std::wstring(L"Mappings"));
      strips_ = std::make_unique<StripMappingsImpl>(*root->findNodes(std::string("StripMappings/StripMapping")), *desk,
                                                    *mixer, services_, where);
      effects_ = std::make_unique<EffectMappingsImpl>(*root->findNodes(std::string("EffectMappings/EffectMapping")),
                                                      *desk, *mixer, services_, where);
      bays_ = std::make_unique<BayMappingsImpl>(*root->findNodes(std::string("BayMappings/BayMapping")), *desk,
                                                services_, where);
      where.set("mute all outputs");
      // Runs last, after the strips, effects and bays have been built from the file.
      finishMuteGroups(*desk, *mixer, *status);
    } catch (...) {
      // The text has to be fetched inside the handler, while the exception is still the current
      // one.
      const std::wstring what = describeCurrentError();
      servicestart::traceFailure(file, where, what);
      messagelog::reportFailedStart(host, ZelkMapLogic::pluginName,
                                    file + L": " + plat::fromUtf8(where.text()) + L": " + what);
      // Some of the mappings may already exist with their links subscribed; stop releases them, so
      // a failed start leaves no half-built map logic running.
      stop();
      return false;
    }
  }

  snapshotRecall_ = nullptr;
  // Looks the attribute up by name in two steps. If the category or the parameter is missing the
  // pointer stays null, and no recall is ever reported.
  if (status::Category* category = status->categories().lookup("Snapshot")) {
    if (status::Parameter* parameter = category->parameters().lookup("Snapshot Being Recalled")) {
      snapshotRecall_ = parameter->getAttributes().lookup("Value");
    }
  }
  return true;
}

// Releases the mappings and mute groups before the definitions, as they were built with services_,
// which points to the definitions. It also works after a partial start, since resetting an empty
// pointer does nothing.
void MapLogicImpl::stop() {
  effects_.reset();
  strips_.reset();
  bays_.reset();
  muteGroups_.reset();
  services_.definitions = nullptr;
  definitions_.reset();
  snapshotRecall_ = nullptr;
  services_.snapshotRecall = nullptr;
}

// A selection already set is kept, but the recall attribute is looked up anew each time and is
// null when the status has no such parameter.
void MapLogicImpl::findMuteServices(zelk::Plugins& host, status::Status& status) {
  if (services_.selection == nullptr) services_.selection = selection::findSelection(host);
  services_.snapshotRecall = nullptr;
  if (status::Category* category = status.categories().lookup("Snapshot")) {
    if (status::Parameter* parameter = category->parameters().lookup("Snapshot Being Recalled")) {
      services_.snapshotRecall = parameter->getAttributes().lookup("Value");
    }
  }
}

// Needs muteGroups_ to exist already. Without the events service the mute-all-outputs part is left
// out and the rest still works.
void MapLogicImpl::finishMuteGroups(virtualdesk::VirtualDesk& desk, mixer::Mixer& mixer, status::Status& status) {
  muteGroups_->collectGroupMutedChannels(mixer.channels());
  if (services_.events != nullptr) muteGroups_->createMuteAllOutputs(*services_.events, desk, status);
}

// Only the value 1 counts as a recall in progress; without the status attribute the answer is
// false.
bool MapLogicImpl::isSnapshotBeingRecalled() const {
  return snapshotRecall_ != nullptr && snapshotRecall_->getValueAsLong() == 1;
}

}  // namespace maplogic
