#pragma once
// What the tests of the worker need: a listener that records the work
// messages and the thread they came from, and thread starters that hold the
// worker at its start or fail.
#include <stdint.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "cache/preparation.h"
#include "platform/platform.h"

struct Message {
  uint32_t message;
  uint32_t wParam;
  int32_t lParam;
  bool sent;
  bool fromMainThread;
};

class RecordingListener : public WorkListener {
 public:
  void sendWorkMessage(uint32_t message, uint32_t wParam, int32_t lParam) override;
  void postWorkMessage(uint32_t message, uint32_t wParam, int32_t lParam) override;
  std::vector<Message> messages();

 private:
  void record(const Message& message);
  std::mutex mutex_;
  std::vector<Message> messages_;
  uint32_t mainThread_ = platform::currentThreadId();
};

// The messages of one work of this kind and number of steps: kBegin sent
// by the main thread, then kRunning, a kStep per step and kEnd, posted by
// the worker.
void expectWorkMessages(const std::vector<Message>& messages, uint32_t kind, int32_t steps);

// Starts the worker only once the test opens the gate, so that the UI
// thread's calls come first. The gate starts closed in each test that
// closes it.
extern std::atomic<bool> gateOpen;
platform::Thread* gatedStarter(platform::ThreadBody body, void* user);
platform::Thread* failingStarter(platform::ThreadBody body, void* user);

class DocumentStore;
// Opens the gate, waits for the store's worker, if any, to end and lets
// the store forget it.
void letWorkerFinish(DocumentStore* store);
