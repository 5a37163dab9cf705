#pragma once
// What an edit takes as it is typed into, as its dialog resource gives it:
// a picture, capitals on the letters typed, and a text limit counted in the
// bytes the field's file gets. The rules act on what the user types (and
// pastes), never on a text the program puts into the edit, so a stored
// "Widget blue" stays as it is when one key is typed after it.
//
//  - A number picture ("9999999.99", "9999"): digits are typed from the
//    right through the picture, the decimal key jumps into the decimals,
//    minus and plus change the sign, every other character is refused, and
//    a number longer than the picture, or than a smaller limit, is refused
//    with a beep and the text kept (the number entry of
//    controls/numberentry.h).
//  - A character template ("!!!!", "!XXXXXXXXXXX", "99999"): each position
//    takes what its template character allows: "9" or "#" a digit, "A" a
//    letter, "N" a letter or digit, "X" or "!" anything, a "!" making it a
//    capital; a character a position refuses is dropped with a beep. The
//    template's length is the text limit. "@!" makes every letter a capital;
//    "@R" keeps a template of digit places ("@R 99999") a character
//    template that takes digits as they are typed, leading zeros included.
//  - Capitals: every letter typed becomes a capital.
//  - A limit: single-line edits take at most that many characters (one
//    byte each in the file); a memo edit takes at most that many bytes,
//    counting each line end as the two bytes CR LF the file gets.
//
// Works on QLineEdit (and its subclasses MYSLE and the line edit of a combo
// box) and QPlainTextEdit. RIGHTSLE and its date fields have pictures of
// their own and take no rules.
#include <QString>

class QWidget;

namespace controls
{

struct TypingRules {
    QString picture;       // the edit's picture, if any
    bool capitals = false; // every letter typed becomes a capital
    int limit = 0;         // the most bytes of the file; 0: no limit

    bool isEmpty() const { return picture.isEmpty() && !capitals && limit == 0; }
    // The number picture's own limit, the template's length or `limit`,
    // whichever is smaller; 0 when there is none.
    int effectiveLimit() const;
    // True for a number picture (digits, ".", "," and the like).
    bool isNumberPicture() const;
};

// Gives the edit its rules (an empty set takes them away).
void setTypingRules(QWidget *edit, const TypingRules &rules);
// The rules the edit has; empty when it has none.
TypingRules typingRulesOf(const QWidget *edit);
// `text` as typing it into the empty edit would leave it: what its template
// refuses dropped, its capitals made, cut to its limit. For a text the
// program enters on the user's behalf (a carried address).
QString asTyped(const QWidget *edit, const QString &text);

// The bytes a text takes in a table or text file: one per character (the
// file is Windows-1252; a character it cannot hold becomes one "?"), and two
// for each line end, which the file holds as CR LF.
int fileBytes(const QString &text);
// A memo's text as its file holds it (line ends CR LF) and as an edit shows
// it (line ends LF); each reverses the other exactly.
QString toFileLineEnds(const QString &text);
QString fromFileLineEnds(const QString &text);

} // namespace controls
