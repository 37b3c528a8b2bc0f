#pragma once

class FrameServices;
struct MainWindow;

// The main window's side of the frame services: its windows, image lists
// and bars, and its command states, read from the record it is given.
FrameServices* mainWindowServices(MainWindow& frame);
