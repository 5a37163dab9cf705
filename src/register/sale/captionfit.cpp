/*
 * Makes captions fit their controls by comparing the measured text with the room inside the
 * control. fitCaptions walks a window once and sends each label, button and edit through
 * fitCaption, which may first break a button's caption in two and then leaves the rest to
 * shrinkToFit. keepCaptionFitted serves buttons whose text changes later: an event filter repeats
 * the shrinking before the button paints, without touching the text. Control sizes are read as
 * they stand, so the layout has to be done first.
 */
#include "register/sale/captionfit.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace
{

// Room for the text inside a control of the given kind.
QSizeF textRoom(const QWidget *widget)
{
    // The amounts taken off stand for the frame and padding of each kind; a label loses only 2
    // pixels of width and no height.
    const QSizeF size = widget->size();
    if (qobject_cast<const QPushButton *>(widget))
        return {size.width() - 10, size.height() - 6};
    if (qobject_cast<const QLineEdit *>(widget))
        return {size.width() - 10, size.height() - 4};
    return {size.width() - 2, size.height()};
}

// The caption as it is drawn: without its mnemonic marker.
QString shown(QString text)
{
    // A doubled ampersand is a literal one, so it is parked under a control character while the
    // single markers are removed: "Save && &Close" becomes "Save & Close".
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

QSizeF textSize(const QFont &font, const QString &text, bool wraps)
{
    const QFontMetricsF metrics(font);
    if (!wraps)
        return {metrics.horizontalAdvance(text), metrics.height()};
    // The huge rectangle never forces a break of its own, so only the line breaks already in the
    // text add height.
    const QRectF box = metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft, text);
    return box.size();
}

bool fits(const QSizeF &size, const QSizeF &room)
{
    return size.width() <= room.width() && size.height() <= room.height();
}

// The text broken at the blank nearest its middle.
QString onTwoLines(const QString &text)
{
    // In "Cash Pay Out" the middle is 6 and the blanks at 4 and 8 are equally near; the strict
    // comparison keeps the first, giving "Cash" above "Pay Out".
    const qsizetype middle = text.size() / 2;
    qsizetype best = -1;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == QLatin1Char(' ') && (best < 0 || qAbs(i - middle) < qAbs(best - middle)))
            best = i;
    if (best < 0)
        return text;
    QString broken = text;
    broken[best] = QLatin1Char('\n');
    return broken;
}

void shrinkToFit(QWidget *control, const QString &text);

// Refits its button whenever the caption it is about to draw is new. The
// font it starts from is the button's own, as the window last set it.
class CaptionKeeper : public QObject
{
  public:
    explicit CaptionKeeper(QPushButton *button) : QObject(button), font_(button->font()) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *button = static_cast<QPushButton *>(watched);
        // setFont sends a FontChange while the filter is still at work. Without applying_ the
        // shrunken font would be taken for the window's own, and the caption could never grow
        // again.
        if (event->type() == QEvent::FontChange && !applying_) {
            font_ = button->font();
            fitted_.clear();
        } else if ((event->type() == QEvent::Paint || event->type() == QEvent::Resize) &&
                   (button->text() != fitted_ || button->size() != size_)) {
            fitted_ = button->text();
            size_ = button->size();
            applying_ = true;
            // Starting from the full font lets a short caption regain its size after a long one.
            button->setFont(font_);
            shrinkToFit(button, fitted_);
            applying_ = false;
        }
        // False passes the event on, so the button still paints and resizes itself.
        return false;
    }

  private:
    QFont font_;
    QString fitted_;
    QSize size_;
    bool applying_ = false;
};

} // namespace

void keepCaptionFitted(QPushButton *button)
{
    // The button is the keeper's parent and deletes it.
    button->installEventFilter(new CaptionKeeper(button));
}

void fitCaption(QWidget *control, const QString &text)
{
    if (text.isEmpty())
        return;
    const QSizeF room = textRoom(control);
    auto *button = qobject_cast<QPushButton *>(control);
    const QFont font = control->font();
    // A caption that already has a line break is not broken again, which also ends the recursion
    // below after one step.
    if (button && !text.contains(QLatin1Char('\n')) &&
        !fits(textSize(font, shown(text), false), room)) {
        const QString twoLines = onTwoLines(text);
        if (twoLines != text) {
            button->setText(twoLines);
            fitCaption(control, twoLines);
            return;
        }
    }
    shrinkToFit(control, text);
}

namespace
{

// Makes the control's font smaller, half a point at a time, until the text
// fits its room.
void shrinkToFit(QWidget *control, const QString &text)
{
    if (text.isEmpty())
        return;
    const QSizeF room = textRoom(control);
    auto *button = qobject_cast<QPushButton *>(control);
    auto *label = qobject_cast<QLabel *>(control);
    const bool wrappingLabel = label && label->wordWrap();
    QFont font = control->font();
    const bool multiLine = text.contains(QLatin1Char('\n'));
    const QString drawn = button ? shown(text) : text;
    // A font set in pixels reports a point size of -1 and so keeps its size, as does one already
    // at 6 points or less.
    while (font.pointSizeF() > 6) {
        QSizeF size;
        if (wrappingLabel) {
            const QFontMetricsF metrics(font);
            // A wrapping label is measured at its real width, so extra text shows up mainly as
            // height.
            size = metrics.boundingRect(QRectF(0, 0, room.width(), 1e6), Qt::TextWordWrap, text)
                       .size();
        } else {
            size = textSize(font, drawn, multiLine);
        }
        if (fits(size, room))
            break;
        font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    control->setFont(font);
}

} // namespace

void fitCaptions(QWidget *window)
{
    for (QLabel *label : window->findChildren<QLabel *>())
        fitCaption(label, label->text());
    for (QPushButton *button : window->findChildren<QPushButton *>())
        fitCaption(button, button->text());
    for (QLineEdit *edit : window->findChildren<QLineEdit *>())
        fitCaption(edit, edit->text());
}
