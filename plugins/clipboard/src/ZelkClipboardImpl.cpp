/*
 * Builds the clipboard from its configuration files and takes it down again. The start works on
 * local objects and fills the members only after the last file is read, so an exception on the way
 * leaves the plug-in empty. The entries hold plain pointers to the services, which is why the stop
 * has a fixed order.
 */
#include "ZelkClipboardImpl.h"

#include "channelgrouping/ChannelGrouping.h"
#include "hashlookup/HashLookup.h"
#include "mixer/Mixer.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/Document.h"
#include "xml/ZelkXml.h"
#include "zelk/ExceptionImpl.h"

namespace clipboard {

PluginDependencies ZelkClipboardImpl::dependencies() {
  return zelk::needsPlugins({mixer::ZelkMixer::pluginName, virtualdesk::ZelkVirtualDesk::pluginName,
                             xml::ZelkXml::pluginName, channelgrouping::ZelkChannelGrouping::pluginName,
                             hashlookup::ZelkHashLookup::pluginName});
}

bool ZelkClipboardImpl::start(zelk::Plugins& host) {
  // A repeated start drops the earlier clipboard first; if it then fails, there is none, not the
  // old one.
  stop();
  xml::Xml* xml = xml::findXml(host);
  hashlookup::HashLookup* hashLookup = hashlookup::findHashLookup(host);
  if (xml == nullptr || hashLookup == nullptr)
    throw NotFoundExceptionImpl("the plug-ins Xml and HashLookup are not loaded");
  const std::wstring mainDirectory = host.getValue(L"MainDirectory");

  auto root = std::make_unique<ClipboardImpl>();
  ClipboardServices& services = root->services();
  {
    const std::unique_ptr<xml::Document> document = xml->createDocument();
    document->load(clipboardConfigurationPath(mainDirectory, L"ClipboardEntryAttributeDefinitions.xml"));
    services.definitions = ClipboardAttributeDefinitions(*document);
  }
  services.xml = xml;
  // Not checked for null like the two above: a paste without grouping writes its target and skips
  // the linked items.
  services.grouping = channelgrouping::findChannelGrouping(host);
  root->entryList().loadStartFile(clipboardConfigurationPath(mainDirectory, L"ClipboardLibrary.xml"));
  auto links = std::make_unique<ClipboardLibraryLinks>(root->entryList());
  links->build(host, mainDirectory);
  hashes_ = std::make_unique<HashLookupAccess>(*hashLookup);
  services.hashes = hashes_.get();
  // Moving the pointer leaves the ClipboardImpl at its address, so the entry list the links were
  // built over stays valid.
  root_ = std::move(root);
  links_ = std::move(links);
  return true;
}

void ZelkClipboardImpl::stop() {
  // The links (which leave their buttons) paste into the entries, which
  // refer to the hash access: each goes before what it uses.
  links_.reset();
  root_.reset();
  hashes_.reset();
}

void ZelkClipboardImpl::refuse(zelk::SearchSpecification& search) {
  zelk::requirePluginElement(search, zelk::narrowPluginName(pluginName));
  zelk::refuseSearchBelowPlugin(search);
}

}  // namespace clipboard

ZELK_EXPORT_PLUGIN(clipboard::ZelkClipboardImpl)
