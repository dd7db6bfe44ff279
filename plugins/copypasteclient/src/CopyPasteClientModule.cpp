// The export of the module "CopyPasteClient": the plug-in object, its
// client beginning in Empty.

#include "copypasteclient/ZelkCopyPasteClientImpl.h"

ZELK_EXPORT_PLUGIN(copypasteclient::ZelkCopyPasteClientImpl)
