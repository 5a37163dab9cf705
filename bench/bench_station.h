#pragma once
// A station for the window benchmarks: its program and settings folders
// under `root` (made when missing), the environment and the program-wide
// values pointing at them, location "POS", station "001", the demo
// inventory's name as the active inventory, no passwords, full access. The
// returned settings file is the one SettingsIni points at.
//
// For the register's benchmarks also: a register station with its inventory
// made, boxes and dialogs answered headless, the register opened as the
// window registry's factory opens it, and the run of the benchmarks.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>

#include "bench_run.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/modal.h"
#include "common/registervalues.h"
#include "controls/widgetservices.h"
#include "inventory_table.h"
#include "register/sale/pos.h"
#include "tables/mkfiles.h"
#include "tables/salevalues.h"

inline std::unique_ptr<INIFILESPEC> pointStationAt(const QString &root)
{
    const QString program = root + QStringLiteral("prog/");
    const QString settings = root + QStringLiteral("settings/");
    QDir().mkpath(program + QStringLiteral("POS"));
    QDir().mkpath(program + QStringLiteral("E_COMMERCE/ORDER_XML"));
    QDir().mkpath(program + QStringLiteral("E_COMMERCE/PHOTOS"));
    QDir().mkpath(settings);
    qputenv("TOLVANE_HOME", program.toLocal8Bit());
    qputenv("TOLVANE_SETTINGS", settings.toLocal8Bit());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       root + QStringLiteral("registry"));

    resetProgramValues();
    ProgramFolder = program;
    SettingsFolder = settings;
    WorkFolder = settings;
    DataFolder = program + QStringLiteral("POS/");
    LocationCode = QStringLiteral("POS");
    ActiveInventoryFile = DataFolder + QStringLiteral("POSINV.DBF");
    StationCode = QStringLiteral("001");
    auto ini = std::make_unique<INIFILESPEC>(settings + QStringLiteral("Tolvane40.ini"));
    SettingsIni = ini.get();
    PasswordsRequired = false;
    AccessLevel = 4;
    return ini;
}

// The folder of the station `name` in the benchmarks' folder, ending in "/".
inline QString benchStationRoot(const QString &name)
{
    return QString::fromStdString(benchtables::benchDir()) + QLatin1Char('/') + name +
           QLatin1Char('/');
}

// A register station under `root` with an inventory of `items` items made
// (or reused), then `moreTables` when given, then the tables start-up makes;
// scanned items become lines without the item-detail dialog ("Fast Scan").
// A table that could not be made leaves its reason in `error`.
inline std::unique_ptr<INIFILESPEC>
pointRegisterStationAt(const QString &root, uint32_t items, QString &error,
                       const std::function<xbase::Status()> &moreTables = {})
{
    auto ini = pointStationAt(root);
    xbase::Status made = benchtables::makeInventoryTable(ActiveInventoryFile.toStdString(), items);
    if (made && moreTables)
        made = moreTables();
    if (!made)
        error = QString::fromStdString(made.text());
    MKFILES(nullptr, {});
    ini->WRITESTRING(QStringLiteral("POS"), QStringLiteral("Fast Scan"), QStringLiteral("TRUE"));
    return ini;
}

// False, with the benchmark skipped, when the station could not be made.
inline bool stationReady(benchmark::State &state, const QString &stationError)
{
    if (!stationError.isEmpty()) {
        state.SkipWithError(stationError.toStdString().c_str());
        return false;
    }
    return true;
}

// A word of `length` capital letters drawn from `random`.
inline QString randomWord(std::mt19937 &random, int length)
{
    QString text;
    for (int i = 0; i < length; ++i)
        text += QChar(u'A' + int(random() % 26));
    return text;
}

// Answers every box at once: OK, or Yes where the box asks, Cancel to a
// retry (a retry could wait for ever) and Ignore to an abort. Each box is
// written to the error output once, so that a run shows what the register
// said.
class AnsweringMessages : public MessageService
{
  public:
    MessageReply show(const MessageRequest &request) override
    {
        const QString line = request.title + QStringLiteral(": ") + request.text;
        if (!seen_.contains(line)) {
            seen_ << line;
            std::fprintf(stderr, "box %s\n", line.toLocal8Bit().constData());
        }
        switch (request.buttons) {
        case MessageButtons::YesNo:
        case MessageButtons::YesNoCancel:
            return MessageReply::Yes;
        case MessageButtons::OkCancel:
            return MessageReply::Ok;
        case MessageButtons::RetryCancel:
            return MessageReply::Cancel;
        case MessageButtons::AbortRetryIgnore:
            return MessageReply::Ignore;
        case MessageButtons::Ok:
            break;
        }
        return MessageReply::Ok;
    }

  private:
    QStringList seen_;
};

// Closes every dialog unseen, as if cancelled, and counts them.
class ClosingDialogs : public ModalRunner
{
  public:
    int run(QDialog *) override
    {
        ++count;
        return QDialog::Rejected;
    }
    int count = 0;
};

// Dialogs: the open-file dialog chooses `file`, any other closes.
class ChoosingDialogs : public ModalRunner
{
  public:
    int run(QDialog *dialog) override
    {
        if (auto *chooser = qobject_cast<QFileDialog *>(dialog); chooser && !file.isEmpty()) {
            chooser->selectFile(file);
            return QDialog::Accepted;
        }
        return QDialog::Rejected;
    }
    QString file;
};

// The register's owner in the benchmarks is a plain widget standing in for
// the main window, which has no menu operation for the closing register to
// call: that one warning is dropped, every other message passes.
inline QtMessageHandler gQtMessages = nullptr;
inline void dropOwnerMenuWarning(QtMsgType type, const QMessageLogContext &context,
                                 const QString &text)
{
    if (type == QtWarningMsg && text.contains(QLatin1String("QWidget::SETMENU")))
        return;
    gQtMessages(type, context, text);
}

// The register headless: the owner's menu warning dropped, the widget
// services, and `messages` and `dialogs` answering boxes and dialogs.
inline void installHeadlessRegister(MessageService &messages, ModalRunner &dialogs)
{
    gQtMessages = qInstallMessageHandler(dropOwnerMenuWarning);
    controls::installWidgetServices();
    installService<MessageService>(&messages);
    installService<ModalRunner>(&dialogs);
}

// Opens the register on the station as the window registry's factory does,
// the register's values of an earlier run reset; null when its start-up
// closed it.
inline std::unique_ptr<POS> openRegister(QWidget &owner)
{
    resetRegisterValues();
    resetSalePayment();
    SaleNumber = 0;
    auto pos = std::make_unique<POS>(&owner);
    if (pos->isClosed())
        pos.reset();
    return pos;
}

// The register opened for a benchmark, on the owner, when the station was
// made; null, with the benchmark skipped, when it was not or the register
// did not open.
inline std::unique_ptr<POS> registerFor(benchmark::State &state, QWidget &owner,
                                        const QString &stationError)
{
    if (!stationReady(state, stationError))
        return nullptr;
    std::unique_ptr<POS> pos = openRegister(owner);
    if (!pos)
        state.SkipWithError("the register did not open");
    return pos;
}

// Types the stock code into the register's stock-code field and enters it.
inline void scanCode(POS &pos, const QString &code)
{
    pos.PLUNUM(code);
    pos.POSGETPLUOKBUTTON();
}

// The main program of a register benchmark: offscreen, the register
// headless, the station made by `setUpStation` (its error kept in
// `stationError` for the benchmarks to report), then the benchmarks run.
inline int
runRegisterBenchmarks(int argc, char **argv, MessageService &messages, ModalRunner &dialogs,
                      QString &stationError,
                      const std::function<std::unique_ptr<INIFILESPEC>(QString &)> &setUpStation)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installHeadlessRegister(messages, dialogs);
    const std::unique_ptr<INIFILESPEC> ini = setUpStation(stationError);
    const int result = runBenchmarks(argc, argv);
    SettingsIni = nullptr;
    return result;
}
