#include "cli/warc_export.h"

#include <stdio.h>
#include <string.h>

#include <new>

#include "base/byte_buffer.h"
#include "cache/document.h"
#include "cache/document_store.h"
#include "cli/archive_output.h"
#include "cli/document_filter.h"
#include "cli/index_codings.h"
#include "cli/ordered_batches.h"
#include "cli/warc_records.h"
#include "platform/platform.h"

namespace {

constexpr int32_t kReadStep = 1 << 16;
// Buffers that grew past this for a large file are given back once they
// are done with, so that a few large files do not keep their size in every
// slot and thread.
constexpr int32_t kKeptBufferSize = 4 << 20;
// The room of the path the records are written to first.
constexpr size_t kPathCapacity = 1024;
// Documents are handed to the threads in batches: one batch's records go
// to the file in one write, and its documents are told to the listener
// together.
constexpr int32_t kBatchSize = 32;
constexpr int32_t kMaxThreads = 8;
// How many batches may be done ahead of the one the file waits for, per
// thread: enough that no thread waits for a slow batch of another.
constexpr int32_t kSlotsPerThread = 4;

// The cache file's bytes, whole, into `bytes`; its last-write time into
// *fileTime. False when it cannot be opened or read, or is too large to
// hold.
bool readCacheFile(const DocumentStore& store, const Document& document, ByteBuffer& bytes, uint32_t* fileTime) {
  char path[kDocumentPathCapacity];
  if (!documentPath(store, document, path)) return false;
  platform::File* file = platform::openCacheFile(path);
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

void releaseIfLarge(ByteBuffer& bytes) {
  if (bytes.size() > kKeptBufferSize) bytes.release();
}

// The record's date: the last access, else the last change the server
// told, else the file's own time, else the time of the export.
uint32_t recordDate(const Document& document, uint32_t fileTime, uint32_t now) {
  if (document.lastAccessed()) return document.lastAccessed();
  if (document.lastModified()) return document.lastModified();
  return fileTime ? fileTime : now;
}

ExportFailure failureOf(WarcRecords::Failure failure) {
  return failure == WarcRecords::Failure::Random ? ExportFailure::Random : ExportFailure::Memory;
}

// The records of one batch, once made: their members one after the other,
// and which documents were left out.
struct Batch {
  WarcRecords::Failure failure = WarcRecords::Failure::None;
  ByteBuffer bytes;
  bool leftOut[kBatchSize] = {};
};

class ExportJob;

// What each thread makes records with.
struct Maker {
  ExportJob* job = nullptr;
  WarcRecords records;
  ByteBuffer file;
  platform::Thread* thread = nullptr;
};

// The documents to export, cut into batches that the threads make in the
// slots of `order_` and the file takes in order.
class ExportJob {
 public:
  ExportJob(const DocumentStore& store, const RootFolder& root, const IndexCodings& codings, const WarcExport& request)
      : store_(store), root_(root), codings_(codings), request_(request) {}
  ~ExportJob() {
    delete[] documents_;
    delete[] slots_;
  }
  ExportJob(const ExportJob&) = delete;
  ExportJob& operator=(const ExportJob&) = delete;

  bool prepare(int32_t threads) {
    const RootFolder& root = root_;
    count_ = root.countNested();
    documents_ = new (std::nothrow) const Document*[count_ ? count_ : 1];
    slots_ = new (std::nothrow) Batch[kSlotsPerThread * threads];
    if (!documents_ || !slots_) return false;
    int32_t n = 0;
    for (int32_t i = 0; i < root.count(); ++i) {
      for (int32_t j = 0; j < root.domain(i)->count(); ++j) {
        const Document* document = root.domain(i)->document(j);
        if (!request_.filter || request_.filter->passes(*document)) documents_[n++] = document;
      }
    }
    count_ = n;
    return order_.start((count_ + kBatchSize - 1) / kBatchSize, kSlotsPerThread * threads);
  }

  int32_t count() const { return count_; }
  OrderedBatches& order() { return order_; }
  const Document& document(int32_t i) const { return *documents_[i]; }

  void make(int32_t number, Maker& maker) {
    Batch& batch = slots_[order_.slotOf(number)];
    batch.bytes.clear();
    batch.failure = WarcRecords::Failure::None;
    int32_t first = number * kBatchSize;
    int32_t end = first + kBatchSize < count_ ? first + kBatchSize : count_;
    for (int32_t i = first; i < end && batch.failure == WarcRecords::Failure::None; ++i) {
      batch.leftOut[i - first] = !makeRecords(*documents_[i], maker, batch.bytes);
      batch.failure = maker.records.failure();
      releaseIfLarge(maker.file);
    }
    order_.markMade(number);
  }

  // The batch the file waits for, once it is made; null before.
  Batch* nextToWrite() { return order_.nextIsMade() ? &slots_[order_.slotOf(order_.written())] : nullptr; }

 private:
  // The document's records into `out`; false when its file could not be
  // read (or the maker failed: see its failure).
  bool makeRecords(const Document& document, Maker& maker, ByteBuffer& out) {
    uint32_t fileTime = 0;
    if (!readCacheFile(store_, document, maker.file, &fileTime)) return false;
    RecordCodings coding = codings_.find(document);
    uint32_t date = recordDate(document, fileTime, request_.now);
    // A file the index marks as incomplete holds less than the document:
    // the response is marked as cut, the real length goes to its metadata.
    const bool truncated = coding.incomplete;
    const WarcRecords::Response response = {
        document.name(),    date,     document.typeName(), coding.charset, coding.encoding, document.lastModified(),
        document.expires(), truncated};
    char id[RecordIdSource::kIdSize];
    if (!maker.records.response(response, maker.file.data(), maker.file.size(), id, out)) return true;
    // No worker prepares the store any more: the title is read whole,
    // without the lock.
    const char* title =
        request_.withTitles && !(document.flags() & item_flags::kTitlePending) ? document.title() : nullptr;
    if (title || truncated) {
      maker.records.metadata(id, document.name(), date, title, truncated ? int64_t{coding.realLength} : -1, out);
    }
    return true;
  }

  const DocumentStore& store_;
  const RootFolder& root_;
  const IndexCodings& codings_;
  const WarcExport& request_;
  const Document** documents_ = nullptr;
  int32_t count_ = 0;
  Batch* slots_ = nullptr;
  OrderedBatches order_;
};

uint32_t runMaker(void* user) {
  Maker& maker = *static_cast<Maker*>(user);
  makeBatchesToTheEnd(maker.job->order(), [&](int32_t number) { maker.job->make(number, maker); });
  return 0;
}

bool writeAll(ArchiveOutput* file, const ByteBuffer& bytes, WarcExportResult* result) {
  return bytes.size() == 0 ||
         writeOutput(file, bytes.data(), static_cast<size_t>(bytes.size()), result->reason, sizeof result->reason);
}

int32_t threadCount(int32_t asked) {
  int32_t threads = asked > 0 ? asked : platform::processorCount();
  return threads < 1 ? 1 : threads > kMaxThreads ? kMaxThreads : threads;
}

// Writes the batches in order as they are made, making batches itself
// while the next one is not ready. The listener hears of each document,
// counted after `doneBefore` of an export of `later` documents more.
ExportFailure writeBatches(ExportJob& job, Maker& self, ArchiveOutput* file, const WarcExport& request,
                           ExportListener* listener, WarcExportResult* result, int32_t doneBefore, int32_t later) {
  const int64_t whole = int64_t{doneBefore} + job.count() + later;
  const int32_t total = whole > INT32_MAX ? INT32_MAX : static_cast<int32_t>(whole);
  OrderedBatches& order = job.order();
  while (order.written() < order.count()) {
    if (request.interrupted && request.interrupted()) return ExportFailure::Interrupted;
    Batch* batch = job.nextToWrite();
    if (!batch) {
      makeOneBatchOrWait(order, [&](int32_t number) { job.make(number, self); });
      continue;
    }
    if (batch->failure != WarcRecords::Failure::None) return failureOf(batch->failure);
    if (!writeAll(file, batch->bytes, result)) return ExportFailure::Write;
    int32_t first = order.written() * kBatchSize;
    int32_t end = first + kBatchSize < job.count() ? first + kBatchSize : job.count();
    for (int32_t i = first; i < end; ++i) {
      if (batch->leftOut[i - first]) {
        ++result->leftOut;
        if (listener) listener->documentLeftOut(job.document(i));
      } else {
        ++result->exported;
      }
      if (listener) listener->documentDone(doneBefore + i + 1, total);
    }
    releaseIfLarge(batch->bytes);
    order.markWritten();
  }
  return ExportFailure::None;
}

}  // namespace

struct WarcArchive::Parts {
  Maker* makers = nullptr;
  int32_t threads = 0;
  ArchiveOutput* file = nullptr;
  char partPath[kPathCapacity] = "";
  // Every maker's records name it.
  char warcinfoId[RecordIdSource::kIdSize] = "";
  int32_t done = 0;
};

WarcArchive::WarcArchive(const WarcExport& request) : request_(request) {
  result_ = WarcExportResult{ExportFailure::None, 0, 0, ""};
}

WarcArchive::~WarcArchive() {
  if (parts_ && parts_->file) finish();
  if (parts_) delete[] parts_->makers;
  delete parts_;
}

bool WarcArchive::open() {
  parts_ = new (std::nothrow) Parts;
  if (parts_) {
    parts_->threads = threadCount(request_.threads);
    parts_->makers = new (std::nothrow) Maker[parts_->threads];
  }
  if (!parts_ || !parts_->makers) {
    result_.failure = ExportFailure::Memory;
    return false;
  }
  Parts& parts = *parts_;
  switch (outputTargetOf(request_.path, result_.reason, sizeof result_.reason)) {
    case OutputTarget::Refused:
      result_.failure = ExportFailure::Refused;
      break;
    case OutputTarget::Direct:
      parts.file = openDirectOutput(request_.path, result_.reason, sizeof result_.reason);
      break;
    case OutputTarget::PartFile:
      parts.file =
          createPartFile(request_.path, parts.partPath, sizeof parts.partPath, result_.reason, sizeof result_.reason);
      break;
  }
  if (!parts.file) {
    if (result_.failure == ExportFailure::None) result_.failure = ExportFailure::Create;
    return false;
  }
  // The warcinfo record first.
  char* warcinfoId = parts.warcinfoId;
  ByteBuffer head;
  if (!parts.makers[0].records.warcinfo(request_.fileName, request_.software, request_.now, warcinfoId, head)) {
    result_.failure = failureOf(parts.makers[0].records.failure());
  } else if (!writeAll(parts.file, head, &result_)) {
    result_.failure = ExportFailure::Write;
  } else {
    for (int32_t i = 0; i < parts.threads; ++i) parts.makers[i].records.setWarcinfo(warcinfoId);
  }
  return result_.failure == ExportFailure::None;
}

bool WarcArchive::append(const DocumentStore& store, const RootFolder& root, const IndexCodings& codings,
                         ExportListener* listener, int32_t later) {
  if (!parts_ || !parts_->file || result_.failure != ExportFailure::None) return false;
  Parts& parts = *parts_;
  ExportJob job(store, root, codings, request_);
  if (!job.prepare(parts.threads)) {
    result_.failure = ExportFailure::Memory;
    return false;
  }
  for (int32_t i = 0; i < parts.threads; ++i) parts.makers[i].job = &job;
  // The calling thread is the first maker; a thread that cannot be
  // started leaves its share to the others.
  for (int32_t i = 1; i < parts.threads; ++i)
    parts.makers[i].thread = platform::startThread(runMaker, &parts.makers[i]);
  result_.failure = writeBatches(job, parts.makers[0], parts.file, request_, listener, &result_, parts.done, later);
  job.order().stop();
  for (int32_t i = 1; i < parts.threads; ++i) {
    if (!parts.makers[i].thread) continue;
    platform::waitForThread(parts.makers[i].thread);
    platform::closeThread(parts.makers[i].thread);
    parts.makers[i].thread = nullptr;
  }
  for (int32_t i = 0; i < parts.threads; ++i) parts.makers[i].job = nullptr;
  parts.done += job.count();
  return result_.failure == ExportFailure::None;
}

void WarcArchive::fail(ExportFailure failure) {
  if (result_.failure == ExportFailure::None) result_.failure = failure;
}

WarcExportResult WarcArchive::finish() {
  if (!parts_ || !parts_->file) return result_;
  Parts& parts = *parts_;
  char closeReason[sizeof result_.reason];
  if (!closeOutput(parts.file, closeReason, sizeof closeReason) && result_.failure == ExportFailure::None) {
    result_.failure = ExportFailure::Write;
    memcpy(result_.reason, closeReason, sizeof result_.reason);
  }
  parts.file = nullptr;
  // An interruption that came while the last batch was written still
  // leaves no archive behind.
  if (result_.failure == ExportFailure::None && request_.interrupted && request_.interrupted()) {
    result_.failure = ExportFailure::Interrupted;
  }
  if (parts.partPath[0]) {
    if (result_.failure == ExportFailure::None &&
        !commitPartFile(parts.partPath, request_.path, result_.reason, sizeof result_.reason)) {
      result_.failure = ExportFailure::Create;
    }
    if (result_.failure != ExportFailure::None) removePartFile(parts.partPath);
  }
  return result_;
}

WarcExportResult exportWarc(const DocumentStore& store, const IndexCodings& codings, const WarcExport& request,
                            ExportListener* listener) {
  WarcArchive archive(request);
  if (archive.open()) archive.append(store, store.cacheRoot, codings, listener, 0);
  return archive.finish();
}
