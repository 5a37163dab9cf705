#pragma once
// A station with the accounting link set up, for the tests of the link
// window's transfers: the company file and the edition's country in the
// station settings, scripted messages, a recorded status line, and a
// scratch current folder for the request file every built request leaves.
// `openLinkWindow` opens the window as a user does, its host query
// answered; the helpers put records into the store's tables through their
// indexes and read them back in record order.
#include "accounting/accountingwindows.h"
#include "accounting/customerlistwindow.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "support/recorded_status.h"
#include "support/scratch_folder.h"
#include "support/scripted_messages.h"
#include "support/scripted_request_processor.h"
#include "support/test_station.h"
#include "tables/dbserver.h"

#include <QMap>
#include <memory>

#include <gtest/gtest.h>

class TransferTest : public ::testing::Test
{
  public:
    // A whole answer of the package: one response of `rs` with the status
    // and `body` inside it.
    static QString answer(const QString &rs, const QString &code, const QString &body = {},
                          const QString &words = QStringLiteral("Status OK"))
    {
        return QStringLiteral("<?xml version=\"1.0\" ?>\r\n<QBXML>\r\n<QBXMLMsgsRs>\r\n<") + rs +
               QStringLiteral(" requestID=\"1\" statusCode=\"") + code +
               QStringLiteral("\" statusSeverity=\"Info\" statusMessage=\"") + words +
               QStringLiteral("\">\r\n") + body + QStringLiteral("</") + rs +
               QStringLiteral(">\r\n</QBXMLMsgsRs>\r\n</QBXML>\r\n");
    }

  protected:
    TestStation station{"tolvane_qbtransfer"};
    ScratchCurrentFolder scratch;
    ScriptedMessages messages;
    RecordedStatus status;

    void SetUp() override
    {
        registerAccountingWindows();
        ProductCaption = QStringLiteral("Tolvane");
        station.settings().WRITESTRING(QStringLiteral("POS"), QStringLiteral("QuickBooks Path"),
                                       QStringLiteral("C:\\Books\\shop.qbw"));
        useEdition(QStringLiteral("US"));
    }

    void useEdition(const QString &country)
    {
        station.settings().WRITESTRING(QStringLiteral("POS"), QStringLiteral("QBVersion"), country);
    }

    // The link window, opened with its host query answered; the boxes of
    // the opening are forgotten.
    std::unique_ptr<CUSTOMERLISTWINDOW> openLinkWindow(ScriptedRequestProcessor &processor)
    {
        processor.respond(QStringLiteral(
            "<?xml version=\"1.0\" ?><QBXML><QBXMLMsgsRs><HostQueryRs requestID=\"1\" "
            "statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"Status OK\"><HostRet>"
            "<ProductName>QuickBooks Pro 2019</ProductName><MajorVersion>29</MajorVersion>"
            "</HostRet></HostQueryRs></QBXMLMsgsRs></QBXML>"));
        auto window = std::make_unique<CUSTOMERLISTWINDOW>();
        messages.clear();
        return window;
    }

    // The link window as openLinkWindow leaves it, the calls and requests of
    // its opening forgotten as well.
    std::unique_ptr<CUSTOMERLISTWINDOW> openLink(ScriptedRequestProcessor &processor)
    {
        auto window = openLinkWindow(processor);
        processor.calls.clear();
        processor.requests.clear();
        return window;
    }

    // Appends records to a table of the program folder through its index.
    void addRecords(const QString &table, const QString &index,
                    const QList<DBSERVER::FieldValues> &rows, bool deleted = false)
    {
        DBSERVER server(ProgramFolder + table, true);
        ASSERT_TRUE(server.SetIndex(ProgramFolder + index));
        for (const DBSERVER::FieldValues &row : rows) {
            ASSERT_TRUE(server.AppendRecord(row));
            if (deleted)
                server.Delete();
            server.Commit();
            server.Unlock();
        }
    }

    // Every record of a table in record order: the named fields, character
    // fields trimmed (memos as stored).
    static QList<QMap<QString, QVariant>> records(const QString &table, const QStringList &fields)
    {
        QList<QMap<QString, QVariant>> out;
        DBSERVER server(ProgramFolder + table, true, true);
        for (server.GoTop(); !server.EOF_(); server.Skip()) {
            QMap<QString, QVariant> row;
            for (const QString &field : fields) {
                const QVariant value = server.FieldGet(field);
                row[field] = server.FieldType(server.FieldPos(field)) == 'C'
                                 ? QVariant(value.toString().trimmed())
                                 : value;
            }
            out << row;
        }
        return out;
    }

    QStringList titles() const
    {
        QStringList out;
        for (const MessageRequest &box : messages.boxes())
            out << box.title;
        return out;
    }
};
