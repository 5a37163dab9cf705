#pragma once
// The About box of the main window: the product name with its version, the
// release date, a web address line and a read-only status box with the
// computer's memory figures. Controls are named by their control names
// (THEFIXEDTEXT7, FIXEDTEXT4, THEFIXEDTEXT8, MULTILINEEDIT1, PUSHBUTTON1, ...).
// It is modal: it opens by its class name through the window registry,
// which runs it through runModal (controls/windows.h).
#include <QDialog>
#include <QString>

#include "controls/dialogresource.h"

// The status box text: " System Memory: N MB" and " Free Memory: N MB", each
// line ended by a carriage return and a line feed; a figure in megabytes is
// the byte count divided by 1,000,000 with the remainder dropped.
QString aboutStatusText(quint64 systemBytes, quint64 freeBytes);

// The computer's memory and its free memory, in bytes (0 when unknown).
quint64 systemMemoryBytes();
quint64 freeMemoryBytes();

class ABOUTDIALOG : public QDialog
{
    Q_OBJECT
  public:
    // Builds the dialog from the compiled-in resource "AboutDialog".
    explicit ABOUTDIALOG(QWidget *owner = nullptr);
    // Builds the dialog from a parsed resource (tests parse the resource file
    // themselves and build from it).
    ABOUTDIALOG(const controls::DialogResource &resource, QWidget *owner = nullptr);

    // Sets the caption "About " + the product name in proper case and fills
    // the status box with the memory figures.
    void POSTINIT();
    // Closes the dialog.
    Q_INVOKABLE void PUSHBUTTON1();

  private:
    void build(const controls::DialogResource &resource);
};
