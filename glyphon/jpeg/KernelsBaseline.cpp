// The kernels built for the "baseline" instruction set (the flags are in CMakeLists.txt).
#define KERNELS_NAME kBaseline
#define KERNELS_LABEL "baseline"
#include "glyphon/jpeg/KernelsImpl.h"
