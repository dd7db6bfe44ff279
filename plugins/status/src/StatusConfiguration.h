#pragma once

// Builds the status tree from the configuration document: Status/Categories/
// Category {Name, Parameters/Parameter {Name, Attributes/Attribute {Name,
// Type, InitialValue or InitialValues/InitialValue...}}}, every step limited
// by the document's product filter.

#include <stdexcept>
#include <string>

#include "status/Status.h"
#include "xml/Document.h"

// Configuration the tree must not be built from: a type word outside the nine,
// or a name that appears twice at one level (a lookup would only ever find
// the first, so the second would silently never be used).
class StatusConfigurationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Adds the configured categories to the tree in file order. A missing
// "Status" or "Categories" throws xml::NotFoundException; every fault below
// them (a missing element, a value that is not of its type, the faults above)
// throws StatusConfigurationError naming the category, parameter and
// attribute. What was added before a failure stays.
void readStatusConfiguration(const xml::Document& document, status::Categories& categories);
