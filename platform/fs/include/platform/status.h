#pragma once

// The outcome of a platform call that touches the operating system: success,
// or the errno value that made it fail. The layers above turn a failure into
// their own exceptions and messages; this layer never throws for them.

#include <optional>
#include <string>
#include <utility>

#include "platform/api.h"

namespace plat {

class [[nodiscard]] Status {
 public:
  Status() = default;
  // An error of 0 would read as success; it is taken as EIO so a failure is
  // never reported as success by accident.
  ZELK_EXPORT static Status failure(int error);
  // The current errno as a failure.
  ZELK_EXPORT static Status fromErrno();

  bool ok() const { return error_ == 0; }
  explicit operator bool() const { return ok(); }
  int error() const { return error_; }
  // The system's text for the error ("No such file or directory"); empty on success.
  ZELK_EXPORT std::wstring message() const;

 private:
  int error_ = 0;
};

// A value or the failure that stopped it from being produced.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT: implicit by design
  Result(Status failure) : status_(failure.ok() ? Status::failure(0) : failure) {}  // NOLINT

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  int error() const { return status_.error(); }
  Status status() const { return status_; }

  // Reading the value of a failed result is a programming error.
  const T& value() const& { return value_.value(); }
  T& value() & { return value_.value(); }
  T&& value() && { return std::move(value_).value(); }
  const T& operator*() const& { return value(); }
  T& operator*() & { return value(); }
  const T* operator->() const { return &value(); }
  T valueOr(T fallback) const { return value_ ? *value_ : std::move(fallback); }

 private:
  std::optional<T> value_;
  Status status_;
};

}  // namespace plat
