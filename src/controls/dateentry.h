#pragma once
// The date template of the date fields: the current date format with its
// day, month and year letters made digit positions ("99/99/9999"). Digits
// fill the digit positions, the separators stand where they are, nothing
// else is typed and nothing goes past the end. A key is one plain function
// of the field's text and selection, so the field only hands it its state.
#include <QChar>
#include <QString>

namespace controls
{

// The template of the current date format: "99/99/9999".
QString dateTemplate();

// True when the text holds no digit: the blank date ("  /  /    ", or empty).
bool isBlankDateText(const QString &text);
// True when the text reads as a date, or is the blank date: a text a date
// field can give as its value.
bool isReadableDateText(const QString &text);

enum class DateKey { Character, Backspace, Delete };

struct DateEntryResult {
    QString text;      // the field's text afterwards (under the template)
    int caret = 0;     // the caret afterwards, as an empty selection
    bool beep = false; // the key was refused
};

// One key applied to a date field's text with the selection start to finish
// (0-based, finish exclusive; equal without a selection). A selection is
// blanked first (its digits; the separators stay); a digit then goes into
// the next digit position at or after the caret, which moves on past a
// separator; any other character, and a digit past the last position, is
// refused with a beep. Backspace blanks the digit before the caret (a beep
// when there is none), Delete the digit at it, moving on past a separator.
DateEntryResult enterDateKey(const QString &text, int start, int finish, DateKey key,
                             QChar character = QChar());

} // namespace controls
