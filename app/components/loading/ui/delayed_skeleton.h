#pragma once
// A placeholder that shows only when the wait lasts: for the first 150 ms (on the toolkit's
// timer source) it is laid out but hidden, transparent and unknown to assistive tools, so its
// space is reserved and nothing moves when it appears or when content replaces it. Then it shows,
// is announced as "Loading " and the label, and shimmers unless animations are off.

#include "app/components/lifecycle/ui/departure.h"
#include "toolkit/time/clock.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace loading {

class ShimmerTicker;
class SkeletonView;

class DelayedSkeleton final : public QWidget {
    Q_OBJECT
public:
    // Takes the placeholder; a SkeletonView shimmers, any other view just appears.
    DelayedSkeleton(QWidget *placeholder, QString label, QWidget *parent = nullptr);
    ~DelayedSkeleton() override;

    [[nodiscard]] bool isRevealed() const { return m_revealed; }
    [[nodiscard]] bool isShimmering() const { return m_shimmering; }
    [[nodiscard]] QWidget *placeholder() const { return m_placeholder; }
    [[nodiscard]] const QString &label() const { return m_label; }

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void reveal();
    // Shimmers while revealed, visible and animations are on; otherwise still.
    void controlShimmer();
    void stopShimmer();

    QWidget *m_placeholder;
    SkeletonView *m_skeleton;
    QString m_label;
    bool m_revealed = false;
    bool m_shimmering = false;
    QWidget *m_tickerWindow = nullptr;
    QPointer<ShimmerTicker> m_ticker;
    toolkit::time::Timer m_delay;
    lifecycle::Departure m_departure{QStringLiteral("DelayedSkeleton")}; // last
};

} // namespace loading
