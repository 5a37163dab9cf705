/*
 * Moves files between a local folder and a server, and edits the settings the connection needs.
 * FTPWINFORM builds the controls and FTPWIN adds the work: FTPCONNECT opens the connection, two
 * fill methods load the lists, and the menu commands act on the row selected in one of them. The
 * global DialogText tells what the window was opened for; after a completed receive it carries
 * back a file or folder name, with DialogNumber at 1. Remote work needs connected_ to be true,
 * while ftp_ stays after a disconnect so that its error can still be read.
 */
#include "webstore/ftpwin.h"

#include "common/clock.h"

#include "common/busypointer.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/text.h"
#include "controls/commands.h"
#include "controls/contextmenus.h"
#include "controls/dialogbuilder.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "platform/paths.h"
#include "tables/counters.h"
#include "webstore/ftpsetup.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>

#include <algorithm>

namespace
{

// Bytes for one step of the progress bar. A file of 10000 bytes gets the range 1 to 10000 / 2500 +
// 2 = 6.
constexpr qint64 kBlock = 2500;
// Set on the connection when the refusal comes from this side, such as a local file that does not
// open. It is above 0, so RAISEFTPERROR shows it.
constexpr int kCannotOpen = 12016;

QString cr()
{
    return QString(QChar(13));
}

// The file name part of a path as the callers pass it.
QString fileNamePart(const QString &path)
{
    const qsizetype slash =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

QString folderPart(const QString &path)
{
    const qsizetype slash =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    // A bare file name has no folder; modeFolder and modeListing then fall back on another one.
    return slash < 0 ? QString() : path.left(slash);
}

QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

QString todaysUpdatePattern()
{
    const QDate today = service<Clock>().today();
    // On 5 March this is "UPD0305.*". Two digits for each part keep 1 November (1101) and 11
    // January (0111) apart.
    return QStringLiteral("UPD") + twoDigits(today.month()) + twoDigits(today.day()) +
           QStringLiteral(".*");
}

bool isFolderRow(const FileRow &row)
{
    return row.attributes.contains(QLatin1Char('D'));
}

// The folder entries of a local folder matching the pattern, with "..".
QList<FileRow> localDirectory(const QString &folder, const QString &pattern)
{
    QList<FileRow> rows;
    const QDir dir(folder);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDot,
                          QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &info : entries) {
        const QString name = info.fileName();
        // The pattern is put to folders as well as files. Only ".." passes without it, because
        // __GETDIR takes the parent's date and time from that row.
        if (name != QLatin1String("..") && !platform::FtpClient::matchesPattern(name, pattern))
            continue;
        const QDateTime when = info.lastModified();
        rows.append({name, info.isDir() ? QVariant(qint64(0)) : QVariant(info.size()), when.date(),
                     when.time().toString(QStringLiteral("HH:mm:ss")),
                     info.isDir() ? QStringLiteral("D") : QStringLiteral("A")});
    }
    return rows;
}

void raiseBox(QWidget *owner, const QString &title, const QString &text)
{
    showMessageBox(owner, MessageIcon::None, MessageButtons::Ok, title, text);
}

} // namespace

// ---------------------------------------------------------------------------
// Connection and free functions

MYFTP::MYFTP(std::function<void(const QString &)> status)
{
    setAgent(QStringLiteral("Tolvane FTP"));
    if (status)
        setStatusHandler([status](int code) {
            const QString text = INTERNETSTATUS(code);
            if (!text.isEmpty())
                status(text);
        });
}

QString MYFTP::INTERNETSTATUS(int code)
{
    switch (code) {
    case 10:
        return QStringLiteral("Resolving Name ... ");
    case 11:
        return QStringLiteral("Name resolved");
    case 20:
        return QStringLiteral("Connecting to Server ... ");
    case 21:
        return QStringLiteral("Connected to Server");
    case 30:
        return QStringLiteral("Sending Request ... ");
    case 31:
        return QStringLiteral("Request sent");
    case 40:
        return QStringLiteral("Receiving response ...");
    case 41:
        return QStringLiteral("Response received");
    case 42:
        return QStringLiteral("CTL Response received");
    case 43:
        return QStringLiteral("Prefetch");
    case 50:
        return QStringLiteral("Closing Connection ...");
    case 51:
        return QStringLiteral("Connection closed");
    // This code has no text: the handler in the constructor then passes nothing on, and the status
    // line keeps what it shows.
    case 60:
        return {};
    case 70:
        return QStringLiteral("Closing handle ...");
    case 100:
        return QStringLiteral("Request complete");
    case 110:
        return QStringLiteral("Redirect");
    default:
        return QStringLiteral("Unkown FTP Status");
    }
}

QString INETERRORMSG(int number)
{
    if (number == 0)
        return {};
    const QString text = platform::FtpClient::errorText(number);
    // A number for which errorText has nothing still gives something to show, for example
    // "Internet Error 12345".
    return text.isEmpty() ? QStringLiteral("Internet Error ") + QString::number(number) : text;
}

QString __ADJUSTNAME(const QString &text, int n)
{
    if (text.size() <= n)
        return text;
    // Keeps the end of the path. With n = 40, a path of 50 characters gives "..." and its last 41,
    // 44 in all. SAVESETUP and FTPCONNECT compare this form with the field to know whether it
    // still stands for the whole path, so a change here reaches those tests too.
    return QStringLiteral("...") + text.right(n + 1);
}

qint64 __GETSIZE(const QList<FileRow> &rows, const QString &name)
{
    for (const FileRow &row : rows)
        if (row.name == name)
            return row.size.toLongLong();
    // 0 stands for an unlisted name as well as for an empty file; where the difference counts,
    // GETLOWLEVEL looks for the name first.
    return 0;
}

// ---------------------------------------------------------------------------
// The file list

namespace
{

QString nameColumn(const QString &name)
{
    // Square brackets mark a folder row, whose name is shown whole. Other names are cut at the
    // first dot: "LOG.OLD.TXT" shows "LOG" here and "OLD.TXT" in extColumn.
    if (name.contains(QLatin1Char('[')))
        return name;
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString extColumn(const QString &name)
{
    if (name.contains(QLatin1Char('[')))
        return {};
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

qint64 sizeValue(const FileRow &row)
{
    bool number = false;
    const qint64 n = row.size.toLongLong(&number);
    // A folder row made by __GETDIR holds the text "<Dir>" as its size, so it sorts as 0, beside
    // empty files.
    return row.size.typeId() == QMetaType::QString ? 0 : (number ? n : 0);
}

int compareText(const QString &a, const QString &b)
{
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

template <class T> int compareValues(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

MYLISTVIEW::MYLISTVIEW(QWidget *parent) : QTreeWidget(parent)
{
    setColumnCount(6);
    setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Ext"), QStringLiteral("Size"),
                     QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("Attr")});
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setContextMenuPolicy(Qt::CustomContextMenu);
    const int widths[] = {8, 4, 7, 6, 6, 3};
    const int charWidth = fontMetrics().averageCharWidth();
    // The widths in characters, with the cell's margins, which a Qt column
    // counts in its width.
    for (int i = 0; i < 6; ++i)
        setColumnWidth(i, widths[i] * charWidth + 8);
    headerItem()->setTextAlignment(SIZE, Qt::AlignRight | Qt::AlignVCenter);
    header()->setSectionsClickable(true);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int c) { COLUMNNAME(c); });
}

void MYLISTVIEW::__NEWITEM(const FileRow &row)
{
    auto *item = new QTreeWidgetItem(this);
    item->setText(NAME, nameColumn(row.name));
    item->setText(EXT, extColumn(row.name));
    item->setText(SIZE, row.size.toString());
    item->setTextAlignment(SIZE, Qt::AlignRight | Qt::AlignVCenter);
    item->setText(DATE, dateToText(row.date));
    item->setText(TIME, row.time);
    item->setText(ATTR, row.attributes);
    // The cells show shortened or formatted text, so the whole values are kept beside it.
    // shownRows rebuilds the rows from them, and GETITEMVALUE returns the full name. Time and
    // attributes are shown as they are and need no second copy.
    item->setData(NAME, Qt::UserRole, row.name);
    item->setData(SIZE, Qt::UserRole, row.size);
    item->setData(DATE, Qt::UserRole, row.date);
}

void MYLISTVIEW::FILLUSING(const QList<FileRow> &rows)
{
    // This also drops the selection; callers that want to keep it read it before the fill and set
    // it again after.
    clear();
    for (const FileRow &row : rows)
        __NEWITEM(row);
}

QList<FileRow> MYLISTVIEW::shownRows() const
{
    QList<FileRow> rows;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = topLevelItem(i);
        rows.append({item->data(NAME, Qt::UserRole).toString(), item->data(SIZE, Qt::UserRole),
                     item->data(DATE, Qt::UserRole).toDate(), item->text(TIME), item->text(ATTR)});
    }
    return rows;
}

int MYLISTVIEW::MYSORT(const FileRow &a, const FileRow &b) const
{
    int primary = 0;
    int secondary = 0;
    switch (column_) {
    case NAME:
        primary = compareText(a.name, b.name);
        secondary = compareText(extColumn(a.name), extColumn(b.name));
        break;
    case EXT:
        primary = compareText(extColumn(a.name), extColumn(b.name));
        secondary = compareText(a.name, b.name);
        break;
    case SIZE:
        primary = compareValues(sizeValue(a), sizeValue(b));
        break;
    case DATE:
        primary = compareValues(a.date, b.date);
        secondary = compareText(a.time, b.time);
        break;
    case TIME:
        primary = compareText(a.time, b.time);
        secondary = compareValues(a.date, b.date);
        break;
    // A column without a case of its own compares as equal, so the stable sort leaves the order
    // alone.
    default:
        break;
    }
    // The second value decides only between equal first ones: two files of one date are put in
    // order by their time. A descending sort turns both.
    const int result = primary != 0 ? primary : secondary;
    return ascending_ ? result : -result;
}

void MYLISTVIEW::COLUMNNAME(int column)
{
    if (column == column_)
        ascending_ = !ascending_;
    else {
        column_ = column;
        ascending_ = true;
    }
    QList<FileRow> rows = shownRows();
    // The selection is remembered by name, because the sort changes the positions and FILLUSING
    // clears the list.
    const QString selected = GETITEMVALUE();
    std::stable_sort(rows.begin(), rows.end(),
                     [this](const FileRow &a, const FileRow &b) { return MYSORT(a, b) < 0; });
    FILLUSING(rows);
    for (int i = 0; i < rows.size(); ++i)
        if (!selected.isEmpty() && rows[i].name == selected)
            CURRENTITEMNO(i + 1);
}

QString MYLISTVIEW::GETITEMVALUE() const
{
    const QTreeWidgetItem *item = currentItem();
    // Qt can keep a current item that is not selected, so both are tested. The result is the whole
    // name, folders in their brackets.
    return item && item->isSelected() ? item->data(NAME, Qt::UserRole).toString() : QString();
}

int MYLISTVIEW::CURRENTITEMNO() const
{
    const QTreeWidgetItem *item = currentItem();
    // Positions count from 1, and 0 means no selection. The cast is needed because
    // indexOfTopLevelItem takes a pointer that is not const.
    return item && item->isSelected() ? indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(item)) + 1
                                      : 0;
}

void MYLISTVIEW::CURRENTITEMNO(int position)
{
    // A position outside the list, such as the 0 given for an empty list, clears the selection
    // instead.
    if (position < 1 || position > topLevelItemCount()) {
        clearSelection();
        setCurrentItem(nullptr);
        return;
    }
    setCurrentItem(topLevelItem(position - 1));
    topLevelItem(position - 1)->setSelected(true);
}

// ---------------------------------------------------------------------------
// The new-folder dialog

NEWDIRDIALOG::NEWDIRDIALOG(QWidget *owner, const NewDirArgs &args) : QDialog(owner), args_(args)
{
    controls::buildDialog(QStringLiteral("NEWDIRDIALOG"), this);
}

void NEWDIRDIALOG::OKBUTTON()
{
    const QString typed = controls::namedControl<QLineEdit>(this, "NEWDIR")->text();
    const QString upper = typed.toUpper();
    // Compared without regard to case, so "Photos" is refused when "PHOTOS" is there. An empty
    // name passes and closes the dialog; GETDIRNAME then returns it empty, and its callers make no
    // folder.
    for (const QString &name : std::as_const(args_.names))
        if (name.toUpper() == upper && !upper.isEmpty()) {
            raiseBox(this, QStringLiteral("ERROR"),
                     QStringLiteral("Directory name ") + upper +
                         QStringLiteral(" already exists !"));
            return;
        }
    newDir_ = typed;
    // The result goes out through the caller's pointer, so the variable behind it has to live as
    // long as the dialog.
    if (args_.chosen)
        *args_.chosen = newDir_;
    accept();
}

void NEWDIRDIALOG::CANCELBUTTON()
{
    newDir_.clear();
    // An empty result is how the caller learns that nothing was chosen.
    if (args_.chosen)
        args_.chosen->clear();
    QDialog::reject();
}

// ---------------------------------------------------------------------------
// The form

FTPWINFORM::FTPWINFORM(QWidget *owner) : QDialog(owner)
{
    controls::buildDialog(QStringLiteral("FTPWIN"), this);
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint);
    server_ = controls::namedControl<QLineEdit>(this, "FTPSERVER");
    proxy_ = controls::namedControl<QLineEdit>(this, "FTPPROXY");
    user_ = controls::namedControl<QLineEdit>(this, "FTPUSER");
    password_ = controls::namedControl<QLineEdit>(this, "FTPPASSWORD");
    password_->setEchoMode(QLineEdit::Password);
    useHttp_ = controls::namedControl<QCheckBox>(this, "USEHTTP");
    localDir_ = controls::namedControl<QLineEdit>(this, "LOCALDIR");
    curDir_ = controls::namedControl<QLineEdit>(this, "CURDIR");
    // The user cannot type in these two fields. Whole paths are held apart from them, since long
    // ones are shown shortened.
    localDir_->setEnabled(false);
    curDir_->setEnabled(false);
    status_ = controls::namedControl<QLabel>(this, "FTPSTATUS");
    message_ = controls::namedControl<QLabel>(this, "FTPMESSAGE");
    message_->setFrameShape(QFrame::Panel);
    message_->setFrameShadow(QFrame::Sunken);
    message_->setWordWrap(true);
    // The lists stand where the form keeps room for them, and take those
    // places' turns and context menus.
    auto place = [this](QWidget *widget, const char *name) {
        controls::replaceControl(controls::namedControl<QWidget>(this, name), widget);
    };
    bar_ = controls::namedControl<QProgressBar>(this, "FTPBAR");
    bar_->setValue(0);
    localBox_ = new MYLISTVIEW(this);
    place(localBox_, "LOCALBOX");
    fileBox_ = new MYLISTVIEW(this);
    place(fileBox_, "FILEBOX");
    // The help buttons open their own topics.
    for (const char *name : {"HB_INTERNETSETUP", "HB_INTERNETFILES"}) {
        auto *button = controls::namedControl<QPushButton>(this, name);
        // Drops the connections made while the dialog was built; otherwise a click would run those
        // as well as the one set here.
        button->disconnect();
        if (qstrcmp(name, "HB_INTERNETSETUP") == 0)
            connect(button, &QPushButton::clicked, this, &FTPWINFORM::HB_INTERNETSETUP);
        else
            connect(button, &QPushButton::clicked, this, &FTPWINFORM::HB_INTERNETFILES);
    }
    // Set here because FTPWIN's constructor, which runs after this one, reads the settings from
    // this file.
    ini_ = ftpSettingsFile();
    POSTINIT();
}

void FTPWINFORM::POSTINIT()
{
    message_->setText(QStringLiteral("Click on Connect FTP to begin or Exit to quit."));
}

void FTPWINFORM::FTPSTATUS(const QString &text)
{
    status_->setText(text);
    // The exchanges wait on the server without returning to the event loop:
    // the status is drawn at once, so "Connecting to Server ..." shows while
    // a server that does not answer is waited for.
    status_->repaint();
}

void FTPWINFORM::OKBUTTON()
{
    SETDRIVE();
    QDialog::done(QDialog::Accepted);
}

void FTPWINFORM::CANCELBUTTON()
{
    SETDRIVE();
    QDialog::done(QDialog::Rejected);
}

void FTPWINFORM::HB_INTERNETSETUP()
{
    TVHELP(this, QStringLiteral("Setup ISP Server"));
}

void FTPWINFORM::HB_INTERNETFILES()
{
    TVHELP(this, QStringLiteral("FTP File Transfers"));
}

void FTPWINFORM::SAVESETUP()
{
    QString folder = curDir_->text();
    // While the field still shows the shortened form of ccurDir_, the whole path is saved. Without
    // this test a folder text beginning with "..." would be stored and asked of the server next
    // time.
    if (!ccurDir_.isEmpty() && folder == __ADJUSTNAME(ccurDir_, 40))
        folder = ccurDir_;
    SETFTPSETUP(ini_, {user_->text(), password_->text(), folder, server_->text(), proxy_->text(),
                       useHttp_->isChecked() ? QStringLiteral("1") : QStringLiteral("0")});
}

// ---------------------------------------------------------------------------
// The window

FTPWIN::FTPWIN(QWidget *owner, const FtpWindowArgs &) : FTPWINFORM(owner)
{
    auto *connectButton = controls::namedControl<QPushButton>(this, "FTPCONNECT");
    auto *disconnectButton = controls::namedControl<QPushButton>(this, "FTPDISCONNECT");
    disconnectButton->setEnabled(false);
    connectButton->setEnabled(true);
    ensureFtpSettingsFile(ini_);
    for (MYLISTVIEW *list : {fileBox_, localBox_})
        connect(list, &QTreeWidget::itemDoubleClicked, this,
                [this, list](QTreeWidgetItem *item, int) {
                    // Both lists share this handler, which passes the list along so that
                    // openFolderEntry knows the side. Positions count from 1 and the Qt index from
                    // 0.
                    openFolderEntry(list, list->indexOfTopLevelItem(item) + 1);
                });
    __FILLLOCALBOX();
    READSETUP();
}

FTPWIN::~FTPWIN() = default;

void FTPWIN::READSETUP()
{
    const QStringList values = GETFTPSETUP(ini_);
    user_->setText(values.value(0));
    password_->setText(values.value(1));
    curDir_->setText(values.value(2));
    server_->setText(values.value(3));
    proxy_->setText(values.value(4));
    // SAVESETUP writes "1" or "0" for this box, and a number above 0 ticks it.
    useHttp_->setChecked(VAL(values.value(5)) > 0);
}

void FTPWIN::SAVESETUP()
{
    FTPWINFORM::SAVESETUP();
}

QString FTPWIN::modeText() const
{
    // Read from the global at each call and not kept, so the mode is gone once DialogText has been
    // given a result.
    return fileNamePart(DialogText);
}

QString FTPWIN::modeFolder() const
{
    const QString mode = modeText();
    if (mode.contains(QLatin1String("TRANS_IN"))) {
        const QString folder = platform::resolvePath(DataFolder + QStringLiteral("TRANSIN/"));
        // The folder for incoming transfers is made if it is not there, so the fill that follows
        // can enter it.
        QDir().mkpath(folder);
        return folder;
    }
    // Tested before "SALES", which is part of this word and would lead to another folder.
    if (mode.contains(QLatin1String("SALESREAD")))
        return QDir::currentPath();
    if (mode.contains(QLatin1String("UPD")) || mode.contains(QLatin1String("SALES"))) {
        const QString folder = folderPart(DialogText);
        return folder.isEmpty() ? QDir::currentPath() : platform::resolvePath(folder);
    }
    return platform::resolvePath(DataFolder);
}

QList<FileRow> FTPWIN::modeListing(const QString &folder) const
{
    const QString mode = modeText();
    if (mode.contains(QLatin1String("TRANS.DBF"))) {
        const qsizetype at = mode.indexOf(QLatin1String("TRANS.DBF"));
        // Up to three characters before "TRANS.DBF" are kept as the prefix: "001TRANS.DBF" gives
        // "001TRANS.*". With nothing before it, the start and the length are both 0 and the
        // pattern is "TRANS.*".
        return localDirectory(folder,
                              mode.mid(std::max<qsizetype>(0, at - 3), std::min<qsizetype>(3, at)) +
                                  QStringLiteral("TRANS.*"));
    }
    if (mode.contains(QLatin1String("UPD"))) {
        const QString own = folderPart(DialogText);
        // Update files are looked for in the folder that DialogText names, if it names one, and
        // only today's are listed.
        return localDirectory(own.isEmpty() ? folder : platform::resolvePath(own),
                              todaysUpdatePattern());
    }
    const QString salesName =
        (QStringLiteral("SALES") + StationCode + QLatin1Char('.') + LocationCode).toUpper();
    const QString levelsName = (QStringLiteral("LEVELS.") + LocationCode).toUpper();
    // Here the whole name has to match, not a part of it. With station "2" and location "001" the
    // mode "SALES2.001" lists only that file; another mode that comes this far lists everything.
    if (mode == salesName || mode == levelsName)
        return localDirectory(folder, mode);
    return localDirectory(folder, QStringLiteral("*.*"));
}

QString FTPWIN::connectInstruction() const
{
    // The order of the tests matters: "LEVELS" is part of "LEVELSREAD", so the longer word has to
    // be tried first, or receiving would get the instruction for sending.
    const QString mode = modeText();
    if (mode.contains(QLatin1String("TRANS.DBF")) || mode.contains(QLatin1String("UPD")))
        return QStringLiteral("Right-click on two update files above and select Send File.");
    if (mode.contains(QLatin1String("TRANS_IN")))
        return QStringLiteral(
            "On the Remote Files list locate the directory containing the stock transfer data.");
    if (mode.contains(QLatin1String("UPR")))
        return QStringLiteral("On the Remote Files list right-click on the update DBF you want to "
                              "and select Receive File.");
    if (mode.contains(QLatin1String("SALESREAD")))
        return QStringLiteral("On the Remote Files list right-click on the sales log you want and "
                              "select Receive File.");
    if (mode.contains(QStringLiteral("SALES") + StationCode))
        return QStringLiteral("Right-click on the sales log file above and select Send File.");
    if (mode.contains(QLatin1String("LEVELSREAD")))
        return QStringLiteral("On the Remote Files list right-click on the stock levels file you "
                              "want and select Receive File.");
    if (mode.contains(QLatin1String("LEVELS")))
        return QStringLiteral("Right-click on the stock levels file above and select Send File.");
    return QStringLiteral("Right click on any file or directory for more options.");
}

void FTPWIN::showFolder(QLineEdit *field, const QString &folder)
{
    field->setText(__ADJUSTNAME(folder, 40));
}

void FTPWIN::CURDIR(const QString &folder)
{
    ccurDir_ = folder;
    showFolder(curDir_, folder);
}

void FTPWIN::LOCALDIR(const QString &folder)
{
    clocalDir_ = folder;
    showFolder(localDir_, folder);
}

QList<FileRow> FTPWIN::__GETDIR(const QList<FileRow> &listing)
{
    QList<FileRow> rows;
    // The parent row is built even when the listing has no "..", with the present date and time,
    // so the result is never empty.
    FileRow parent{QStringLiteral("[..]"), QStringLiteral("<Dir>"), QDate::currentDate(),
                   QTime::currentTime().toString(QStringLiteral("HH:mm:ss")), QStringLiteral("D")};
    for (const FileRow &row : listing)
        if (row.name == QLatin1String("..")) {
            parent.date = row.date;
            parent.time = row.time;
            parent.attributes = row.attributes;
            break;
        }
    rows.append(parent);
    // A ".." row gives the parent entry only: listed again among the
    // folders, the parent would stand in the list twice.
    for (const FileRow &row : listing) {
        if (!isFolderRow(row) || row.name == QLatin1String(".") || row.name == QLatin1String(".."))
            continue;
        FileRow folder = row;
        // The brackets are how the rest of the window tells folders from files, and a name that
        // has one already is not wrapped again. From a file "a.txt" and a folder "docs" the rows
        // come out as "[..]", "[docs]", "a.txt".
        if (!folder.name.contains(QLatin1Char('[')))
            folder.name = QLatin1Char('[') + folder.name + QLatin1Char(']');
        folder.size = QStringLiteral("<Dir>");
        rows.append(folder);
    }
    for (const FileRow &row : listing)
        if (!isFolderRow(row) && row.name != QLatin1String(".") && row.name != QLatin1String(".."))
            rows.append(row);
    return rows;
}

void FTPWIN::__FILLLOCALBOX(const QString &folder, bool toTop)
{
    BusyPointer busy;
    const int remembered = localBox_->CURRENTITEMNO();
    const QString target = folder.isEmpty() ? modeFolder() : folder;
    // The process itself moves to the folder. Reading the path back gives the folder really
    // entered: if the move fails, clocalDir_ stays the former one.
    QDir::setCurrent(QDir(QDir::currentPath()).absoluteFilePath(target));
    LOCALDIR(QDir::currentPath());
    alocal_ = modeListing(clocalDir_);
    const QList<FileRow> rows = __GETDIR(alocal_);
    localBox_->FILLUSING(rows);
    // Keeps the former position within the new length: position 5 in a list now 4 rows long
    // becomes 4. With no selection before, it is 1, which exists because __GETDIR gives at least
    // the parent row.
    localBox_->CURRENTITEMNO(std::min<int>(toTop ? 1 : std::max(remembered, 1), int(rows.size())));
}

void FTPWIN::__FILLFILEBOX(const QString &folder, bool toTop)
{
    BusyPointer busy;
    QList<FileRow> rows;
    int position = 0;
    if (connected_ && ftp_) {
        const int remembered = fileBox_->CURRENTITEMNO();
        if (!folder.isEmpty())
            ftp_->setCurrentDir(folder);
        // The path is asked of the connection instead of being built from the name, since the name
        // may be ".." or a folder that was not entered.
        CURDIR(ftp_->currentDir());
        if (ccurDir_.isEmpty())
            RAISEFTPERROR();
        aremote_.clear();
        // If no listing comes, aremote_ stays empty and the list shows only the parent row.
        if (const auto listing = ftp_->directory(QStringLiteral("*.*")))
            for (const platform::FtpEntry &e : *listing)
                aremote_.append({e.name, e.folder ? QVariant(qint64(0)) : QVariant(e.size), e.date,
                                 e.time, e.folder ? QStringLiteral("D") : QStringLiteral("A")});
        rows = __GETDIR(aremote_);
        position = std::min<int>(toTop ? 1 : std::max(remembered, 1), int(rows.size()));
    } else {
        aremote_.clear();
    }
    fileBox_->FILLUSING(rows);
    fileBox_->CURRENTITEMNO(position);
    // The busy pointer ends before searchListing, which may put a question to the user.
    busy.done();
    if (connected_)
        searchListing();
}

void FTPWIN::searchListing()
{
    const QString mode = modeText();
    auto found = [this](const std::function<bool(const QString &)> &test) {
        for (const FileRow &row : __GETDIR(aremote_))
            if (test(row.name))
                return true;
        return false;
    };
    if (mode.contains(QLatin1String("TRANS_IN"))) {
        const QString table = LocationCode + QStringLiteral("TRANS.DBF");
        // Finding the table starts the whole exchange from within the fill. Anything in it that
        // fills the remote list again comes back to this test.
        if (found([&](const QString &n) { return n.contains(table); }))
            transferExchange();
        else
            message_->setText(QStringLiteral("On the Remote Files list locate the directory "
                                             "containing the stock transfer data."));
    } else if (mode.contains(QLatin1String("UPR"))) {
        message_->setText(
            found([](const QString &n) {
                return n.contains(QLatin1String("UPD")) && n.contains(QLatin1String(".DBF"));
            })
                ? QStringLiteral("On the Remote Files list right-click on the update DBF you want "
                                 "and select Receive File.")
                : QStringLiteral("On the Remote Files list locate the directory containing the "
                                 "update files."));
    } else if (mode.contains(QLatin1String("SALESREAD"))) {
        message_->setText(
            found([](const QString &n) {
                return n.toUpper().contains(QLatin1String("SALES")) &&
                       !n.toUpper().contains(QLatin1String(".DBF"));
            })
                ? QStringLiteral("On the Remote Files list right-click on the sales log you want "
                                 "and select Receive File.")
                : QStringLiteral("On the Remote Files list locate the directory containing the "
                                 "sales log files."));
    } else if (mode.contains(QLatin1String("LEVELSREAD"))) {
        message_->setText(
            found([](const QString &n) {
                return n.toUpper().contains(QLatin1String("LEVELS")) &&
                       !n.toUpper().contains(QLatin1String(".DBF"));
            })
                ? QStringLiteral("On the Remote Files list right-click on the stock levels you "
                                 "want and select Receive File.")
                : QStringLiteral("On the Remote Files list locate the directory containing the "
                                 "stock levels file."));
    }
}

bool FTPWIN::selectFirstContaining(const QString &text)
{
    // Looks among the shown rows without regard to case and selects the first match, because
    // FTPGETFILE and FTPDELETEFILE act on the selected row and take no name.
    const QList<FileRow> rows = fileBox_->shownRows();
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].name.toUpper().contains(text.toUpper())) {
            fileBox_->CURRENTITEMNO(i + 1);
            return true;
        }
    return false;
}

void FTPWIN::transferExchange()
{
    if (!MSG_YN(QStringLiteral("Stock transfer data is available on the internet server for "
                               "location ") +
                    LocationCode + QStringLiteral(". Do you want to download it now?"),
                QStringLiteral("TRANSFER DATA FOUND")))
        return;
    BusyPointer busy;
    for (const char *suffix : {"TRANS.DBF", "TRANS.FPT", "TRANS.CDX"}) {
        const QString name = LocationCode + QString::fromLatin1(suffix);
        if (!selectFirstContaining(name))
            continue;
        FTPGETFILE();
        // FTPGETFILE returns nothing, so its outcome is read from the connection. BAILOUT reports
        // an error and closes the window, but it returns here; the test after it is what ends the
        // exchange.
        const int error = ftp_ ? ftp_->error() : 0;
        BAILOUT(name);
        if (error > 0)
            return;
    }
    busy.done();
    if (MSG_YN(QStringLiteral("Transfer Complete. Do you want the transfer data files deleted "
                              "from the internet server?"),
               QStringLiteral("DONE"))) {
        // The DBF has to go first. A deletion fills the remote list again, and searchListing would
        // find a DBF still there and start the exchange a second time, inside this one.
        for (const char *suffix : {"TRANS.DBF", "TRANS.CDX", "TRANS.FPT"})
            if (selectFirstContaining(LocationCode + QString::fromLatin1(suffix)))
                FTPDELETEFILE();
    }
    // Set after the loops, because FTPGETFILE puts DialogNumber back to 0 for each file.
    // FTPCONNECT sees exchangeDone_ after its fill and closes the window.
    DialogNumber = 1;
    DialogText = clocalDir_;
    exchangeDone_ = true;
}

void FTPWIN::FTPCONNECT()
{
    if (connected_)
        return;
    auto status = [this](const QString &text) { FTPSTATUS(text); };
    // A new connection object is made for each attempt, so the box decides the protocol every
    // time. Only the FTP one gets the status function.
    if (useHttp_->isChecked())
        ftp_ = std::make_unique<MYHTTP>();
    else
        ftp_ = std::make_unique<MYFTP>(status);
    const QString user = user_->text().trimmed();
    const QString password = password_->text().trimmed();
    const QString server = server_->text().trimmed();
    if (user.isEmpty() || server.isEmpty()) {
        MSG(QStringLiteral("You must enter your ISP server address, user name and password "
                           "before you can connect."),
            QStringLiteral("INTERNET USER INFO INCOMPLETE"));
        server_->setFocus();
        return;
    }
    exchangeDone_ = false;
    {
        BusyPointer busy;
        FTPSTATUS(QStringLiteral("Connecting to Server ..."));
        ftp_->setProxy(proxy_->text().trimmed());
        connected_ = ftp_->connectRemote(server, user, password);
        if (connected_) {
            controls::namedControl<QPushButton>(this, "FTPDISCONNECT")->setEnabled(true);
            controls::namedControl<QPushButton>(this, "FTPCONNECT")->setEnabled(false);
            // A field that still shows the shortened path stands for the whole one in ccurDir_;
            // other text is asked for as it stands.
            const QString asked =
                curDir_->text() == __ADJUSTNAME(ccurDir_, 40) && !ccurDir_.isEmpty()
                    ? ccurDir_
                    : curDir_->text();
            __FILLFILEBOX(asked);
            // The field shows the folder asked for, or the server's own.
            const QString shown = asked.isEmpty() ? ftp_->currentDir() : asked;
            curDir_->setText(shown);
            if (!connected_)
                return;
            FTPSTATUS(QStringLiteral("Connected"));
            message_->setText(connectInstruction());
        }
    }
    if (!connected_) {
        // The error is shown first, then FTPDISCONNECT sets the buttons back. It also saves the
        // fields, so what was typed is kept after a failed attempt.
        RAISEFTPERROR();
        FTPDISCONNECT();
        return;
    }
    if (exchangeDone_) {
        FTPDISCONNECT();
        closeByItself();
    }
}

void FTPWIN::FTPDISCONNECT()
{
    if (connected_ && ftp_)
        ftp_->closeRemote();
    SAVESETUP();
    // Has to be false before the fill below: the remote list is then emptied, not asked for over
    // the closed connection.
    connected_ = false;
    controls::namedControl<QPushButton>(this, "FTPDISCONNECT")->setEnabled(false);
    controls::namedControl<QPushButton>(this, "FTPCONNECT")->setEnabled(true);
    FTPSTATUS(QStringLiteral("Disconnected"));
    __FILLFILEBOX();
    message_->setText(QStringLiteral("Click on Connect FTP to begin or Exit to quit."));
}

void FTPWIN::closeByItself()
{
    // Tells FTPGETFILE not to fill the local list after the window has been closed.
    closing_ = true;
    QDialog::done(QDialog::Accepted);
}

QString FTPWIN::CURRENTREMOTEFILE(bool folders, qint64 *size) const
{
    const QString name = fileBox_->GETITEMVALUE();
    const bool folder = name.contains(QLatin1Char('['));
    // The caller says which kind it wants, and a selected row of the other kind counts as no
    // selection: "Delete File" on a folder does nothing. `size` is written only when a file is
    // returned.
    if (name.isEmpty() || folder != folders)
        return {};
    if (size && !folder)
        *size = __GETSIZE(aremote_, name);
    return name;
}

QString FTPWIN::CURRENTLOCALFILE(bool folders, qint64 *size) const
{
    const QString name = localBox_->GETITEMVALUE();
    const bool folder = name.contains(QLatin1Char('['));
    if (name.isEmpty() || folder != folders)
        return {};
    if (size && !folder)
        *size = __GETSIZE(alocal_, name);
    return name;
}

void FTPWIN::FTPGETFILE()
{
    if (!connected_) {
        raiseBox(this, QStringLiteral("Error"), QStringLiteral("No Connection established"));
        return;
    }
    qint64 size = 0;
    const QString name = CURRENTREMOTEFILE(false, &size);
    // Cleared before anything is received, so an earlier result is not taken for this one.
    DialogNumber = 0;
    if (name.isEmpty())
        return;
    BusyPointer busy;
    if (GETLOWLEVEL(name, size)) {
        afterReceive(name);
        // After closeByItself, DialogText holds the received name. A fill would read it as the
        // mode and move the current folder accordingly.
        if (!closing_)
            __FILLLOCALBOX();
    } else {
        RAISEFTPERROR();
    }
}

bool FTPWIN::GETLOWLEVEL(const QString &name, qint64 size)
{
    BusyPointer busy;
    FTPSTATUS(QStringLiteral("Receiving file ..."));
    // A name with a folder in it would write outside the local folder: it
    // is refused as a file that cannot be received. Every refusal, the
    // server's own included, ends with "Could not receive file": the status
    // line does not go on saying the file is being received.
    if (!ftp_ || !platform::FtpClient::isPlainName(name)) {
        if (ftp_)
            ftp_->setError(kCannotOpen);
        FTPSTATUS(QStringLiteral("Could not receive file ") + name);
        return false;
    }
    // The file goes in place only when it came whole.
    QSaveFile local(QDir(clocalDir_).filePath(name));
    if (!local.open(QIODevice::WriteOnly)) {
        ftp_->setError(kCannotOpen);
        FTPSTATUS(QStringLiteral("Could not receive file ") + name);
        return false;
    }
    bar_->setRange(1, int(size / kBlock) + 2);
    bool listed = false;
    for (const FileRow &row : std::as_const(aremote_))
        listed = listed || row.name == name;
    // -1 keeps a name that is not listed apart from a listed file of 0 bytes.
    const qint64 expected = listed ? __GETSIZE(aremote_, name) : -1;
    const bool whole = ftp_->retrieve(name, local, expected, [this](qint64 bytes) {
        // The bar's maximum holds the value back when more bytes come than `size` foretold.
        bar_->setValue(std::min<int>(bar_->maximum(), int(bytes / kBlock) + 1));
    });
    bar_->setValue(0);
    bar_->reset();
    if (!whole || !local.commit()) {
        local.cancelWriting();
        const int error = ftp_->error();
        // A server's refusal is shown once, by the caller; a transfer that
        // broke off is shown here as well.
        if (error != 0 && (error < 400 || error >= 600))
            raiseBox(this, QStringLiteral("ERROR"), INETERRORMSG(error));
        // A whole file that could not be put in place may leave no transfer error. One is set
        // here, so that the caller has something to show.
        if (error == 0)
            ftp_->setError(kCannotOpen);
        FTPSTATUS(QStringLiteral("Could not receive file ") + name);
        return false;
    }
    FTPSTATUS(QStringLiteral("File received"));
    return true;
}

void FTPWIN::afterReceive(const QString &name)
{
    // Taken before DialogText is overwritten below, since the mode is read from it.
    const QString mode = modeText();
    const QString upper = name.toUpper();
    if (mode.contains(QLatin1String("UPR")) && name.contains(QLatin1String("UPD"))) {
        QString companion;
        if (name.contains(QLatin1String(".DBF"))) {
            DialogText = name;
            // Either part of the update may be chosen, and the other is fetched with it.
            // "UPD0305.DBF" loses its last three letters and becomes "UPD0305.FPT"; DialogText
            // ends up naming the DBF in both cases.
            companion = name.left(name.size() - 3) + QStringLiteral("FPT");
        } else {
            companion = name.left(name.size() - 3) + QStringLiteral("DBF");
            DialogText = companion;
        }
        // The 55000 only sets the scale of the bar, 55000 / 2500 + 2 = 24. The length expected
        // comes from the remote listing inside GETLOWLEVEL.
        GETLOWLEVEL(companion, 55000);
        FTPDISCONNECT();
        DialogNumber = 1;
        closeByItself();
        return;
    }
    // For each reading mode: the word that marks it, the part a file name must hold, and the
    // message for a table file.
    struct Read {
        const char *word;
        const char *part;
        const char *refusal;
    };
    const Read reads[] = {
        {"SALESREAD", "SALES",
         "Sorry - this is not a valid sales log file. Downloaded sales logs must contain the "
         "source location code in the filename extention. "},
        {"LEVELSREAD", "LEVELS",
         "Sorry - this is not a valid stock levels file. Downloaded stock levels must contain "
         "the source location code in the filename extention. "}};
    for (const Read &read : reads) {
        if (!mode.contains(QLatin1String(read.word)) || !upper.contains(QLatin1String(read.part)))
            continue;
        // The test comes after the file has been received. A name with ".DBF" gets only the
        // message and the window stays open for another choice; a name without it is handed back.
        if (!upper.contains(QLatin1String(".DBF"))) {
            DialogText = name;
            FTPDISCONNECT();
            DialogNumber = 1;
            closeByItself();
        } else {
            MSG(QString::fromLatin1(read.refusal), QStringLiteral("WRONG FILE"));
        }
        return;
    }
}

void FTPWIN::FTPPUTFILE()
{
    if (!connected_) {
        raiseBox(this, QStringLiteral("Error"), QStringLiteral("No Connection established"));
        return;
    }
    if (ftp_->isHttp()) {
        raiseBox(this, QStringLiteral("Warning"),
                 QStringLiteral("Uploading not possible by HTTP. It only works for downloading."));
        return;
    }
    qint64 size = 0;
    const QString name = CURRENTLOCALFILE(false, &size);
    BusyPointer busy;
    if (!name.isEmpty()) {
        message_->setText(QStringLiteral("Sending ") + name);
        if (PUTLOWLEVEL(name, size))
            __FILLFILEBOX();
        else
            RAISEFTPERROR();
    }
    // Also reached when no file was selected, so the message line is set back in both cases.
    message_->setText(QStringLiteral("Right click on any file or directory for more options."));
}

bool FTPWIN::PUTLOWLEVEL(const QString &name, qint64 size)
{
    QFile local(QDir(clocalDir_).filePath(name));
    if (!local.open(QIODevice::ReadOnly))
        return false;
    FTPSTATUS(QStringLiteral("Sending File ..."));
    // As for receiving, only a plain file name is accepted, and kCannotOpen gives the caller an
    // error to show.
    if (!platform::FtpClient::isPlainName(name)) {
        ftp_->setError(kCannotOpen);
        FTPSTATUS(QStringLiteral("File not sent"));
        return false;
    }
    bar_->setRange(1, int(size / kBlock) + 2);
    const bool whole = ftp_->store(name, local, [this](qint64 bytes) {
        bar_->setValue(std::min<int>(bar_->maximum(), int(bytes / kBlock) + 1));
    });
    bar_->setValue(0);
    bar_->reset();
    FTPSTATUS(whole ? QStringLiteral("File sent") : QStringLiteral("File not sent"));
    return whole;
}

QString FTPWIN::GETDIRNAME(const QList<FileRow> &rows)
{
    QString chosen;
    NewDirArgs args;
    // These are the listing's own names, without brackets, as the user would type them.
    for (const FileRow &row : rows)
        args.names << row.name;
    args.chosen = &chosen;
    // The dialog writes through a pointer to the local `chosen`, so this relies on the call
    // returning only when the dialog is closed.
    controls::openWindow(QStringLiteral("NEWDIRDIALOG"), this, args);
    // A folder name is one plain name on either side.
    if (!chosen.isEmpty() && !platform::FtpClient::isPlainName(chosen))
        return {};
    return chosen;
}

bool FTPWIN::remoteCommandPossible()
{
    if (!connected_) {
        raiseBox(this, QStringLiteral("Error"), QStringLiteral("No Connection established"));
        return false;
    }
    // connected_ is true here, and it becomes true only through a call on ftp_, so ftp_ exists.
    // Making and deleting on the server needs FTP; over HTTP the window only receives.
    if (ftp_->isHttp()) {
        raiseBox(this, QStringLiteral("Warning"), QStringLiteral("Operation not possible by HTTP"));
        return false;
    }
    return true;
}

void FTPWIN::FTPCREATEDIR()
{
    if (!remoteCommandPossible())
        return;
    const QString name = GETDIRNAME(aremote_);
    if (name.isEmpty())
        return;
    if (ftp_->createDir(name))
        __FILLFILEBOX();
    else
        RAISEFTPERROR();
}

void FTPWIN::FTPDELETEFILE()
{
    if (!remoteCommandPossible())
        return;
    const QString name = CURRENTREMOTEFILE(false);
    if (name.isEmpty())
        return;
    if (ftp_->deleteFile(name))
        __FILLFILEBOX();
    else
        RAISEFTPERROR();
}

void FTPWIN::FTPREMOVEDIR()
{
    if (!remoteCommandPossible())
        return;
    const QString entry = CURRENTREMOTEFILE(true);
    // Shorter than three characters there is no name between the brackets. "[docs]" has 6
    // characters, and the 4 from the second on give "docs".
    if (entry.size() < 3)
        return;
    if (ftp_->removeDir(entry.mid(1, entry.size() - 2)))
        __FILLFILEBOX();
    else
        RAISEFTPERROR();
}

void FTPWIN::CREATEDIR()
{
    const QString name = GETDIRNAME(alocal_);
    if (name.isEmpty())
        return;
    if (QDir(clocalDir_).mkdir(name))
        __FILLLOCALBOX();
}

void FTPWIN::DELETEFILE()
{
    const QString name = CURRENTLOCALFILE(false);
    if (name.isEmpty())
        return;
    if (QFile::remove(QDir(clocalDir_).filePath(name)))
        __FILLLOCALBOX();
    else
        RAISEFTPERROR();
}

void FTPWIN::REMOVEDIR()
{
    const QString entry = CURRENTLOCALFILE(true);
    // The parent entry is no folder of this one: removing ".." would
    // remove the folder above it.
    if (entry.size() < 3 || entry == QLatin1String("[..]"))
        return;
    // QDir::rmdir removes only an empty folder; when it refuses, the list stays as it is.
    if (QDir(clocalDir_).rmdir(entry.mid(1, entry.size() - 2)))
        __FILLLOCALBOX();
}

void FTPWIN::openFolderEntry(MYLISTVIEW *list, int position)
{
    list->CURRENTITEMNO(position);
    const QString entry = list->GETITEMVALUE();
    if (!entry.contains(QLatin1Char('[')) || entry.size() < 3)
        return;
    const QString name = entry.mid(1, entry.size() - 2);
    // A remote name goes to the server as it is, a local one is joined to clocalDir_. For the row
    // "[..]" both sides work with "..", which leads one folder up.
    if (list == fileBox_)
        __FILLFILEBOX(name, true);
    else
        __FILLLOCALBOX(QDir(clocalDir_).filePath(name), true);
}

int FTPWIN::RAISEFTPERROR()
{
    const int n = ftp_ ? ftp_->error() : 0;
    // Nothing is shown for 0 or when no connection was made yet, so callers need not test for an
    // error first.
    if (n > 0)
        raiseBox(this, QStringLiteral("FTP Error ") + QString::number(n),
                 ftp_->errorMessage() + cr() +
                     QStringLiteral("Are you connected to the internet?") + cr() +
                     QStringLiteral("Are the server address and password correct?"));
    return n;
}

void FTPWIN::BAILOUT(const QString &name)
{
    const int n = ftp_ ? ftp_->error() : 0;
    // May be called after every file: without an error it does nothing. With one, the window
    // closes as rejected, unlike closeByItself, which accepts.
    if (n <= 0)
        return;
    MSG(ftp_->errorMessage() + cr() + QStringLiteral("Error downloading file ") + name +
            QStringLiteral(". Terminating transfer."),
        QStringLiteral("FTP ERROR ") + QString::number(n));
    SETDRIVE();
    closing_ = true;
    QDialog::done(QDialog::Rejected);
}

// ---------------------------------------------------------------------------
// The web-shop host's settings

FTPSETTINGS::FTPSETTINGS(QWidget *owner) : QDialog(owner)
{
    controls::buildDialog(QStringLiteral("FTPSETTINGS"), this);
    controls::namedControl<QLineEdit>(this, "FTPPASSWORD")->setEchoMode(QLineEdit::Password);
    auto *help = controls::namedControl<QPushButton>(this, "HB_INTERNETSETUP");
    help->disconnect();
    connect(help, &QPushButton::clicked, this, &FTPSETTINGS::HB_INTERNETSETUP);
    POSTINIT();
}

void FTPSETTINGS::POSTINIT()
{
    ini_ = ftpSettingsFile();
    READSETUP();
}

void FTPSETTINGS::READSETUP()
{
    const QString section = QStringLiteral("EC_FTP");
    controls::namedControl<QLineEdit>(this, "FTPUSER")
        ->setText(GETINISTRING(section, QStringLiteral("USER"), ini_));
    controls::namedControl<QLineEdit>(this, "FTPPASSWORD")->setText(readFtpPassword(section, ini_));
    GETINISTRING(section, QStringLiteral("DIRECTORY"), ini_);
    controls::namedControl<QLineEdit>(this, "FTPSERVER")
        ->setText(GETINISTRING(section, QStringLiteral("SERVER"), ini_));
    controls::namedControl<QLineEdit>(this, "FTPPROXY")
        ->setText(GETINISTRING(section, QStringLiteral("PROXY"), ini_));
    const std::pair<const char *, const char *> folders[] = {
        {"INVFOLDER", "inventory/"}, {"PHOTOFOLDER", "photos/"}, {"ORDERFOLDER", "orders/"}};
    // The three folders are fixed: the fields are filled from this table, not from the file, and
    // cannot be edited, so SAVESETUP writes these same texts.
    for (const auto &[name, text] : folders) {
        auto *field = controls::namedControl<QLineEdit>(this, name);
        field->setText(QString::fromLatin1(text));
        field->setEnabled(false);
    }
}

void FTPSETTINGS::SAVESETUP()
{
    // The web shop has a section of its own in the same file, so saving here leaves the values of
    // the FTP window alone.
    const QString section = QStringLiteral("EC_FTP");
    auto text = [this](const char *name) {
        return controls::namedControl<QLineEdit>(this, name)->text();
    };
    SETINISTRING(section, QStringLiteral("USER"), ini_, text("FTPUSER"));
    // A stored password that does not open shows as an empty field, and saving that empty field
    // leaves the stored one in place.
    writeFtpPassword(section, ini_, text("FTPPASSWORD"));
    SETINISTRING(section, QStringLiteral("DIRECTORY"), ini_, QStringLiteral("//public"));
    SETINISTRING(section, QStringLiteral("SERVER"), ini_, text("FTPSERVER"));
    SETINISTRING(section, QStringLiteral("PROXY"), ini_, text("FTPPROXY"));
    SETINISTRING(section, QStringLiteral("INVFOLDER"), ini_, text("INVFOLDER"));
    SETINISTRING(section, QStringLiteral("PHOTOFOLDER"), ini_, text("PHOTOFOLDER"));
    SETINISTRING(section, QStringLiteral("ORDERFOLDER"), ini_, text("ORDERFOLDER"));
    CLOSEBUTTON();
}

void FTPSETTINGS::CLOSEBUTTON()
{
    QDialog::done(QDialog::Accepted);
}

void FTPSETTINGS::HB_INTERNETSETUP()
{
    TVHELP(this, QStringLiteral("Web Store Setup"));
}

// ---------------------------------------------------------------------------

namespace
{

// The right-click menus of the FTP window's lists, by name: each item runs
// the window's operation of the same name, as a command of the window.
struct FileMenu {
    const char *name;
    std::pair<const char *, const char *> items[4];
};

// The second text of each pair is the name given to runCommand, so it has to stay the same as the
// name of the window's operation.
const FileMenu kFileMenus[] = {
    {"FBMENU",
     {{"Delete File", "FTPDELETEFILE"},
      {"Receive File", "FTPGETFILE"},
      {"Create Directory", "FTPCREATEDIR"},
      {"Remove Directory", "FTPREMOVEDIR"}}},
    {"LBMENU",
     {{"Delete File", "DELETEFILE"},
      {"Send File", "FTPPUTFILE"},
      {"Create Directory", "CREATEDIR"},
      {"Remove Directory", "REMOVEDIR"}}},
};

} // namespace

void registerFtpWindows()
{
    for (const FileMenu &fileMenu : kFileMenus) {
        // The handler keeps this pointer after the loop. That holds because kFileMenus lives as
        // long as the program.
        const FileMenu *entry = &fileMenu;
        controls::registerContextMenu(
            QString::fromLatin1(fileMenu.name), [entry](QMenu *menu, QWidget *, QObject *window) {
                // The window may be gone when an item is chosen. QPointer becomes null when the
                // window is deleted, and the action then does nothing.
                QPointer<QWidget> target(qobject_cast<QWidget *>(window));
                for (const auto &[caption, operation] : entry->items) {
                    const QString name = QString::fromLatin1(operation);
                    menu->addAction(QString::fromLatin1(caption), menu, [target, name] {
                        if (target)
                            controls::runCommand(target, name);
                    });
                }
            });
    }
    controls::registerWindowWith<FtpWindowArgs>(
        QStringLiteral("FTPWIN"), [](QWidget *owner, const FtpWindowArgs &args) -> QWidget * {
            return new FTPWIN(owner, args);
        });
    // GETDIRNAME opens the dialog by this name and with this argument type, so the two places have
    // to agree.
    controls::registerWindowWith<NewDirArgs>(
        QStringLiteral("NEWDIRDIALOG"), [](QWidget *owner, const NewDirArgs &args) -> QWidget * {
            return new NEWDIRDIALOG(owner, args);
        });
    controls::registerWindow(QStringLiteral("FTPSETTINGS"),
                             [](QWidget *owner) -> QWidget * { return new FTPSETTINGS(owner); });
}
