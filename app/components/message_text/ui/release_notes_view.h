#pragma once
// Release notes: the trimmed markdown in the release-notes style, not selectable, in a box at
// most `maxHeight` high and as wide as its parent, scrolling inside with an always-shown thumb
// and 10 px of room after the text. Callers show no box at all for empty notes (hasNotes).

#include "app/components/message_text/ui/markdown_text_view.h"

namespace message_text {

class ReleaseNotesView final : public MarkdownTextView {
    Q_OBJECT
public:
    struct Inputs {
        QString text;
        int maxHeight = 320;

        friend bool operator==(const Inputs &, const Inputs &) = default;
    };

    explicit ReleaseNotesView(Inputs inputs, QWidget *parent = nullptr);

    void setInputs(Inputs inputs);
    [[nodiscard]] const Inputs &inputs() const { return m_inputs; }
    // Whether these notes are shown at all.
    [[nodiscard]] static bool hasNotes(const QString &text) { return !text.trimmed().isEmpty(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;

private:
    void apply();

    Inputs m_inputs;
};

} // namespace message_text
