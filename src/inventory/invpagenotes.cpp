// The Notes page.
#include "inventory/invpagenotes.h"

#include "common/busypointer.h"
#include "controls/dialogbuilder.h"
#include "controls/pathfields.h"
#include "controls/pendingedit.h"
#include "controls/typingrules.h"
#include "controls/windowhelpers.h"
#include "inventory/photoviewer.h"
#include "platform/paths.h"
#include "tables/dbserver.h"
#include "tables/locks.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

namespace
{

QString trimmedText(const QVariant &value)
{
    return value.toString().trimmed();
}

} // namespace

NOTESTAB::NOTESTAB(QWidget *owner, int controlId, DBSERVER *server)
    : ITEMPAGE(owner, QStringLiteral("NOTESTAB"), controlId)
{
    notes_ = findChild<QPlainTextEdit *>(QStringLiteral("NOTES"));
    notes_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    notes_->installEventFilter(this);
    controls::setPendingEditTaker(notes_, [this] {
        takeNotes();
        return true;
    });
    // The arrows take no focus, so the notes are not left when they are
    // pressed: notes typed belong to the item they were typed on.
    connect(OCCUPBUTTON(), &QPushButton::pressed, this, &NOTESTAB::takeNotes);
    connect(OCCDOWNBUTTON(), &QPushButton::pressed, this, &NOTESTAB::takeNotes);
    if (auto *label = findChild<QLabel *>(QStringLiteral("FIXEDTEXT3")))
        label->setWordWrap(true);

    // Typed as it is (the resource gives it no capitals): picture paths name
    // files on file systems that tell capitals from small letters. Paths
    // are compared in capitals.
    path_ = controls::namedControl<PBFILESLE>(this, "PICPATH");
    path_->FILTER(QStringLiteral("*.*"));
    path_->FILTERDESCRIPTION(QStringLiteral("Images Only"));

    // The box holds the 411 x 284 pixels a fitted picture takes, within the
    // page.
    picture_ = findChild<QLabel *>(QStringLiteral("BMPPICT"));
    picture_->setAlignment(Qt::AlignCenter);
    const QRect box = picture_->geometry();
    picture_->setGeometry(qMin(box.x(), width() - kPictureBoxWidth - 4), box.y(),
                          qMin(kPictureBoxWidth, width() - 8),
                          qMin(kPictureBoxHeight, height() - box.y() - 4));
    picture_->hide();
    if (server)
        Use(server);
}

QVariant NOTESTAB::NOTES() const
{
    return Server() && !Server()->EOF_() ? Server()->FieldGet(QStringLiteral("NOTES")) : QVariant();
}

QVariant NOTESTAB::NOTES(const QVariant &value)
{
    putField(QStringLiteral("NOTES"), value.toString());
    showNotes();
    return value;
}

void NOTESTAB::showNotes()
{
    // The table holds line ends as CR LF; the edit shows them as LF.
    const QString text = controls::fromFileLineEnds(NOTES().toString());
    if (notes_->toPlainText() != text)
        notes_->setPlainText(text);
    notes_->document()->setModified(false);
}

void NOTESTAB::takeNotes()
{
    if (!notes_->document()->isModified())
        return;
    notes_->document()->setModified(false);
    if (!putField(QStringLiteral("NOTES"), controls::toFileLineEnds(notes_->toPlainText())))
        showNotes();
}

void NOTESTAB::showEvent(QShowEvent *event)
{
    // The page may have been attached to its server after it was built.
    if (!notes_->document()->isModified())
        showNotes();
    ITEMPAGE::showEvent(event);
}

bool NOTESTAB::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == notes_ && event->type() == QEvent::FocusOut)
        takeNotes();
    return ITEMPAGE::eventFilter(watched, event);
}

void NOTESTAB::NOTIFY(int code, const QVariant &description)
{
    ITEMPAGE::NOTIFY(code, description);
    if (code == DBSERVER::NoticeFieldChange &&
        description.toString().compare(QLatin1String("NOTES"), Qt::CaseInsensitive) == 0)
        showNotes();
    if (code <= DBSERVER::NoticeIntentToMove)
        return;
    showNotes();
    if (getPhotos_) {
        BusyPointer busy;
        GETPHOTOBUTTON();
    }
}

void NOTESTAB::hidePicture()
{
    picture_->hide();
    picture_->clear();
}

void NOTESTAB::GETPHOTOBUTTON()
{
    const QString path = path_->text().trimmed();
    if (path.isEmpty()) {
        hidePicture();
        image_ = QImage();
        return;
    }
    const QString file = pictureFileOf(path);
    getPhotos_ = true;
    QImage previous = std::move(image_);
    image_ = QImage();
    hidePicture();
    if (!isPictureFileName(file))
        return;
    BusyPointer busy;
    DBSERVER *t = Server();
    if (t && !t->EOF_() && path.toUpper() != trimmedText(PICPATH()).toUpper() &&
        RECLOCK(this, *t, 10)) {
        t->FieldPut(QStringLiteral("PICPATH"), path);
        t->Commit();
        t->Unlock(t->RecNo());
    }
    // The file is looked for as the picture is read: stored paths name their
    // folders and files in any case.
    if (!platform::findFile(file).isEmpty()) {
        // A file that cannot be read as a picture shows as none.
        image_ = loadPicture(file);
        if (!image_.isNull()) {
            picture_->setPixmap(QPixmap::fromImage(image_));
            picture_->show();
        }
    } else {
        path_->clear();
        path_->setModified(false);
    }
}

void NOTESTAB::HB_NOTESTAB()
{
    TVHELP(this, QStringLiteral("Inventory Notes"));
}

void NOTESTAB::HB_INVENTORYPHOTOS()
{
    TVHELP(this, QStringLiteral("Inventory Photos"));
    if (getPhotos_)
        GETPHOTOBUTTON();
}
