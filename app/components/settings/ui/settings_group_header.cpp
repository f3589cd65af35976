#include "app/components/settings/ui/settings_group_header.h"

#include "app/components/structure/ui/app_color_text.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace settings {

SettingsGroupHeader::SettingsGroupHeader(const QString &name, const QString &heading, const QString &subtitle,
                                         QWidget *trailing, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(name);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 20, 4, 8);
    column->setSpacing(2);
    auto *line = new QHBoxLayout;
    line->setSpacing(8);
    m_heading = new theme::TextLabel(heading, theme::TextStyle{11, 700, 0.8, 1.3, {}}, this);
    m_heading->setObjectName(QStringLiteral("groupHeading"));
    structure::followAppColor(m_heading, &theme::AppColors::textSubtle);
    line->addWidget(m_heading, 1, Qt::AlignVCenter);
    if (trailing) {
        trailing->setParent(this);
        line->addWidget(trailing, 0, Qt::AlignVCenter);
    }
    column->addLayout(line);
    if (!subtitle.isEmpty()) {
        auto *below = new theme::TextLabel(subtitle, theme::TextStyle{12, 400, 0, 1.35, {}}, this);
        below->setObjectName(QStringLiteral("groupSubtitle"));
        below->setWordWrap(true);
        structure::followAppColor(below, &theme::AppColors::textMuted);
        column->addWidget(below);
    }
    setAccessibleName(heading);
}

QString SettingsGroupHeader::heading() const
{
    return m_heading->text();
}

} // namespace settings
