#pragma once
// The GL ES 3 entry points: through libepoxy on the desktop, straight from the browser's
// WebGL 2 bindings in the browser build.

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
