#pragma once
// An icon with a small dot at its top right corner that tells that something is set or pending.
// The dot stands 2 px outside the icon's corner without taking room in the layout: it is a
// sibling drawn over the icon's parent, following the icon wherever it moves.

#include <QPointer>
#include <QWidget>

namespace frame {

class IconWithDot final : public QWidget {
public:
    // Takes ownership of the icon view.
    explicit IconWithDot(QWidget *icon, bool dot = false, QWidget *parent = nullptr);
    ~IconWithDot() override;

    void setDot(bool dot);
    [[nodiscard]] bool hasDot() const { return m_dot; }
    [[nodiscard]] QWidget *icon() const { return m_icon; }
    // The dot's view, shown only while the dot flag is set and the icon is shown.
    [[nodiscard]] QWidget *dotView() const { return m_dotView; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

    static constexpr int kDotSize = 6;
    static constexpr int kDotOutside = 2;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void attachDot();
    void placeDot();

    QWidget *m_icon;
    QPointer<QWidget> m_dotView;
    bool m_dot;
};

} // namespace frame
