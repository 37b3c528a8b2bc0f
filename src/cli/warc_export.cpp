#include "cli/warc_export.h"

#include "cache/document.h"
#include "cache/document_store.h"
#include "cli/byte_buffer.h"
#include "cli/index_codings.h"
#include "platform/platform.h"

namespace {

constexpr int32_t kReadStep = 1 << 16;

// The cache file's bytes, whole, into `bytes`; its last-write time into
// *fileTime. False when it cannot be opened or read, or is too large to
// hold.
bool readCacheFile(const DocumentStore& store, const Document& document, ByteBuffer& bytes, uint32_t* fileTime) {
  char path[kDocumentPathCapacity];
  if (!documentPath(store, document, path)) return false;
  platform::File* file = platform::openForReading(path);
  if (!file) return false;
  *fileTime = platform::fileModifiedTime(file);
  bytes.clear();
  int32_t got = -1;
  while (char* room = bytes.reserve(kReadStep)) {
    got = platform::readFile(file, room, kReadStep);
    if (got <= 0) break;
    bytes.commit(got);
  }
  platform::closeFile(file);
  if (!bytes.failed()) return got == 0;
  bytes.release();
  return false;
}

// The record's date: the last access, else the last change the server
// told, else the file's own time, else the time of the export.
uint32_t recordDate(const Document& document, uint32_t fileTime, uint32_t now) {
  if (document.lastAccessed()) return document.lastAccessed();
  if (document.lastModified()) return document.lastModified();
  return fileTime ? fileTime : now;
}

}  // namespace

WarcExportResult exportWarc(const DocumentStore& store, const IndexCodings& codings, const WarcExport& request,
                            ExportListener* listener) {
  WarcExportResult result = {WarcWriter::Failure::None, 0, 0};
  WarcWriter writer;
  const RootFolder& root = store.cacheRoot;
  int32_t total = 0;
  for (int32_t i = 0; i < root.count(); ++i) total += root.domain(i)->count();
  int32_t done = 0;
  ByteBuffer bytes;
  if (writer.begin(request.path, request.fileName, request.software, request.now)) {
    for (int32_t i = 0; i < root.count() && writer.failure() == WarcWriter::Failure::None; ++i) {
      const Domain& domain = *root.domain(i);
      for (int32_t j = 0; j < domain.count() && writer.failure() == WarcWriter::Failure::None; ++j) {
        const Document& document = *domain.document(j);
        uint32_t fileTime = 0;
        if (!readCacheFile(store, document, bytes, &fileTime)) {
          ++result.leftOut;
          if (listener) listener->documentLeftOut(document);
        } else {
          RecordCodings coding = codings.find(document);
          uint32_t date = recordDate(document, fileTime, request.now);
          WarcWriter::Response response = {
              document.name(),   date, document.typeName(), coding.charset, coding.encoding, document.lastModified(),
              document.expires()};
          char id[RecordIdSource::kIdSize];
          if (!writer.writeResponse(response, bytes.data(), bytes.size(), id)) break;
          // No worker runs any more: the title is read whole, without the lock.
          if (request.withTitles && !(document.flags() & item_flags::kTitlePending)) {
            writer.writeTitle(id, document.name(), date, document.title());
          }
          ++result.exported;
        }
        if (listener) listener->documentDone(++done, total);
      }
    }
  }
  writer.finish();
  result.failure = writer.failure();
  return result;
}
