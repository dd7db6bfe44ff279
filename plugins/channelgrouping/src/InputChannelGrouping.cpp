/*
 * Builds a channel link page for each bay that has a "ChannelLink" screen and, on some models, has
 * the pages rebuild their lists after a mode switch. The constructor first gathers what the pages
 * share (channels, strip logic, layers, model, pan table) in one setup, then fills in the bay's
 * own fields on each pass of the loop. Without the graphical UI, the virtual desk or the mixer it
 * returns before making a page.
 */
#include "InputChannelGrouping.h"

#include "Lookups.h"
#include "graphicalui/GraphicalUI.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "status/Status.h"
#include "striplogic/StripLogic.h"
#include "tables/Tables.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Exception.h"
#include "zelk/Plugin.h"

namespace channelgrouping {

InputChannelGrouping::InputChannelGrouping(zelk::Plugins& host, ChannelGrouping& grouping,
                                           const LinkChain<LinkedChannels>& chains) {
  graphicalui::GraphicalUI* screens = graphicalui::findGraphicalUI(host);
  virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host);
  mixer::Mixer* mixer = mixer::findMixer(host);
  if (screens == nullptr) {
    plat::debugOutput(L"ChannelGrouping: no plug-in \"GraphicalUI\": no channel link page\n");
    return;
  }
  if (desk == nullptr || mixer == nullptr) return;
  ChannelLinkPageSetup setup;
  setup.channels = &mixer->channels();
  setup.stripLogic = striplogic::findStripLogic(host);
  setup.model = host.getSystemInformation().productName;
  if (const zelk::Attribute* layers = statusAttribute(status::findStatus(host), "Snapshot", "ChannelScope", "Layers");
      layers != nullptr && layers->getType() == zelk::kTypeStringArray) {
    for (const std::wstring& layer : layers->getValueAsStringArray())
      setup.layers.push_back(plat::toUtf8(layer));
  }
  if (tables::Tables* tables = tables::findTables(host)) {
    try {
      setup.panTable = tables->getTable("PanLR");
    } catch (const zelk::NotFoundException&) {
      // A missing table does not stop the pages; they are built with a null pan table.
      setup.panTable = nullptr;
    }
  }
  physicaldesk::PhysicalDesk* physical = physicaldesk::findPhysicalDesk(host);
  // Virtual and graphical bays are paired by position and the shorter list sets the end: with
  // three virtual and two graphical bays, only positions 0 and 1 are tried.
  for (std::size_t i = 0; i < desk->bays().getCount() && i < screens->bays().getCount(); ++i) {
    graphicalui::Bay& shown = screens->bays().getAt(i);
    graphicalui::Screen* screen = shown.screens().lookup("ChannelLink");
    if (screen == nullptr) {
      plat::debugOutput(L"ChannelGrouping: graphical-UI bay \"" + plat::fromUtf8(shown.getName()) +
                        L"\" has no screen \"ChannelLink\": no channel link page there\n");
      continue;
    }
    setup.bay = &desk->bays().getAt(i);
    setup.screen = screen;
    // setup is reused for the next bay, so the previous bay's pointer must be dropped before the
    // lookup below, which may set nothing.
    setup.physicalBay = nullptr;
    if (const zelk::Attribute* reference = shown.getAttributes().lookup("physicaldesk::Bay");
        reference != nullptr && reference->getType() == zelk::kTypeItemReference) {
      setup.physicalBay = dynamic_cast<const physicaldesk::Bay*>(reference->getValueAsItemReference().getItem());
    }
    // The screen bay's own reference wins; the physical bay at the same position serves only when
    // that reference is absent or leads to no physical bay.
    if (setup.physicalBay == nullptr && physical != nullptr && i < physical->bays().getCount()) {
      setup.physicalBay = &physical->bays().getAt(i);
    }
    try {
      pages_.push_back(std::make_unique<ConfigChannelLink>(setup, grouping, chains));
    } catch (...) {
      // Caught per bay, so one page that fails to build leaves the others in place.
      traceHandledError(L"no channel link page on bay \"" + plat::fromUtf8(setup.bay->getName()) + L"\"");
    }
  }
  const std::wstring& model = setup.model;
  if (setup.stripLogic != nullptr && (model == L"Ke7k" || model == L"Ke5k" || model == L"Ze4v")) {
    modeSwitch_ = setup.stripLogic->getAttributes().lookup("Mode Switch In Progress");
    if (modeSwitch_ != nullptr) modeSwitch_->addEventSink(this);
  }
}

InputChannelGrouping::~InputChannelGrouping() {
  if (modeSwitch_ != nullptr) modeSwitch_->removeEventSink(this);
}

void InputChannelGrouping::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  // Only the change to 0, the end of a mode switch, refreshes the pages; a non-zero value means
  // the switch is still running.
  if (&attribute != modeSwitch_ || attribute.getValueAsLong() != 0) return;
  for (const auto& page : pages_)
    page->refresh();
}

}  // namespace channelgrouping
