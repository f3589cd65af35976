/*
 * Builds the group once, in the constructor: a column holding the title label and one ShortcutRow
 * per entry, with each widget owned by the group as its Qt parent.
 */
#include "app/components/structure/ui/shortcut_group.h"

#include "app/components/structure/ui/app_color_text.h"
#include "app/components/theme/ui/text_label.h"

#include <QVBoxLayout>

namespace structure {

ShortcutGroup::ShortcutGroup(const QString &title, const QList<ShortcutEntry> &entries, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_title = new theme::TextLabel(title.toUpper(), theme::TextStyle{11, 700, 1.2, 1.45, {}}, this);
    // The label shows capitals, so assistive tools get the title in the case it was passed.
    m_title->setAccessibleName(title);
    followAppColor(m_title, &theme::AppColors::textMuted);
    layout->addWidget(m_title, 0, Qt::AlignLeading);
    layout->addSpacing(8);
    for (const ShortcutEntry &entry : entries) {
        auto *row = new ShortcutRow(entry, this);
        m_rows.append(row);
        layout->addWidget(row);
    }
}

} // namespace structure
