/*
 * Turns the six rule files into live link sets at start, counts and disarms them while they run,
 * and takes them down at stop. start looks up the XML service, builds the environment the links
 * use for searches and timers, and lets one LogicReader fill the sets file by file. A set that was
 * not read stays null, so the other methods test each pointer before using it. Timer work goes
 * through forEachLinks, so a further set has to be visited there to be counted and disarmed.
 */
#include "LogicRules.h"

#include <functional>
#include <stdexcept>
#include <string>

#include "events/Events.h"
#include "events/ZelkEvents.h"
#include "platform/text.h"
#include "xml/Document.h"
#include "xml/Exceptions.h"
#include "xml/Node.h"
#include "xml/Xml.h"
#include "xml/ZelkXml.h"
#include "zelk/Plugins.h"

namespace logic {

bool LogicRules::start(zelk::Plugins& host) {
  xml::Xml* service = xml::findXml(host);
  events::Events* events = events::findEvents(host);
  if (service == nullptr) return false;
  // Without an events service the rules are still read; the environment then gets a null timer
  // source.
  environment_ = std::make_unique<HostEnvironment>(host, events != nullptr ? &events->oneTimeTimerEvents() : nullptr);
  LogicReader reader(*environment_, host);
  const std::wstring folder = host.getValue(L"MainDirectory") + L"\\system\\logic\\";
  std::wstring file;
  auto read = [&](const wchar_t* name, const wchar_t* top, const std::function<void(const xml::Nodes&)>& build) {
    // Noted before the load, so that the handlers below can name the file being read when
    // something is thrown.
    file = name;
    std::unique_ptr<xml::Document> document = service->createDocument();
    document->load(folder + name);
    // The document ends with this lambda, so a reader has to copy the texts it needs and keep no
    // node.
    build(*document->findNodes(top));
  };
  try {
    read(L"StaticLogic.xml", L"StaticLogic/LogicMapping",
         [&](const xml::Nodes& nodes) { staticLinks_ = std::make_unique<Links>(reader.readStatic(nodes)); });
    read(L"VirtualBaysLogic.xml", L"VirtualBaysLogic/VirtualBayLogic",
         [&](const xml::Nodes& nodes) { bayLinks_ = std::make_unique<Links>(reader.readVirtualBays(nodes)); });
    read(L"ChannelsLogic.xml", L"ChannelsLogic/ChannelLogic",
         [&](const xml::Nodes& nodes) { channelLinks_ = reader.readChannels(nodes); });
    read(L"StripsLogic.xml", L"StripsLogic/StripLogic", [&](const xml::Nodes& nodes) {
      stripLinks_ = reader.readStrips(nodes, LogicReader::StripScope::kVirtualStrips);
    });
    read(L"EffectsLogic.xml", L"EffectsLogic/EffectLogic",
         [&](const xml::Nodes& nodes) { effectLinks_ = reader.readStrips(nodes, LogicReader::StripScope::kEffects); });
    read(L"PhysicalStripsLogic.xml", L"PhysicalStripsLogic/PhysicalStripLogic", [&](const xml::Nodes& nodes) {
      physicalStripLinks_ = reader.readStrips(nodes, LogicReader::StripScope::kPhysicalStrips);
    });
  } catch (const xml::NotFoundException& missing) {
    traceLogic(L"'" + file + L"': a rule lacks a required element: " + missing.getMessage());
    return false;
  } catch (const xml::BadTypeException& bad) {
    traceLogic(L"'" + file + L"': " + bad.getMessage());
    return false;
  } catch (const LogicStartError& fault) {
    // The reader knows the rule but not the file, so the file is put in front here:
    // 'ChannelsLogic.xml': the valid rule ...
    throw std::runtime_error("'" + plat::toUtf8(file) + "': " + fault.what());
  }
  return true;
}

// Also works after a failed start, without a start, or twice in a row: absent sets are passed over
// and resetting a null pointer does nothing.
void LogicRules::stop() {
  disarm(true);
  physicalStripLinks_.reset();
  stripLinks_.reset();
  effectLinks_.reset();
  staticLinks_.reset();
  bayLinks_.reset();
  channelLinks_.reset();
  // Goes last, because the links were constructed with a reference to this environment.
  environment_.reset();
}

void LogicRules::prepareHibernate(std::int32_t phase) {
  if (phase == 2) disarm(false);
}

LinkCounts LogicRules::linkCounts() const {
  LinkCounts counts;
  if (staticLinks_) counts.staticLinks = staticLinks_->size();
  if (bayLinks_) counts.virtualBayLinks = bayLinks_->size();
  if (channelLinks_) {
    counts.channelLinks = channelLinks_->logicLinks.size();
    counts.validLinks = channelLinks_->validLinks.size();
    counts.packLinks = channelLinks_->packLinks.size();
  }
  if (stripLinks_) counts.virtualStripLinks = stripLinks_->links.size();
  if (effectLinks_) counts.effectLinks = effectLinks_->links.size();
  if (physicalStripLinks_) counts.physicalStripLinks = physicalStripLinks_->links.size();
  return counts;
}

// Pack links are not part of the sum: forEachLinks passes them over, and they are built without an
// environment that could give them timers.
std::size_t LogicRules::pendingTimers() const {
  std::size_t pending = 0;
  forEachLinks([&](const Links& links) {
    for (const auto& link : links)
      pending += link->pendingTimers();
  });
  return pending;
}

// Every set, or the static links alone.
void LogicRules::disarm(bool everySet) {
  if (!everySet) {
    if (staticLinks_)
      for (const auto& link : *staticLinks_)
        link->disarm();
    return;
  }
  forEachLinks([](const Links& links) {
    for (const auto& link : links)
      link->disarm();
  });
}

}  // namespace logic
