#pragma once
// Turns a dialog resource into Qt widgets on a window or a page. Every widget
// is named by its control name (objectName) so code finds it with
// findChild<...>(name), by the kind the resource names: "datesle" is a
// DATESLE, "dateslenopb" a DATESLENOPB, "rightsle" a RIGHTSLE, "pbfilesle" a
// PBFILESLE (each a QLineEdit), "edit" a QLineEdit, "mysle" a MYSLE, "mle" a
// QPlainTextEdit, "combo" a QComboBox, "listview" a QTreeWidget. Each control gets what the
// resource says it takes: the picture (RIGHTSLE's own; on the other edits their typing rules,
// controls/typingrules.h), limit, capitals, read-only state, tab stop (the tab order is the
// resource's order), focus selection, status text (shown on the program's status line while it has
// the focus, controls/statustexts.h), font, image and context menu (controls/contextmenus.h); a
// window never makes these itself. A push button calls the window's operation of the same name when
// clicked (a slot or Q_INVOKABLE method without arguments; a window without one ignores the click);
// a button named "HB_" + topic runs the window's routine of its name when it has one (its own
// topic), else it opens the help window at that topic.
#include "controls/dialogresource.h"

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class QObject;
class QWidget;

namespace controls
{

// Dialog units of a font: a horizontal unit is a quarter of the font's
// average character width (the width of "A".."Z" "a".."z" over 52, rounded),
// a vertical unit an eighth of its height.
struct DialogUnits {
    int baseX = 0; // pixels of 4 horizontal units
    int baseY = 0; // pixels of 8 vertical units

    static DialogUnits of(const QFont &font);
    QRect toPixels(const QRect &units) const;
    QSize toPixels(const QSize &units) const;
};

// The font a resource names, on top of `base` (its family substituted where
// the system lacks it); `base` itself when the resource names none.
QFont resourceFont(const FontSpec &spec, const QFont &base);

// Builds the controls of the resource on `host`: sets the host's font, size
// (when the resource gives one) and caption (when it gives one), and creates
// each control as a child of the host. Group boxes lie beneath every other
// control, so a control inside a frame takes its own clicks, and show their
// caption on the frame's top line, blanks and all. A dialog window built
// from a resource keeps the size it is shown at (a dialog's fixed frame:
// no resize border, no maximise box) unless it lays its controls out
// itself. A combo box is
// one line high (its resource height is that of its drop-down list). Buttons call their operations
// on `window` (the host when nullptr); help opens for the host's top-level window.
void buildDialog(const DialogResource &resource, QWidget *host, QObject *window = nullptr);

// Loads ":/dialogs/NAME.dlg" and builds it; false (and *error) when the
// resource is missing or faulty, in which case nothing is built.
bool buildDialog(const QString &resourceName, QWidget *host, QObject *window = nullptr,
                 QString *error = nullptr);

// Puts a control of a class of the window's own (a pick-list search edit)
// in the place of the control the resource built: `made` takes its name,
// place, font, colours, tips, status text, context menu, tab position and what it takes
// (limit, typing rules, focus selection, read-only state); `placed` is deleted.
void replaceControl(QWidget *placed, QWidget *made);

// The control of that name on the window, as built from its resource. A
// control the resource lacks is made, hidden, so that the operations reading
// it keep working.
template <class T> T *namedControl(QWidget *window, const char *name)
{
    const QString objectName = QString::fromLatin1(name);
    T *widget = window->findChild<T *>(objectName);
    if (!widget) {
        widget = new T(window);
        widget->setObjectName(objectName);
        widget->hide();
    }
    return widget;
}

} // namespace controls
