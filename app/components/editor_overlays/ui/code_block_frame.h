#pragma once
// The frame round a code block of the editor: a rounded sunken box holding the header (the
// editor's label field, the language chip, the copy button) when it is shown, then the code
// text area the editor gives it. The copy button runs the editor's copy and shows the block's
// `copied` flag: tooltip "Copied" with an olive check.

#include "app/components/interaction/ui/pressable.h"
#include "app/components/theme/state/text_style.h"

#include <QFont>
#include <QPointer>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QPainter;
class QVBoxLayout;

namespace theme {
struct AppColors;
}

namespace editor_overlays {

// The code box: the sunken fill at 70 %, a 1 px border, 8 px corners; the frame and the editor's
// painted code blocks both draw it.
void paintCodeBlockBox(QPainter &p, const QRectF &box, const theme::AppColors &colors);
// The language chip: the text in 11 px medium, 6 px either side, on the sunken fill.
[[nodiscard]] qreal codeLanguageChipWidth(const QString &language);
void paintCodeLanguageChip(QPainter &p, const QRectF &chip, const QString &language, const theme::AppColors &colors);

class CodeCopyButton final : public interaction::Pressable {
    Q_OBJECT
public:
    explicit CodeCopyButton(QWidget *parent = nullptr);
    void setCopied(bool copied);
    [[nodiscard]] bool isCopied() const { return m_copied; }
    [[nodiscard]] char32_t glyph() const;
    [[nodiscard]] QColor glyphColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_copied = false;
};

class CodeBlockFrame final : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        QString language;
        QString label;
        bool editable = false;
        bool copied = false;

        friend bool operator==(const Inputs &, const Inputs &) = default;
    };

    explicit CodeBlockFrame(Inputs inputs, QWidget *parent = nullptr);

    void setInputs(Inputs inputs);
    [[nodiscard]] const Inputs &inputs() const { return m_inputs; }
    // The editor's label field, shown filling the header; the frame takes it.
    void setLabelField(QWidget *field);
    // The editor's code text, framed with 16 px around (4 px above under a header).
    void setCodeArea(QWidget *area);
    void setOnCopy(std::function<void()> onCopy);

    [[nodiscard]] bool headerShown() const;
    [[nodiscard]] CodeCopyButton *copyButton() const { return m_copy; }
    [[nodiscard]] QWidget *languageChip() const { return m_chip; }
    [[nodiscard]] QWidget *header() const { return m_header; }

    // The code text's look: monospace 13.5 px, line height 1.6.
    [[nodiscard]] static QFont codeFont();
    [[nodiscard]] static qreal codeLineHeight();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void apply();

    Inputs m_inputs;
    QWidget *m_header;
    QWidget *m_chip;
    CodeCopyButton *m_copy;
    QPointer<QWidget> m_labelField;
    QPointer<QWidget> m_codeArea;
    QWidget *m_codeHolder;
    QVBoxLayout *m_column;
    QHBoxLayout *m_headerRow;
    QVBoxLayout *m_codeLayout;
};

} // namespace editor_overlays
