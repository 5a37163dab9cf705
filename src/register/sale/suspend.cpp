// Suspend and recall: the register's commands and the recall strip.
#include "register/sale/suspend.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/busypointer.h"
#include "common/clock.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/registervalues.h"
#include "common/statusline.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "platform/paths.h"
#include "register/sale/captionfit.h"
#include "register/sale/pos.h"
#include "register/sale/registerpad.h"
#include "tables/dbserver.h"
#include "tables/locks.h"
#include "tables/mkdbf.h"

namespace
{

constexpr int kSegments = 7;
const QChar kBar = QLatin1Char('|');

// A segment of the snapshot other than the lines: trimmed, and never a "|",
// which would shift the segments after it.
QString segmentText(const QString &text)
{
    QString segment = trimBlanks(text);
    segment.remove(kBar);
    return segment;
}

// The station's table, made when it is missing.
void makeSuspendedSales(const QString &file)
{
    if (platform::findFile(file).isEmpty())
        MKDBF(QStringLiteral("SUSPEND"), file);
}

// Takes every "|" out of a text box as it is typed or pasted.
void refuseBars(QPlainTextEdit *box)
{
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box] {
        const QString text = box->toPlainText();
        if (!text.contains(kBar))
            return;
        QTextCursor cursor = box->textCursor();
        const int before = int(text.left(cursor.position()).count(kBar));
        const int position = cursor.position() - before;
        QString cleaned = text;
        cleaned.remove(kBar);
        box->setPlainText(cleaned);
        cursor = box->textCursor();
        cursor.setPosition(std::min(position, int(cleaned.size())));
        box->setTextCursor(cursor);
    });
}

} // namespace

QString suspendedSalesFile()
{
    return DataFolder + QStringLiteral("suspend.") + StationCode;
}

QStringList suspendedSaleSegments(const QString &text)
{
    QStringList segments;
    qsizetype from = 0;
    while (segments.size() < kSegments - 1) {
        const qsizetype bar = text.indexOf(kBar, from);
        if (bar < 0)
            break;
        segments << trimBlanks(text.mid(from, bar - from));
        from = bar + 1;
    }
    // The lines keep their blanks: a first line that begins with blanks
    // comes back in its columns.
    segments << (segments.size() == kSegments - 1 ? text.mid(from) : trimBlanks(text.mid(from)));
    return segments;
}

QString suspendedDiscount(const QString &caption)
{
    // A percentage typed on the sale ("Discount 10%") is kept as well as a
    // client's bare one: dropped, the recalled sale would charge more than
    // the sale parked.
    const QString text = trimBlanks(caption);
    if (text.isEmpty() || text == QLatin1String("Discount"))
        return QString();
    QString digits;
    for (const QChar c : text)
        if (c.isDigit() || c == QLatin1Char('.'))
            digits += c;
    return NUMERIC(digits) > 0 ? digits.left(6) : QString();
}

// ---------------------------------------------------------------------------
// The register's commands

void POS::refuseBarsInClientBoxes()
{
    refuseBars(ODCMLECLIENT);
    refuseBars(ODCMLESHIPTO);
}

bool POS::POSSUSPEND()
{
    const QString lines = LINEITEMS();
    if (trimBlanks(lines).isEmpty())
        return false;
    const QString file = suspendedSalesFile();
    makeSuspendedSales(file);
    DBSERVER table(file, true, false);
    // The sale stays on the screen when it cannot be put aside; the cashier
    // is told, or the Suspend would seem to have done nothing.
    if (!table.Used()) {
        MSG_STOP(QStringLiteral("Unable to open the suspended sales file ") + file +
                     QStringLiteral("."),
                 QStringLiteral("FILE ERROR"));
        return false;
    }
    const bool withClient = trimBlanks(MLECLIENT()).size() > 10 && OCLIENT;
    const QStringList segments = {
        segmentText(dateToText(DPLDATE)),
        segmentText(OCCINVNOBUTTON->text()),
        withClient ? segmentText(OCLIENT->FieldGet(QStringLiteral("CUSTNO")).toString())
                   : QString(),
        segmentText(OCCSTAFFBUTTON->text()),
        segmentText(MLECLIENT()),
        segmentText(MLESHIPTO()),
        lines,
    };
    bool stored = false;
    if (ADDREC(this, table, 10)) {
        if (RECLOCK(this, table, 10)) {
            table.FieldPut(QStringLiteral("SALEDATE"), DPLDATE);
            table.FieldPut(QStringLiteral("SALESTIME"),
                           service<Clock>().timeOfDay().toString(QStringLiteral("HH:mm")));
            const QString discount = suspendedDiscount(OCCDISCOUNTBUTTON->text());
            if (!discount.isEmpty())
                table.FieldPut(QStringLiteral("DISCOUNT"), discount);
            table.FieldPut(QStringLiteral("SALE"), segments.join(kBar));
            stored = table.Commit();
            table.Unlock();
            // The screen is cleared only once the snapshot is on file: a sale
            // whose record could not be written stays on the screen.
            if (stored) {
                RESETDEFAULTS();
                MSG(QStringLiteral("SALE HAS BEEN SUSPENDED. PRESS RECALL TO BRING IT BACK."),
                    QStringLiteral("SALES SUSPENDED..."));
            }
        } else {
            table.Unlock();
        }
    }
    table.Close();
    return stored;
}

void POS::GETSALESRECALL()
{
    DialogText.clear();
    if (!trimBlanks(LINEITEMS()).isEmpty()) {
        if (!MSG_YN(QStringLiteral("THERE IS ALREADY A SALE IN PROGRESS. DO YOU WANT TO "
                                   "SUSPEND IT?"),
                    QStringLiteral("OPTION")))
            return;
        // A sale that could not be parked stays on the screen: the recall
        // would put a parked sale over it.
        if (!POSSUSPEND())
            return;
    }
    if (controls::windowAvailable(QStringLiteral("POSSALESRECALL"), QStringLiteral("Recall"))) {
        BUTTONSOFF();
        controls::openWindow(QStringLiteral("POSSALESRECALL"), this);
        BUTTONSON();
        if (DialogText == QLatin1String("Reset")) {
            DialogText.clear();
            RESETDEFAULTS();
        }
    }
    DialogText.clear();
}

void POS::GETRECALL(const QStringList &segments, const QString &discount)
{
    SLECHANGE(QString());
    const QString customer = segments.value(2);
    bool found = false;
    if (!customer.isEmpty() && OCLIENT) {
        BusyPointer busy;
        OCLIENT->SetOrder(QStringLiteral("CUSTNO"));
        found = OCLIENT->Seek(customer.toUpper()) && OCLIENT->Found() &&
                trimBlanks(OCLIENT->FieldGet(QStringLiteral("CUSTNO")).toString()).toUpper() ==
                    customer.toUpper();
        busy.done();
        if (found)
            DISPCLIENT();
        const quint32 record = OCLIENT->RecNo();
        OCLIENT->SetOrder(6);
        if (found)
            OCLIENT->GoTo(record);
    }
    if (!found)
        CUSTCLEAR();
    // After the client: showing a client sets the button to the client's
    // own discount, and the sale keeps the one it was parked with.
    OCCDISCOUNTBUTTON->setText(discount.leftJustified(6) + QStringLiteral(" %"));
    OCCSTAFFBUTTON->setText(properCase(segments.value(3)));
    MLESHIPTO(segments.value(5));
    LINEITEMS(segments.value(6));
    SHOWSUBTOTAL();
}

// ---------------------------------------------------------------------------
// The recall strip

POSSALESRECALL::POSSALESRECALL(POS *owner) : QDialog(owner), pos_(owner)
{
    setObjectName(QStringLiteral("POSSALESRECALL"));
    buildPadWindow(this, QStringLiteral("POSSALESRECALL"));
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    if (auto *ok = findChild<QPushButton *>(QStringLiteral("OKBUTTON")))
        ok->setDefault(true);
    routeHelp(this, "HB_SALESRECALL", &POSSALESRECALL::HB_SALESRECALL);
    // The strip lies over the register window: no wider than that window.
    fitPadToOwner(this);
    POSTINIT();
}

POSSALESRECALL::~POSSALESRECALL()
{
    closeTable();
}

void POSSALESRECALL::POSTINIT()
{
    placePad(this);
    const QString file = suspendedSalesFile();
    makeSuspendedSales(file);
    table_ = std::make_unique<DBSERVER>(file, false, false);
    // The suspended sales are still on file: said, so that an empty list is
    // not taken for sales lost.
    if (!table_->Used()) {
        table_.reset();
        MSG_STOP(QStringLiteral("Unable to open the suspended sales file ") + file +
                     QStringLiteral("."),
                 QStringLiteral("FILE ERROR"));
        EXITBUTTON();
        closed_ = true;
        return;
    }
    // The strip's opening: the pack, then the first parked sale. It runs
    // once, so that a repaint never sends the browse back to the first.
    if (FILELOCK(this, *table_, 10)) {
        table_->Pack();
        table_->Unlock();
    }
    table_->GoTop();
    if (!table_->EOF_()) {
        POSRECALL();
        return;
    }
    closeTable();
    MSG_STOP(QStringLiteral("There are no suspended sales on file."), QStringLiteral("SORRY"));
    EXITBUTTON();
    closed_ = true;
}

void POSSALESRECALL::closeTable()
{
    if (!table_)
        return;
    table_->Commit();
    table_->Close();
    table_.reset();
}

void POSSALESRECALL::POSRECALL()
{
    if (!table_ || table_->EOF_())
        return;
    const QStringList segments =
        suspendedSaleSegments(table_->FieldGet(QStringLiteral("SALE")).toString());
    if (segments.size() < kSegments || !pos_)
        return;
    pos_->GETRECALL(segments, table_->FieldGet(QStringLiteral("DISCOUNT")).toString());
}

void POSSALESRECALL::NEXTRECALL()
{
    if (!table_)
        return;
    STATBAR(QStringLiteral("Suspended sales..."));
    table_->Skip(1);
    if (table_->EOF_()) {
        STATBAR(QStringLiteral("End of  suspended sales"));
        table_->GoBottom();
    } else {
        POSRECALL();
    }
}

void POSSALESRECALL::PREVRECALL()
{
    if (!table_)
        return;
    STATBAR(QStringLiteral("Suspended sales"));
    table_->Skip(-1);
    if (table_->BOF_()) {
        STATBAR(QStringLiteral("Top of list of suspended sales"));
        table_->GoTop();
    } else {
        POSRECALL();
    }
}

void POSSALESRECALL::DELETERECALL()
{
    if (AccessLevel < 3) {
        SORRY();
        return;
    }
    if (!table_ || table_->EOF_())
        return;
    table_->Delete();
    table_->Commit();
    table_->Skip(1);
    if (table_->EOF_())
        CLEARRECALL();
    else
        POSRECALL();
}

void POSSALESRECALL::CLEARRECALL()
{
    if (!table_)
        return;
    table_->Pack();
    table_->GoTop();
    if (!table_->EOF_()) {
        POSRECALL();
        return;
    }
    MSG_STOP(QStringLiteral("There are no more suspended sales on file."),
             QStringLiteral("EMPTY FILE"));
    // Cancel's "Reset" clears the register screen once the strip is closed.
    EXITBUTTON();
}

void POSSALESRECALL::OKBUTTON()
{
    if (!table_ || table_->EOF_()) {
        EXITBUTTON();
        return;
    }
    if (trimBlanks(table_->FieldGet(QStringLiteral("SALE")).toString()).isEmpty()) {
        if (pos_)
            pos_->RESETDEFAULTS();
    } else {
        SaleRecalled = true;
    }
    table_->Delete();
    closeTable();
    done(QDialog::Accepted);
}

void POSSALESRECALL::EXITBUTTON()
{
    DialogText = QStringLiteral("Reset");
    closeTable();
    done(QDialog::Rejected);
}

void POSSALESRECALL::reject()
{
    EXITBUTTON();
}

void POSSALESRECALL::HB_SALESRECALL()
{
    TVHELP(this, QStringLiteral("POS Sale Recall"));
}
