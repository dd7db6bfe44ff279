/*
 * Lays out the core tree and passes meter frames on to it. initialise walks down from the boards
 * through their processors to the items, first with a running word number and then with a running
 * patch source id; each call returns the next free number, which the following item starts from. A
 * third pass updates the core values. The shared CoreContext carries the layout being recorded,
 * and the tables cached for it, only while the words are laid out. After that, meter frames arrive
 * through attributeChanged and go to the meter registry.
 */
#include "CoreTree.h"

#include <memory>
#include <stdexcept>

#include "Mappings.h"
#include "core/PatchIds.h"
#include "platform/text.h"
#include "xml/Document.h"
#include "xml/ZelkXml.h"
#include "zelk/Exception.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/Plugins.h"

namespace core {

// ---- system modules -------------------------------------------------------

SystemModuleImpl::SystemModuleImpl(const std::string& name, CoreContext& context) : TreeItemImpl(name) {
  shareContext(*this, context);
}

std::int32_t SystemModuleImpl::allocateParameterWords(std::int32_t word, zelk::Plugins& host) {
  // The modules read their tables from the file again, as the mapping's
  // start does, so they see what the Xml service gives for the running model;
  // one layout reads the file once for all of them.
  CoreContext& shared = child<0>().context();
  // Owns the tables when no layout is being recorded, so they go at the end of this call. During a
  // layout they move into the context for the modules that follow; the plain pointer stays valid,
  // since moving a unique_ptr leaves the map itself where it is.
  std::unique_ptr<std::map<std::string, ParameterMapping>> once;
  std::map<std::string, ParameterMapping>* tables = shared.placingSystemModuleTables.get();
  if (tables == nullptr) {
    xml::Xml* service = xml::findXml(host);
    if (service == nullptr) throw NotFoundExceptionImpl("the plug-in Xml is not loaded");
    auto document = service->createDocument();
    document->load(coreToMixerMappingPath(host.getValue(L"MainDirectory")));
    once = std::make_unique<std::map<std::string, ParameterMapping>>(
        readParameterMappings(*document->findNode(L"CoreToMixerMapping")));
    tables = once.get();
    if (shared.placing != nullptr) shared.placingSystemModuleTables = std::move(once);
  }
  // A module that the mapping doesn't list is still laid out, with a null table.
  const auto own = tables->find(getName());
  return child<0>().allocateAndLinkSystemModuleWords(word, own != tables->end() ? &own->second : nullptr);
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
  // Meters are registered under the task and take no words; only the offsets assigned next move
  // the word number on.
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

// Input fields have this pass alone: the processor gives them neither words nor patch source ids.
void InputFieldImpl::updateCoreValues() { child<0>().updateCoreValues(); }

void InputFieldsImpl::updateCoreValues() {
  for (std::size_t i = 0; i < count(); ++i) item(i).updateCoreValues();
}

// ---- effects: see EffectImpl.cpp ------------------------------------------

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
  // The order of these calls fixes the word numbers, as each kind starts at the word the one
  // before it returned. If the interfaces take 10 words from word 0 and the effects 20, the system
  // modules start at word 30. Swapping two calls would move the fields of both kinds.
  word = ioInterfaceItems().allocateParameterWords(word, task, host);
  word = effectItems().allocateParameterWords(word, task, host);
  word = systemModuleItems().allocateParameterWords(word, host);
  word = channelItems().allocateParameterWords(word, task);
  word = functionItems().allocateParameterWords(word);
  return busItems().allocateParameterWords(word);
}

std::int32_t ProcessorImpl::assignPatchSourceIds(std::int32_t id) {
  // The kinds follow the order of the word pass, but the processor's own functions are passed over
  // and use up no ids.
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

namespace {

// The meters the links count for a processor.
std::int32_t processorMeterCount(Processor& processor) {
  // The sum covers the interfaces, the functions of effects and channels, and the processor's own
  // functions. Meters of system modules or buses are not part of it, so a change to what counts
  // here also shifts the meter starts recorded for later processors.
  std::size_t meters = 0;
  auto addFunctions = [&meters](Functions& functions) {
    for (std::size_t f = 0; f < functions.getCount(); ++f)
      meters += functions.getAt(f).meterParameters().getCount();
  };
  IOInterfaces& io = processor.ioInterfaces();
  for (std::size_t i = 0; i < io.getCount(); ++i)
    meters += io.getAt(i).meterParameters().getCount();
  Effects& effects = processor.effects();
  for (std::size_t i = 0; i < effects.getCount(); ++i)
    addFunctions(effects.getAt(i).functions());
  Channels& channels = processor.channels();
  for (std::size_t i = 0; i < channels.getCount(); ++i)
    addFunctions(channels.getAt(i).functions());
  addFunctions(processor.functions());
  return static_cast<std::int32_t>(meters);
}

}  // namespace

std::int32_t ProcessorsImpl::allocateParameterWords(std::int32_t word, std::int32_t taskBase, zelk::Plugins& host) {
  CoreContext& shared = context();
  std::int32_t meters = 0;
  for (std::size_t i = 0; i < count(); ++i) {
    const std::int32_t first = word;
    word = item(i).allocateParameterWords(word, processorTask(taskBase, i), host);
    if (shared.placing != nullptr && shared.placingFirstBoard) {
      const std::int32_t own = processorMeterCount(item(i));
      // The span holds a start and a length for the words, then the same for the meters. A
      // processor laid out from word 40 up to a next free word of 65 is recorded as 40 and 25. If
      // the first processor has 8 meters, the second one's meters start at 8.
      shared.placing->firstBoard.push_back(ProcessorSpan{first, word - first, meters, own});
      meters += own;
    }
  }
  return word;
}

std::int32_t ProcessorsImpl::assignPatchSourceIds(std::int32_t id) {
  // The lambda numbers processor i from the id it is handed; choosing that id is left to the
  // helper, which is also told whether the model is a USB one. The other collections simply chain
  // the ids.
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
    // Set before the board is laid out, because the processors read it to decide whether to record
    // their spans.
    context().placingFirstBoard = i == 0;
    word = board.allocateParameterWords(word, taskBase, host);
    // Tasks are numbered on across the boards: with task counts of 4 and 6, the third board starts
    // from task base 10.
    taskBase += board.getAttributes().find("TaskCount").getValueAsLong();
  }
  // With a single board the loop ends with the flag still true, so it is cleared here.
  context().placingFirstBoard = false;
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
  // The pointer is null unless an initialise got as far as adding "MeterValue", so a tree that was
  // never laid out has no sink to remove.
  if (meterValue_ != nullptr) meterValue_->removeEventSink(this);
  // No delivery may reach a meter of this tree once it goes.
  coreContext.meters.clear();
}

std::int32_t CoreImpl::initialise(zelk::Plugins& host) {
  // Only a run that reaches its end sets the flag, so this check doesn't stop another call after a
  // failed one.
  if (initialised_) throw std::logic_error("the core tree is initialised already");
  try {
    // The layout is recorded while the words are laid out, and kept whole
    // only when the initialise succeeds.
    WordLayout layout;
    // The context now points at a local variable. Both ways out of the word pass must set the
    // pointer back to null, or a later place call would write into a layout that no longer exists.
    coreContext.placing = &layout;
    coreContext.channelSources.keep();
    std::int32_t words = 0;
    try {
      words = child<0>().allocateParameterWords(0, host);
    } catch (...) {
      // The same clean-up as on the normal way out: without it the cached module tables and
      // channel sources would outlast the failed layout and be found by the next one.
      coreContext.placing = nullptr;
      coreContext.placingSystemModuleTables.reset();
      coreContext.channelSources.forget();
      throw;
    }
    coreContext.placing = nullptr;
    coreContext.placingSystemModuleTables.reset();
    coreContext.channelSources.forget();
    layout.wordCount = words;
    // The name has to be set before the ids are given out, because usbModel compares it: "Ke1"
    // starts the ids at 0, a model outside the USB list at 128.
    coreContext.modelName = plat::narrowLow8(host.getSystemInformation().productName);
    child<0>().assignPatchSourceIds(coreContext.usbModel() ? 0 : 128);
    // If an earlier run failed after this point, the attribute and its sink are already there and
    // must not be added a second time.
    if (meterValue_ == nullptr) {
      meterValue_ = &meterStatus_.getAttributes().add("MeterValue", zelk::LongArray());
      meterValue_->addEventSink(this);
    }
    updateCoreValues();
    // Comes after the last pass that can fail, so an exception leaves the former layout_ and
    // initialised_ unchanged. The word count was stored in the layout before the move.
    layout_ = std::move(layout);
    initialised_ = true;
    return words;
  } catch (const zelk::Exception& error) {
    // A fault of the configuration or the mappings: the message names the
    // item and what it misses; the caller's start fails with it.
    coreContext.logError(L"the core tree cannot be laid out: " + error.getMessage());
    throw;
  } catch (const std::exception& error) {
    coreContext.logError(L"the core tree cannot be laid out: " + plat::fromUtf8(error.what()));
    throw;
  }
}

void CoreImpl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  // Compares addresses, so a change of another attribute is ignored; before "MeterValue" exists
  // the pointer is null and nothing matches.
  if (&attribute != meterValue_) return;
  const zelk::LongArray frame = attribute.getValueAsLongArray();
  deliverMeterFrame(coreContext.meters, frame, coreContext.usbModel());
}

}  // namespace core
