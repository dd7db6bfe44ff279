// Where the plug-in finds the XML service and the message log: the plug-ins
// "Xml" and "MessageLog" through the host, by their interfaces only.

#include "ZelkTablesImpl.h"
#include "messagelog/MessagePoster.h"
#include "xml/ZelkXml.h"

ZelkTablesImpl::XmlProvider ZelkTablesImpl::defaultXmlProvider() { return xml::findXml; }

ZelkTablesImpl::PosterProvider ZelkTablesImpl::defaultPosterProvider() { return messagelog::posterFor; }
