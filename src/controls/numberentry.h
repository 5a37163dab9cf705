#pragma once
// The number half of the edit field RIGHTSLE (its operations PROCESSNUM,
// SETFIELD, RSLEPASTE and CURRENCYSYMBOL live in numberentry.cpp) and the
// formatted text behind every field with a picture: the picture split into
// its function codes and its template, the edit positions, the number-aware
// deletion of a selection and the locale-aware empty text. The picture
// formatting of numbers the fields use is here as plain functions.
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

// One key-down (virtual-key code) or one typed character (its code), as the
// number entry tells them apart. Codes: 8 Backspace, 9 Tab, 13 Enter, 35 End,
// 36 Home, 37 Left, 39 Right, 46 Delete.
struct EditKey {
    bool isChar = false;
    int code = 0;
    bool shift = false;
    static EditKey keyDown(int code, bool shift = false) { return {false, code, shift}; }
    static EditKey character(QChar c) { return {true, int(c.unicode()), false}; }
};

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
    int mode() const { return mode_; }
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
