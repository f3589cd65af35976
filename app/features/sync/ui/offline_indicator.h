#pragma once
// Shows itself while the application counts as offline. Besides each status change it looks
// again every 30 s while offline: the end of a failure window publishes nothing.

#include "app/core/sync/connectivity_service.h"
#include "app/core/sync/offline_indicator_state.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;

namespace sync_ui {

class OfflineIndicator final : public QWidget {
public:
    // The words beside the icon, asked again at every re-render (so an age in them stays
    // current); none gives the icon alone.
    using Describe = std::function<QString()>;

    explicit OfflineIndicator(core::sync::ConnectivityService &service, Describe describe = {},
                              QWidget *parent = nullptr);
    ~OfflineIndicator() override;

    [[nodiscard]] QString text() const;

private:
    void render();

    core::sync::ConnectivityService &m_service;
    Describe m_describe;
    QLabel *m_icon = nullptr;
    QLabel *m_text = nullptr;
    std::unique_ptr<core::sync::OfflineIndicatorState> m_state; // last: goes first
};

} // namespace sync_ui
