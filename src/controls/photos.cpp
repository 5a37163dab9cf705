// The picture rules of the record pages.
#include "controls/photos.h"

#include "common/globals.h"
#include "platform/paths.h"

#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

namespace controls
{

namespace
{

// Both factors apply to width and height alike; truncation to whole pixels after a step can shift
// the proportions slightly.
constexpr double kCoarseStep = 0.6;
constexpr double kFineStep = 0.99;

} // namespace

bool isPictureFileName(const QString &path)
{
    // Extensions of four letters stand here without their dot, because exactly four characters are
    // looked up: "x.jpeg" is searched for as "JPEG".
    static const QString types = QStringLiteral(
        ".BMP,.JPG,JPEG,TIFF,.JPE,.DIB,.RLE,.JIF,.PNG,.PCT,.TIF,.EPS,.TGA,.WMF,.EMF,.PCX,.PGM,"
        ".GIF,.EPS");
    const QString last = path.trimmed().right(4).toUpper();
    // The length test comes first, since a shorter text such as "" or "BMP" would also be found
    // inside the list.
    return last.size() == 4 && types.contains(last);
}

bool programOnLocalDrive()
{
    const QString folder = ProgramFolder;
    if (folder.startsWith(QStringLiteral("\\\\")) || folder.startsWith(QStringLiteral("//")))
        return false;
    if (folder.size() >= 2 && folder[1] == QLatin1Char(':') && folder[0].isLetter()) {
        const QChar drive = folder[0].toUpper();
        return drive >= QLatin1Char('C') && drive <= QLatin1Char('F');
    }
    return true;
}

QString pictureFileOf(const QString &storedPath)
{
    const QString path = storedPath.trimmed();
    if (programOnLocalDrive())
        return path;
    // The parts are joined as they stand, so ProgramFolder has to end with a separator.
    return ProgramFolder + QStringLiteral("PICS/") +
           path.mid(platform::lastSeparator(path) + 1).trimmed();
}

QSize fitPictureSize(const QSize &size)
{
    int w = size.width();
    int h = size.height();
    while (w > kPictureBoxWidth || h > kPictureBoxHeight) {
        // 1000 x 500 takes one coarse step to 600 x 300. Another would make the width 360, below
        // 411, so steps of 0.99 follow until both sides fit.
        const double step = int(w * kCoarseStep) < kPictureBoxWidth ? kFineStep : kCoarseStep;
        w = int(w * step);
        h = int(h * step);
    }
    // Truncation can bring a very narrow side to 0: a 1 x 1000 picture has width 0 after one step.
    return QSize(std::max(w, 1), std::max(h, 1));
}

QImage loadPicture(const QString &file, const PictureLimits &limits)
{
    const QString found = platform::findFile(file);
    if (found.isEmpty() || QFileInfo(found).size() > limits.bytes)
        return {};
    QImageReader reader(found);
    // The picture is shown and fitted as its pixels are stored; an
    // orientation tag does not turn it.
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    // The size is checked before the pixels are decoded, and the product is formed in 64 bits
    // because two large int sides could overflow.
    if (!size.isValid() || qint64(size.width()) * size.height() > limits.pixels)
        return {};
    // Room for the decoded picture at four bytes a pixel, and no more.
    reader.setAllocationLimit(int(std::max<qint64>(1, limits.pixels * 4 / (1024 * 1024) + 1)));
    QImage image = reader.read();
    if (image.isNull())
        return {};
    const QSize fitted = fitPictureSize(image.size());
    if (fitted != image.size())
        image = image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace controls
