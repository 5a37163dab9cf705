#pragma once
// The number half of the edit field RIGHTSLE (its operations PROCESSNUM,
// SETFIELD, RSLEPASTE and CURRENCYSYMBOL live in numberentry.cpp) and the
// formatted text behind every field with a picture: the picture split into
// its function codes and its template, the edit positions, the number-aware
// deletion of a selection and the locale-aware empty text. The number entry
// itself (one key applied to a number text) and the picture formatting of
// numbers are plain functions here; the field only hands them its state.
#include "common/text.h"
#include "controls/picture.h"
#include <QChar>
#include <QString>

class RIGHTSLE;
struct FIELDSPEC;

// The number written through a number picture (the picture formatting of
// controls/picture.h): digits ("9", "#") filled from the right, "." the
// decimal point, "," a thousands separator shown only between digits, "-" in
// front of the first digit, any other character kept; a number the template
// cannot hold comes out as "*" in every digit position. Without a template,
// the number's shortest text.
QString formatNumberPicture(double value, const QString &picture);
// The number formatted by a field description: through its picture when it
// has one, else right-aligned in its length with its decimals.
QString formatNumberSpec(double value, const FIELDSPEC &spec);
// The number a text holds: thousands separators and any other character but
// digits, the decimal point and a minus (or an opening parenthesis, which
// also marks a negative) are dropped.
double readNumberText(const QString &text);

// The editing keys the number entry tells apart.
enum class NumberKey { None, Backspace, Tab, Enter, End, Home, Left, Right, Delete };

// The editing key a typed character stands for: the number entry tells keys
// apart by their code alone, key-down or character, so a typed "#" counts as
// End, "$" as Home, "%" as Left, "'" as Right and "." as Delete wherever the
// entry asks which key it has (a "." is also the decimal key).
NumberKey numberKeyOfCharacter(QChar c);
// The editing key of a key-down (a Qt::Key): Backspace, Delete, Home, End
// and the arrow keys left and right; None for any other key.
NumberKey numberKeyOfKeyDown(int key);

// One key-down or one typed character, as the number entry receives it.
struct EditKey {
    bool isChar = false;             // a typed character; otherwise a key-down
    NumberKey key = NumberKey::None; // the key, or the key the character stands for
    QChar character;                 // the typed character (null for a key-down)
    bool shift = false;
    static EditKey keyDown(NumberKey key, bool shift = false)
    {
        return {false, key, QChar(), shift};
    }
    static EditKey typed(QChar c) { return {true, numberKeyOfCharacter(c), c, false}; }
};

// What the number entry needs to know of its field.
struct NumberEntryField {
    QString picture;                 // the field's picture
    const FIELDSPEC *spec = nullptr; // its field description, when it has one
    int length = 0;                  // the field's LENGTH
    bool time = false;               // a time picture ("99:99")
    bool overwrite = false;          // a typed digit replaces the character after the caret
    QString ignoreChars;             // removed from number text before it is read
    QString currencySymbol;          // the currency symbol the field read, if any
};

// The field's text, selection and entry marks when a key arrives.
struct NumberEntryState {
    QString text;
    int start = 0;                // selection start; the caret when nothing is selected
    int finish = 0;               // selection end (exclusive); equal to start without a selection
    bool allSelected = false;     // the next key replaces the whole number
    bool negativePending = false; // the next digit makes the number negative
};

// What one key does to the field.
struct NumberEntryResult {
    bool show = false;     // text and caret (an empty selection) replace the field's
    QString text;          // the field's text afterwards
    int caret = 0;         // the caret afterwards (the old selection start when not shown)
    bool beep = false;     // the key was refused
    bool modified = false; // the field is marked modified and its value changed
    bool allSelected = false;
    bool negativePending = false;
};

// One key applied to a number or time field: digits enter at the caret and
// the number stays right-aligned under its picture, the decimal key jumps
// into the decimals, minus and plus change the sign, Backspace and Delete
// remove digits without breaking the picture, and a whole selected number
// is replaced by the next key. A number longer than the field or one the
// picture cannot show is refused with a beep and the text stays.
NumberEntryResult enterNumberKey(const NumberEntryField &field, const NumberEntryState &state,
                                 const EditKey &key);

// The text read as a number (characters of the field's ignore list removed;
// a time's ":" removed and the multiplier not applied), times the
// multiplier, formatted by the field description or the picture. A pending
// minus is used up once the number is not zero.
QString reformatNumberText(const QString &text, int multiplier, const NumberEntryField &field,
                           bool &negativePending);

// The formatted text of a field with a picture. Positions are 1-based.
class RIGHTSLEFORMATTEDSTRING
{
  public:
    RIGHTSLEFORMATTEDSTRING(RIGHTSLE *owner, const QString &picture, QChar type, int overwriteMode,
                            const QString &defaultTemplate, int scrollMode);

    const QString &picture() const { return picture_; }
    void setPicture(const QString &picture);
    const QString &templ() const { return templ_; }
    const QString &functions() const { return functions_; }
    QChar type() const { return type_; }
    void setType(QChar type) { type_ = type; }
    int scrollMode() const { return scrollMode_; }

    // True when the template character at that position is one the user fills
    // ("A", "N", "X", "9", "!", "Y", "L", "#").
    bool isEditPosition(int position) const;
    // The last edit position at or before `position`; 0 when there is none.
    int lastEditPositionBefore(int position) const;

    // Removes the selection from start to end (1-based, end exclusive as the
    // edit gives it) and brings the owner's text up to date.
    void DELETESELECTION(int start, int end);
    // The text shown for an empty value.
    QString EMPTYVALUE();

    // The stored selection being deleted (inclusive, 1-based); 0 and 0 outside
    // a deletion.
    int selStart() const { return selStart_; }
    int selEnd() const { return selEnd_; }

  private:
    // The character at the position of `text` removed, the characters on the
    // left moved in (right alignment) or those on the right (left
    // alignment), keeping the template's literals in place.
    void deleteChar(QString &text, int position, bool rightAlign) const;

    RIGHTSLE *owner_;
    QString picture_;
    QString functions_;
    QString templ_;
    QChar type_;
    int mode_;
    int scrollMode_;
    int selStart_ = 0;
    int selEnd_ = 0;
};

// The picture type a picture implies when no type is given: "D" for "@D",
// "L" for "@L" or a "Y"/"L" template, "N" for a template of digit positions,
// points, commas, "$", "*", "-" and blanks, otherwise "C".
QChar pictureTypeOf(const QString &picture);
