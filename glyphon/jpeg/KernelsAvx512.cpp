// The kernels built for the "avx512" instruction set (the flags are in CMakeLists.txt).
#define KERNELS_NAME kAvx512
#define KERNELS_LABEL "avx512"
#include "glyphon/jpeg/KernelsImpl.h"
