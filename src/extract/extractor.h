#pragma once
#include <stdint.h>

#include "base/message_code.h"
#include "base/named_item.h"
#include "extract/save_options.h"
#include "extract/url.h"

class Document;
class DocumentStore;

// One document of a Save As job. Its name is a copy of the document's URL,
// the key by which the job keeps and finds its items.
class SaveItem final : public NamedItem {
 public:
  static constexpr uint32_t kProcessed = 0x1;
  // The single document whose file name the user typed: it never gets a
  // counter and is never questioned.
  static constexpr uint32_t kNamedByUser = 0x2;
  static constexpr uint32_t kCounterAdded = 0x4;
  // The item's file replaces a file of the folder: the user chose to
  // overwrite it, or typed its name. Any other file of the job takes a
  // name that nothing has.
  static constexpr uint32_t kReplacesFile = 0x8;

  // The local name is the document's suggested file name in the short or
  // the long form. Status 0, or -1 when memory ran out.
  SaveItem(Document* document, bool shortForm);
  ~SaveItem() override;

  Document* document() const { return document_; }
  const ParsedUrl& url() const { return url_; }
  const char* localName() const { return localName_; }
  // Takes a copy of the name, made safe as suggested names are (a name the
  // system would change, or that would reach into another folder, never
  // stays). False when memory ran out.
  bool setLocalName(const char* name);

 private:
  Document* document_;
  ParsedUrl url_;
  char* localName_ = nullptr;
};

// What a job asks and tells the one who runs it. Every member has a default
// that asks nothing and shows nothing.
class ExtractionHost {
 public:
  virtual ~ExtractionHost() = default;
  // A local name is taken by a file that this job did not write: the answer
  // (a duplicate_answer choice, with kForAll when it is to hold for every
  // later name), given the current one.
  virtual uint32_t askDuplicate(const char* name, uint32_t answer);
  // True once the user cancelled the job from that question: the work stops
  // before the next document.
  virtual bool cancelled();
  // The document being saved and its local name.
  virtual void showItem(const char* url, const char* localName);
  // `position` of `total` documents are done; the total grows as pages add
  // the documents they link to.
  virtual void showProgress(int32_t position, int32_t total);
  // A file is in the folder whole under `localName`: a document's (`url`),
  // or the missing page (`url` null).
  virtual void fileSaved(const char* url, const char* localName);
  // The document is about to be named for the job: a host whose store has
  // not read every title may read this document's now, when its name is
  // made of it.
  virtual void willName(Document* document);
};

// The work list of one Save As job into one folder. Pages are rewritten so
// that their links point at the saved copies; other documents are copied.
// A page, and any file that replaces one, goes to a temporary name in the
// folder first and takes its own name only once it is complete, so that a
// cancel or a failure leaves no half-written page and an overwritten file
// stays whole until then; a copy that replaces nothing is made under its
// own name, and a failure removes it.
class Extractor;

// The job's options (save_options) and host (null for the defaults); the
// names of the folder's entries are read now. Null on failure, with the
// code in *result: -1, or 795 when the folder cannot be listed.
Extractor* createExtractor(const DocumentStore& store, const char* folder, uint32_t options, ExtractionHost* host,
                           MessageCode* result);
void destroyExtractor(Extractor* extractor);

// Adds the document under its suggested name, asking the host when a file
// of the folder has that name. The new item's index, or -1 when it was
// skipped or adding it failed (the extractor is then failed).
int32_t addDocument(Extractor* extractor, Document* document);
// The same for an item built by the caller, which the extractor takes over
// (and destroys when it is not added).
int32_t addItem(Extractor* extractor, SaveItem* item);

// Saves every item, in the order of their URLs, and the documents they
// lead to; then, unless the job was cancelled, the missing page when a link
// points at it. 0, or the code of the step that failed (-1, or 795).
MessageCode runExtraction(Extractor* extractor);
MessageCode processItem(Extractor* extractor, SaveItem* item);
// Writes the missing page when a link points at it. 0, or 795.
MessageCode writeMissingPage(Extractor* extractor);

// For the caller's reports.
int32_t extractorItemCount(const Extractor& extractor);
// True once adding or saving failed: the job can only end in failure.
bool extractorFailed(const Extractor& extractor);
const SaveItem* extractorItem(const Extractor& extractor, int32_t index);
