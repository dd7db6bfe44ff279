#pragma once

// Search implementations. SearchPathImpl parses a path; the four search
// classes either follow their own path or, as sub-searches of a walk, follow
// another search and share its cursor, condition and saved positions.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "zelk/Search.h"

class SearchPathImpl : public zelk::SearchSpecification {
 public:
  explicit SearchPathImpl(const std::string& path);

  std::string next() override;
  std::string current() const override;
  void advance() override;
  bool isLast() const override;
  std::string peekNext() const override;
  std::vector<std::string> getNames() const override { return names_; }
  void endNames() override {}
  bool hasCondition() const override { return conditionOperator_ != 0; }
  std::wstring getConditionValue() const override { return conditionValue_; }
  std::string getConditionOperator() const override;
  void pushPosition() override { savedPositions_.push_back(cursor_); }
  void popPosition() override;

 private:
  std::vector<std::string> elements_;
  std::vector<std::string> names_;
  std::wstring conditionValue_;
  char conditionOperator_ = 0;
  std::size_t cursor_ = 0;
  std::vector<std::size_t> savedPositions_;  // a stack; a vector allocates nothing until used
};

// Comparison of an attribute's value with a condition value.
template <class T>
class ComparisonFunction {
 public:
  virtual bool compare(const T& attributeValue, const T& conditionValue) const = 0;

 protected:
  ~ComparisonFunction() = default;
};

// One shared instance per operator and type, created on first use.
template <class T, class Operator>
class OperatorComparison final : public ComparisonFunction<T> {
 public:
  bool compare(const T& a, const T& b) const override { return Operator()(a, b); }
  static const OperatorComparison& instance() {
    static const OperatorComparison shared;
    return shared;
  }
};

template <class T>
using EqualComparison = OperatorComparison<T, std::equal_to<T>>;
template <class T>
using LessComparison = OperatorComparison<T, std::less<T>>;
template <class T>
using GreaterComparison = OperatorComparison<T, std::greater<T>>;

namespace zelk::detail {

// The comparison the operator names; any other text compares for equality.
template <class T>
const ComparisonFunction<T>& comparisonFor(const std::string& op) {
  if (op == "<") {
    return LessComparison<T>::instance();
  }
  if (op == ">") {
    return GreaterComparison<T>::instance();
  }
  return EqualComparison<T>::instance();
}

// The condition of a search, read from its search path once and kept with
// its value already read as a long and as a double (0 when it is no number).
class Condition {
 public:
  bool holds(const zelk::SearchSpecification& searchPath, const std::wstring& value) const;
  bool holds(const zelk::SearchSpecification& searchPath, double value) const;
  bool holds(const zelk::SearchSpecification& searchPath, std::int32_t value) const;

 private:
  void read(const zelk::SearchSpecification& searchPath) const;

  mutable bool read_ = false;
  mutable std::wstring value_;
  mutable std::string operator_;
  mutable std::int32_t asLong_ = 0;
  mutable double asDouble_ = 0.0;
};

// Forwards every search-path operation to the followed search path: its
// own path, or the search it was built to follow.
template <class Interface>
class FollowingSpecification : public Interface {
 public:
  explicit FollowingSpecification(const std::string& path) : path_(path), followed_(&path_) {}
  explicit FollowingSpecification(zelk::SearchSpecification& other) : path_(std::string()), followed_(&other) {}
  FollowingSpecification(const FollowingSpecification&) = delete;
  FollowingSpecification& operator=(const FollowingSpecification&) = delete;

  std::string next() override { return followed_->next(); }
  std::string current() const override { return followed_->current(); }
  void advance() override { followed_->advance(); }
  bool isLast() const override { return followed_->isLast(); }
  std::string peekNext() const override { return followed_->peekNext(); }
  std::vector<std::string> getNames() const override { return followed_->getNames(); }
  void endNames() override { followed_->endNames(); }
  bool hasCondition() const override { return followed_->hasCondition(); }
  std::wstring getConditionValue() const override { return followed_->getConditionValue(); }
  std::string getConditionOperator() const override { return followed_->getConditionOperator(); }
  void pushPosition() override { followed_->pushPosition(); }
  void popPosition() override { followed_->popPosition(); }

 protected:
  zelk::SearchSpecification& followed() const { return *followed_; }

 private:
  SearchPathImpl path_;
  zelk::SearchSpecification* followed_;
};

// The attribute searches of both constness, with the hooks a subclass may use.
template <class Interface, class Pointer>
class AttributeSearchBase : public FollowingSpecification<Interface> {
 public:
  using FollowingSpecification<Interface>::FollowingSpecification;

  void addResult(Pointer attribute) override {
    onResultAdded(attribute);
    results_.push_back(attribute);
  }
  std::vector<Pointer> getResults() const override { return results_; }
  bool matches(const std::wstring& value) const override { return condition_.holds(this->followed(), value); }
  bool matches(double value) const override { return condition_.holds(this->followed(), value); }
  bool matches(std::int32_t value) const override { return condition_.holds(this->followed(), value); }
  void enterLevel(const std::string& levelName) override {
    this->followed().pushPosition();
    onLevelEntered(levelName);
  }
  void popPosition() override {
    FollowingSpecification<Interface>::popPosition();
    onLevelLeft();
  }

  virtual void onResultAdded(const zelk::Attribute*) {}
  virtual void onResultAdded(zelk::Attribute*) {}
  virtual void onLevelEntered(const std::string&) {}
  virtual void onLevelLeft() {}

  bool hasResults() const { return !results_.empty(); }

 private:
  std::vector<Pointer> results_;
  Condition condition_;
};

template <class Interface, class Pointer>
class ItemSearchBase : public FollowingSpecification<Interface> {
 public:
  using FollowingSpecification<Interface>::FollowingSpecification;

  void addItem(Pointer item) override {
    items_.push_back(item);
    onItemAdded(item);
  }
  std::vector<Pointer> getItems() const override { return items_; }
  void enterLevel(const std::string&) override { this->followed().pushPosition(); }

  virtual void onItemAdded(Pointer) {}

 private:
  std::vector<Pointer> items_;
};

}  // namespace zelk::detail

class SearchImpl : public zelk::detail::AttributeSearchBase<zelk::Search, zelk::Attribute*> {
 public:
  using AttributeSearchBase::AttributeSearchBase;
};

class ConstSearchImpl : public zelk::detail::AttributeSearchBase<zelk::ConstSearch, const zelk::Attribute*> {
 public:
  using AttributeSearchBase::AttributeSearchBase;
};

template <class T>
class ItemSearchImpl : public zelk::detail::ItemSearchBase<zelk::ItemSearch<T>, T*> {
 public:
  using zelk::detail::ItemSearchBase<zelk::ItemSearch<T>, T*>::ItemSearchBase;
};

template <class T>
class ConstItemSearchImpl : public zelk::detail::ItemSearchBase<zelk::ConstItemSearch<T>, const T*> {
 public:
  using zelk::detail::ItemSearchBase<zelk::ConstItemSearch<T>, const T*>::ItemSearchBase;
};

// Enters a level for its scope and leaves it at the end, also when an
// exception passes, so the cursor and the saved positions come back as they were.
class SearchLevelGuard {
 public:
  template <class S>
  SearchLevelGuard(S& search, const std::string& levelName) : search_(search) {
    search.enterLevel(levelName);
  }
  ~SearchLevelGuard() { search_.popPosition(); }
  SearchLevelGuard(const SearchLevelGuard&) = delete;
  SearchLevelGuard& operator=(const SearchLevelGuard&) = delete;

 private:
  zelk::SearchSpecification& search_;
};
