// GetSystemMetrics: the primary monitor and the whole desktop the display shows, the classic frame and icon sizes.
#include "platform/display/display.h"
#include "platform/gdi32/gdi_internal.h"
#include "platform/win32.h"

int WINAPI GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN: layer::DisplayOpen(); return layer::DisplaySize().cx;
    case SM_CYSCREEN: layer::DisplayOpen(); return layer::DisplaySize().cy;
    case SM_XVIRTUALSCREEN: layer::DisplayOpen(); return layer::VirtualScreen().left;
    case SM_YVIRTUALSCREEN: layer::DisplayOpen(); return layer::VirtualScreen().top;
    case SM_CXVIRTUALSCREEN: layer::DisplayOpen(); return layer::VirtualScreen().right - layer::VirtualScreen().left;
    case SM_CYVIRTUALSCREEN: layer::DisplayOpen(); return layer::VirtualScreen().bottom - layer::VirtualScreen().top;
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXICON:
    case SM_CYICON: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    default: return 0;
    }
}
