/*
 * Shows the quick-find dialog: one text field whose content decides between quick actions, ">"
 * commands and search results. Each edit goes through `textChanged`, which stores the text, writes
 * the query unit and calls `rebuild`; the watched units call `rebuild` again as replies arrive.
 * `rebuild` first picks the page and rows of the body, then fits the panel's height to them. The
 * selection is an item index, which `m_rowOfItem` translates to a list row because header rows
 * take up places too. Keyboard and mouse share that selection, and both end in `runCommand` or
 * `openResult`, which dismiss the dialog before they act.
 */
#include "app/features/search/ui/quick_find_modal.h"

#include "app/components/add_buttons/state/route_anchor.h"
#include "app/components/add_buttons/ui/show_composer.h"
#include "app/components/controls/ui/choice_chip.h"
#include "app/components/entities/state/entity_kinds.h"
#include "app/components/entities/state/entity_route.h"
#include "app/components/feedback/state/toast_notices.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/loading/ui/delayed_skeleton.h"
#include "app/components/loading/ui/skeleton_views.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/overlay/ui/app_search_field.h"
#include "app/components/overlay/ui/surface_card.h"
#include "app/components/pickers/state/search_match.h"
#include "app/components/quick_find/ui/quick_find_list.h"
#include "app/components/quick_find/ui/quick_find_row_delegate.h"
#include "app/components/structure/ui/flow_layout.h"
#include "app/components/structure/ui/hairline_divider.h"
#include "app/components/structure/ui/key_cap.h"
#include "app/components/theme/state/theme_mode_units.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/core/api/api_error.h"
#include "app/features/assistant/assistant_module.h"
#include "app/features/navigation/navigation_module.h"
#include "app/features/notes/notes_module.h"
#include "app/features/panels/panels_module.h"
#include "app/features/search/state/recent_searches.h"
#include "app/features/search/state/search_units.h"
#include "toolkit/async/detached.h"
#include "toolkit/log/log.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace search {

namespace ts = toolkit::state;
using models::SearchResult;

namespace {

constexpr int kMaxWidth = 520;
// The panel's height is clamped between these two bounds; neither includes the shadow room, which
// is added when the widget itself is sized.
constexpr int kMinHeight = 200;
constexpr int kMaxHeight = 460;
constexpr int kWindowMargin = 48;
constexpr qreal kRadius = 10;
// Room round the panel for its shadow.
constexpr int kShadowRoom = 14;
constexpr char32_t kCommandGlyph = 0xE15F; // chevron_right
constexpr char32_t kOfflineGlyph = 0xE173; // cloud_off
constexpr char32_t kFailedGlyph = 0xE238; // error_outline
constexpr char32_t kRecentGlyph = 0xE314; // history
// Each switch shows its state: an empty box while off, a ticked one while on.
constexpr char32_t kSwitchOffGlyph = 0xE158; // check_box_outline_blank
constexpr char32_t kSwitchOnGlyph = 0xE157;  // check_box

QString routeOf(const char *route)
{
    return QString::fromLatin1(route);
}

theme::TextStyle captionStyle()
{
    return theme::TextStyle{11, 700, 0.4, 1.2};
}

// Empty when the container has no router; callers treat that as "nowhere", so no command is hidden
// for being the current page.
QString lastLocation(ts::Container &container)
{
    if (toolkit::router::Router *router = navigation::appRouterOf(container))
        return router->location();
    return {};
}

// Runs detached after the dialog is dismissed, so it takes the container and nothing of the
// dialog. The container has to outlive the call.
QCoro::Task<> createUntitledNote(ts::Container *container)
{
    notes::NoteMutations &mutations = container->notifier(notes::noteMutationsProvider);
    const auto alive = mutations.lifetime();
    try {
        models::CreateNoteRequest request;
        request.title = QStringLiteral("Untitled");
        QCoro::Task<models::Note> creating = mutations.createNote(request);
        const models::Note note = co_await std::move(creating);
        // The notifier may have been disposed of during the request; then neither the panel nor
        // the toast may be touched, so both the success and the failure path test the guard first.
        if (!alive)
            co_return;
        panels::openNote(*container, note.id);
    } catch (...) {
        if (!alive)
            co_return;
        appLog(QStringLiteral("QuickFindModal: note creation failed: ")
                             + toolkit::async::describeException(std::current_exception()));
        // Shown as well: a note that never appears with no word would look like a dead command.
        feedback::showFailureToast(container->notifier(feedback::currentToastProvider), std::current_exception());
    }
}

// The body between the field and the footer, square and opaque: a keystroke's repaint of the
// rows stops here instead of going through the panel, its shadow and the page beneath.
class PanelBody final : public QStackedWidget {
public:
    // The opaque attribute tells Qt not to paint what lies beneath, which obliges `paintEvent` to
    // fill the whole exposed rectangle; any pixel left out would show stale content.
    explicit PanelBody(QWidget *parent) : QStackedWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter(this).fillRect(event->rect(), theme::appColorsOf(this).surfaceRaised);
    }
};

// A key cap and the word for what the key does.
QWidget *keyHint(const QString &key, const QString &word, QWidget *parent)
{
    auto *hint = new QWidget(parent);
    auto *row = new QHBoxLayout(hint);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new structure::KeyCap(key, hint));
    auto *label = new theme::TextLabel(word, theme::TextStyle{12, 400, 0, 1.2}, hint);
    label->setObjectName(QStringLiteral("quickFindHintWord"));
    row->addWidget(label);
    return hint;
}

} // namespace

// Built once, on the first call. An entry with a route is opened by that route; one without is
// recognised by its id in `runCommand`, so a new routeless entry needs a branch there or it does
// nothing.
const QList<PaletteCommand> &quickActionCommands()
{
    static const QList<PaletteCommand> table{
        {QStringLiteral("Create task"), 0xE05B, QStringLiteral("create_task"), std::nullopt},
        {QStringLiteral("Create note"), 0xE44A, QStringLiteral("create_note"), std::nullopt},
        {QStringLiteral("Go to Today"), 0xE66A, QStringLiteral("go_today"), routeOf("/tasks/today")},
        {QStringLiteral("Go to Connections"), 0xF051D, QStringLiteral("go_graph"), routeOf("/graph")},
        {QStringLiteral("Open settings"), 0xE57F, QStringLiteral("go_settings"), routeOf("/settings")},
    };
    return table;
}

// These appear only after ">", under the same rule of route or id. The id "toggle_ai_panel" is
// also tested in `visibleCommands`, so renaming it means changing both places.
const QList<PaletteCommand> &paletteCommands()
{
    static const QList<PaletteCommand> table{
        {QStringLiteral("Toggle dark mode"), 0xE1B0, QStringLiteral("toggle_dark_mode"), std::nullopt},
        {QStringLiteral("Go to Favorites"), 0xE5F9, QStringLiteral("go_favorites"), routeOf("/favorites")},
        {QStringLiteral("Go to Calendar"), 0xE122, QStringLiteral("go_calendar"), routeOf("/calendar")},
        {QStringLiteral("Go to Knowledge"), 0xE4EF, QStringLiteral("go_knowledge"), routeOf("/settings/knowledge")},
        {QStringLiteral("Toggle AI panel"), 0xE5C5, QStringLiteral("toggle_ai_panel"), std::nullopt},
    };
    return table;
}

QList<PaletteCommand> visibleQuickActions(const QString &location)
{
    QList<PaletteCommand> shown;
    // An empty route never equals a string, so the two create commands stay on every page. At
    // "/graph" only "Go to Connections" drops out, which leaves four.
    for (const PaletteCommand &command : quickActionCommands())
        if (command.route != location)
            shown.append(command);
    return shown;
}

QList<PaletteCommand> visibleCommands(const QString &text, const QString &location, bool assistantAvailable)
{
    // `mid(1)` drops the leading ">", so "> Cal " filters by "cal", and ">" alone gives an empty
    // filter that lets every available command through.
    const QString filter = text.mid(1).trimmed().toLower();
    QList<PaletteCommand> shown;
    for (const PaletteCommand &command : paletteCommands()) {
        if (command.route == location)
            continue;
        if (command.id == QLatin1String("toggle_ai_panel") && !assistantAvailable)
            continue;
        if (!filter.isEmpty() && !pickers::matchesSearchQuery(command.label, filter))
            continue;
        shown.append(command);
    }
    return shown;
}

// Tells whether a hover may move the selection. While a position is frozen, reports from that same
// point are refused; the first report from elsewhere lifts the freeze. Frozen at (40, 90), another
// (40, 90) gives false, then (41, 90) gives true, and after that (40, 90) is accepted again. The
// position is recorded even when the report is refused.
bool HoverSelectionGuard::report(QPoint position)
{
    m_last = position;
    if (m_frozen && *m_frozen == position)
        return false;
    m_frozen.reset();
    return true;
}

// ---- the dialog -----------------------------------------------------------------------------

QuickFindModal::QuickFindModal(ts::Container &container, overlay::Surface &surface, QWidget *parent)
    : QWidget(parent), m_container(container), m_surface(surface), m_watch(container)
{
    setObjectName(QStringLiteral("quickFindModal"));
    setAccessibleName(QStringLiteral("Quick find"));
    setAttribute(Qt::WA_TranslucentBackground);
    m_heightAnimation = new QVariantAnimation(this);
    // The animated value is the panel's height, while the widget also holds the shadow on both
    // sides: a value of 300 makes the widget 328 high.
    connect(m_heightAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setFixedHeight(value.toInt() + 2 * kShadowRoom); });
    auto *column = new QVBoxLayout(this);
    // The extra pixel keeps the children off the panel's one-pixel border, which this widget
    // paints beneath them.
    column->setContentsMargins(kShadowRoom + 1, kShadowRoom + 1, kShadowRoom + 1, kShadowRoom + 1);
    column->setSpacing(0);

    overlay::AppSearchFieldOptions options;
    options.hint = QStringLiteral("Search or type > for commands\u2026");
    options.variant = overlay::SearchFieldVariant::inline_;
    options.onChanged = [this](const QString &text) { textChanged(text); };
    m_field = new overlay::AppSearchField(options, this);
    m_field->setObjectName(QStringLiteral("quickFindField"));
    // Its icon in line with the rows' icons.
    m_field->setContentsMargins(12, 2, 6, 2);
    // The clear button keeps its room while hidden, so the first keystroke does not make the
    // field, and the panel with it, grow.
    if (auto *clearButton = m_field->findChild<QToolButton *>(QStringLiteral("searchClear"))) {
        QSizePolicy policy = clearButton->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        clearButton->setSizePolicy(policy);
    }
    // Key presses reach the line edit first, so the dialog has to filter them there to get the
    // arrows, Enter and Escape before the field handles them.
    m_field->lineEdit()->installEventFilter(this);
    column->addWidget(m_field);
    column->addWidget(new structure::HairlineDivider(this));

    m_chips = new QWidget(this);
    m_chips->setObjectName(QStringLiteral("quickFindChips"));
    auto *chipFlow = new structure::FlowLayout(m_chips, 6, 6);
    chipFlow->setContentsMargins(12, 8, 12, 4);
    // The chips are created with their state off and their taps only write the units; the watchers
    // further down set the look, so a reset from elsewhere shows on the chips as well.
    ts::Container *state = &m_container;
    auto *completed = new controls::ChoiceChip(
        QStringLiteral("Include completed"), false,
        [state] { state->notifier(includeCompletedTasksProvider).flip(); }, m_chips);
    completed->setIcons(kSwitchOffGlyph, kSwitchOnGlyph);
    chipFlow->addWidget(completed);
    auto *archived = new controls::ChoiceChip(
        QStringLiteral("Include archived"), false, [state] { state->notifier(includeArchivedProvider).flip(); },
        m_chips);
    archived->setIcons(kSwitchOffGlyph, kSwitchOnGlyph);
    chipFlow->addWidget(archived);
    m_chips->hide();
    column->addWidget(m_chips);

    m_recents = new QWidget(this);
    m_recents->setObjectName(QStringLiteral("quickFindRecents"));
    auto *recentColumn = new QVBoxLayout(m_recents);
    recentColumn->setContentsMargins(12, 10, 12, 4);
    recentColumn->setSpacing(6);
    auto *recentHeader = new QHBoxLayout;
    auto *recentTitle = new theme::TextLabel(QStringLiteral("Recent"), captionStyle(), m_recents);
    recentTitle->setObjectName(QStringLiteral("quickFindCaption"));
    recentHeader->addWidget(recentTitle, 1);
    auto *clear = new QPushButton(QStringLiteral("Clear"), m_recents);
    clear->setObjectName(QStringLiteral("quickFindClearRecents"));
    theme::setButtonVariant(clear, theme::ButtonVariant::text);
    // Reached by Tab but not by click, so clicking it leaves the keyboard focus in the search
    // field.
    clear->setFocusPolicy(Qt::TabFocus);
    connect(clear, &QPushButton::clicked, this,
            [this] { m_container.notifier(recentSearchesProvider).clear(); });
    recentHeader->addWidget(clear);
    recentColumn->addLayout(recentHeader);
    m_recentChips = new QWidget(m_recents);
    new structure::FlowLayout(m_recentChips, 6, 6);
    recentColumn->addWidget(m_recentChips);
    column->addWidget(m_recents);

    m_degraded = new QLabel(QStringLiteral("Some results may be missing right now"), this);
    m_degraded->setObjectName(QStringLiteral("quickFindDegraded"));
    m_degraded->setContentsMargins(16, 8, 16, 0);
    m_degraded->hide();
    column->addWidget(m_degraded);

    m_body = new PanelBody(this);
    m_list = new quick_find::QuickFindList(m_body);
    m_list->setObjectName(QStringLiteral("quickFindList"));
    m_list->setContentsMargins(6, 6, 6, 6);
    m_body->addWidget(m_list);
    m_skeleton = loading::skeletonListView(QStringLiteral("results"),
                                           loading::SkeletonRow{loading::SkeletonLeading::square, 18, 220, std::nullopt,
                                                                QMarginsF(12, 8, 12, 8)},
                                           4);
    m_body->addWidget(m_skeleton);
    m_message = new QWidget(m_body);
    m_message->setObjectName(QStringLiteral("quickFindMessage"));
    auto *messageColumn = new QVBoxLayout(m_message);
    messageColumn->setContentsMargins(24, 24, 24, 24);
    messageColumn->setSpacing(10);
    messageColumn->addStretch(1);
    m_messageIcon = new QLabel(m_message);
    m_messageIcon->setAlignment(Qt::AlignCenter);
    messageColumn->addWidget(m_messageIcon);
    m_messageText = new QLabel(m_message);
    m_messageText->setObjectName(QStringLiteral("quickFindMessageText"));
    m_messageText->setAlignment(Qt::AlignCenter);
    m_messageText->setWordWrap(true);
    messageColumn->addWidget(m_messageText);
    m_retry = new QPushButton(QStringLiteral("Retry"), m_message);
    m_retry->setObjectName(QStringLiteral("quickFindRetry"));
    // Invalidates the results unit itself, since the filtered unit only derives from it and would
    // repeat the same error. The focus goes back to the field because the button is hidden once
    // the message page gives way, and typing should carry on.
    connect(m_retry, &QPushButton::clicked, this, [this] {
        m_container.invalidate(searchResultsProvider);
        m_field->lineEdit()->setFocus(Qt::OtherFocusReason);
    });
    messageColumn->addWidget(m_retry, 0, Qt::AlignHCenter);
    messageColumn->addStretch(1);
    m_body->addWidget(m_message);
    // The body takes what the panel's height leaves; the parts above it keep their own.
    m_body->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    column->addWidget(m_body, 1);

    column->addWidget(new structure::HairlineDivider(this));
    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(14, 8, 14, 8);
    footer->setSpacing(16);
    footer->addWidget(keyHint(QStringLiteral("\u2191\u2193"), QStringLiteral("navigate"), this));
    footer->addWidget(keyHint(QStringLiteral("\u21B5"), QStringLiteral("open"), this));
    footer->addWidget(keyHint(QStringLiteral(">"), QStringLiteral("commands"), this));
    footer->addStretch(1);
    footer->addWidget(keyHint(QStringLiteral("esc"), QStringLiteral("close"), this));
    column->addLayout(footer);

    // The chips are rebuilt before `rebuild`, which decides whether the recents section shows and
    // measures it for the panel's height.
    m_watch.on(recentSearchesProvider, [this](const QStringList &recents) {
        buildRecents(recents);
        rebuild();
    });
    // Both the raw and the filtered results are watched, because `rebuildBody` reads both: the raw
    // ones for the kind chips and the degraded notice, the filtered ones for the rows.
    m_watch.on(searchResultsProvider, [this](const ts::AsyncValue<SearchResponse> &) { rebuild(); });
    // Each chip follows only its own option; the results follow all three through the filtered unit.
    m_watch.on(includeCompletedTasksProvider, [completed](bool on) { completed->setChipSelected(on); });
    m_watch.on(includeArchivedProvider, [archived](bool on) { archived->setChipSelected(on); });
    m_watch.on(searchFilterProvider, [this](const std::optional<QString> &filter) {
        for (controls::ChoiceChip *chip : std::as_const(m_kindChips))
            chip->setChipSelected(filter == chip->property("kind").toString());
    });
    m_watch.on(filteredSearchResultsProvider, [this](const ts::AsyncValue<QList<SearchResult>> &) { rebuild(); });
    surface.setInitialFocus(m_field->lineEdit());
    // Gives the dialog a size before it is first shown; `showEvent` measures again.
    applyHeight(false);
}

// Only a ">" in the very first place means commands: " >" is a search. The text is not trimmed, so
// a lone space also leaves the home page and counts as a search.
QuickFindModal::Mode QuickFindModal::mode() const
{
    if (m_text.startsWith(QLatin1Char('>')))
        return Mode::commands;
    return m_text.isEmpty() ? Mode::home : Mode::search;
}

QString QuickFindModal::location() const
{
    return lastLocation(m_container);
}

// The commands on offer for the present text, empty in search mode. They are computed anew at each
// call, so the list, the item count and the activation all go by the same text and location.
QList<PaletteCommand> QuickFindModal::currentCommands() const
{
    if (mode() == Mode::home)
        return visibleQuickActions(location());
    if (mode() != Mode::commands)
        return {};
    auto *self = const_cast<QuickFindModal *>(this);
    // Read once, when the first command list is needed, and kept for the life of the dialog, so
    // the AI command does not come or go while the user is choosing.
    if (!self->m_assistantAvailable)
        self->m_assistantAvailable = m_container.read(assistant::aiAssistantAvailableProvider);
    return visibleCommands(m_text, location(), *m_assistantAvailable);
}

QStringList QuickFindModal::commandLabels() const
{
    QStringList labels;
    for (const PaletteCommand &command : currentCommands())
        labels.append(command.label);
    return labels;
}

// Counts selectable items, not rows. While the results are pending or failed it is 0, which turns
// the arrows and Enter into no-ops even if the previous rows are still on screen.
int QuickFindModal::itemCount() const
{
    if (mode() == Mode::search) {
        const auto results = m_container.read(filteredSearchResultsProvider);
        return results.isData() ? int(results.value().size()) : 0;
    }
    return int(currentCommands().size());
}

void QuickFindModal::textChanged(const QString &text)
{
    // The text and the selection are set before the query is written, because that write can bring
    // a rebuild, which has to see the new mode and start from the first item.
    m_text = text;
    m_selected = 0;
    const bool searches = !text.isEmpty() && !text.startsWith(QLatin1Char('>'));
    // Commands are never sent to the search: ">cal" writes an empty query, which also drops the
    // request of an earlier search.
    m_container.notifier(searchQueryProvider).set(searches ? text : QString());
    const bool commands = mode() == Mode::commands;
    // The field's icon is redrawn only when command mode starts or ends, not at each keystroke.
    if (commands != m_commandIcon) {
        m_commandIcon = commands;
        const QColor iconColor = commands ? theme::appColorsOf(this).text : theme::appColorsOf(this).textMuted;
        if (auto *icon = m_field->findChild<QLabel *>())
            icon->setPixmap(icons::pixmap(commands ? kCommandGlyph : overlay::kGlyphSearch, 18, iconColor,
                                          devicePixelRatioF()));
    }
    // Needed although the units are watched: going from ">c" to ">ca" leaves the query empty both
    // times, so nothing else would refresh the commands.
    rebuild();
}

void QuickFindModal::showBody(QWidget *page)
{
    m_body->setCurrentWidget(page);
}

void QuickFindModal::showMessage(const QString &text, char32_t icon, bool retry)
{
    m_messageText->setText(text);
    m_messageIcon->setPixmap(icons::pixmap(icon, 28, theme::appColorsOf(this).textMuted, devicePixelRatioF()));
    m_retry->setVisible(retry);
    showBody(m_message);
}

void QuickFindModal::buildRecents(const QStringList &recents)
{
    auto *flow = static_cast<structure::FlowLayout *>(m_recentChips->layout());
    // Later: the tapped chip may be the caller.
    while (QLayoutItem *item = flow->takeAt(0)) {
        item->widget()->hide();
        item->widget()->deleteLater();
        delete item;
    }
    // Each chip carries its own copy of the query, since the list of recents may change while the
    // chip is in use. A tap puts the text in the field with the cursor at the end, then searches
    // as if it had been typed.
    for (const QString &query : recents) {
        auto *chip = new controls::ChoiceChip(query, false, [this, query] {
            m_field->setText(query);
            m_field->lineEdit()->setCursorPosition(int(query.size()));
            textChanged(query);
            m_field->lineEdit()->setFocus(Qt::OtherFocusReason);
        }, m_recentChips);
        chip->setObjectName(QStringLiteral("quickFindRecentChip"));
        chip->setIcons(kRecentGlyph);
        flow->addWidget(chip);
        // Made while the dialog may be showing already.
        chip->show();
    }
}

// Does nothing when the kinds are the same in the same order, so the chips survive the many
// rebuilds during typing.
void QuickFindModal::buildKindChips(const QStringList &kinds)
{
    if (kinds == m_chipKinds)
        return;
    m_chipKinds = kinds;
    auto *flow = static_cast<structure::FlowLayout *>(m_chips->layout());
    // Later: the tapped chip may be the caller. The two switches stay.
    while (flow->count() > 2) {
        QLayoutItem *item = flow->takeAt(2);
        item->widget()->hide();
        item->widget()->deleteLater();
        delete item;
    }
    // The old chips are only marked for deletion, so their pointers leave this list now; the
    // filter watcher walks it and must not reach a deleted chip.
    m_kindChips.clear();
    ts::Container *container = &m_container;
    const std::optional<QString> filter = container->read(searchFilterProvider);
    for (const QString &kind : kinds) {
        auto *chip = new controls::ChoiceChip(
            entities::entityKindPluralLabel(kind), filter == kind,
            [container, kind] {
                auto &notifier = container->notifier(searchFilterProvider);
                // Tapping the kind already chosen takes the filter off. The unit is read at the
                // time of the tap, not when the chip was made.
                if (container->read(searchFilterProvider) == kind)
                    notifier.clear();
                else
                    notifier.set(kind);
            },
            m_chips);
        // The filter watcher in the constructor reads this property to find the chip to light up,
        // so the name must match there.
        chip->setProperty("kind", kind);
        flow->addWidget(chip);
        chip->show();
        m_kindChips.append(chip);
    }
}

// The body comes first, because the height is measured from the page and the row count it has just
// set.
void QuickFindModal::rebuild()
{
    rebuildBody();
    applyHeight(true);
}

// Chooses what the dialog shows from the mode and the units, keeping a page that is still useful
// while new results load. Each exit leaves the page set on purpose or deliberately untouched.
void QuickFindModal::rebuildBody()
{
    const Mode current = mode();
    const bool chips = current == Mode::search && !m_container.read(searchQueryProvider).isEmpty();
    m_chips->setVisible(chips);
    m_recents->setVisible(current == Mode::home && !m_container.read(recentSearchesProvider).isEmpty());
    m_degraded->hide();
    m_list->setQuery(current == Mode::search ? m_text : QString());
    QList<quick_find::QuickFindRow> rows;
    // Maps an item's index to its row. On the home page the header takes row 0, so item 0 is at
    // row 1; in command mode there is no header and both numbers agree.
    m_rowOfItem.clear();

    if (current != Mode::search) {
        const QList<PaletteCommand> commands = currentCommands();
        if (current == Mode::home)
            rows.append(quick_find::HeaderRow{QStringLiteral("Quick actions")});
        for (int i = 0; i < commands.size(); ++i) {
            m_rowOfItem.append(int(rows.size()));
            const PaletteCommand command = commands.at(i);
            // The callbacks copy the command and the index, since the local list is gone by the
            // time a row is clicked or hovered.
            rows.append(quick_find::CommandRow{command.icon, std::nullopt, command.label, std::nullopt,
                                               [this, command] { runCommand(command); },
                                               [this, i](QPoint at) { hoverRow(i, at); }});
        }
        // Leaving search forgets that results were shown, so the next search opens with the
        // skeleton instead of rows from an older one.
        m_shownSomething = false;
        m_shownResults.clear();
        m_list->setRows(std::move(rows));
        // A selection without a row gives -1, meaning no highlight, instead of reading past the
        // end of the list.
        m_list->setHighlighted(m_rowOfItem.value(m_selected, -1));
        if (current == Mode::commands && commands.isEmpty())
            showMessage(QStringLiteral("No matching commands"), kCommandGlyph, false);
        else
            showBody(m_list);
        return;
    }

    const auto response = m_container.read(searchResultsProvider);
    const auto filtered = m_container.read(filteredSearchResultsProvider);
    // The kinds come from the unfiltered response. Taken from the filtered one, choosing "task"
    // would remove the other chips and with them the way to switch kind directly.
    if (response.hasValue()) {
        QStringList unfilteredKinds;
        for (const SearchResult &result : response.value().results)
            if (!unfilteredKinds.contains(result.entityType))
                unfilteredKinds.append(result.entityType);
        buildKindChips(unfilteredKinds);
    }
    // The filtered unit may still be pending when the response has arrived, or the other way
    // round, so both must be settled before their values are used below.
    if (response.isLoading() || filtered.isLoading()) {
        // The previous results or error stay until the new ones arrive.
        if (!m_shownSomething)
            showBody(m_skeleton);
        return;
    }
    m_shownSomething = true;
    if (const ts::AsyncError *error = filtered.error() ? filtered.error() : response.error()) {
        // The stop of a superseded query leaves the page as it is; the newer computation will
        // report its own outcome.
        if (isQueryChanged(error->exception))
            return;
        bool offline = false;
        // The error is rethrown to learn its type: a network failure gets the offline text, and
        // any other exception, of whatever type, ends as the general one.
        try {
            error->rethrow();
        } catch (const api::ApiRequestError &failure) {
            offline = failure.isNetworkError();
        } catch (...) {
        }
        m_shownResults.clear();
        showMessage(offline ? QStringLiteral("You're offline, check your connection.") : QStringLiteral("Search failed"),
                    offline ? kOfflineGlyph : kFailedGlyph, true);
        return;
    }
    const QList<SearchResult> &results = filtered.value();
    m_shownResults = results;
    if (results.isEmpty()) {
        showMessage(QStringLiteral("No results for \"") + m_text + QLatin1Char('"'), overlay::kGlyphSearch, false);
        return;
    }
    m_degraded->setVisible(response.value().degraded);
    // The groups follow the first appearance of each kind, so the kind of the server's top hit
    // comes first.
    QStringList kinds;
    for (const SearchResult &result : results)
        if (!kinds.contains(result.entityType))
            kinds.append(result.entityType);
    // Items keep their index in the server's order while the rows are grouped. For task, note,
    // task the rows are header, item 0, item 2, header, item 1, so the map becomes 1, 4, 2. It is
    // sized beforehand because the entries are not filled in index order.
    m_rowOfItem = QList<int>(results.size(), -1);
    for (const QString &kind : std::as_const(kinds)) {
        rows.append(quick_find::HeaderRow{entities::entityKindPluralLabel(kind)});
        for (int i = 0; i < results.size(); ++i) {
            if (results.at(i).entityType != kind)
                continue;
            m_rowOfItem[i] = int(rows.size());
            const SearchResult result = results.at(i);
            rows.append(quick_find::SearchResultRow{result, std::nullopt, std::nullopt,
                                                    [this, result] { openResult(result); },
                                                    [this, i](QPoint at) { hoverRow(i, at); }});
        }
    }
    m_list->setRows(std::move(rows));
    m_list->setHighlighted(m_rowOfItem.value(m_selected, -1));
    showBody(m_list);
}

// Wraps round at both ends. Adding the count keeps the remainder from going negative: with 5
// items, up from 0 gives (0 - 1 + 5) % 5 = 4, and down from 4 gives 10 % 5 = 0. An empty list
// returns early, as a remainder by 0 is undefined.
void QuickFindModal::moveSelection(int delta)
{
    const int count = itemCount();
    if (count == 0)
        return;
    // Scrolling can slide another row under a resting pointer, whose hover would take the
    // selection back; the freeze comes before the scroll to prevent that.
    m_hover.freeze();
    m_selected = (m_selected + delta + count) % count;
    const int row = m_rowOfItem.value(m_selected, -1);
    m_list->setHighlighted(row);
    if (row >= 0)
        m_list->scrollTo(m_list->rowModel().index(row));
}

void QuickFindModal::hoverRow(int index, QPoint position)
{
    // `report` stands first so that it sees every hover, even one over the row already selected;
    // swapping the two tests would leave the guard with an old position.
    if (!m_hover.report(position) || index == m_selected)
        return;
    m_selected = index;
    m_list->setHighlighted(m_rowOfItem.value(index, -1));
}

void QuickFindModal::activateSelected()
{
    // This check also covers pending and failed results, whose count is 0, so the value read below
    // is present and long enough.
    if (m_selected < 0 || m_selected >= itemCount())
        return;
    if (mode() == Mode::search) {
        openResult(m_container.read(filteredSearchResultsProvider).value().at(m_selected));
        return;
    }
    runCommand(currentCommands().at(m_selected));
}

// The container, the location and the host window are taken before the dismissal, because
// afterwards the dialog's own members should not be relied on. The `QPointer` turns null if the
// window goes away.
void QuickFindModal::runCommand(const PaletteCommand &command)
{
    ts::Container *container = &m_container;
    const QString noted = location();
    QPointer<QWidget> context = parentWidget() ? parentWidget()->window() : nullptr;
    m_surface.dismiss();
    // A route is enough to run a command; only those without one go on to the comparison by id.
    if (command.route) {
        if (toolkit::router::Router *router = navigation::appRouterOf(*container))
            router->replace(*command.route);
        return;
    }
    if (command.id == QLatin1String("create_task")) {
        // The composer is preset from the page the dialog was opened over; with no known location
        // it falls back to the Today page.
        toolkit::async::runDetached(
            add_buttons::showComposer(context, *container,
                                      add_buttons::composerPresetFor(noted.isEmpty() ? QStringLiteral("/tasks/today")
                                                                                     : noted)),
            QStringLiteral("[QuickFind] composer"));
    } else if (command.id == QLatin1String("create_note")) {
        toolkit::async::runDetached(createUntitledNote(container), QStringLiteral("[QuickFind] create note"));
    } else if (command.id == QLatin1String("toggle_dark_mode")) {
        // Any mode other than dark turns dark, so the command always ends in an explicit light or
        // dark.
        const theme::ThemeMode next = container->read(theme::themeModeProvider) == theme::ThemeMode::dark
                                          ? theme::ThemeMode::light
                                          : theme::ThemeMode::dark;
        toolkit::async::runDetached(container->notifier(theme::themeModeProvider).set(next),
                                    QStringLiteral("[QuickFind] theme"));
    } else if (command.id == QLatin1String("toggle_ai_panel")) {
        panels::toggleAssistantPanel(*container);
    }
}

// Records the query, closes the dialog, then opens the item where its kind belongs: a task in the
// detail panel or on its page, a note in its panel, and other kinds by their route.
void QuickFindModal::openResult(const SearchResult &result)
{
    ts::Container &container = m_container;
    // Read before the dismissal, since the query unit is dropped once nobody watches it. It is
    // trimmed here, so " milk " is stored as "milk".
    const QString query = container.read(searchQueryProvider).trimmed();
    if (!query.isEmpty())
        container.notifier(recentSearchesProvider).add(query);
    m_surface.dismiss();
    toolkit::router::Router *router = navigation::appRouterOf(container);
    if (result.entityType == QLatin1String("task")) {
        if (panels::canShowDetailPanel(container))
            panels::openTaskInDetailPanel(container, result.id);
        else if (router)
            router->push(QStringLiteral("/tasks/") + result.id);
        return;
    }
    if (result.entityType == QLatin1String("note")) {
        panels::openNote(container, result.id);
        return;
    }
    if (const std::optional<QString> route = entities::entityRoutePath(result.entityType, result.id)) {
        if (router)
            router->push(*route);
        return;
    }
    // A kind without a route still closes the dialog; the log line is the only trace of it.
    appLog(QStringLiteral("QuickFindModal: no detail route for entity type \"") + result.entityType
                         + QLatin1Char('"'));
}

// Returns true when the key is used up. A held key repeats as further presses, and these are
// swallowed without acting, so holding Down moves one step and holding Enter opens one item.
bool QuickFindModal::handleKey(QKeyEvent *event, bool fromField)
{
    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (!event->isAutoRepeat())
            moveSelection(event->key() == Qt::Key_Down ? 1 : -1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter counts only from the field. Elsewhere it is left alone, so that a focused button
        // or chip can respond to it.
        if (!fromField)
            return false;
        if (!event->isAutoRepeat())
            activateSelected();
        return true;
    case Qt::Key_Escape:
        // Without this, holding Escape would clear the text and then close the dialog in one go;
        // two separate presses are needed for that.
        if (event->isAutoRepeat())
            return true;
        if (!m_field->text().isEmpty()) {
            m_field->clear();
            m_field->lineEdit()->setFocus(Qt::OtherFocusReason);
        } else {
            m_surface.dismiss();
        }
        return true;
    default:
        return false;
    }
}

bool QuickFindModal::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true keeps the key from the line edit. Ordinary characters make `handleKey` return
    // false and go on to the field as usual.
    if (watched == m_field->lineEdit() && event->type() == QEvent::KeyPress
        && handleKey(static_cast<QKeyEvent *>(event), true))
        return true;
    return QWidget::eventFilter(watched, event);
}

void QuickFindModal::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    applyHeight(false);
    // Only the first showing resets the search; a dialog hidden and shown again keeps its text and
    // options.
    if (!m_opened) {
        m_opened = true;
        // After the first frame: a fresh query, the focus in the field.
        const QPointer<QuickFindModal> self(this);
        // The timer drops the call if the dialog is destroyed first. The inner callback tests the
        // pointer again, because resetting the units runs watchers before the focus is set.
        QTimer::singleShot(0, this, [self] {
            if (self)
                clearSearch(self->m_container, [self] {
                    if (self)
                        self->m_field->lineEdit()->setFocus(Qt::OtherFocusReason);
                });
        });
    }
}

// Leaves a margin to the host window within the fixed bounds: a window 400 high allows 352, one
// 900 high is held to 460, and one 220 high still gets 200.
int QuickFindModal::panelMaxHeight() const
{
    const QWidget *host = parentWidget() ? parentWidget()->window() : window();
    const int available = host ? host->height() - kWindowMargin : kMaxHeight;
    return std::clamp(available, kMinHeight, kMaxHeight);
}

// The height the panel would like, without the shadow room, limited to what the window allows.
int QuickFindModal::panelTargetHeight() const
{
    // What the parts above and below the body ask for, at the panel's inner width.
    const QMargins margins = layout()->contentsMargins();
    const int inner = width() - margins.left() - margins.right();
    int natural = 0;
    for (int i = 0; i < layout()->count(); ++i) {
        QLayoutItem *item = layout()->itemAt(i);
        // The body is left out because it takes whatever is left over; its page is measured
        // separately below. Hidden sections count as empty items and add nothing.
        if (item->widget() == m_body || item->isEmpty())
            continue;
        natural += item->hasHeightForWidth() ? item->heightForWidth(inner) : item->sizeHint().height();
    }
    if (m_body->currentWidget() == m_list) {
        const QMargins list = m_list->contentsMargins();
        // Computed from the row count, since a scrolling list's own size hint does not follow its
        // content. It relies on every row, headers included, having the same height.
        natural += m_list->rowModel().rowCount() * quick_find::QuickFindRowDelegate::kRowHeight + list.top()
                   + list.bottom() + 2 * m_list->frameWidth();
    } else if (QWidget *page = m_body->currentWidget()) {
        natural += page->sizeHint().height();
    }
    // The margins include the shadow room, which is not part of the panel: 15 + 15 - 28 leaves the
    // 2 pixels of the border.
    natural += margins.top() + margins.bottom() - 2 * kShadowRoom;
    return std::clamp(natural, kMinHeight, panelMaxHeight());
}

int QuickFindModal::panelHeight() const
{
    return height() - 2 * kShadowRoom;
}

// Sets the width, then moves the height to its target, at once or animated. A host 1200 wide gives
// a panel of 520, one 400 wide gives 368, and one 300 wide is held at 280; the widget is 28 wider
// each time.
void QuickFindModal::applyHeight(bool animate)
{
    const QWidget *host = parentWidget() ? parentWidget()->window() : window();
    const int width = host ? std::min(kMaxWidth, host->width() - 32) : kMaxWidth;
    // The width must be set before the target is computed, because the wrapping chips take their
    // height from it.
    setFixedWidth(std::max(width, 280) + 2 * kShadowRoom);
    const int target = panelTargetHeight();
    // A hidden dialog is sized at once, and a running animation is stopped first so that it cannot
    // overwrite the new height.
    if (!animate || !isVisible()) {
        m_heightAnimation->stop();
        setFixedHeight(target + 2 * kShadowRoom);
        return;
    }
    // A running animation is judged by where it is heading, a resting panel by where it stands.
    // Rebuilds that want the same height therefore neither restart the movement nor slow it down.
    if (m_heightAnimation->state() == QAbstractAnimation::Running ? m_heightAnimation->endValue().toInt() == target
                                                                  : panelHeight() == target)
        return;
    m_heightAnimation->stop();
    // Starts from the present height, so a new target in mid-movement carries on from there
    // without a jump.
    m_heightAnimation->setStartValue(panelHeight());
    m_heightAnimation->setEndValue(target);
    lifecycle::playOrSettle(*m_heightAnimation, theme::tokensOf(this).motion.resize);
}

void QuickFindModal::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    const QRectF panel = QRectF(rect()).adjusted(kShadowRoom, kShadowRoom, -kShadowRoom, -kShadowRoom);
    // The shadow lies outside the panel: a repaint within its square inside (the field as one
    // types) has none of it to draw.
    const QRect inside = panel.adjusted(kRadius, kRadius, -kRadius, -kRadius).toAlignedRect();
    if (!inside.contains(event->rect()))
        overlay::paintShadows(p, panel, kRadius, colors.shadowLarge);
    p.setPen(QPen(colors.border, 1));
    p.setBrush(colors.surfaceRaised);
    // A pen draws centred on its path, so the half-pixel inset puts the one-pixel border on whole
    // pixels and inside the panel.
    p.drawRoundedRect(panel.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}

// Finishes when the awaited dialog call does. The dialog keeps a reference to the container, which
// therefore has to outlive it.
QCoro::Task<void> showQuickFind(QWidget *context, ts::Container &container)
{
    ts::Container *state = &container;
    co_await overlay::showAppDialog(
        context, [state](overlay::Surface &surface) -> QWidget * { return new QuickFindModal(*state, surface); }, true);
}

} // namespace search
