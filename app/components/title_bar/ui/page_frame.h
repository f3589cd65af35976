#pragma once
// A page under the plain title bar, for pages outside the application shell: the bar on top,
// the page in all the height left.

#include "app/core/platform/window_manager.h"

#include <QWidget>

namespace title_bar {

class PlainTitleBar;

class PageFrame final : public QWidget {
public:
    // Takes the page as its child.
    PageFrame(QWidget *page, platform::WindowManager &windows, QWidget *parent = nullptr);

    [[nodiscard]] PlainTitleBar *titleBar() const { return m_titleBar; }
    [[nodiscard]] QWidget *page() const { return m_page; }

private:
    PlainTitleBar *m_titleBar;
    QWidget *m_page;
};

} // namespace title_bar
