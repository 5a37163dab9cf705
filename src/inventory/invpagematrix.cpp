// The Matrix page.
#include "inventory/invpagematrix.h"

#include "common/arrayserver.h"
#include "common/busypointer.h"
#include "common/globals.h"
#include "common/messages.h"
#include "controls/dbbrowser.h"
#include "controls/dialogbuilder.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "inventory/invwin.h"
#include "inventory/matrixbrowser.h"
#include "tables/dbserver.h"
#include "tables/itemmemos.h"
#include "tables/locks.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace
{

// The grid's place in dialog units.
const QRect GridRect(66, 45, 274, 196);

QString text(const DBSERVER &t, const char *field)
{
    return t.FieldGet(QString::fromLatin1(field)).toString();
}

DBSERVER *ownersServer(QWidget *owner)
{
    auto *window = qobject_cast<INVWIN *>(owner);
    return window ? window->OINVENTORY() : nullptr;
}

} // namespace

QString properHeading(const QString &heading)
{
    QString proper = heading.toLower();
    bool start = true;
    for (QChar &c : proper) {
        if (start && c.isLetter())
            c = c.toUpper();
        start = c.isSpace();
    }
    return proper;
}

MATRIXTAB::MATRIXTAB(QWidget *owner, int controlId, DBSERVER *server)
    : ITEMPAGE(owner, QStringLiteral("MATRIXTAB"), controlId)
{
    if (!server)
        server = ownersServer(owner);
    if (server)
        Use(server);
    for (const char *name : {"FIXEDTEXT2", "FIXEDTEXT3"})
        if (auto *label = findChild<QLabel *>(QString::fromLatin1(name)))
            label->setWordWrap(true);
    browser_ = new MATRIXBROWSER(this, Server());
    browser_->setObjectName(QStringLiteral("OSFMATRIXBROWSER"));
    browser_->setGeometry(controls::DialogUnits::of(font()).toPixels(GridRect));
    browser_->setFocusPolicy(Qt::StrongFocus);
    browser_->show();
    POSTINIT();
}

void MATRIXTAB::POSTINIT()
{
    DBSERVER *t = Server();
    if (t && t->Used()) {
        // The grid is filled once below, not once for each notice of the
        // moves.
        starting_ = true;
        // An order beyond the five the index holds counts as the first, as
        // the window's own opening takes it.
        t->SetOrder(InventorySortOrder >= 1 && InventorySortOrder <= 5 ? InventorySortOrder : 1);
        t->GoTop();
        starting_ = false;
    }
    reload();
    browser_->grid()->setFocus();
}

MATRIXTAB::~MATRIXTAB()
{
    // The grid lets go of its server before the page's empty one goes.
    delete browser_;
    browser_ = nullptr;
}

void MATRIXTAB::NOTIFY(int code, const QVariant &description)
{
    ITEMPAGE::NOTIFY(code, description);
    if (!browser_ || starting_)
        return;
    if (code > DBSERVER::NoticeIntentToMove) {
        reload();
        // Only the page shown takes the focus: a hidden page's button would
        // take it from the page or grid the user works in, at every move.
        focusWhenShown(OCCUPBUTTON());
    }
}

void MATRIXTAB::reload(bool anyType)
{
    // An edit left open belongs to the lines being replaced.
    browser_->grid()->ENDEDITFIELD(27);
    DBSERVER *t = Server();
    const bool onItem = t && t->Used() && !t->EOF_();
    const QString memo = onItem ? text(*t, "MATRIX") : QString();
    const bool matrixItem =
        onItem && (anyType || text(*t, "ITEMTYPE").contains(QLatin1String("MATRIX")));
    // The item's own headings, or none: never the previous item's.
    browser_->WRITEHEADINGS(QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"));
    if (matrixItem && !memo.isEmpty()) {
        browser_->POSTINIT();
        read_ = browser_->filledMemo();
        const MatrixMemo matrix = readMatrixMemo(read_);
        if (matrix.hasHeadings && matrix.rows.isEmpty())
            browser_->WRITEHEADINGS(matrix.headings.value(0), matrix.headings.value(1),
                                    matrix.headings.value(2));
    } else {
        auto fresh = std::make_unique<ARRAYSERVER>(MATRIXBROWSER::fields(), QList<QVariantList>{});
        fresh->SETDELETED(true);
        browser_->useServer(fresh.get());
        empty_ = std::move(fresh);
        browser_->AARRY.clear();
        browser_->server()->GOTOP();
        // Variants the page does not show are not the page's to keep.
        read_ = memo;
    }
    shownHeadings_ = headings();
}

QStringList MATRIXTAB::headings() const
{
    QStringList captions;
    for (int i = 0; i < 3; ++i)
        captions.append(browser_->column(i) ? browser_->column(i)->Caption : QString());
    return captions;
}

void MATRIXTAB::takeOpenEdit()
{
    // The page's buttons take no focus, so pressing one leaves a cell being
    // typed in open: what it holds is part of the lines the button works on.
    browser_->grid()->ENDEDITFIELD(13);
}

void MATRIXTAB::focusSave()
{
    if (auto *save = findChild<QPushButton *>(QStringLiteral("SAVEBUTTON")))
        save->setFocus();
}

void MATRIXTAB::ADDLINEBUTTON()
{
    takeOpenEdit();
    browser_->server()->APPEND();
    browser_->grid()->setFocus();
}

void MATRIXTAB::DELETELINEBUTTON()
{
    takeOpenEdit();
    if (MSG_YN(QStringLiteral("Delete the current line on the matrix?"),
               QStringLiteral("CONFIRM DATA DELETION"))) {
        ARRAYSERVER *rows = browser_->server();
        rows->DELETE();
        rows->SKIP(0);
        if (!rows->BOF())
            rows->GOTOP();
        browser_->MATRIXREFRESH();
    }
    focusSave();
}

void MATRIXTAB::ERASEBUTTON()
{
    takeOpenEdit();
    browser_->MATRIXCLEAR();
    browser_->MATRIXREFRESH();
    focusSave();
}

void MATRIXTAB::SAVEBUTTON()
{
    DBSERVER *t = Server();
    if (!t || !t->Used() || t->EOF_())
        return;
    takeOpenEdit();
    // The memo, the item type and the stock under one lock, decided on the
    // record as it stands then: what was changed on the page goes into the
    // memo as stored, so a variant sold at a register meanwhile keeps its
    // sale, and the stock is the total of the memo stored.
    if (!RECLOCK(this, *t, 10))
        return;
    const MatrixMemo matrix =
        mergeMatrixLines(read_, shownHeadings_, headings(), browser_->lines(), text(*t, "MATRIX"));
    const double total = matrixOnHand(matrix.rows);
    t->FieldPut(QStringLiteral("MATRIX"), writeMatrixMemo(matrix.headings, matrix.rows, true));
    if (!text(*t, "ITEMTYPE").toUpper().contains(QLatin1String("MATRIX")))
        t->FieldPut(QStringLiteral("ITEMTYPE"), QStringLiteral("MATRIX"));
    if (t->FieldGet(QStringLiteral("ONHAND")).toDouble() != total)
        t->FieldPut(QStringLiteral("ONHAND"), total);
    t->Commit();
    t->Unlock(t->RecNo());
    // The page shows what it stored, and the next save starts from it.
    reload();
}

void MATRIXTAB::HEADINGSBUTTON()
{
    takeOpenEdit();
    DialogText.clear();
    DialogText = browser_->READHEADINGS();
    if (controls::windowAvailable(QStringLiteral("HEADINGSWIN"),
                                  QStringLiteral("Column Headings"))) {
        controls::openWindow(QStringLiteral("HEADINGSWIN"), this);
    } else {
        DialogText.clear();
    }
    if (!DialogText.isEmpty()) {
        const QStringList parts = DialogText.split(u',');
        browser_->WRITEHEADINGS(properHeading(parts.value(0).trimmed()),
                                properHeading(parts.value(1).trimmed()),
                                properHeading(parts.value(2).trimmed()));
    }
    SAVEBUTTON();
    focusSave();
    DialogText.clear();
}

void MATRIXTAB::CLONEMATRIXBUTTON()
{
    DialogText = QStringLiteral("'MATRIX'$ITEMTYPE");
    DialogNumber = 0;
    MSG(QStringLiteral("Please note that only matrix items will be available to clone the matrix "
                       "structure."),
        QStringLiteral("REMINDER"));
    DBSERVER *t = Server();
    if (!t || !t->Used()) {
        MSG(QStringLiteral("Inventory data not available. Close some windows and try again."),
            QStringLiteral("Can't Open Data Server"));
    } else if (controls::windowAvailable(QStringLiteral("INVENTORYFIND"), QStringLiteral("Find"))) {
        controls::openWindow(QStringLiteral("INVENTORYFIND"), this, TableWindowArgs{t});
        if (DialogText.isEmpty()) {
            MSG(QStringLiteral("Either no item was selected or the matrix in that item was not "
                               "defined."),
                QStringLiteral("NO MATRIX STRUCTURE FOUND"));
        } else if (static_cast<quint32>(DialogNumber) == t->RecNo()) {
            MSG_STOP(QStringLiteral("Sorry - you cannot select the same item you are currently "
                                    "working on. "),
                     QStringLiteral("NOT THAT ONE!"));
        } else if (RECLOCK(this, *t, 5)) {
            t->FieldPut(QStringLiteral("MATRIX"), DialogText);
            t->Commit();
            t->Unlock(t->RecNo());
            // The copy shows whatever the item's type: the save that follows
            // makes it a matrix item with these lines.
            reload(true);
        }
    }
    focusSave();
    DialogText.clear();
    DialogNumber = 0;
}

void MATRIXTAB::HB_MATRIX()
{
    TVHELP(this, QStringLiteral("Inventory Matrix"));
}

HEADINGSWIN::HEADINGSWIN(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("HEADINGSWIN"));
    controls::buildDialog(QStringLiteral("HeadingsWin"), this, this);
    const char *const names[] = {"COL1NAME", "COL2NAME", "COL3NAME"};
    for (int i = 0; i < 3; ++i)
        edits_[i] = findChild<QLineEdit *>(QString::fromLatin1(names[i]));
    POSTINIT();
}

void HEADINGSWIN::POSTINIT()
{
    const QStringList headings = DialogText.split(u',');
    DialogText.clear();
    for (int i = 0; i < 3; ++i) {
        const QString heading = headings.value(i).trimmed();
        edits_[i]->setText(heading == QLatin1String("-") ? QString() : heading);
    }
}

void HEADINGSWIN::SAVEBUTTON()
{
    QString headings;
    for (QLineEdit *edit : edits_) {
        const QString heading = edit->text().replace(u',', u' ').trimmed();
        headings += (heading.isEmpty() ? QStringLiteral("-") : heading) + u',';
    }
    DialogText = headings;
    accept();
}

void HEADINGSWIN::CANCELBUTTON()
{
    reject();
}

void registerHeadingsDialog()
{
    controls::registerWindow(QStringLiteral("HEADINGSWIN"), [](QWidget *owner) -> QWidget * {
        auto *dialog = new HEADINGSWIN(owner);
        WINCENTER(dialog);
        return dialog;
    });
}
