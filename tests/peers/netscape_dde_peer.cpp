// A DDE server that answers as Netscape Navigator does on the service
// "NETSCAPE" and the topics WWW_Version, WWW_Activate, WWW_GetWindowInfo and
// WWW_OpenURL, with a top-level window of its own whose title it gives in
// the WWW_GetWindowInfo reply.
//
//   netscape_dde_peer RECORD TITLE [--refuse-open-url] [--no-window-id]
//                     [--autodial-key KEY]
//
// Every event goes to RECORD as a line of tab-separated fields, written at
// once: "ready" once the service is registered, "connect TOPIC" for each
// conversation, "request TOPIC ITEM" for each request and, with each
// WWW_OpenURL request, "autodial VALUE" (the current user's EnableAutodial
// below KEY, as autodial_reading.h gives it). --refuse-open-url refuses conversations on
// WWW_OpenURL; --no-window-id answers WWW_OpenURL without data. Ends on
// WM_QUIT (PostThreadMessage) or when its window is closed.
#include <windows.h>
#include <ddeml.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "autodial_reading.h"

namespace {

// The window identifier the peer gives for every document it shows.
constexpr DWORD kWindowId = 0x00ab12cd;

struct Peer {
  DWORD instance = 0;
  FILE* record = nullptr;
  std::string title;
  std::string autodialKey;
  bool refuseOpenUrl = false;
  bool noWindowId = false;
};

Peer peer;

void note(const std::string& line) {
  fputs((line + "\n").c_str(), peer.record);
  fflush(peer.record);
}

std::string textOf(HSZ handle) {
  DWORD length = DdeQueryStringA(peer.instance, handle, nullptr, 0, CP_WINANSI);
  std::string text(length + 1, '\0');
  DdeQueryStringA(peer.instance, handle, &text[0], length + 1, CP_WINANSI);
  text.resize(length);
  return text;
}

bool isTopic(const std::string& topic) {
  if (topic == "WWW_OpenURL") return !peer.refuseOpenUrl;
  return topic == "WWW_Version" || topic == "WWW_Activate" || topic == "WWW_GetWindowInfo";
}

HDDEDATA dataOf(const void* bytes, DWORD size, HSZ item) {
  return DdeCreateDataHandle(peer.instance, static_cast<BYTE*>(const_cast<void*>(bytes)), size, 0, item, CF_TEXT, 0);
}

HDDEDATA answerRequest(const std::string& topic, HSZ item) {
  note("request\t" + topic + "\t" + textOf(item));
  if (topic == "WWW_OpenURL") {
    note("autodial\t" + autodialReading(peer.autodialKey.c_str()));
    if (peer.noWindowId) return nullptr;
  }
  if (topic == "WWW_OpenURL" || topic == "WWW_Activate") return dataOf(&kWindowId, sizeof kWindowId, item);
  if (topic == "WWW_GetWindowInfo") {
    std::string reply = "\"http://peer.example/\",\"" + peer.title + "\"";
    return dataOf(reply.c_str(), static_cast<DWORD>(reply.size() + 1), item);
  }
  return nullptr;
}

HDDEDATA CALLBACK answer(UINT type, UINT, HCONV, HSZ topic, HSZ item, HDDEDATA, ULONG_PTR, ULONG_PTR) {
  switch (type) {
    case XTYP_CONNECT: {
      std::string name = textOf(topic);
      if (!isTopic(name)) return reinterpret_cast<HDDEDATA>(FALSE);
      note("connect\t" + name);
      return reinterpret_cast<HDDEDATA>(TRUE);
    }
    case XTYP_REQUEST:
      return answerRequest(textOf(topic), item);
    default:
      return nullptr;
  }
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND createPeerWindow(HINSTANCE instance) {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = windowProcedure;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = "ZevoNetscapePeer";
  RegisterClassA(&windowClass);
  HWND window = CreateWindowExA(0, windowClass.lpszClassName, peer.title.c_str(), WS_OVERLAPPEDWINDOW, 400, 300, 200,
                                120, nullptr, nullptr, instance, nullptr);
  if (window) ShowWindow(window, SW_SHOWNOACTIVATE);
  return window;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  if (__argc < 3) return 2;
  peer.record = fopen(__argv[1], "wb");
  if (!peer.record) return 1;
  peer.title = __argv[2];
  for (int i = 3; i < __argc; ++i) {
    if (strcmp(__argv[i], "--refuse-open-url") == 0) peer.refuseOpenUrl = true;
    if (strcmp(__argv[i], "--no-window-id") == 0) peer.noWindowId = true;
    if (strcmp(__argv[i], "--autodial-key") == 0 && i + 1 < __argc) peer.autodialKey = __argv[++i];
  }
  if (!createPeerWindow(instance)) return 1;
  UINT flags = APPCLASS_STANDARD | CBF_FAIL_ADVISES | CBF_FAIL_POKES | CBF_FAIL_EXECUTES | CBF_SKIP_REGISTRATIONS |
               CBF_SKIP_UNREGISTRATIONS;
  if (DdeInitializeA(&peer.instance, answer, flags, 0) != DMLERR_NO_ERROR) return 1;
  HSZ service = DdeCreateStringHandleA(peer.instance, "NETSCAPE", CP_WINANSI);
  if (!service || !DdeNameService(peer.instance, service, nullptr, DNS_REGISTER)) return 1;
  note("ready");
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  DdeNameService(peer.instance, service, nullptr, DNS_UNREGISTER);
  DdeFreeStringHandle(peer.instance, service);
  DdeUninitialize(peer.instance);
  fclose(peer.record);
  return 0;
}
