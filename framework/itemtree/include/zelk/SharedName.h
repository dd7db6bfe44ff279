#pragma once

// The name of an attribute, shared by every attribute of that name: the
// Gain of one channel and the Gain of the next hold the same text, so an
// attribute carries a pointer instead of a string. The text lives in a table
// of the module as long as an attribute uses it; the empty name is not in it
// and costs no lock, so a stack-held context attribute takes none.
// Attributes are made and destroyed on any thread; the table has its lock.

#include <cstddef>
#include <string>
#include <string_view>

namespace zelk::detail {

class SharedName {
 public:
  explicit SharedName(std::string_view text) : entry_(text.empty() ? nullptr : acquire(text)) {}
  ~SharedName() {
    if (entry_ != nullptr) {
      release(entry_);
    }
  }
  SharedName(const SharedName&) = delete;
  SharedName& operator=(const SharedName&) = delete;

  const std::string& str() const { return entry_ != nullptr ? entry_->text : emptyText(); }

  // How many different names the table holds (for tests).
  static std::size_t tableSize();

  struct Entry {
    std::string text;
    std::size_t users;
  };

 private:
  static const Entry* acquire(std::string_view text);
  static void release(const Entry* entry);
  static const std::string& emptyText();

  const Entry* entry_;
};

}  // namespace zelk::detail
