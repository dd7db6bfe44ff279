#include "ZelkClipboardLibraryManagementImpl.h"

#include "clipboard/Clipboard.h"
#include "events/ZelkEvents.h"
#include "files/Files.h"
#include "graphicalui/GraphicalUI.h"
#include "messagelog/MessageLog.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/ZelkXml.h"

namespace clipboardlibrarymanagement {

PluginDependencies ZelkClipboardLibraryManagementImpl::dependencies() {
  return zelk::needsPlugins({status::ZelkStatus::pluginName, virtualdesk::ZelkVirtualDesk::pluginName,
                             graphicalui::ZelkGraphicalUI::pluginName, events::ZelkEvents::pluginName,
                             xml::ZelkXml::pluginName, messagelog::ZelkMessageLog::pluginName,
                             clipboard::ZelkClipboard::pluginName, files::ZelkFiles::pluginName});
}

bool ZelkClipboardLibraryManagementImpl::start(zelk::Plugins& host) {
  stop();
  PluginsAccess::host() = &host;
  MessageLogAccess::log() = messagelog::findMessageLog(host);
  installDefaultEntries(host.getValue(L"MainDirectory"), host.getValue(L"DataDirectory"),
                        host.getSystemInformation().productName);
  try {
    root_ = std::make_unique<ClipboardLibraryManagementImpl>();
    client_ = std::make_unique<ClipboardLibraryManagementClient>(*root_, eventsRoot());
  } catch (...) {
    stop();
    throw;
  }
  return true;
}

void ZelkClipboardLibraryManagementImpl::stop() {
  client_.reset();
  root_.reset();
}

void ZelkClipboardLibraryManagementImpl::resume() {
  if (client_) {
    client_->resume();
  }
}

void ZelkClipboardLibraryManagementImpl::refuse(zelk::SearchSpecification& search) {
  zelk::requirePluginElement(search, zelk::narrowPluginName(pluginName));
  zelk::refuseSearchBelowPlugin(search);
}

}  // namespace clipboardlibrarymanagement

ZELK_EXPORT_PLUGIN(clipboardlibrarymanagement::ZelkClipboardLibraryManagementImpl)
