#pragma once
// The register's pads: small windows without a title bar, framed as a
// dialog, built from a dialog resource, their captions in bold, no wider
// than the window they open over, most of them lying over the lower-left
// corner of that window's client area, the others at its origin.
#include <QDialog>
#include <QPushButton>

class QString;

// The name of the child that draws a pad's frame.
inline constexpr char PadFrameName[] = "tolvane_padFrame";

// Builds the pad from its resource: modal, no title bar, the raised frame of
// a dialog drawn around it, bold captions.
void buildPadWindow(QDialog *pad, const QString &resource);
// Scales the pad down to the screen and to no wider than its owner, then
// fits its captions (on two lines where they need it).
void fitPadToOwner(QDialog *pad);
// Both of the above, for a pad that needs nothing between them.
void buildPad(QDialog *pad, const QString &resource);
// The pad lies over the lower-left corner of its owner's client area.
void placePad(QDialog *pad);
// The pad lies at the origin of its owner's own client area (the register is
// a child window of the main window, whose corner is not the register's).
void placePadAtOrigin(QDialog *pad);

// The help button `name` of a pad or dialog, whose topic is not its name,
// opens `open` instead.
template <class Pad> void routeHelp(Pad *pad, const char *name, void (Pad::*open)())
{
    if (auto *help = pad->template findChild<QPushButton *>(QString::fromLatin1(name))) {
        QObject::disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
        QObject::connect(help, &QAbstractButton::clicked, pad, open);
    }
}
