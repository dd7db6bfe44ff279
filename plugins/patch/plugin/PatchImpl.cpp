/*
 * Builds the patch tree at start and then keeps it in step with status changes, bus widths and I/O
 * cards. Start fills the point types first, because the pools, insert services and pages made
 * later refer to them or to each other, and it subscribes to attributes along the way. From then
 * on control arrives through attributeChanged and the card callbacks, which pass changes on to the
 * pages, the channel inserts and the monitor sources. Teardown removes users before what they
 * refer to.
 */
#include "PatchImpl.h"

#include "DefaultPatch.h"
#include "PatchPointControls.h"
#include "PatchTrace.h"
#include "graphicalui/GraphicalUI.h"
#include "io/IO.h"
#include "mixer/Mixer.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/ZelkXml.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/Plugins.h"

namespace patch {

namespace patchroot {

// Walks category, parameter and attribute with lookups that may come back null, so a gap at any
// level ends in the same exception, which carries the full path.
zelk::Attribute& statusAttribute(status::Status& status, const char* category, const char* parameter,
                                 const char* name) {
  status::Parameter* found = nullptr;
  if (status::Category* inCategory = status.categories().lookup(category)) {
    found = inCategory->parameters().lookup(parameter);
  }
  zelk::Attribute* attribute = found != nullptr ? found->getAttributes().lookup(name) : nullptr;
  if (attribute == nullptr) {
    zelk::detail::throwNotFound(std::string("Status\\") + category + "\\" + parameter + "\\" + name);
  }
  return *attribute;
}

bool isSmallModel(const std::string& product) { return product == "Ke1k" || product == "De2d" || product == "Ke3k"; }

}  // namespace patchroot

namespace patchroot {
// Hands out the pointer by reference, so that instance() can fill it and the destructor can clear
// it.
PatchImpl*& current() {
  static PatchImpl* root = nullptr;
  return root;
}
}  // namespace patchroot

// The root is made with new and no smart pointer holds it; stop() is what deletes it.
PatchImpl& PatchImpl::instance() {
  PatchImpl*& root = patchroot::current();
  if (root == nullptr) {
    root = new PatchImpl();
  }
  return *root;
}

PatchImpl* PatchImpl::existing() { return patchroot::current(); }

PatchImpl::PatchImpl() : GenericItemImpl("Patch") {}

PatchImpl::~PatchImpl() {
  // Sinks are removed first, so that no attribute calls back into a half-destroyed root. After
  // stop() this step and the release of the services find nothing left to do.
  unsubscribeAll();
  // The pool points refer to points of the types: they go first.
  releaseServices();
  cardWatcher_.stop();
  // Every point leaves its peers while all types still stand, so no point
  // asks a type that is already gone.
  std::unique_ptr<zelk::DynamicCollectionIterator<PatchPointType>> types(types_.iterator());
  for (; !types->atEnd(); types->next()) {
    std::unique_ptr<zelk::DynamicCollectionIterator<PatchPoint>> walk(types->current()->patchPoints().iterator());
    for (; !walk->atEnd(); walk->next()) {
      if (auto* point = dynamic_cast<PatchPointImpl*>(walk->current())) {
        point->detach();
      }
    }
  }
  // Clearing the pointer lets existing() answer null and the next instance() make a fresh root.
  if (patchroot::current() == this) {
    patchroot::current() = nullptr;
  }
}

const zelk::GenericCollection& PatchImpl::getCollection(std::size_t index) const {
  // The pools exist only between start and the release of the services; outside that time even
  // index 0 is invalid.
  if (index != 0 || !pools_) {
    zelk::detail::throwInvalidIndex();
  }
  return *pools_;
}

zelk::GenericCollection& PatchImpl::getCollection(std::size_t index) {
  if (index != 0 || !pools_) {
    zelk::detail::throwInvalidIndex();
  }
  return *pools_;
}

const zelk::GenericDynamicCollection& PatchImpl::getDynamicCollection(std::size_t index) const {
  if (index != 0) {
    zelk::detail::throwInvalidIndex();
  }
  return types_;
}

zelk::GenericDynamicCollection& PatchImpl::getDynamicCollection(std::size_t index) {
  if (index != 0) {
    zelk::detail::throwInvalidIndex();
  }
  return types_;
}

void PatchImpl::searchCollections(zelk::ConstSearch& search) const {
  if (pools_) {
    pools_->searchCollection(pools_->getName(), search);
  }
}

void PatchImpl::searchCollections(zelk::Search& search) {
  if (pools_) {
    pools_->searchCollection(pools_->getName(), search);
  }
}

// Each attribute is recorded as well as hooked, because unsubscribeAll works from that list alone.
// An attribute hooked directly would keep a pointer to the deleted root.
void PatchImpl::subscribe(zelk::Attribute* attribute) {
  attribute->addEventSink(this);
  subscribed_.push_back(attribute);
}

void PatchImpl::unsubscribeAll() {
  for (zelk::Attribute* attribute : subscribed_) {
    attribute->removeEventSink(this);
  }
  subscribed_.clear();
  busWidths_.clear();
}

void PatchImpl::start(zelk::Plugins& host) {
  xml::Xml* xmlService = xml::findXml(host);
  const std::wstring folder = host.getValue(L"MainDirectory") + L"\\system\\patch\\";
  if (io::IO* cards = io::findIO(host)) {
    cardWatcher_.start(cards->cards());
  }
  consolePatches_.start(host, types_);
  // Without the XML service the tree still comes up, but with no default patch and with pools that
  // have no entries.
  if (xmlService != nullptr) {
    readDefaultPatch(*xmlService, folder, types_);
  }
  // Made in either case, because the insert pool service and the pages below dereference pools_.
  pools_ = std::make_unique<PatchPoolsImpl>();
  if (xmlService != nullptr) {
    pools_->read(*xmlService, folder);
  }

  mixer::Mixer* mixer = mixer::findMixer(host);
  status::Status* status = status::findStatus(host);
  // The mixer and the status service are required. A throw here leaves started_ false, although
  // the types and pools are already filled.
  if (mixer == nullptr) {
    zelk::detail::throwNotFound("Mixer");
  }
  if (status == nullptr) {
    zelk::detail::throwNotFound("Status");
  }
  // The touch pages of the patch, insert and tie-line screens are drawn by
  // the graphical UI, a strong dependency of the plug-in; a root started
  // without it (its tests) makes no page and runs the rest of the patching.
  if (graphicalui::findGraphicalUI(host) == nullptr) {
    tracePatch(L"no GraphicalUI: the patch, insert and tie-line pages are not made");
  } else {
    makeTielinePage(host);
  }

  const std::string model = narrowText(host.getSystemInformation().productName);
  if (virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host)) {
    faderBankLetters_ = std::make_unique<FaderBankLetterIndication>(*mixer, *desk, model);
  }
  insertPool_ = std::make_unique<InsertPoolService>(*pools_);

  using patchroot::statusAttribute;
  expandedBusses_ = &statusAttribute(*status, "System Information", "Core", "Expanded Stereo Busses Mode");
  subscribe(expandedBusses_);
  showLoading_ = &statusAttribute(*status, "Show", "Current Show", "IsLoading");
  copyShow_ = &statusAttribute(*status, "Show", "Copy Show", "Value");
  subscribe(showLoading_);
  snapshotRecall_ = &statusAttribute(*status, "Snapshot", "Snapshot Being Recalled", "Value");
  productNameAttribute_ = &statusAttribute(*status, "System Information", "Product Information", "Name");
  globalFilterLoad_ = &statusAttribute(*status, "Snapshot", "Cue Global Controls", "Global Filter Load");
  // The channel inserts keep working with the insert pool made just before, and are then set as
  // its listener. Both directions have to be in place before label or patch changes can be passed
  // on.
  channelInserts_ =
      std::make_unique<ChannelInsertConfigs>(mixer->channels(), types_, *insertPool_, *snapshotRecall_,
                                             statusAttribute(*status, "Show", "Current Show", "BusFormat"),
                                             statusAttribute(*status, "Show", "Current Show", "OriginalBusFormat"));
  insertPool_->setListener(channelInserts_.get());

  // Maps the "PatchPoint" attribute of each tie-line output to the zero-based index of its pool
  // entry, so that a changed attribute leads straight to its entry. Entries without an "Output"
  // point are left out, but still count in the index.
  if (PatchPoolImpl* outputs = pools_->pool("TielinesOutput")) {
    for (std::size_t i = 0; i < outputs->entries().getCount(); ++i) {
      PatchPoolEntry& entry = outputs->entries().getAt(i);
      if (entry.patchPoints().contains("Output")) {
        zelk::Attribute& reference = entry.patchPoints().get("Output").getAttributes().find("PatchPoint");
        tielineOutputs_.emplace(&reference, i);
      }
    }
  }

  // Has to be set before makePages and pairBusPoints, which both read productName_.
  productName_ = narrowText(productNameAttribute_->getValueAsString());
  if (graphicalui::findGraphicalUI(host) != nullptr) {
    makePages(host, *mixer);
  }
  // Runs after the pages are made, so that they receive the current mode and not just later
  // changes.
  setExpandedBusses(expandedBusses_->getValueAsLong());
  // On Ke1 no bus is paired and no width is watched, so busWidths_ stays empty and the loop in
  // attributeChanged finds nothing.
  if (productName_ != "Ke1") {
    pairBusPoints();
    busWidths_.reserve(64);
    for (int n = 1; n <= 64; ++n) {
      if (mixer::Channel* bus = mixer->channels().lookup(std::to_string(n) + " Bus")) {
        zelk::Attribute& width = bus->getAttributes().find("Width");
        busWidths_.push_back(&width);
        subscribe(&width);
      }
    }
  }
  subscribe(globalFilterLoad_);
  started_ = true;
}

void PatchImpl::makeTielinePage(zelk::Plugins& host) {
  virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host);
  if (desk == nullptr || !ConfigTielines::controlBay(*desk)) {
    tracePatch(L"no bay of the type Rovudivado: the tie-line page is not made");
    return;
  }
  // A missing item costs only this page: it is traced and start goes on. Exceptions of other types
  // still leave start.
  try {
    tielinePage_ = std::make_unique<ConfigTielines>(*pools_, *desk, *graphicalui::findGraphicalUI(host));
  } catch (const zelk::NotFoundException&) {
    tracePatch(L"the tie-line page is not made: " + currentFailureText());
  }
}

void PatchImpl::makePages(zelk::Plugins& host, mixer::Mixer& mixer) {
  virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host);
  graphicalui::Bays& screens = graphicalui::findGraphicalUI(host)->bays();
  if (desk == nullptr) {
    return;
  }
  // Bays and screens are matched by index up to the shorter list: three bays with two screens give
  // pages for the first two bays.
  for (std::size_t i = 0; i < desk->bays().getCount() && i < screens.getCount(); ++i) {
    virtualdesk::Bay& bay = desk->bays().getAt(i);
    // Each page has its own try, so a bay that fails for the patch page can still get an insert
    // page. The two lists may therefore differ in length, and a position in them is not a bay
    // number.
    try {
      patchPages_.push_back(std::make_unique<ConfigPatch>(*pools_, types_, consolePatches_, mixer.channels(), bay,
                                                          screens.getAt(i), productName_, host));
    } catch (const zelk::NotFoundException&) {
      tracePatch(L"the patch page of the bay '" + wideText(bay.getName()) + L"' is not made: " + currentFailureText());
    }
    try {
      insertPages_.push_back(std::make_unique<ConfigInsert>(*pools_, mixer.channels(), *channelInserts_, bay,
                                                            screens.getAt(i), productName_));
    } catch (const zelk::NotFoundException&) {
      tracePatch(L"the insert page of the bay '" + wideText(bay.getName()) + L"' is not made: " + currentFailureText());
    }
  }
}

// Only the value 1 means expanded; any other value switches the flag off.
void PatchImpl::setExpandedBusses(std::int32_t value) {
  for (const std::unique_ptr<ConfigPatch>& page : patchPages_) {
    page->setExpandedBusses(value == 1);
  }
}

void PatchImpl::releasePatchPages() {
  for (const std::unique_ptr<ConfigPatch>& page : patchPages_) {
    page->releaseSlots();
  }
}

void PatchImpl::refreshPatchPages() {
  for (const std::unique_ptr<ConfigPatch>& page : patchPages_) {
    page->refresh();
  }
}

// The pages hold references to the pools and the channel inserts, and the channel inserts refer to
// the insert pool, so each goes before what it uses. The pools are last.
void PatchImpl::releaseServices() {
  patchPages_.clear();
  insertPages_.clear();
  tielinePage_.reset();
  faderBankLetters_.reset();
  channelInserts_.reset();
  insertPool_.reset();
  pools_.reset();
}

// The subscriptions outlast the services here, which is why the handlers test channelInserts_ and
// pools_ before use. After the delete, references from instance() are invalid, and nothing may
// touch a member.
void PatchImpl::stop() {
  ConnectTriggers::releaseInstance();
  releaseServices();
  cardWatcher_.stop();
  unsubscribeAll();
  delete this;
}

void PatchImpl::ioCardAdded() {
  // The card watcher is started before the insert pool is made, so the pointer can still be null
  // here.
  if (insertPool_) {
    insertPool_->applyAllReturnPortDefaults();
  }
  if (!types_.contains("Lumnet Corvel")) {
    return;
  }
  PatchPoints& points = types_.get("Lumnet Corvel").patchPoints();
  std::unique_ptr<zelk::DynamicCollectionIterator<PatchPoint>> walk(points.iterator());
  for (; !walk->atEnd(); walk->next()) {
    walk->current()->refresh();
  }
}

void PatchImpl::pairBusPoints() {
  const bool small = patchroot::isSmallModel(productName_);
  for (const char* typeName : {"Bus Out", "Bus Matrix Send"}) {
    const bool busOut = std::string(typeName) == "Bus Out";
    PatchPointsImpl& points = patchPointsOf(types_, typeName);
    for (int n = 1; n <= 32; ++n) {
      const std::string highName = std::to_string(n + 32) + " Bus";
      const std::string lowName = std::to_string(n) + " Bus";
      // Each n handles the points n and n + 32 together. Without the high point the low one is
      // left as it is.
      if (!points.contains(highName)) {
        continue;
      }
      PatchPoint& high = points.get(highName);
      high.setHidden(true);
      if (busOut) {
        high.setPaired(true);
        // On a small model n = 25 hides both "57 Bus" and "25 Bus" and links neither. On other
        // models "57 Bus" becomes the second half of "25 Bus", with the link set in both
        // directions.
        if (small && n > 24) {
          high.setPaired(false);
          if (points.contains(lowName)) {
            points.get(lowName).setHidden(true);
          }
        } else {
          PatchPoint& low = points.get(lowName);
          high.setPairFirst(&low);
          low.setPairSecond(&high);
        }
      } else if (small && n > 24 && points.contains(lowName)) {
        points.get(lowName).setHidden(true);
      }
    }
  }
}

void PatchImpl::cleanUpMonitorSources(std::int32_t bus) {
  PatchPoolImpl* sources = pools_ ? pools_->pool("Monitor Sources") : nullptr;
  if (sources == nullptr) {
    zelk::detail::throwNotFound("Monitor Sources");
  }
  PatchPoint& busPoint = patchPointsOf(types_, "Bus Out").get(std::to_string(bus) + " Bus");
  // References yield a GenericItem pointer, so the bus point is converted to that base once and
  // then compared by address, not by name.
  const zelk::GenericItem* busItem = &static_cast<const zelk::GenericItem&>(busPoint);
  for (const char* entryName : {"USER A", "USER B"}) {
    PatchPoolEntry* entry = sources->entries().lookup(entryName);
    if (entry == nullptr) {
      continue;
    }
    PatchPoints& points = entry->patchPoints();
    std::unique_ptr<zelk::DynamicCollectionIterator<PatchPoint>> walk(points.iterator());
    for (; !walk->atEnd(); walk->next()) {
      zelk::Attribute* reference = walk->current()->getAttributes().lookup("PatchPoint");
      if (reference != nullptr && reference->getValueAsItemReference().getItem() == busItem) {
        // The empty reference disconnects the source. Other points of the entry keep theirs.
        reference->setValue(zelk::ItemReference());
      }
    }
  }
}

// Attributes are told apart by address. The handler runs inside the call that set the value, so
// every failure ends in the trace.
void PatchImpl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  try {
    if (&attribute == expandedBusses_) {
      setExpandedBusses(attribute.getValueAsLong());
      return;
    }
    if (&attribute == showLoading_) {
      // A show that loads with its global filter replaces every insert.
      if (showLoading_->getValueAsLong() == 1 && copyShow_->getValueAsString().empty() &&
          globalFilterLoad_->getValueAsLong() != 0 && channelInserts_) {
        channelInserts_->clearAll();
      }
      return;
    }
    for (std::size_t p = 0; p < busWidths_.size(); ++p) {
      if (busWidths_[p] != &attribute) {
        continue;
      }
      // Width changes matter only while the expanded mode is on; otherwise neither the monitor
      // sources nor the pages are touched.
      if (expandedBusses_ == nullptr || expandedBusses_->getValueAsLong() != 1) {
        return;
      }
      // While a show loads, the monitor sources are left alone, but the pages still follow the new
      // width.
      if (showLoading_ == nullptr || showLoading_->getValueAsLong() == 0) {
        cleanUpMonitorSources(static_cast<std::int32_t>(p + 1));
      }
      for (const std::unique_ptr<ConfigPatch>& page : patchPages_) {
        page->setBusWidth(static_cast<std::int32_t>(p), attribute.getValueAsLong());
        page->refresh();
      }
      return;
    }
  } catch (...) {
    // Whoever set the value is not interrupted; the change stands.
    tracePatch(L"the change of '" + wideText(attribute.getName()) + L"' was not followed: " + currentFailureText());
  }
}

}  // namespace patch
