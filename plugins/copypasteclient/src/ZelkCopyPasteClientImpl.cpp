/*
 * Ties the client's life to the plug-in's start and stop and names the plug-ins it requires.
 * Between the two calls one client exists, begun in the initial state chosen at construction.
 */
#include "copypasteclient/ZelkCopyPasteClientImpl.h"

#include "channelgrouping/ChannelGrouping.h"
#include "clipboard/Clipboard.h"
#include "clipboardlibrarymanagement/ClipboardLibraryManagement.h"
#include "copypaste/CopyPaste.h"
#include "copypasteclient/CopyPasteClientImpl.h"
#include "copypasteclient/CopyPasteStates.h"
#include "events/ZelkEvents.h"
#include "mixer/Mixer.h"
#include "selection/Selection.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/ZelkXml.h"

namespace copypasteclient {

// initial_ refers into states_, so states_ has to be set up first and must outlive every client
// built on it.
ZelkCopyPasteClientImpl::ZelkCopyPasteClientImpl()
    : states_(std::make_unique<CopyPasteStates>()), initial_(states_->empty) {}

// Takes a state owned by the caller, which must outlive the plug-in object; states_ stays null.
ZelkCopyPasteClientImpl::ZelkCopyPasteClientImpl(CopyPasteState& initial) : initial_(initial) {}

ZelkCopyPasteClientImpl::~ZelkCopyPasteClientImpl() = default;

PluginDependencies ZelkCopyPasteClientImpl::dependencies() {
  return zelk::needsPlugins(
      {status::ZelkStatus::pluginName, copypaste::ZelkCopyPaste::pluginName, selection::ZelkSelection::pluginName,
       clipboard::ZelkClipboard::pluginName, clipboardlibrarymanagement::ZelkClipboardLibraryManagement::pluginName,
       channelgrouping::ZelkChannelGrouping::pluginName, xml::ZelkXml::pluginName, mixer::ZelkMixer::pluginName,
       virtualdesk::ZelkVirtualDesk::pluginName, events::ZelkEvents::pluginName});
}

bool ZelkCopyPasteClientImpl::start(zelk::Plugins& host) {
  // Destroys a former client before the next one is built. The assignment alone would construct
  // the new client while the old one still existed.
  client_.reset();
  client_ = std::make_unique<CopyPasteClientImpl>(host, initial_);
  return true;
}

void ZelkCopyPasteClientImpl::stop() { client_.reset(); }

}  // namespace copypasteclient
