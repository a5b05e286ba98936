#include "platform/user32/window_presentation.h"

#include "platform/display/display_backend.h"

namespace layer {

// Asked of the display each time, as a test may close it and open another kind.
WindowPresentation& CurrentPresentation() {
    SurfaceBackend* surfaces = DisplaySurfaces();
    return surfaces ? DesktopSurfacesPresentation(*surfaces) : ComposedScreenPresentation();
}

}  // namespace layer
