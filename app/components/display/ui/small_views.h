#pragma once
// Small views of the application's own look that screens of several features place: a notice
// banner, a count label, a text with mentions and highlighted matches, a day chip, an icon chip
// button, a faint rule and a box sized to part of the window. Each paints itself.

#include "app/components/interaction/ui/pressable.h"
#include "app/components/theme/state/text_style.h"
#include "toolkit/time/local_date.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;

namespace display {

// Danger-tinted box: an 18 px accent icon, the message, and an optional compact action.
class NoticeBanner final : public QWidget {
    Q_OBJECT
public:
    struct Action {
        QString label;
        std::function<void()> onTap;
    };

    NoticeBanner(char32_t glyph, QString message, std::optional<Action> action = std::nullopt,
                 QMargins outer = {}, QWidget *parent = nullptr);

    [[nodiscard]] const QString &message() const { return m_message; }
    // The action button, when the banner has an action.
    [[nodiscard]] interaction::Pressable *actionButton() const { return m_action; }
    // Where the message is drawn, in the banner's coordinates.
    [[nodiscard]] QRect messageRect() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    [[nodiscard]] QRect boxRect() const;
    [[nodiscard]] int messageWidth(int width) const;

    char32_t m_glyph;
    QString m_message;
    QMargins m_outer;
    interaction::Pressable *m_action = nullptr;
};

// A count in tabular figures with groups of three digits; read out as "3 tasks".
class CountLabel final : public QWidget {
    Q_OBJECT
public:
    CountLabel(qint64 count, QString noun, std::optional<QString> plural = std::nullopt,
               QWidget *parent = nullptr);

    void setCount(qint64 count);
    [[nodiscard]] QString text() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    [[nodiscard]] theme::TextStyle style() const;
    void updateLabel();

    qint64 m_count;
    QString m_noun;
    std::optional<QString> m_plural;
};

// A chip for one day: its content centred, the hover fill, the selected look, the day and month
// as its tooltip, as tall as the window's touch target.
class DayChip final : public interaction::Pressable {
    Q_OBJECT
public:
    DayChip(const toolkit::time::LocalDate &date, std::function<void()> onTap, bool selected,
            QWidget *content, QWidget *parent = nullptr);

    [[nodiscard]] const toolkit::time::LocalDate &date() const { return m_date; }
    // "17 December".
    [[nodiscard]] static QString tooltipFor(const toolkit::time::LocalDate &date);
    [[nodiscard]] QString tooltip() const { return m_tooltip; }

    QSize sizeHint() const override;

protected:
    void paintBackground(QPainter &painter) override;

private:
    toolkit::time::LocalDate m_date;
    QString m_tooltip;
};

// An icon in the chip frame with the label as its tooltip and accessible name; the hover fill in
// 6 px corners. Without a colour the icon takes the palette's muted text colour.
class IconChipButton final : public interaction::Pressable {
    Q_OBJECT
public:
    IconChipButton(char32_t glyph, const QString &label, std::function<void()> onTap, int iconSize,
                   std::optional<QColor> color = std::nullopt, QWidget *parent = nullptr);

    // Pointing back or forward: mirrored in right-to-left layouts.
    void setMirroredInRtl(bool mirrored) { m_mirrored = mirrored; }
    // At least `side` square (the touch target when none).
    void setSide(std::optional<int> side);
    [[nodiscard]] char32_t glyph() const { return m_glyph; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_glyph;
    int m_iconSize;
    std::optional<QColor> m_color;
    std::optional<int> m_side;
    bool m_mirrored = false;
};

// A 1 px rule across the width in the colour at half opacity; without a colour, the palette's
// border colour.
class FaintRule final : public QWidget {
    Q_OBJECT
public:
    explicit FaintRule(std::optional<QColor> color = std::nullopt, QWidget *parent = nullptr);

    QSize sizeHint() const override { return {1, 1}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QColor> m_color;
};

// Keeps its content 0.55 times as wide as the window it is shown in, starting at its left edge.
class WindowFractionBox final : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kFraction = 0.55;

    explicit WindowFractionBox(QWidget *content, QWidget *parent = nullptr);

    [[nodiscard]] QWidget *content() const { return m_content; }
    [[nodiscard]] int contentWidth() const;

    QSize sizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    QPointer<QWidget> m_content;
    QPointer<QWidget> m_watchedWindow;
};

} // namespace display
