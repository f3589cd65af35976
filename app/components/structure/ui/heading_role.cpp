/*
 * Gives marked widgets the heading role in two steps: markAsHeading sets a dynamic property, and a
 * factory installed on the first call reads it when Qt asks for the widget's interface.
 */
#include "app/components/structure/ui/heading_role.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QVariant>

namespace structure {

namespace {

constexpr const char *kHeadingProperty = "varnosetHeading";

class HeadingAccessible final : public QAccessibleWidget {
public:
    explicit HeadingAccessible(QWidget *widget) : QAccessibleWidget(widget, QAccessible::Heading) {}

    QString text(QAccessible::Text t) const override
    {
        // An accessible name set on the widget wins; without one a QLabel is announced by its own
        // text.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            if (const auto *label = qobject_cast<const QLabel *>(widget()))
                return label->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *headingFactory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    // An unmarked widget has no such property, which reads as false.
    if (widget && widget->property(kHeadingProperty).toBool())
        return new HeadingAccessible(widget);
    return nullptr;
}

} // namespace

void markAsHeading(QWidget *widget)
{
    static const bool installed = [] {
        QAccessible::installFactory(headingFactory);
        return true;
    }();
    (void)installed;
    if (widget)
        widget->setProperty(kHeadingProperty, true);
}

} // namespace structure
