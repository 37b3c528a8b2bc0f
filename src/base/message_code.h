#pragma once
#include <stdint.h>

// The result of every operation that can fail: 0 for success, -1 for out of
// memory, otherwise a string-table id in the low 16 bits and the message-box
// style (MessageBox uType) in the high 16 bits.
using MessageCode = int32_t;

namespace message_style {
// The MessageBox style bits the program uses, with the system's values, so
// that the core can build codes without windows.h.
constexpr uint16_t kOk = 0x0000;
constexpr uint16_t kOkCancel = 0x0001;
constexpr uint16_t kYesNoCancel = 0x0003;
constexpr uint16_t kIconHand = 0x0010;
constexpr uint16_t kIconExclamation = 0x0030;
constexpr uint16_t kIconInformation = 0x0040;
constexpr uint16_t kSystemModal = 0x1000;
}  // namespace message_style

constexpr MessageCode kSuccess = 0;
constexpr MessageCode kOutOfMemory = -1;

constexpr MessageCode makeMessageCode(uint16_t style, uint16_t stringId) {
  return static_cast<MessageCode>((static_cast<uint32_t>(style) << 16) | stringId);
}
constexpr uint16_t messageStringId(MessageCode code) { return static_cast<uint16_t>(static_cast<uint32_t>(code) & 0xFFFF); }
constexpr uint16_t messageStyle(MessageCode code) { return static_cast<uint16_t>(static_cast<uint32_t>(code) >> 16); }

// The codes in use, by their string ids.
constexpr MessageCode kNoValidCacheDirectory = makeMessageCode(message_style::kIconHand, 784);
constexpr MessageCode kNotValidCacheDirectory = makeMessageCode(message_style::kIconHand, 785);
constexpr MessageCode kNotValidProgramFile = makeMessageCode(message_style::kIconHand, 786);
constexpr MessageCode kBrowserLaunchFailed = makeMessageCode(message_style::kIconExclamation, 787);
constexpr MessageCode kBrowserDdeFailed = makeMessageCode(message_style::kIconExclamation, 788);
constexpr MessageCode kAddressTooLongCopied = makeMessageCode(message_style::kIconExclamation, 789);
constexpr MessageCode kOfflineChangeByHand =
    makeMessageCode(message_style::kIconExclamation | message_style::kOkCancel, 790);
constexpr MessageCode kOfflineChangeNow =
    makeMessageCode(message_style::kIconExclamation | message_style::kYesNoCancel, 791);
constexpr MessageCode kOfflineSettingUnchangeable = makeMessageCode(message_style::kIconExclamation, 792);
constexpr MessageCode kSearchFinished = makeMessageCode(message_style::kIconInformation, 793);
constexpr MessageCode kNoMatchingDocuments = makeMessageCode(message_style::kIconInformation, 794);
constexpr MessageCode kFilesNotCopied = makeMessageCode(message_style::kIconExclamation, 795);
constexpr MessageCode kQuickViewFailed = makeMessageCode(message_style::kIconExclamation, 796);
constexpr MessageCode kFilesNotSent = makeMessageCode(message_style::kIconExclamation, 797);
constexpr MessageCode kAddressTooLong = makeMessageCode(message_style::kIconExclamation, 798);
constexpr MessageCode kProfileNotValid = makeMessageCode(message_style::kIconExclamation, 799);

static_assert(kNoValidCacheDirectory == 0x00100310, "message 784 with the stop icon");
