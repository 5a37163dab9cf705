#pragma once
// The photo viewer FOTOWIN and where an item's picture file lies. The
// picture rules (picture names, the picture box, reading within limits) are
// the record pages' own (controls/photos.h).
//
// The viewer walks the record server it is given (the pick list's), in that
// server's order and filter, to the previous or next item that has a photo;
// the item it stops on stays the server's current item after it closes.
#include "controls/photos.h"

#include <QDialog>
#include <QImage>
#include <QSize>
#include <QString>

class DBSERVER;
class QLabel;

using controls::fitPictureSize;
using controls::isPictureFileName;
using controls::kPictureBoxHeight;
using controls::kPictureBoxWidth;
using controls::loadPicture;
using controls::PictureLimits;

// True when the program folder counts as a local drive: a path without a
// drive letter, or the drive letters C to F. A drive from G on or a network
// path ("\\server" or "//server") does not.
bool programOnLocalDrive();
// The picture file of a stored path: the path itself on a local drive,
// otherwise the file of that name in the program folder's PICS folder.
QString pictureFileOf(const QString &storedPath);
// True when the item's stored picture path is not empty and its picture
// file exists.
bool itemHasPhoto(const DBSERVER &server);

class FOTOWIN : public QDialog
{
    Q_OBJECT
  public:
    // The viewer over `server`, showing the current item; `path` is the
    // picture path it was opened for.
    FOTOWIN(QWidget *owner, DBSERVER *server, const QString &path);

    DBSERVER *OINVENTORY() const { return server_; }
    const QString &STEMP() const { return stemp_; }
    QLabel *picture() const { return picture_; }
    // The picture shown; null while the box is hidden.
    QImage shownImage() const;

    void POSTINIT();
    // Shows the picture of `path`; hides the box when there is none.
    void GETPHOTO(const QString &path);

  public slots:
    void NEXTBUTTON();
    void PREVBUTTON();
    void OKBUTTON();
    void HB_VIEWFOTO();

  private:
    void showItem();
    DBSERVER *server_ = nullptr;
    QString stemp_;
    QLabel *picture_ = nullptr;
    QImage image_;
};

// The item pick list's Photo command over its record server: says when the
// current item names no picture or its file is missing, otherwise opens the
// viewer over the server with the pick list as its owner and waits for it.
void PRODFOTO(QWidget *pickList, DBSERVER &server);

// Registers "FOTOWIN" (PhotoViewerArgs) in the window registry.
void registerPhotoViewer();
