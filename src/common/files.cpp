#include "common/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <QUrl>

#include "common/filechooser.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/text.h"
#include "platform/launcher.h"
#include "platform/paths.h"
#include "platform/printers.h"

namespace
{

// The ports a device can be attached to, after the installed printers.
const QString DeviceList = QStringLiteral(
    "USBPOS:|USBPOLE:|LPT1:|LPT2:|LPT3:|COM1:|COM2:|COM3:|COM4:|COM5:|COM6:|COM7:|COM8:|COM9:|"
    "COM0:");

// PDF readers and spreadsheet programs looked for on PATH, best first; the
// desktop's opener comes after them. They stand in for the reader and the
// spreadsheet that Windows names under its App Paths registry keys, and for
// Office's fixed Excel folder: this platform has neither.
const QStringList PdfReaders = {QStringLiteral("evince"),   QStringLiteral("okular"),
                                QStringLiteral("atril"),    QStringLiteral("xreader"),
                                QStringLiteral("qpdfview"), QStringLiteral("zathura"),
                                QStringLiteral("mupdf")};
const QStringList Spreadsheets = {QStringLiteral("libreoffice"), QStringLiteral("localc"),
                                  QStringLiteral("soffice"), QStringLiteral("gnumeric")};
const QString DesktopOpener = QStringLiteral("xdg-open");

const QString DefaultSalesMail = QStringLiteral("sales@tolvane.example");

QString setting(const QString &section, const QString &key)
{
    return SettingsIni ? SettingsIni->GETSTRING(section, key) : QString();
}

// A stored path as a full local path; a relative one is taken from the
// program folder, the folder the program keeps current.
QString fullLocalPath(const QString &path)
{
    QString local = platform::localPath(path);
    if (QDir::isRelativePath(local) && !ProgramFolder.isEmpty())
        local = platform::localPath(ProgramFolder) + local;
    return QFileInfo(platform::resolvePath(local)).absoluteFilePath();
}

// Starts the first of the programs found on PATH on the file.
bool startFirstFound(const QStringList &programs, const QString &file)
{
    const QString program = platform::findProgram(programs);
    return !program.isEmpty() && platform::startProgram(program, {file});
}

bool copyTree(const QString &source, const QString &target)
{
    const QFileInfo info(source);
    if (!info.isDir()) {
        if (QFileInfo(target).isDir())
            return false;
        if (QFileInfo::exists(target) && !QFile::remove(target))
            return false;
        return QFile::copy(source, target);
    }
    if (!QDir().mkpath(target))
        return false;
    bool ok = true;
    const QStringList entries = QDir(source).entryList(QDir::AllEntries | QDir::Hidden |
                                                       QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries)
        ok = copyTree(source + QLatin1Char('/') + entry, target + QLatin1Char('/') + entry) && ok;
    return ok;
}

} // namespace

QString EXTRACTFILEPATH(const QString &path)
{
    return path.left(platform::lastSeparator(path) + 1);
}

QString EXTRACTFILENAME(const QString &path)
{
    return path.mid(platform::lastSeparator(path) + 1).left(50).trimmed();
}

QString MYSPLITPATH(const QString &path, QString &drive, QString &folder, QString &name,
                    QString &extension)
{
    const platform::PathParts parts = platform::splitPath(path);
    drive = parts.drive;
    folder = parts.folder;
    name = parts.name;
    extension = parts.extension;
    return name;
}

QString GETFILENAME(const QString &path)
{
    QString drive, folder, name, extension;
    MYSPLITPATH(path, drive, folder, name, extension);
    return name + extension;
}

bool ISDIR2(const QString &path)
{
    return !path.trimmed().isEmpty() && !platform::findFolder(path).isEmpty();
}

bool FWINDELETE(const QString &path)
{
    if (path.trimmed().isEmpty())
        return false;
    QString local = platform::resolvePath(path);
    while (local.size() > 1 && local.endsWith(QLatin1Char('/')))
        local.chop(1);
    const QFileInfo info(local);
    if (!info.exists() && !info.isSymLink())
        return false;
    if (platform::moveToTrash(local))
        return true;
    // No trash for this place: delete it.
    if (info.isDir() && !info.isSymLink())
        return QDir(local).removeRecursively();
    return QFile::remove(local);
}

bool MYSHFILECOPY(const QString &source, const QString &target)
{
    QString from = platform::resolvePath(source);
    QString to = platform::resolvePath(target);
    while (from.size() > 1 && from.endsWith(QLatin1Char('/')))
        from.chop(1);
    while (to.size() > 1 && to.endsWith(QLatin1Char('/')))
        to.chop(1);
    const QFileInfo fromInfo(from);
    if (from.isEmpty() || to.isEmpty() || !fromInfo.exists())
        return false;
    if (QFileInfo(to).isDir())
        to += QLatin1Char('/') + fromInfo.fileName();
    // There is no shell here to ask before it replaces a file; the copy
    // replaces what stands at the target, as its callers' fresh copies want.
    const QString fromPath = fromInfo.canonicalFilePath();
    const QString toPath = QFileInfo(to).absoluteFilePath();
    // A file onto itself, or a folder into itself, would destroy or never end.
    if (toPath == fromPath || (fromInfo.isDir() && toPath.startsWith(fromPath + QLatin1Char('/'))))
        return false;
    return copyTree(from, to);
}

QString GETPCNAME()
{
    return QSysInfo::machineHostName();
}

bool MC_ISWINDOWSNT()
{
    return true;
}

QString GETALLPRINTERS()
{
    const QStringList printers = platform::installedPrinters();
    if (printers.isEmpty()) {
        MSG_STOP(QStringLiteral("No printers detected. There may not be any print drivers "
                                "installed to this computer."),
                 QStringLiteral("ERROR"));
        return QStringLiteral(" ");
    }
    QString list;
    for (const QString &printer : printers)
        list += printer + QLatin1Char('|');
    return list + DeviceList;
}

void LOADACROBAT(QWidget *owner, const QString &pdfFile)
{
    const QString found = pdfFile.trimmed().isEmpty() ? QString() : fullLocalPath(pdfFile);
    if (found.isEmpty() || !QFileInfo(found).isFile()) {
        MSG_STOP(pdfFile + QStringLiteral(" is missing!"), QStringLiteral("FILE NOT FOUND"));
        return;
    }
    if (startFirstFound(PdfReaders, found) || startFirstFound({DesktopOpener}, found))
        return;

    const QString saved = setting(QStringLiteral("Docs"), QStringLiteral("Acrobat")).trimmed();
    if (!saved.isEmpty() && platform::startProgram(platform::resolvePath(saved), {found}))
        return;

    if (!MSG_YN(QStringLiteral("The online documentation requires Adobe Acrobat reader. Would "
                               "you like to locate Acrobat.exe on your hard drive?"),
                QStringLiteral("ACROBAT NOT FOUND")))
        return;
    const QString caption = QStringLiteral("PLEASE LOCATE ACROBAT READER EXE");
    const QString chosen = chooseFileToOpen(owner, caption);
    // Closing the dialog without a choice ends the command.
    if (chosen.isEmpty())
        return;
    if (platform::startProgram(chosen, {found})) {
        if (SettingsIni)
            SettingsIni->WRITESTRING(QStringLiteral("Docs"), QStringLiteral("Acrobat"), chosen);
        return;
    }
    MSG(QStringLiteral("Sorry - could not launch Adobe Acrobat."), QStringLiteral("FILE ERROR"));
}

void LOADEXCEL(const QString &file)
{
    const QString path = fullLocalPath(file);
    // Office's fixed "C:\Program Files\Microsoft Office\Office\Excel.EXE" has
    // no counterpart here: the desktop's opener is the last program tried.
    if (startFirstFound(Spreadsheets, path) || startFirstFound({DesktopOpener}, path))
        return;
    MSG(QStringLiteral("Sorry - could not launch MS-Excel."), QStringLiteral("FILE ERROR"));
}

void openMakerMailbox(const QString &key, const QString &defaultAddress)
{
    if (properCase(ProductCaption) != QLatin1String("Tolvane"))
        return;
    QString address = setting(QStringLiteral("Support"), key).trimmed();
    if (address.isEmpty())
        address = defaultAddress;
    openMailAddress(address);
}

bool openMailAddress(const QString &address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return false;
    QUrl mail;
    mail.setScheme(QStringLiteral("mailto"));
    // The address is the whole path: anything that could add headers or
    // attachments ("?", "&") is encoded, not interpreted.
    mail.setPath(trimmed, QUrl::DecodedMode);
    return platform::openAddress(mail);
}

bool openWebAddress(const QString &address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return false;
    // A name without a scheme is read as a web name, as a browser reads
    // "www." names typed into it. A Windows path ("C:\...") is no scheme.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    const bool hasScheme = scheme.match(trimmed).hasMatch();
    const QUrl url(hasScheme ? trimmed : QStringLiteral("http://") + trimmed, QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    return platform::openAddress(url);
}

void FEEDBACKMAIL()
{
    openMakerMailbox(QStringLiteral("Sales Mail"), DefaultSalesMail);
}

QString supportSetting(const QString &key, const QString &defaultValue)
{
    const QString value = setting(QStringLiteral("Support"), key).trimmed();
    return value.isEmpty() ? defaultValue : value;
}
