#pragma once
// A dialog resource as data: the window's name, caption, size and font, and
// its controls with their ids, names, kinds, rectangles (in dialog units),
// captions, tips, status texts, fonts, colours and text alignment. Resources are text files
// compiled into the program, each named by its resource name in capitals
// (resources/dialogs/NAME.dlg, read from ":/dialogs/NAME.dlg"); the line
// format is described in dialogresource.cpp.
#include <QColor>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

namespace controls
{

enum class ControlKind {
    PushButton,    // "button"
    DefaultButton, // "defbutton": the button Enter presses
    Edit,          // "edit": single-line edit
    MySle,         // "mysle": single-line edit of the pages (MYSLE)
    MultiLineEdit, // "mle"
    FixedText,     // "text": static text
    CheckBox,      // "check"
    RadioButton,   // "radio"
    GroupBox,      // "group"
    RadioGroup,    // "radiogroup": a group box whose radio buttons exclude each other
    ComboBox,      // "combo"
    ListBox,       // "list"
    Picture,       // "picture"
};

// The keyword of a kind in resource text ("button", "edit", ...).
QString controlKindName(ControlKind kind);

// A font as a resource names it; a point size of 0 means "not set".
struct FontSpec {
    QString family;
    int pointSize = 0;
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

// Parses resource text. On a fault returns false, leaves `out` untouched and
// puts "line N: what is wrong" into *error (when given).
bool parseDialogResource(const QString &text, DialogResource &out, QString *error = nullptr);

// Reads and parses the compiled-in resource ":/dialogs/NAME.dlg", the name
// matched without regard to case (the file carries it in capitals). The name
// is a bare resource name (letters, digits, '_'); anything else is refused.
bool loadDialogResource(const QString &name, DialogResource &out, QString *error = nullptr);

} // namespace controls
