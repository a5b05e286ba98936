/*
 * Defines the global InstallerState object declared through the included header.
 */
#include "state/installer_state.h"

InstallerState installerState;
