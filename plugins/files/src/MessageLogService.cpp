// Where the plug-in finds the message log.

#include "ZelkFilesImpl.h"

ZelkFilesImpl::PosterProvider ZelkFilesImpl::defaultPosterProvider() {
  return [](zelk::Plugins&) { return MessagePoster(); };
}
