#pragma once

class DocumentStore;

// Netscape shows cached documents without going on line only while its
// verification setting is CheckNever. The program changes the setting of
// the store's profile with the user's consent, remembers the old one in the
// store, and puts it back at exit (with ResetBrowserOptions) or before
// another profile takes effect.

// Saves the profile's setting unless one is saved already, then writes
// CheckNever.
void adjustOfflineSetting(DocumentStore* store);
// Writes the saved setting back while the profile still says CheckNever (a
// setting the user has changed meanwhile stays), forgets it and lets the
// offline questions be asked again. Nothing when nothing is saved.
void resetOfflineSetting(DocumentStore* store);
