/*
 * Keeps a line edit's focus-selection mode in a dynamic property and hangs one event-filter child
 * on the edit. The filter reads the property at each gain of focus, so changing the mode needs no
 * new filter. The selection is queued through the event loop with the edit as context, so it is
 * dropped if the edit dies first.
 */
#include "controls/focusselect.h"

#include <QEvent>
#include <QLineEdit>
#include <QTimer>

namespace controls
{

namespace
{

const char *const ModeProperty = "focusSelect";

int lengthWithoutTrailingBlanks(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == u' ')
        --n;
    return int(n);
}

class FocusSelection : public QObject
{
  public:
    explicit FocusSelection(QLineEdit *edit) : QObject(edit), edit_(edit)
    {
        setObjectName(QStringLiteral("focusSelection"));
        edit->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A read-only edit keeps Qt's own focus behaviour.
        if (watched == edit_ && event->type() == QEvent::FocusIn && !edit_->isReadOnly())
            selectOnFocus(edit_, focusSelectionOf(edit_));
        return false;
    }

  private:
    QLineEdit *edit_;
};

} // namespace

void setFocusSelection(QLineEdit *edit, int mode)
{
    if (!edit)
        return;
    // An invalid QVariant removes the dynamic property, so focusSelectionOf then gives -1.
    edit->setProperty(ModeProperty, mode >= 0 ? QVariant(mode) : QVariant());
    // The object name is what singles out the filter: without Q_OBJECT the type alone would match
    // other QObject children.
    auto *filter = edit->findChild<FocusSelection *>(QStringLiteral("focusSelection"),
                                                     Qt::FindDirectChildrenOnly);
    if (mode >= 0 && !filter)
        new FocusSelection(edit);
    else if (mode < 0)
        delete filter;
}

int focusSelectionOf(const QLineEdit *edit)
{
    const QVariant mode = edit ? edit->property(ModeProperty) : QVariant();
    return mode.isValid() ? mode.toInt() : -1;
}

void selectOnFocus(QLineEdit *edit, int mode)
{
    QTimer::singleShot(0, edit, [edit, mode] {
        switch (mode) {
        case 0:
            edit->selectAll();
            break;
        case 1:
            // "ab" followed by three blanks selects two characters.
            edit->setSelection(0, lengthWithoutTrailingBlanks(edit->text()));
            break;
        case 2:
            edit->setCursorPosition(0);
            break;
        case 3:
            edit->setCursorPosition(lengthWithoutTrailingBlanks(edit->text()));
            break;
        default:
            break;
        }
    });
}

} // namespace controls
