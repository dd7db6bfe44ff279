#pragma once

// The errors of the XML service. Each is caught by its own type; all of them
// are zelk::Exceptions with a call-stack description. Failures of the DOM
// layer that the service does not name (a bad XPath expression, a bad element
// name) arrive as plat::XmlError instead, which is not a zelk::Exception.

#include "platform/api.h"
#include "zelk/Exception.h"

namespace xml {

// findNode without a match; Attributes::find of a name the node does not carry.
class ZELK_EXPORT NotFoundException : public zelk::Exception {};
// Document::load of a file that is missing or does not parse.
class ZELK_EXPORT OpenFailedException : public zelk::Exception {};
// Document::save that could not transform or write the file.
class ZELK_EXPORT SaveFailedException : public zelk::Exception {};
// A value conversion of a node or attribute whose text is no such value.
class ZELK_EXPORT BadTypeException : public zelk::Exception {};
// Nodes::getAt outside 0 to count - 1; empty message.
class ZELK_EXPORT OutOfRangeException : public zelk::Exception {};

}  // namespace xml
