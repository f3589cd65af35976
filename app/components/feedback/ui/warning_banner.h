#pragma once
// The amber warning strip: full width above the screens (its top padding takes the window's
// top inset, a line under it) or rounded as an inline warning. The icon and at most two lines
// of bold text, with an optional action after the text; assistive tools read the label given
// in place of the text.

#include <QString>
#include <QWidget>

namespace theme {
class TextLabel;
}

namespace feedback {

class GlyphView;

// The strip's own amber, the same in both themes.
inline constexpr QRgb kWarningAmber = 0xD99C3B;

class WarningBanner final : public QWidget {
public:
    struct Inputs {
        char32_t icon = 0;
        QString text;
        QString semanticsLabel;
        int topInset = 0; // full width only
        QWidget *trailing = nullptr; // taken over by the banner
        bool fullWidth = true;
    };

    explicit WarningBanner(Inputs inputs, QWidget *parent = nullptr);

    [[nodiscard]] QString text() const;
    [[nodiscard]] bool isFullWidth() const { return m_fullWidth; }
    [[nodiscard]] int topInset() const { return m_topInset; }
    [[nodiscard]] char32_t icon() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void restyle();

    char32_t m_icon;
    int m_topInset;
    bool m_fullWidth;
    theme::TextLabel *m_text = nullptr;
};

} // namespace feedback
