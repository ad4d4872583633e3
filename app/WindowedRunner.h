#pragma once
// `tarnvale` without --headless: the game in a window on the real clock, with sound, until
// the player quits or closes the window. With --screenshot FILE --frames N it runs N frames
// on a fixed 1/60 s step, writes the last one as a PNG and exits.
#include "Options.h"

namespace app {

// Exit codes: 0 done, 1 the screenshot could not be written, 2 bad flag or file, no display.
// In the tarnvale program itself (which links no window, sound or GL library, so headless runs
// start quickly) this starts the window program, tarnvale-window beside it, with the same
// flags in place of this process (WindowLauncher.cpp).
int runWindowed(const Options& options);

}  // namespace app
