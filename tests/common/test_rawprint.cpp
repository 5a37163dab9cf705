// Raw output: jobs through the recording service and through the real layer
// to a device the test holds (a file and a pseudo-terminal) mapped by the
// station's port table, the page eject and knife cut, the shared USB
// printer, and MDDOSPRINTER's port names, aliases and refusals.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "common/files.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "common/rawprint.h"
#include "common/registervalues.h"
#include "common/text.h"
#include "support/pseudo_terminal.h"
#include "support/scripted_messages.h"

namespace
{

// The raw jobs sent, instead of a printer; it may fault on a job.
class RecordedJobs : public RawPrinter
{
  public:
    bool print(const QString &printer, const QString &text) override
    {
        if (fault)
            throw std::runtime_error("printer fault");
        jobs.push_back({printer, rawBytes(text)});
        return accept;
    }
    std::vector<std::pair<QString, QByteArray>> jobs;
    bool accept = true;
    bool fault = false;
};

class RawOutput : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(pty.valid());
        resetProgramValues();
        resetRegisterValues();
        SettingsFolder = dir.path() + QLatin1Char('/');
        ini = std::make_unique<INIFILESPEC>(SettingsFolder + QStringLiteral("Tolvane40.ini"));
        ini->WRITESTRING(QStringLiteral("Ports"), QStringLiteral("LPT1"), printerFile());
        ini->WRITESTRING(QStringLiteral("Ports"), QStringLiteral("COM2"), pty.device());
        SettingsIni = ini.get();
        QFile file(printerFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        keptFolder = QDir::currentPath();
        QDir::setCurrent(dir.path());
    }
    void TearDown() override
    {
        QDir::setCurrent(keptFolder);
        resetProgramValues();
        resetRegisterValues();
    }
    QString printerFile() const { return dir.path() + QStringLiteral("/lp0"); }
    QByteArray printed() const
    {
        QFile file(printerFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    testsupport::PseudoTerminal pty;
    std::unique_ptr<INIFILESPEC> ini;
    QString keptFolder;
    ScriptedMessages messages;
};

TEST_F(RawOutput, TextPrintSendsTheBytesToThePortsDeviceAndSaysNothing)
{
    // Control codes travel as their own bytes, Windows-1252 characters too.
    const QString text = QStringLiteral("\x1b@CAF\u00c9 \u20ac5\r\n") + MAKEPSTRING("27,105");
    EXPECT_TRUE(TEXTPRINT(QStringLiteral("LPT1:"), text));
    EXPECT_EQ(printed(), QByteArray("\x1b@CAF\xc9 \x80"
                                    "5\r\n\x1bi"));
    EXPECT_TRUE(TEXTPRINT(QStringLiteral("com2"), QStringLiteral("OPEN")));
    EXPECT_EQ(pty.received(), QByteArray("OPEN"));
    // A port the table does not know, and a queue the print system does not
    // have, take nothing; no box either way, no file made.
    EXPECT_FALSE(TEXTPRINT(QStringLiteral("LPT3:"), QStringLiteral("X")));
    EXPECT_FALSE(TEXTPRINT(QStringLiteral("No Such Printer"), QStringLiteral("X")));
    EXPECT_EQ(messages.count(), 0u);
    EXPECT_TRUE(QDir(dir.path()).entryList({"LPT3*"}).isEmpty());
}

TEST_F(RawOutput, PageEjectAndKnifeCut)
{
    RecordedJobs jobs;
    ScopedService<RawPrinter> use(jobs);
    ReceiptPrinterPort = QStringLiteral("LPT1:");
    PRINTNOW(QStringLiteral("REPORT"), QStringLiteral("P"), true);
    PRINTNOW(QStringLiteral("REPORT"), QStringLiteral("P"), false);
    ASSERT_EQ(jobs.jobs.size(), 2u);
    EXPECT_EQ(jobs.jobs.at(0), std::make_pair(QStringLiteral("P"), QByteArray("REPORT\x0c\x0d")));
    EXPECT_EQ(jobs.jobs.at(1).second, QByteArray("REPORT"));

    // Without a cutter code nothing at all goes out.
    jobs.jobs.clear();
    EXPECT_FALSE(CUTTAPE());
    EXPECT_TRUE(jobs.jobs.empty());
    // With one: seven line feeds and the code, in one job.
    CutterCodes = MAKEPSTRING("27,105");
    EXPECT_TRUE(CUTTAPE());
    ASSERT_EQ(jobs.jobs.size(), 1u);
    EXPECT_EQ(jobs.jobs.at(0).first, "LPT1:");
    EXPECT_EQ(jobs.jobs.at(0).second, QByteArray("\r\n").repeated(7) + "\x1bi");
    // A printer that refuses the job: the cut reports it.
    jobs.accept = false;
    EXPECT_FALSE(CUTTAPE());
    // A fault switches the cutter off for the rest of the run.
    jobs.accept = true;
    jobs.fault = true;
    EXPECT_FALSE(CUTTAPE());
    jobs.fault = false;
    jobs.jobs.clear();
    EXPECT_FALSE(CUTTAPE());
    EXPECT_TRUE(jobs.jobs.empty());
    EXPECT_EQ(messages.count(), 0u);
}

TEST_F(RawOutput, TheSharedUsbPrinterPath)
{
    ini->WRITESTRING(QStringLiteral("Ports"), QStringLiteral("USBPOS"), printerFile());
    ReceiptPrinterPort = QStringLiteral("LPT1:");
    EXPECT_TRUE(PRINTIT2(QStringLiteral("my usbpos printer"), QStringLiteral("HELLO")));
    EXPECT_EQ(ReceiptPrinterPort,
              QStringLiteral("\\\\") + GETPCNAME() + QStringLiteral("\\USBPOS"));
    EXPECT_EQ(printed(), QByteArray("HELLO"));
    // Nothing takes it: still true, and nothing said.
    ini->DELETEENTRY(QStringLiteral("Ports"), QStringLiteral("USBPOS"));
    EXPECT_TRUE(PRINTIT2(QStringLiteral("USBPOS"), QStringLiteral("HELLO")));
    EXPECT_EQ(messages.count(), 0u);
}

TEST_F(RawOutput, DevicePortNamesResolveAsTheSettingsWriteThem)
{
    // Each name reaches the device its resolved port maps to, and only it:
    // the table holds that port alone.
    ini->DELETEENTRY(QStringLiteral("Ports"), QStringLiteral("COM2"));
    struct Case {
        std::optional<QString> name;
        QString port; // the table's key of the ".DOS" stem, or of the path after "//./"
    };
    const Case cases[] = {
        {std::nullopt, "LPT1"},
        {QStringLiteral("LPT1:"), "LPT1"},
        {QStringLiteral("LPT1"), "LPT1"},
        {QStringLiteral("\\\\.\\LCLD9\\"), "LCLD9"},
        {QStringLiteral("COM5:"), "COM5"},
        {QStringLiteral("lpt1:"), "lpt1"},
        {QStringLiteral("USBPOS:"), "USBPOS"},
        {QStringLiteral("#c2  "), "COM2"},
        {QStringLiteral("#LD1"), "LPT1"},
        {QStringLiteral("#CD3"), "COM3"},
        {QStringLiteral("#ZZ"), "LPT1"},
    };
    QString mapped = QStringLiteral("LPT1");
    for (const Case &c : cases) {
        ini->DELETEENTRY(QStringLiteral("Ports"), mapped);
        mapped = c.port;
        ini->WRITESTRING(QStringLiteral("Ports"), mapped, printerFile());
        QFile(printerFile()).resize(0);
        MDDOSPRINTER printer(c.name, true);
        EXPECT_TRUE(printer.LOK) << c.port.toStdString();
        EXPECT_TRUE(printer.WRITESTR(QStringLiteral("X"))) << c.port.toStdString();
        printer.CLOSE();
        EXPECT_EQ(printed(), QByteArray("X")) << c.port.toStdString();
    }
    EXPECT_EQ(messages.count(), 0u);
}

TEST_F(RawOutput, DevicePrinterWritesTheMappedDeviceAndRefusesOthers)
{
    {
        MDDOSPRINTER printer(QStringLiteral("#LD1"));
        ASSERT_TRUE(printer.LOK);
        EXPECT_TRUE(printer.WRITESTR(QStringLiteral("ONE ")));
        EXPECT_TRUE(printer.WRITESTR(QStringLiteral("TWO")));
        printer.CLOSE();
        printer.CLOSE();
        EXPECT_FALSE(printer.LOK);
    }
    EXPECT_EQ(printed(), QByteArray("ONE TWO"));
    EXPECT_TRUE(PRINTIT2(QStringLiteral("COM2"), QStringLiteral("\x1f\x14HI")));
    EXPECT_EQ(pty.received(), QByteArray("\x1f\x14HI"));
    EXPECT_EQ(messages.count(), 0u);

    // A port name that maps to nothing is refused with one message; the
    // write after it fails silently; no ".DOS" file appears.
    MDDOSPRINTER refused(QStringLiteral("USBPOS:"));
    EXPECT_FALSE(refused.LOK);
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, "MESSAGE");
    EXPECT_EQ(messages.last().icon, MessageIcon::Stop);
    EXPECT_TRUE(messages.last().text.startsWith("Error #19 creating output file: "));
    EXPECT_TRUE(messages.last().text.contains("USBPOS.DOS is not in this station's port table"));
    EXPECT_FALSE(refused.WRITESTR(QStringLiteral("X")));
    EXPECT_EQ(messages.count(), 1u);
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/USBPOS.DOS")));
    // The customer display's quiet path says nothing and gives false.
    EXPECT_FALSE(PRINTIT2(QStringLiteral("\\\\.\\LCLD9\\"), QStringLiteral("X"), true));
    EXPECT_EQ(messages.count(), 1u);
}

} // namespace
