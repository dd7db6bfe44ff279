/*
 * Turns the bay types and bays read from two XML files into bay selections, and routes commands
 * and change notices to them. The constructor looks up the attributes and plug-ins once and keeps
 * their addresses; build() then creates the selections from bays_ and writes the bay and bank
 * counts to the status. current_ points into selections_, so it must be reset before that vector
 * is cleared. Commands and notices for the shown bay pass through onCurrent(), which does nothing
 * without one, while the all-bays commands loop over selections_. A finished mode switch leads
 * from attributeChanged() to rebuild(), which reuses the records already read.
 */
#include "ChannelScopeSelection.h"

#include <algorithm>

#include "platform/debug_output.h"
#include "platform/text.h"
#include "selection/Selection.h"
#include "status/Status.h"
#include "xml/Exceptions.h"
#include "xml/Node.h"
#include "xml/Xml.h"
#include "xml/ZelkXml.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/HandlerGuard.h"

namespace channelscope {
namespace {

zelk::Attributes& statusParameter(status::Status& status, const std::string& category, const std::string& parameter) {
  return status.categories().find(category).parameters().find(parameter).getAttributes();
}

// Decides by exact model name whether the constructor listens for mode switches and looks up the
// two bank-count attributes, and which fader layout build() passes on. On other models
// modeSwitch_, enabledBanks_ and highestBanks_ stay null, so later uses test them first.
bool switchesModes(const std::wstring& model) { return model == L"Ze4v" || model == L"Ke5k" || model == L"Ke7k"; }

std::vector<std::string> texts(const xml::Node& node, const std::string& path) {
  std::vector<std::string> result;
  const std::unique_ptr<xml::Nodes> found = node.findNodes(path);
  for (std::int32_t i = 0; i < found->getCount(); ++i)
    result.push_back(plat::toUtf8(found->getAt(i)->getValueAsString()));
  return result;
}

template <class Service>
Service& required(Service* service, const std::string& name) {
  // Turns a null service into a not-found exception carrying the given name, so callers can store
  // the address without testing it.
  if (service == nullptr) zelk::detail::throwNotFound(name);
  return *service;
}

}  // namespace

ChannelScopeSelectionImpl::ChannelScopeSelectionImpl(zelk::Plugins& host, const FaultReport& report) {
  status::Status& status = required(status::findStatus(host), "Status");
  channelScope_ = &statusParameter(status, "Snapshot", "ChannelScope");
  snapshotScope_ = &statusParameter(status, "Snapshot", "Snapshot Scope");
  bayCount_ = &channelScope_->find("BayCount");
  channelsPerLayer_ = &channelScope_->find("ChannelsPerLayer");
  configActive_ = &channelScope_->find("ConfigActive");
  showScope_ = &statusParameter(status, "Snapshot", "Cue Global Controls").find("Show Scope");
  statusParameter(status, "System Information", "Product Information").find("Name");
  expandedChannelMode_ = &statusParameter(status, "System Information", "Core").find("Expanded Channel Mode");
  model_ = host.getSystemInformation().productName;

  stripLogic_ = &required(striplogic::findStripLogic(host), "StripLogic");
  mixer_ = &required(mixer::findMixer(host), "Mixer");
  snapshot_ = &required(isolation::findIsolation(host), "Isolation").trees().find("Snapshot");
  // Taken without required(), so cueList_ may stay null and is handed on as it is.
  cueList_ = staticautomation::findCueListControl(host);
  currentMode_ = &stripLogic_->getAttributes().find("Current Mode");

  if (switchesModes(model_)) {
    modeSwitch_ = &stripLogic_->getAttributes().find("Mode Switch In Progress");
    modeSwitch_->addEventSink(this);
    enabledBanks_ = &channelScope_->find("Enabled Banks Count Per Bay");
    highestBanks_ = &channelScope_->find("Highest Bank Count Across All Bays");
  }
  // The sink on modeSwitch_ is already registered here, and a destructor does not run for an
  // object whose constructor throws. The handler at the end therefore removes the sink itself
  // before it passes the exception on.
  try {
    xml::Xml& xml = required(xml::findXml(host), "Xml");
    const std::wstring folder = host.getValue(L"MainDirectory") + L"\\system\\scope\\";
    // Loads one file and hands it to the callback. An open failure or a not-found exception is
    // reported and ends this file only; what the callback stored before stays. If the third of
    // five bays raises one, the first two are kept and the other three are not read.
    const auto read = [&](const wchar_t* file, auto&& take) {
      try {
        const std::unique_ptr<xml::Document> document = xml.createDocument();
        document->load(folder + file);
        take(*document);
      } catch (const xml::OpenFailedException& exception) {
        report(exception.getMessage());
      } catch (const xml::NotFoundException& exception) {
        report(exception.getMessage());
      }
    };
    // The types must be read before the bays, because each bay looks up its type by name in
    // bayTypes_.
    read(L"baytypes.xml", [this](const xml::Document& document) {
      const std::unique_ptr<xml::Nodes> nodes = document.findNodes(L"ChannelScope/BayTypes/BayType");
      for (std::int32_t i = 0; i < nodes->getCount(); ++i) {
        const std::unique_ptr<xml::Node> node = nodes->getAt(i);
        // Each type has its own heap object, so the raw pointers kept in the bay records stay
        // valid while bayTypes_ grows. It is added only once fully read, so a type that fails
        // halfway never appears in the list.
        auto type = std::make_unique<BayType>();
        type->name = node->findNode("Name")->getValueAsString();
        type->channelBanks = texts(*node, "ChannelBanks/ChannelBank");
        type->busBanks = texts(*node, "BusBanks/BusBank");
        // Master channels are optional; without the node the list stays empty.
        if (node->hasNode("MasterChannels")) type->masterChannels = texts(*node, "MasterChannels/MasterChannel");
        bayTypes_.push_back(std::move(type));
      }
    });
    read(L"bays.xml", [this](const xml::Document& document) {
      const std::unique_ptr<xml::Nodes> nodes = document.findNodes(L"ChannelScope/Bays/Bay");
      for (std::int32_t i = 0; i < nodes->getCount(); ++i) {
        const std::unique_ptr<xml::Node> node = nodes->getAt(i);
        BayRecord bay;
        bay.name = node->findNode("Name")->getValueAsString();
        const std::wstring type = node->findNode("Type")->getValueAsString();
        // The first type with exactly this name wins; a later duplicate is passed over because
        // bay.type is already set. A bay that matches none is still recorded with a null type,
        // which keeps its place in the bank counts.
        for (const auto& known : bayTypes_)
          if (known->name == type && bay.type == nullptr) bay.type = known.get();
        if (bay.type == nullptr)
          plat::debugOutput(L"ChannelScope: the bay \"" + bay.name + L"\" names no bay type; it gets no selection\n");
        bay.bayTypeIndex = node->findNode("BayTypeIndex")->getValueAsLong();
        bay.globalBayIndex = node->findNode("GlobalBayIndex")->getValueAsLong();
        bays_.push_back(bay);
      }
    });
    // Needed because read() only reports file failures and carries on. This exception is raised
    // outside read(), so it leaves the constructor.
    if (bays_.empty()) {
      report(L"system\\scope\\bays.xml names no bay for this model");
      zelk::detail::throwNotFound("Bay");
    }
    // selection_ is still null during this call, so build() does not show a bay itself; bay 1 is
    // shown once the selection plug-in has been found.
    build(plat::toUtf8(currentMode_->getValueAsString()));
    selection_ = &required(selection::findSelection(host), "Selection");
    if (bayCount() > 0) selectBay(1);
  } catch (...) {
    if (modeSwitch_ != nullptr) modeSwitch_->removeEventSink(this);
    throw;
  }
}

ChannelScopeSelectionImpl::~ChannelScopeSelectionImpl() {
  // After the sink is gone, current_ is cleared so that a notice arriving during teardown finds no
  // bay. The selections are destroyed by hand because members die in reverse order of declaration,
  // which would otherwise destroy scopeSet_, bayTypes_ and bays_ before them.
  if (modeSwitch_ != nullptr) modeSwitch_->removeEventSink(this);
  current_ = nullptr;
  selections_.clear();
}

// Appends to selections_ without clearing it, so a repeated build must start from an empty vector,
// as rebuild() provides.
void ChannelScopeSelectionImpl::build(const std::string& mode) {
  const std::string faderLayout = switchesModes(model_) ? "Dazedazo Switchable Channels And Busses Layout" : "Dazedazo";
  zelk::LongArray enabled;
  for (const BayRecord& bay : bays_) {
    std::unique_ptr<ChannelScopeBaySelection> made;
    std::int32_t banks = 0;
    if (bay.type != nullptr) {
      BayServices services{*this,
                           stripLogic_->modes(),
                           mode,
                           *mixer_,
                           snapshot_,
                           *channelScope_,
                           scopeSet_,
                           cueList_,
                           faderLayout,
                           model_,
                           channelsPerLayer_->getValueAsLong(),
                           expandedChannelMode_,
                           snapshotScope_};
      // Two of the tests need the exact name and two accept a name that contains the text. A type
      // that matches no branch gets no selection and counts 0 banks, just like a bay without a
      // type.
      const std::wstring& type = bay.type->name;
      if (type == L"Dazedazo" || type == L"DazedazoKe1") {
        made = std::make_unique<ChannelScopeDazedazoSelection>(services, bay);
      } else if (type.find(L"Rovudivado") != std::wstring::npos) {
        made = std::make_unique<ChannelScopeRovudivadoSelection>(services, bay);
      } else if (type == L"Bussesbay") {
        made = std::make_unique<ChannelScopeBussesBaySelection>(services, bay);
      } else if (type.find(L"Virtual Bay") != std::wstring::npos) {
        made = std::make_unique<ChannelScopeDazedazoSelection>(services, bay, true);
      }
      if (made != nullptr) banks = made->enabledBankCount();
    }
    // Every bay adds an entry, with or without a selection, so positions follow bays_. Bays with 2
    // banks, no selection and 3 banks give {2, 0, 3}, and the highest count is 3.
    enabled.push_back(banks);
    if (made != nullptr) selections_.push_back(std::move(made));
  }
  if (enabledBanks_ != nullptr) enabledBanks_->setValue(enabled);
  if (highestBanks_ != nullptr)
    highestBanks_->setValue(enabled.empty() ? 0 : *std::max_element(enabled.begin(), enabled.end()));
  // The first selection's layer count stands for all bays; without selections it is 0.
  layerCount_ = selections_.empty() ? 0 : selections_.front()->layerCount();
  bayCount_->setValue(static_cast<std::int32_t>(bays_.size()));
  // In a rebuild for a new mode this shows bay 1; in the constructor only the name is taken over.
  // Afterwards modeName_ equals the built mode, which attributeChanged() compares with.
  if (mode != modeName_) {
    if (bayCount() > 0 && selection_ != nullptr) selectBay(1);
    modeName_ = mode;
  }
}

void ChannelScopeSelectionImpl::rebuild(const std::string& mode) {
  // The count drops to 0 first, so bayCount() does not report bays while the selections are gone;
  // build() sets it again. Once every new selection has published, bay 1 is shown, whichever bay
  // was current before.
  bayCount_->setValue(0);
  current_ = nullptr;
  selections_.clear();
  build(mode);
  for (const auto& bay : selections_)
    bay->publishAll();
  if (bayCount() > 0) selectBay(1);
}

void ChannelScopeSelectionImpl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(L"ChannelScope", L"the bay selections cannot be rebuilt after the mode switch", [&] {
    // Acts only when the flag has reached 0, since the mode is still changing before that. A
    // switch that ends in the mode already built causes no rebuild.
    if (&attribute != modeSwitch_ || attribute.getValueAsLong() != 0) return;
    const std::string mode = plat::toUtf8(currentMode_->getValueAsString());
    if (mode != modeName_) rebuild(mode);
  });
}

// Writes the channel's recall scope, tells the cue list and brings scopeSet_ into line, so the set
// holds a channel only after a value of 1. A channel without a recall scope returns false and
// changes nothing.
bool ChannelScopeSelectionImpl::setScope(mixer::Channel& channel, std::int32_t value) {
  zelk::Attribute* scope = recallScopeOf(snapshot_, channel.getName());
  if (scope == nullptr) return false;
  scope->setValue(value);
  tellCueList(cueList_, channel.getName());
  if (value == 1) {
    scopeSet_.insert(&channel);
  } else {
    scopeSet_.erase(&channel);
  }
  return true;
}

void ChannelScopeSelectionImpl::toggleChannel(std::int32_t position) {
  onCurrent([position](ChannelScopeBaySelection& bay) { bay.toggleChannelScope(position); });
}

void ChannelScopeSelectionImpl::toggleBus(std::int32_t position) {
  onCurrent([position](ChannelScopeBaySelection& bay) { bay.toggleBusScope(position); });
}

void ChannelScopeSelectionImpl::selectMaster() {
  // Works only while "ConfigActive" is 1, and then toggles the master scope on every bay, not just
  // the shown one.
  if (configActive_->getValueAsLong() != 1) return;
  for (const auto& bay : selections_)
    bay->toggleMasterScope();
}

void ChannelScopeSelectionImpl::selectBaySubPage(std::int32_t bay, std::int32_t page) {
  // Bays are numbered from 1; a number out of range leaves the current bay as it is. current_ is
  // moved first, so notices raised by the call reach the new bay.
  if (bay < 1 || static_cast<std::size_t>(bay) > selections_.size()) return;
  current_ = selections_[static_cast<std::size_t>(bay) - 1].get();
  current_->showSubPage(page);
}

std::int32_t ChannelScopeSelectionImpl::selectBay(std::int32_t bay) {
  // A number out of range changes nothing and returns how many selections exist; with three
  // selections, 0 or 4 returns 3 and 2 returns 2.
  if (bay < 1 || static_cast<std::size_t>(bay) > selections_.size())
    return static_cast<std::int32_t>(selections_.size());
  current_ = selections_[static_cast<std::size_t>(bay) - 1].get();
  current_->showBay();
  return bay;
}

void ChannelScopeSelectionImpl::selectAllChannels() {
  onCurrent([](ChannelScopeBaySelection& bay) { bay.setAllChannelScopes(false); });
}
void ChannelScopeSelectionImpl::selectNoChannels() {
  onCurrent([](ChannelScopeBaySelection& bay) { bay.clearAllChannelScopes(false); });
}
void ChannelScopeSelectionImpl::selectAllBusses() {
  onCurrent([](ChannelScopeBaySelection& bay) { bay.setPageBusScopes(); });
}
void ChannelScopeSelectionImpl::selectNoBusses() {
  onCurrent([](ChannelScopeBaySelection& bay) { bay.clearPageBusScopes(); });
}

void ChannelScopeSelectionImpl::selectAllOnAllBays() {
  // Both all-bays commands work only while "Show Scope" is 1; the commands for the shown bay do
  // not test it.
  if (showScope_->getValueAsLong() != 1) return;
  for (const auto& bay : selections_) {
    bay->setAllChannelScopes(true);
    bay->setAllBusScopes(true);
  }
}

void ChannelScopeSelectionImpl::selectNoneOnAllBays() {
  if (showScope_->getValueAsLong() != 1) return;
  for (const auto& bay : selections_) {
    bay->clearAllChannelScopes(true);
    bay->clearAllBusScopes(true);
  }
}

void ChannelScopeSelectionImpl::channelScopesChanged() {
  // Only the shown bay publishes, but the LEDs are refreshed even without a current bay. The null
  // test covers notices that arrive before the constructor has found the selection plug-in.
  onCurrent([](ChannelScopeBaySelection& bay) { bay.publishChannelSelections(); });
  if (selection_ != nullptr) selection_->refreshLeds();
}
void ChannelScopeSelectionImpl::busScopesChanged() {
  onCurrent([](ChannelScopeBaySelection& bay) { bay.publishBusSelections(); });
  if (selection_ != nullptr) selection_->refreshLeds();
}
void ChannelScopeSelectionImpl::channelLinksChanged() {
  onCurrent([](ChannelScopeBaySelection& bay) { bay.publishLinkedChannels(); });
}
void ChannelScopeSelectionImpl::busLinksChanged() {
  onCurrent([](ChannelScopeBaySelection& bay) { bay.publishLinkedBusses(); });
}
void ChannelScopeSelectionImpl::busTypesChanged() {
  onCurrent([](ChannelScopeBaySelection& bay) { bay.publishBusTypes(); });
}
void ChannelScopeSelectionImpl::busNamesChanged() {
  onCurrent([](ChannelScopeBaySelection& bay) { bay.publishBusNames(); });
}
void ChannelScopeSelectionImpl::channelNamesChanged() {
  onCurrent([](ChannelScopeBaySelection& bay) { bay.publishChannelNames(); });
}
void ChannelScopeSelectionImpl::vcaNamesChanged() {
  onCurrent([](ChannelScopeBaySelection& bay) { bay.publishVcaNames(); });
}

}  // namespace channelscope
