#include "controls/widgetservices.h"

#include "common/bell.h"
#include "common/busypointer.h"
#include "common/clipboard.h"
#include "common/filechooser.h"
#include "common/messages.h"
#include "common/modal.h"
#include "controls/fixedfont.h"
#include "controls/myopendialog.h"
#include "controls/statustexts.h"
#include "controls/windowhelpers.h"
#include "platform/launcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QWidget>
#include <algorithm>

namespace controls
{

namespace
{

MessageReply replyFor(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok:
        return MessageReply::Ok;
    case QMessageBox::Cancel:
        return MessageReply::Cancel;
    case QMessageBox::Abort:
        return MessageReply::Abort;
    case QMessageBox::Retry:
        return MessageReply::Retry;
    case QMessageBox::Ignore:
        return MessageReply::Ignore;
    case QMessageBox::Yes:
        return MessageReply::Yes;
    case QMessageBox::No:
        return MessageReply::No;
    default:
        return MessageReply::None;
    }
}

// A message box at least as wide as its whole title needs in the caption bar:
// a short text with a long title ("REFUND SUMMARY") would otherwise make a box
// whose caption bar cuts the title short. The box sets its own size whenever
// its layout changes, so the width is kept after each time it does.
class TitledMessageBox : public QMessageBox
{
  public:
    using QMessageBox::QMessageBox;

  protected:
    bool event(QEvent *event) override
    {
        const bool done = QMessageBox::event(event);
        if (event->type() == QEvent::LayoutRequest)
            widenToTitle();
        return done;
    }
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        widenToTitle();
    }

  private:
    void widenToTitle()
    {
        const int width = titleBarWidth(this);
        if (this->width() < width)
            setFixedSize(width, height());
    }
};

// Shows the box with QMessageBox. The text is always plain text, so text
// from tables or other stations can never turn into markup.
class QtMessageService : public MessageService
{
  public:
    MessageReply show(const MessageRequest &request) override
    {
        // The box stands over its owner; an owner not on the screen yet (a
        // window that reports while it opens) gives its place to the nearest
        // window that is, so that the box does not stand in a corner.
        QWidget *owner = request.owner;
        while (owner && !owner->isVisible())
            owner = owner->parentWidget();
        TitledMessageBox box(owner);
        box.setWindowTitle(request.title);
        box.setTextFormat(Qt::PlainText);
        QString text = request.text;
        // A carriage return alone breaks the line too, as the program's
        // texts use it ("...?" CR CR "( Y or N )").
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        if (text.contains(QLatin1Char('\t'))) {
            // Columns of figures: tab stops every eight characters of a
            // fixed-pitch face, a size up so that the amounts read at once.
            text = expandTabs(text);
            QFont like = box.font();
            like.setPointSizeF(std::max(box.font().pointSizeF(), 9.0) * 1.4);
            like.setBold(true);
            const QFont fixed = fixedPitchFont(like);
            if (auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
                label->setFont(fixed);
        }
        box.setText(text);
        box.setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
        switch (request.icon) {
        case MessageIcon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case MessageIcon::Stop:
            box.setIcon(QMessageBox::Critical);
            break;
        case MessageIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case MessageIcon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case MessageIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        }

        // Escape and the close button answer with the box's Cancel, its No
        // on a Yes/No box, and OK on an OK box.
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton escape = QMessageBox::Cancel;
        QMessageBox::StandardButton first = QMessageBox::Ok;
        switch (request.buttons) {
        case MessageButtons::Ok:
            buttons = QMessageBox::Ok;
            escape = QMessageBox::Ok;
            break;
        case MessageButtons::OkCancel:
            buttons = QMessageBox::Ok | QMessageBox::Cancel;
            break;
        case MessageButtons::AbortRetryIgnore:
            buttons = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
            escape = QMessageBox::Abort;
            first = QMessageBox::Abort;
            break;
        case MessageButtons::YesNoCancel:
            buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            first = QMessageBox::Yes;
            break;
        case MessageButtons::YesNo:
            buttons = QMessageBox::Yes | QMessageBox::No;
            escape = QMessageBox::No;
            first = QMessageBox::Yes;
            break;
        case MessageButtons::RetryCancel:
            buttons = QMessageBox::Retry | QMessageBox::Cancel;
            first = QMessageBox::Retry;
            break;
        }
        box.setStandardButtons(buttons);
        box.setDefaultButton(first);
        box.setEscapeButton(escape);
        box.exec();

        QAbstractButton *clicked = box.clickedButton();
        return replyFor(clicked ? box.standardButton(clicked) : escape);
    }
};

} // namespace

QString expandTabs(const QString &text)
{
    QString out;
    out.reserve(text.size());
    int column = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('\t')) {
            const int next = (column / 8 + 1) * 8;
            out += QString(next - column, QLatin1Char(' '));
            column = next;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            out += c;
            column = 0;
        } else {
            out += c;
            ++column;
        }
    }
    return out;
}

namespace
{

class ExecRunner : public ModalRunner
{
  public:
    int run(QDialog *dialog) override { return dialog->exec(); }
};

class OverrideCursor : public BusyIndicator
{
  public:
    void show() override { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    void hide() override { QGuiApplication::restoreOverrideCursor(); }
};

// A file dialog (objectName "FileChooser") run through runModal, so tests
// answer it as they answer any other dialog. A file to open is asked through
// the open-file dialog MYOPENDIALOG, centred on the work area, whose masks
// match file names without regard to case.
class DialogChooser : public FileChooser
{
  public:
    QString choose(const ChooserRequest &request) override
    {
        if (request.kind == ChooserKind::OpenFile)
            return openFile(request);
        QFileDialog dialog(request.owner, request.caption, request.folder);
        dialog.setObjectName(QStringLiteral("FileChooser"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        switch (request.kind) {
        case ChooserKind::SaveFile:
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
            break;
        case ChooserKind::Folder:
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            dialog.setFileMode(QFileDialog::Directory);
            dialog.setOption(QFileDialog::ShowDirsOnly);
            break;
        case ChooserKind::OpenFile: // asked through MYOPENDIALOG above
            break;
        }
        if (request.kind != ChooserKind::Folder && !request.filter.isEmpty())
            dialog.setNameFilters(request.filter.split(QStringLiteral(";;")));
        if (runModal(&dialog) != QDialog::Accepted)
            return QString();
        const QStringList chosen = dialog.selectedFiles();
        return chosen.isEmpty() ? QString() : chosen.first();
    }

  private:
    static QString openFile(const ChooserRequest &request)
    {
        MYOPENDIALOG dialog(request.owner);
        dialog.setObjectName(QStringLiteral("FileChooser"));
        if (!request.caption.isEmpty())
            dialog.Caption(request.caption);
        if (!request.folder.isEmpty())
            dialog.InitialDirectory(request.folder);
        if (!request.filter.isEmpty())
            dialog.setNameFilters(caseFreeNameFilters(request.filter));
        return dialog.Show() ? dialog.FileName() : QString();
    }
};

class SystemClipboard : public Clipboard
{
  public:
    void setText(const QString &text) override
    {
        if (QClipboard *clipboard = QGuiApplication::clipboard()) {
            clipboard->clear();
            clipboard->setText(text);
        }
    }
};

class SystemBell : public Bell
{
  public:
    void ring() override { QApplication::beep(); }
};

class DesktopAddressOpener : public platform::AddressOpener
{
  public:
    bool open(const QUrl &address) override { return QDesktopServices::openUrl(address); }
};

} // namespace

MessageService &widgetMessages()
{
    static QtMessageService messages;
    return messages;
}

ModalRunner &widgetModalRunner()
{
    static ExecRunner runner;
    return runner;
}

BusyIndicator &widgetBusyPointer()
{
    static OverrideCursor pointer;
    return pointer;
}

FileChooser &widgetFileChooser()
{
    static DialogChooser chooser;
    return chooser;
}

Clipboard &widgetClipboard()
{
    static SystemClipboard clipboard;
    return clipboard;
}

Bell &widgetBell()
{
    static SystemBell bell;
    return bell;
}

platform::AddressOpener &desktopAddressOpener()
{
    static DesktopAddressOpener opener;
    return opener;
}

void installWidgetServices()
{
    installService<MessageService>(&widgetMessages());
    installService<ModalRunner>(&widgetModalRunner());
    installService<BusyIndicator>(&widgetBusyPointer());
    installService<FileChooser>(&widgetFileChooser());
    installService<Clipboard>(&widgetClipboard());
    installService<Bell>(&widgetBell());
    installService<platform::AddressOpener>(&desktopAddressOpener());
    showStatusTextsOnFocus();
    showMenuStatusTexts();
}

} // namespace controls
