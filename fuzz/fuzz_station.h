#pragma once
// One station for the targets that drive a back-office command: the
// application object (offscreen), a program, settings and data folder in the
// run's folder with the tables start-up makes, and services that stand in
// for the user: every box is answered OK or Yes (Abort or Cancel where it
// offers to try a lock again, so nothing waits), every file choice and file
// dialog with the file the target names, every other dialog cancelled.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QSet>
#include <QString>
#include <cstdio>
#include <memory>

#include "common/filechooser.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/modal.h"
#include "fuzz_input.h"
#include "tables/dbserver.h"
#include "tables/mkdbf.h"
#include "tables/mkfiles.h"
#include "tables/reindex.h"
#include "xbase/service.h"

namespace fuzzinput
{

class AnsweringMessages : public MessageService
{
  public:
    MessageReply show(const MessageRequest &request) override
    {
        // TOLVANE_FUZZ_BOXES set: every box is written to the error output,
        // to see how far a command gets with an input.
        static const bool shown = qEnvironmentVariableIsSet("TOLVANE_FUZZ_BOXES");
        if (shown)
            std::fprintf(stderr, "%s: %s\n", qPrintable(request.title), qPrintable(request.text));
        if (refused.contains(request.title)) {
            std::fprintf(stderr, "A box no input may bring: %s: %s\n", qPrintable(request.title),
                         qPrintable(request.text));
            std::abort();
        }
        switch (request.buttons) {
        case MessageButtons::Ok:
        case MessageButtons::OkCancel:
            return MessageReply::Ok;
        case MessageButtons::AbortRetryIgnore:
            // Retry would wait on a lock for ever.
            return MessageReply::Abort;
        case MessageButtons::YesNo:
        case MessageButtons::YesNoCancel:
            return MessageReply::Yes;
        case MessageButtons::RetryCancel:
            return MessageReply::Cancel;
        }
        return MessageReply::Cancel;
    }
    QSet<QString> refused;
};

class ChosenFile : public FileChooser, public ModalRunner
{
  public:
    QString choose(const ChooserRequest &) override { return path; }
    // A file dialog run modally is answered the same way; any other dialog
    // is cancelled.
    int run(QDialog *dialog) override
    {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        if (!files || path.isEmpty())
            return int(QDialog::Rejected);
        files->selectFile(QDir::cleanPath(path));
        return int(QDialog::Accepted);
    }
    QString path;
};

class Station
{
  public:
    // The station of this run, made on first use.
    static Station &get()
    {
        static Station station;
        return station;
    }

    QString program(const QString &name = {}) const
    {
        return QString::fromStdString(folder()) + QStringLiteral("/prog/") + name;
    }
    // The file every file choice answers with.
    void choose(const QString &path) { chooser_.path = path; }
    // A box of this title ends the run as a failure: no input may bring it.
    void refuse(const QString &title) { messages_.refused.insert(title); }

    // Puts the active inventory back to three items (GH50, RK1 and a code
    // of full width), indexed, so that every input meets the same table.
    static void resetInventory()
    {
        DBSERVER t(ActiveInventoryFile, false);
        if (!t.Used() || !t.Zap())
            std::abort();
        for (const char *code : {"GH50", "RK1", "ABCDEFGHIJKLMNOP"}) {
            t.Append();
            t.FieldPut(QStringLiteral("PLU"), QString::fromLatin1(code));
            t.FieldPut(QStringLiteral("PROD"), QStringLiteral("ITEM ") + QString::fromLatin1(code));
            t.FieldPut(QStringLiteral("ONHAND"), 2.0);
        }
        t.Commit();
        INVENTORYREINDEX(t, ActiveInventoryFile);
        t.Close();
    }

  private:
    Station()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz";
        static char *argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
        resetProgramValues();
        const QString location = QStringLiteral("POS");
        const QString settings = QString::fromStdString(folder()) + QStringLiteral("/settings/");
        QDir().mkpath(program(location));
        QDir().mkpath(program(QStringLiteral("E_COMMERCE/ORDER_XML")));
        QDir().mkpath(program(QStringLiteral("E_COMMERCE/PHOTOS")));
        QDir().mkpath(settings);
        qputenv("TOLVANE_HOME", program().toLocal8Bit());
        qputenv("TOLVANE_SETTINGS", settings.toLocal8Bit());
        ProgramFolder = program();
        SettingsFolder = settings;
        WorkFolder = settings;
        PrintFile = WorkFolder + QStringLiteral("PRNT.DBF");
        ActiveInventoryFile = program(location + QStringLiteral("/POSINV.DBF"));
        DataFolder = program(location + QLatin1Char('/'));
        LocationCode = location;
        StationCode = QStringLiteral("001");
        ini_ = std::make_unique<INIFILESPEC>(SettingsFolder + QStringLiteral("Tolvane40.ini"));
        SettingsIni = ini_.get();
        installService<MessageService>(&messages_);
        installService<FileChooser>(&chooser_);
        installService<ModalRunner>(&chooser_);
        MKFILES(nullptr, {});
        if (!QFile::exists(ActiveInventoryFile))
            MKDBF(QStringLiteral("INV"), ActiveInventoryFile);
        PasswordsRequired = false;
        AccessLevel = 4;
        QDir::setCurrent(program());
        resetInventory();
        // The window system's font caches live as long as the process: they
        // are filled here, before the first input, so that no input is
        // taken for the one that leaked them.
        QFileDialog fonts;
        fonts.ensurePolished();
    }

    std::unique_ptr<QApplication> app_;
    std::unique_ptr<INIFILESPEC> ini_;
    AnsweringMessages messages_;
    ChosenFile chooser_;
};

} // namespace fuzzinput

// The station is made before the first input (each target is one
// translation unit).
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzinput::Station::get();
    return 0;
}
