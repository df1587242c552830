// The kernels built for the "generic" instruction set (the flags are in CMakeLists.txt).
#define KERNELS_NAME kGeneric
#define KERNELS_LABEL "generic"
#include "glyphon/jpeg/KernelsImpl.h"
