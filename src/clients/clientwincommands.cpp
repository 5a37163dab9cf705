// The client window's flag, exchange and print commands.
#include "clients/clientwin.h"

#include "common/busypointer.h"
#include "common/dates.h"
#include "common/filechooser.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/statusline.h"
#include "controls/myopendialog.h"
#include "controls/tablewindow.h"
#include "controls/windows.h"
#include "platform/paths.h"
#include "tables/appenddelimited.h"
#include "tables/clientserver.h"
#include "tables/counters.h"
#include "tables/locks.h"
#include "xbase/codepage.h"

#include <QFile>

void CLIENTWIN::FLAGCLIENTS()
{
    DBSERVER &t = *clients_;
    // The dialog locks clients through a table object of its own: the
    // window's record (a client just added stays locked) is written and let
    // go first, so that this station does not refuse itself.
    t.Commit();
    t.Unlock();
    const quint32 noted = t.RecNo();
    t.SuspendNotification();
    if (controls::windowAvailable(QStringLiteral("CLIENTFLAGS"), QStringLiteral("Set Flags")))
        controls::openWindow(QStringLiteral("CLIENTFLAGS"), this);
    t.ResetNotification();
    t.GoTo(noted);
    refreshGrid();
}

// --- the CSV exchange ------------------------------------------------------------

namespace
{

// The export's columns: header name and client field.
const std::pair<const char *, const char *> ExportColumns[] = {
    {"FNAME", "FNAME"},
    {"LNAME", "LNAME"},
    {"TITLE", "TITLE"},
    {"COMPANY", "COMPANY"},
    {"ADDR1", "ADDR1"},
    {"ADDR2", "ADDR2"},
    {"CITY", "CITY"},
    {"STATE", "STATE"},
    {"ZIP", "ZIP"},
    {"COUNTRY", "COUNTRY"},
    {"WORKPHONE", "WORKPHONE"},
    {"HOMEPHONE", "HOMEPHONE"},
    {"FAX", "FAX"},
    {"CUSTNO", "CUSTNO"},
    {"EMAIL", "EMAIL"},
    {"LAST_PURCHASE", "LPURCHASE"},
    {"BIRTHDAY", "BIRTHDAY"},
    {"WEBSITE", "WEBSITE"},
    {"PRICE_LEVEL", "PRICELEVEL"},
    {"DISCOUNT", "DISCOUNT"},
    {"ACCOUNT_NO", "ACCTNO"},
    {"CREDIT", "CREDIT"},
    {"BALANCE", "BALANCE"},
    {"CLIENT_TYPE", "CLIENTTYPE"},
};

// The import's fields, the first 15 export columns.
QStringList importFields()
{
    QStringList names;
    for (int i = 0; i < 15; ++i)
        names << QString::fromLatin1(ExportColumns[i].second);
    return names;
}

// The fields of which a client needs one filled not to be blank.
const QStringList &clientNameFields()
{
    static const QStringList fields = {QStringLiteral("FNAME"), QStringLiteral("LNAME"),
                                       QStringLiteral("TITLE"), QStringLiteral("COMPANY"),
                                       QStringLiteral("ADDR1")};
    return fields;
}

bool isClientNameField(const QString &field)
{
    return clientNameFields().contains(field);
}

bool writeAll(QFile &file, const QString &line)
{
    const std::string bytes = xbase::utf8ToCp1252((line + QStringLiteral("\r\n")).toStdString());
    return file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

} // namespace

QString clientCsvHeader()
{
    QStringList names;
    for (const auto &[header, field] : ExportColumns)
        names << QString::fromLatin1(header);
    return names.join(QLatin1Char(','));
}

QString clientCsvLine(const DBSERVER &t)
{
    QStringList values;
    for (const auto &[header, name] : ExportColumns) {
        const QString field = QString::fromLatin1(name);
        const int pos = t.FieldPos(field);
        const QVariant value = t.FieldGet(pos);
        switch (t.FieldType(pos)) {
        case 'D': {
            const QString text = dateToText(value.toDate()).trimmed();
            values << (text.size() <= 4 ? QString() : text);
            break;
        }
        case 'N':
        case 'F':
            values << (value.toDouble() == 0
                           ? QString()
                           : QString::number(value.toDouble(), 'f', t.FieldDec(pos)));
            break;
        default:
            values << value.toString().trimmed().replace(QLatin1Char(','), QLatin1Char(' '));
        }
    }
    return values.join(QLatin1Char(','));
}

void CLIENTWIN::FILEEXPORT()
{
    const QString name = chooseFileToSave(this, QStringLiteral("Enter The Export Filename"), {},
                                          QStringLiteral("*.csv"));
    SETDRIVE();
    if (name.isEmpty())
        return;
    DBSERVER &t = *clients_;
    const quint32 noted = t.RecNo();
    t.GoTop();
    const bool header =
        MSG_YN(QStringLiteral("Do you want the first line of the export file to contain the field "
                              "names? This is often required if you are using the data for "
                              "address merging with a word processor."),
               QStringLiteral("OPTION"));
    if (!MSG_OC(QStringLiteral("Ready to export  flagged addresses to ") + name,
                QStringLiteral("CONFIRM"))) {
        t.GoTo(noted);
        return;
    }
    QString message, title;
    if (name.size() <= 4 || name.right(4).toUpper() != QLatin1String(".CSV")) {
        message = QStringLiteral("Filename must end in .CSV");
        title = QStringLiteral("FILE ERROR");
    } else {
        QFile file(platform::localPath(name));
        const bool created = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        if (header && (!created || !writeAll(file, clientCsvHeader()))) {
            MSG(file.errorString(), QStringLiteral("FILE ERROR CODE 3"));
            file.close();
            t.GoTo(noted);
            return;
        }
        BusyPointer busy;
        t.SuspendNotification();
        int written = 0;
        for (t.GoTop(); !t.EOF_(); t.Skip(1)) {
            STATBAR(QStringLiteral("Searching..."));
            if (!t.FieldGet(QStringLiteral("PR")).toBool())
                continue;
            STATBAR(QStringLiteral("Writing ") + QString::number(++written));
            if (!created || !writeAll(file, clientCsvLine(t))) {
                message = file.errorString();
                title = QStringLiteral("FILE ERROR CODE 3");
                break;
            }
        }
        file.close();
        busy.done();
        STATBAR(QStringLiteral("Export completed"));
    }
    t.Commit();
    t.GoTo(noted);
    if (t.NotificationsSuspended())
        t.ResetNotification();
    t.GoTo(noted);
    t.Unlock();
    refreshGrid();
    if (!message.isEmpty())
        MSG(message, title);
}

void CLIENTWIN::FILEIMPORT()
{
    const QString name = controls::chooseImportFile(this, true);
    if (name.isEmpty())
        return;
    DBSERVER &t = *clients_;
    if (!FILELOCK(this, t, 5))
        return;
    BusyPointer busy;
    const quint32 before = t.RecCount();
    // The grid and the pages follow once, at the end, not at every record
    // and field appended. The table is back on the record the pages show
    // before they hear of it again, so that nothing they show is taken for
    // typed into another client.
    const quint32 noted = t.RecNo();
    t.SuspendNotification();
    // A client read in with a name, title, company or address is appended
    // with a new account number (one written to every record afterwards
    // would be a change of its own for each).
    ClientAccountNumbers accounts(t);
    const auto numbered = [&](DBSERVER::FieldValues &values) {
        for (const auto &[field, value] : values)
            if (isClientNameField(field) && !value.toString().trimmed().isEmpty()) {
                values.append({QStringLiteral("ACCTNO"), accounts.next()});
                return;
            }
    };
    if (!APPENDDELIMITED(t, platform::localPath(name), QChar(), importFields(), numbered)) {
        busy.done();
        t.GoTo(noted);
        t.ResetNotification();
        MSG(QStringLiteral("Could not append records. Please try again."),
            QStringLiteral("FILE ERROR"));
    } else {
        // Every client appended is looked at: one without a name, title,
        // company or address is removed, every other has an account number.
        const quint32 after = t.RecCount();
        for (quint32 recno = before + 1; recno <= after; ++recno) {
            if (!t.GoTo(recno))
                continue;
            bool blank = true;
            for (const QString &field : clientNameFields())
                blank = blank && t.FieldGet(field).toString().trimmed().isEmpty();
            if (blank) {
                t.Delete();
                RebuildFlags[RebuildClients] = true;
            } else if (t.FieldGet(QStringLiteral("ACCTNO")).toString().trimmed().isEmpty()) {
                t.FieldPut(QStringLiteral("ACCTNO"), accounts.next());
            }
        }
        t.GoTo(noted);
        t.ResetNotification();
    }
    t.Commit();
    t.GoTop();
    refreshGrid();
    t.Unlock();
}
