#pragma once

class ByteBuffer;

// Texts of the index and the pages as a WARC file may carry them. Each is
// outside input: a line break in one would end its header line and start
// another, so none goes out as it is.

// A URL as a URI: the bytes that may not stand in one (controls, the
// blank, bytes above 127 and "\"<>\\^`{|}") percent-encoded, every other
// byte as it is. An already encoded "%XX" stays as it was.
void appendUriText(ByteBuffer& out, const char* url);

// A header value of the HTTP block: control bytes become blanks, other
// bytes go out as they are.
void appendFieldText(ByteBuffer& out, const char* text);

// A text in UTF-8, as WARC header fields and warc-fields blocks are: a
// text that already is valid UTF-8 as it is, any other as the ANSI code
// page 1252 bytes the program reads it as; control bytes become blanks.
void appendUtf8Text(ByteBuffer& out, const char* text);
