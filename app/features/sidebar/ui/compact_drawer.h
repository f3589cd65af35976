#pragma once
// The narrow window's navigation drawer: it slides in from the left over a scrim and closes on
// a tap of the scrim, Escape or a choice. The account header and a divider stay at its top;
// under them the painted rows scroll: Search, Views with their badges, the favourites, the areas
// with their projects and "New area", the saved filters, Tags, Scratch Pad, AI Chat and Settings.
// A held area or project opens its menu. It opens and closes with `compactDrawerOpenProvider`
// and watches the units behind its rows only while it is open.

#include "app/features/navigation/navigation_module.h"
#include "toolkit/state/watch.h"

#include <QWidget>

class QVariantAnimation;

namespace navigation {
class DrawerAccountHeader;
struct NavRow;
}

namespace sidebar {

class NavRowList;
using navigation::DrawerAccountHeader;
using navigation::Navigate;
using navigation::NavRow;

class CompactDrawer final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxPanelWidth = 304;
    // Room the scrim keeps beside a panel in a very narrow window.
    static constexpr int kScrimRoom = 56;

    // Covers `host` and follows its size.
    CompactDrawer(toolkit::state::Container &container, Navigate navigate, QWidget *host);
    ~CompactDrawer() override;

    void setLocation(const QString &location);
    void open();
    // Closes with the slide; at once when `animate` is false.
    void close(bool animate = true);

    [[nodiscard]] bool isOpen() const { return m_open; }
    [[nodiscard]] qreal progress() const { return m_progress; }
    [[nodiscard]] QWidget *panel() const { return m_panel; }
    [[nodiscard]] NavRowList *list() const { return m_list; }
    [[nodiscard]] DrawerAccountHeader *header() const { return m_header; }
    [[nodiscard]] int panelWidth() const;
    // What the "Search" row opens once the drawer has closed.
    void setOnSearch(std::function<void()> onSearch) { m_onSearch = std::move(onSearch); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setShown(bool open, bool animate);
    void setProgress(qreal progress);
    void watchRows();
    void refreshRows();
    void scheduleRefresh();
    void chosen(const NavRow &row);
    void requestClose();
    void held(const NavRow &row, QRect globalRect);
    [[nodiscard]] QList<models::ProjectWithSubprojects> standaloneProjectTrees();

    toolkit::state::Container &m_container;
    Navigate m_navigate;
    std::function<void()> m_onSearch;
    QWidget *m_host;
    QWidget *m_panel = nullptr;
    DrawerAccountHeader *m_header = nullptr;
    NavRowList *m_list = nullptr;
    QVariantAnimation *m_slide = nullptr;
    QString m_location;
    bool m_open = false;
    bool m_refreshScheduled = false;
    bool m_watchingRows = false;
    qreal m_progress = 0;
    toolkit::state::Watch m_rows;  // the row sources, while open
    toolkit::state::Watch m_watch; // last: stops first
};

} // namespace sidebar
