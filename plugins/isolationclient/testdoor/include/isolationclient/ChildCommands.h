/*
 * Supplies the downward half of a collection: a derived class fills the child vector and handles
 * the reports coming back up. No isolation state is kept here, so both queries work out their
 * answer from the children at each call; without children the commands do nothing and both queries
 * return false.
 */
#pragma once

// A collection of one kind of child as an IsolationItem: every command goes
// to each child in order, and it is isolated or selectively isolated when a
// child is.

#include <cstddef>
#include <memory>
#include <vector>

#include "isolationclient/IsolationItem.h"

namespace isolationclient {

// A derived class may replace single members, as Parameters does with isIsolated to discount
// invalid children.
template <class Child>
class ChildCommands : public IsolationItem {
 public:
  void isolate(std::size_t kind) override {
    // The loop walks the vector itself, so no child may cause children to be added or removed
    // meanwhile.
    for (auto& child : children_)
      child->isolate(kind);
  }
  void release(std::size_t kind) override {
    for (auto& child : children_)
      child->release(kind);
  }
  void moveIsolation(std::size_t fromKind, std::size_t toKind) override {
    for (auto& child : children_)
      child->moveIsolation(fromKind, toKind);
  }
  void setEnabled(bool on) override {
    for (auto& child : children_)
      child->setEnabled(on);
  }
  void setGlobalIsolation(bool on) override {
    for (auto& child : children_)
      child->setGlobalIsolation(on);
  }
  void reset() override {
    for (auto& child : children_)
      child->reset();
  }
  void enableAll() override {
    for (auto& child : children_)
      child->enableAll();
  }
  void applyScope(bool on) override {
    for (auto& child : children_)
      child->applyScope(on);
  }
  void applyIsolation() override {
    for (auto& child : children_)
      child->applyIsolation();
  }
  void applyScopeAutoMode(bool on) override {
    for (auto& child : children_)
      child->applyScopeAutoMode(on);
  }
  bool isIsolated() const override {
    // Stops at the first hit: with three children and the second isolated, the third is not asked.
    for (const auto& child : children_) {
      if (child->isIsolated()) return true;
    }
    return false;
  }
  bool hasSelectiveIsolation() const override {
    for (const auto& child : children_) {
      if (child->hasSelectiveIsolation()) return true;
    }
    return false;
  }

  // Callers cannot add or remove children, but can still command them, as the const does not reach
  // through unique_ptr.
  const std::vector<std::unique_ptr<Child>>& children() const { return children_; }

 protected:
  // Destroyed after the derived class's own members, so a child's destructor must not report to
  // sets kept there. Entries must not be null.
  std::vector<std::unique_ptr<Child>> children_;
};

}  // namespace isolationclient
