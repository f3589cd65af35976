#pragma once
// The version history of a task or a note: a sheet that opens at 55 % of the window's height
// (dragged between 30 % and 85 %) with the timeline of its versions, newest first as the server
// lists them, and the preview of one version at 90 % (50 % to 95 %), compared block by block
// with the current content, from which it can be restored.

#include "app/components/overlay/ui/fraction_sheet_frame.h"
#include "app/core/services/version_diff.h"
#include "app/features/task_detail/state/version_history.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/watch.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QWidget>

class QListView;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace loading {
class LoadingSpinner;
}
namespace theme {
class TextLabel;
}

namespace task_detail {

using overlay::FractionSheetFrame;

// Opens the history over `context`'s window; true when a version was restored.
QCoro::Task<bool> showVersionHistory(QWidget *context, toolkit::state::Container &container, VersionEntityType kind,
                                     QString itemId);

// The painted rows of a version list, one page after another as the view scrolls to its end.
class VersionListModel final : public QAbstractListModel {
public:
    enum Role { VersionRole = Qt::UserRole + 1, AgeRole, FirstRole, LastRole };
    // `fetchPage` asks for the page from an offset; its answer comes to appendPage or pageFailed.
    void setVersions(repositories::VersionPage first, std::function<void(qsizetype offset)> fetchPage);
    void appendPage(const repositories::VersionPage &page);
    void pageFailed() { m_fetching = false; }
    [[nodiscard]] const QList<models::EntityVersion> &versions() const { return m_versions; }
    [[nodiscard]] bool hasMore() const { return m_hasMore; }
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    QList<models::EntityVersion> m_versions;
    bool m_hasMore = false;
    bool m_fetching = false;
    std::function<void(qsizetype offset)> m_fetchPage;
};

class VersionHistorySheet final : public QWidget {
public:
    // `onRestored` closes the history with true.
    VersionHistorySheet(toolkit::state::Container &container, VersionEntityType kind, QString itemId,
                        std::function<void()> onRestored, QWidget *parent = nullptr);

    enum class Shown { loading, failed, empty, list };
    [[nodiscard]] Shown shown() const { return m_shown; }
    [[nodiscard]] QListView *list() const { return m_list; }
    [[nodiscard]] VersionListModel *model() const { return m_model; }
    // Opens the preview of the row's version.
    void openVersion(int row);

private:
    void showValue(const toolkit::state::AsyncValue<repositories::VersionPage> &value);
    void loadPage(qsizetype offset);
    void showMessage(char32_t glyph, const QString &title, const QString &message, const QString &action);

    toolkit::state::Container &m_container;
    VersionEntityType m_kind;
    QString m_itemId;
    std::function<void()> m_onRestored;
    QVBoxLayout *m_body = nullptr;
    QWidget *m_current = nullptr;
    QListView *m_list = nullptr;
    VersionListModel *m_model = nullptr;
    Shown m_shown = Shown::loading;
    toolkit::async::Lifetime m_lifetime;
    // Renewed with each list model: a page asked for by one model is for no other.
    toolkit::async::Lifetime m_pagesLifetime;
    toolkit::state::Watch m_watch; // last
};

class VersionPreviewSheet final : public QWidget {
public:
    VersionPreviewSheet(toolkit::state::Container &container, VersionEntityType kind, QString itemId,
                        models::EntityVersion version, std::function<void()> onRestored,
                        std::function<void()> onBack, QWidget *parent = nullptr);
    ~VersionPreviewSheet() override;

    [[nodiscard]] const services::VersionPreviewState &state() const { return m_state; }
    [[nodiscard]] bool isRestoring() const { return m_restoring; }
    [[nodiscard]] QPushButton *restoreButton() const { return m_restore; }
    // (Re)loads the version and its comparison.
    void load();
    // Asks, then restores.
    void confirmAndRestore();
    // Restores at once (Retry after a failure).
    void restore();

private:
    QCoro::Task<> loadVersion();
    QCoro::Task<> runRestore();
    void showBody();
    void setRestoring(bool restoring);
    [[nodiscard]] QWidget *taskView(const models::TaskVersionDetail &version);
    [[nodiscard]] QWidget *noteView(const models::NoteVersionDetail &version);
    [[nodiscard]] QWidget *blocksView(bool compact);

    toolkit::state::Container &m_container;
    services::VersionPreviewState m_state;
    std::function<void()> m_onRestored;
    std::function<void()> m_onBack;
    QScrollArea *m_scroll = nullptr;
    QPushButton *m_restore = nullptr;
    loading::LoadingSpinner *m_spinner = nullptr;
    bool m_restoring = false;
    toolkit::async::Lifetime m_lifetime; // last
};

} // namespace task_detail
