/*
 * Splits a backslash path into elements, takes a condition off the last one and steps through the
 * elements with a cursor. Condition then tests values against that condition: its holds overloads
 * fetch text and operator through read and compare as text, double or long. Reading past the last
 * element gives an empty string.
 */
#include "zelk/NumberText.h"
#include "zelk/SearchImpl.h"

#include "platform/text.h"

SearchPathImpl::SearchPathImpl(const std::string& path) {
  // Delimited fields: a backslash at the very end adds no element, one at the
  // start or two in a row give an empty element.
  std::size_t start = 0;
  while (start < path.size()) {
    const std::size_t end = path.find('\\', start);
    if (end == std::string::npos) {
      elements_.push_back(path.substr(start));
      break;
    }
    elements_.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  if (!elements_.empty()) {
    std::string& last = elements_.back();
    // Only the last element is searched: "Mixer\Gain=3" gives the elements "Mixer" and "Gain", the
    // operator '=' and the value "3". The value is taken before resize cuts it off.
    const std::size_t op = last.find_first_of("=<>");
    if (op != std::string::npos) {
      conditionOperator_ = last[op];
      conditionValue_ = plat::widenBytes(std::string_view(last).substr(op + 1));
      last.resize(op);
    }
  }
}

std::string SearchPathImpl::next() {
  advance();
  return current();
}

std::string SearchPathImpl::current() const { return cursor_ < elements_.size() ? elements_[cursor_] : std::string(); }

void SearchPathImpl::advance() {
  if (cursor_ < elements_.size()) {
    ++cursor_;
  }
}

// Adding to the cursor avoids size() - 1, which would wrap for an empty path; without elements
// this is true.
bool SearchPathImpl::isLast() const { return cursor_ + 1 >= elements_.size(); }

std::string SearchPathImpl::peekNext() const {
  return cursor_ + 1 < elements_.size() ? elements_[cursor_ + 1] : std::string();
}

std::string SearchPathImpl::getConditionOperator() const {
  return conditionOperator_ == 0 ? std::string() : std::string(1, conditionOperator_);
}

void SearchPathImpl::popPosition() {
  if (!savedPositions_.empty()) {
    cursor_ = savedPositions_.back();
    savedPositions_.pop_back();
  }
}

namespace zelk::detail {

// Later calls return at once, so a Condition keeps what it read from the first search path, even
// if it is given another.
void Condition::read(const zelk::SearchSpecification& searchPath) const {
  if (read_) {
    return;
  }
  value_ = searchPath.getConditionValue();
  operator_ = searchPath.getConditionOperator();
  asLong_ = readLeadingLong(value_).value_or(0);
  asDouble_ = readLeadingDouble(value_).value_or(0.0);
  read_ = true;
}

bool Condition::holds(const zelk::SearchSpecification& searchPath, const std::wstring& value) const {
  read(searchPath);
  // Without a condition value every value passes, whatever the operator.
  return value_.empty() || comparisonFor<std::wstring>(operator_).compare(value, value_);
}

bool Condition::holds(const zelk::SearchSpecification& searchPath, double value) const {
  read(searchPath);
  return value_.empty() || comparisonFor<double>(operator_).compare(value, asDouble_);
}

bool Condition::holds(const zelk::SearchSpecification& searchPath, std::int32_t value) const {
  read(searchPath);
  return value_.empty() || comparisonFor<std::int32_t>(operator_).compare(value, asLong_);
}

}  // namespace zelk::detail
