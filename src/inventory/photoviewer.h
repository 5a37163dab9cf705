#pragma once
// The photo viewer FOTOWIN and the picture rules it shares with the item
// pages: which names count as pictures, where an item's picture file lies,
// how a picture is fitted into the 411 x 284 pixel picture box, and how it
// is read. Pictures are decoded by the window system's own image readers
// only, and only within fixed size limits; a file that is too large, cannot
// be read or is damaged gives no picture.
//
// The viewer walks the record server it is given (the pick list's), in that
// server's order and filter, to the previous or next item that has a photo;
// the item it stops on stays the server's current item after it closes.
#include <QDialog>
#include <QImage>
#include <QSize>
#include <QString>

class DBSERVER;
class QLabel;

// The bounds of the picture box, in pixels.
constexpr int kPictureBoxWidth = 411;
constexpr int kPictureBoxHeight = 284;

// The limits within which a picture is read.
struct PictureLimits {
    qint64 bytes = 64LL * 1024 * 1024;  // of the file
    qint64 pixels = 40LL * 1000 * 1000; // width x height of the picture
};

// True when the last four characters of the path, in capitals, are among
// the picture types (".BMP", ".JPG", "JPEG", "TIFF", ".PNG", ".GIF", ...).
bool isPictureFileName(const QString &path);
// True when the program folder counts as a local drive: a path without a
// drive letter, or the drive letters C to F. A drive from G on or a network
// path ("\\server" or "//server") does not.
bool programOnLocalDrive();
// The picture file of a stored path: the path itself on a local drive,
// otherwise the file of that name in the program folder's PICS folder.
QString pictureFileOf(const QString &storedPath);
// The size a picture of `size` is shown at: unchanged when it fits, else
// reduced in steps of 0.6 while the width stays at or above the box width
// after the step, then of 0.99, both sides by the same factor; never a side
// of 0.
QSize fitPictureSize(const QSize &size);
// The picture of the file, fitted into the box; a null image when the file
// is missing, over the limits, cannot be decoded or is damaged.
QImage loadPicture(const QString &file, const PictureLimits &limits = {});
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
