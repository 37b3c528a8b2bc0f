/*
 * Talks to the browser as a DDE client through one static instance, made on first use and kept
 * until closeDde. Each request opens its own conversation, waits for the reply and disconnects.
 * The service and topic names are string handles made once with the instance, while item names
 * live for one request.
 */
#include "actions/dde_client_win32.h"

namespace {

// In milliseconds; the calling thread waits up to this long for a reply.
constexpr DWORD kRequestTimeout = 3000;

// The service, then the topics in the order of BrowserTopic.
constexpr const char* kNames[] = {"NETSCAPE", "WWW_Version", "WWW_Activate", "WWW_GetWindowInfo", "WWW_OpenURL"};
constexpr int kNameCount = sizeof kNames / sizeof kNames[0];

struct DdeClient {
  DWORD instance = 0;
  HSZ names[kNameCount] = {};
};

DdeClient client;

// A client-only instance is asked nothing that needs an answer.
HDDEDATA CALLBACK ignoreTransaction(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }

HSZ serviceName() { return client.names[0]; }
// Skips the service at index 0, so kNames and BrowserTopic must keep the same order.
HSZ topicName(BrowserTopic topic) { return client.names[1 + static_cast<int>(topic)]; }

}  // namespace

bool ensureDde() {
  if (client.instance) return true;
  DWORD instance = 0;
  if (DdeInitializeA(&instance, ignoreTransaction, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) return false;
  // Stored before the names are made, because closeDde does nothing while the instance is 0 and
  // could not undo a partial start.
  client.instance = instance;
  for (int i = 0; i < kNameCount; ++i) {
    client.names[i] = DdeCreateStringHandleA(instance, kNames[i], CP_WINANSI);
    if (!client.names[i]) {
      closeDde();
      return false;
    }
  }
  return true;
}

bool ddeRequest(BrowserTopic topic, const char* item, HDDEDATA* data) {
  if (data) *data = nullptr;
  if (!ensureDde()) return false;
  HSZ itemName = DdeCreateStringHandleA(client.instance, item, CP_WINANSI);
  if (!itemName) return false;
  HDDEDATA reply = nullptr;
  HCONV conversation = DdeConnect(client.instance, serviceName(), topicName(topic), nullptr);
  if (conversation) {
    reply = DdeClientTransaction(nullptr, 0, conversation, itemName, CF_TEXT, XTYP_REQUEST, kRequestTimeout, nullptr);
    DdeDisconnect(conversation);
  }
  DdeFreeStringHandle(client.instance, itemName);
  if (data) {
    *data = reply;
  } else if (reply) {
    DdeFreeDataHandle(reply);
  }
  // Tells whether the browser was reached, not whether it answered: after a timeout this is true
  // and *data is null.
  return conversation != nullptr;
}

bool isBrowserRunning() {
  if (!ensureDde()) return false;
  // Connecting is the whole test; no request is sent.
  HCONV conversation = DdeConnect(client.instance, serviceName(), topicName(BrowserTopic::Version), nullptr);
  if (!conversation) return false;
  DdeDisconnect(conversation);
  return true;
}

void closeDde() {
  if (!client.instance) return;
  DdeUninitialize(client.instance);
  // Clears the name handles along with the instance, so the next ensureDde starts afresh.
  client = DdeClient{};
}
