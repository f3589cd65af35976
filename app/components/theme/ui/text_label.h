#pragma once
// A label in a text role: a QLabel (its text, alignment and word wrap as usual, plain text
// only) whose text is laid out through TextBlock, so the role's line height holds, at most
// `maxLines` lines with an ellipsis when cut. Its height follows its width while it wraps.

#include "app/components/theme/state/text_style.h"

#include <QLabel>

namespace theme {

class TextLabel final : public QLabel {
public:
    TextLabel(const QString &text, const TextStyle &style, QWidget *parent = nullptr);

    [[nodiscard]] const TextStyle &style() const { return m_style; }
    void setStyle(const TextStyle &style);
    // 0: as many lines as the text needs.
    void setMaxLines(int lines);
    [[nodiscard]] int maxLines() const { return m_maxLines; }
    // Whether the text is cut where it is shown now.
    [[nodiscard]] bool isElided() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return wordWrap(); }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The role's colour, or the palette's text colour when the role has none.
    [[nodiscard]] TextStyle shownStyle() const;

    TextStyle m_style;
    int m_maxLines = 0;
    // Layouts ask for the hint many times a pass; it is measured again only for a new text or
    // style.
    mutable QString m_hintText;
    mutable QSizeF m_hintLine;
    mutable bool m_hintValid = false;
};

} // namespace theme
