#include "register/drawer/salesstaff.h"

#include <QEvent>
#include <QHeaderView>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <functional>

#include "common/busypointer.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/modal.h"
#include "common/registervalues.h"
#include "common/statusline.h"
#include "controls/commands.h"
#include "controls/dbbrowser.h"
#include "controls/dialogbuilder.h"
#include "controls/pendingedit.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "reports/mygetdates.h"
#include "reports/preports.h"
#include "tables/catalogue.h"
#include "tables/dbserver.h"
#include "tables/locks.h"
#include "tables/saleline.h"
#include "tables/staff.h"
#include "tables/timeclock.h"
#include "tables/users.h"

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

} // namespace

QStringList staffHoursReportLines(DBSERVER &staff, const QString &user,
                                  const std::function<void()> &recalculate, bool &found)
{
    const QString rule(39, QLatin1Char('-'));
    QStringList lines;
    lines << QStringLiteral("STAFF REPORT FOR ") + user.toUpper() << rule
          << QStringLiteral("DATE        IN    OUT   HOURS    SALES") << rule;
    double sales = 0, commission = 0, hours = 0;
    bool accurate = true;
    found = false;
    for (staff.GoTop(); !staff.EOF_(); staff.Skip()) {
        found = true;
        const bool times = !field(staff, "FROM_TIME").trimmed().isEmpty() &&
                           !field(staff, "TO_TIME").trimmed().isEmpty();
        const bool dates = staff.FieldGet(QStringLiteral("FROM_DATE")).toDate().isValid() &&
                           staff.FieldGet(QStringLiteral("TO_DATE")).toDate().isValid();
        if (times && dates) {
            if (recalculate)
                recalculate();
        } else {
            accurate = false;
        }
        lines << dateToTextOrBlank(staff.FieldGet(QStringLiteral("FROM_DATE")).toDate()) +
                     QLatin1Char(' ') + field(staff, "FROM_TIME").leftJustified(5, ' ', true) +
                     QLatin1Char(' ') + field(staff, "TO_TIME").leftJustified(5, ' ', true) +
                     fixedNumber(number(staff, "HOURS"), 7) +
                     fixedNumber(number(staff, "SALES"), 10);
        sales += number(staff, "SALES");
        commission += number(staff, "COMMISSION");
        hours += number(staff, "HOURS");
    }
    // Each total is written 12 wide and then trimmed.
    const auto total = [](double value) { return fixedNumber(value, 12).trimmed(); };
    lines << rule << QStringLiteral("TOTAL SALES: ") + total(sales);
    if (commission != 0)
        lines << QStringLiteral("COMMISSIONS: ") + total(commission);
    lines << QStringLiteral("TOTAL HOURS: ") + total(hours);
    if (!accurate)
        lines << rule << QStringLiteral("WARNING: HOURS ARE NOT ACCURATE BECAUSE")
              << QStringLiteral("SOME DATES OR TIMES ARE MISSING.");
    return lines;
}

// --- the grid ---------------------------------------------------------------------

STAFFWIN::STAFFWIN(QWidget *owner, DBSERVER *table)
    : controls::RecordPage(owner, QStringLiteral("STAFFWIN")), OSTAFF(table)
{
    // A child of the staff window that fills its grid area: it has no frame,
    // so its caption is never seen.
    setWindowTitle(QStringLiteral("STAFF SALES AND HOURS"));
    // The form view's controls stay out of view: the grid view is shown.
    // Their keys move from field to field.
    for (QWidget *control : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        control->hide();
    setEnterMovesFocus(true);
    grid_ = new DBBROWSER(this);
    grid_->setObjectName(QStringLiteral("ODCBBROWSER1"));
    // Each column is formatted by its field's description, under the
    // grid's own caption.
    struct Column {
        const char *field;
        const char *caption;
        int width; // characters
    };
    static const Column columns[] = {
        {"FROM_DATE", "From Date", 12},
        {"TO_DATE", "To Date", 11},
        {"FROM_TIME", "Clock In", 10},
        {"TO_TIME", "Clock Out", 10},
        {"HOURS", "Hours", 10},
        {"SALES", "Sales", 13},
        {"COMMISSION", "Commissions", 14},
    };
    for (const Column &c : columns) {
        auto *column = new DATACOLUMN(staffFieldSpec(QString::fromLatin1(c.field)), c.width);
        column->Caption = QString::fromLatin1(c.caption);
        grid_->ADDCOLUMN(column);
    }
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->setStyleSheet(QStringLiteral("color: black; background-color: #fffff0;"));
    if (OSTAFF) {
        grid_->gridModel()->setOwnerWindow(owner);
        grid_->gridModel()->setLockTimeout(10);
        OSTAFF->GoTop();
        grid_->Use(OSTAFF);
        Use(OSTAFF);
    }
    const int charWidth = fontMetrics().averageCharWidth() + 1;
    for (int i = 0; i < 7; ++i)
        grid_->horizontalHeader()->resizeSection(i, columns[i].width * charWidth);
}

STAFFWIN::~STAFFWIN()
{
    if (grid_)
        grid_->gridModel()->Release();
}

void STAFFWIN::refresh()
{
    grid_->gridModel()->refresh();
}

// --- the window -------------------------------------------------------------------

STAFFSALESWIN::STAFFSALESWIN(QWidget *owner, DBSERVER *table)
    : QWidget(owner, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowTitleHint), OSTAFF(table)
{
    setObjectName(QStringLiteral("STAFFSALESWIN"));
    setAttribute(Qt::WA_DeleteOnClose);
    QString error;
    if (!controls::buildDialog(QStringLiteral("STAFFSALESWIN"), this, this, &error))
        MSG(error, QStringLiteral("DIALOG RESOURCE"));
    if (auto *help = findChild<QPushButton *>(QStringLiteral("HB_STAFFSALES"))) {
        help->setFlat(true);
        disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
        connect(help, &QAbstractButton::clicked, this, &STAFFSALESWIN::HB_STAFFSALES);
    }
    ODCLBUSERLIST = findChild<QListWidget *>(QStringLiteral("LBUSERLIST"));
    if (ODCLBUSERLIST) {
        ODCLBUSERLIST->setSortingEnabled(true);
        // The list shows the names as the users table holds them, in
        // capitals: a list box takes no typing for the name field's
        // description to shape.
        USERS users;
        for (users.GoTop(); users.Used() && !users.EOF_(); users.Skip()) {
            const QString name = field(users, "USERNAM");
            auto *item = new QListWidgetItem(name.trimmed(), ODCLBUSERLIST);
            item->setData(Qt::UserRole, name);
        }
        users.Close();
        ODCLBUSERLIST->sortItems();
    }
    setWindowTitle(QStringLiteral("SALES STAFF HOURS AND COMMISSIONS"));
    if (!OSTAFF) {
        table_ = std::make_unique<STAFF>(tablePath(StoreTable::Staff), true, false);
        OSTAFF = table_.get();
    } else {
        table_.reset(table);
    }
    OSFSTAFFWIN = new STAFFWIN(this, OSTAFF);
    if (QWidget *area = findChild<QWidget *>(QStringLiteral("STAFFAREA"))) {
        OSFSTAFFWIN->setGeometry(area->geometry());
        OSFSTAFFWIN->grid()->setGeometry(0, 0, area->width(), area->height());
        area->hide();
    }
    OSFSTAFFWIN->show();
    POSTINIT();
    if (ODCLBUSERLIST)
        connect(ODCLBUSERLIST, &QListWidget::currentRowChanged, this,
                &STAFFSALESWIN::LISTBOXSELECT);
}

STAFFSALESWIN::~STAFFSALESWIN()
{
    delete OSFSTAFFWIN;
    OSFSTAFFWIN = nullptr;
    if (table_ && table_->Used()) {
        table_->Commit();
        table_->Close();
    }
}

void STAFFSALESWIN::POSTINIT()
{
    if (ODCLBUSERLIST) {
        while (ODCLBUSERLIST->count() > 0 && ODCLBUSERLIST->item(0)->text().isEmpty())
            delete ODCLBUSERLIST->takeItem(0);
        if (ODCLBUSERLIST->count() > 0)
            ODCLBUSERLIST->setCurrentRow(0);
    }
    if (!OSTAFF || !OSTAFF->Used())
        return;
    const QString index = tableIndexPath(StoreTable::Staff);
    if (FILELOCK(this, *OSTAFF, 10)) {
        OSTAFF->CreateIndex(index, QStringLiteral("STAFF"), QStringLiteral("upper(usernam)"));
        OSTAFF->Unlock();
    } else {
        OSTAFF->SetIndex(index);
    }
    OSTAFF->GoTop();
    CSELECTEDUSER = OSTAFF->EOF_() ? QString(15, QLatin1Char(' ')) : field(*OSTAFF, "USERNAM");
    USERFILTER();
    LDATESON = false;
}

bool STAFFSALESWIN::event(QEvent *event)
{
    // The window has no maximise and no minimise box, also in the frame of
    // the main window's client area that holds it.
    if (event->type() == QEvent::ParentChange)
        if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
            frame->setWindowFlags(frame->windowFlags() &
                                  ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    return QWidget::event(event);
}

void STAFFSALESWIN::LISTBOXSELECT()
{
    if (!ODCLBUSERLIST || !ODCLBUSERLIST->currentItem())
        return;
    // What is being typed into the shift shown goes into it before the grid
    // shows another user's; a value the cell refuses keeps the user.
    if (!controls::takePendingEdit(this)) {
        const QSignalBlocker blocker(ODCLBUSERLIST);
        int shown = -1;
        for (int row = 0; row < ODCLBUSERLIST->count(); ++row)
            if (ODCLBUSERLIST->item(row)->data(Qt::UserRole).toString().toUpper() == CSELECTEDUSER)
                shown = row;
        ODCLBUSERLIST->setCurrentRow(shown);
        return;
    }
    CSELECTEDUSER = ODCLBUSERLIST->currentItem()->data(Qt::UserRole).toString().toUpper();
    USERFILTER();
}

void STAFFSALESWIN::USERFILTER()
{
    if (!OSTAFF || !OSTAFF->Used())
        return;
    OSTAFF->SuspendNotification();
    // The condition reads the selected user and the range at every test:
    // exact comparison of the stored name, trailing blanks and case included.
    // An empty clock-out date is earlier than every date, so an open shift
    // whose start lies in the range passes. The condition is code, not an
    // expression text, so that a name (which may hold a quote) cannot change
    // what it tests; the table cannot refuse it and no filter failure is
    // reported.
    if (LDATESON)
        OSTAFF->SetFilter([this](const DBSERVER &t) {
            if (field(t, "USERNAM") != CSELECTEDUSER)
                return false;
            const QDate from = t.FieldGet(QStringLiteral("FROM_DATE")).toDate();
            const QDate to = t.FieldGet(QStringLiteral("TO_DATE")).toDate();
            const bool fromIn =
                ReportStartDate.isValid() ? from.isValid() && from >= ReportStartDate : true;
            const bool toIn = !to.isValid() || (ReportEndDate.isValid() && to <= ReportEndDate);
            return fromIn && toIn;
        });
    else
        OSTAFF->SetFilter(
            [this](const DBSERVER &t) { return field(t, "USERNAM") == CSELECTEDUSER; });
    OSTAFF->GoTop();
    OSTAFF->ResetNotification();
    if (OSFSTAFFWIN)
        OSFSTAFFWIN->refresh();
}

void STAFFSALESWIN::DATERANGE()
{
    // The range is asked over the main window, the owner of this one.
    QWidget *datesOwner = controls::ownerOf(this);
    controls::openWindow(QStringLiteral("MYGETDATES"), datesOwner ? datesOwner : this);
    const QDate from = ReportStartDate;
    const QDate to = ReportEndDate;
    if (from.isValid() && to.isValid() && from <= to) {
        LDATESON = true;
        USERFILTER();
    } else if (from.isValid()) {
        MSG_STOP(QStringLiteral("Sorry - no valid date range supplied."),
                 QStringLiteral("INVALID RANGE"));
    }
}

void STAFFSALESWIN::SHOWALL()
{
    LDATESON = false;
    USERFILTER();
}

void STAFFSALESWIN::DELLINE()
{
    if (!OSTAFF)
        return;
    if (!OSTAFF->EOF_() && RECLOCK(this, *OSTAFF, 10)) {
        OSTAFF->Delete();
        OSTAFF->Commit();
        OSTAFF->Unlock();
    }
    OSTAFF->Skip();
    StaffSalesDeleted = true;
    if (OSFSTAFFWIN)
        OSFSTAFFWIN->refresh();
}

void STAFFSALESWIN::DELALL()
{
    if (!OSTAFF)
        return;
    const QChar tab(9);
    if (!MSG_YN(QStringLiteral("You are about to delete all data") + tab +
                    QStringLiteral(" for this staff member.") + tab +
                    QStringLiteral("Are you sure you") + tab + QStringLiteral("want") + tab +
                    QStringLiteral(" to do that?"),
                QStringLiteral("WARNING!")))
        return;
    OSTAFF->SuspendNotification();
    for (OSTAFF->GoTop(); !OSTAFF->EOF_(); OSTAFF->Skip()) {
        if (!RECLOCK(this, *OSTAFF, 10))
            continue;
        OSTAFF->Delete();
        OSTAFF->Commit();
        OSTAFF->Unlock();
        StaffSalesDeleted = true;
    }
    OSTAFF->ResetNotification();
    if (LDATESON)
        DATERANGE();
    else
        USERFILTER();
}

void STAFFSALESWIN::HOURSBUTTON()
{
    // With no shift listed there is no record to lock and recalculate.
    if (!OSTAFF || OSTAFF->EOF_())
        return;
    // The shift as it stands in the file: another station may have clocked
    // it out, or a supervisor changed it, since the grid read it.
    OSTAFF->Skip(0);
    GETHOURS(this, *OSTAFF);
    if (OSFSTAFFWIN)
        OSFSTAFFWIN->refresh();
}

bool STAFFSALESWIN::REPORTCREATE()
{
    if (!ReportWorkTable::eraseOrSay(QStringLiteral("Could not erase old report file ") +
                                     PrintFile + QStringLiteral(". File error - ")))
        return false;
    ReportWorkTable report;
    if (!report.open(this))
        return false;
    if (!report.addLine(QString())) {
        ReportWorkTable::reportAppendFailure();
        report.close();
        return false;
    }
    STATBAR(QStringLiteral("Preparing report..."));
    BusyPointer busy;
    bool found = false;
    const QStringList lines = staffHoursReportLines(
        *OSTAFF, CSELECTEDUSER, [this] { HOURSBUTTON(); }, found);
    report.addLines(lines);
    report.close();
    OSTAFF->GoTop();
    return found;
}

void STAFFSALESWIN::PRINTBUTTON()
{
    if (!OSTAFF)
        return;
    // The window's own pointer: the preview shows the arrow.
    HourglassPointer busy(this);
    OSTAFF->Commit();
    OSTAFF->SuspendNotification();
    if (REPORTCREATE())
        PREPORTS(this, QStringLiteral(" "));
    OSTAFF->ResetNotification();
}

void STAFFSALESWIN::HB_STAFFSALES()
{
    TVHELP(this, QStringLiteral("Staff Hours And Commissions"));
}

void STAFFSALESWIN::CLOSEBUTTON()
{
    if (OSTAFF && OSTAFF->Used()) {
        OSTAFF->Skip(0);
        OSTAFF->Commit();
    }
    close();
}
