#pragma once
// The photo viewer FOTOWIN. The picture rules (picture names, where a
// picture file lies, the picture box, reading within limits) are the record
// pages' own (controls/photos.h). The item pick list's Photo command opens it
// on the picture file it found.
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
using controls::pictureFileOf;
using controls::PictureLimits;
using controls::programOnLocalDrive;
// True when the item's stored picture path is not empty and its picture
// file exists.
bool itemHasPhoto(const DBSERVER &server);

class FOTOWIN : public QDialog
{
    Q_OBJECT
  public:
    // The viewer over `server`, showing the picture file `path` it was
    // opened for (without one, the current item's stored picture).
    FOTOWIN(QWidget *owner, DBSERVER *server, const QString &path);

    DBSERVER *OINVENTORY() const { return server_; }
    const QString &STEMP() const { return stemp_; }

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

// Registers "FOTOWIN" (PhotoViewerArgs) in the window registry.
void registerPhotoViewer();
