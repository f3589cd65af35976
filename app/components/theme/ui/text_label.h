#pragma once
// A label in a text role: plain text laid out through TextBlock, so the role's line height
// holds, wrapped to its width (or kept to one line), at most `maxLines` lines with an ellipsis
// when cut. Its height follows its width.

#include "app/components/theme/state/text_style.h"

#include <QWidget>

namespace theme {

class TextLabel final : public QWidget {
public:
    TextLabel(const QString &text, const TextStyle &style, QWidget *parent = nullptr);

    [[nodiscard]] QString text() const { return m_text; }
    void setText(const QString &text);
    [[nodiscard]] const TextStyle &style() const { return m_style; }
    void setStyle(const TextStyle &style);
    // 0: as many lines as the text needs.
    void setMaxLines(int lines);
    void setWordWrap(bool wrap);
    void setAlignment(Qt::Alignment alignment);
    // Whether the text is cut where it is shown now.
    [[nodiscard]] bool isElided() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_wrap; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void changed();
    // The role's colour, or the palette's text colour when the role has none.
    [[nodiscard]] TextStyle shownStyle() const;

    QString m_text;
    TextStyle m_style;
    int m_maxLines = 0;
    bool m_wrap = true;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};

} // namespace theme
