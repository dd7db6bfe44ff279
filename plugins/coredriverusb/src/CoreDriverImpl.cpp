#include "CoreDriverImpl.h"

#include "core/Core.h"
#include "xml/Xml.h"

namespace coredriverusb {

CoreDriverImpl::CoreDriverImpl(core::Core& core, SpiLinkEnvironment environment, xml::Xml& xml,
                               events::Events* events)
    : env_(std::move(environment)), events_(events) {
  zelk::Attributes& rootAttributes = core.getAttributes();
  threadStatus_ = rootAttributes.lookup("ComThreadStatus");
  if (threadStatus_ == nullptr) threadStatus_ = &rootAttributes.add("ComThreadStatus", std::int32_t{0});
  threadStatus_->setValue(std::int32_t{0});  // a new run starts the parameters again

  env_.settings = settings_.get();
  env_.status = status_.get();
  env_.settings->read(xml, env_.mainDirectory);
  table_ = std::make_unique<coredriver::CoreParameterTable>(core.wordLayout(),
                                                            coredriver::CoreParameterTable::Ranges::record);
  words_ =
      std::make_unique<coredriver::LinkWords>(coredriver::WordImage::inSharedMemory("ZelkStatus", table_->wordCount()));
  env_.words = words_.get();
  env_.dspRanges = table_->dspRanges();
  table_->feed(words_.get());
  sendCoreStatus_ = &env_.lookup("Core", "Parameter Communication", "SendCoreStatus");
  sendQ47mCommand_ = &env_.lookup("Core", "Parameter Communication", "SendQ47mCommand");
}

CoreDriverImpl::~CoreDriverImpl() {
  stop();
  if (threadStatus_ != nullptr) threadStatus_->removeEventSink(this);
  table_.reset();
}

bool CoreDriverImpl::start() {
  links_ = std::make_unique<CoreLinks>(env_, events_);
  links_->start();
  threadStatus_->addEventSink(this);
  started_ = true;
  return true;
}

void CoreDriverImpl::stop() {
  if (!links_) return;
  if (!links_->stop()) {
    // A thread still runs in them: they stay, unowned, rather than being
    // destroyed under it, and so do the image, the settings and the status
    // it reads.
    static_cast<void>(links_.release());
    if (table_) table_->feed(nullptr);
    static_cast<void>(words_.release());
    static_cast<void>(settings_.release());
    static_cast<void>(status_.release());
    return;
  }
  links_.reset();
}

void CoreDriverImpl::prepareHibernate(std::int32_t phase) {
  if (links_) links_->prepareHibernate(phase);
}

void CoreDriverImpl::resume() {
  if (links_) links_->resume();
}

void CoreDriverImpl::releaseSendSwitch() {
  // The I/O cards' command gate opens with the core's: nothing else opens it,
  // and without it no preamplifier or GPO setting would reach the modules.
  for (zelk::Attribute* gate : {sendCoreStatus_, sendQ47mCommand_})
    if (gate != nullptr && gate->getValueAsLong() == -1) gate->setValue(std::int32_t{1});
}

void CoreDriverImpl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  if (&attribute == threadStatus_ && attribute.getType() == zelk::kTypeLong) table_->startAll();
}

}  // namespace coredriverusb
