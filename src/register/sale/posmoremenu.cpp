// The More Options pad, the notes dialog, and the register's commands that
// open them (MOREMENU, WRITENOTES).
#include "register/sale/posmoremenu.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <algorithm>

#include "common/dates.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/modal.h"
#include "common/statusline.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"
#include "controls/fixedfont.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "register/sale/captionfit.h"
#include "register/sale/pos.h"
#include "register/sale/registerpad.h"

namespace
{

// Both the search for a blank and the padding in noteLines count in this width, so a changed value
// moves the wrap point and the line length together.
constexpr int kNoteWidth = 39;

// Stops are counted on the text already expanded: "ab" and a tab gives two blanks, while a tab
// right at column 4 gives four. Wrapping comes later, so the stops belong to the unwrapped line.
QString expandTabs(const QString &line)
{
    QString out;
    for (const QChar c : line) {
        if (c == QLatin1Char('\t'))
            out += QString(4 - out.size() % 4, QLatin1Char(' '));
        else
            out += c;
    }
    return out;
}

} // namespace

QStringList noteLines(const QString &text)
{
    QStringList lines;
    // "\r\n" has to come first in the pattern, or a Windows line break would match as two breaks
    // and add an empty line.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r|\u2029|\u2028"));
    for (const QString &hard : text.split(breaks)) {
        QString rest = expandTabs(hard);
        // The body runs once even for an empty line, so a blank line in the notes becomes 39
        // blanks instead of vanishing.
        do {
            QString part;
            if (rest.size() <= kNoteWidth) {
                part = rest;
                rest.clear();
            } else {
                // The search starts at index 39, the 40th character, so a word that ends exactly
                // at column 39 stays whole. With blanks at 30 and 39, the part is characters 0 to
                // 38 and the blank at 39 is dropped.
                const qsizetype blank = rest.lastIndexOf(QLatin1Char(' '), kNoteWidth);
                // A blank at index 0 doesn't count, since breaking there would yield an empty
                // part; such a line is cut at 39 instead.
                if (blank > 0) {
                    part = rest.left(blank);
                    rest = rest.mid(blank + 1);
                } else {
                    part = rest.left(kNoteWidth);
                    rest = rest.mid(kNoteWidth);
                }
            }
            lines.append(part.leftJustified(kNoteWidth, QLatin1Char(' '), true));
        } while (!rest.isEmpty());
    }
    return lines;
}

POSMOREMENU::POSMOREMENU(QWidget *owner, const QDate &saleDate) : QDialog(owner)
{
    setObjectName(QStringLiteral("POSMOREMENU"));
    buildPadWindow(this, QStringLiteral("POSMoreMenu"));
    routeHelp(this, "HB_MOREOPTIONS", &POSMOREMENU::HB_MOREOPTIONS);
    controls::namedControl<QPushButton>(this, "DATEBUTTON")->setText(dateToText(saleDate));
    fitPadToOwner(this);
    placePadAtOrigin(this);
}

// The words passed here must match those MOREMENU compares, letter for letter; a word it doesn't
// know does nothing.
void POSMOREMENU::choose(const QString &word)
{
    DialogText = word;
    accept();
}

void POSMOREMENU::HB_MOREOPTIONS()
{
    TVHELP(this, QStringLiteral("POS More Options Menu"));
}

void POSMOREMENU::NOTES()
{
    choose(QStringLiteral("Write Notes"));
}

void POSMOREMENU::TAXES()
{
    choose(QStringLiteral("Tax Settings"));
}

void POSMOREMENU::GIFTRECEIPT()
{
    choose(QStringLiteral("Gift Receipt"));
}

void POSMOREMENU::GETREPRINT()
{
    choose(QStringLiteral("Reprint"));
}

void POSMOREMENU::PRINTEROUTPUT()
{
    choose(QStringLiteral("Printer Output"));
}

void POSMOREMENU::DATEBUTTON()
{
    choose(QStringLiteral("Change Date"));
}

// DialogText stays as MOREMENU cleared it before opening the pad, so no command runs.
void POSMOREMENU::EXITBUTTON()
{
    reject();
}

POSNOTES::POSNOTES(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("POSNOTES"));
    setModal(true);
    QString error;
    if (!controls::buildDialog(QStringLiteral("POSNotes"), this, this, &error))
        MSG(error, QStringLiteral("DIALOG RESOURCE"));
    setWindowTitle(QStringLiteral("ADD TEXT OR NOTES TO THE SALE..."));
    SLENOTES = controls::namedControl<QPlainTextEdit>(this, "SLENOTES");
    SLENOTES->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SLENOTES->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SLENOTES->setFrameShape(QFrame::Box);
    SLENOTES->setFont(controls::fixedPitchFont(SLENOTES->font()));
    // In a QDialog an auto-default button takes over Enter when it gets the focus; with that off,
    // OKBUTTON remains the default.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    controls::namedControl<QPushButton>(this, "OKBUTTON")->setDefault(true);
    scaleWindowToFit(this, windowRoom(this));
    fitCaptions(this);
    SLENOTES->setFocus();
}

void POSNOTES::OKBUTTON()
{
    // Pasted text is taken in capitals too. Only the blanks at the ends go:
    // an empty first line or a tab the cashier typed is part of the notes.
    const QString text = SLENOTES->toPlainText().toUpper();
    // A tab counts as content here, and an empty field passes as nothing because all_of is true
    // for an empty range.
    const bool nothing = std::all_of(text.begin(), text.end(), [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
    });
    DialogText = nothing ? QString() : trimBlanks(text);
    accept();
}

void POSNOTES::CANCELBUTTON()
{
    // WRITENOTES looks only at DialogText, not at how the dialog was closed, so the text must be
    // emptied here.
    DialogText.clear();
    reject();
}

void POS::MOREMENU()
{
    const QDate saleDate = DPLDATE;
    // A word left from an earlier dialog would otherwise run as a command when the pad is left
    // with Back or isn't available.
    DialogText.clear();
    if (controls::windowAvailable(QStringLiteral("POSMOREMENU"), QStringLiteral("More Options"))) {
        BUTTONSOFF();
        controls::openWindow(QStringLiteral("POSMOREMENU"), this, MoreOptionsArgs{saleDate});
        BUTTONSON();
    }
    // The word is copied out first because the commands below use DialogText themselves, as
    // WRITENOTES does.
    const QString word = DialogText;
    DialogText.clear();
    if (word == QLatin1String("Change Date")) {
        DATEBUTTON();
    } else if (word == QLatin1String("Printer Output")) {
        runRegisterCommand(QStringLiteral("POSOUTPUT"), QStringLiteral("Printer Output"));
    } else if (word == QLatin1String("Tax Settings")) {
        // Any line item, even a note line with text, blocks the tax settings.
        if (!LINEITEMS().trimmed().isEmpty()) {
            MSG_STOP(
                QStringLiteral("SALES TAXES CAN ONLY BE CHANGED BEFORE STARTING A TRANSACTION."),
                QStringLiteral("SORRY..."));
        } else {
            SETPOSTAXES();
        }
    } else if (word == QLatin1String("Gift Receipt")) {
        runRegisterCommand(QStringLiteral("GIFTRECEIPT"), QStringLiteral("Gift Receipt"));
    } else if (word == QLatin1String("Write Notes")) {
        WRITENOTES();
    } else if (word == QLatin1String("Reprint")) {
        BUTTONSOFF();
        POSREPRINT();
        BUTTONSON();
    }
    DialogText.clear();
    // The command just run may have closed the register, and then the focus is left alone.
    if (!isClosed())
        ODCPLUNUM->setFocus();
}

void POS::WRITENOTES()
{
    DialogText.clear();
    if (controls::windowAvailable(QStringLiteral("POSNOTES"), QStringLiteral("Notes"))) {
        STATBAR(QStringLiteral("Type notes on the receipt or invoice..."));
        BUTTONSOFF();
        controls::openWindow(QStringLiteral("POSNOTES"), this);
        BUTTONSON();
    }
    if (!DialogText.isEmpty()) {
        QString text = LINEITEMS();
        // Only blanks are chopped; line breaks at the end of the sale text stay.
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        text += QStringLiteral("\r\n");
        // Each line brings its own break in front, so together with the one above an empty line
        // parts the notes from the items: "ITEM", an empty line, then the first note.
        for (const QString &line : noteLines(DialogText))
            text += QStringLiteral("\r\n") + line;
        text += QStringLiteral("\r\n");
        LINEITEMS(text);
        DialogText.clear();
    }
    ODCPLUNUM->setFocus();
}
