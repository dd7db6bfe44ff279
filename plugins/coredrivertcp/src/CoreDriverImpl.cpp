/*
 * Assembles the TCP core link from the host's plug-ins and ties it to the parameter table. The
 * constructor fills a LinkContext from the status, settings, event and network trees, creates the
 * table and the word image it feeds, and only then starts the connection, whose thread reads that
 * context. When the thread reports through "ComThreadStatus" that its services are started,
 * attributeChanged starts the table, and the parameter values begin to flow. Shutting down goes
 * the other way, with a separate path for a thread that does not end.
 */
#include "CoreDriverImpl.h"

#include "HardwareSettings.h"
#include "core/Core.h"
#include "events/DataEvent.h"
#include "events/ZelkEvents.h"
#include "messagelog/MessageLog.h"
#include "network/Network.h"
#include "platform/routes.h"
#include "status/Status.h"
#include "xml/ZelkXml.h"
#include "zelk/AsyncAttributes.h"
#include "zelk/ExceptionImpl.h"

namespace coredrivertcp {

namespace {

class DriverException : public zelk::Exception {};
class DriverExceptionImpl final : public ExceptionImpl<DriverException> {
 public:
  using ExceptionImpl::ExceptionImpl;
};

// The returned function keeps a bare pointer to the status tree, so the tree has to outlive the
// context that holds the function. A missing plug-in shows up here at once, not at the first
// lookup.
coredriver::StatusLookup statusLookup(zelk::Plugins& host) {
  status::Status* tree = status::findStatus(host);
  if (tree == nullptr) throw DriverExceptionImpl(L"The plug-in \"Status\" is not loaded");
  return [tree](const std::string& category, const std::string& parameter, const std::string& name) -> zelk::Attribute& {
    return tree->categories().find(category).parameters().find(parameter).getAttributes().find(name);
  };
}

// Gives the first adapter whose custom name is "CoreAdapter", or null when there is no network
// plug-in or no such adapter.
network::NetworkAdapter* coreAdapter(zelk::Plugins& host) {
  network::Network* network = network::findNetwork(host);
  if (network == nullptr) return nullptr;
  auto& adapters = network->networkAdapters();
  for (std::size_t i = 0; i < adapters.getCount(); ++i) {
    if (adapters.getAt(i).customName() == L"CoreAdapter") return &adapters.getAt(i);
  }
  return nullptr;
}

void bindEvents(zelk::Plugins& host, LinkContext& context) {
  events::Events* tree = events::findEvents(host);
  // The events are optional: without the tree the context simply keeps its members as they are,
  // and without the receive event no callback is set.
  if (tree == nullptr) return;
  context.q47Send = tree->dataEvents().lookup("Q47DataSend");
  if (events::DataEvent* receive = tree->dataEvents().lookup("Q47DataReceive")) {
    context.fireQ47Receive = [receive](const std::vector<std::uint8_t>& bytes) {
      zelk::FireAsync(receive, events::Data{bytes});
    };
  }
}

}  // namespace

CoreDriverImpl::CoreDriverImpl(zelk::Plugins& host, core::Core& core, LinkContext::Poster poster)
    : writer_(std::make_unique<AsyncStatusWriter>()) {
  // The context holds a reference to the writer, which is why the writer is created first, in the
  // initialiser list.
  context_ = std::make_unique<LinkContext>(statusLookup(host), *writer_, std::move(poster));

  zelk::Attributes& rootAttributes = core.getAttributes();
  threadStatus_ = rootAttributes.lookup("ComThreadStatus");
  if (threadStatus_ == nullptr) threadStatus_ = &rootAttributes.add("ComThreadStatus", std::int32_t{0});
  // If the attribute still held 1 from an earlier connection, the thread's 1 would be no change,
  // and an equal value is not delivered, so the table would not be started.
  threadStatus_->setValue(std::int32_t{0});  // a new run starts the parameters again

  xml::Xml* xml = xml::findXml(host);
  if (xml == nullptr) throw DriverExceptionImpl(L"The plug-in \"Xml\" is not loaded");
  const std::wstring mainDirectory = host.getValue(L"MainDirectory");
  const HardwareSettings hardware = readHardwareSettings(*xml, mainDirectory);
  context_->coreStatus("IP Address").setValue(hardware.ipAddress);

  LinkSettings& settings = context_->settings;
  settings.coreAddressText = hardware.ipAddress;
  settings.coreAddress = parseDottedAddress(hardware.ipAddress);
  const std::wstring configuration = host.getSystemInformation().dspConfiguration;
  // For a configuration text "X" these become CoreX.cor and coreX.bcf under system\core of the
  // main directory.
  settings.codeFilePath = mainDirectory + L"\\system\\core\\Core" + configuration + L".cor";
  settings.setupFilePath = mainDirectory + L"\\system\\core\\core" + configuration + L".bcf";

  traceChanges_ = std::make_unique<coredriver::TraceCoreChanges>(context_->coreStatus("Display Service Changes"));
  context_->setTraceChanges(traceChanges_.get());
  context_->meterValue = core.meterStatus().getAttributes().lookup("MeterValue");
  bindEvents(host, *context_);
  context_->coreAdapter = coreAdapter(host);
  context_->localAddresses = [] { return plat::localIPv4Addresses(); };
  context_->addRoute = [](const HostRoute& route) {
    plat::addHostRoute({route.destination, route.nextHop, route.interfaceIndex, route.metric});
  };
  sendCoreStatus_ = &context_->status("Core", "Parameter Communication", "SendCoreStatus");
  sendQ47mCommand_ = &context_->status("Core", "Parameter Communication", "SendQ47mCommand");

  // The table comes first because its word count sizes the image. Feeding it before the connection
  // starts means the start of the parameters already finds the link to hand its image to.
  table_ =
      std::make_unique<coredriver::CoreParameterTable>(core.wordLayout(), coredriver::CoreParameterTable::Ranges::none);
  context_->words = std::make_unique<coredriver::LinkWords>(
      coredriver::WordImage::inMemory(coredriver::WordImage::Form::parameterMessage, table_->wordCount()));
  table_->feed(context_->words.get());

  // From here on another thread reads the context, so the settings, callbacks and words above have
  // to be complete by now.
  connection_ = std::make_unique<CoreConnection>(*context_, threadStatus_);
  connection_->start();
  threadStatus_->addEventSink(this);
  started_ = true;
}

CoreDriverImpl::~CoreDriverImpl() {
  // The thread goes first, then the event sink, because attributeChanged uses the table, and then
  // the table, while the words it feeds still exist.
  stop();
  if (threadStatus_ != nullptr) threadStatus_->removeEventSink(this);
  table_.reset();
}

void CoreDriverImpl::stop() {
  // Makes a second call harmless, such as the destructor's after an explicit stop.
  if (!connection_) return;
  if (!connection_->stop()) {
    // The thread still runs in it: the connection stays, unowned, rather
    // than being destroyed under the thread, and so does what the thread
    // reads (the context with the link's word image, its writer and trace
    // switch).
    static_cast<void>(connection_.release());
    // Cuts the main thread's side off from the link that is left behind: the table still follows
    // its attributes but puts nothing more into that ring, and it can be destroyed as usual.
    if (table_) table_->feed(nullptr);
    static_cast<void>(context_.release());
    static_cast<void>(writer_.release());
    static_cast<void>(traceChanges_.release());
    return;
  }
  connection_.reset();
}

void CoreDriverImpl::releaseSendSwitch() {
  // The I/O cards' command gate opens with the core's: nothing else opens it,
  // and without it no preamplifier or GPO setting would reach the modules.
  for (zelk::Attribute* gate : {sendCoreStatus_, sendQ47mCommand_})
    if (gate != nullptr && gate->getValueAsLong() == -1) gate->setValue(std::int32_t{1});
}

void CoreDriverImpl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  // Reacts to any delivered value of type long, not just 1; a repeated startAll does not subscribe
  // the parameters twice. It throws when a parameter's value has no type, though the other
  // parameters have started by then.
  if (&attribute == threadStatus_ && attribute.getType() == zelk::kTypeLong) table_->startAll();
}

}  // namespace coredrivertcp
