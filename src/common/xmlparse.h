#pragma once
// The one tag reader of the card paths: a single element's content out of
// a reply or result text, found by its name and closing bracket. It never
// parses the text as a whole and never fails: every outcome is a text.
#include <QString>

// The content of the first element `name` (any case) of `text`, in upper
// case, exactly as it stands between the tags (nothing trimmed, no
// character references decoded); "N/A" when the element is absent or empty.
// The start tag is found as the name followed by ">" (so a longer name
// ending in the same letters, or a prefixed one, matches too); the end tag
// must be "</" + name + ">" exactly. A start tag without that end tag gives
// "Invalid XML response for <NAME>. No </NAME> was found.".
QString XML_PARSE(const QString &text, const QString &name);

// The same element in the case the text has it (the search ignores case), for
// the values that are stored as the peer sent them. A start tag without its
// end tag gives "Sorry - invalid XML response for <NAME>. No </NAME> was
// found."; an element that is absent or empty gives " - Sorry - the response
// field <NAME> was empty or missing. The response received follows:" + CR CR
// + the whole text, so that a caller never stores an empty value; the card
// numbers written out in that text are masked (maskCardNumbersIn), as the
// value is stored and logged.
QString XML_PARSENU(const QString &text, const QString &name);

// A value as it stands in a request element: "&", "<" and ">" as "&amp;",
// "&lt;" and "&gt;", nothing else changed.
QString xmlEscaped(const QString &value);
