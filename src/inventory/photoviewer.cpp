// The photo viewer and the picture rules of the item pictures.
#include "inventory/photoviewer.h"

#include "common/busypointer.h"
#include "common/globals.h"
#include "common/messages.h"
#include "controls/dialogbuilder.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "platform/paths.h"
#include "tables/dbserver.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <optional>

namespace
{

// Tested as ++passed > 99, so the question comes after the hundredth item in a row without a
// photo; a Yes sets the count back to 0 and allows another hundred.
constexpr int kItemsBeforeAsking = 99;

QString storedPath(const DBSERVER &server)
{
    return server.FieldGet(QStringLiteral("PICPATH")).toString().trimmed();
}

QString caption(const DBSERVER &server)
{
    return server.FieldGet(QStringLiteral("PROD")).toString().trimmed();
}

bool fileExists(const QString &path)
{
    // The empty path is ruled out first, so findFile is asked about real names only.
    return !path.isEmpty() && !platform::findFile(path).isEmpty();
}

} // namespace

// The stepping, the viewer's start and its showing all take the picture file
// by the one rule of pictureFileOf, so an item stepped to is one it can show.
bool itemHasPhoto(const DBSERVER &server)
{
    // The stored path comes back trimmed, so a field holding nothing but blanks counts as no
    // photo.
    const QString stored = storedPath(server);
    return !stored.isEmpty() && fileExists(pictureFileOf(stored));
}

// --- the viewer -----------------------------------------------------------------

FOTOWIN::FOTOWIN(QWidget *owner, DBSERVER *server, const QString &path)
    : QDialog(owner), server_(server)
{
    setObjectName(QStringLiteral("FOTOWIN"));
    setModal(true);
    // The controls come into being here; the namedControl lookups below depend on it.
    controls::buildDialog(QStringLiteral("FOTOWIN"), this, this);
    picture_ = controls::namedControl<QLabel>(this, "BMPPICT");
    picture_->setAlignment(Qt::AlignCenter);
    for (const char *name : {"OKBUTTON", "NEXTBUTTON", "PREVBUTTON", "HB_VIEWFOTO"}) {
        QPushButton *button = controls::namedControl<QPushButton>(this, name);
        QFont font = button->font();
        font.setBold(true);
        button->setFont(font);
    }
    // The help button opens the viewer's own topic.
    QPushButton *help = controls::namedControl<QPushButton>(this, "HB_VIEWFOTO");
    // Drops every handler already tied to the button's click, so that one click does not open a
    // second topic beside the viewer's own.
    QObject::disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
    connect(help, &QAbstractButton::clicked, this, &FOTOWIN::HB_VIEWFOTO);
    // The viewer's menu, each command with its key, above the picture.
    auto *menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("FOTOMENU"));
    const struct {
        const char *text;
        const char *key;
        void (FOTOWIN::*operation)();
    } commands[] = {
        {"Help", "Alt+F1", &FOTOWIN::HB_VIEWFOTO},
        {"Prev", "F2", &FOTOWIN::PREVBUTTON},
        {"Next", "F3", &FOTOWIN::NEXTBUTTON},
        {"Quit", "F12", &FOTOWIN::OKBUTTON},
    };
    for (const auto &command : commands) {
        QAction *action = menu->addAction(QString::fromLatin1(command.text) + QLatin1Char('\t') +
                                          QString::fromLatin1(command.key));
        action->setShortcut(QKeySequence(QString::fromLatin1(command.key)));
        connect(action, &QAction::triggered, this, command.operation);
    }
    // A Qt menu bar lies inside the dialog, not above it as a window's own
    // menu does: the controls keep their places below it.
    const int room = menu->sizeHint().height();
    // Direct children only: a control nested in another moves with its parent and would otherwise
    // be shifted twice.
    for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (child != menu)
            child->move(child->x(), child->y() + room);
    menu->setGeometry(0, 0, width(), room);
    resize(width(), height() + room);
    // Must be set before POSTINIT, which reads it to choose between the given picture and the
    // item's stored one.
    stemp_ = path;
    POSTINIT();
}

void FOTOWIN::POSTINIT()
{
    if (!server_)
        return;
    setWindowTitle(caption(*server_));
    picture_->hide();
    // A path handed in wins over the item's stored path. When the stored path is used, stemp_
    // stays empty until a step to another item fills it.
    if (!stemp_.isEmpty())
        GETPHOTO(stemp_);
    else if (itemHasPhoto(*server_))
        GETPHOTO(storedPath(*server_));
}

void FOTOWIN::GETPHOTO(const QString &path)
{
    QString file = path.trimmed();
    if (file.isEmpty()) {
        picture_->hide();
        return;
    }
    // The name is resolved before its type is checked, so the check applies to the very file that
    // loadPicture will read.
    file = pictureFileOf(file);
    if (!isPictureFileName(file)) {
        picture_->hide();
        return;
    }
    BusyPointer busy;
    // Hidden before loading: if the file cannot be read, the box stays empty instead of showing
    // the previous item's picture under the new item's title.
    picture_->hide();
    const QImage image = loadPicture(file);
    if (image.isNull())
        return;
    image_ = image;
    picture_->setPixmap(QPixmap::fromImage(image_));
    picture_->show();
}

void FOTOWIN::showItem()
{
    // The caller has already put the new item's path in stemp_ and left the server on that item;
    // the picture comes from the first, the title from the second.
    GETPHOTO(stemp_);
    setWindowTitle(caption(*server_));
}

void FOTOWIN::NEXTBUTTON()
{
    if (!server_)
        return;
    DBSERVER &server = *server_;
    const quint32 start = server.RecNo();
    // Held in an optional so the busy pointer can be taken down while a message box waits for an
    // answer and put up again when the search goes on.
    std::optional<BusyPointer> busy(std::in_place);
    auto endOfFile = [&] {
        busy.reset();
        MSG(QStringLiteral("No more inventory photos found."), QStringLiteral("END OF FILE"));
        server.GoTo(start);
    };
    int passed = 0;
    // Steps off the current item first, since its own photo would otherwise be found again. At the
    // end of the file there is nothing to step to, and the loop goes straight to the closing
    // message.
    if (!server.EOF_())
        server.Skip(1);
    for (;;) {
        stemp_ = storedPath(server);
        if (!server.EOF_() && itemHasPhoto(server)) {
            showItem();
            return;
        }
        if (server.EOF_()) {
            endOfFile();
            return;
        }
        server.Skip(1);
        if (++passed > kItemsBeforeAsking) {
            busy.reset();
            if (!MSG_YN(QStringLiteral("Keep searching (Y/N)?"), QStringLiteral("OPTION")))
                return;
            passed = 0;
            busy.emplace();
        }
        if (server.EOF_()) {
            endOfFile();
            return;
        }
    }
}

void FOTOWIN::PREVBUTTON()
{
    if (!server_)
        return;
    DBSERVER &server = *server_;
    const quint32 start = server.RecNo();
    std::optional<BusyPointer> busy(std::in_place);
    // Unlike the forward search, running into the beginning of the file gives no message: the
    // server just goes back to the item the search set out from, and picture and title stay as
    // they were.
    if (server.BOF_())
        return;
    server.Skip(-1);
    if (server.BOF_()) {
        server.GoTo(start);
        return;
    }
    int passed = 0;
    while (!server.BOF_()) {
        stemp_ = storedPath(server);
        if (itemHasPhoto(server)) {
            showItem();
            return;
        }
        server.Skip(-1);
        // Tested before the count, so the question is not put when there are no earlier items left
        // to search.
        if (server.BOF_()) {
            server.GoTo(start);
            return;
        }
        if (++passed > kItemsBeforeAsking) {
            busy.reset();
            if (!MSG_YN(QStringLiteral("Keep searching (Y/N)?"), QStringLiteral("OPTION")))
                return;
            passed = 0;
            busy.emplace();
        }
    }
}

void FOTOWIN::OKBUTTON()
{
    accept();
}

void FOTOWIN::HB_VIEWFOTO()
{
    TVHELP(this, QStringLiteral("View Photographs"));
}

void registerPhotoViewer()
{
    controls::registerWindowWith<PhotoViewerArgs>(
        QStringLiteral("FOTOWIN"), [](QWidget *owner, const PhotoViewerArgs &args) -> QWidget * {
            // Without a table the registry gets no window. The null tests in POSTINIT and the two
            // step methods cover a viewer constructed directly.
            if (!args.server)
                return nullptr;
            auto *viewer = new FOTOWIN(owner, args.server, args.path);
            WINCENTER(viewer);
            return viewer;
        });
}
