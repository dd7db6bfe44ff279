#pragma once

// The errors of the snapshot files. ReadException and WriteException carry
// the text that the engine puts into its log record after "Reason: "; they
// stay inside the plug-in. InvalidException and OverrunException belong to
// the framework's family: a recall that meets a bad record lets them reach
// whoever asked for it, with the call stack where the record was found.

#include <string>

#include "platform/api.h"
#include "zelk/Exception.h"
#include "zelk/ExceptionImpl.h"

namespace snapshots {

// The plug-in's own plain exception: a message and nothing else.
class SnapshotsException {
 public:
  explicit SnapshotsException(std::wstring message) : message_(std::move(message)) {}
  const std::wstring& getMessage() const { return message_; }

 private:
  std::wstring message_;
};

// A snapshot file could not be opened or read, or is no snapshot file.
class ReadException : public SnapshotsException {
 public:
  using SnapshotsException::SnapshotsException;
};

// A snapshot file could not be opened or written.
class WriteException : public SnapshotsException {
 public:
  using SnapshotsException::SnapshotsException;
};

// A level cache was asked for a snapshot it does not hold (an empty message).
class NotFoundInCache : public SnapshotsException {
 public:
  NotFoundInCache() : SnapshotsException(std::wstring()) {}
};

// A record whose length or value does not fit its own layout
// ("Invalid Snapshot Data").
class ZELK_EXPORT InvalidException : public zelk::Exception {};

// A record that runs past the end of the payload ("Snapshot Overrun").
class ZELK_EXPORT OverrunException : public zelk::Exception {};

class ZELK_EXPORT InvalidExceptionImpl : public ExceptionImpl<InvalidException> {
 public:
  InvalidExceptionImpl() : ExceptionImpl(L"Invalid Snapshot Data") {}
};

class ZELK_EXPORT OverrunExceptionImpl : public ExceptionImpl<OverrunException> {
 public:
  OverrunExceptionImpl() : ExceptionImpl(L"Snapshot Overrun") {}
};

}  // namespace snapshots
