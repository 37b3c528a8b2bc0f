#pragma once
// Under Wine, a process that ends while one of its threads is still starting
// (before the thread runs any Windows code) now and then dies of SIGSEGV:
// Wine's handler of the signal that stops that thread finds no thread data
// yet. GoogleTest starts such a thread in every test program on Windows (it
// waits for the main thread to end), and a short program can end before the
// thread has started. The test programs link thread_starts.cpp, which waits
// at their exit until every thread of theirs has started.
#include <stdint.h>

// Waits up to timeoutMs until every other running thread of this process has
// started: true when they all have (always true on other systems).
bool waitForThreadStarts(uint32_t timeoutMs);
