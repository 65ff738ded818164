#pragma once
// The GL API. The desktop reaches GL 3.3 core and ES 3.0 through libepoxy's loader; the browser's WebGL 2 is
// OpenGL ES 3.0, whose functions the page links directly.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
