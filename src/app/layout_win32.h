#pragma once

struct MainWindow;

// Shows or hides the bars by the Settings flags and places every child of
// the main window; runs on every WM_SIZE, also the ones with both
// parameters 0 that the program sends itself after a change of visibility,
// of the tree width or of the font.
void layoutMainWindow(MainWindow& frame);
// Reads the line height and average character width of the status bar's
// font and gives that font to the description bars.
void readFontMetrics(MainWindow& frame);
