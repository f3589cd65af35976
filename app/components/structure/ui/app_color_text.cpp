/*
 * Ties a widget's colour to the palette through an event filter. Each followAppColor() overload
 * wraps its field lookup in a closure, and AppColorFollower runs that closure when it is set and
 * again on the widget's show, parent, palette and style events. The closures compare colours
 * first, because many of these events leave the palette as it was.
 */
#include "app/components/structure/ui/app_color_text.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"

#include <QAbstractButton>
#include <QEvent>
#include <QObject>

#include <functional>

namespace structure {

namespace {

class AppColorFollower final : public QObject {
public:
    // Given the palette in force; it sets what changed.
    using Apply = std::function<void(const theme::AppColors &)>;

    // The widget is the follower's parent, so the follower and its closure are deleted with it;
    // that is why raw widget pointers can be held here and captured in the closures.
    AppColorFollower(QWidget *widget, Apply apply) : QObject(widget), m_widget(widget)
    {
        widget->installEventFilter(this);
        setApply(std::move(apply));
    }

    void setApply(Apply apply)
    {
        m_apply = std::move(apply);
        m_apply(theme::appColorsOf(m_widget));
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget) {
            switch (event->type()) {
            case QEvent::Show:
            case QEvent::ParentChange:
            case QEvent::PaletteChange:
            case QEvent::StyleChange:
                m_apply(theme::appColorsOf(m_widget));
                break;
            default:
                break;
            }
        }
        // The event is only observed, so the widget still handles it itself.
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_widget;
    Apply m_apply;
};

void follow(QWidget *widget, AppColorFollower::Apply apply)
{
    if (auto *existing = widget->findChild<AppColorFollower *>(QString(), Qt::FindDirectChildrenOnly)) {
        existing->setApply(std::move(apply));
        return;
    }
    new AppColorFollower(widget, std::move(apply));
}

} // namespace

void followAppColor(theme::TextLabel *label, AppColorField field)
{
    if (!label)
        return;
    follow(label, [label, field](const theme::AppColors &colors) {
        const QColor color = colors.*field;
        if (label->style().color != color)
            label->setStyle(label->style().withColor(color));
    });
}

void followAppColor(QAbstractButton *button, char32_t glyph, int pixelSize, AppColorField field)
{
    if (!button)
        return;
    // `drawn` is the colour of the last icon made and lives as long as the closure. It starts
    // invalid, so the first run sets the icon whatever the colour is.
    follow(button, [button, glyph, pixelSize, field, drawn = QColor()](const theme::AppColors &colors) mutable {
        const QColor color = colors.*field;
        if (drawn.isValid() && drawn == color)
            return;
        drawn = color;
        button->setIcon(icons::icon(glyph, pixelSize, color));
    });
}

} // namespace structure
