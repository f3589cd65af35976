#pragma once
// The card that offers an application update: title, message, the release notes when there
// are any, "Later" and the primary action. Escape is "Later"; after its first frame the primary
// action takes the keyboard focus unless the user is typing elsewhere. Its downloading form
// holds the download's progress alone.

#include "app/components/interaction/ui/pressable.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace message_text {
class ReleaseNotesView;
}

namespace pickers {

class UpdateProgressView;

class UpdatePromptCard final : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        QString title;
        QString message;
        std::optional<QString> releaseNotes; // markdown
        QString primaryLabel;
        std::function<void()> onPrimary;
        std::function<void()> onLater;
        // Set: the downloading form, its progress labelled so, in place of everything above.
        std::optional<QString> progressLabel;
    };

    explicit UpdatePromptCard(Inputs inputs, QWidget *parent = nullptr);

    [[nodiscard]] interaction::Pressable *primaryButton() const { return m_primary; }
    [[nodiscard]] interaction::Pressable *laterButton() const { return m_later; }
    [[nodiscard]] message_text::ReleaseNotesView *releaseNotes() const { return m_notes; }
    // The downloading form's progress; null in the other form.
    [[nodiscard]] UpdateProgressView *progressView() const { return m_progress; }
    void setProgress(std::optional<double> progress);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    Inputs m_inputs;
    interaction::Pressable *m_primary = nullptr;
    interaction::Pressable *m_later = nullptr;
    message_text::ReleaseNotesView *m_notes = nullptr;
    UpdateProgressView *m_progress = nullptr;
    QWidget *m_line = nullptr;
    bool m_shown = false;
};

} // namespace pickers
