/*
 * Gathers work messages in arrival order and controls when a test's worker thread runs. Both
 * listener calls add to one list under a mutex, and messages() hands back a copy, so a test can
 * read it while the worker still posts. gatedStarter stores the body and starts a thread that
 * spins on gateOpen before running it; letWorkerFinish opens that gate and waits.
 */
#include "work_recorder.h"

#include <gtest/gtest.h>

#include "cache/document_store.h"

void RecordingListener::sendWorkMessage(uint32_t message, uint32_t wParam, int32_t lParam) {
  record({message, wParam, lParam, true, platform::currentThreadId() == mainThread_});
}

void RecordingListener::postWorkMessage(uint32_t message, uint32_t wParam, int32_t lParam) {
  record({message, wParam, lParam, false, platform::currentThreadId() == mainThread_});
}

std::vector<Message> RecordingListener::messages() {
  std::lock_guard<std::mutex> hold(mutex_);
  return messages_;
}

void RecordingListener::record(const Message& message) {
  std::lock_guard<std::mutex> hold(mutex_);
  messages_.push_back(message);
}

void expectWorkMessages(const std::vector<Message>& messages, uint32_t kind, int32_t steps) {
  // Three messages surround the steps, so 2 steps make 5, with kStep at 2 and 3. A wrong size
  // returns here, before indexing.
  ASSERT_EQ(messages.size(), static_cast<size_t>(steps + 3));
  EXPECT_EQ(messages[0].message, work_message::kBegin);
  EXPECT_EQ(messages[0].wParam, kind);
  EXPECT_EQ(messages[0].lParam, steps);
  EXPECT_TRUE(messages[0].sent && messages[0].fromMainThread);
  EXPECT_EQ(messages[1].message, work_message::kRunning);
  EXPECT_EQ(messages[1].wParam, kind);
  for (int32_t i = 0; i < steps; ++i) EXPECT_EQ(messages[2 + i].message, work_message::kStep);
  EXPECT_EQ(messages.back().message, work_message::kEnd);
  EXPECT_EQ(messages.back().wParam, kind);
  for (size_t i = 1; i < messages.size(); ++i) EXPECT_FALSE(messages[i].sent || messages[i].fromMainThread);
}

std::atomic<bool> gateOpen{false};

namespace {

platform::ThreadBody gatedBody = nullptr;

uint32_t waitAtGate(void* user) {
  while (!gateOpen.load()) platform::yieldThread();
  return gatedBody(user);
}

}  // namespace

platform::Thread* gatedStarter(platform::ThreadBody body, void* user) {
  // Stored before the thread starts, because waitAtGate reads this single shared slot.
  gatedBody = body;
  return platform::startThread(waitAtGate, user);
}

platform::Thread* failingStarter(platform::ThreadBody, void*) { return nullptr; }

void letWorkerFinish(DocumentStore* store) {
  // Must precede the wait, or a held worker would never end.
  gateOpen = true;
  if (store->workerThread) platform::waitForThread(store->workerThread);
  workerBusy(store);
}
