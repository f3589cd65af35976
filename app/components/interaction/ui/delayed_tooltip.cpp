/*
 * Replaces a widget's built-in tooltip with one shown after a chosen delay. An event filter, owned
 * by the widget as a child object, starts a timer on Enter and cancels it on leaving, pressing,
 * hiding or window deactivation. The public functions find that filter again by its object name,
 * so no separate registry is kept.
 */
#include "app/components/interaction/ui/delayed_tooltip.h"

#include "toolkit/time/clock.h"

#include <QCursor>
#include <QEvent>
#include <QPointer>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

namespace interaction {
namespace {

constexpr const char *kFilterName = "varnoset_delayed_tooltip";

class DelayedToolTip final : public QObject {
public:
    DelayedToolTip(QWidget *widget, QString text, std::chrono::milliseconds delay)
        : QObject(widget), m_widget(widget), m_text(std::move(text)), m_delay(delay)
    {
        setObjectName(QLatin1String(kFilterName));
        widget->installEventFilter(this);
    }

    void set(QString text, std::chrono::milliseconds delay)
    {
        m_text = std::move(text);
        m_delay = delay;
    }
    [[nodiscard]] const QString &text() const { return m_text; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_widget)
            return false;
        switch (event->type()) {
        case QEvent::ToolTip:
            // Swallows the event so that Qt's own tooltip handling doesn't run as well.
            return true; // ours comes from the timer
        case QEvent::Enter:
            m_timer.start(m_delay, [this] { show(); });
            break;
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::Hide:
        case QEvent::WindowDeactivate:
            m_timer.cancel();
            // Hides the tooltip only if this filter showed one, as QToolTip is shared by the whole
            // application.
            if (m_shown) {
                QToolTip::hideText();
                m_shown = false;
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void show()
    {
        // Checked again when the timer fires, since the widget's state may have changed during the
        // delay.
        if (!m_widget || !m_widget->isVisible() || m_text.isEmpty())
            return;
        // Text that Qt would take for rich text (a name with "<b>" in it) is shown as written.
        const QString shown = Qt::mightBeRichText(m_text) ? Qt::convertFromPlainText(m_text, Qt::WhiteSpaceNormal)
                                                          : m_text;
        QToolTip::showText(QCursor::pos(), shown, m_widget);
        m_shown = true;
    }

    QPointer<QWidget> m_widget;
    QString m_text;
    std::chrono::milliseconds m_delay;
    toolkit::time::Timer m_timer;
    bool m_shown = false;
};

DelayedToolTip *filterOf(const QWidget *widget)
{
    // DelayedToolTip declares no Q_OBJECT, so findChild tells it apart by name alone; no other
    // direct child may use this name.
    return widget->findChild<DelayedToolTip *>(QLatin1String(kFilterName), Qt::FindDirectChildrenOnly);
}

} // namespace

void setDelayedToolTip(QWidget *widget, const QString &text, std::chrono::milliseconds delay)
{
    if (!widget)
        return;
    widget->setToolTip(QString());
    DelayedToolTip *filter = filterOf(widget);
    if (text.isEmpty()) {
        delete filter;
        return;
    }
    // An existing filter is updated in place: the text is read when the tooltip is shown, the
    // delay at the next Enter.
    if (filter)
        filter->set(text, delay);
    else
        new DelayedToolTip(widget, text, delay);
}

QString delayedToolTipOf(const QWidget *widget)
{
    const DelayedToolTip *filter = widget ? filterOf(widget) : nullptr;
    return filter ? filter->text() : QString();
}

} // namespace interaction
