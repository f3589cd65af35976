#pragma once
// "/profile/sessions": the account's signed-in sessions as one painted list (a model and a
// delegate, not a widget per row), each with "Revoke", and "Sign out of all devices" under it.
// The list is fetched when the screen is first shown and on every reload; nothing is cached.

#include "app/models/user.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/state.h"

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>
#include <QWidget>

#include <functional>

class QPushButton;
class QStackedWidget;

namespace auth {

// One row per session, in the server's order.
class SessionListModel final : public QAbstractListModel {
public:
    enum Role { LabelRole = Qt::UserRole + 1, IpRole, LastUsedRole, ExpiresRole, CurrentRole };

    using QAbstractListModel::QAbstractListModel;

    void setSessions(QList<models::SessionSummary> sessions, toolkit::time::Timestamp now);
    [[nodiscard]] const QList<models::SessionSummary> &sessions() const { return m_sessions; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    struct Row {
        QString label;
        QString ip;
        QString lastUsed;
        QString expires;
    };
    QList<models::SessionSummary> m_sessions;
    QList<Row> m_rows;
};

// Paints a session card; a press on its "Revoke" calls back with the row.
class SessionRowDelegate final : public QStyledItemDelegate {
public:
    static constexpr int kRowHeight = 96;
    static constexpr int kGap = 8;

    explicit SessionRowDelegate(std::function<void(int)> onRevoke, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    // Where a row's "Revoke" sits within the row's rectangle.
    [[nodiscard]] static QRect revokeRect(const QRect &row);

private:
    std::function<void(int)> m_onRevoke;
};

class SessionsScreen final : public QWidget {
public:
    // "loading", "error", "empty" or "list".
    enum class Shown { loading, error, empty, list };

    explicit SessionsScreen(toolkit::state::Container &container, QWidget *parent = nullptr);
    ~SessionsScreen() override;

    void reload();
    // The revoke flow of row `row`, as its button runs it.
    void revoke(int row);
    void signOutEverywhere();

    [[nodiscard]] Shown shown() const { return m_shown; }
    [[nodiscard]] SessionListModel *model() const { return m_model; }
    [[nodiscard]] QListView *list() const { return m_list; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showState(Shown shown);
    void showFailure(const std::exception_ptr &error);

    toolkit::state::Container &m_container;
    QStackedWidget *m_stack;
    QWidget *m_loading;
    QWidget *m_errorPage;
    QWidget *m_errorContent = nullptr;
    QWidget *m_emptyPage;
    QWidget *m_listPage;
    QListView *m_list;
    SessionListModel *m_model;
    QPushButton *m_signOutAll;
    Shown m_shown = Shown::loading;
    bool m_started = false;
    toolkit::async::Lifetime m_request;
    toolkit::async::Lifetime m_lifetime;
};

} // namespace auth
