#pragma once
// A small action under a message: the icon at 14 px in an 8 px padded box with corner radius 6,
// its label as the tooltip and accessible name; the box fills with text at 5 % while the
// pointer is over it (faded over 150 ms). The pointer keeps the default cursor.

#include "app/components/interaction/ui/pressable.h"

#include <QVariantAnimation>

namespace message_text {

class MessageActionButton final : public interaction::Pressable {
    Q_OBJECT
public:
    explicit MessageActionButton(QWidget *parent = nullptr);

    void setLook(char32_t icon, const QString &label, const QColor &color);
    [[nodiscard]] char32_t icon() const { return m_icon; }
    [[nodiscard]] const QColor &color() const { return m_color; }
    void setAction(std::function<void()> action);
    // The row's fade: invisible, it takes no pointer and no focus.
    void setRowOpacity(qreal opacity);
    [[nodiscard]] qreal rowOpacity() const { return m_rowOpacity; }

    QSize sizeHint() const override { return {30, 30}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QVariantAnimation m_hoverFade;
    qreal m_hoverAmount = 0;
    qreal m_rowOpacity = 1;
    char32_t m_icon = 0;
    QColor m_color;
};

} // namespace message_text
