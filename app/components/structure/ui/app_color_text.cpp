#include "app/components/structure/ui/app_color_text.h"

#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"

#include <QEvent>
#include <QObject>

namespace structure {

namespace {

class AppColorFollower final : public QObject {
public:
    AppColorFollower(theme::TextLabel *label, AppColorField field) : QObject(label), m_label(label), m_field(field)
    {
        label->installEventFilter(this);
        apply();
    }

    void setField(AppColorField field)
    {
        m_field = field;
        apply();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_label) {
            switch (event->type()) {
            case QEvent::Show:
            case QEvent::ParentChange:
            case QEvent::PaletteChange:
            case QEvent::StyleChange:
                apply();
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void apply()
    {
        const QColor color = theme::appColorsOf(m_label).*m_field;
        if (m_label->style().color != color)
            m_label->setStyle(m_label->style().withColor(color));
    }

    theme::TextLabel *m_label;
    AppColorField m_field;
};

} // namespace

void followAppColor(theme::TextLabel *label, AppColorField field)
{
    if (!label)
        return;
    if (auto *existing = label->findChild<AppColorFollower *>(QString(), Qt::FindDirectChildrenOnly)) {
        existing->setField(field);
        return;
    }
    new AppColorFollower(label, field);
}

} // namespace structure
