#pragma once

#include <string>

#include "xml/Xml.h"

namespace zelk {
class SelfTest;
}

namespace xml {

// The Xml plug-in's built-in test of the XML service, reported to output under
// the name "Xml". It reads "\system\Xml\Test.xml" and "\system\Xml\InvalidTest.xml"
// below the main folder, with documents from the factory. Only the exceptions a
// case expects are caught, around that case's action; any other exception (a
// missing Test.xml, for one) leaves the test at once.
void runSelfTest(zelk::SelfTest& output, Xml& factory, const std::wstring& mainDirectory);

}  // namespace xml
