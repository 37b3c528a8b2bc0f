/*
 * Keeps one process-wide table of modal calls, filled with the system's functions on first use and
 * replaced as a whole by setModalCalls.
 */
#include "app/modal_calls_win32.h"

namespace {

ModalCalls systemCalls() {
  return {MessageBoxA, WinHelpA, DialogBoxParamA, ExitProcess, TrackPopupMenu, PropertySheetA, SHFileOperationA};
}

ModalCalls& boundCalls() {
  static ModalCalls calls = systemCalls();
  return calls;
}

}  // namespace

const ModalCalls& modalCalls() { return boundCalls(); }

void setModalCalls(const ModalCalls* calls) { boundCalls() = calls ? *calls : systemCalls(); }
