#pragma once

// Reading events.xml: the standard, data and timer events the system needs,
// created in that order of kinds, each kind in document order.

#include <string>

namespace xml {
class Xml;
}

class EventsImpl;

// Reads MainDirectory\system\events\events.xml and creates its events, then
// binds the one-shot timers to "OneTimeTimerEvents". False when the service
// is missing, the file cannot be read or an element lacks Name or Time
// (events created before stay); the last two are reported on standard error
// with the file's path, and for a file that does not parse, the line. A Time that is no number leaves as
// xml::BadTypeException, and a missing "OneTimeTimerEvents" as
// zelk::NotFoundException.
bool loadEventsConfiguration(xml::Xml* service, const std::wstring& mainDirectory, EventsImpl& root);
