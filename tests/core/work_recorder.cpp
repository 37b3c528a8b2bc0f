#include "work_recorder.h"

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

std::atomic<bool> gateOpen{false};

namespace {

platform::ThreadBody gatedBody = nullptr;

uint32_t waitAtGate(void* user) {
  while (!gateOpen.load()) platform::yieldThread();
  return gatedBody(user);
}

}  // namespace

platform::Thread* gatedStarter(platform::ThreadBody body, void* user) {
  gatedBody = body;
  return platform::startThread(waitAtGate, user);
}

platform::Thread* failingStarter(platform::ThreadBody, void*) { return nullptr; }
