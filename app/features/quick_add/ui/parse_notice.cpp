/*
 * Parser warnings and target days become lines of text, which are then shown as a column of small
 * muted labels. parseNoticeLines builds the list without touching a widget, and setLines compares
 * such a list with the one on show and rebuilds the labels when they differ.
 */
#include "app/features/quick_add/ui/parse_notice.h"

#include "app/components/dates/state/day_labels.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"

#include <QVBoxLayout>

namespace quick_add_ui {

QStringList parseNoticeLines(const QList<models::NaturalLanguageWarning> &warnings,
                             const QList<toolkit::time::LocalDateTime> &days, int currentYear)
{
    QStringList lines;
    // One day or none gets no line here; two days give "Adds 2 tasks: " and both labels joined by
    // a comma, ahead of the warnings.
    if (days.size() >= 2) {
        QStringList labels;
        for (const toolkit::time::LocalDateTime &day : days)
            labels << dates::formattedDateLabel(day.date, currentYear);
        lines << QStringLiteral("Adds ") + QString::number(days.size()) + QStringLiteral(" tasks: ")
                     + labels.join(QStringLiteral(", "));
    }
    for (const models::NaturalLanguageWarning warning : warnings)
        lines << models::naturalLanguageWarningMessage(warning);
    return lines;
}

ParseNotice::ParseNotice(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("parseNotice"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(20, 6, 20, 0);
    m_layout->setSpacing(2);
    setVisible(false);
}

void ParseNotice::setLines(QStringList lines)
{
    if (lines == m_lines)
        return;
    m_lines = std::move(lines);
    // takeAt hands over the layout item, but its label is still a child of this widget, so both
    // are deleted; otherwise old labels would stay on show.
    while (QLayoutItem *item = m_layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    theme::TextStyle style;
    style.size = 12;
    style.color = theme::appColorsOf(this).textMuted;
    for (const QString &line : m_lines) {
        auto *label = new theme::TextLabel(line, style, this);
        label->setWordWrap(true);
        m_layout->addWidget(label);
    }
    // A hidden widget is skipped by its parent's layout, so the 6 px top margin goes too.
    setVisible(!m_lines.isEmpty());
}

} // namespace quick_add_ui
