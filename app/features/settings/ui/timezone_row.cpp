/*
 * Shows the device's time zone in a read-only row and keeps it current. The constructor builds an
 * empty label and hands it to a control row, then a watch on the time zone provider fills in the
 * text; shownZone() reads back what the label holds.
 */
#include "app/features/settings/ui/timezone_row.h"

#include "app/components/structure/ui/app_color_text.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/core/services/timezone_service.h"

#include <QVBoxLayout>

namespace settings {

TimezoneRow::TimezoneRow(toolkit::state::Container &container, QWidget *parent) : QWidget(parent), m_watch(container)
{
    setObjectName(QStringLiteral("timezoneRow"));
    m_zone = new theme::TextLabel(QString(), theme::TextStyle{14, 500, 0, 1.35, {}});
    m_zone->setObjectName(QStringLiteral("timezoneName"));
    m_zone->setWordWrap(false);
    structure::followAppColor(m_zone, &theme::AppColors::text);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new SettingsControlRow(QStringLiteral("timezoneControlRow"), QStringLiteral("Timezone"),
                                             QStringLiteral("Detected automatically from your device."), m_zone,
                                             this));
    // The callback uses m_zone, so the label is made first. replace() edits in place, hence the
    // copy of the const zone: "Asia/Ho_Chi_Minh" is shown as "Asia/Ho Chi Minh".
    m_watch.on(services::deviceTimezoneProvider, [this](const QString &zone) {
        m_zone->setText(QString(zone).replace(QLatin1Char('_'), QLatin1Char(' ')));
    });
}

// This is the display text with its blanks, not an identifier to look a time zone up by.
QString TimezoneRow::shownZone() const
{
    return m_zone->text();
}

} // namespace settings
