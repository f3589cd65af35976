#pragma once
// The header of the task views: the large title with its subtitle and an optional view under
// them; at the end the progress badge (when a total of at least 1 is given) or a trailing view,
// and the header actions. The extras stand beside each other when the width holds the title,
// 12 px and 368 px, else one above the other; below 380 px (outside compact windows) they move
// under the title. In a wide window with the sidebar collapsed, outside the shell's area, the
// title moves 30 px clear of the expand button (200 ms). A 1 px divider closes it, 16 px below.

#include "toolkit/state/watch.h"

#include <QWidget>

#include <optional>

class QBoxLayout;
class QGridLayout;
class QVariantAnimation;

namespace motion {
class ProgressPill;
}
namespace theme {
class TextLabel;
}

namespace task_lists {

class ListPageHeader final : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        QString title;
        std::optional<QString> subtitle;
        QWidget *belowTitle = nullptr; // taken over
        QWidget *trailing = nullptr;   // taken over
        QWidget *actions = nullptr;    // taken over
    };

    ListPageHeader(toolkit::state::Container &container, Inputs inputs, QWidget *parent = nullptr);
    ~ListPageHeader() override;

    void setSubtitle(const std::optional<QString> &subtitle);
    // None, or a total below 1: no badge (the trailing view shows instead).
    void setProgress(std::optional<int> done, std::optional<int> total);

    [[nodiscard]] theme::TextLabel *titleLabel() const { return m_title; }
    [[nodiscard]] theme::TextLabel *subtitleLabel() const { return m_subtitle; }
    [[nodiscard]] motion::ProgressPill *badge() const { return m_badge; }
    [[nodiscard]] bool isBadgeShown() const;
    [[nodiscard]] bool isStacked() const { return m_stacked; }
    [[nodiscard]] bool extrasSideBySide() const { return m_sideBySide; }
    [[nodiscard]] int leadingInset() const { return m_leading; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void arrange();
    void syncInset(bool animate);

    Inputs m_inputs;
    QGridLayout *m_grid;
    QWidget *m_titleBlock;
    theme::TextLabel *m_title;
    theme::TextLabel *m_subtitle;
    QWidget *m_extras;
    QBoxLayout *m_extrasLayout;
    motion::ProgressPill *m_badge;
    QVariantAnimation *m_slide;
    int m_leading = 20;
    bool m_stacked = false;
    bool m_sideBySide = true;
    bool m_sidebarCollapsed = false;
    toolkit::state::Watch m_watch; // last
};

} // namespace task_lists
