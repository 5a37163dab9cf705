#pragma once
// A dialog resource as data: the window's name, caption, size and font, and
// its controls with their ids, names, kinds, rectangles (in dialog units),
// captions, tips, status texts, fonts, colours and text alignment, and what
// each input control takes: its picture, text limit, capitals, read-only
// state, tab stop and focus selection; a button's image and a control's
// context menu. Resources are text files
// compiled into the program, each named by its resource name in capitals
// (resources/dialogs/NAME.dlg, read from ":/dialogs/NAME.dlg"); the line
// format is described in dialogresource.cpp.
#include <QColor>
#include <QList>
#include <QPair>
#include <QRect>
#include <QSize>
#include <QString>

namespace controls
{

enum class ControlKind {
    PushButton,       // "button"
    DefaultButton,    // "defbutton": the button Enter presses
    Edit,             // "edit": single-line edit
    MySle,            // "mysle": single-line edit of the pages (MYSLE)
    MultiLineEdit,    // "mle"
    FixedText,        // "text": static text
    CheckBox,         // "check"
    RadioButton,      // "radio"
    GroupBox,         // "group"
    RadioGroup,       // "radiogroup": a group box whose radio buttons exclude each other
    ComboBox,         // "combo"
    ListBox,          // "list"
    Picture,          // "picture"
    DateEdit,         // "datesle": the date edit with its calendar button (DATESLE)
    DateEditNoButton, // "dateslenopb": the date edit without the button (DATESLENOPB)
    NumberEdit,       // "rightsle": the number edit typed from the right (RIGHTSLE)
    FileEdit,         // "pbfilesle": a file name with its browse button (PBFILESLE)
    ListView,         // "listview": a list of rows in columns with headings
    ProgressBar,      // "progress": a bar that shows how far long work has come
};

// True for the single-line kinds of edit (edit, mysle, the date, number and
// file edits).
bool isLineEditKind(ControlKind kind);

// The keyword of a kind in resource text ("button", "edit", ...).
QString controlKindName(ControlKind kind);

// A font as a resource names it; a point size of 0 means "not set".
struct FontSpec {
    QString family;
    int pointSize = 0;
    bool bold = false;
    bool isSet() const { return pointSize > 0; }
};

struct ControlResource {
    int id = 0;
    QString name; // the widget's objectName; unique within the resource
    ControlKind kind = ControlKind::FixedText;
    QRect rect; // dialog units
    QString caption;
    QString toolTip;
    QString statusText;
    FontSpec font;     // unset: the dialog's font
    QColor foreground; // invalid: the default
    QColor background; // invalid: the default
    QString group;     // radio buttons: the name of their radio group, if any
    // Static texts and edits: the horizontal alignment of their text; empty
    // for the kind's own (left).
    Qt::Alignment alignment;

    // What the control takes (edits, combo boxes):
    QString picture;       // the edit's picture ("9999999.99", "!!!!", "@!"), if any
    int limit = 0;         // the most bytes the field's file gets; 0: no limit
    bool capitals = false; // every letter typed becomes a capital
    bool readOnly = false;
    int tabStop = -1;       // 1 a tab stop, 0 none, -1 the kind's own default
    int focusSelect = -1;   // the focus-selection mode 0-3; -1 the kind's default
    bool obeyFocus = false; // the mode applies on every gain of focus (RIGHTSLE)
    bool editable = false;  // a combo box whose text can be typed
    bool flat = false;      // a push button drawn without its raised frame
    QString image;          // buttons and pictures: the bitmap or icon resource shown
    QString menu;           // the context-menu resource a right click opens
};

struct DialogResource {
    QString name;
    QString caption;
    QSize size; // dialog units
    FontSpec font;
    QList<ControlResource> controls;

    // The control of that name, or nullptr.
    const ControlResource *control(const QString &controlName) const;
};

// One line of resource text split into its keyword ("DIALOG", "CONTROL")
// and its key=value fields in order; false (and *fault) on a malformed line.
// Other files written in the same line format read their lines with it.
bool splitResourceLine(const QString &line, QString &keyword,
                       QList<QPair<QString, QString>> &fields, QString *fault = nullptr);

// Parses resource text. On a fault returns false, leaves `out` untouched and
// puts "line N: what is wrong" into *error (when given).
bool parseDialogResource(const QString &text, DialogResource &out, QString *error = nullptr);

// Reads and parses the compiled-in resource ":/dialogs/NAME.dlg", the name
// matched without regard to case (the file carries it in capitals). The name
// is a bare resource name (letters, digits, '_'); anything else is refused.
bool loadDialogResource(const QString &name, DialogResource &out, QString *error = nullptr);

} // namespace controls
