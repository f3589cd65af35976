/*
 * Sets three caption buttons in a row and turns their clicks into window manager tasks that run
 * detached, so a click handler does not wait for the outcome. The middle button's look follows the
 * window and not the click: the maximized flag drives it, through its changed signal and through a
 * fresh read at each show.
 */
#include "app/components/title_bar/ui/caption_buttons.h"

#include "app/core/platform/toggle_maximize.h"
#include "toolkit/async/detached.h"

#include <QHBoxLayout>

namespace title_bar {

CaptionButtons::CaptionButtons(platform::WindowManager &windows, QWidget *parent)
    : QWidget(parent), m_windows(windows), m_minimize(new CaptionButton(CaptionKind::minimize, this)),
      m_maximize(new CaptionButton(CaptionKind::maximize, this)),
      m_close(new CaptionButton(CaptionKind::close, this))
{
    m_minimize->setObjectName(QStringLiteral("captionMinimize"));
    m_maximize->setObjectName(QStringLiteral("captionMaximize"));
    m_close->setObjectName(QStringLiteral("captionClose"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (CaptionButton *button : {m_minimize, m_maximize, m_close})
        row->addWidget(button);
    // Fixed to the row's own width, stretching to the bar's height.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);

    // The manager outlives the widgets of its window: it goes with the engine's messenger.
    platform::WindowManager *manager = &m_windows;
    // The handlers capture the manager's pointer and not this, so a task they start is handed
    // nothing that belongs to these widgets.
    connect(m_minimize, &QAbstractButton::clicked, this, [manager] {
        toolkit::async::runDetached(manager->minimize(), QStringLiteral("CaptionButtons: minimise"));
    });
    connect(m_maximize, &QAbstractButton::clicked, this, [manager] {
        toolkit::async::runDetached(platform::toggleMaximize(*manager),
                                    QStringLiteral("CaptionButtons: maximise"));
    });
    connect(m_close, &QAbstractButton::clicked, this, [manager] {
        toolkit::async::runDetached(manager->close(), QStringLiteral("CaptionButtons: close"));
    });
    connect(&m_maximized, &focus::WindowMaximizedFlag::changed, this, &CaptionButtons::showWindowMaximized);
}

void CaptionButtons::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The window may be another one since the last show.
    m_maximized.follow(this);
    // Set directly as well, so the glyph is right even when following the window brings no changed
    // signal.
    showWindowMaximized(m_maximized.isMaximized());
}

void CaptionButtons::showWindowMaximized(bool maximized)
{
    m_maximize->setKind(maximized ? CaptionKind::restore : CaptionKind::maximize);
}

} // namespace title_bar
