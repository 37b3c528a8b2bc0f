/*
 * Shows message boxes whose texts come from string resources. showMessage hands its arguments to
 * showMessageWithArguments, which loads the format, fills it in and calls the bound message box;
 * the out-of-memory code branches off to texts held in static storage. Both routes load the static
 * texts first if preloadMessageTexts has not run yet.
 */
#include "app/message_box_win32.h"

#include "app/modal_calls_win32.h"

namespace {

constexpr UINT kCaptionId = 1;
constexpr UINT kOutOfMemoryCaptionId = 768;
constexpr UINT kOutOfMemoryTextId = 769;
constexpr int kMessageLength = 256;

struct PreloadedTexts {
  char caption[64];
  char outOfMemoryCaption[64];
  char outOfMemoryText[128];
  bool loaded;
};

PreloadedTexts& preloaded() {
  static PreloadedTexts texts = {};
  return texts;
}

// A string that cannot be loaded becomes an empty text, so callers get a terminated buffer either
// way.
void loadInto(UINT id, char* buffer, int capacity) {
  if (LoadStringA(GetModuleHandleA(nullptr), id, buffer, capacity) <= 0) buffer[0] = 0;
}

}  // namespace

void preloadMessageTexts() {
  PreloadedTexts& texts = preloaded();
  loadInto(kCaptionId, texts.caption, sizeof texts.caption);
  loadInto(kOutOfMemoryCaptionId, texts.outOfMemoryCaption, sizeof texts.outOfMemoryCaption);
  loadInto(kOutOfMemoryTextId, texts.outOfMemoryText, sizeof texts.outOfMemoryText);
  texts.loaded = true;
}

void showOutOfMemory() {
  PreloadedTexts& texts = preloaded();
  // Loading into static buffers allocates nothing, so a late first call
  // still works.
  if (!texts.loaded) preloadMessageTexts();
  modalCalls().messageBox(nullptr, texts.outOfMemoryText, texts.outOfMemoryCaption, MB_SYSTEMMODAL | MB_ICONHAND);
}

int showMessageWithArguments(HWND owner, MessageCode code, va_list arguments) {
  // Branches off before any formatting, so the arguments are ignored here.
  if (code == kOutOfMemory) {
    showOutOfMemory();
    return -1;
  }
  PreloadedTexts& texts = preloaded();
  if (!texts.loaded) preloadMessageTexts();
  char format[kMessageLength + 1];
  loadInto(messageStringId(code), format, sizeof format);
  // wvsprintfA knows no capacity but never writes more than 1024 bytes.
  char text[1025];
  wvsprintfA(text, format, arguments);
  // Cuts a longer result to 256 characters; a shorter one already ends at its own terminator.
  text[kMessageLength] = 0;
  return modalCalls().messageBox(owner, text, texts.caption, messageStyle(code));
}

int showMessage(HWND owner, MessageCode code, ...) {
  va_list arguments;
  va_start(arguments, code);
  int result = showMessageWithArguments(owner, code, arguments);
  va_end(arguments);
  return result;
}

void showMessageAndExit(HWND owner, MessageCode code) {
  showMessage(owner, code);
  // The status is passed as 0xFFFFFFFF, whatever button closed the box.
  modalCalls().exitProcess(static_cast<UINT>(-1));
}
