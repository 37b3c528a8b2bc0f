/*
 * Compares the resources linked into the running program with expected values written out here.
 * Each test finds a resource by id, then either loads it through the matching Windows call or
 * decodes its raw bytes from findResourceData with word and dword. The tables are also checked
 * against each other: menu popups and commands against the menu help records, toolbar commands
 * against those same records, and help and tip numbers against the string table. A changed menu
 * command or button may therefore need changes in several tables and in the expectations here.
 */
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "resource.h"
#include "test_window_class_win32.h"

// The resources as the program loads them: the test program links the same
// resource script.

namespace {

// A null name means the executable of the process, so resources are looked up in the test program
// itself.
HINSTANCE instance() { return GetModuleHandleA(nullptr); }

// A menu as one line: items split by '|', a separator as '-', a popup as
// [text: items].
std::string describeMenu(HMENU menu) {
  std::string text;
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    if (i) text += "|";
    char label[128] = {};
    MENUITEMINFOA info = {};
    // Windows reads cbSize to tell which version of the structure it was given. MIIM_STRING copies
    // the text into label, so dwTypeData and cch must be set again for each item; the call
    // overwrites cch with the text's length.
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
    info.dwTypeData = label;
    info.cch = sizeof label;
    // An item that cannot be read ends the line with "?", so the comparison fails and shows how
    // far the walk came.
    if (!GetMenuItemInfoA(menu, i, TRUE, &info)) return text + "?";
    if (info.fType & MFT_SEPARATOR) {
      text += "-";
    } else if (info.hSubMenu) {
      // The popup's own text is followed by its items from the recursive call, nested to whatever
      // depth the menu has. A popup Edit holding only Copy would read "[&Edit: 1201
      // &Copy\tCtrl+C]".
      text += std::string("[") + label + ": " + describeMenu(info.hSubMenu) + "]";
    } else {
      text += std::to_string(info.wID) + " " + label;
    }
  }
  return text;
}

// A view of a resource inside the loaded module. Nothing is allocated, so nothing is freed, and
// the bytes stay valid while the module is loaded. A resource that is not found gives a null
// pointer and size 0, which callers check before reading.
struct RawData {
  const uint8_t* bytes;
  DWORD size;
};

RawData findResourceData(int id, LPCSTR type) {
  HRSRC found = FindResourceA(instance(), MAKEINTRESOURCEA(id), type);
  if (!found) return {nullptr, 0};
  HGLOBAL loaded = LoadResource(instance(), found);
  return {static_cast<const uint8_t*>(LockResource(loaded)), SizeofResource(instance(), found)};
}

// Reads two bytes with the low one first, independent of the alignment of p: the bytes 4D 04 give
// 0x044D, which is 1101.
uint16_t word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// The high word is widened to unsigned before the shift, so a value such as 0xFFFF does not
// overflow a signed int. The bytes 4D 04 FF FF give 0xFFFF044D.
uint32_t dword(const uint8_t* p) { return word(p) | static_cast<uint32_t>(word(p + 2)) << 16; }

// An id without a string leaves the zeroed buffer as it was and returns an empty text. That is how
// the tests below notice a missing string. Texts longer than 511 characters would be cut.
std::string loadText(UINT id) {
  char buffer[512] = {};
  LoadStringA(instance(), id, buffer, sizeof buffer);
  return buffer;
}

}  // namespace

TEST(Resources, MenuHoldsTheNinePopupsItemForItem) {
  HMENU menu = LoadMenuA(instance(), MAKEINTRESOURCEA(IDR_MAIN_MENU));
  ASSERT_NE(menu, nullptr);
  // The two sort submenus and the filter items occur both in View and in the popups with a blank
  // title, so each is written once and joined in twice. The copies in the menu resource must
  // therefore stay identical.
  const std::string sortDomains =
      "[Sort Do&mains: 1310 &Alphabetically|1311 &Hierarchically|1312 by &Date|-|1313 &Name reflects Sort]";
  const std::string sortDocuments =
      "[Sort D&ocuments: 1314 by &Title|1315 &by Type|1316 by &URL|1317 by &File Name|1318 by &Size|1319 by &Date]";
  const std::string filters = "1307 T&ext Only|1308 &Web Pages Only|1309 Display &All";
  const std::string expected =
      "[&File: 1101 &Open|1102 &Quick View|1103 &Save As...|-|-|1104 &Hide\tCtrl+H|1105 &Unhide\tCtrl+Z|"
      "1106 &Delete\tDel|1107 &Properties|-|1199 E&xit]|"
      "[&Edit: 1201 &Copy\tCtrl+C|1202 Copy &URL\tCtrl+U|-|1203 &Find...\tCtrl+F|1204 Find &Next\tF3|-|"
      "1205 &Select All\tCtrl+A|1206 &Invert Selection]|"
      "[&View: 1301 &Toolbar|1302 &Status Bar|1303 Description &Bar|1304 L&isttips|-|1305 &List|1306 &Details|-|" +
      filters + "|-|" + sortDomains + "|" + sortDocuments + "|-|1320 &Refresh\tF5]|" +
      "[&Tools: 1401 &Search Document Contents...\tCtrl+S|1402 &Clear Search Results|-|1403 &Go to Domain\tCtrl+G|"
      "1404 &Unhide all|-|1406 &Preferences...]|"
      "[&?: 1501 &Help Topics|-|1502 Inf&o]|"
      "[ : 1202 Copy &URL|-|1104 &Hide|1105 U&nhide|1106 &Delete|-|" +
      sortDomains +
      "]|"
      "[ : 1101 &Open|1102 &Quick View|1103 &Save As...|-|-|1201 &Copy|1202 Copy &URL|-|1104 &Hide|1105 U&nhide|"
      "1106 &Delete|-|1107 &Properties]|"
      "[ : " +
      sortDocuments + "|-|" + filters +
      "|-|1305 &List|1306 &Details]|"
      "[Se&nd To: 2001  ]";
  EXPECT_EQ(GetMenuItemCount(menu), MENU_POPUP_COUNT);
  EXPECT_EQ(describeMenu(menu), expected);
  // The Send To popup goes between the adjacent separators of File and of
  // the list item menu.
  for (int popup : {MENU_POSITION_FILE, MENU_POSITION_LIST_ITEM}) {
    // Counting from 0, both popups hold three commands at 0 to 2 and separators at 3 and 4.
    // MENU_POSITION_SEND_TO_ITEM names the second separator, so a popup inserted there lands
    // between the two.
    HMENU sub = GetSubMenu(menu, popup);
    EXPECT_EQ(GetMenuState(sub, MENU_POSITION_SEND_TO_ITEM - 1, MF_BYPOSITION) & MF_SEPARATOR, UINT(MF_SEPARATOR));
    EXPECT_EQ(GetMenuState(sub, MENU_POSITION_SEND_TO_ITEM, MF_BYPOSITION) & MF_SEPARATOR, UINT(MF_SEPARATOR));
  }
  DestroyMenu(menu);
}

TEST(Resources, AcceleratorTableHasTheNineteenKeys) {
  HACCEL table = LoadAcceleratorsA(instance(), MAKEINTRESOURCEA(IDR_ACCELERATORS));
  ASSERT_NE(table, nullptr);
  const BYTE v = FVIRTKEY;
  // Entries are compared by position, so the order of the resource counts too. Those with flags 0
  // match characters rather than keys: Ctrl with a letter yields the letter's place in the
  // alphabet, so 8 is Ctrl+H, 21 is Ctrl+U and 26 is Ctrl+Z, as the menu texts promise.
  const ACCEL expected[] = {
      {v, VK_TAB, 1991},           {v | FSHIFT, VK_TAB, 1991},    {v, VK_F6, 1991},    {v | FSHIFT, VK_F10, 1992},
      {v, VK_RETURN, 1101},        {0, 8, 1104},                  {0, 26, 1105},       {v, VK_DELETE, 1106},
      {v | FSHIFT, VK_DELETE, 1106}, {v | FALT, VK_RETURN, 1107}, {v | FCONTROL, VK_INSERT, 1201},
      {0, 3, 1201},                {0, 21, 1202},                 {0, 6, 1203},        {v, VK_F3, 1204},
      {0, 1, 1205},                {v, VK_F5, 1320},              {0, 19, 1401},       {0, 7, 1403},
  };
  // With a null buffer the call only returns the number of entries. The assertion on it must come
  // before the copy, since entries has room for exactly 19.
  const int count = CopyAcceleratorTableA(table, nullptr, 0);
  ASSERT_EQ(count, 19);
  ACCEL entries[19];
  ASSERT_EQ(CopyAcceleratorTableA(table, entries, count), count);
  for (int i = 0; i < count; ++i) {
    // The end-of-table bit (0x80) of the resource is no key flag.
    EXPECT_EQ(entries[i].fVirt & 0x7F, expected[i].fVirt) << "entry " << i;
    EXPECT_EQ(entries[i].key, expected[i].key) << "entry " << i;
    EXPECT_EQ(entries[i].cmd, expected[i].cmd) << "entry " << i;
  }
  DestroyAcceleratorTable(table);
}

namespace {
// Carries the command from the window procedure to the test, since the callback has no other link
// to it. The test sets it to 0 before each case, so a command left from the case before cannot
// pass for a new one.
WORD lastCommand;
LRESULT CALLBACK recordCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The low word is the command id; the high word of a WM_COMMAND from an accelerator is 1 and
  // must be dropped.
  if (message == WM_COMMAND) lastCommand = LOWORD(wParam);
  return DefWindowProcA(window, message, wParam, lParam);
}
}  // namespace

TEST(Resources, AcceleratorsTranslateCharacterCodesAndVirtualKeys) {
  TestWindowClass probeClass("ZevoAcceleratorProbe", recordCommand);
  HWND window = CreateWindowExA(0, probeClass.name(), "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                instance(), nullptr);
  ASSERT_NE(window, nullptr);
  HACCEL table = LoadAcceleratorsA(instance(), MAKEINTRESOURCEA(IDR_ACCELERATORS));
  // All zero means that no key is down. Virtual key entries match Shift, Ctrl and Alt exactly, so
  // a Shift key held during the run would keep F5 from being translated.
  BYTE keys[256] = {};
  SetKeyboardState(keys);
  struct Case {
    UINT message;
    WPARAM key;
    WORD command;  // 0: not translated
  };
  const Case cases[] = {
      {WM_CHAR, 8, 1104},            // Backspace and Ctrl+H alike
      {WM_CHAR, 26, 1105},           {WM_CHAR, 3, 1201},        {WM_CHAR, 7, 1403},
      {WM_KEYDOWN, VK_TAB, 1991},    {WM_KEYDOWN, VK_F6, 1991}, {WM_KEYDOWN, VK_RETURN, 1101},
      {WM_KEYDOWN, VK_F5, 1320},     {WM_KEYDOWN, VK_DELETE, 1106},
      {WM_KEYDOWN, 'H', 0},          // the letter key itself is no accelerator
      {WM_CHAR, 'h', 0},
  };
  for (const Case& c : cases) {
    lastCommand = 0;
    MSG message = {window, c.message, c.key, 1, 0, {0, 0}};
    // The call sends WM_COMMAND straight to the window procedure and returns after it was handled,
    // so lastCommand can be checked at once without a message loop.
    const int translated = TranslateAcceleratorA(window, table, &message);
    EXPECT_EQ(translated != 0, c.command != 0) << c.message << "/" << c.key;
    EXPECT_EQ(lastCommand, c.command) << c.message << "/" << c.key;
  }
  DestroyAcceleratorTable(table);
  DestroyWindow(window);
}

TEST(Resources, EveryStringOfTheTableLoadsAsWritten) {
  struct Entry {
    UINT id;
    const char* text;
  };
// Turns every line of strings.def into one initializer of the array below. The macro has to be
// defined before the include and is removed after it, so that the name is free again.
#define ZEVO_STRING(id, text) {id, text},
  const Entry entries[] = {
#include "strings.def"
  };
#undef ZEVO_STRING
  UINT previous = 0;
  for (const Entry& entry : entries) {
    // Strictly greater: an id used twice fails here as well as one out of order.
    EXPECT_GT(entry.id, previous) << "strings.def is kept sorted by id";
    previous = entry.id;
    EXPECT_EQ(loadText(entry.id), entry.text) << "string " << entry.id;
  }
  // Escapes and typos as the program's own texts have them.
  EXPECT_EQ(loadText(IDS_OUT_OF_MEMORY_TEXT), "Close one ore more applications!");
  // The sentence has 40 characters and the two line breaks make 42, so this also shows that the
  // escapes became real line breaks.
  EXPECT_EQ(loadText(IDS_NO_VALID_CACHE_DIRECTORY).substr(0, 42), "No valid Cache Directory has been found!\n\n");
  EXPECT_NE(loadText(IDS_OFFLINE_CHANGE_NOW).find("under\n\n\t'Options/Network Preferences/Cache'\n\n"),
            std::string::npos);
  EXPECT_EQ(loadText(IDS_CONTENTS_OF), " Contents of '%.120s'");
  EXPECT_EQ(loadText(IDS_HELP_NAME_REFLECTS_SORT), "Diplays domain names according to sort order.");
  EXPECT_EQ(loadText(IDS_FILTER_HTML), "HTML Files (*.htm, *.html)#*.htm;*.html#");
  // Id 2 has no string, which shows that loadText reports a missing one as empty rather than with
  // leftover text.
  EXPECT_EQ(loadText(2), "");
}

TEST(Resources, MenuHelpTableHasPopupsThenCommandsThenTheEnd) {
  const RawData data = findResourceData(IDR_MENU_HELP, RT_RCDATA);
  ASSERT_NE(data.bytes, nullptr);
  // A record is 6 bytes: a 32-bit key, then a 16-bit string id. A remainder would mean padding or
  // a damaged table.
  ASSERT_EQ(data.size % 6, 0u);
  // One string per popup record. The first belongs to the system menu and the other 13 follow the
  // depth-first order of the menu bar, which is why 263 and 264 come between the strings of View
  // and Tools.
  const uint16_t popupStrings[14] = {256, 257, 258, 259, 263, 264, 260, 261, 1, 263, 1, 1, 264, 262};
  struct CommandHelp {
    uint32_t command;
    uint16_t string;
  };
  const CommandHelp commands[] = {
      {SC_RESTORE, 265}, {SC_MOVE, 266}, {SC_SIZE, 267}, {SC_MINIMIZE, 268}, {SC_MAXIMIZE, 269}, {SC_CLOSE, 278},
      {SC_TASKLIST, 270}, {1101, 271}, {1102, 272}, {1103, 273}, {1104, 274}, {1105, 275}, {1106, 276}, {1107, 277},
      {1199, 278}, {1201, 279}, {1202, 280}, {1203, 281}, {1204, 282}, {1205, 283}, {1206, 284}, {1301, 285},
      {1302, 286}, {1303, 287}, {1304, 288}, {1305, 289}, {1306, 290}, {1307, 291}, {1308, 292}, {1309, 293},
      {1310, 298}, {1311, 299}, {1312, 300}, {1313, 301}, {1314, 294}, {1315, 295}, {1316, 296}, {1317, 297},
      {1318, 302}, {1319, 303}, {1320, 304}, {1401, 305}, {1402, 306}, {1403, 307}, {1404, 308}, {1406, 310},
      {1501, 311}, {1502, 312}, {1995, 315}, {1993, 313}, {1994, 314},
  };
  const size_t commandCount = sizeof commands / sizeof commands[0];
  // 14 popup records, 51 commands and one end record make 66 records, or 396 bytes.
  ASSERT_EQ(data.size / 6, 14 + commandCount + 1);
  for (size_t i = 0; i < data.size / 6; ++i) {
    const uint8_t* record = data.bytes + 6 * i;
    const uint32_t key = dword(record);
    const uint16_t string = word(record + 4);
    if (i < 14) {
      // Popup keys are zero in the resource, since a popup has no command id to store; they are
      // filled in at run time.
      EXPECT_EQ(key, 0u) << "popup record " << i;
      EXPECT_EQ(string, popupStrings[i]) << "popup record " << i;
    } else if (i < 14 + commandCount) {
      // A high word of 0xFFFF marks a command record: command 1101 has the key 0xFFFF044D. It is
      // what tells commands from popups in isPopupRecord.
      EXPECT_EQ(key, 0xFFFF0000u | commands[i - 14].command) << "record " << i;
      EXPECT_EQ(string, commands[i - 14].string) << "record " << i;
    } else {
      EXPECT_EQ(string, 0) << "the last record ends the table";
    }
    if (string) {
      EXPECT_FALSE(loadText(string).empty()) << "help string " << string;
    }
  }
}

namespace {

struct HelpRecord {
  uint32_t key;
  uint16_t string;
};

// Decodes the table into records in resource order, which walkPopups relies on. A missing resource
// gives an empty list, and a partial record at the end is not read. The end record is included.
std::vector<HelpRecord> menuHelpRecords() {
  const RawData data = findResourceData(IDR_MENU_HELP, RT_RCDATA);
  std::vector<HelpRecord> records;
  for (DWORD offset = 0; data.bytes && offset + 6 <= data.size; offset += 6) {
    records.push_back({dword(data.bytes + offset), word(data.bytes + offset + 4)});
  }
  return records;
}

// The end record has string 0, so it does not count as a popup even if its key looks like one.
bool isPopupRecord(const HelpRecord& record) { return (record.key >> 16) != 0xFFFF && record.string != 0; }

// The main window's filling of the popup keys: a depth-first walk of the
// menu bar that hands each popup the next record while popup records last.
// Here each popup's text is recorded with the string of the record it got.
bool walkPopups(HMENU menu, const std::vector<HelpRecord>& records, size_t& next, std::vector<std::string>& pairs) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    HMENU sub = GetSubMenu(menu, i);
    if (!sub) continue;
    // A popup without a record left for it stops the whole walk. The false result passes up
    // through every level, so no later popup takes a record meant for another.
    if (next >= records.size() || !isPopupRecord(records[next])) return false;
    char text[64] = {};
    GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
    // next is shared by all levels of the recursion, so a popup takes its record before its
    // children do. View takes 259, its two sort submenus take 263 and 264, and only then does
    // Tools take 260.
    pairs.push_back(std::string(text) + "=" + std::to_string(records[next++].string));
    if (!walkPopups(sub, records, next, pairs)) return false;
  }
  return true;
}

void collectCommands(HMENU menu, std::vector<UINT>& commands) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    // Submenus must be recognised before the separator test. For an item that opens a submenu
    // GetMenuState returns the item count in the high byte, so a popup with 8 items would have the
    // bit 0x800 set and look like a separator.
    if (HMENU sub = GetSubMenu(menu, i)) {
      collectCommands(sub, commands);
    } else if (!(GetMenuState(menu, i, MF_BYPOSITION) & MF_SEPARATOR)) {
      commands.push_back(GetMenuItemID(menu, i));
    }
  }
}

// A record whose string is 0 does not count as help. The command is cut to 16 bits to fit the low
// half of the key.
bool hasCommandHelp(const std::vector<HelpRecord>& records, UINT command) {
  for (const HelpRecord& record : records) {
    if (record.key == (0xFFFF0000u | (command & 0xFFFF)) && record.string) return true;
  }
  return false;
}

}  // namespace

TEST(Resources, MenuHelpPopupRecordsMatchTheWalkOfTheMenuBar) {
  const std::vector<HelpRecord> records = menuHelpRecords();
  ASSERT_FALSE(records.empty());
  HMENU menu = LoadMenuA(instance(), MAKEINTRESOURCEA(IDR_MAIN_MENU));
  ASSERT_NE(menu, nullptr);
  size_t next = 1;  // the first record is the system menu's
  std::vector<std::string> pairs;
  const bool walkedAll = walkPopups(menu, records, next, pairs);
  EXPECT_TRUE(walkedAll) << "every popup of the menu has a popup record";
  const std::vector<std::string> expected = {
      "&File=257", "&Edit=258", "&View=259", "Sort Do&mains=263", "Sort D&ocuments=264", "&Tools=260", "&?=261",
      " =1", "Sort Do&mains=263", " =1", " =1", "Sort D&ocuments=264", "Se&nd To=262"};
  EXPECT_EQ(pairs, expected);
  EXPECT_FALSE(isPopupRecord(records[next])) << "no popup record is left over";

  std::vector<UINT> commands;
  collectCommands(menu, commands);
  for (UINT command : commands) {
    if (command >= IDM_SEND_TO_FIRST) continue;  // Send To targets show no help
    EXPECT_TRUE(hasCommandHelp(records, command)) << "menu command " << command;
  }
  DestroyMenu(menu);
}

TEST(Resources, ToolbarButtonTableListsTheButtonsThenEnds) {
  const RawData data = findResourceData(IDR_TOOLBAR_BUTTONS, RT_RCDATA);
  ASSERT_NE(data.bytes, nullptr);
  struct Button {
    uint16_t image, command, style, tip;
  };
  // Separators are records of their own in the table, with no command and no tip, so the checks on
  // help and tip texts below skip them.
  const Button separator = {0, 0, 1, 0};
  const Button expected[] = {
      separator,           {0, 1101, 0, 512},   {1, 1103, 0, 514},   separator,          {5, 1201, 0, 518},
      {18, 1202, 0, 519},  separator,           {14, 1203, 0, 528},  {15, 1204, 0, 529}, {16, 1401, 0, 530},
      separator,           {2, 1995, 2, 515},   {3, 1106, 0, 516},   {4, 1107, 0, 517},  separator,
      {11, 1993, 0, 525},  {12, 1994, 0, 526},  separator,           {8, 1307, 2, 522},  {9, 1308, 2, 523},
      {10, 1309, 2, 524},  separator,           {6, 1305, 6, 520},   {7, 1306, 6, 521},  separator,
      {13, 1320, 0, 527},
  };
  const size_t count = sizeof expected / sizeof expected[0];
  ASSERT_EQ(count, 26u);
  // Each button is four 16-bit words, 8 bytes; 26 buttons and the end record make 216 bytes.
  ASSERT_EQ(data.size, 8 * (count + 1));
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* record = data.bytes + 8 * i;
    EXPECT_EQ(word(record), expected[i].image) << "button " << i;
    EXPECT_EQ(word(record + 2), expected[i].command) << "button " << i;
    EXPECT_EQ(word(record + 4), expected[i].style) << "button " << i;
    EXPECT_EQ(word(record + 6), expected[i].tip) << "button " << i;
    if (expected[i].tip) {
      EXPECT_FALSE(loadText(expected[i].tip).empty()) << "tip " << expected[i].tip;
    }
    // The image is an index into the toolbar strip, so it has to stay below the number of images
    // there. Separators pass with image 0.
    EXPECT_LT(word(record), TOOLBAR_IMAGE_COUNT);
    if (expected[i].command) {
      // Commands 1993 to 1995 are in no menu and have their help records for the sake of the
      // toolbar, so removing those records fails here and not in the menu test.
      EXPECT_TRUE(hasCommandHelp(menuHelpRecords(), expected[i].command)) << "button help " << expected[i].command;
    }
  }
  // The end is marked in the image word, which no real button can hold since images stay below
  // TOOLBAR_IMAGE_COUNT.
  EXPECT_EQ(word(data.bytes + 8 * count), 0xFFFF);
}

TEST(Resources, MissingPageIsTenLinesWithCrLfAndATerminatingNul) {
  const RawData data = findResourceData(IDR_MISSING_PAGE, RT_RCDATA);
  ASSERT_NE(data.bytes, nullptr);
  const char expected[] =
      "<html>\r\n<head>\r\n<title>Missing</title>\r\n</head>\r\n<body>\r\n<h1 align=center>Zevoscope</h1>\r\n"
      "<h3 align=center>The requested link is not available.</h3>\r\n"
      "<h3 align=center>Select Back to return to the previous page.</h3>\r\n</body>\r\n</html>\r\n";
  // The size of the array counts its terminating NUL, so the resource must store one too. The size
  // is asserted first because memcmp reads that many bytes from both sides.
  ASSERT_EQ(data.size, sizeof expected);
  EXPECT_EQ(memcmp(data.bytes, expected, sizeof expected), 0);
}

TEST(Resources, DialogHelpMapsArePairsEndedByZeros) {
  struct Map {
    int id;
    std::vector<uint32_t> pairs;
  };
  const Map maps[] = {
      {10, {101, 11, 102, 12, 103, 13, 104, 14, 105, 15, 106, 16, 107, 17}},
      {25, {101, 21, 102, 22, 103, 23, 104, 24, 105, 25, 106, 26, 107, 27, 108, 28, 109, 29,
            113, 23, 114, 24, 115, 25, 116, 26, 117, 27, 118, 28, 119, 29, 201, 30, 202, 30}},
      {35, {101, 41, 102, 42, 103, 43, 104, 44, 1, 45}},
      {40, {101, 51, 102, 52, 103, 53, 104, 54, 1, 55}},
      {45, {101, 61, 102, 61, 103, 62, 104, 63, 105, 63, 106, 64, 107, 65, 108, 66, 111, 68, 112, 68}},
  };
  for (const Map& map : maps) {
    const RawData data = findResourceData(map.id, RT_RCDATA);
    ASSERT_NE(data.bytes, nullptr) << "help map " << map.id;
    std::vector<uint32_t> expected = map.pairs;
    expected.push_back(0);
    expected.push_back(0);
    // Every value takes 4 bytes. The first map has 14 values and the two closing zeros, which
    // makes 64 bytes.
    ASSERT_EQ(data.size, 4 * expected.size()) << "help map " << map.id;
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(dword(data.bytes + 4 * i), expected[i]) << "help map " << map.id << " value " << i;
    }
  }
}

TEST(Resources, BitmapsAreSixteenColourStrips) {
  struct Case {
    int id;
    LONG width, height;
    int images;
  };
  const Case cases[] = {{IDB_TOOLBAR, 19 * 16, 16, 19}, {IDB_SORT_ARROWS, 16, 8, 2}};
  for (const Case& c : cases) {
    // A bitmap resource begins directly with its BITMAPINFOHEADER; the file header of a .bmp file
    // is not part of it.
    const RawData data = findResourceData(c.id, RT_BITMAP);
    ASSERT_NE(data.bytes, nullptr) << "bitmap " << c.id;
    BITMAPINFOHEADER header;
    memcpy(&header, data.bytes, sizeof header);
    EXPECT_EQ(header.biWidth, c.width);
    EXPECT_EQ(header.biHeight, c.height);
    EXPECT_EQ(header.biBitCount, 4);
    EXPECT_EQ(header.biCompression, DWORD(BI_RGB));
    // The standard palette: light grey at 7, which the toolbar maps to the
    // button face, dark grey at 8.
    const RGBQUAD* palette = reinterpret_cast<const RGBQUAD*>(data.bytes + header.biSize);
    EXPECT_EQ(palette[7].rgbRed, 0xC0);
    EXPECT_EQ(palette[8].rgbRed, 0x80);
    // No image of the strip is left blank: each has pixels besides the
    // light grey background.
    const uint8_t* pixels = data.bytes + header.biSize + 16 * sizeof(RGBQUAD);
    // Rows are padded to whole 32-bit units. The toolbar strip is 304 pixels wide, 1216 bits, so a
    // row takes 152 bytes; the 16 pixel strip takes 8.
    const int stride = ((c.width * 4 + 31) / 32) * 4;
    const int imageWidth = c.width / c.images;
    for (int image = 0; image < c.images; ++image) {
      int drawn = 0;
      for (int y = 0; y < c.height; ++y) {
        for (int x = image * imageWidth; x < (image + 1) * imageWidth; ++x) {
          const uint8_t pair = pixels[y * stride + x / 2];
          // Two pixels share a byte and the left one is in the high half: pixels 16 and 17 are
          // both in byte 8, the first in its upper four bits. Rows may be stored bottom up, which
          // does not matter for a count.
          const int index = x % 2 ? pair & 0xF : pair >> 4;
          if (index != 7) ++drawn;
        }
      }
      EXPECT_GT(drawn, 4) << "bitmap " << c.id << " image " << image;
    }
    HBITMAP bitmap = LoadBitmapA(instance(), MAKEINTRESOURCEA(c.id));
    EXPECT_NE(bitmap, nullptr);
    DeleteObject(bitmap);
  }
}

TEST(Resources, IconsLoadAtSixteenPixels) {
  // The loop needs the icon ids to be consecutive: a gap between the first and the last would fail
  // as an icon that does not load.
  for (int id = IDI_ZEVO; id <= IDI_HIDDEN_OVERLAY; ++id) {
    HICON icon = static_cast<HICON>(LoadImageA(instance(), MAKEINTRESOURCEA(id), IMAGE_ICON, 16, 16, 0));
    ASSERT_NE(icon, nullptr) << "icon " << id;
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP mask = {};
    GetObjectA(info.hbmMask, sizeof mask, &mask);
    EXPECT_EQ(mask.bmWidth, 16) << "icon " << id;
    // An icon without a colour bitmap keeps both its masks in hbmMask, one above the other, so the
    // height is doubled to 32.
    EXPECT_EQ(mask.bmHeight, info.hbmColor ? 16 : 32) << "icon " << id;
    // GetIconInfo makes new bitmaps for the caller, so they are deleted apart from the icon.
    DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    DestroyIcon(icon);
  }
}

TEST(Resources, ProgramIconHasSixteenAndThirtyTwoPixelImages) {
  const RawData group = findResourceData(IDI_ZEVO, RT_GROUP_ICON);
  ASSERT_NE(group.bytes, nullptr);
  const uint16_t count = word(group.bytes + 4);
  ASSERT_EQ(count, 2);
  std::vector<int> sizes;
  for (int i = 0; i < count; ++i) {
    // The group has a 6 byte header with the image count at offset 4, then 14 bytes per image, so
    // the second entry starts at 20. Width and height are its first two bytes and the bits per
    // pixel are at offset 6.
    const uint8_t* entry = group.bytes + 6 + 14 * i;
    EXPECT_EQ(entry[0], entry[1]);
    EXPECT_EQ(word(entry + 6), 4) << "16 colours";
    sizes.push_back(entry[0]);
  }
  EXPECT_EQ(sizes, (std::vector<int>{16, 32}));
  HICON large = static_cast<HICON>(LoadImageA(instance(), MAKEINTRESOURCEA(IDI_ZEVO), IMAGE_ICON, 32, 32, 0));
  EXPECT_NE(large, nullptr);
  DestroyIcon(large);
}

TEST(Resources, SplitterCursorHasItsHotSpotAtNineNine) {
  HCURSOR cursor = LoadCursorA(instance(), MAKEINTRESOURCEA(IDC_SPLITTER));
  ASSERT_NE(cursor, nullptr);
  ICONINFO info = {};
  ASSERT_TRUE(GetIconInfo(cursor, &info));
  EXPECT_FALSE(info.fIcon);
  EXPECT_EQ(info.xHotspot, 9u);
  EXPECT_EQ(info.yHotspot, 9u);
  // Only the bitmaps are deleted. LoadCursorA returns a shared cursor, which must not be
  // destroyed.
  DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
}

TEST(Resources, AnimationIsAnRle8ClipThatTheControlPlays) {
  const RawData clip = findResourceData(IDR_EXTRACTING_ANIMATION, "AVI");
  ASSERT_NE(clip.bytes, nullptr);
  ASSERT_GT(clip.size, 200u);
  EXPECT_EQ(memcmp(clip.bytes, "RIFF", 4), 0);
  // The size field of a RIFF file leaves out its own four bytes and the four of the tag before it.
  EXPECT_EQ(dword(clip.bytes + 4), clip.size - 8);
  EXPECT_EQ(memcmp(clip.bytes + 8, "AVI LIST", 8), 0);
  // The main header, then the stream header and format.
  const uint8_t* main = clip.bytes + 24;
  ASSERT_EQ(memcmp(main, "avih", 4), 0);
  // The field is the time per frame in microseconds; 26 frames of a tenth of a second play for 2.6
  // seconds.
  EXPECT_EQ(dword(main + 8), 100000u) << "10 frames per second";
  EXPECT_EQ(dword(main + 8 + 16), 26u) << "frames";
  EXPECT_EQ(dword(main + 8 + 32), 272u);
  EXPECT_EQ(dword(main + 8 + 36), 60u);
  // Skips the main header (8 + 56), the start of the stream list (12) and the stream header (8 +
  // 56), which puts the format chunk 140 bytes after main.
  const uint8_t* format = main + 8 + 56 + 12 + 8 + 56;
  ASSERT_EQ(memcmp(format, "strf", 4), 0);
  BITMAPINFOHEADER header;
  memcpy(&header, format + 8, sizeof header);
  EXPECT_EQ(header.biBitCount, 8);
  EXPECT_EQ(header.biCompression, DWORD(BI_RLE8));

  HWND parent = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPED, 0, 0, 300, 100, nullptr, nullptr, instance(), nullptr);
  ASSERT_NE(parent, nullptr);
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_ANIMATE_CLASS};
  // Registers the animation class, which has to happen before the window of that class is created.
  InitCommonControlsEx(&controls);
  HWND animation = CreateWindowExA(0, ANIMATE_CLASSA, "", WS_CHILD | ACS_TRANSPARENT, 0, 0, 272, 60, parent, nullptr,
                                   instance(), nullptr);
  ASSERT_NE(animation, nullptr);
  EXPECT_TRUE(SendMessageA(animation, ACM_OPENA, reinterpret_cast<WPARAM>(instance()),
                           reinterpret_cast<LPARAM>(MAKEINTRESOURCEA(IDR_EXTRACTING_ANIMATION))));
  // Plays from frame 0 to the last, which 0xFFFF stands for, and repeats without end because of
  // the -1; the stop below ends it.
  EXPECT_TRUE(SendMessageA(animation, ACM_PLAY, static_cast<WPARAM>(-1), MAKELPARAM(0, 0xFFFF)));
  SendMessageA(animation, ACM_STOP, 0, 0);
  DestroyWindow(parent);
}
