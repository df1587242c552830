/*
 * Transforms an 8x8 block in place by running one eight-point butterfly over the columns, then
 * over the rows, with five floating-point multiplications a line.
 */
#include "glyphon/jpeg/Dct.h"

namespace glyphon {
namespace {

inline void pass(float* d, int step) {
    for (int i = 0; i < 8; ++i) {
        // Lines start 8 apart when the step is 1 (rows), 1 apart when it is 8 (columns).
        float* p = d + i * (step == 1 ? 8 : 1);
        float* q0 = p;
        float* q1 = p + step;
        float* q2 = p + 2 * step;
        float* q3 = p + 3 * step;
        float* q4 = p + 4 * step;
        float* q5 = p + 5 * step;
        float* q6 = p + 6 * step;
        float* q7 = p + 7 * step;
        // All eight inputs are read before any output is stored, so the line can be overwritten.
        const float tmp0 = *q0 + *q7, tmp7 = *q0 - *q7;
        const float tmp1 = *q1 + *q6, tmp6 = *q1 - *q6;
        const float tmp2 = *q2 + *q5, tmp5 = *q2 - *q5;
        const float tmp3 = *q3 + *q4, tmp4 = *q3 - *q4;

        float tmp10 = tmp0 + tmp3, tmp13 = tmp0 - tmp3;
        float tmp11 = tmp1 + tmp2, tmp12 = tmp1 - tmp2;
        *q0 = tmp10 + tmp11;
        *q4 = tmp10 - tmp11;
        const float z1 = (tmp12 + tmp13) * 0.707106781186548f;
        *q2 = tmp13 + z1;
        *q6 = tmp13 - z1;

        tmp10 = tmp4 + tmp5;
        tmp11 = tmp5 + tmp6;
        tmp12 = tmp6 + tmp7;
        // z5 is shared by z2 and z4, which saves a multiplication.
        const float z5 = (tmp10 - tmp12) * 0.382683432365091f;
        const float z2 = 0.541196100146196f * tmp10 + z5;
        const float z4 = 1.30656296487638f * tmp12 + z5;
        const float z3 = tmp11 * 0.707106781186548f;
        const float z11 = tmp7 + z3, z13 = tmp7 - z3;
        *q5 = z13 + z2;
        *q3 = z13 - z2;
        *q1 = z11 + z4;
        *q7 = z11 - z4;
    }
}

} // namespace

void forwardDctFloat(float* block) {
    pass(block, 8); // columns: elements 8 apart
    // Eight equal values x give 8x per pass, so a flat block ends with 64x in block[0].
    pass(block, 1); // rows
}

} // namespace glyphon
