#pragma once

class Domain;

// Delete: the cache files of the selected documents (list order), or of
// every document of a domain, hidden ones included, go to the recycle bin
// through the shell, or are deleted for good while Shift is held down. The
// shell asks for confirmation and reports its own progress and errors.
// Documents whose file is gone afterwards are marked Deleted and leave the
// views; the cache index is never touched, nor handed to the shell.
void deleteDocuments(Domain* domain);
