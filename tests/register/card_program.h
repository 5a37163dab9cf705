#pragma once
// A station with a fake X-Charge card program: a small shell script the
// test writes into its folder and names in [POS] "ICVerify Path". Each run
// of the script records its arguments (one per line) and its working
// folder, and copies the next queued answer into the file named by its
// "/RESULTFILE:" switch; a run with no answer queued leaves no result file.
// Receipt-printer jobs are recorded, and message boxes scripted.
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <memory>
#include <vector>

#include "common/globals.h"
#include "common/inifile.h"
#include "common/rawprint.h"
#include "common/registervalues.h"
#include "common/secretsettings.h"
#include "register/cards/xcharge.h"
#include "support/scoped_env.h"
#include "support/scripted_messages.h"
#include "support/test_station.h"
#include "tables/salevalues.h"
#include "xbase/service.h"

#include <gtest/gtest.h>

// Every raw job sent, with its printer.
class RecordedJobs : public RawPrinter
{
  public:
    bool print(const QString &printer, const QString &text) override
    {
        jobs.push_back({printer, text});
        return true;
    }
    struct Job {
        QString printer;
        QString text;
    };
    std::vector<Job> jobs;
};

// The result files the card program writes, as its XML.
inline QString xchargeReply(const char *result, const char *approvedAmount,
                            const char *account = "XXXXXXXXXXXX1111", const char *type = "CREDIT",
                            const char *brand = "VISA", const char *id = "TX42")
{
    return QStringLiteral("<XLinkResponse><RESULT>%1</RESULT><ACCOUNT>%2</ACCOUNT>"
                          "<XCTransactionID>%3</XCTransactionID><APPROVEDAMOUNT>%4</APPROVEDAMOUNT>"
                          "<TYPE>%5</TYPE><ACCOUNTTYPE>%6</ACCOUNTTYPE></XLinkResponse>")
        .arg(QString::fromLatin1(result), QString::fromLatin1(account), QString::fromLatin1(id),
             QString::fromLatin1(approvedAmount), QString::fromLatin1(type),
             QString::fromLatin1(brand));
}

// The fake card program in `folder` (made when missing).
class FakeCardProgram
{
  public:
    explicit FakeCardProgram(const QString &folder) : fake_(folder)
    {
        QDir().mkpath(fake_);
        program_ = fake_ + QStringLiteral("xcharge.sh");
        QFile script(program_);
        script.open(QIODevice::WriteOnly);
        QTextStream(&script) << "#!/bin/sh\n"
                             << "d='" << fake_ << "'\n"
                             << "n=$(cat \"$d/count\" 2>/dev/null || echo 0); n=$((n+1))\n"
                             << "echo $n > \"$d/count\"\n"
                             << "pwd > \"$d/cwd$n.txt\"\n"
                             << "out=''\n"
                             << "for a in \"$@\"; do\n"
                             << "  printf '%s\\n' \"$a\" >> \"$d/args$n.txt\"\n"
                             << "  case \"$a\" in /RESULTFILE:*) out=\"${a#/RESULTFILE:}\";; esac\n"
                             << "done\n"
                             << "[ -f \"$d/reply$n.xml\" ] && cp \"$d/reply$n.xml\" \"$out\"\n"
                             << "exit 0\n";
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ExeOwner);
    }
    QString path() const { return program_; }
    // The answer of the n-th run of the card program (from 1).
    void reply(int run, const QString &xml)
    {
        QFile f(fake_ + QStringLiteral("reply%1.xml").arg(run));
        f.open(QIODevice::WriteOnly);
        f.write(xml.toLatin1());
    }
    // The arguments of the n-th run; empty when it did not run.
    QStringList arguments(int run) const
    {
        QFile f(fake_ + QStringLiteral("args%1.txt").arg(run));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
        lines.removeLast();
        return lines;
    }
    int runs() const
    {
        QFile f(fake_ + QStringLiteral("count"));
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toInt() : 0;
    }
    QString workingFolder(int run) const
    {
        QFile f(fake_ + QStringLiteral("cwd%1.txt").arg(run));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    }

  private:
    QString fake_;
    QString program_;
};

class CardProgramStation : public ::testing::Test
{
  protected:
    CardProgramStation()
        : station_(std::make_unique<TestStation>("tolvane_cards")),
          config_("XDG_CONFIG_HOME", station_->root() + QStringLiteral("config")), printer_(jobs)
    {
        resetRegisterValues();
        resetSalePayment();
        settings().WRITESTRING(QStringLiteral("POS"), QStringLiteral("ICVerify Path"), fake.path());
        CurrentStaff = QStringLiteral("ANNA");
        SaleTransactionNo = QStringLiteral("POS-1001");
        CutterCodes = QStringLiteral("\x1bi");
        ReceiptPrinterPort = QStringLiteral("LPT1:");
    }
    ~CardProgramStation() override
    {
        resetRegisterValues();
        resetSalePayment();
    }

    INIFILESPEC &settings() { return station_->settings(); }
    void login(const QString &merchant, const QString &password)
    {
        settings().WRITESTRING(QStringLiteral("POS"), QStringLiteral("Merchant ID"), merchant);
        ASSERT_TRUE(
            writeSecret(settings(), QStringLiteral("POS"), QStringLiteral("Debit ID"), password));
    }
    void reply(int run, const QString &xml) { fake.reply(run, xml); }
    QStringList arguments(int run) const { return fake.arguments(run); }
    int runs() const { return fake.runs(); }
    QString workingFolder(int run) const { return fake.workingFolder(run); }
    static QString fileText(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    int cuts() const
    {
        int n = 0;
        for (const auto &job : jobs.jobs)
            if (job.text.endsWith(CutterCodes))
                ++n;
        return n;
    }

    std::unique_ptr<TestStation> station_;
    ScopedEnv config_;
    RecordedJobs jobs;
    ScopedService<RawPrinter> printer_;
    ScriptedMessages messages;
    FakeCardProgram fake{station_->root() + QStringLiteral("fake/")};
};
