#pragma once
// A toast: one short notice at the bottom of the window, with at most one action. Every toast
// gets a fresh identity, so two toasts with the same words are still two toasts.

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>

namespace feedback {

enum class ToastTone { success, destructive, info, warning, error };

enum class ToastActionKind { none, retry, undo, view };

struct ToastAction {
    ToastActionKind kind = ToastActionKind::none;
    // Retry and view.
    std::function<void()> callback;
    // Undo: awaited by the host, which reports its failure as a second toast.
    std::function<QCoro::Task<>()> undo;

    [[nodiscard]] static ToastAction none() { return {}; }
    [[nodiscard]] static ToastAction retry(std::function<void()> callback);
    [[nodiscard]] static ToastAction view(std::function<void()> callback);
    [[nodiscard]] static ToastAction undoWith(std::function<QCoro::Task<>()> undo);

    // "Retry", "Undo", "View"; empty for none.
    [[nodiscard]] QString label() const;
};

class ToastMessage final {
public:
    static constexpr std::chrono::milliseconds kDefaultDuration{4000};

    explicit ToastMessage(QString message, ToastTone tone = ToastTone::success,
                          ToastAction action = {},
                          std::chrono::milliseconds duration = kDefaultDuration);

    // An undo toast is destructive unless told otherwise; a view toast is a success.
    [[nodiscard]] static ToastMessage undoable(QString message,
                                               std::function<QCoro::Task<>()> undo,
                                               ToastTone tone = ToastTone::destructive);
    [[nodiscard]] static ToastMessage viewable(QString message, std::function<void()> view);

    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] ToastTone tone() const { return m_tone; }
    [[nodiscard]] const ToastAction &action() const { return m_action; }
    [[nodiscard]] std::chrono::milliseconds duration() const { return m_duration; }
    [[nodiscard]] std::uint64_t identity() const { return m_identity; }

    // The identity is the toast; callbacks cannot be compared anyway.
    friend bool operator==(const ToastMessage &a, const ToastMessage &b)
    {
        return a.m_identity == b.m_identity;
    }

private:
    QString m_message;
    ToastTone m_tone;
    ToastAction m_action;
    std::chrono::milliseconds m_duration;
    std::uint64_t m_identity;
};

} // namespace feedback
