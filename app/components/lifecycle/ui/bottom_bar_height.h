#pragma once
// The height toasts keep free above the window's bottom edge, published by the bottom bar. The
// unit remembers which bar published it, so a bar that was replaced never zeroes its
// successor's height when its own removal catches up.

#include "app/components/lifecycle/ui/departure.h"
#include "toolkit/state/units.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>

namespace toolkit::state {
class Container;
}

namespace lifecycle {

inline constexpr double kBottomBarHeight = 56.0;

class BottomOverlayOffset final : public toolkit::state::Notifier<double> {
public:
    // Records `publisher` as the current one and sets the height when it differs.
    void publish(std::uint64_t publisher, double height);
    // Clears the height only while `publisher` is still the current one.
    void withdraw(std::uint64_t publisher);
    [[nodiscard]] std::uint64_t publisher() const { return m_publisher; }
    // A fresh publisher identity, never reused.
    [[nodiscard]] static std::uint64_t newPublisherId();

protected:
    double build() override { return 0.0; }

private:
    std::uint64_t m_publisher = 0;
};

[[nodiscard]] const toolkit::state::NotifierUnit<BottomOverlayOffset> &bottomOverlayOffsetProvider();

// The bottom bar's host view: the bar's content goes inside it. It publishes the bar height
// after its first frame and withdraws it after the frame that follows its removal.
class BottomBarHeightPublisher final : public QWidget {
    Q_OBJECT
public:
    // `guard` lives no longer than `container`.
    BottomBarHeightPublisher(toolkit::state::Container &container, QObject *guard,
                             QWidget *parent = nullptr);
    ~BottomBarHeightPublisher() override;

    [[nodiscard]] std::uint64_t publisherId() const { return m_id; }

private:
    toolkit::state::Container &m_container;
    QPointer<QObject> m_guard;
    const std::uint64_t m_id;
    bool m_published = false;
    Departure m_departure{QStringLiteral("BottomBarHeightPublisher")}; // last
};

} // namespace lifecycle
