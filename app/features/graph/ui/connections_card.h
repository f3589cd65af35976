#pragma once
// The "Connections" card at the end of an item's page: a header with the number of possible
// connections while collapsed, and, opened, the item's connections panel: the links to the item,
// the items it links to and its structure, the suggested connections with their confirm and
// reject, each section with its own loading and error lines, or "No connections yet".

#include "app/features/graph/state/connection_rules.h"
#include "app/features/graph/state/suggestion_actions.h"
#include "toolkit/state/state.h"

#include <QVariantAnimation>
#include <QWidget>

#include <memory>

class QScrollArea;

namespace feedback {
class GlyphView;
}
namespace interaction {
class Pressable;
}
namespace theme {
class TextLabel;
}

namespace graph {

class ConnectionRowList;

class ConnectionsPanel final : public QWidget {
public:
    ConnectionsPanel(toolkit::state::Container &container, QString kind, QString id, QWidget *parent = nullptr);
    ~ConnectionsPanel() override;

    [[nodiscard]] ConnectionRowList *rows() const { return m_rows; }
    [[nodiscard]] QWidget *emptyState() const { return m_empty; }
    [[nodiscard]] const ConnectionsViewState &viewState() const { return m_state; }
    // "Remove link?", then the removal; a failure is logged and shown.
    QCoro::Task<> unlink(models::LinkedEntity link);
    // Told after each rebuild (the card fits its body to it).
    void setOnResized(std::function<void()> onResized) { m_onResized = std::move(onResized); }

private:
    void rebuild();
    void openConnection(const QString &kind, const QString &id, const std::optional<QString> &linkId);
    [[nodiscard]] SuggestionSteps stepsFor(const models::LinkedEntity &row);
    QCoro::Task<> feedbackMenu(FeedbackTarget target, bool confirmed, QRect anchor);
    QCoro::Task<> removeMenu(models::LinkedEntity link, QRect anchor);

    toolkit::state::Container &m_container;
    QString m_kind;
    QString m_id;
    ConnectionsViewState m_state;
    std::shared_ptr<SuggestionActionRunner> m_runner;
    ConnectionRowList *m_rows;
    QWidget *m_empty;
    std::function<void()> m_onResized;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch; // last
};

class ConnectionsCard final : public QWidget {
public:
    ConnectionsCard(toolkit::state::Container &container, QString kind, QString id, QWidget *parent = nullptr);
    ~ConnectionsCard() override;

    void setExpanded(bool expanded);
    [[nodiscard]] bool isExpanded() const { return m_expanded; }
    [[nodiscard]] interaction::Pressable *header() const { return m_header; }
    // "3 possible" while collapsed with suggestions; empty otherwise.
    [[nodiscard]] QString possibleText() const;
    [[nodiscard]] ConnectionsPanel *panel() const { return m_panel; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void syncHeader();
    [[nodiscard]] int bodyHeight() const;

    toolkit::state::Container &m_container;
    QString m_kind;
    QString m_id;
    bool m_expanded = false;
    qint64 m_possible = 0;
    interaction::Pressable *m_header;
    theme::TextLabel *m_possibleLabel;
    feedback::GlyphView *m_chevron;
    QScrollArea *m_scroll;
    ConnectionsPanel *m_panel = nullptr;
    QVariantAnimation m_open;
    toolkit::state::Watch m_watch; // last
};

} // namespace graph
