/*
 * Builds the calendar parts of the settings page as widgets that redraw from shared state. Each
 * section reads its providers from the container, and its watches call rebuild(), which discards
 * the old content widget and makes a new one from the current values. User actions go the other
 * way: a click starts a detached coroutine that calls a notifier, and the resulting state change
 * brings the redraw. Coroutines can outlive the section, so they carry a lifetime guard and test
 * it after a wait before touching the section. Palette changes also lead to a rebuild, because
 * colours are fixed into the content when it is made.
 */
#include "app/features/calendar/ui/calendar_settings_section.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/menus/ui/dropdown_box.h"
#include "app/components/overlay/ui/app_popup_menu.h"
#include "app/components/overlay/ui/confirm_dialog.h"
#include "app/components/settings/state/settings_links.h"
#include "app/components/settings/ui/settings_rows.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/switch_widget.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/features/calendar/state/event_cache.h"
#include "app/features/calendar/state/meeting_notes.h"
#include "app/features/organize/organize_module.h"
#include "app/shell/settings_host/settings_host.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/stack_trace.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <map>

namespace calendar {

namespace {

namespace ts = toolkit::state;

// Marks the automatic choice in the colour menu only. When it is picked, the menu handler turns it
// into an empty optional before calling setColor, so this text is not passed on as a colour.
const QString kAuto = QStringLiteral("__auto__");
// The fallback of parseCalendarColor, with the same RGB as the "Blue" entry in
// calendarColorChoices().
const QColor kBlue(0x3E, 0x57, 0x66);
constexpr int kTouchTarget = 28;

// Sizes up to 11 get 0.6 as the third style value and larger ones 0.0, so the capital headings of
// size 11 differ from the status line of size 13. The label belongs to `parent` and goes with it
// at a rebuild.
theme::TextLabel *label(const QString &text, const QColor &color, int size, int weight, QWidget *parent)
{
    return new theme::TextLabel(text, theme::TextStyle{qreal(size), weight, size <= 11 ? 0.6 : 0.0, 1.35, color}, parent);
}

// `name` becomes the object name, not the visible text, so the button can be looked up whatever
// its caption says.
QPushButton *textButton(const QString &text, const QColor &color, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setCursor(Qt::PointingHandCursor);
    theme::setButtonVariant(b, theme::ButtonVariant::text);
    theme::setButtonForeground(b, color);
    return b;
}

// A small outlined tag beside an account's address.
class Badge final : public QWidget {
public:
    Badge(QString text, QColor color, const QString &tooltip, QWidget *parent)
        : QWidget(parent), m_text(std::move(text)), m_color(std::move(color))
    {
        setToolTip(tooltip);
        // Reads the member, because the parameter `text` was already moved from in the initializer
        // list.
        setAccessibleName(m_text);
        m_style = theme::TextStyle{11, 600, 0.2, 1.2, m_color};
        const QFontMetrics metrics(m_style.font());
        // Leaves 7 pixels at each side of the text and 3 above and below it. Text 60 wide and 14
        // high gives a badge of 74 by 20. The metrics must come from the same font that paintEvent
        // sets, or the text would no longer fit its frame.
        setFixedSize(metrics.horizontalAdvance(m_text) + 14, metrics.height() + 6);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(m_color, 1));
        // Half a pixel inwards on each side puts the middle of the 1-pixel pen on pixel centres,
        // so the outline stays sharp and is not cut off at the widget's edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        painter.setFont(m_style.font());
        painter.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    QColor m_color;
    theme::TextStyle m_style;
};

// An account's group header: its arrow and title; a click anywhere on it opens or closes it.
class GroupHeader final : public QWidget {
public:
    // The header holds no open state of its own: `open` only picks the arrow here. `toggle` has to
    // record the new state and have the header made again.
    GroupHeader(const QString &title, bool open, std::function<void()> toggle, QWidget *parent)
        : QWidget(parent), m_toggle(std::move(toggle))
    {
        setObjectName(QStringLiteral("calendarAccountGroup"));
        setAccessibleName(title);
        setCursor(Qt::PointingHandCursor);
        // Lets Tab and clicks give the header focus, which keyPressEvent needs to receive keys.
        setFocusPolicy(Qt::StrongFocus);
        const theme::AppColors colors = theme::appColorsOf(parent);
        auto *line = new QHBoxLayout(this);
        line->setContentsMargins(0, 4, 0, 4);
        line->setSpacing(4);
        auto *arrow = new QLabel(this);
        arrow->setPixmap(icons::namedPixmap(open ? QStringLiteral("expand_more") : QStringLiteral("chevron_right"), 18,
                                            colors.textSecondary));
        line->addWidget(arrow);
        auto *text = new theme::TextLabel(title, theme::TextStyle{13, 700, 0, 1.35, colors.text}, this);
        text->setMaxLines(1);
        // Ignoring the text's own width keeps a long account address from widening the settings
        // page; the label takes whatever the row has left.
        text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(text, 1);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A press that is dragged off the header and released elsewhere does nothing, as with an
        // ordinary button.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_toggle();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // Other keys go to the base class, which leaves them unaccepted so that a parent can still
        // handle them.
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            m_toggle();
        else
            QWidget::keyPressEvent(event);
    }

private:
    std::function<void()> m_toggle;
};

// The grey bar that stands for rows still loading.
class PlaceholderRow final : public QWidget {
public:
    PlaceholderRow(int height, const QString &announced, QWidget *parent) : QWidget(parent)
    {
        setFixedHeight(height);
        // The bar has no text, so what is being loaded is given to assistive technology only, as
        // the accessible name.
        setAccessibleName(announced);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The colour is looked up at each paint, so the bar needs no stored palette.
        painter.setBrush(theme::appColorsOf(this).backgroundSunken);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
};

// A round swatch in a square tap area.
class Swatch final : public QToolButton {
public:
    Swatch(QColor color, QWidget *parent) : QToolButton(parent), m_color(std::move(color))
    {
        setFixedSize(kTouchTarget, kTouchTarget);
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("Calendar color"));
        setAccessibleName(QStringLiteral("Calendar color"));
        // With auto-raise the button's frame appears only under the pointer; at rest the circle
        // stands alone.
        setAutoRaise(true);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // The base class paints first so that its hover and pressed background lies beneath the
        // circle.
        QToolButton::paintEvent(event);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        // A radius of 7 draws a circle 14 pixels across in the middle of the 28-pixel button, so
        // the area that takes clicks is twice as wide as what is seen.
        painter.drawEllipse(QRectF(rect()).center(), 7, 7);
    }

private:
    QColor m_color;
};

} // namespace

QColor parseCalendarColor(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return kBlue;
    QString digits = *text;
    digits.remove(QLatin1Char('#'));
    bool ok = false;
    // The leading FF is the alpha byte: "#3E5766" becomes "FF3E5766", an opaque colour in the ARGB
    // order that fromRgba expects.
    const uint argb = (QStringLiteral("FF") + digits).toUInt(&ok, 16);
    // The empty check is needed besides `ok`: for "#" alone nothing is left after the sign is
    // removed, yet "FF" by itself still parses as a number. More than six digits would push the FF
    // out of the alpha byte.
    if (!ok || digits.isEmpty() || digits.size() > 6)
        return kBlue;
    return QColor::fromRgba(argb);
}

const QList<CalendarColorChoice> &calendarColorChoices()
{
    // Built once on the first call and kept for the life of the program, so the returned reference
    // stays valid. The hex values must stay in capitals: the colour menu upper-cases the stored
    // colour and compares it with these as they stand.
    static const QList<CalendarColorChoice> choices{{QStringLiteral("Auto"), kAuto},
                                                    {QStringLiteral("Blue"), QStringLiteral("#3E5766")},
                                                    {QStringLiteral("Olive"), QStringLiteral("#7A8560")},
                                                    {QStringLiteral("Amber"), QStringLiteral("#D99C3B")},
                                                    {QStringLiteral("Clay"), QStringLiteral("#C79472")},
                                                    {QStringLiteral("Plum"), QStringLiteral("#8E6B8E")}};
    return choices;
}

QString calendarStatusText(const ts::AsyncValue<QList<GoogleAccount>> &accounts)
{
    // The error is tested first, so a state that has both an error and an earlier value still
    // reports the error.
    if (accounts.hasError())
        return QStringLiteral("Unable to check status.");
    if (!accounts.isData())
        return QStringLiteral("Checking…");
    const qsizetype n = accounts.value().size();
    if (n == 0)
        return QStringLiteral("Not connected.");
    // One account gives "1 account connected." and two give "2 accounts connected."; zero has
    // already returned above.
    return QString::number(n) + QStringLiteral(" account") + (n >= 2 ? QStringLiteral("s") : QString())
           + QStringLiteral(" connected.");
}

// ---- Google Calendar -----------------------------------------------------------------------

GoogleCalendarSettingsSection::GoogleCalendarSettingsSection(ts::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_watch(container)
{
    setObjectName(QStringLiteral("googleCalendarSettingsSection"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(12, 4, 12, 8);
    m_column->setSpacing(8);
    // The new value is ignored because rebuild() reads everything it needs from the container
    // itself. The generic parameter lets one handler serve providers of different types.
    const auto again = [this](const auto &) { rebuild(); };
    m_watch.on(googleCalendarSettingsAccountsProvider, again);
    m_watch.on(googleCalendarsListProvider, again);
    m_watch.on(calendarPreferencesProvider, again);
    // The first drawing uses the colours found before the section is placed in a window. If the
    // window's palette turns out to differ, event() draws again on Show.
    rebuild();
}

namespace {

// Whether a widget drawn in `drawnIn` must be drawn again after `event`.
bool paletteChanged(const QWidget *widget, const QEvent *event, const std::optional<theme::AppColors> &drawnIn)
{
    // Palettes are compared only for the events that can bring new colours, not for each mouse
    // move or paint. An empty `drawnIn` differs from any palette, so a widget not yet drawn counts
    // as changed.
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::PaletteChange && type != QEvent::StyleChange)
        return false;
    return drawnIn != theme::appColorsOf(widget);
}

} // namespace

bool GoogleCalendarSettingsSection::event(QEvent *event)
{
    // The answer is taken before the base class runs and acted on afterwards, so the content is
    // replaced only once Qt has finished its own handling. rebuild() stores the new palette, so a
    // further event with the same colours does not draw again.
    const bool redraw = paletteChanged(this, event, m_drawnIn);
    const bool handled = QWidget::event(event);
    if (redraw)
        rebuild();
    return handled;
}

// Draws the whole section from the current state: status, accounts, the add button, then the
// calendars grouped by account. It returns early wherever the later parts have nothing to show.
// What must survive a redraw, such as the closed groups, therefore has to live in the section and
// not in the row widgets.
void GoogleCalendarSettingsSection::rebuild()
{
    const theme::AppColors colors = theme::appColorsOf(this);
    m_drawnIn = colors;
    const QColor danger = colors.priorityHigh;
    const ts::AsyncValue<QList<GoogleAccount>> accounts = m_container.read(googleCalendarSettingsAccountsProvider);
    // Deletion is deferred because a rebuild can be set off by a signal from a widget inside the
    // old body, which must exist until its handler has returned.
    if (m_body)
        m_body->deleteLater();
    m_body = new QWidget(this);
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(8);
    m_column->addWidget(m_body);

    // Green needs at least one connected account; "Checking…" and "Not connected." share the muted
    // colour.
    const QColor statusColor = accounts.hasError() ? danger
                               : (accounts.isData() && !accounts.value().isEmpty()) ? colors.green
                                                                                   : colors.textMuted;
    theme::TextLabel *status = label(calendarStatusText(accounts), statusColor, 13, 600, m_body);
    status->setObjectName(QStringLiteral("calendarStatus"));
    body->addWidget(status);
    theme::TextLabel *about = label(QStringLiteral("View your Google Calendar events alongside your tasks. Connect multiple accounts to "
                                         "see all your calendars at once."),
                          colors.textSecondary, 13, 400, m_body);
    about->setWordWrap(true);
    body->addWidget(about);

    // The placeholder and the early return are for the very first load only. If a value is already
    // there while the state is not plain data, the rows stay listed below "Checking…".
    if (!accounts.hasValue() && !accounts.hasError()) {
        body->addWidget(new PlaceholderRow(36, QStringLiteral("your calendar accounts"), m_body));
        return;
    }
    // An error empties the list even if an earlier value exists, so the section then shows the
    // failed status and the add button but no accounts and no calendars.
    const QList<GoogleAccount> list = accounts.hasValue() && !accounts.hasError() ? accounts.value() : QList<GoogleAccount>{};
    if (!list.isEmpty()) {
        theme::TextLabel *heading = label(QStringLiteral("CONNECTED ACCOUNTS"), colors.textMuted, 11, 700, m_body);
        heading->setContentsMargins(0, 8, 0, 0);
        body->addWidget(heading);
    }
    for (const GoogleAccount &account : list) {
        auto *row = new QWidget(m_body);
        row->setObjectName(QStringLiteral("googleAccountRow"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        auto *icon = new QLabel(row);
        icon->setPixmap(icons::namedPixmap(QStringLiteral("account_circle"), 20, colors.textSecondary));
        line->addWidget(icon);
        theme::TextLabel *email = label(account.email, colors.text, 14, 400, row);
        email->setMaxLines(1);
        email->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(email, 1);
        // A lost sign-in takes precedence: an account that is read-only and also needs
        // reconnecting shows only the "Needs reconnect" badge.
        if (account.needsReauth)
            line->addWidget(new Badge(QStringLiteral("Needs reconnect"), danger,
                                  QStringLiteral("Google rejected this account's refresh token (revoked, password changed, or "
                                                 "expired). Click Reconnect to sign in again, the calendar and its visibility "
                                                 "settings will be restored."),
                                  row));
        else if (account.readOnly)
            line->addWidget(new Badge(QStringLiteral("Read-only"), colors.textSecondary,
                                  QStringLiteral("This account has read-only access. Events can be viewed but not modified. To "
                                                 "change this, disconnect and reconnect with full access."),
                                  row));
        if (account.needsReauth) {
            QPushButton *reconnect = textButton(QStringLiteral("Reconnect"), danger, QStringLiteral("reconnectButton"), row);
            // The account is captured by copy because `list` is gone by the time of the click. Its
            // own readOnly flag is passed on, so reconnecting asks for the same access as before,
            // with forceReauth set.
            connect(reconnect, &QPushButton::clicked, this, [this, account] {
                toolkit::async::runDetached(connectGoogleCalendar(account.readOnly, true), QStringLiteral("[GoogleCalendar] reconnect"));
            });
            line->addWidget(reconnect);
        }
        QPushButton *disconnect = textButton(QStringLiteral("Disconnect"), colors.textMuted, QStringLiteral("disconnectButton"), row);
        connect(disconnect, &QPushButton::clicked, this, [this, account] { disconnectAccount(account); });
        line->addWidget(disconnect);
        body->addWidget(row);
    }
    auto *add = new QPushButton(QIcon(icons::namedPixmap(QStringLiteral("add"), 18, colors.text)), QStringLiteral("Add Google account"), m_body);
    add->setObjectName(QStringLiteral("addGoogleAccountButton"));
    add->setCursor(Qt::PointingHandCursor);
    add->setMinimumHeight(36);
    theme::setButtonVariant(add, theme::ButtonVariant::outlined);
    connect(add, &QPushButton::clicked, this, [this] { showAccessChooser(); });
    body->addWidget(add);
    // Calendars belong to accounts, so without any account the visibility part and its provider
    // are left alone.
    if (list.isEmpty())
        return;

    theme::TextLabel *visibility = label(QStringLiteral("CALENDAR VISIBILITY"), colors.textMuted, 11, 700, m_body);
    visibility->setContentsMargins(0, 8, 0, 0);
    body->addWidget(visibility);
    const ts::AsyncValue<QList<GoogleCalendar>> calendars = m_container.read(googleCalendarsListProvider);
    if (calendars.hasError()) {
        theme::TextLabel *failed = label(QStringLiteral("Failed to load calendars. Check your connection and try again."), danger, 13, 400, m_body);
        failed->setWordWrap(true);
        body->addWidget(failed);
        return;
    }
    if (!calendars.hasValue()) {
        for (int i = 0; i < 2; ++i)
            body->addWidget(new PlaceholderRow(28, QStringLiteral("your calendars"), m_body));
        return;
    }
    // Missing preferences do not hold the calendars back. With an empty list each calendar counts
    // as visible and takes its own colour until the preferences arrive and the watch redraws.
    const ts::AsyncValue<QList<CalendarPreference>> preferences = m_container.read(calendarPreferencesProvider);
    const QList<CalendarPreference> chosen = preferences.hasValue() ? preferences.value() : QList<CalendarPreference>{};
    // The map sorts by title, so `order` separately keeps the titles as they first appear.
    // Calendars of "work", "home", "work" give the headers "work" and "home", with two rows under
    // the first.
    QStringList order;
    std::map<QString, QList<GoogleCalendar>> groups;
    for (const GoogleCalendar &calendar : calendars.value()) {
        const QString title = calendar.accountEmail.value_or(QStringLiteral("Unknown"));
        if (!groups.count(title))
            order.append(title);
        groups[title].append(calendar);
    }
    for (const QString &title : order) {
        // Groups are open unless listed as closed, so a newly connected account starts open. The
        // set is keyed by the title shown, which means calendars without an address share the one
        // "Unknown" group.
        const bool open = !m_closedGroups.contains(title);
        body->addWidget(new GroupHeader(title, open,
                                        [this, title] {
                                            // remove() tells whether the title was in the set. If
                                            // it was, the group is now open and nothing more is
                                            // needed; if not, the group was open and is added as
                                            // closed.
                                            if (!m_closedGroups.remove(title))
                                                m_closedGroups.insert(title);
                                            // Not from inside the header's own event: it goes with the rebuild.
                                            QMetaObject::invokeMethod(this, [this] { rebuild(); }, Qt::QueuedConnection);
                                        },
                                        m_body));
        if (!open)
            continue;
        for (const GoogleCalendar &calendar : groups[title]) {
            // The same id, empty if the calendar has none, is used to find the preference here and
            // to save changes below, so both refer to the same entry.
            const QString accountId = calendar.accountId.value_or(QString());
            const std::optional<CalendarPreference> preference = models::findCalendarPreference(chosen, accountId, calendar.id);
            // A calendar without a stored preference is shown; only an explicit choice hides it.
            const bool visible = !preference || preference->visible;
            auto *row = new QWidget(m_body);
            row->setObjectName(QStringLiteral("calendarVisibilityRow"));
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(20, 0, 0, 0);
            line->setSpacing(8);
            // The user's colour comes first, then the calendar's own, and parseCalendarColor
            // supplies its fallback if neither is usable.
            const std::optional<QString> colour = preference && preference->color ? preference->color : calendar.backgroundColor;
            auto *swatch = new Swatch(parseCalendarColor(colour), row);
            // The handler holds the preference as it was at this drawing. That stays current
            // because a change in the preferences rebuilds the rows with new swatches and new
            // copies.
            connect(swatch, &QToolButton::clicked, this, [this, swatch, calendar, accountId, preference] {
                QList<overlay::PopupMenuItem> items;
                for (const CalendarColorChoice &choice : calendarColorChoices()) {
                    const bool isAuto = choice.value == kAuto;
                    // "Auto" is ticked when no colour is stored. A stored "#7a8560" is upper-cased
                    // and ticks "Olive"; a stored colour outside the list ticks nothing.
                    const bool checked = isAuto ? !(preference && preference->color)
                                                : (preference && preference->color && preference->color->toUpper() == choice.value);
                    overlay::PopupMenuItem item;
                    item.value = choice.value;
                    item.label = choice.name + (checked ? QStringLiteral("  ✓") : QString());
                    item.icon = QChar(0x25CF);
                    // The "Auto" entry is drawn in the calendar's own colour, so the user sees
                    // what choosing it will give.
                    item.color = parseCalendarColor(isAuto ? calendar.backgroundColor : std::optional(choice.value));
                    items.append(item);
                }
                const QPoint at = swatch->mapToGlobal(QPoint(0, swatch->height()));
                // The coroutine lambda captures nothing and takes everything as parameters.
                // Parameters are copied into the coroutine's frame, while captures would vanish
                // with the temporary lambda at the first suspension. The swatch is used only
                // before this point, since a rebuild may delete it while the menu is open.
                toolkit::async::runDetached(
                    [](GoogleCalendarSettingsSection *self, toolkit::async::Lifetime::Guard alive, QList<overlay::PopupMenuItem> items,
                       overlay::MenuPosition position, QString accountId, QString calendarId) -> QCoro::Task<> {
                        auto choosing = overlay::showAppPopupMenu(self, std::move(items), position);
                        const std::optional<QVariant> picked = co_await std::move(choosing);
                        // The guard is tested before `self` is used. An empty result means that
                        // the menu closed without a choice, and nothing is saved.
                        if (!alive || !picked)
                            co_return;
                        const QString value = picked->toString();
                        const std::optional<QString> color = value == kAuto ? std::nullopt : std::optional(value);
                        ts::Container *container = &self->m_container;
                        // The closure holds the container and plain copies, not the section, so it
                        // can be run again unchanged when the user chooses to retry.
                        self->runCalendarSettingChange([container, accountId, calendarId, color] {
                            return container->notifier(calendarPreferencesProvider).setColor(accountId, calendarId, color);
                        });
                    }(this, m_lifetime.guard(), std::move(items), overlay::anchorRectOf(this, at), accountId, calendar.id),
                    QStringLiteral("[CalendarPreferences] colour menu"));
            });
            line->addWidget(swatch);
            theme::TextLabel *name = label(calendar.summary.value_or(calendar.id), visible ? colors.text : colors.textFaint, 14, 400, row);
            name->setMaxLines(1);
            name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            line->addWidget(name, 1);
            auto *toggle = new theme::Switch(row);
            toggle->setObjectName(QStringLiteral("calendarVisibleSwitch"));
            toggle->setChecked(visible);
            toggle->setAccessibleName(calendar.summary.value_or(calendar.id));
            // The click only asks the notifier to flip the stored value. The switch's lasting
            // state comes from the preference read at the next rebuild.
            connect(toggle, &QAbstractButton::clicked, this, [this, accountId, id = calendar.id] {
                ts::Container *container = &m_container;
                runCalendarSettingChange(
                    [container, accountId, id] { return container->notifier(calendarPreferencesProvider).toggleVisible(accountId, id); });
            });
            line->addWidget(toggle);
            body->addWidget(row);
        }
    }
}

void GoogleCalendarSettingsSection::showAccessChooser()
{
    const QList<overlay::AlertButton> buttons{
        {QStringLiteral("Full access"), QStringLiteral("full"), QStringLiteral("fullAccessChoice"), true},
        {QStringLiteral("Read-only"), QStringLiteral("read"), QStringLiteral("readOnlyChoice"), false},
    };
    // The dialog has to be opened before the lookups below: they search this window for the object
    // names given as the third text of each button, and would find nothing earlier.
    overlay::openAlertDialog(this, QStringLiteral("Add Google account"),
                             QStringLiteral("Choose the level of access for this account.\nFull access: view and modify "
                                            "events. Read-only: view events only, no modifications."),
                             buttons);
    // The dialog answers through its buttons' values.
    for (QPushButton *button : window()->findChildren<QPushButton *>(QStringLiteral("fullAccessChoice")))
        connect(button, &QPushButton::clicked, this, [this] {
            toolkit::async::runDetached(connectGoogleCalendar(false, false), QStringLiteral("[GoogleCalendar] connect"));
        });
    for (QPushButton *button : window()->findChildren<QPushButton *>(QStringLiteral("readOnlyChoice")))
        connect(button, &QPushButton::clicked, this, [this] {
            toolkit::async::runDetached(connectGoogleCalendar(true, false), QStringLiteral("[GoogleCalendar] connect"));
        });
}

// Works in two waits: the integration actions supply a sign-in address, then the browser is asked
// to open it. The result says nothing about whether signing in succeeded; a new account shows up
// later through the accounts watch. Exceptions end here as an error message and false.
QCoro::Task<bool> GoogleCalendarSettingsSection::connectGoogleCalendar(bool readOnly, bool forceReauth)
{
    // The guard and the container pointer are taken before the first wait, because the section and
    // its members may be gone once the coroutine resumes.
    const auto alive = m_lifetime.guard();
    ts::Container *container = &m_container;
    try {
        // The two flags are in the opposite order to this method's own parameters. Both are bool,
        // so the compiler would not notice a swap.
        auto starting = container->notifier(calendarIntegrationActionsProvider).startConnect(forceReauth, readOnly);
        const QString url = co_await std::move(starting);
        // If the section was closed while the address was being fetched, the browser is not
        // opened.
        if (!alive)
            co_return false;
        auto opening = settings::launchLink(*container, QUrl(url),
                                            QStringLiteral("Could not open the browser to connect Google Calendar."));
        const bool opened = co_await std::move(opening);
        // If the browser did open but the section has gone meanwhile, the result is still true and
        // only the toast is left out.
        if (!opened || !alive)
            co_return opened;
        feedback::showToast(*container, QStringLiteral("Finish signing in, we'll bring you back automatically."));
        co_return true;
    } catch (...) {
        if (alive)
            feedback::showOperationError(*container, std::current_exception());
    }
    co_return false;
}

void GoogleCalendarSettingsSection::disconnectAccount(const GoogleAccount &account)
{
    // The account is copied into the coroutine, since the caller's reference may end while the
    // confirmation is open.
    toolkit::async::runDetached(
        [](GoogleCalendarSettingsSection *self, toolkit::async::Lifetime::Guard alive, GoogleAccount account) -> QCoro::Task<> {
            auto asking = overlay::showConfirmDialog(
                self, QStringLiteral("Disconnect this account?"),
                QStringLiteral("Events from ") + account.email
                    + QStringLiteral(" stop showing on your calendar. Your visibility and color choices are kept, so "
                                     "reconnecting brings them back."),
                QStringLiteral("Disconnect"), true);
            const bool confirmed = co_await std::move(asking);
            if (!alive || !confirmed)
                co_return;
            ts::Container *container = &self->m_container;
            try {
                auto removing = container->notifier(calendarIntegrationActionsProvider).disconnect(account.id);
                // No row is removed here. The list changes when the accounts provider reports its
                // new value and the watch rebuilds the section.
                co_await std::move(removing);
            } catch (...) {
                if (alive)
                    feedback::showOperationError(*container, std::current_exception());
            }
        }(this, m_lifetime.guard(), account),
        QStringLiteral("[GoogleCalendar] disconnect"));
}

// Takes a function that starts the change, not a running task, because a task can be awaited only
// once while a retry has to start a new one. The visibility switch and the colour menu both save
// through here.
void GoogleCalendarSettingsSection::runCalendarSettingChange(std::function<QCoro::Task<>()> change)
{
    toolkit::async::runDetached(
        [](GoogleCalendarSettingsSection *self, toolkit::async::Lifetime::Guard alive,
           std::function<QCoro::Task<>()> change) -> QCoro::Task<> {
            try {
                // `change` is a parameter of the coroutine, so it stays alive in the frame for as
                // long as the task it started is running.
                auto running = change();
                co_await std::move(running);
            } catch (...) {
                // With the section gone there is nothing to offer a retry from, so the failure
                // ends silently.
                if (!alive)
                    co_return;
                feedback::showErrorToast(self->m_container,
                                         QStringLiteral("Couldn't save that calendar setting, check your connection and try again."),
                                         [self, alive, change] {
                                             // The toast can outlast the section, hence the second
                                             // test of the guard. Retrying goes through this same
                                             // method, so another failure shows the toast and its
                                             // retry again.
                                             if (alive)
                                                 self->runCalendarSettingChange(change);
                                         },
                                         std::chrono::seconds(4));
            }
        }(this, m_lifetime.guard(), std::move(change)),
        QStringLiteral("[CalendarPreferences] change"));
}

// ---- Meeting notes -------------------------------------------------------------------------

namespace {

// Each depth of the picker's entries stands this much further in.
constexpr int kDepthIndent = 16;

// An option's icon in the secondary text colour of the theme where it stands.
class DestinationIcon final : public QWidget {
public:
    // Made without a parent; whoever calls the factory from destinationIcon() has to place the
    // widget and so take ownership.
    explicit DestinationIcon(QString name) : m_name(std::move(name)) { setFixedSize(16, 16); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The pixmap is made at paint time, so it follows the theme around it, and the device
        // pixel ratio keeps it sharp on high-density screens. The temporary painter ends with the
        // statement.
        QPainter(this).drawPixmap(0, 0, icons::namedPixmap(m_name, 16, theme::appColorsOf(this).textSecondary,
                                                           devicePixelRatioF()));
    }

private:
    QString m_name;
};

// The inbox's icon, an area's own, or a folder for a project.
std::function<QWidget *()> destinationIcon(const EventNoteDestinationOption &option)
{
    // The inbox is tested by value first, so its depth does not matter. An entry at depth 0
    // without an icon gets "folder_open", and one at depth 1 gets "folder" even if it has an icon.
    const QString name = option.value == QStringLiteral("inbox") ? QStringLiteral("inbox")
                         : option.depth == 0                     ? option.icon.value_or(QStringLiteral("folder_open"))
                                                                 : QStringLiteral("folder");
    // Returns a factory because a widget can stand in one place only; each call makes another. It
    // captures just the name, so it does not depend on the option, which lives in a list local to
    // rebuild().
    return [name]() -> QWidget * { return new DestinationIcon(name); };
}

} // namespace

EventNoteDestinationRow::EventNoteDestinationRow(ts::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_watch(container)
{
    setObjectName(QStringLiteral("eventNoteDestinationRow"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The holder is handed to the control row below and stays for the life of this widget.
    // rebuild() swaps only the control inside it, so the row's title and description are not made
    // again.
    m_holder = new QWidget;
    auto *holding = new QHBoxLayout(m_holder);
    holding->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new settings::SettingsControlRow(QStringLiteral("eventNoteDestinationControlRow"),
                                                       QStringLiteral("Save location"),
                                                       QStringLiteral("Where a note created from a calendar event goes."),
                                                       m_holder, this));
    const auto again = [this](const auto &) { rebuild(); };
    m_watch.on(organize::destinationAreasProvider, again);
    m_watch.on(eventNoteDestinationProvider, again);
    rebuild();
}

bool EventNoteDestinationRow::event(QEvent *event)
{
    const bool redraw = paletteChanged(this, event, m_drawnIn);
    const bool handled = QWidget::event(event);
    if (redraw)
        rebuild();
    return handled;
}

// Shows one of three controls, depending on the areas: plain text on error, an empty space while
// loading, or the picker. Exactly one becomes m_control and is put into the holder at the end.
void EventNoteDestinationRow::rebuild()
{
    const theme::AppColors colors = theme::appColorsOf(this);
    m_drawnIn = colors;
    // Deferred because a pick can change the destination and so lead here while the picker's own
    // callback is still running.
    if (m_control)
        m_control->deleteLater();
    const ts::AsyncValue<QList<models::AreaWithProjects>> areas = m_container.read(organize::destinationAreasProvider);
    if (areas.hasError()) {
        // Without the areas there is nothing to choose from, so a fixed "Inbox" stands in place of
        // the picker. The stored destination is not changed.
        m_control = label(QStringLiteral("Inbox"), colors.text, 14, 400, m_holder);
    } else if (!areas.isData()) {
        // An empty square holds the place until the areas arrive and the watch rebuilds.
        m_control = new QWidget(m_holder);
        m_control->setFixedSize(24, 24);
    } else {
        auto *picker = new menus::DropdownBox(m_holder);
        picker->setObjectName(QStringLiteral("eventNoteDestinationPicker"));
        picker->setBoxLabel(QStringLiteral("Save location"));
        picker->setMinimumWidth(220);
        // From the areas given here: reading the options unit while the areas' change is being told
        // reads as a cycle of the two.
        const QList<EventNoteDestinationOption> options = eventNoteDestinationOptions(areas.value());
        const QString chosen = m_container.read(eventNoteDestinationProvider);
        // Stays 0 if the stored destination is not among the options, for example after its
        // project is gone. The picker then shows the first entry, but nothing is written until the
        // user picks.
        int selected = 0;
        QList<menus::DropdownOption> entries;
        QStringList values;
        for (const EventNoteDestinationOption &option : options) {
            entries.append({option.label, destinationIcon(option), option.depth * kDepthIndent});
            // Kept in step with `entries`, so the index that the picker reports finds the matching
            // value.
            values.append(option.value);
            // The entry is already appended here, so its index is one less than the size: a match
            // on the third option gives 3 - 1 = 2.
            if (option.value == chosen)
                selected = int(entries.size()) - 1;
        }
        picker->setOptions(std::move(entries), selected);
        picker->setOnPick([this, values](int index) {
            // value() returns an empty string for an index outside the list, and the test below
            // then drops the pick.
            const QString value = values.value(index);
            // The options are read afresh because an area or project may have gone since the
            // picker was filled, and a destination that no longer exists must not be saved. This
            // runs on a pick, outside the areas' notification, so the options unit can be read
            // here.
            const QList<EventNoteDestinationOption> now = m_container.read(eventNoteDestinationOptionsProvider);
            if (value.isEmpty() || std::none_of(now.begin(), now.end(), [&](const auto &o) { return o.value == value; }))
                return;
            toolkit::async::runDetached(m_container.notifier(eventNoteDestinationProvider).set(value),
                                        QStringLiteral("[EventNoteDestination] set"));
        });
        m_control = picker;
    }
    m_holder->layout()->addWidget(m_control);
}

// Registers functions, not widgets: a section is made each time its function is called with a
// container. The widgets have no parent at that point, which is why each section checks its
// palette again when it is shown.
void registerCalendarSettingsSections()
{
    settings::addSettingsBlock({settings::SettingsSlot::integrations, 0, [](ts::Container &container) -> QList<QWidget *> {
                                    return {new GoogleCalendarSettingsSection(container)};
                                }});
    settings::addSettingsBlock({settings::SettingsSlot::meetingNotes, 0, [](ts::Container &container) -> QList<QWidget *> {
                                    return {new EventNoteDestinationRow(container)};
                                }});
}

} // namespace calendar
