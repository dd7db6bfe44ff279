// Where the plug-in finds the message log: the plug-in "MessageLog" through
// the host, by its interface only. Both of the service's threads post to it;
// the worker has ended before this plug-in stops, and this plug-in stops
// before the message log.

#include "ZelkFilesImpl.h"
#include "messagelog/MessagePoster.h"

ZelkFilesImpl::PosterProvider ZelkFilesImpl::defaultPosterProvider() { return messagelog::posterFor; }
