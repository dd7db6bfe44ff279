/*
 * A log message fired off the main thread takes the same queue as fireAsync; on the main thread it
 * goes straight to deliver.
 */
#include "DataEventImpl.h"

DataEventImpl::DataEventImpl(const std::string& name) : GenericItemImpl(name) {}

DataEventImpl::~DataEventImpl() { zelk::RetireAsyncTarget(static_cast<const events::DataEvent*>(this)); }

void DataEventImpl::fire(const events::LogmessageData& data) {
  if (!subscribers_.any()) {
    return;
  }
  if (!zelk::VerifyMainThread()) {
    queue(data);
    return;
  }
  deliver(data);
}
