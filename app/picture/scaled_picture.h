#pragma once
// A picture at another display scale. Each source pixel becomes the block between its two edges
// scaled as the forms' edges are (app/runtime/scaling.h), so that a part of the picture that lies
// exactly behind a control at 100 % still does at every scale, and the shape made from the
// scaled picture matches it pixel for pixel.

#include "app/picture/gif_decoder.h"

namespace picture {

// `bitmap` at `dpi` (96 gives an equal copy).
Bitmap scale_to_dpi(const Bitmap& bitmap, int dpi);

}  // namespace picture
