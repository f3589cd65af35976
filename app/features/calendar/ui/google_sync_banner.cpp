/*
 * Turns the sync status and the last event load error into one optional state, and shows an icon,
 * a message and a button for it or hides the widget. Both inputs are stored and end in the same
 * refresh, which derives the state anew, updates the look and reports a change of visibility. The
 * button acts on the state stored by that refresh, so what it does matches what is shown.
 */
#include "app/features/calendar/ui/google_sync_banner.h"

#include "app/components/feedback/ui/glyph_view.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme_style.h"
#include "toolkit/router/router.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace calendar {

namespace ts = toolkit::state;

// Maps a state to its look without touching a widget, so it can also be asked for the `problem`
// flag alone. The email matters only for needsReauth, where it names the account if there is one.
SyncBannerLook syncBannerLook(GoogleSyncState state, const std::optional<QString> &email)
{
    switch (state) {
    case GoogleSyncState::notConnected:
        return {0xF051F, false, QStringLiteral("Connect Google Calendar to see your events here."),
                QStringLiteral("Connect")};
    case GoogleSyncState::needsReauth:
        return {0xE381, true,
                email ? QStringLiteral("Google stopped syncing ") + *email +
                            QStringLiteral(". Reconnect to see those events again.")
                      : QStringLiteral("Google stopped syncing. Reconnect to see your events again."),
                QStringLiteral("Reconnect")};
    case GoogleSyncState::offline:
        return {0xEF61, true, QStringLiteral("No connection, so your events could not be loaded."),
                QStringLiteral("Try again")};
    case GoogleSyncState::failed:
        return {0xF02A0, true, QStringLiteral("Your events could not be loaded."), QStringLiteral("Try again")};
    case GoogleSyncState::ok:
        break;
    }
    // Reached for `ok`: an icon with no message and no action.
    return {0xE156, false, {}, {}};
}

GoogleSyncBanner::GoogleSyncBanner(ts::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_watch(container)
{
    setObjectName(QStringLiteral("googleSyncBanner"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 8, 6);
    row->setSpacing(8);
    // The colour is worked out when the callback runs, from the m_state of that moment. The email
    // is left empty because only `problem` is read here.
    m_icon = new feedback::GlyphView(0xE156, 18, [this](const QWidget *w) {
        const theme::AppColors colors = theme::appColorsOf(w);
        return m_state && syncBannerLook(*m_state, {}).problem ? colors.accent : colors.textMuted;
    });
    m_message = new theme::TextLabel({}, {13, 400, 0, 1.35, {}});
    m_message->setWordWrap(true);
    m_action = new QPushButton(this);
    m_action->setCursor(Qt::PointingHandCursor);
    theme::setButtonVariant(m_action, theme::ButtonVariant::text);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    row->addWidget(m_message, 1);
    row->addWidget(m_action, 0, Qt::AlignVCenter);
    connect(m_action, &QPushButton::clicked, this, [this] { act(); });
    hide();
    m_watch.on(googleSyncStatusProvider, [this](const ts::AsyncValue<GoogleSyncStatus> &status) {
        const GoogleSyncStatus *value = status.valueOrNull();
        // While there is no value the old status is dropped, not kept, so the state then rests on
        // the load error alone.
        m_status = value ? std::optional(*value) : std::nullopt;
        refresh();
    });
}

// m_watch is declared last and so destroyed first, before the fields its callback writes to.
GoogleSyncBanner::~GoogleSyncBanner() = default;

// A null pointer clears the error; the banner may still stay up because of the status.
void GoogleSyncBanner::setLoadError(std::exception_ptr error)
{
    m_error = std::move(error);
    refresh();
}

// `changed` must hold a callable, since it is called here unchecked. This first call tells the
// listener the present visibility, and refresh() reports only later changes.
void GoogleSyncBanner::setOnShownChanged(std::function<void(bool)> changed)
{
    m_shownChanged = std::move(changed);
    m_shownChanged(m_state.has_value());
}

QString GoogleSyncBanner::message() const
{
    return m_message->text();
}

void GoogleSyncBanner::refresh()
{
    const std::optional<GoogleSyncState> state = googleSyncStateFromError(m_status, m_error);
    const bool wasShown = m_state.has_value();
    // Stored before the widgets are updated, because the icon's colour callback reads m_state.
    m_state = state;
    if (state) {
        const SyncBannerLook look = syncBannerLook(*state, m_status ? m_status->accountEmail : std::nullopt);
        const theme::AppColors colors = theme::appColorsOf(this);
        m_icon->setGlyph(look.icon);
        theme::TextStyle style = m_message->style();
        style.color = look.problem ? colors.accent : colors.textMuted;
        m_message->setStyle(style);
        m_message->setText(look.message);
        m_action->setText(look.action);
        m_action->setAccessibleName(look.action);
        theme::setButtonForeground(m_action, colors.accent);
    }
    setVisible(state.has_value());
    // Going from one state to another, say offline to failed, changes the text but not the
    // visibility, so the listener isn't called.
    if (wasShown != state.has_value() && m_shownChanged)
        m_shownChanged(state.has_value());
}

// The two states that need an account lead to the settings; the others load again by invalidating,
// and new values come back through the watchers. Without a router above this widget the settings
// click does nothing.
void GoogleSyncBanner::act()
{
    if (!m_state)
        return;
    if (*m_state == GoogleSyncState::notConnected || *m_state == GoogleSyncState::needsReauth) {
        if (toolkit::router::Router *router = toolkit::router::routerOf(this))
            router->push(QStringLiteral("/settings"));
        return;
    }
    // The accounts first: the status and, through the connection, the event units follow.
    m_container.invalidate(googleAccountsStateProvider);
    m_container.invalidate(calendarEventsRevisionProvider);
}

} // namespace calendar
