#pragma once
// Texts taken from a data file's bytes: channel names and the fields quoted in error messages.
//
// A file's text is read as UTF-8 when it is valid UTF-8 and otherwise as Windows-1252, the
// usual single-byte code page of such logs, so that "°C" reads the same from either.

#include <QString>

#include <string_view>

// Bytes as text: UTF-8 when valid, else Windows-1252.
QString DecodeFileText(std::string_view Bytes);

// Bytes without a leading UTF-8 byte-order mark.
std::string_view WithoutByteOrderMark(std::string_view Bytes);

// Text fit to be quoted in a message: at most MaxChars characters followed by "…" when it was
// longer, with every control character (C0, DEL, C1, NUL included) shown as U+FFFD.
QString MessageExcerpt(const QString &Text, int MaxChars = 64);
