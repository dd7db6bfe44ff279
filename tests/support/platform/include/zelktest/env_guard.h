#pragma once

// Sets or unsets an environment variable and puts the old value back at the
// end of the scope.

#include <stdlib.h>

#include <optional>
#include <string>

namespace zelktest {

class EnvGuard {
 public:
  // No value unsets the variable.
  EnvGuard(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = ::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  EnvGuard(const char* name, const char* value)
      : EnvGuard(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt) {}
  EnvGuard(const EnvGuard&) = delete;
  EnvGuard& operator=(const EnvGuard&) = delete;
  ~EnvGuard() {
    if (old_) {
      ::setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace zelktest
