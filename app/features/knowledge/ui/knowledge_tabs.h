#pragma once
// The knowledge page's two tabs: what is known (the summary card, search, category chips and the
// entries) and the review of proposed changes.

#include "app/features/knowledge/state/knowledge_state.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/watch.h"

#include <QWidget>

#include <optional>

class QStackedWidget;

namespace overlay {
class AppSearchField;
}
namespace structure {
class FlowLayout;
}

namespace knowledge {

class KnowledgeCardList;
class ProfileSummaryCard;

class KnowledgeListTab final : public QWidget {
public:
    explicit KnowledgeListTab(toolkit::state::Container &container, QWidget *parent = nullptr);
    ~KnowledgeListTab() override;

    [[nodiscard]] KnowledgeCardList *list() const { return m_list; }
    [[nodiscard]] ProfileSummaryCard *summaryCard() const { return m_summary; }
    [[nodiscard]] overlay::AppSearchField *searchField() const { return m_search; }
    // "loading", "error", "empty" or "list".
    [[nodiscard]] QString shown() const { return m_shown; }
    void setQuery(const QString &query);

protected:
    // The empty view enters when the tab comes into view, not while it is hidden.
    void showEvent(QShowEvent *event) override;

private:
    void showSummary();
    void showEntries();
    void rebuildChips();
    void togglePin(const KnowledgeEntity &entity);
    void confirmDelete(const KnowledgeEntity &entity);

    toolkit::state::Container &m_container;
    QString m_query;
    std::optional<models::KnowledgeCategory> m_category;
    QString m_shown;
    QStackedWidget *m_summaryStack = nullptr;
    ProfileSummaryCard *m_summary = nullptr;
    overlay::AppSearchField *m_search = nullptr;
    structure::FlowLayout *m_chips = nullptr;
    QStackedWidget *m_entries = nullptr;
    QWidget *m_errorPage = nullptr;
    QWidget *m_empty = nullptr;
    KnowledgeCardList *m_list = nullptr;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch;
};

class KnowledgeReviewTab final : public QWidget {
public:
    explicit KnowledgeReviewTab(toolkit::state::Container &container, QWidget *parent = nullptr);
    ~KnowledgeReviewTab() override;

    [[nodiscard]] KnowledgeCardList *list() const { return m_list; }
    [[nodiscard]] QString shown() const { return m_shown; }

protected:
    // The caught-up view enters when the tab comes into view, not while it is hidden.
    void showEvent(QShowEvent *event) override;

private:
    void showPatches();
    void review(const KnowledgePatch &patch, ReviewAction action);

    toolkit::state::Container &m_container;
    QString m_shown;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_errorPage = nullptr;
    QWidget *m_caughtUp = nullptr;
    KnowledgeCardList *m_list = nullptr;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch;
};

} // namespace knowledge
