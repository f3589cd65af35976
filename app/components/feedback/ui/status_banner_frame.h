#pragma once
// The frame round the main content that puts the status banners above it: a warning while the
// application talks to another server than the built-in one, and one while offline with nothing
// recent in the cache. While a banner shows it takes the window's top inset and the content is
// laid out without one.

#include "toolkit/state/state.h"

#include <QWidget>

namespace feedback {

class StatusBanners;

class StatusBannerFrame final : public QWidget {
public:
    // Takes the content as its child.
    StatusBannerFrame(toolkit::state::Container &container, QWidget *content, QWidget *parent = nullptr);

    // The window's top inset (0 on the desktop); handed to the banner while one shows.
    void setTopInset(int inset);
    // The top inset the content is laid out with now.
    [[nodiscard]] int contentTopInset() const;

    [[nodiscard]] StatusBanners *banners() const { return m_banners; }
    [[nodiscard]] QWidget *content() const { return m_content; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void syncInset();

    StatusBanners *m_banners;
    QWidget *m_content;
    int m_topInset = 0;
};

} // namespace feedback
