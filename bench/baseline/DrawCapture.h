#pragma once
// The draw list of one frame of the game's Renderer, as SDL received it, replayed with plain SDL
// calls: the bare stack's cost of drawing the very same picture.
//
// The program that links DrawCapture.cpp stands between the game's Renderer and SDL for every
// drawing call (its own definitions of SDL's drawing functions forward to SDL's), so a frame is
// captured as it is drawn, whatever way the Renderer walks the scene; nothing in the game changes.
#include <cstddef>

namespace mf::bench {
// The next drawing calls, up to EndCapture, are noted down (and still drawn).
void BeginCapture();
void EndCapture();
// Calls in the list (SDL_RenderCopy* and the fills and geometry among them: the draws).
size_t CapturedCalls();
size_t CapturedDraws();
// Issues the captured list again on the same SDL renderer with the same textures; no present.
// A texture destroyed since the capture is left out (and counted).
void ReplayCapture();
size_t ReplaySkipped();
// SDL_RenderPresent on the renderer the list was captured from.
void PresentCaptureTarget();
} // namespace mf::bench
