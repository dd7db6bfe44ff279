#include "CoreTree.h"

#include <memory>
#include <stdexcept>

#include "Mappings.h"
#include "core/PatchIds.h"
#include "platform/text.h"
#include "xml/Document.h"
#include "xml/ZelkXml.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/Plugins.h"

namespace core {

// ---- system modules -------------------------------------------------------

SystemModuleImpl::SystemModuleImpl(const std::string& name, CoreContext& context) : TreeItemImpl(name) {
  shareContext(*this, context);
}

std::int32_t SystemModuleImpl::allocateParameterWords(std::int32_t word, zelk::Plugins& host) {
  // The module reads its own table from the file again, as the mapping's
  // start does, so it sees what the Xml service gives for the running model.
  xml::Xml* service = xml::findXml(host);
  if (service == nullptr) throw NotFoundExceptionImpl("the plug-in Xml is not loaded");
  auto document = service->createDocument();
  document->load(coreToMixerMappingPath(host.getValue(L"MainDirectory")));
  const auto tables = readParameterMappings(*document->findNode(L"CoreToMixerMapping"));
  const auto own = tables.find(getName());
  return child<0>().allocateAndLinkSystemModuleWords(word, own != tables.end() ? &own->second : nullptr);
}

std::int32_t SystemModuleImpl::assignPatchSourceIds(std::int32_t id) {
  return child<1>().assignSystemModuleCoreIds(id);
}

void SystemModuleImpl::updateCoreValues() { child<0>().updateCoreValues(); }

std::int32_t SystemModulesImpl::allocateParameterWords(std::int32_t word, zelk::Plugins& host) {
  for (std::size_t i = 0; i < count(); ++i) word = item(i).allocateParameterWords(word, host);
  return word;
}

std::int32_t SystemModulesImpl::assignPatchSourceIds(std::int32_t id) {
  for (std::size_t i = 0; i < count(); ++i) id = item(i).assignPatchSourceIds(id);
  return id;
}

void SystemModulesImpl::updateCoreValues() {
  for (std::size_t i = 0; i < count(); ++i) item(i).updateCoreValues();
}

// ---- I/O interfaces -------------------------------------------------------

IOInterfaceImpl::IOInterfaceImpl(const std::string& name, CoreContext& context) : TreeItemImpl(name) {
  shareContext(*this, context);
}

std::int32_t IOInterfaceImpl::allocateParameterWords(std::int32_t word, std::int32_t task, zelk::Plugins&) {
  child<1>().registerMeters(task, 1);
  return child<0>().assignOffsets(word);
}

std::int32_t IOInterfaceImpl::assignPatchSourceIds(std::int32_t id) { return child<2>().assignIds(id); }

void IOInterfaceImpl::updateCoreValues() { child<0>().updateCoreValues(); }

std::int32_t IOInterfacesImpl::allocateParameterWords(std::int32_t word, std::int32_t task, zelk::Plugins& host) {
  for (std::size_t i = 0; i < count(); ++i) word = item(i).allocateParameterWords(word, task, host);
  return word;
}

std::int32_t IOInterfacesImpl::assignPatchSourceIds(std::int32_t id) {
  for (std::size_t i = 0; i < count(); ++i) id = item(i).assignPatchSourceIds(id);
  return id;
}

void IOInterfacesImpl::updateCoreValues() {
  for (std::size_t i = 0; i < count(); ++i) item(i).updateCoreValues();
}

// ---- input fields ---------------------------------------------------------

InputFieldImpl::InputFieldImpl(const std::string& name, CoreContext& context) : TreeItemImpl(name) {
  shareContext(*this, context);
}

void InputFieldImpl::updateCoreValues() { child<0>().updateCoreValues(); }

void InputFieldsImpl::updateCoreValues() {
  for (std::size_t i = 0; i < count(); ++i) item(i).updateCoreValues();
}

// ---- effects --------------------------------------------------------------
// The kinds of effect (dynamic and graphic equalisers, effect racks) number
// and lay out their own way; the plain effect numbers its sources in order
// and packs its functions and engines.

EffectImpl::EffectImpl(const std::string& name, CoreContext& context) : TreeItemImpl(name) {
  shareContext(*this, context);
}

std::int32_t EffectImpl::assignPatchSourceIds(std::int32_t id, std::int32_t) { return patchSourceItems().assignIds(id); }

std::int32_t EffectImpl::allocateParameterWords(std::int32_t word, std::int32_t, std::int32_t, zelk::Plugins& host) {
  return allocatePlainParameterWords(word, host);
}

std::int32_t EffectImpl::allocatePlainParameterWords(std::int32_t word, zelk::Plugins&) {
  word = functionItems().allocateParameterWords(word);
  EffectEnginesImpl& engines = engineItems();
  for (std::size_t i = 0; i < engines.count(); ++i) word = engines.item(i).parameterItems().assignOffsets(word);
  return word;
}

void EffectImpl::updateCoreValues() {
  functionItems().updateCoreValues();
  EffectEnginesImpl& engines = engineItems();
  for (std::size_t i = 0; i < engines.count(); ++i) engines.item(i).parameterItems().updateCoreValues();
}

std::int32_t EffectsImpl::assignPatchSourceIds(std::int32_t id) {
  for (std::size_t i = 0; i < count(); ++i) id = item(i).assignPatchSourceIds(id, static_cast<std::int32_t>(i));
  return id;
}

std::int32_t EffectsImpl::allocateParameterWords(std::int32_t word, std::int32_t task, zelk::Plugins& host) {
  for (std::size_t i = 0; i < count(); ++i)
    word = item(i).allocateParameterWords(word, task, static_cast<std::int32_t>(i), host);
  return word;
}

void EffectsImpl::updateCoreValues() {
  for (std::size_t i = 0; i < count(); ++i) item(i).updateCoreValues();
}

// ---- processors -----------------------------------------------------------

ProcessorImpl::ProcessorImpl(const std::string& name, CoreContext& context) : TreeItemImpl(name) {
  shareContext(*this, context);
}

std::int32_t ProcessorImpl::allocateParameterWords(std::int32_t word, std::int32_t task, zelk::Plugins& host) {
  word = ioInterfaceItems().allocateParameterWords(word, task, host);
  word = effectItems().allocateParameterWords(word, task, host);
  word = systemModuleItems().allocateParameterWords(word, host);
  word = channelItems().allocateParameterWords(word, task);
  word = functionItems().allocateParameterWords(word);
  return busItems().allocateParameterWords(word);
}

std::int32_t ProcessorImpl::assignPatchSourceIds(std::int32_t id) {
  id = ioInterfaceItems().assignPatchSourceIds(id);
  id = effectItems().assignPatchSourceIds(id);
  id = systemModuleItems().assignPatchSourceIds(id);
  id = channelItems().assignPatchSourceIds(id);
  return busItems().assignPatchSourceIds(id);
}

void ProcessorImpl::updateCoreValues() {
  channelItems().updateCoreValues();
  ioInterfaceItems().updateCoreValues();
  systemModuleItems().updateCoreValues();
  functionItems().updateCoreValues();
  busItems().updateCoreValues();
  effectItems().updateCoreValues();
  inputFieldItems().updateCoreValues();
}

std::int32_t ProcessorsImpl::allocateParameterWords(std::int32_t word, std::int32_t taskBase, zelk::Plugins& host) {
  for (std::size_t i = 0; i < count(); ++i) word = item(i).allocateParameterWords(word, i < 6 ? taskBase : taskBase + 1, host);
  return word;
}

std::int32_t ProcessorsImpl::assignPatchSourceIds(std::int32_t id) {
  return assignProcessorIds(id, count(), context().usbModel(),
                            [this](std::size_t i, std::int32_t first) { return item(i).assignPatchSourceIds(first); });
}

void ProcessorsImpl::updateCoreValues() {
  for (std::size_t i = 0; i < count(); ++i) item(i).updateCoreValues();
}

// ---- boards ---------------------------------------------------------------

BoardImpl::BoardImpl(const std::string& name, CoreContext& context) : TreeItemImpl(name) { shareContext(*this, context); }

std::int32_t BoardImpl::allocateParameterWords(std::int32_t word, std::int32_t taskBase, zelk::Plugins& host) {
  return child<0>().allocateParameterWords(word, taskBase, host);
}

std::int32_t BoardImpl::assignPatchSourceIds(std::int32_t id) { return child<0>().assignPatchSourceIds(id); }

void BoardImpl::updateCoreValues() { child<0>().updateCoreValues(); }

std::int32_t BoardsImpl::allocateParameterWords(std::int32_t word, zelk::Plugins& host) {
  std::int32_t taskBase = 0;
  for (std::size_t i = 0; i < count(); ++i) {
    BoardImpl& board = item(i);
    word = board.allocateParameterWords(word, taskBase, host);
    taskBase += board.getAttributes().find("TaskCount").getValueAsLong();
  }
  return word;
}

std::int32_t BoardsImpl::assignPatchSourceIds(std::int32_t id) {
  for (std::size_t i = 0; i < count(); ++i) id = item(i).assignPatchSourceIds(id);
  return id;
}

void BoardsImpl::updateCoreValues() {
  for (std::size_t i = 0; i < count(); ++i) item(i).updateCoreValues();
}

// ---- the root -------------------------------------------------------------

CoreImpl::CoreImpl() : TreeItemImpl("Core") { shareContext(*this, coreContext); }

CoreImpl::~CoreImpl() {
  if (meterValue_ != nullptr) meterValue_->removeEventSink(this);
  // No delivery may reach a meter of this tree once it goes.
  coreContext.meters.clear();
}

std::int32_t CoreImpl::initialise(zelk::Plugins& host) {
  if (initialised_) throw std::logic_error("the core tree is initialised already");
  const std::int32_t words = child<0>().allocateParameterWords(0, host);
  coreContext.modelName = plat::narrowLow8(host.getSystemInformation().productName);
  child<0>().assignPatchSourceIds(coreContext.usbModel() ? 0 : 128);
  if (meterValue_ == nullptr) {
    meterValue_ = &meterStatus_.getAttributes().add("MeterValue", zelk::LongArray());
    meterValue_->addEventSink(this);
  }
  updateCoreValues();
  initialised_ = true;
  return words;
}

void CoreImpl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  if (&attribute != meterValue_) return;
  const zelk::LongArray frame = attribute.getValueAsLongArray();
  deliverMeterFrame(coreContext.meters, frame, coreContext.usbModel());
}

}  // namespace core
