// File, folder, search and timer edit fields.
#include "controls/pathfields.h"

#include "common/clock.h"
#include "common/modal.h"
#include "common/text.h"

#include <QDir>
#include <QFileDialog>
#include <QMetaMethod>
#include <QTimerEvent>

namespace
{

bool isDoubleClick(const QEvent *e)
{
    return e->type() == QEvent::MouseButtonDblClick;
}

// Brings either list form or a single value to a list of strings. An invalid variant would still
// give one empty entry, so SHOWFILEDIALOG tests isValid() before it calls this.
QStringList asList(const QVariant &v)
{
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList();
    if (v.typeId() == QMetaType::QVariantList) {
        QStringList out;
        for (const QVariant &item : v.toList())
            out << item.toString();
        return out;
    }
    return {v.toString()};
}

// The run-time's seconds since midnight, from the program's clock.
double secondsSinceMidnight()
{
    // The division by 1000.0 keeps the fraction: 00:01:30.500 is 90500 ms and gives 90.5.
    return service<Clock>().timeOfDay().msecsSinceStartOfDay() / 1000.0;
}

} // namespace

// --- FILESLE ---

FILESLE::FILESLE(QWidget *owner) : RIGHTSLE(owner) {}

FILESLE::FILESLE(QWidget *owner, int id, const QPoint &origin, const QSize &size)
    : RIGHTSLE(owner, id, origin, size)
{
}

// Runs the dialog modally and writes the field only when it is accepted with a name; on Cancel the
// value and both change marks stay as they were.
void FILESLE::SHOWFILEDIALOG()
{
    QFileDialog dialog(parentWidget());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Type 1 picks a file that must exist; any other value gives a save dialog, where a new name
    // may be typed.
    if (dialogType_ == 1) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    }
    const QString current = text();
    QStringList filters;
    if (XFILTER.isValid()) {
        const QStringList patterns = asList(XFILTER);
        const QStringList descriptions =
            XFILTERDESC.isValid() ? asList(XFILTERDESC) : QStringList();
        // Patterns and descriptions pair up by index, and the description list may be shorter.
        // "*.txt" with "Text" becomes "Text (*.txt)", the form from which Qt takes the pattern in
        // parentheses; without a description the bare pattern is the filter.
        for (qsizetype i = 0; i < patterns.size(); ++i) {
            const QString desc = i < descriptions.size() ? descriptions.at(i) : QString();
            filters << (desc.isEmpty() ? patterns.at(i)
                                       : desc + QStringLiteral(" (") + patterns.at(i) + u')');
        }
    } else {
        filters << QStringLiteral("All Files (*.*)");
    }
    dialog.setNameFilters(filters);
    // The initial folder counts only for an empty field; otherwise the current text is preselected
    // and its own path decides where the dialog opens.
    if (!SINITDIR.isEmpty() && current.isEmpty())
        dialog.setDirectory(SINITDIR);
    if (!current.isEmpty())
        dialog.selectFile(current);
    if (!STITLE.isEmpty())
        dialog.setWindowTitle(STITLE);
    if (runModal(&dialog) == QDialog::Accepted) {
        const QStringList chosen = dialog.selectedFiles();
        const QString name = chosen.isEmpty() ? QString() : chosen.first();
        if (!name.isEmpty()) {
            setVALUE(name);
            // Both marks are set even when the user picks the name the field already held.
            setModified(true);
            setVALUECHANGED(true);
        }
    }
    setFocus(Qt::OtherFocusReason);
}

// Returning true consumes the double click, so RIGHTSLE never handles it.
bool FILESLE::DISPATCH(QEvent *e)
{
    if (isDoubleClick(e)) {
        SHOWFILEDIALOG();
        return true;
    }
    return RIGHTSLE::DISPATCH(e);
}

PBFILESLE::PBFILESLE(QWidget *owner) : FILESLE(owner)
{
    ASSIGNIMAGE(QStringLiteral("rsle_FOLDUP"));
}

PBFILESLE::PBFILESLE(QWidget *owner, int id, const QPoint &origin, const QSize &size)
    : FILESLE(owner, id, origin, size)
{
    ASSIGNIMAGE(QStringLiteral("rsle_FOLDUP"));
}

// --- FOLDERSLE ---

FOLDERSLE::FOLDERSLE(QWidget *owner) : RIGHTSLE(owner) {}

FOLDERSLE::FOLDERSLE(QWidget *owner, int id, const QPoint &origin, const QSize &size)
    : RIGHTSLE(owner, id, origin, size)
{
}

// XSTARTFOLDER is rewritten on each call: it holds the starting text after a Cancel and the chosen
// folder after an accepted choice.
void FOLDERSLE::SHOWFOLDERDIALOG()
{
    // The root of the file system: this platform has no current drive.
    XSTARTFOLDER = text().isEmpty() ? QDir::rootPath() : text();
    // Trailing blanks are cut from a copy, so "/data  " opens "/data" while XSTARTFOLDER keeps the
    // text as read.
    QString start = XSTARTFOLDER;
    while (start.endsWith(u' '))
        start.chop(1);
    QFileDialog dialog(parentWidget(), XTITLE, start);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    // ShowDirsOnly takes effect only in the Directory file mode set just before.
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (runModal(&dialog) == QDialog::Accepted) {
        const QStringList chosen = dialog.selectedFiles();
        const QString name = chosen.isEmpty() ? QString() : chosen.first();
        if (!name.isEmpty()) {
            setVALUE(name);
            XSTARTFOLDER = name;
            setModified(true);
            setVALUECHANGED(true);
        }
    }
    setFocus(Qt::OtherFocusReason);
}

bool FOLDERSLE::DISPATCH(QEvent *e)
{
    if (isDoubleClick(e)) {
        SHOWFOLDERDIALOG();
        return true;
    }
    return RIGHTSLE::DISPATCH(e);
}

PBFOLDERSLE::PBFOLDERSLE(QWidget *owner) : FOLDERSLE(owner)
{
    ASSIGNIMAGE(QStringLiteral("rsle_FOLDUP"));
}

PBFOLDERSLE::PBFOLDERSLE(QWidget *owner, int id, const QPoint &origin, const QSize &size)
    : FOLDERSLE(owner, id, origin, size)
{
    ASSIGNIMAGE(QStringLiteral("rsle_FOLDUP"));
}

// --- SEARCHSLE ---

SEARCHSLE::SEARCHSLE(QWidget *owner) : RIGHTSLE(owner)
{
    // Only the default name: the operation is looked up at each double click, so a later change of
    // SYMMETHOD takes effect.
    SYMMETHOD = QStringLiteral("sleSearch");
    ASSIGNIMAGE(QStringLiteral("rsle_MAGNIFUP"));
}

SEARCHSLE::SEARCHSLE(QWidget *owner, int id, const QPoint &origin, const QSize &size)
    : RIGHTSLE(owner, id, origin, size)
{
    SYMMETHOD = QStringLiteral("sleSearch");
    ASSIGNIMAGE(QStringLiteral("rsle_MAGNIFUP"));
}

// A double click goes to the owner's operation named by SYMMETHOD, taking two arguments. A
// read-only field, one without a parent or an owner without that operation leaves the event to
// RIGHTSLE.
bool SEARCHSLE::DISPATCH(QEvent *e)
{
    QObject *owner = parentWidget();
    if (!isReadOnly() && isDoubleClick(e) && owner) {
        const int index = findOperation(owner, SYMMETHOD, 2);
        if (index >= 0) {
            // The call is direct, so the operation has finished before the event counts as
            // handled. Its parameters must be declared as RIGHTSLE * and QString, since Qt matches
            // the argument types by name.
            owner->metaObject()->method(index).invoke(
                owner, Qt::DirectConnection, Q_ARG(RIGHTSLE *, this), Q_ARG(QString, text()));
            return true;
        }
    }
    return RIGHTSLE::DISPATCH(e);
}

// --- TIMERSLE ---

TIMERSLE::TIMERSLE(QWidget *owner) : RIGHTSLE(owner) {}

TIMERSLE::TIMERSLE(QWidget *owner, int id, const QPoint &origin, const QSize &size)
    : RIGHTSLE(owner, id, origin, size)
{
}

TIMERSLE::~TIMERSLE()
{
    if (timerId_ != 0)
        killTimer(timerId_);
}

// A second START while running changes nothing, so the start time is kept and no second timer is
// left behind. The display first changes at the first tick.
void TIMERSLE::START()
{
    if (timerId_ != 0)
        return;
    timerId_ = startTimer(interval_);
    startTime_ = secondsSinceMidnight();
}

void TIMERSLE::STOP()
{
    if (timerId_ == 0)
        return;
    killTimer(timerId_);
    timerId_ = 0;
    // Each run adds its whole seconds only: from 100.0 to 107.9 adds 7. The timerId_ test above
    // keeps a repeated STOP from adding the same run twice.
    accumulated_ += qint64(secondsSinceMidnight() - startTime_);
}

void TIMERSLE::RESET()
{
    // STOP comes first because it adds the current run to accumulated_; clearing before it would
    // leave those seconds behind. The timer stays stopped until the next START.
    STOP();
    startTime_ = 0;
    accumulated_ = 0;
    setVALUE(0);
}

void TIMERSLE::SLETIMER()
{
    const double now = secondsSinceMidnight();
    const qint64 seconds = accumulated_ + qint64(now - startTime_);
    // Style 0 shows the time of day and ignores the elapsed time. With 60 seconds accumulated and
    // 30 in the current run, style 1 shows 90, style 2 shows 1 (integer division) and style 3
    // shows 1.5. Any other style leaves the field alone.
    switch (style_) {
    case 0:
        setVALUE(service<Clock>().timeOfDay().toString(QStringLiteral("HH:mm:ss")));
        break;
    case 1:
        setVALUE(seconds);
        break;
    case 2:
        setVALUE(seconds / 60);
        break;
    case 3:
        setVALUE(ROUND((now + double(accumulated_) - startTime_) / 60.0, 2));
        break;
    default:
        break;
    }
}

bool TIMERSLE::DISPATCH(QEvent *e)
{
    // Only the clock's own timer ticks: the edit's caret blinks by a timer
    // of the same widget here.
    if (e->type() == QEvent::Timer && timerId_ != 0 &&
        static_cast<QTimerEvent *>(e)->timerId() == timerId_)
        SLETIMER();
    // Every event goes on to RIGHTSLE, the field's own tick included, so the caret's timer still
    // reaches the edit.
    return RIGHTSLE::DISPATCH(e);
}
