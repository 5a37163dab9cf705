#pragma once
// Text and number helpers: numbers out of typed text, text stripped down to
// the characters a field or a device accepts, delimited lists, the n-th
// occurrence of a text, the support call chain and appending text to a file.
// Positions are 1-based; 0 means "not found". Digits are "0"-"9"; letters are
// A-Z in either case (accented letters are not letters here).
#include <QString>
#include <QStringList>
#include <source_location>

// value rounded to the given number of decimals, half away from zero on the
// decimal value as it is written (1.005 gives 1.01, -2.5 gives -3).
double ROUND(double value, int decimals);

// The number in a typed text: the digits and points are kept in order and
// their leading part that forms a number is read ("$1,234.50" gives 1234.5);
// a "-" anywhere makes it negative. No digits give 0.
double NUMERIC(const QString &text);
// The text with every character removed that is not a digit or ".".
QString NUMSTRING(const QString &text);
// True when every character is a digit; the empty text counts as digits.
bool ISNUMSTRING(const QString &text);
// The digits at the end of the text once its outer blanks are gone
// ("INV-00123" gives "00123"); empty when it does not end in a digit.
QString RTNUM(const QString &text);
// The characters whose decimal codes are listed, comma-separated ("27,112,0"),
// for printer and drawer control sequences. Each character is the
// Windows-1252 character of its code, so the text converts back to exactly
// those bytes. Codes of 256 or more are skipped, except the last, which
// gives the character of its low byte; an empty list gives one code 0.
QString MAKEPSTRING(const QString &codes);

// Cleaning: each keeps the characters of its set, in order and case.
// Letters and digits.
QString ALPHANUMERIC(const QString &text);
// Letters, digits, "." and the blank.
QString CLEANSTRING(const QString &text);
// Each word with its first letter capital and the rest small; a word starts
// after white space ("JOHN o'SMITH" gives "John O'smith").
QString properCase(const QString &text);
// Letters, digits and " .-@&(){},/\+_"; one trailing "," is dropped, then,
// unless the text holds an "@" (an e-mail address), every word is put in
// proper case ("john smith," gives "John Smith").
QString CLEANSTR2(const QString &text);
// Letters, digits, the blank and -/\#@$&()+=*%!.?><{}[]; outer blanks trimmed.
QString CLEANSTRING2(const QString &text);
// As CLEANSTRING2, keeping carriage returns and line feeds as well.
QString CLEANSTR3(const QString &text);

// Splits at every occurrence of a delimiter of any length; empty parts are
// kept, but a blank or empty remainder after the last delimiter is not. The
// empty text gives no elements.
QStringList STRING2ARRAY(const QString &text, const QString &delimiter);
// Every element but the last, each followed by the delimiter.
QString ARRAY2STRING(const QStringList &values, const QString &delimiter = QStringLiteral(","));
// Splits at a one-character delimiter with every element trimmed of blanks
// ("a, b ,c" gives a, b, c); with the blank as delimiter a run of blanks is
// one separator. The empty text gives one empty element.
QStringList FT_PARSE(const QString &text, const QString &delimiter = QStringLiteral(" "));
// Position of the given (non-overlapping) occurrence of find in text, or 0.
// Case is ignored unless ignoreCase is false.
int FT_FINDITH(const QString &find, const QString &text, int occurrence, bool ignoreCase = true);

// Marks an operation as active for the support text of LISTSTACK for as long
// as the object lives:  OperationScope scope("POS:POSSAVE");
class OperationScope
{
  public:
    explicit OperationScope(const char *name,
                            std::source_location where = std::source_location::current());
    ~OperationScope();
    OperationScope(const OperationScope &) = delete;
    OperationScope &operator=(const OperationScope &) = delete;
};

// The support text listing the active operations, innermost first:
// "Please Note The Following Before Calling For Support:" CR CR, then one
// "Called from: NAME (line)" CR per operation. The innermost operation shows
// the line of the LISTSTACK call when it was marked in the calling
// function; the others show the line where they were marked.
QString LISTSTACK(std::source_location where = std::source_location::current());

// Appends the text (as Windows-1252, in one write) to the file, creating it
// when missing, after deleting it first when eraseFirst is set. A file that
// cannot be opened or a short write is reported with MSG under "FILE ERROR
// IN FUNCTION STRING2FILE"; the caller is not told.
void STRING2FILE(const QString &text, const QString &fileName, bool eraseFirst = false);

// Blank trimming as xBase does it: only the blank counts, so tabs and line
// breaks are kept as text. ALLTRIM, LTRIM and TRIM.
QString trimBlanks(const QString &text);
QString trimLeadingBlanks(const QString &text);
QString trimTrailingBlanks(const QString &text);

// The number at the start of a text as xBase's VAL reads it: leading blanks,
// an optional sign, digits with at most one decimal point; the first other
// character ends it ("  -12.5kg" gives -12.5, "1.2.3" gives 1.2). A text
// that starts with no digit gives 0.
double VAL(const QString &text);

// The number separators of the whole program's number texts.
inline QChar decimalSeparator()
{
    return u'.';
}
inline QChar thousandsSeparator()
{
    return u',';
}
