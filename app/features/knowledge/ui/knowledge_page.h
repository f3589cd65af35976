#pragma once
// "/settings/knowledge": what the assistant knows about the user, with the review of proposed
// changes and the clearing of everything.

#include "toolkit/async/lifetime.h"
#include "toolkit/state/watch.h"

#include <QWidget>

class QPushButton;
class QStackedWidget;

namespace structure {
class PageBodyFrame;
}

namespace knowledge {

class CountPill;
class KnowledgeListTab;
class KnowledgeReviewTab;

class KnowledgePage final : public QWidget {
public:
    explicit KnowledgePage(toolkit::state::Container &container, QWidget *parent = nullptr);
    ~KnowledgePage() override;

    [[nodiscard]] KnowledgeListTab *listTab() const { return m_listTab; }
    [[nodiscard]] KnowledgeReviewTab *reviewTab() const { return m_reviewTab; }
    [[nodiscard]] CountPill *reviewBadge() const { return m_badge; }
    void showTab(int index);
    // The dialog behind "Clear All Memory".
    void confirmClearAll();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    toolkit::state::Container &m_container;
    QPushButton *m_tabs[2] = {nullptr, nullptr};
    int m_currentTab = 0;
    CountPill *m_badge = nullptr;
    QStackedWidget *m_stack = nullptr;
    structure::PageBodyFrame *m_frame = nullptr;
    KnowledgeListTab *m_listTab = nullptr;
    KnowledgeReviewTab *m_reviewTab = nullptr;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch;
};

} // namespace knowledge
