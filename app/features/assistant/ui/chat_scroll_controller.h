#pragma once
// How a conversation's list follows its newest line: only while the user stays within 120 px
// of the end and is not scrolling it, unless the scroll is forced (the user's own send).

#include <QPointer>

class QAbstractScrollArea;
class QScrollBar;

namespace assistant {

class ChatScrollController final {
public:
    // Within this distance of the end the list counts as at its end.
    static constexpr int kNearEnd = 120;

    ChatScrollController();
    ~ChatScrollController();
    ChatScrollController(const ChatScrollController &) = delete;
    ChatScrollController &operator=(const ChatScrollController &) = delete;

    // The list it drives; none detaches.
    void attach(QAbstractScrollArea *list);
    [[nodiscard]] bool isAttached() const;

    // Attached, its extent known, not being scrolled by the user, and at most 120 px from the
    // end.
    [[nodiscard]] bool isNearBottom() const;
    // To the end (over 300 ms when animated), unless detached, already there, or, when not
    // forced, away from the end where the user is reading.
    void scrollToBottom(bool animate = false, bool force = false);

private:
    class ScrollWatch;
    [[nodiscard]] bool userScrolling() const;

    QPointer<QAbstractScrollArea> m_list;
    QPointer<ScrollWatch> m_watch;
};

} // namespace assistant
