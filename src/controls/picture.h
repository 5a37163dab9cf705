#pragma once
// Pictures over plain values: the template model an edit field works under
// (function codes, edit positions, decimal position, the empty text), the
// formatting of a value by a picture, and the conversion of an edited text
// back into a typed value (TEXTTOVALUE and its four converters).
//
// Positions are 1-based throughout: position 1 is the first character of the
// template; a position outside the template is no edit position.
//
// A picture either begins with "@" (function codes up to the first blank,
// then the template) or is a template alone. Template characters:
//   "A" letter, "N" letter or digit, "X" any, "9" digit (and " ", "+", "-" in
//   a number), "#" digit, " ", "+" or "-", "!" any (made upper case),
//   "Y" yes/no letter, "L" yes/no or true/false letter; any other character
//   is a literal ("." the decimal point and "," a thousands separator in a
//   number).
#include "common/text.h"
#include <QChar>
#include <QDate>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

// The run-time's number and date settings the pictures work with.
// The current date format in upper case: "MM/DD/YYYY", or "DD/MM/YYYY" when
// dates are shown day first (DayFirstDates). Years always have four digits.
QString runtimeDateFormat();

// The localized word list of the run time: 8193 "T", 8194 "F", 8195 "TRUE",
// 8196 "FALSE", 8197 "Y", 8198 "N", 8199 "YES", 8200 "NO"; 8201 and 8202 are
// empty; any other number gives an empty text. A replacement text is stored
// under its number (8193 to 8202) and returned from then on.
QString NATIONALWORD(int number, const std::optional<QString> &replacement = std::nullopt);
// The yes/no letters ("YN") and the true and false letters ("T", "F").
QString yesNoLetters();
QChar trueLetter();
QChar falseLetter();

// True when the one-character text is one of the edit characters "ANX9!YL#";
// an empty text is not.
bool ISEDITTEMPLCHAR(const QString &c);
bool ISEDITTEMPLCHAR(QChar c);

// The first position of `text` (under `templ`) that starts the number: going
// from position 1 while the position is below the text's length, the first
// non-blank character under ".", or under an edit character; a non-blank
// under "," is passed over. The text's length when there is none.
int FIRSTNUMBERPOSITION(const QString &text, const QString &templ);

// A picture split into its function codes (the characters between "@" and
// the first blank, upper case) and its template (what follows the blank,
// untouched). Without "@" the whole picture is the template.
struct PictureParts {
    QString functions;
    QString templ;
    bool hasFunctions = false; // the picture begins with "@"
};
PictureParts splitPicture(const QString &picture);

// The template model of a picture-template edit field.
class PictureTemplate
{
  public:
    // The function codes in flag order: flag 1 is "B", flag 9 "!", flag 10 "A".
    static constexpr const char *FunctionCodes = "BCDERXZ(!A";

    // Assigns a picture (type first: a date type replaces any picture by "@D"
    // and the date template; a number type decides `withoutDecimals`).
    // Function-code flags once set stay set; "E" swaps the separators.
    // Returns the picture as kept.
    QString assignPicture(const QString &picture);

    QString type;    // "C", "N", "D", "L" or empty
    QString picture; // as kept by assignPicture
    QString templ;   // the template part
    bool withoutDecimals = true;
    QChar decimalSeparator = ::decimalSeparator();
    QChar thousandsSeparator = ::thousandsSeparator();
    std::array<bool, 10> flags{};

    bool isNumeric() const { return type == QLatin1String("N"); }
    bool isDate() const { return type == QLatin1String("D"); }
    bool isCharacter() const { return type == QLatin1String("C"); }
    // The flag of one function code ("E", "!", ...).
    bool flag(QChar code) const;

    int length() const { return int(templ.size()); }
    // The template character at a position; a null character outside.
    QChar at(int n) const;
    // 0 for a date; the length plus 1 for a number without "."; otherwise the
    // position of the first "." (0 when there is none).
    int decimalPos() const;
    // The position of the first "9", else of the first "#"; 0 when neither.
    int firstDigitPos() const;
    bool isEditPos(int n) const;
    // From n down to 1, the first edit position; 0 when there is none.
    int prevEditPos(int n) const;
    // From n up to the template's length, the first edit position; n itself
    // when there is none.
    int nextEditPos(int n) const;
    // Whether character c is accepted by template character t.
    bool matches(QChar c, QChar t, bool blankOK = false) const;
    bool isValidChar(QChar c, int n, bool blankOK = false) const
    {
        return matches(c, at(n), blankOK);
    }
    // The template with every edit character made a blank; in a number "."
    // becomes the decimal separator and "," the thousands separator.
    QString emptyValue() const;
};

// The picture a field of this type, length and decimals is shown with when
// it has none of its own: "X" times the length for text, "@D" for a date,
// "L" for a logic value, "#" times the length for a number (with a "." and
// the decimals' "#" at its end when it has decimals); empty for other types.
QString generatedPicture(char type, int length, int decimals);

// The type letter of a value: "N" number, "C" text, "D" date, "L" logic; an
// empty text for no value; "C" for anything else.
QString valueTypeLetter(const QVariant &value);
// A value as plain text, for telling whether an edit changed it: numbers in
// their shortest form ("5", "12.5"), dates as YYYYMMDD, logic as "T"/"F",
// no value as an empty text.
QString valueText(const QVariant &value);

// A value formatted by a picture, one character per template position where
// the picture has a template: numbers right-aligned before the decimal point
// with blanks ahead (also in the "," positions left of the first digit), the
// decimal separator at the template's "." and the thousands separator at its
// ","; a number too wide for the template shows "*" in every digit position.
// Function codes: "E" swaps the separators, "Z" shows zero as blanks, "B"
// aligns left, "X" writes " DB" behind a negative number, "C" writes " CR"
// behind a positive one, "(" puts a negative number in parentheses, "!"
// makes text upper case, "R" inserts the template's literals into text
// (without it a literal stands in place of the text's character). A date is
// written in the current date format (day first with "E"), blank when empty;
// a logic value as "T"/"F" ("Y"/"N" under "Y"). No value gives an empty text.
QString formatByPicture(const QVariant &value, const QString &picture);

// An edited text turned back into a value by its picture and type. The type
// is a text whose first letter (either case) names the type; exactly two
// characters with a "0" second ("N0") switch on the empty-value option, under
// which an empty text gives the type's empty value (no value for numbers).
// "N" gives a double (or no value), "C" a QString, "L" a bool, "D" a QDate;
// any other letter gives no value. The picture is taken in upper case.
QVariant TEXTTOVALUE(const QString &text, const QString &picture, const QString &type);
// The four converters; the picture is given in upper case.
std::optional<double> TEXTTONUMBER(const QString &text, const QString &picture, bool emptyValue);
QString TEXTTOSTRING(const QString &text, const QString &picture, bool emptyValue);
bool TEXTTOLOGIC(const QString &text, const QString &picture, bool emptyValue);
QDate TEXTTODATE(const QString &text, const QString &picture, bool emptyValue);
