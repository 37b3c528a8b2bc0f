#pragma once
// The few declarations of the Berkeley DB 1.85 interface that the builder
// uses, with the layout of the library's public db.h. Debian's libdb1-compat
// ships the library (exported as dbopen@GLIBC_2.0) but no header.
#include <stddef.h>
#include <stdint.h>

extern "C" {

struct DBT {
  void* data;
  size_t size;
};

enum DBTYPE { DB_BTREE, DB_HASH, DB_RECNO };

// Flags of put and seq.
constexpr unsigned R_FIRST = 3;
constexpr unsigned R_NEXT = 7;
constexpr unsigned R_NOOVERWRITE = 8;

struct DB {
  DBTYPE type;
  int (*close)(DB*);
  int (*del)(const DB*, const DBT*, unsigned);
  int (*get)(const DB*, const DBT*, DBT*, unsigned);
  int (*put)(const DB*, DBT*, const DBT*, unsigned);
  int (*seq)(const DB*, DBT*, DBT*, unsigned);
  int (*sync)(const DB*, unsigned);
  void* internal;
  int (*fd)(const DB*);
};

struct HASHINFO {
  unsigned bsize;
  unsigned ffactor;
  unsigned nelem;
  unsigned cachesize;
  uint32_t (*hash)(const void*, size_t);
  int lorder;
};

// Byte orders of HASHINFO.lorder.
constexpr int kLittleEndian = 1234;
constexpr int kBigEndian = 4321;

DB* dbopen(const char* file, int flags, int mode, DBTYPE type, const void* openinfo);
}
