#pragma once
// The centred line under the registration form: a lead-in, then "Terms of Service" and "Privacy
// Policy" as underlined links in the stronger text colour, 12 px, wrapping as the width asks.
// Each link is a target of its own ("Terms of Service, opens in browser"), reached by Tab and
// opened by a click, Enter or Space in the browser through openLinkText.

#include "app/components/settings/state/product_addresses.h"

#include <QTextLayout>
#include <QWidget>

#include <memory>

namespace toolkit::state {
class Container;
}

namespace settings {

class LegalLinksLine final : public QWidget {
    Q_OBJECT
public:
    LegalLinksLine(toolkit::state::Container &container, QString prefix, QWidget *parent = nullptr);
    ~LegalLinksLine() override;

    void openLink(ProductPage page);
    // The two links' targets (made when the line is first shown, or asked for).
    [[nodiscard]] QWidget *termsLink();
    [[nodiscard]] QWidget *privacyLink();
    [[nodiscard]] QString text() const { return m_text; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    struct Link {
        ProductPage page;
        int start = 0;
        int length = 0;
        QWidget *target = nullptr;
    };
    // Lays the text out at `width`; its height.
    qreal layOut(QTextLayout &layout, qreal width) const;
    void relayout();
    void ensureTargets();
    void placeTargets();
    [[nodiscard]] std::optional<ProductPage> linkAt(QPoint pos) const;
    [[nodiscard]] QList<QRectF> linkRects(const Link &link) const;

    toolkit::state::Container &m_container;
    QString m_text;
    Link m_links[2];
    std::unique_ptr<QTextLayout> m_layout;
    qreal m_height = 0;
};

} // namespace settings
