#include "controls/myopendialog.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QShowEvent>

#include "common/modal.h"
#include "platform/paths.h"

namespace
{

// Division rounding down, also for negative numbers.
int halfDown(int n)
{
    return n >= 0 ? n / 2 : -((-n + 1) / 2);
}

// Each letter of a mask becomes a set of its two cases.
QString caseFreeMask(const QString &mask)
{
    QString out;
    for (const QChar c : mask) {
        if (c.isLetter() && c.toLower() != c.toUpper())
            out += u'[' + QString(c.toLower()) + QString(c.toUpper()) + u']';
        else
            out += c;
    }
    return out;
}

// The masks of a mask text, separated by blanks or ";".
QStringList maskList(const QString &masks)
{
    return masks.split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts);
}

QString caseFreeMasks(const QStringList &masks)
{
    QStringList sets;
    for (const QString &m : masks)
        sets << caseFreeMask(m);
    return sets.join(u' ');
}

// The folder to show for a stored folder name: the existing folder found
// whatever the case of its name, as the platform's dialog finds it
// ("e_commerce" is the E_COMMERCE folder start-up made).
QString existingFolder(const QString &folder)
{
    const QString found = platform::findFolder(folder);
    return found.isEmpty() ? platform::localPath(folder) : found;
}

} // namespace

QPoint centredInWorkArea(const QRect &workArea, const QSize &size)
{
    return {workArea.left() + halfDown(workArea.width() - size.width()),
            workArea.top() + halfDown(workArea.height() - size.height())};
}

QString caseFreeNameFilter(const QString &masks)
{
    const QStringList parts = maskList(masks);
    // The details (the case-free sets) are hidden; the user sees the masks.
    return parts.join(u' ') + QStringLiteral(" (") + caseFreeMasks(parts) + u')';
}

QStringList caseFreeNameFilters(const QString &kinds)
{
    QStringList filters;
    for (const QString &kind : kinds.split(QStringLiteral(";;"), Qt::SkipEmptyParts)) {
        const qsizetype open = kind.lastIndexOf(u'(');
        if (open < 0 || !kind.endsWith(u')')) {
            filters << caseFreeNameFilter(kind);
            continue;
        }
        const QString masks = kind.mid(open + 1, kind.size() - open - 2);
        filters << kind.left(open).trimmed() + QStringLiteral(" (") +
                       caseFreeMasks(maskList(masks)) + u')';
    }
    return filters;
}

MYOPENDIALOG::MYOPENDIALOG(QWidget *owner, const QString &fileName) : QFileDialog(owner)
{
    setOption(QFileDialog::DontUseNativeDialog, true);
    setOption(QFileDialog::HideNameFilterDetails, true);
    setOption(QFileDialog::ReadOnly, true);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    if (fileName.contains(u'*') || fileName.contains(u'?')) {
        // A mask that begins with a folder (the data folder + "*.CSV") opens in that
        // folder and filters by its name part, as the platform's dialog does: a
        // filter holding the folder would match no file name.
        const QString local = platform::localPath(fileName);
        const qsizetype cut = local.lastIndexOf(u'/');
        if (cut >= 0 && !local.left(cut).contains(u'*') && !local.left(cut).contains(u'?')) {
            setDirectory(cut == 0 ? QStringLiteral("/") : existingFolder(local.left(cut)));
            setNameFilter(caseFreeNameFilter(local.mid(cut + 1)));
        } else {
            setNameFilter(caseFreeNameFilter(fileName));
        }
    } else if (!fileName.isEmpty())
        selectFile(platform::localPath(fileName));
}

void MYOPENDIALOG::InitialDirectory(const QString &folder)
{
    setDirectory(existingFolder(folder));
}

bool MYOPENDIALOG::Show()
{
    chosen_.clear();
    if (runModal(this) == QDialog::Accepted) {
        const QStringList files = selectedFiles();
        if (!files.isEmpty())
            chosen_ = files.first();
    }
    return !chosen_.isEmpty();
}

void MYOPENDIALOG::showEvent(QShowEvent *event)
{
    QFileDialog::showEvent(event);
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    move(centredInWorkArea(screen->availableGeometry(), frameGeometry().size()));
    raise();
}

QString openWithMyOpenDialog(QWidget *owner, const QString &folder, const QString &filter,
                             const QString &caption, bool hideReadOnly)
{
    MYOPENDIALOG dialog(owner, filter);
    if (!folder.isEmpty())
        dialog.InitialDirectory(folder);
    if (!caption.isEmpty())
        dialog.Caption(caption);
    dialog.HideReadOnly(hideReadOnly);
    return dialog.Show() ? dialog.FileName() : QString();
}
