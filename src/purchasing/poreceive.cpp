// Posting and receiving a purchase order, and the receiving options dialog.
#include "purchasing/poreceive.h"

#include "common/busypointer.h"
#include "common/clock.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/statusline.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "purchasing/porules.h"
#include "purchasing/powin.h"
#include "tables/inventoryserver.h"
#include "tables/locks.h"

#include <QCheckBox>
#include <QLineEdit>
#include <vector>

namespace
{

QString field(const DBSERVER &t, const char *name)
{
    return t.FieldGet(QString::fromLatin1(name)).toString();
}
double number(const DBSERVER &t, const char *name)
{
    return t.FieldGet(QString::fromLatin1(name)).toDouble();
}
QDate date(const DBSERVER &t, const char *name)
{
    return t.FieldGet(QString::fromLatin1(name)).toDate();
}

// Seeks a line's stock code in the inventory's stock-code order: in
// capitals, as the keys are, so that a code stored in small letters still
// finds its item; padded to the key's 16 characters.
bool seekItem(INVENTORYSERVER &inventory, const QString &code)
{
    return inventory.Seek(code.toUpper().leftJustified(16, QLatin1Char(' '), true));
}

// Which lines of the order a run takes: the unstamped ones, or every line
// when all are stamped and the user agrees. `stamp` names the date field.
// A line taken again would post or receive its stock a second time (the
// first line alone tells nothing of lines added since), so only a run over
// an order whose every line is stamped asks whether to do it again.
struct LineSelection {
    bool proceed = true;
    bool repeat = false; // every line is stamped: all are taken again
};

LineSelection selectLines(DBSERVER &t, const char *stamp, const QString &question,
                          const QString &title, bool okCancel)
{
    LineSelection s;
    int lines = 0, stamped = 0;
    QDate first;
    for (t.GoTop(); !t.EOF_(); t.Skip(1)) {
        ++lines;
        const QDate d = date(t, stamp);
        if (lines == 1)
            first = d;
        if (!d.isNull())
            ++stamped;
    }
    if (lines > 0 && stamped == lines) {
        if (first.isNull())
            first = service<Clock>().today();
        const QString text = question.arg(stampDateText(first));
        s.proceed = okCancel ? MSG_OC(text, title) : MSG_YN(text, title);
        s.repeat = true;
    }
    return s;
}

// The items another station held were left as they were: they are named so
// that their stock is posted or received by hand, not taken as done.
QString busyNote(const QStringList &busy, const QString &what)
{
    if (busy.isEmpty())
        return {};
    return QStringLiteral("\r\r") + what + QStringLiteral("\r") + busy.join(QLatin1Char('\r'));
}

} // namespace

POSHIPMENT::POSHIPMENT(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("POSHIPMENT"));
    controls::buildDialog(QStringLiteral("POSHIPMENT"), this, this);
    keepTitleAndCloseBoxOnly(this);
    setWindowTitle(QStringLiteral("Enter PO As A Shipment"));
    DialogText = QStringLiteral("X");
}

void POSHIPMENT::POSHIPMENTOKBUTTON()
{
    QString costs = controls::namedControl<QLineEdit>(this, "POSHIPMENTCOSTS")->text().trimmed();
    for (const QChar c : costs)
        if (!QStringLiteral("1234567890.").contains(c)) {
            MSG(QStringLiteral("The costs entered must contain figures only such as 123.45"),
                QStringLiteral("NUMBERS ONLY PLEASE"));
            return;
        }
    if (costs.isEmpty())
        costs = QStringLiteral("0.00");
    auto yn = [this](const char *name) {
        return controls::namedControl<QCheckBox>(this, name)->isChecked() ? QStringLiteral("Y")
                                                                          : QStringLiteral("N");
    };
    DialogText = QStringLiteral("N") + yn("MARKBUTTON") + yn("UNMARKBUTTON") +
                 yn("ADDCOSTSBUTTON") + yn("NOBACKORDERS") + costs;
    accept();
}

void POSHIPMENT::POSHIPMENTCANCEL()
{
    DialogText = QStringLiteral("X");
    reject();
}

void POSHIPMENT::HB_POSHIPMENT()
{
    TVHELP(this, QStringLiteral("Purchase Orders Receive"));
}

void POWIN::POPOST()
{
    DBSERVER &t = *order_;
    INVENTORYSERVER &item = *inventory_;
    if (t.FileSpec().right(3).toUpper() != LocationCode.toUpper() &&
        !MSG_YN(QStringLiteral(
                    "This order was not created for the current inventory file. Do you want to "
                    "proceed?"),
                QStringLiteral("FILE MISMATCH")))
        return;
    item.SetOrder(INVENTORYSERVER::ByCode);
    t.SuspendNotification();
    const LineSelection lines = selectLines(
        t, "WASREAD", QStringLiteral("This order was recorded in inventory on %1. Do it again?"),
        QStringLiteral("WARNING"), true);
    if (!lines.proceed) {
        t.GoTop();
        t.ResetNotification();
        return;
    }
    STATBAR(QStringLiteral("Updating onorder quantities..."));
    BusyPointer busy;
    const QDate today = service<Clock>().today();
    // The items the order's lines raise, imaged for the journal at once:
    // each posting below is still a commit of its own, without a flush.
    std::vector<uint32_t> changing;
    for (t.GoTop(); !t.EOF_(); t.Skip(1))
        if ((lines.repeat || date(t, "WASREAD").isNull()) && number(t, "ORDQTY") > 0 &&
            seekItem(item, field(t, "PLU")))
            changing.push_back(item.RecNo());
    (void)item.workarea().table().imageAhead(changing);
    bool interrupted = false;
    QStringList busyItems;
    for (t.GoTop(); !t.EOF_(); t.Skip(1)) {
        if (!lines.repeat && !date(t, "WASREAD").isNull())
            continue;
        const double quantity = number(t, "ORDQTY");
        if (quantity > 0) {
            const QString code = field(t, "PLU");
            if (!seekItem(item, code)) {
                busy.done();
                const bool keepGoing =
                    MSG_YN(QStringLiteral("The following item in the purchase order was not found "
                                          "in the inventory file and will be skipped:\r\r") +
                               field(t, "PROD").toUpper().trimmed() + QLatin1Char(' ') +
                               code.toUpper() + QStringLiteral("\r\rDo you want to keep going?"),
                           QStringLiteral("NOT FOUND"));
                if (!keepGoing) {
                    interrupted = true;
                    break;
                }
                continue;
            }
            if (!RECLOCK(this, item, 5)) {
                busyItems << field(t, "PROD").trimmed() + QLatin1Char(' ') + code.trimmed();
                continue;
            }
            // On order in units, as receiving takes it off (the cases
            // received times the case quantity): the cases alone would leave
            // on-order and back-order figures wrong by the case size.
            const double units = quantity * std::max(number(t, "PKG"), 1.0);
            item.ONORDER(item.ONORDER() + units);
            item.ORDATE(today);
            const double owed = item.BACKORD();
            item.BACKORD(units > owed ? 0 : owed - units);
            item.Commit();
            item.Unlock(item.RecNo());
        }
        // The window holds the order alone: its lines are written directly
        // and committed together after the walk.
        t.FieldPut(QStringLiteral("WASREAD"), today);
        t.FieldPut(QStringLiteral("RECVD"), quantity);
    }
    t.Commit();
    t.GoTop();
    t.ResetNotification();
    refreshGrid();
    t.Skip(0);
    busy.done();
    STATBAR(QStringLiteral(" "));
    MSG((interrupted ? QStringLiteral("Purchase order posting was interrupted by the user.")
                     : QStringLiteral("Purchase order posted to the inventory.")) +
            busyNote(busyItems, QStringLiteral("These items were in use and were not posted:")),
        QStringLiteral("DONE"));
}

void POWIN::POSHIPMENT()
{
    DBSERVER &t = *order_;
    INVENTORYSERVER &item = *inventory_;
    item.SetOrder(INVENTORYSERVER::ByCode);
    if (t.FileSpec().right(3).toUpper() != LocationCode &&
        !MSG_YN(QStringLiteral("This PO was not generated for location ") + LocationCode +
                    QStringLiteral(". Proceed anyway?"),
                QStringLiteral("WARNING")))
        return;
    t.SuspendNotification();
    const LineSelection lines = selectLines(
        t, "SREAD", QStringLiteral("This shipment was recorded into inventory on %1. Do it again?"),
        QStringLiteral("CONFIRM"), false);
    t.GoTop();
    t.ResetNotification();
    if (!lines.proceed)
        return;

    DialogText.clear();
    if (controls::windowAvailable(QStringLiteral("POSHIPMENT"), QStringLiteral("Post Shipment")))
        controls::openWindow(QStringLiteral("POSHIPMENT"), this, TableWindowArgs{order_});
    const QString answer = DialogText;
    DialogText.clear();
    if (answer.size() < 4)
        return;
    const bool mark = answer.mid(1, 1) == QLatin1String("Y");
    const bool unmark = answer.mid(2, 1) == QLatin1String("Y");
    const bool addCosts = answer.mid(3, 1) == QLatin1String("Y");
    const bool noBackOrders = answer.mid(4, 1) == QLatin1String("Y");
    const double costAmount = NUMERIC(answer.mid(5, 10));

    BusyPointer busy;
    STATBAR(QStringLiteral("Updataing inventory with this shipment..."));
    t.SuspendNotification();
    const QDate today = service<Clock>().today();
    // What each line taken held before the pass, so that a line whose item
    // stays busy gets its cases back.
    struct Before {
        quint32 recno;
        double received;
        double cost;
    };
    QList<Before> taken;
    double totalUnits = 0, perUnit = 0;
    for (t.GoTop(); !t.EOF_(); t.Skip(1)) {
        const bool stamped = !date(t, "SREAD").isNull();
        if (stamped && !lines.repeat)
            continue;
        const double received = number(t, "RECVD");
        const double pkg = number(t, "PKG");
        // A line received before already holds units: multiplied again, its
        // cases would count the case size twice over.
        const double units = (!stamped && pkg > 1) ? received * pkg : received;
        taken.append({t.RecNo(), received, number(t, "ORDERCOST")});
        t.FieldPut(QStringLiteral("ORDERCOST"), units * number(t, "LASTCOST"));
        t.FieldPut(QStringLiteral("RECVD"), units);
        if (addCosts && costAmount > 0) {
            totalUnits += number(t, "RECVD");
            if (totalUnits > 0)
                perUnit = costAmount / totalUnits;
        }
    }
    t.Commit();

    QList<quint32> flagged;
    if (unmark) {
        item.SuspendNotification();
        item.SetFilter(QStringLiteral("PRTFLAG"));
        for (item.GoTop(); !item.EOF_(); item.Skip(1))
            flagged.append(item.RecNo());
        item.ClearFilter();
    }
    // The items unmarked and those the shipment's lines change, imaged for
    // the journal at once: each is still committed on its own, without a
    // flush.
    std::vector<uint32_t> changing(flagged.cbegin(), flagged.cend());
    for (const Before &line : std::as_const(taken)) {
        t.GoTo(line.recno);
        if ((number(t, "RECVD") > 0 || noBackOrders) && seekItem(item, field(t, "PLU")))
            changing.push_back(item.RecNo());
    }
    (void)item.workarea().table().imageAhead(changing);
    if (unmark) {
        for (const quint32 recno : std::as_const(flagged)) {
            item.GoTo(recno);
            if (RECLOCK(this, item, 5)) {
                item.PRTFLAG(false);
                item.Commit();
                item.Unlock(recno);
            }
        }
        item.ResetNotification();
    }

    int updated = 0;
    QStringList busyItems;
    for (const Before &line : std::as_const(taken)) {
        t.GoTo(line.recno);
        const double units = number(t, "RECVD");
        const double lineCost = number(t, "LASTCOST");
        const double value = (lineCost + perUnit) * units;
        const QString code = field(t, "PLU");
        const bool found = seekItem(item, code);
        bool stampLine = true;
        if (found && units == 0 && noBackOrders) {
            if (RECLOCK(this, item, 5)) {
                item.ONORDER(0);
                item.ORDATE(QDate());
                item.Commit();
                item.Unlock(item.RecNo());
            } else {
                stampLine = false;
            }
        } else if (units > 0 && !found) {
            busy.done();
            MSG(QStringLiteral("The following item is in the purchase order but the stock code "
                               "was not found in the inventory file:\r\r") +
                    code.trimmed().toUpper() + QStringLiteral("  ") +
                    field(t, "PROD").trimmed().toUpper(),
                QStringLiteral("ITEM NOT FOUND"));
        } else if (units > 0) {
            if (!RECLOCK(this, item, 5)) {
                stampLine = false;
            } else {
                // The stock on hand at its average, or at its last cost while
                // it has none (stock valued at nothing would pull the average
                // below anything paid), read before the line's cost replaces
                // it; a negative stock enters as it is.
                const double onHand = item.ONHAND();
                const double total =
                    value + stockValueCost(item.AVGCOST(), item.LASTCOST()) * onHand;
                const double newOnHand = onHand + units;
                const double average = newOnHand > 0 ? total / newOnHand : 0;
                const double remaining = std::max(item.ONORDER() - units, 0.0);
                item.ONHAND(newOnHand);
                item.RECVD(units);
                item.LASTSHIP(today);
                item.ONORDER(noBackOrders ? 0 : remaining);
                item.LASTCOST(lineCost);
                item.ORDATE(QDate());
                if (newOnHand > 0 && average > 0)
                    item.AVGCOST(average);
                if (mark)
                    item.PRTFLAG(true);
                QString lineMatrix = field(t, "MATRIX");
                if (!lineMatrix.isEmpty()) {
                    const QString itemMatrix = item.MATRIX();
                    if (itemMatrix.isEmpty()) {
                        item.MATRIX(lineMatrix);
                    } else {
                        if (lineMatrix.endsWith(QLatin1Char('|'))) {
                            lineMatrix.chop(1);
                            t.FieldPut(QStringLiteral("MATRIX"), lineMatrix);
                        }
                        const QString description = field(t, "PROD").trimmed();
                        item.MATRIX(mergeMatrix(lineMatrix, itemMatrix, [&](const QStringList &v) {
                            busy.done();
                            return MSG_YN(
                                description + QLatin1Char(' ') + v[0] + QLatin1Char('/') + v[1] +
                                    (v[2].isEmpty() ? QString() : QLatin1Char('/') + v[2]) +
                                    QStringLiteral(
                                        "\r\rThis matrix detail was found in the Purchase "
                                        "Order but it does not exist in the inventory file. "
                                        "Do you want to add it now?"),
                                QStringLiteral("NEW MATRIX ITEM"));
                        }));
                    }
                }
                item.Commit();
                item.Unlock(item.RecNo());
                ++updated;
            }
        }
        if (stampLine) {
            t.FieldPut(QStringLiteral("SREAD"), today);
        } else {
            t.FieldPut(QStringLiteral("RECVD"), line.received);
            t.FieldPut(QStringLiteral("ORDERCOST"), line.cost);
            busyItems << field(t, "PROD").trimmed() + QLatin1Char(' ') + code.trimmed();
        }
    }
    t.Commit();
    t.GoTop();
    t.ResetNotification();
    // The grid shows the lines' units and costs as they now stand, not the
    // cases it showed before.
    refreshGrid();
    t.Skip(0);
    busy.done();
    STATBAR(QStringLiteral(" "));
    MSG(QString::number(updated) + QStringLiteral(" records were updated in the inventory.") +
            busyNote(busyItems, QStringLiteral("These items were in use and were not received:")),
        QStringLiteral("DONE"));
}
