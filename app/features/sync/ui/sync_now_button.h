#pragma once
// The "Sync now" control: asks for a sync that reloads the calendar too, and turns its icon
// once every 0.8 s while a sync runs (not at all when motion is reduced).

#include "toolkit/async/stream.h"

#include <QAbstractButton>

#include <functional>

class QVariantAnimation;

namespace core::sync {
class SyncService;
}

namespace sync_ui {

class SyncNowButton final : public QAbstractButton {
public:
    static constexpr int kIconSize = 20;
    static constexpr int kSide = 32;
    static constexpr int kTurnMs = 800;

    // What the control needs of the sync service.
    struct Source {
        std::function<bool()> isSyncing;
        std::function<toolkit::async::Stream<bool>()> syncingChanges;
        std::function<void(bool calendar)> requestSync;
    };
    [[nodiscard]] static Source sourceOf(core::sync::SyncService &service);

    explicit SyncNowButton(core::sync::SyncService &service, QWidget *parent = nullptr);
    explicit SyncNowButton(Source source, QWidget *parent = nullptr);
    ~SyncNowButton() override;

    [[nodiscard]] bool isSpinning() const;
    [[nodiscard]] qreal angle() const { return m_angle; }

    QSize sizeHint() const override { return {kSide, kSide}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setSyncing(bool syncing);

    Source m_source;
    QVariantAnimation *m_spin = nullptr;
    qreal m_angle = 0;
    toolkit::async::StreamSubscription m_syncing; // last: stops first
};

} // namespace sync_ui
