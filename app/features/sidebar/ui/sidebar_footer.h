#pragma once
// The sidebar's footer: five buttons spread across its width: the account button, "Sync now",
// the scratch pad (its tooltip names the binding, following a change of preset), the settings
// (selected anywhere under "/settings") and "Go to…".

#include "app/components/interaction/ui/pressable.h"
#include "toolkit/state/watch.h"

#include <functional>

namespace sidebar {

class FooterIconButton final : public interaction::Pressable {
    Q_OBJECT
public:
    static constexpr int kSide = 36;
    static constexpr int kGlyph = 20;

    FooterIconButton(char32_t icon, QString tooltip, std::function<void()> onTap, QWidget *parent = nullptr);

    void setIcon(char32_t icon);
    void setTooltip(const QString &tooltip);
    [[nodiscard]] char32_t icon() const { return m_icon; }
    [[nodiscard]] const QString &tooltip() const { return m_tooltip; }

    QSize sizeHint() const override { return {kSide, kSide}; }

protected:
    void paintBackground(QPainter &painter) override;
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_icon;
    QString m_tooltip;
};

class SidebarFooter final : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> onSettings;
        std::function<void()> onGoTo;
    };

    SidebarFooter(toolkit::state::Container &container, Actions actions, QWidget *parent = nullptr);

    void setLocation(const QString &location);
    [[nodiscard]] FooterIconButton *scratchPadButton() const { return m_scratchPad; }
    [[nodiscard]] FooterIconButton *settingsButton() const { return m_settings; }
    [[nodiscard]] FooterIconButton *goToButton() const { return m_goTo; }
    [[nodiscard]] QWidget *accountButton() const { return m_account; }
    [[nodiscard]] QWidget *syncButton() const { return m_sync; }

private:
    QWidget *m_account;
    QWidget *m_sync;
    FooterIconButton *m_scratchPad;
    FooterIconButton *m_settings;
    FooterIconButton *m_goTo;
    toolkit::state::Watch m_watch; // last
};

} // namespace sidebar
