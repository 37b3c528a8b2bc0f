#pragma once
#include <windows.h>

// The pauses of Find's walk, which runs on the UI thread and may last long
// on a large cache whose domains are not all prepared yet: every slice of
// about 30 ms it answers the messages waiting for the program's windows, so
// that they repaint and answer other programs. What could change the tree
// or the store under the walk waits until it ends: input to the program's
// windows is dropped (Escape stops the walk), and posted commands and the
// end of the background work stay queued. The wait cursor stays up
// meanwhile.
class FindPause {
 public:
  enum class Answer { GoOn, Escaped, WindowGone };

  explicit FindPause(HWND frame);
  FindPause(const FindPause&) = delete;
  FindPause& operator=(const FindPause&) = delete;

  // Whether the slice is over: then pause() is due.
  bool due() const;
  // Answers what waits; GoOn unless Escape was pressed or the frame window
  // went (the program is ending: the walk must touch nothing more).
  Answer pause();

 private:
  HWND frame_;
  DWORD sliceStart_;
};

// Whether a walk is running (Find refuses to start another meanwhile).
bool findWalkRunning();
void setFindWalkRunning(bool running);

// The slice's length (30 ms); tests make it 0 so that every chance to
// pause is taken. Returns the former length.
DWORD setFindSlice(DWORD milliseconds);
