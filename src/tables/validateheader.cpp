/*
 * Checks a dBASE table file by reading its raw bytes and collects the faults as texts. Both
 * VALIDATEHEADER forms end in checkHeader, one after opening the file by path, the other with a
 * descriptor the caller owns. checkHeader reads the fixed 32-byte start first, because the header
 * length found there gives the number of field descriptors and the place of the terminator. A
 * fault does not stop the later checks, so one damaged value can lead to several entries.
 */
#include "tables/validateheader.h"

#include <QDate>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <string>

#include "platform/paths.h"
#include "xbase/codepage.h"

namespace
{

// Reads up to size bytes at offset into buffer; bytes past the end of the
// file (or that cannot be read) stay zero, so a short file gives zero fields
// rather than stale values.
void readAt(int fd, qint64 offset, unsigned char *buffer, size_t size)
{
    std::fill(buffer, buffer + size, 0);
    size_t got = 0;
    // pread may return fewer bytes than asked, so the loop goes on from where it stopped. It takes
    // its own offset, which leaves the descriptor's file position alone.
    while (got < size) {
        const ssize_t n = ::pread(fd, buffer + got, size - got, off_t(offset) + off_t(got));
        if (n <= 0)
            break;
        got += size_t(n);
    }
}

unsigned readByte(int fd, qint64 offset)
{
    unsigned char b = 0;
    readAt(fd, offset, &b, 1);
    return b;
}

unsigned readWord(int fd, qint64 offset)
{
    unsigned char b[2];
    readAt(fd, offset, b, 2);
    // The low byte comes first: the bytes 61h 01h give 0161h, which is 353.
    return unsigned(b[0]) | (unsigned(b[1]) << 8);
}

quint32 readLong(int fd, qint64 offset)
{
    unsigned char b[4];
    readAt(fd, offset, b, 4);
    // Each byte is widened to 32 unsigned bits before the shift, so a high byte of 80h or more
    // does not run into a sign bit.
    return quint32(b[0]) | (quint32(b[1]) << 8) | (quint32(b[2]) << 16) | (quint32(b[3]) << 24);
}

QString hex2(unsigned value)
{
    // 13 gives "0D". The zero padding and the capitals matter because checkHeader compares the
    // version byte with texts such as "8B".
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

// Text of stored bytes up to the first zero byte, read as Windows-1252.
QString storedText(const unsigned char *bytes, size_t size)
{
    size_t n = 0;
    while (n < size && bytes[n] != 0)
        ++n;
    const std::string utf8 =
        xbase::cp1252ToUtf8(std::string_view(reinterpret_cast<const char *>(bytes), n));
    return QString::fromStdString(utf8);
}

// The table's path with its extension replaced (or added when it has none).
QString withExtension(const QString &path, const QString &extension)
{
    const qsizetype sep = platform::lastSeparator(path);
    // A dot counts only after the last separator: "/data/staff.dbf" becomes "/data/staff.DBT",
    // while "/data.v2/staff" keeps its folder name and becomes "/data.v2/staff.DBT".
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > sep ? path.left(dot) : path;
    return stem + QLatin1Char('.') + extension;
}

QStringList checkHeader(int fd, const QString &tablePath)
{
    QStringList errors;

    // Memo file beside the table, by version byte.
    const QString version = hex2(readByte(fd, 0));
    QString memoExtension;
    if (version == QLatin1String("83") || version == QLatin1String("87") ||
        version == QLatin1String("8B"))
        memoExtension = QStringLiteral("DBT");
    else if (version == QLatin1String("F5"))
        memoExtension = QStringLiteral("FPT");
    // Version bytes other than the four above name no memo file, so nothing is looked for.
    if (!memoExtension.isEmpty()) {
        const QString memoPath = withExtension(tablePath, memoExtension);
        if (platform::findFile(memoPath).isEmpty())
            errors << QStringLiteral("Missing file:") + memoPath;
    }

    // Date of the last update.
    const int year = int(readByte(fd, 1)) + 1900;
    const int month = int(readByte(fd, 2));
    const int day = int(readByte(fd, 3));
    if (!QDate(year, month, day).isValid())
        errors
            << QStringLiteral("Invalid last update Value:%1 %2 %3").arg(year).arg(month).arg(day);

    const qint64 recordCount = readLong(fd, 4);
    const qint64 headerLength = readWord(fd, 8);
    const qint64 recordLength = readWord(fd, 10);
    // Whole-number division towards zero, as the header layout defines it.
    const qint64 fieldCount = (headerLength - 32) / 32;

    struct stat info;
    const qint64 actualSize = ::fstat(fd, &info) == 0 ? qint64(info.st_size) : 0;
    // The extra byte is the end-of-file mark after the last record. A header of 161 bytes with 10
    // records of 50 bytes gives 161 + 500 + 1 = 662. The 64-bit operands hold even the largest
    // count times the largest record length.
    const qint64 expectedSize = headerLength + recordLength * recordCount + 1;
    if (actualSize != expectedSize)
        errors << QStringLiteral("File length error - header size:%1 actual size:%2")
                      .arg(expectedSize)
                      .arg(actualSize);

    // The terminator follows the last descriptor. A header length of 161 gives (161 - 32) / 32 = 4
    // fields and offset 32 + 128 = 160. A length of 0 gives -1 fields and offset 0, so the offset
    // never turns negative.
    const unsigned terminator = readByte(fd, 32 + 32 * fieldCount);
    if (terminator != 0x0D)
        errors << QStringLiteral("Header terminator not 0Dh Value:") + hex2(terminator);

    if (fieldCount < 1 || fieldCount > 1024)
        errors << QStringLiteral("Invalid FIELD count (must be between 1 and 1024) Value:%1")
                      .arg(fieldCount);

    const QString crlf = QStringLiteral("\r\n");
    // The walk runs even when the count was reported above. The 16-bit header length limits it to
    // 2046 descriptors, and a count below 1 skips it.
    for (qint64 n = 1; n <= fieldCount; ++n) {
        std::array<unsigned char, 32> d;
        // The first 32 bytes are the file header, so descriptor n starts at 32 * n. One beyond the
        // end of the file reads as zeros and is reported twice, for its length and for its empty
        // type.
        readAt(fd, 32 * n, d.data(), d.size());
        const QString name = storedText(d.data(), 10);
        const QString type = storedText(d.data() + 11, 1);
        unsigned length = 0;
        unsigned decimals = 0;
        // Numeric types use byte 16 for the length and byte 17 for the decimals. Other types join
        // the two into one 16-bit length, so a text field with 44 and 1 there is 44 + 256 = 300
        // wide.
        if (type == QLatin1String("N") || type == QLatin1String("F")) {
            length = d[16];
            decimals = d[17];
        } else {
            length = unsigned(d[16]) | (unsigned(d[17]) << 8);
        }
        // Joined piece by piece: a damaged name may hold "%" signs.
        const QString description = QStringLiteral("Field No: ") + QString::number(n) +
                                    QStringLiteral(" Name: ") + name + QStringLiteral(" Type: ") +
                                    type + QStringLiteral(" Length: ") + QString::number(length) +
                                    QStringLiteral(" Dec: ") + QString::number(decimals);

        if (length == 0)
            errors << QStringLiteral("Field error -  invalid length Field must have length > 0 ") +
                          description;

        if (type == QLatin1String("L")) {
            // This fault and the similar ones below add two entries, the message and then the
            // description, so the list size is not the number of faults. A logical field of length
            // 0 gives three entries, counting the general length check.
            if (length != 1)
                errors << QStringLiteral("Field error -  invalid length LOGIC must be length 1")
                       << description + crlf;
        } else if (type == QLatin1String("D")) {
            if (length != 8)
                errors << QStringLiteral("Field error - invalid length - DATE must be length 8")
                       << description + crlf;
        } else if (type == QLatin1String("M")) {
            if (length != 10)
                errors << QStringLiteral("Field error - invalid length - MEMO must be length 10")
                       << description + crlf;
        } else if (type == QLatin1String("O")) {
            if (length != 10)
                errors << QStringLiteral("Field error - invalid length  - OLE must be length 10")
                       << description + crlf;
        } else if (type == QLatin1String("N") || type == QLatin1String("F")) {
            // The decimals are compared only when the length is acceptable. A length of 5 with 5
            // decimals passes; with 6 it is reported.
            if (length > 19)
                errors << QStringLiteral("Field error - invalid length - NUMERIC must have length "
                                         "not greater than 19")
                       << description + crlf;
            else if (decimals > length)
                errors << QStringLiteral("Field error - invalid decimals - DECIMALS must not be "
                                         "greater than FIELD length")
                       << description + crlf;
        } else if (type == QLatin1String("C")) {
            if (length > 65536)
                errors
                    << QStringLiteral(
                           "Field error - invalid length  - CHAR must not be greater than 64k ") +
                           description;
        } else {
            errors << QStringLiteral("Field error - invalid Data Type ") + description;
        }
    }
    return errors;
}

} // namespace

QStringList VALIDATEHEADER(const QString &tableFile)
{
    if (tableFile.isEmpty())
        return {QStringLiteral("No DBF Passed")};
    const QString path = platform::findFile(tableFile);
    if (path.isEmpty())
        return {QStringLiteral("DBF Not Found")};
    // A file that exists but cannot be opened gives the same text as a missing one.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {QStringLiteral("DBF Not Found")};
    // The descriptor belongs to this function, so the result is held until the file is closed.
    const QStringList errors = checkHeader(fd, path);
    ::close(fd);
    return errors;
}

QStringList VALIDATEHEADER(int handle)
{
    // The open file's own path, for the memo file beside it.
    QString path;
    char buffer[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(handle);
    // readlink writes no ending zero, so the text is built from the returned length. Only the memo
    // check needs this path; the other checks go by the handle.
    const ssize_t n = ::readlink(link.c_str(), buffer, sizeof buffer);
    if (n > 0)
        path = QFile::decodeName(QByteArray(buffer, qsizetype(n)));
    return checkHeader(handle, path);
}
