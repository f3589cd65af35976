#pragma once
// The "Sync now" control: asks for a sync that reloads the calendar too, and turns its icon
// once a turn of the theme's spin motion while a sync runs (not at all when motion is reduced).
// It watches and acts through `syncActivityProvider`.

#include "app/components/lifecycle/ui/departure.h"
#include "toolkit/state/watch.h"

#include <QAbstractButton>

class QVariantAnimation;

namespace sync_ui {

class SyncNowButton final : public QAbstractButton {
public:
    static constexpr int kIconSize = 20;
    static constexpr int kSide = 32;

    explicit SyncNowButton(toolkit::state::Container &container, QWidget *parent = nullptr);
    ~SyncNowButton() override;

    [[nodiscard]] bool isSpinning() const;
    [[nodiscard]] qreal angle() const { return m_angle; }

    QSize sizeHint() const override { return {kSide, kSide}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setSyncing(bool syncing);

    QVariantAnimation *m_spin = nullptr;
    qreal m_angle = 0;
    toolkit::state::Watch m_watch;
    lifecycle::Departure m_departure{QStringLiteral("Sync now")}; // last: stops first
};

} // namespace sync_ui
