#pragma once
// A titled group of shortcuts: the title in capitals, 8 px, then one row per entry in order.

#include "app/components/structure/ui/shortcut_row.h"

#include <QWidget>

namespace theme {
class TextLabel;
}

namespace structure {

class ShortcutGroup final : public QWidget {
public:
    ShortcutGroup(const QString &title, const QList<ShortcutEntry> &entries, QWidget *parent = nullptr);

    [[nodiscard]] theme::TextLabel *titleLabel() const { return m_title; }
    [[nodiscard]] QList<ShortcutRow *> rows() const { return m_rows; }

private:
    theme::TextLabel *m_title;
    QList<ShortcutRow *> m_rows;
};

} // namespace structure
