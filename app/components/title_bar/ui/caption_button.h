#pragma once
// One window caption button we paint ourselves: minimise, maximise, restore or close, in the
// colours of the theme in force (its brightness), with a hover fill; close turns red.

#include <QAbstractButton>

namespace title_bar {

enum class CaptionKind { minimize, maximize, restore, close };

class CaptionButton final : public QAbstractButton {
public:
    explicit CaptionButton(CaptionKind kind, QWidget *parent = nullptr);

    [[nodiscard]] CaptionKind kind() const { return m_kind; }
    void setKind(CaptionKind kind);
    [[nodiscard]] bool isHovered() const { return m_hovered; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    CaptionKind m_kind;
    bool m_hovered = false;
};

} // namespace title_bar
