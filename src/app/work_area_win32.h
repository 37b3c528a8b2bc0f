#pragma once
#include <windows.h>

// Moves a top-level window, at its size, inside the work area of the
// monitor it is on: a dialog placed by its owner, or grown after it was
// placed, otherwise runs off a small screen with its buttons out of reach.
// A window larger than the work area keeps its top-left corner, and so its
// caption, inside it.
void placeInsideWorkArea(HWND window);
