#pragma once

class FrameServices;

// The main window's side of the frame services: its windows, image lists
// and bars, and its command states.
FrameServices* mainWindowServices();
