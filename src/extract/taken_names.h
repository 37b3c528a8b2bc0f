#pragma once
#include <stdint.h>

// The names taken in the target folder of a Save As job: every entry the
// folder held when the job started, under its name and, where the system
// gives one, under its short 8.3 name as well (either opens the file, so a
// document named like the short name would replace it), and every name
// the job handed out since. Names are found without regard to case, by a
// hash of the names folded through the system's lower-case table: a job
// hands out a name for each of its documents, and a sorted set moved half
// of itself for each.
class TakenNames {
 public:
  struct Entry {
    char* name;      // as the folder spells it; for a listed entry its long name
    uint32_t flags;  // item_flags::kClaimed once the job handed the name out
    // The name whose counter names were last made from this entry, and the
    // counter it reached: the counters below it were taken then, and a name
    // once taken stays so for the job.
    char* counterBase;
    bool counterShortForm;
    int32_t counterCapacity;
    unsigned nextCounter;
  };

  TakenNames() = default;
  ~TakenNames();
  TakenNames(const TakenNames&) = delete;
  TakenNames& operator=(const TakenNames&) = delete;

  // The entries that the pattern ("FOLDER\*.*") lists, folders, "." and ".."
  // among them. Null when memory ran out or the folder could not be listed
  // (*unlisted then tells which).
  static TakenNames* ofFolder(const char* pattern, bool* unlisted);

  // The entry that has the name, as its name or its short name; null when
  // none has.
  Entry* find(const char* name) const;
  // Adds the name as a new entry, claimed; null when memory ran out.
  Entry* claim(const char* name);
  // Lets another name find the entry of `name` (a short name that the
  // system gave its file). False when there is no such entry or memory ran
  // out.
  bool addOtherName(const char* name, const char* otherName);
  // A name that no entry has, made from `name` as uniqueName makes it, with
  // the same counter it would choose; not added.
  bool uniqueName(const char* name, bool shortForm, char* out, int32_t capacity);

 private:
  struct Key {
    char* text;
    int32_t entry;
    uint32_t hash;
  };
  int32_t addKey(const char* text, int32_t entry);
  bool growTable();
  int32_t findKey(const char* text, uint32_t hash) const;
  static uint32_t hashOf(const char* text);

  Entry** entries_ = nullptr;
  int32_t entryCount_ = 0;
  int32_t entryCapacity_ = 0;
  Key* keys_ = nullptr;
  int32_t keyCount_ = 0;
  int32_t keyCapacity_ = 0;
  int32_t* table_ = nullptr;  // 1 + a key's index, 0 for an empty slot
  uint32_t tableMask_ = 0;
  bool outOfMemory_ = false;
};
