#include "app/features/settings/ui/settings_rows.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/switch_widget.h"
#include "app/components/theme/ui/text_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace settings {

namespace {

theme::TextStyle titleStyle(const QWidget *context, bool enabled)
{
    const theme::AppColors colors = theme::appColorsOf(context);
    return theme::TextStyle{14, 500, 0, 1.35, enabled ? colors.text : colors.textFaint};
}

theme::TextStyle mutedStyle(const QWidget *context)
{
    return theme::TextStyle{12, 400, 0, 1.35, theme::appColorsOf(context).textSecondary};
}

theme::TextLabel *wrapping(const QString &text, const theme::TextStyle &style, QWidget *parent)
{
    auto *label = new theme::TextLabel(text, style, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

theme::TextLabel *addRowTexts(QBoxLayout *into, const QString &title, const QString &subtitle, QWidget *row)
{
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    theme::TextLabel *top = wrapping(title, titleStyle(row, true), row);
    top->setObjectName(QStringLiteral("rowTitle"));
    column->addWidget(top);
    column->addWidget(wrapping(subtitle, mutedStyle(row), row));
    // Beside a control the texts take the width; over chips they take only their height.
    into->addLayout(column, into->direction() == QBoxLayout::LeftToRight ? 1 : 0);
    return top;
}

void setRowTitleEnabled(theme::TextLabel *title, bool enabled)
{
    title->setStyle(titleStyle(title, enabled));
}

SettingsSwitchRow::SettingsSwitchRow(const QString &name, const QString &title, const QString &subtitle,
                                     std::function<void(bool)> changed, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(name);
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(12, 8, 12, 8);
    line->setSpacing(12);
    (void)addRowTexts(line, title, subtitle, this);
    m_toggle = new theme::Switch(this);
    m_toggle->setAccessibleName(title);
    connect(m_toggle, &QAbstractButton::clicked, this, [changed = std::move(changed)](bool on) {
        interaction::haptics::selectionClick();
        changed(on);
    });
    line->addWidget(m_toggle, 0, Qt::AlignVCenter);
}

void SettingsSwitchRow::show(bool on)
{
    m_toggle->setChecked(on);
}

SettingsNote::SettingsNote(const QString &name, const QString &text, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(12, 8, 12, 8);
    line->setSpacing(8);
    auto *info = new QLabel(this);
    info->setPixmap(icons::namedPixmap(QStringLiteral("info_outlined"), 16, theme::appColorsOf(this).textSecondary));
    line->addWidget(info, 0, Qt::AlignTop);
    line->addWidget(wrapping(text, mutedStyle(this), this), 1);
}

} // namespace settings
