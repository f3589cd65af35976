/*
 * Builds a pressable row of leading slot, label, count and switch, and mirrors its inputs into
 * them through apply(). A tap asks for the opposite flag through onChange but does not move the
 * switch itself; that happens once the owner calls setInputs() with the new value.
 */
#include "app/components/menus/ui/show_completed_row.h"

#include "app/components/interaction/state/haptics.h"
#include "app/components/structure/ui/app_color_text.h"
#include "app/components/theme/ui/switch_widget.h"
#include "app/components/theme/ui/text_label.h"

#include <QHBoxLayout>

namespace menus {

ShowCompletedRow::ShowCompletedRow(Inputs inputs, QWidget *parent) : Pressable(nullptr, parent), m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("showCompletedRow"));
    setLabel(QStringLiteral("Show completed"));
    setCornerRadius(8);
    setMinimumTarget(36);
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(0);
    m_leadingSlot = new QWidget;
    auto *leading = new QHBoxLayout(m_leadingSlot);
    leading->setContentsMargins(0, 0, 8, 0);
    row->addWidget(m_leadingSlot);
    auto *label = new theme::TextLabel(QStringLiteral("Show completed"), theme::TextStyle{14, 500, 0, 1.43, {}});
    label->setWordWrap(false);
    structure::followAppColor(label, &theme::AppColors::text);
    row->addWidget(label, 1);
    m_count = new theme::TextLabel(QString(), theme::TextStyle{12, 400, 0, 1.33, {}});
    m_count->setObjectName(QStringLiteral("showCompletedCount"));
    m_count->setWordWrap(false);
    // The label takes the spare width, so in a menu sized to its rows it ends where the count starts.
    m_count->setContentsMargins(8, 0, 4, 0);
    structure::followAppColor(m_count, &theme::AppColors::textMuted);
    row->addWidget(m_count);
    m_switch = new theme::Switch;
    // Only shows the flag: a click on it is the row's.
    m_switch->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_switch->setFocusPolicy(Qt::NoFocus);
    m_switch->setCheckable(true);
    row->addWidget(m_switch);
    setChild(content);
    setOnTap([this] {
        interaction::haptics::selectionClick();
        if (m_inputs.onChange) {
            // The callback may call setInputs(), which replaces m_inputs; running a copy keeps the
            // function alive until it returns.
            auto onChange = m_inputs.onChange;
            onChange(!m_inputs.current);
        }
    });
    apply();
}

void ShowCompletedRow::setInputs(Inputs inputs)
{
    // The row owns the leading view, so a replaced one is deleted here, and passing null removes
    // it. Passing the same pointer again keeps it, which lets the owner change just the flag or
    // the count.
    if (inputs.leading != m_inputs.leading)
        delete m_inputs.leading;
    m_inputs = std::move(inputs);
    apply();
}

void ShowCompletedRow::apply()
{
    if (m_inputs.leading && m_inputs.leading->parentWidget() != m_leadingSlot) {
        m_leadingSlot->layout()->addWidget(m_inputs.leading);
        m_inputs.leading->show();
    }
    // Hiding the whole slot also drops its 8 px trailing margin, so the label starts at the row's
    // padding.
    m_leadingSlot->setVisible(m_inputs.leading != nullptr);
    // No count and a count of 0 or below look the same: empty text, hidden label.
    const bool counted = m_inputs.count && *m_inputs.count > 0;
    m_count->setText(counted ? QString::number(*m_inputs.count) : QString());
    m_count->setVisible(counted);
    m_switch->setChecked(m_inputs.current);
    setSelected(m_inputs.current);
}

} // namespace menus
