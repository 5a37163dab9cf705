/*
 * Edits the user table in a grid and stores four switches and one station setting. USERSTAB opens
 * and owns the table; USERSBROWSER and the password delegate reach it through plain pointers, so
 * the browser has to go first. Switches and passwords are stored at once under a record lock,
 * while trainee mode waits for CLOSE. CLOSE also rebuilds UserList and detaches the grid before it
 * closes the table.
 */
#include "settings/userstab.h"

#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "controls/dbbrowser.h"
#include "controls/dialogbuilder.h"
#include "tables/counters.h"
#include "tables/locks.h"
#include "tables/users.h"

namespace
{

// Each name is both a SETUP field and a checkbox on the page, so the same loops load, store and
// clear them. A name added here needs both.
const char *const Switches[] = {"ACTIVE", "VOID_ID", "STAFF_ID", "TIMECLOCK"};

// The password column: a fixed mask for every user; the editor starts empty
// and masked, and what is typed is stored as its one-way value.
class PasswordDelegate : public QStyledItemDelegate
{
  public:
    PasswordDelegate(USERSBROWSER *browser) : QStyledItemDelegate(browser), browser_(browser) {}
    QString displayText(const QVariant &, const QLocale &) const override
    {
        // The value is ignored, so neither the stored text nor its length shows in the grid.
        return QString::fromLatin1(kPasswordMask);
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &) const override
    {
        auto *editor = new QLineEdit(parent);
        editor->setEchoMode(QLineEdit::Password);
        editor->setMaxLength(10);
        return editor;
    }
    // The base class would copy the cell's stored value into the editor. Doing nothing leaves it
    // blank, and storePassword ignores a blank entry.
    void setEditorData(QWidget *, const QModelIndex &) const override {}
    void setModelData(QWidget *editor, QAbstractItemModel *,
                      const QModelIndex &index) const override
    {
        // Goes past the model, because storePassword has P_WORD convert the entry while the record
        // is locked. The cast holds because createEditor makes a QLineEdit.
        browser_->storePassword(index.row(), static_cast<QLineEdit *>(editor)->text());
    }

  private:
    USERSBROWSER *browser_;
};

} // namespace

USERSBROWSER::USERSBROWSER(QWidget *owner, USERS *users) : QWidget(owner), users_(users)
{
    setObjectName(QStringLiteral("USERSBROWSER"));
    controls::buildDialog(QStringLiteral("USERSBROWSER"), this, this);
    grid_ = new DBBROWSER(this);
    grid_->setObjectName(QStringLiteral("USERSGRID"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    auto *flag = new DATACOLUMN(USERS_PWCHANGE(), 4);
    flag->Caption = QStringLiteral("X");
    flag->Background = QBrush(QColor(192, 192, 192));
    flag->LOGICDRAWFUNCTION();
    auto *name = new DATACOLUMN(USERS_USERNAM(), 25);
    name->Caption = QStringLiteral("NAME");
    auto *level = new DATACOLUMN(USERS_PRV(), 8);
    level->Caption = QStringLiteral("LEVEL");
    auto *password = new DATACOLUMN(USERS_P_WORD(), 17);
    password->Caption = QStringLiteral("PASSWORD");
    grid_->ADDCOLUMN(QList<DATACOLUMN *>{flag, name, level, password});
    // Column 3 is the password, counted from 0 in the order given to ADDCOLUMN. The click handler
    // below tests the same number and ADDUSERBUTTON uses 1 for the name, so a changed order must
    // be followed in all three places.
    grid_->setItemDelegateForColumn(3, new PasswordDelegate(this));
    // The flag column keeps its place and width.
    grid_->horizontalHeader()->setSectionsMovable(false);
    grid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    grid_->Use(users_);
    // The password cell shows no text to select: one click opens its editor.
    connect(grid_, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        // The editor test keeps a click from starting a new edit while one is open.
        if (index.column() == 3 && !grid_->editor())
            grid_->BEGINEDITFIELD();
    });
}

USERSBROWSER::~USERSBROWSER()
{
    // The table belongs to USERSTAB, so the model only detaches from it and does not close it.
    grid_->gridModel()->Release();
}

bool USERSBROWSER::storePassword(int row, const QString &entry)
{
    // An empty entry returns before the table is moved. Otherwise goToRow makes the edited row the
    // current record, since the lock and the write below act on that one.
    if (entry.isEmpty() || !users_ || !grid_->gridModel()->goToRow(row))
        return false;
    if (!RECLOCK(this, *users_, 10))
        return false;
    const bool stored = users_->P_WORD(entry);
    // Committed while the lock is still held, so the new value is written out before another
    // station can lock the record. The lock is released even when P_WORD reports false.
    users_->Commit();
    users_->Unlock();
    return stored;
}

USERSTAB::USERSTAB(QWidget *owner) : SETUPPAGE(owner, QStringLiteral("USERSTAB"))
{
    helpButton("HB_USERSTAB", QStringLiteral("Setup Users Tab"));
    users_ = std::make_unique<USERS>(ProgramFolder + QStringLiteral("USERS.DBF"), true, false);
    for (const char *name : Switches) {
        QCheckBox *box = check(name);
        // Qt sends clicked for a user's click but not for setChecked, so filling the boxes in
        // POSTINIT or clearing them in DELUSERBUTTON writes nothing through this handler.
        connect(box, &QAbstractButton::clicked, this, [this, box] { BUTTONCLICK(box); });
    }
    QWidget *frame = controls::namedControl<QWidget>(this, "BROWSERFRAME");
    // An index found under either spelling means the index is opened; with neither present one is
    // built on USERNAM.
    if (QFile::exists(ProgramFolder + QStringLiteral("users.cdx")) ||
        QFile::exists(ProgramFolder + QStringLiteral("USERS.CDX")))
        users_->SetIndex(ProgramFolder + QStringLiteral("USERS.CDX"));
    else
        users_->CreateIndex(ProgramFolder + QStringLiteral("USERS.CDX"), QStringLiteral("USERS"),
                            QStringLiteral("USERNAM"));
    users_->GoTop();
    browser_ = new USERSBROWSER(this, users_.get());
    browser_->setGeometry(frame->geometry());
    frame->hide();
}

USERSTAB::~USERSTAB()
{
    // Members are destroyed before the base class deletes child widgets. Without this line the
    // browser would outlive users_, and its destructor would release a model whose table is gone.
    delete browser_;
}

QCheckBox *USERSTAB::check(const char *name) const
{
    return controls::namedControl<QCheckBox>(const_cast<USERSTAB *>(this), name);
}

void USERSTAB::POSTINIT()
{
    // Only the exact text TRUE checks the box; other text, or no settings file object, leaves it
    // clear.
    check("TRAINEEMODE")
        ->setChecked(SettingsIni && SettingsIni->GETSTRING(QStringLiteral("POS"),
                                                           QStringLiteral("Trainee Mode")) ==
                                        QLatin1String("TRUE"));
    for (const char *name : Switches)
        check(name)->setChecked(read(QString::fromLatin1(name)).toBool());
}

void USERSTAB::BUTTONCLICK(QWidget *control)
{
    for (const char *name : Switches)
        if (control == check(name)) {
            DBSERVER *setup = Server();
            if (setup && setup->Used() && !setup->EOF_() && RECLOCK(this, *setup, 10)) {
                setup->FieldPut(QString::fromLatin1(name), check(name)->isChecked());
                setup->Unlock();
            }
        }
}

void USERSTAB::ADDUSERBUTTON()
{
    if (!ADDREC(this, *users_, 10))
        return;
    users_->PWCHANGE(true);
    users_->PRV(1);
    users_->Unlock();
    users_->Skip(0);
    users_->Commit();
    // The number is taken before the grid is loaded again, because the new user's row depends on
    // the sort order. rowOf then turns the number into a row, and a negative result ends the
    // method without opening an editor.
    const quint32 added = users_->RecNo();
    DBBROWSER *grid = browser_->grid();
    grid->gridModel()->Use(users_.get());
    // The keys go on into the new user's row: the caret stands at the start
    // of its NAME cell (the editor shows the field's blanks), so what is
    // typed next is the name, a space included, not a press of this button.
    const int row = grid->gridModel()->rowOf(added);
    if (row < 0)
        return;
    grid->setCurrentIndex(grid->model()->index(row, 1));
    grid->setFocus();
    grid->BEGINEDITFIELD();
    if (auto *name = qobject_cast<QLineEdit *>(grid->editor()))
        name->home(false);
}

void USERSTAB::DELUSERBUTTON()
{
    // Moves the table to the grid's current row, so that the deletion meets the line the user has
    // selected.
    const int row = browser_->grid()->currentIndex().row();
    if (row >= 0)
        browser_->grid()->gridModel()->goToRow(row);
    if (users_->EOF_() || !RECLOCK(this, *users_, 10)) {
        MSG(QStringLiteral("Error locking record for deletion."), QStringLiteral("FILE ERROR"));
        return;
    }
    users_->Delete();
    // The engine packs only a table held alone: on the shared user table the
    // deleted user stays in the file, hidden.
    if (FILELOCK(this, *users_, 10))
        users_->Pack();
    users_->Skip(0);
    users_->Commit();
    users_->Unlock();
    users_->GoTop();
    browser_->grid()->gridModel()->Use(users_.get());
    // Rebuilt after the deletion, so the removed user is no longer counted when the list is tested
    // for being empty.
    FILLUSERLIST(*users_);
    users_->GoTop();
    if (UserList.isEmpty()) {
        DBSERVER *setup = Server();
        const bool locked = setup && setup->Used() && !setup->EOF_() && RECLOCK(this, *setup, 10);
        for (const char *name : Switches)
            check(name)->setChecked(false);
        // The four fields are cleared under one lock and committed before it is released.
        if (locked) {
            for (const char *name : Switches)
                setup->FieldPut(QString::fromLatin1(name), false);
            setup->Commit();
            setup->Unlock();
            setup->Skip(0);
        }
        MSG_INFO(
            QStringLiteral("There are no more users and passwords in the systemt. All password "
                           "reqirements and timeclock functions have been turned off."),
            QStringLiteral("WARNING"));
        PasswordsRequired = false;
    }
}

void USERSTAB::CLOSE()
{
    // The texts written here must stay the ones POSTINIT compares with.
    if (SettingsIni)
        SettingsIni->WRITESTRING(QStringLiteral("POS"), QStringLiteral("Trainee Mode"),
                                 check("TRAINEEMODE")->isChecked() ? QStringLiteral("TRUE")
                                                                   : QStringLiteral("FALSE"));
    // The order matters: FILLUSERLIST needs the table open, and the model must let go before
    // Close. A table that is no longer in use skips the whole block.
    if (users_->Used()) {
        FILLUSERLIST(*users_);
        users_->Commit();
        browser_->grid()->gridModel()->Release();
        users_->Close();
    }
    SETUPPAGE::CLOSE();
}
