#pragma once
// The small parts of the assistant panel: the typing dots and the progress pill they sit in, the
// round send / stop button, the notice of a failed reply, and the history of conversations as
// one painted list.

#include "app/features/assistant/state/chat_repository.h"
#include "toolkit/state/state.h"

#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <optional>

namespace theme {
class TextLabel;
}
namespace interaction {
class Pressable;
}

namespace assistant {

// Three 7 px dots that rise and brighten one after another; at rest without a phase.
class TypingDots final : public QWidget {
public:
    explicit TypingDots(QWidget *parent = nullptr);
    void setPhase(std::optional<qreal> phase);
    [[nodiscard]] std::optional<qreal> phase() const { return m_phase; }
    QSize sizeHint() const override { return {29, 10}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<qreal> m_phase;
};

// The outlined pill of a reply that has shown nothing yet: the dots, with "Thinking" when
// labelled. The dots rest while motion is reduced.
class ReplyProgressIndicator final : public QWidget {
public:
    explicit ReplyProgressIndicator(bool showLabel, QWidget *parent = nullptr);
    [[nodiscard]] TypingDots *dots() const { return m_dots; }
    [[nodiscard]] bool isAnimating() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void syncMotion();

    TypingDots *m_dots;
    QVariantAnimation m_cycle;
};

// A 28 px circle in a 44 px target: send while nothing streams, stop while a reply streams and
// a stop is given, a spinner while one streams without. It acts on release.
class SendStopButton final : public QWidget {
public:
    struct Inputs {
        bool canSend = false;
        bool streaming = false;
        std::function<void()> send;
        std::function<void()> stop; // none: no stop
    };
    enum class Look { send, sendInactive, stop, spinner };

    explicit SendStopButton(QWidget *parent = nullptr);
    void setInputs(Inputs inputs);
    [[nodiscard]] Look look() const;
    [[nodiscard]] bool isActive() const;
    QSize sizeHint() const override { return {44, 44}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    [[nodiscard]] std::function<void()> action() const;
    void sync();

    Inputs m_inputs;
    QVariantAnimation m_fill;
    qreal m_shownActive = 0; // 0 the border colour … 1 the brand colour
    QVariantAnimation m_press;
    QVariantAnimation m_spin;
    bool m_pressed = false;
};

// The failed reply's message on the error colours, with "Dismiss"; nothing without an error.
class ChatErrorNotice final : public QWidget {
public:
    explicit ChatErrorNotice(toolkit::state::Container &container, QWidget *parent = nullptr);
    [[nodiscard]] theme::TextLabel *messageLabel() const { return m_message; }
    [[nodiscard]] interaction::Pressable *dismissButton() const { return m_dismiss; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    toolkit::state::Container &m_container;
    theme::TextLabel *m_message;
    interaction::Pressable *m_dismiss;
    toolkit::state::Watch m_watch; // last
};

// The conversations, newest first: loading bars, the failure and empty texts, or the first ten
// as painted rows, the panel's own marked. A row opens its conversation; its bin deletes it.
class ChatHistoryList final : public QWidget {
public:
    struct Actions {
        std::function<void(const QString &sessionId)> select;
        std::function<void(const QString &sessionId)> remove;
    };
    ChatHistoryList(toolkit::state::Container &container, Actions actions, QWidget *parent = nullptr);
    ~ChatHistoryList() override;

    static constexpr int kShown = 10;
    static constexpr int kRowHeight = 56;
    // The rows shown, in order.
    [[nodiscard]] const QList<ChatSession> &rows() const { return m_rows; }
    [[nodiscard]] QRect rowRect(int index) const;
    [[nodiscard]] QRect deleteRect(int index) const;
    [[nodiscard]] QWidget *skeleton() const { return m_skeleton; }
    [[nodiscard]] QString emptyText() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    enum class Shown { loading, failed, empty, rows };
    [[nodiscard]] int rowAt(QPoint at) const;

    toolkit::state::Container &m_container;
    Actions m_actions;
    Shown m_shown = Shown::loading;
    QList<ChatSession> m_rows;
    std::optional<QString> m_current;
    int m_hovered = -1;
    bool m_hoveredDelete = false;
    QWidget *m_skeleton = nullptr;
    toolkit::state::Watch m_watch; // last
};

} // namespace assistant
