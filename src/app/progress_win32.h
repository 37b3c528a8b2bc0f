#pragma once
#include <stdint.h>

struct MainWindow;

// The progress bar in status part 1 while background work runs, and the
// status texts of the document list.

// Only the low 16 bits of `steps` are the bar's range: the control's range
// is 16-bit.
void beginProgress(MainWindow& frame, int32_t steps);
// A step of the bar; steps that come less than about 33 ms after the bar
// last moved are shown together when that time is over.
void stepProgress(const MainWindow& frame);
void endProgress(MainWindow& frame);
// Puts the bar on status part 1, 2 pixels inside the part on every side.
void placeProgressBar(const MainWindow& frame);
// Shows the bar again after the status bar left its simple mode, or hides
// it while a menu help text is shown; only while progress is active.
void showProgressIfActive(const MainWindow& frame, bool shown);

// Writes the counts and the sizes into the two status parts, with normal
// borders. The sizes part is left alone while the progress bar is on it.
void setStatusTexts(const MainWindow& frame, const char* counts, const char* sizes);
