#pragma once
// The heading block at the top of a screen: an optional back button, a large title (cut after
// its line count, announced as a heading) with an optional subtitle, optional views before,
// after and under it. A header that asks for the sidebar's room moves clear of the expand button
// while the sidebar is collapsed (see page_header_padding.h), animated. On compact windows inside
// the shell it ends with the "Search" and "Menu" buttons.

#include "toolkit/state/state.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QVBoxLayout;
class QVariantAnimation;

namespace theme {
class TextLabel;
}

namespace structure {

class BackButton;
class CompactHeaderActions;

class PageHeader final : public QWidget {
    Q_OBJECT
public:
    struct BackConfig {
        std::optional<QString> fallbackLocation;
        // Shown only in compact windows.
        bool compactOnly = false;
    };

    struct Inputs {
        QString title;
        int maxTitleLines = 2;
        std::optional<QString> subtitle;
        // The header takes these views.
        QWidget *leading = nullptr;
        QWidget *trailing = nullptr;
        QWidget *bottom = nullptr;
        std::optional<BackConfig> back;
        int horizontalPadding = 20;
        bool sidebarRoom = false;
        // Whether the compact window's end buttons offer "Search" besides "Menu".
        bool compactSearch = true;
    };

    PageHeader(toolkit::state::Container &container, Inputs inputs, QWidget *parent = nullptr);
    ~PageHeader() override;

    // Views given anew replace (and delete) the ones before.
    void setInputs(Inputs inputs);

    [[nodiscard]] theme::TextLabel *titleLabel() const { return m_title; }
    [[nodiscard]] theme::TextLabel *subtitleLabel() const { return m_subtitle; }
    [[nodiscard]] BackButton *backButton() const { return m_back; }
    [[nodiscard]] bool isBackShown() const;
    // Null until a compact window shows them.
    [[nodiscard]] CompactHeaderActions *compactActions() const { return m_compactActions; }
    // The leading padding shown now (moving while it animates) and the one it moves to.
    [[nodiscard]] int leadingPadding() const { return m_shownLeading; }
    [[nodiscard]] int targetLeadingPadding() const { return m_targetLeading; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeViews(const Inputs &old);
    void syncBack();
    void syncCompactActions();
    void syncPadding(bool animate);
    void applyLeading(int leading);
    void followWindow();

    toolkit::state::Container &m_container;
    Inputs m_inputs;
    QVBoxLayout *m_outer;
    QHBoxLayout *m_row;
    QVBoxLayout *m_titleColumn;
    theme::TextLabel *m_title;
    theme::TextLabel *m_subtitle;
    BackButton *m_back = nullptr;
    CompactHeaderActions *m_compactActions = nullptr;
    bool m_headerActions = false;
    QWidget *m_backGap;
    QWidget *m_leadingGap;
    QWidget *m_trailingGap;
    QVariantAnimation *m_slide;
    QPointer<QWidget> m_window;
    bool m_sidebarCollapsed = false;
    int m_shownLeading = -1;
    int m_targetLeading = -1;
    toolkit::state::Watch m_watch;
};

} // namespace structure
