#pragma once

// One property value on its way from the GUI to a control's attribute
// switch: which of the nine forms of the control contract it arrived in and
// where it lies (the caller's object: a ControlValue lives only as long as
// the SetAttribute call that made it).
//
// A control's switch takes each id's value with store(member): the member's
// type is the id's entry in the control's id table (std::int32_t, double,
// std::wstring, or a vector or list of one of these). store answers false and
// leaves the member as it was when the value is of another type; a vector and
// a list of one element type count as one type, read through one view
// (sequence<T>()), so a vector member takes a list and a list member a
// vector.
//
//   bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
//     switch (id) {
//       case 1: return value.store(_active);   // std::int32_t
//       case 2: return value.store(_names);    // std::vector<std::wstring>
//       default: return false;
//     }
//   }

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <list>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/api.h"

namespace zelk {

// The form a value arrived in.
enum class ControlValueForm : std::uint8_t {
  Long,
  Double,
  String,
  LongVector,
  DoubleVector,
  StringVector,
  LongList,
  DoubleList,
  StringList,
};

// The elements of a vector or of a list of T, in order, without a copy.
template <class T>
class ControlSequence {
 public:
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;

    iterator() = default;
    reference operator*() const { return inList_ ? *node_ : *element_; }
    pointer operator->() const { return &**this; }
    iterator& operator++() {
      if (inList_) {
        ++node_;
      } else {
        ++element_;
      }
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const iterator& a, const iterator& b) {
      return a.inList_ ? a.node_ == b.node_ : a.element_ == b.element_;
    }

   private:
    friend class ControlSequence;
    explicit iterator(const T* element) : element_(element) {}
    explicit iterator(typename std::list<T>::const_iterator node) : node_(node), inList_(true) {}
    const T* element_ = nullptr;
    typename std::list<T>::const_iterator node_{};
    bool inList_ = false;
  };

  ControlSequence() = default;
  explicit ControlSequence(const std::vector<T>& elements) : vector_(&elements) {}
  explicit ControlSequence(const std::list<T>& elements) : list_(&elements) {}

  std::size_t size() const { return vector_ != nullptr ? vector_->size() : list_ != nullptr ? list_->size() : 0; }
  bool empty() const { return size() == 0; }
  iterator begin() const {
    if (list_ != nullptr) return iterator(list_->begin());
    return iterator(vector_ != nullptr ? vector_->data() : nullptr);
  }
  iterator end() const {
    if (list_ != nullptr) return iterator(list_->end());
    return iterator(vector_ != nullptr ? vector_->data() + vector_->size() : nullptr);
  }

 private:
  const std::vector<T>* vector_ = nullptr;
  const std::list<T>* list_ = nullptr;
};

class ControlValue {
 public:
  explicit ControlValue(const std::int32_t& value) : form_(ControlValueForm::Long), value_(&value) {}
  explicit ControlValue(const double& value) : form_(ControlValueForm::Double), value_(&value) {}
  explicit ControlValue(const std::wstring& value) : form_(ControlValueForm::String), value_(&value) {}
  explicit ControlValue(const std::vector<std::int32_t>& value) : form_(ControlValueForm::LongVector), value_(&value) {}
  explicit ControlValue(const std::vector<double>& value) : form_(ControlValueForm::DoubleVector), value_(&value) {}
  explicit ControlValue(const std::vector<std::wstring>& value)
      : form_(ControlValueForm::StringVector), value_(&value) {}
  explicit ControlValue(const std::list<std::int32_t>& value) : form_(ControlValueForm::LongList), value_(&value) {}
  explicit ControlValue(const std::list<double>& value) : form_(ControlValueForm::DoubleList), value_(&value) {}
  explicit ControlValue(const std::list<std::wstring>& value) : form_(ControlValueForm::StringList), value_(&value) {}
  // A value lives in the caller's object: never one made from a temporary.
  template <class T>
  explicit ControlValue(const T&&) = delete;

  ControlValueForm form() const { return form_; }

  // The single value of the type; null for every other form.
  template <class T>
  const T* get() const {
    return form_ == formOf<T>() ? static_cast<const T*>(value_) : nullptr;
  }
  // The elements of a vector or a list of T; empty for every other form
  // (which sequenceOf<T>() tells apart from an empty sequence).
  template <class T>
  ControlSequence<T> sequence() const {
    if (form_ == vectorFormOf<T>()) return ControlSequence<T>(*static_cast<const std::vector<T>*>(value_));
    if (form_ == listFormOf<T>()) return ControlSequence<T>(*static_cast<const std::list<T>*>(value_));
    return {};
  }
  template <class T>
  bool isSequenceOf() const {
    return form_ == vectorFormOf<T>() || form_ == listFormOf<T>();
  }

  // Copies the value into the member when it is of the member's type (a
  // single value, or a vector or list of its element type); false, and the
  // member unchanged, for a value of another type.
  template <class T>
  bool store(T& member) const {
    if (const T* single = get<T>()) {
      member = *single;
      return true;
    }
    return false;
  }
  template <class T>
  bool store(std::vector<T>& member) const {
    if (!isSequenceOf<T>()) return false;
    const ControlSequence<T> elements = sequence<T>();
    member.assign(elements.begin(), elements.end());
    return true;
  }
  template <class T>
  bool store(std::list<T>& member) const {
    if (!isSequenceOf<T>()) return false;
    const ControlSequence<T> elements = sequence<T>();
    member.assign(elements.begin(), elements.end());
    return true;
  }

 private:
  template <class T>
  static constexpr ControlValueForm formOf() {
    if constexpr (std::is_same_v<T, std::int32_t>)
      return ControlValueForm::Long;
    else if constexpr (std::is_same_v<T, double>)
      return ControlValueForm::Double;
    else {
      static_assert(std::is_same_v<T, std::wstring>, "a control value is a long, a double or a wide string");
      return ControlValueForm::String;
    }
  }
  template <class T>
  static constexpr ControlValueForm vectorFormOf() {
    return ControlValueForm(std::uint8_t(formOf<T>()) + 3);
  }
  template <class T>
  static constexpr ControlValueForm listFormOf() {
    return ControlValueForm(std::uint8_t(formOf<T>()) + 6);
  }

  ControlValueForm form_;
  const void* value_;
};

// One row of a control's id table: the id and the member its value goes to.
struct ControlMember {
  std::int16_t id;
  std::variant<std::int32_t*, double*, std::wstring*, std::vector<std::int32_t>*, std::vector<double>*,
               std::vector<std::wstring>*>
      member;
};

// The attribute switch of a control whose ids each store into one member:
// store() into the member of the id; false for an id the table lacks.
//
//   return zelk::StoreById(id, value, {{1, &_stripNumber}, {2, &_controlType}});
inline bool StoreById(std::int16_t id, const ControlValue& value, std::initializer_list<ControlMember> table) {
  for (const ControlMember& row : table)
    if (row.id == id) return std::visit([&value](auto* member) { return value.store(*member); }, row.member);
  return false;
}

}  // namespace zelk
