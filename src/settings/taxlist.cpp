/*
 * Reads, edits and writes the alternate tax list as one short text. readTaxListText turns the text
 * into rows of five strings, TAXLISTBROWSER holds them in an in-memory server shown by a grid, and
 * taxListText turns the remaining rows back into text. Edits and deletions stay in that server
 * until SAVEBUTTON writes the file; CANCELBUTTON drops them.
 */
#include "settings/taxlist.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/arrayserver.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/rawprint.h"
#include "common/text.h"
#include "common/wholefile.h"
#include "controls/dbbrowser.h"
#include "controls/dialogbuilder.h"
#include "controls/windowhelpers.h"
#include "xbase/codepage.h"

namespace
{

// One grid column and its server field. The order of the table below is also the order of the
// fields in the file text, because rows are read and written by position.
struct Column {
    const char *field;
    int length;
    const char *caption;
    int width;
};
const Column Columns[] = {
    {"LOCATION", 20, "LOCATION", 19}, {"TAX1NAME", 10, "TAX 1 NAME", 17},
    {"TAX1RATE", 6, "TAX 1 %", 11},   {"TAX2NAME", 10, "TAX 2 NAME", 19},
    {"TAX2RATE", 6, "TAX 2 %", 12},
};

QList<ArrayField> taxListFields()
{
    QList<ArrayField> fields;
    for (const Column &c : Columns)
        fields.append({QString::fromLatin1(c.field), 'C', c.length, 0});
    return fields;
}

QString listFile()
{
    return ProgramFolder + QStringLiteral("taxlist.cfg");
}

// The notes under the grid wrap at their width, and each takes as many
// lines as its text needs in the font it is shown in: the notes below one
// that grows move down with it, and the dialog grows as much.
void fitNotes(QDialog *dialog)
{
    // Sorted from top to bottom, because each note must move by the growth of all the notes above
    // it.
    QList<QLabel *> notes = dialog->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    std::sort(notes.begin(), notes.end(),
              [](const QLabel *a, const QLabel *b) { return a->y() < b->y(); });
    // If the first of three notes is 20 high and needs 35, this becomes 15: the other two move
    // down 15 and the dialog gets 15 taller. A note that needs less than its height keeps it.
    int grown = 0;
    for (QLabel *note : std::as_const(notes)) {
        note->setWordWrap(true);
        note->move(note->x(), note->y() + grown);
        const int needed = note->heightForWidth(note->width());
        if (needed > note->height()) {
            grown += needed - note->height();
            note->resize(note->width(), needed);
        }
    }
    dialog->resize(dialog->width(), dialog->height() + grown);
}

} // namespace

QList<QStringList> readTaxListText(const QString &text)
{
    QList<QStringList> lines;
    const QStringList parts = FT_PARSE(text, QStringLiteral("|"));
    if (parts.size() <= 1)
        return lines;
    for (const QString &part : parts) {
        if (part.trimmed().isEmpty())
            continue;
        const QStringList fields = FT_PARSE(part, QStringLiteral(","));
        QStringList line;
        // QStringList::value gives an empty string past the end, so "OHIO,STATE,5" becomes five
        // entries with the last two empty, and the rows match the server's five fields.
        for (int i = 0; i < 5; ++i)
            line.append(fields.value(i).trimmed());
        lines.append(line);
    }
    return lines;
}

QString taxListText(const QList<QStringList> &lines)
{
    QString text = QStringLiteral("|");
    for (const QStringList &line : lines) {
        const QString location = line.value(0).trimmed().toUpper();
        const QString name1 = line.value(1).trimmed().toUpper();
        if (location.isEmpty() || name1.isEmpty())
            continue;
        // The starting line that POSTINIT offers has "Tax 2 Name" here, which in capitals is the
        // column caption and counts as no second tax. Its rate of 0.00 is emptied by the test
        // below.
        QString name2 = line.value(3).trimmed().toUpper();
        if (name2 == QLatin1String("TAX2NAME") || name2 == QLatin1String("TAX 2 NAME"))
            name2.clear();
        QString rate2 = NUMSTRING(line.value(4).trimmed());
        if (NUMERIC(rate2) < 0.001 - 1e-9) // 0.001 itself, however it was summed, is kept
            rate2.clear();
        text += location + u',' + name1 + u',' + NUMSTRING(line.value(2).trimmed()) + u',' + name2 +
                u',' + rate2 + u'|';
    }
    // Each record adds a "|" behind itself that opens the next one, so the last is surplus:
    // "|OHIO,STATE,5.5,,|" loses its final bar. With no complete line only the opening bar exists,
    // and the text comes out empty.
    text.chop(1);
    return text;
}

TAXLISTBROWSER::TAXLISTBROWSER(QWidget *owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("TAXLISTBROWSER"));
    controls::buildDialog(QStringLiteral("TAXLISTBROWSER"), this, this);
    grid_ = new DBBROWSER(this);
    grid_->setObjectName(QStringLiteral("TAXGRID"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    QList<DATACOLUMN *> columns;
    for (const Column &c : Columns)
        columns.append(
            new DATACOLUMN(QString::fromLatin1(c.field), c.width, QString::fromLatin1(c.caption)));
    grid_->ADDCOLUMN(columns);
}

TAXLISTBROWSER::~TAXLISTBROWSER()
{
    // The destructor body runs before server_ is destroyed, and the grid, a child widget, goes
    // later still. The model must let go of the server here.
    grid_->gridModel()->Release();
}

void TAXLISTBROWSER::load(const QList<QStringList> &lines)
{
    QList<QVariantList> rows;
    for (const QStringList &line : lines) {
        QVariantList row;
        for (const QString &field : line)
            row.append(field);
        rows.append(row);
    }
    // Assigning server_ below destroys the previous server, so the model has to release it first.
    grid_->gridModel()->Release();
    server_ = std::make_unique<ARRAYSERVER>(taxListFields(), rows);
    server_->SETDELETED(true);
    grid_->Use(server_.get());
    server_->GOTOP();
}

// Walks the list by moving the server itself and ends on the first line, although the method is
// const. A caller that needs the current line must save RECNO beforehand, as ADDLINEBUTTON does.
QList<QStringList> TAXLISTBROWSER::lines() const
{
    QList<QStringList> lines;
    if (!server_)
        return lines;
    for (bool more = server_->GOTOP(); more && !server_->EOF_(); server_->SKIP(1)) {
        if (server_->DELETED())
            continue;
        QStringList line;
        for (int i = 1; i <= 5; ++i)
            line.append(server_->FIELDGET(i).toString());
        lines.append(line);
    }
    server_->GOTOP();
    return lines;
}

QString TAXLISTBROWSER::READMATRIX()
{
    return taxListText(lines());
}

void TAXLISTBROWSER::MATRIXREFRESH()
{
    if (server_)
        server_->REFRESH();
}

TAXLIST::TAXLIST(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("TAXLIST"));
    controls::buildDialog(QStringLiteral("TAXLIST"), this, this);
    setWindowTitle(QStringLiteral("Out Of State / Province Taxes"));
    QWidget *frame = controls::namedControl<QWidget>(this, "BROWSERFRAME");
    browser_ = new TAXLISTBROWSER(this);
    // The browser takes the place that the dialog layout reserves with BROWSERFRAME.
    browser_->setGeometry(frame->geometry());
    frame->hide();
    auto *help = controls::namedControl<QPushButton>(this, "HB_TAXLIST");
    // Drops whatever was connected to the button before, so that a click runs just the handler
    // below.
    QObject::disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
    connect(help, &QAbstractButton::clicked, this,
            [this] { TVHELP(this, QStringLiteral("Setup Tax Table")); });
    fitNotes(this);
    POSTINIT();
}

void TAXLIST::POSTINIT()
{
    // This starting line stands only while no list file exists. An existing file clears it first,
    // so an empty file gives an empty grid.
    QString text = QStringLiteral("|Location,Tax 1 Name,0.00,Tax 2 Name,0.00|");
    QFile file(listFile());
    if (file.exists()) {
        text.clear();
        if (file.open(QIODevice::ReadOnly)) {
            // A full list fits: the field lengths add up to 52 characters, with four commas and a
            // bar 57, so 12 lines take about 684 bytes.
            const QByteArray bytes = file.read(4000);
            text = QString::fromStdString(
                xbase::cp1252ToUtf8(std::string_view(bytes.constData(), size_t(bytes.size()))));
        }
    }
    browser_->load(readTaxListText(text));
}

void TAXLIST::ADDLINEBUTTON()
{
    ARRAYSERVER *server = browser_->server();
    const uint32_t current = server->RECNO();
    // Deleted lines are not counted: with 12 lines of which one is deleted the count is 11, and
    // another can be added.
    if (browser_->lines().size() < 12) {
        server->APPEND();
    } else {
        // Counting the lines leaves the current line where it was.
        server->GOTO(current);
        MSG(QStringLiteral("Maximum 12 tax setups reached."), QStringLiteral("SORRY..."));
    }
    browser_->grid()->setFocus();
}

void TAXLIST::DELETELINEBUTTON()
{
    if (MSG_YN(QStringLiteral("Delete the current line on the tax list?"),
               QStringLiteral("CONFIRM DELETION"))) {
        // Only marks the line, which lines() then skips. Moving to the top takes the server off it
        // before the grid is refreshed.
        browser_->server()->DELETE();
        browser_->server()->GOTOP();
        browser_->MATRIXREFRESH();
    }
    controls::namedControl<QPushButton>(this, "SAVEBUTTON")->setFocus();
}

void TAXLIST::SAVEBUTTON()
{
    // Lines without a location or tax 1 name are left out at this point and not during editing, so
    // a new line may stay half filled until the save.
    if (!writeWholeFile(listFile(), rawBytes(browser_->READMATRIX())))
        MSG(QStringLiteral("Sorry - file error saving tax list. Please reboot your computer and "
                           "try again."),
            QStringLiteral("FILE ERROR"));
    accept();
}

void TAXLIST::CANCELBUTTON()
{
    reject();
}

void TAXLIST::BROWSERREFRESH()
{
    browser_->MATRIXREFRESH();
}

void TAXLIST::BROWSEFIX()
{
    browser_->MATRIXREFRESH();
}
