#pragma once
// "/settings/sidebar": which of the configurable entries the sidebar shows, in four groups of
// switch rows (one painted list), and the card that puts the whole configuration back to its
// defaults after asking. It follows the configuration, so a switch shows the change at once.

#include "app/features/sidebar/state/sidebar_config.h"
#include "toolkit/state/watch.h"

#include <QWidget>

namespace sidebar {

// The groups' headings and rows, painted; a press on a row flips its item.
class SidebarItemsList final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 64;
    static constexpr int kHeadingHeight = 56;

    explicit SidebarItemsList(std::function<void(SidebarItem)> toggle, QWidget *parent = nullptr);

    void setConfig(const SidebarConfig &config);
    [[nodiscard]] QRect rowRect(SidebarItem item) const;
    [[nodiscard]] bool shows(SidebarItem item) const { return m_config.isItemVisible(item); }

    [[nodiscard]] bool hasHeightForWidth() const override { return false; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    [[nodiscard]] std::optional<SidebarItem> itemAt(QPoint pos) const;

    std::function<void(SidebarItem)> m_toggle;
    SidebarConfig m_config;
    std::optional<SidebarItem> m_hovered;
};

class SidebarSettingsPage final : public QWidget {
    Q_OBJECT
public:
    explicit SidebarSettingsPage(toolkit::state::Container &container, QWidget *parent = nullptr);

    [[nodiscard]] SidebarItemsList *items() const { return m_items; }
    [[nodiscard]] QWidget *resetButton() const { return m_reset; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    toolkit::state::Container &m_container;
    SidebarItemsList *m_items = nullptr;
    QWidget *m_reset = nullptr;
    toolkit::state::Watch m_watch; // last
};

} // namespace sidebar
