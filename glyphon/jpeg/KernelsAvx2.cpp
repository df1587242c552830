// The kernels built for the "avx2" instruction set (the flags are in CMakeLists.txt).
#define KERNELS_NAME kAvx2
#define KERNELS_LABEL "avx2"
#include "glyphon/jpeg/KernelsImpl.h"
