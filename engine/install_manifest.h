// The built-in table of what the installer places, in placing order.
#pragma once

#include "state/manifest_entry.h"

extern const ManifestEntry InstallManifest[MANIFEST_ROWS];
