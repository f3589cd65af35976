#pragma once
// Failure views. ErrorView fills the place of content that failed to load: the glyph of the
// failure's kind, its message and "Try again"; compact, it is an ErrorBanner, a strip for places
// where the content around stays visible. InlineErrorNotice is the box in which forms show what
// the server answered. Each is a pure function of its inputs and the theme.
// Child object names: "errorGlyph", "errorMessage", "errorRetry" (full view); "errorBannerMessage",
// "errorBannerRetry" (banner); "inlineErrorGlyph", "inlineErrorMessage" (notice).

#include "app/core/api/api_error.h"

#include <QWidget>

#include <exception>
#include <functional>

class QPushButton;

namespace interaction {
class Pressable;
}

namespace theme {
class TextLabel;
}

namespace feedback {

class GlyphView;

using RetryAction = std::function<void()>;

class ErrorBanner final : public QWidget {
public:
    ErrorBanner(api::AppFailure failure, RetryAction retry = {}, QWidget *parent = nullptr);

    [[nodiscard]] const api::AppFailure &failure() const { return m_failure; }
    [[nodiscard]] bool offersRetry() const { return m_retry != nullptr; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void restyle();

    api::AppFailure m_failure;
    theme::TextLabel *m_message = nullptr;
    interaction::Pressable *m_retry = nullptr;
};

class ErrorView final : public QWidget {
public:
    // Anything thrown; it is read as the user-facing failure first.
    ErrorView(const std::exception_ptr &error, RetryAction retry = {}, bool compact = false,
              QWidget *parent = nullptr);
    ErrorView(api::AppFailure failure, RetryAction retry = {}, bool compact = false,
              QWidget *parent = nullptr);

    [[nodiscard]] const api::AppFailure &failure() const { return m_failure; }
    [[nodiscard]] bool isCompact() const { return m_banner != nullptr; }
    [[nodiscard]] bool offersRetry() const;

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildFull(RetryAction retry);
    // The message and the button's glyph in the colours of the theme where the view is now.
    void restyle();

    api::AppFailure m_failure;
    ErrorBanner *m_banner = nullptr;
    theme::TextLabel *m_message = nullptr;
    QPushButton *m_button = nullptr;
};

class InlineErrorNotice final : public QWidget {
public:
    explicit InlineErrorNotice(const QString &message, QWidget *parent = nullptr);

    void setMessage(const QString &message);
    [[nodiscard]] QString message() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void restyle();

    theme::TextLabel *m_message = nullptr;
};

} // namespace feedback
