// The matrix variant picker and the register's command that opens it.
#include "register/entry/matrixpick.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <algorithm>
#include <numeric>

#include "common/arrayserver.h"
#include "common/busypointer.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/registervalues.h"
#include "common/statusline.h"
#include "common/text.h"
#include "controls/dbbrowser.h"
#include "controls/dialogbuilder.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "register/sale/captionfit.h"
#include "register/sale/pos.h"
#include "register/sale/registerargs.h"
#include "tables/inventoryserver.h"
#include "tables/locks.h"

namespace
{

// Names and widths share one index, which is also the place of the value in a memo row; POSTINIT
// relies on this order, with the quantity last.
const char *const kColumns[] = {"MATRIX_DIM1", "MATRIX_DIM2", "MATRIX_DIM3", "MATRIXQTY"};
const int kWidths[] = {15, 15, 15, 10};

} // namespace

MatrixRows matrixRows(const QStringList &segments)
{
    MatrixRows matrix;
    // Without a segment after the headings there are no variants, and the result stays empty,
    // headings included.
    if (segments.size() < 2)
        return matrix;
    const QStringList headings = FT_PARSE(segments.first(), QStringLiteral(","));
    // value(i) gives an empty text for a missing heading, so callers can count on three of them.
    for (int i = 0; i < 3; ++i)
        matrix.headings << headings.value(i);
    QList<QStringList> stored;
    for (qsizetype i = 1; i < segments.size(); ++i) {
        const QStringList items = FT_PARSE(segments.at(i), QStringLiteral(","));
        stored << QStringList{items.value(0), items.value(1), items.value(2), items.value(3)};
    }
    QList<int> order(stored.size());
    std::iota(order.begin(), order.end(), 0);
    // The first values compare as text, so "10" comes before "9". The stable sort keeps variants
    // with the same first value in their stored order.
    std::stable_sort(order.begin(), order.end(),
                     [&stored](int a, int b) { return stored.at(a).at(0) < stored.at(b).at(0); });
    for (const int i : order) {
        matrix.rows << stored.at(i);
        // Stored numbers count from 1: variants stored as M, S, L are listed L, M, S with
        // storedRows 3, 1, 2.
        matrix.storedRows << i + 1;
    }
    return matrix;
}

QString matrixMemoText(const QStringList &headings, const QList<QStringList> &rows)
{
    QString text;
    for (int i = 0; i < 3; ++i)
        text += headings.value(i) + QLatin1Char(',');
    // The "|" goes before each row and none follows the last: "SIZE,COLOR,,|L,RED,,5". GETMATRIX
    // takes a "|" in the text as the sign of a rebuilt memo.
    for (const QStringList &row : rows)
        text += QLatin1Char('|') + row.mid(0, 4).join(QLatin1Char(','));
    return text;
}

QString matrixChoiceText(const QStringList &row)
{
    QString text;
    // An empty value is skipped together with its two blanks, so "L", "", "RED" gives "L  RED".
    for (int i = 0; i < 2; ++i)
        if (const QString value = trimBlanks(row.value(i)); !value.isEmpty())
            text += value + QStringLiteral("  ");
    if (const QString third = trimBlanks(row.value(2)); !third.isEmpty())
        text += third;
    return text;
}

// ---------------------------------------------------------------------------
// The picker

MATRIXPIK::MATRIXPIK(QWidget *owner, const QStringList &segments)
    : QDialog(owner), segments_(segments)
{
    setObjectName(QStringLiteral("MATRIXPIK"));
    setModal(true);
    QString error;
    if (!controls::buildDialog(QStringLiteral("MATRIXPIK"), this, this, &error))
        MSG(error, QStringLiteral("DIALOG RESOURCE"));
    setWindowTitle(QStringLiteral("MATRIX ITEM"));
    for (QPushButton *button : findChildren<QPushButton *>()) {
        QFont font = button->font();
        font.setBold(true);
        button->setFont(font);
        // Otherwise a button holding the focus would take Enter in place of the default button set
        // below.
        button->setAutoDefault(false);
    }
    if (auto *ok = findChild<QPushButton *>(QStringLiteral("MATRIXOKBUTTON")))
        ok->setDefault(true);
    if (auto *help = findChild<QPushButton *>(QStringLiteral("HB_MATRIXPIK"))) {
        // Drops whatever was connected to the click before, so that one press runs HB_MATRIXPIK
        // alone.
        QObject::disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
        connect(help, &QAbstractButton::clicked, this, &MATRIXPIK::HB_MATRIXPIK);
    }
    browser_ = new DBBROWSER(this);
    browser_->setObjectName(QStringLiteral("MATRIXBROWSER"));
    if (auto *place = findChild<QWidget *>(QStringLiteral("MATRIXBROWSERPLACE"))) {
        // The grid is made in code, so a placeholder in the resource tells where it goes and is
        // then hidden.
        browser_->setGeometry(place->geometry());
        place->hide();
    }
    browser_->verticalHeader()->hide();
    browser_->setSelectionBehavior(QAbstractItemView::SelectRows);
    browser_->setSelectionMode(QAbstractItemView::SingleSelection);
    browser_->installEventFilter(this);
    scaleWindowToFit(this, windowRoom(this));
    fitCaptions(this);
    // Runs last because it fills browser_ and gives it the focus.
    POSTINIT();
}

// rows_ is destroyed right after this body, but browser_ is a child widget that the QWidget base
// deletes later, so the grid would otherwise outlive its data.
MATRIXPIK::~MATRIXPIK()
{
    // The grid lets go of the rows before they go.
    browser_->gridModel()->Release();
}

void MATRIXPIK::POSTINIT()
{
    // The picker reads the memo and writes nothing of its own as it opens: a
    // memo ending in "|" is read the same without it, and the item changes
    // only through the cashier's choice (POS::GETMATRIX).
    setWindowTitle(trimBlanks(DialogText));
    // The caption has been used; from here an empty DialogText means that nothing was chosen,
    // until OK fills it.
    DialogText.clear();
    BusyPointer busy;
    matrix_ = matrixRows(segments_);
    QList<ArrayField> structure;
    for (int i = 0; i < 4; ++i)
        structure.append({QString::fromLatin1(kColumns[i]), 'C', kWidths[i], 0});
    // The records go in with the order of matrix_.rows, which lets MATRIXOKBUTTON turn a record
    // number n into row n - 1.
    QList<QVariantList> values;
    for (const QStringList &row : matrix_.rows)
        values.append({row.value(0), row.value(1), row.value(2), row.value(3)});
    // The grid gets only a plain pointer to this server; the dialog owns it and must keep it as
    // long as the grid uses it.
    rows_ = std::make_unique<ARRAYSERVER>(structure, values);
    const QStringList captions = {matrix_.headings.value(0), matrix_.headings.value(1),
                                  matrix_.headings.value(2), QStringLiteral("QTY")};
    QList<DATACOLUMN *> columns;
    for (int i = 0; i < 4; ++i) {
        auto *column = new DATACOLUMN(QString::fromLatin1(kColumns[i]), kWidths[i], captions[i]);
        column->ReadOnly = true;
        columns << column;
    }
    browser_->ADDCOLUMN(columns);
    browser_->Use(rows_.get());
    rows_->GOTOP();
    busy.done();
    browser_->setFocus();
}

void MATRIXPIK::MATRIXOKBUTTON()
{
    // Standing past the end gives 0. value(-1) is then an empty row, so the note comes out empty
    // and the branch below clears DialogText, which GETMATRIX reads as no rebuilt memo.
    const int row = rows_ && !rows_->EOF_() ? int(rows_->RECNO()) : 0;
    DialogNumber = row;
    const QStringList chosen = matrix_.rows.value(row - 1);
    MatrixNote = matrixChoiceText(chosen);
    MatrixOnHand = NUMERIC(chosen.value(3));
    if (DialogNumber != 0) {
        DialogText = matrixMemoText(matrix_.headings, matrix_.rows);
        // This is the total over the listed variants, for the item's ONHAND, whereas MatrixOnHand
        // above is the chosen variant's own quantity.
        DialogAmount = matrixOnHand(matrix_.rows);
    } else {
        DialogText.clear();
    }
    done(QDialog::Accepted);
}

void MATRIXPIK::MATRIXCANCELBUTTON()
{
    DialogText.clear();
    DialogNumber = 0;
    // The base version is named outright: a bare reject() would call the override below, which
    // calls this method again.
    QDialog::reject();
}

// QDialog sends Escape and the close box here, so both clear the results just as the Cancel button
// does.
void MATRIXPIK::reject()
{
    MATRIXCANCELBUTTON();
}

void MATRIXPIK::HB_MATRIXPIK()
{
    TVHELP(this, QStringLiteral("POS Matrix Picklist"));
}

bool MATRIXPIK::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on the grid takes the row, as the instruction says.
    if (watched == browser_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            MATRIXOKBUTTON();
            // The key is used up here; passed on, it could reach the dialog and press the default
            // OK button a second time.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// The register's command

void POS::GETMATRIX()
{
    // Kept exactly as read, a closing "|" included, because it is compared later with the rebuilt
    // text and with the memo read under the lock.
    const QString stored = OINVENTORY->MATRIX();
    // The results are reset before the early returns below, so that a pick made for an earlier
    // item cannot be taken for this one's.
    DialogNumber = 0;
    DialogText = OINVENTORY->PROD().toUpper();
    DialogAmount = 0;
    MatrixOnHand = 0;
    QString text = stored;
    if (text.endsWith(QLatin1Char('|')))
        text.chop(1);
    const QStringList segments = FT_PARSE(text, QStringLiteral("|"));
    // Headings alone do not make a matrix: at least one variant segment must follow them.
    if (segments.size() < 2) {
        DialogText.clear();
        MSG_STOP(QStringLiteral("Sorry - ") + properCase(trimBlanks(OINVENTORY->PROD())) +
                     QStringLiteral(" is on record as a matrix item but no matrix has been set "
                                    "up for it. Go to the inventory screen and set up the matrix "
                                    "or change the item type."),
                 QStringLiteral("NO MATRIX FOUND"));
        return;
    }
    if (!controls::windowAvailable(QStringLiteral("MATRIXPIK"), QStringLiteral("Matrix"))) {
        DialogText.clear();
        return;
    }
    STATBAR(QStringLiteral("Enter a matrix item pick..."));
    const controls::Opened opened = controls::openWindow(QStringLiteral("MATRIXPIK"), this,
                                                         RegisterItemArgs{OINVENTORY, QString()});
    // Only a memo the picker rebuilt is ever stored (it holds its variants
    // after a "|").
    const bool rebuilt = opened.result == QDialog::Accepted && DialogText.contains(u'|');
    // Whether the memo now stored holds its variants in the list's order.
    bool ordered = false;
    // A rebuilt text equal to the stored one needs no write, as the variants already stand in list
    // order. The conditions run left to right, so the lock is asked for only when there is
    // something to write and the user's level allows it.
    if (rebuilt && DialogText != stored && AccessLevel > 2 && RECLOCK(this, *OINVENTORY, 10)) {
        // The lock read the item again. A memo another station changed while
        // the picker was open (a variant sold or received there) is the one
        // put in the list's order, so that its quantities stand.
        const QString now = OINVENTORY->MATRIX();
        bool current = now == stored;
        // The pick was made from the old memo, so its variant has to be found again in the new one
        // before anything is written.
        if (!current && DialogNumber > 0) {
            QString text = now;
            if (text.endsWith(QLatin1Char('|')))
                text.chop(1);
            const MatrixRows fresh = matrixRows(FT_PARSE(text, QStringLiteral("|")));
            const QStringList chosen = matrixRows(segments).rows.value(int(DialogNumber) - 1);
            // The quantity is left out of the comparison, since it is the very value a sale or
            // receipt elsewhere changes.
            const auto sameVariant = [&chosen](const QStringList &row) {
                for (int i = 0; i < 3; ++i)
                    if (trimBlanks(row.value(i)) != trimBlanks(chosen.value(i)))
                        return false;
                return true;
            };
            for (qsizetype i = 0; i < fresh.rows.size(); ++i) {
                if (!sameVariant(fresh.rows.at(i)))
                    continue;
                DialogText = matrixMemoText(fresh.headings, fresh.rows);
                DialogAmount = matrixOnHand(fresh.rows);
                // The results move to the fresh list together: if another station added a variant
                // that sorts first, a pick of row 2 becomes row 3, with its present quantity and
                // the new total.
                DialogNumber = double(i + 1);
                MatrixOnHand = NUMERIC(fresh.rows.at(i).value(3));
                current = true;
                break;
            }
        }
        // A variant no longer on the item leaves the memo as it stands.
        if (current && DialogText != now) {
            // Memo and total are set under the same lock so that ONHAND agrees with the variants.
            // Only a successful Commit lets the list's row number stand.
            OINVENTORY->MATRIX(DialogText);
            OINVENTORY->ONHAND(DialogAmount);
            ordered = OINVENTORY->Commit();
        } else {
            // With current true, the memo now stored already equals the ordered text and the
            // list's number fits it without a write.
            ordered = current;
        }
        OINVENTORY->Unlock();
    }
    // The row number the sale reduces at save counts the variants of the
    // memo as it is stored: without the write-back, the chosen row's place
    // in the stored memo.
    if (DialogNumber > 0 && !ordered) {
        // Sorting the original segments again gives the list the cashier saw. With storedRows 3,
        // 1, 2, a pick of the first row hands the sale 3.
        const MatrixRows matrix = matrixRows(segments);
        if (DialogNumber <= matrix.storedRows.size())
            DialogNumber = matrix.storedRows.at(int(DialogNumber) - 1);
    }
}
