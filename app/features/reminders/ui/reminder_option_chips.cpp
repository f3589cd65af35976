/*
 * Lays out a title, a description and one chip per option, and reports taps to the owner without
 * changing the selection itself. The option list and the chip list are filled in the same order,
 * and the later lookups match them by index, so they must stay the same length.
 */
#include "app/features/reminders/ui/reminder_option_chips.h"

#include "app/components/controls/ui/choice_chip.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/settings/ui/settings_rows.h"
#include "app/components/structure/ui/flow_layout.h"

#include <QVBoxLayout>

namespace reminders {

ReminderOptionChips::ReminderOptionChips(const QString &name, const QString &title, const QString &description,
                                         Options options, std::function<void(qint64)> toggle, QWidget *parent)
    : QWidget(parent), m_options(std::move(options)), m_toggle(std::move(toggle))
{
    setObjectName(name);
    setMinimumHeight(settings::kSettingsRowMinHeight);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 10);
    column->setSpacing(8);
    m_titleLabel = settings::addRowTexts(column, title, description, this);
    auto *chips = new QWidget(this);
    auto *flow = new structure::FlowLayout(chips, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const auto &[value, label] : m_options) {
        // Each closure holds its own copy of the option's value, which is what the tap reports.
        auto *chip = new controls::ChoiceChip(label, false, [this, value = value] {
            // Tested ahead of the haptic, so a disabled row gives no feedback either.
            if (!m_enabled)
                return;
            interaction::haptics::selectionClick();
            if (m_toggle)
                m_toggle(value);
        }, chips);
        chip->setOptionMetrics(true);
        chip->setObjectName(QStringLiteral("option_") + QString::number(value));
        chip->setLabel(title + QStringLiteral(", ") + label);
        flow->addWidget(chip);
        m_chips.append(chip);
    }
    column->addWidget(chips);
}

// Asks the test once per chip and does not store it, so callers may capture locals by reference.
void ReminderOptionChips::show(const std::function<bool(qint64)> &selected, bool enabled)
{
    m_enabled = enabled;
    settings::setRowTitleEnabled(m_titleLabel, enabled);
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        m_chips[i]->setChipSelected(selected(m_options[i].first));
        m_chips[i]->setEnabled(enabled);
    }
}

// Searches by value, not position; a value that was never offered gives null.
controls::ChoiceChip *ReminderOptionChips::chip(qint64 value) const
{
    for (qsizetype i = 0; i < m_options.size(); ++i)
        if (m_options[i].first == value)
            return m_chips[i];
    return nullptr;
}

} // namespace reminders
