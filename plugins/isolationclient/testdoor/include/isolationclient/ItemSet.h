#pragma once

// A small set of handler pointers in insertion order: the fully, partly and
// invalidly isolated children a collection counts. The sets hold a few dozen
// children at most, so a vector is the fastest set.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace isolationclient {

template <class T>
class ItemSet {
 public:
  bool contains(const T* item) const { return std::find(items_.begin(), items_.end(), item) != items_.end(); }
  void insert(T* item) {
    if (!contains(item)) items_.push_back(item);
  }
  // True when the item was there.
  bool erase(const T* item) {
    auto at = std::find(items_.begin(), items_.end(), item);
    if (at == items_.end()) return false;
    items_.erase(at);
    return true;
  }
  bool empty() const { return items_.empty(); }
  std::size_t size() const { return items_.size(); }
  T* front() const { return items_.front(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<T*> items_;
};

}  // namespace isolationclient
