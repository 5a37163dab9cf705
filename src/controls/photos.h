#pragma once
// The picture rules of the record pages that show a photo (the inventory
// item pictures, the client photos): which names count as pictures, where an
// item's picture file lies, how a picture is fitted into the 411 x 284 pixel
// picture box, and how it is read.
// Pictures are decoded by the window system's own image readers only, and
// only within fixed size limits; a file that is too large, cannot be read or
// is damaged gives no picture.
#include <QImage>
#include <QSize>
#include <QString>

namespace controls
{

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

} // namespace controls
