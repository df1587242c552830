#pragma once

namespace glyphon {

// The floating-point AAN forward DCT, in place on an 8x8 block in natural
// order: columns first, then rows. Outputs are scaled by 8 aan(r) aan(c).
void forwardDctFloat(float* block);

} // namespace glyphon
