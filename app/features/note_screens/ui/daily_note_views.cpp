/*
 * Draws today's note as two tappable views, a card and a list entry, which share no state but read
 * the same providers. Each constructor builds its child widgets once, sets its watches and runs
 * rebuild() for the first state. From then on a provider change leads back to rebuild(), which
 * reads everything again and adjusts texts, visibility and enablement without making new widgets.
 * A tap leads to the note's page, or for the entry to the detail panel when that can show.
 */
#include "app/features/note_screens/ui/daily_note_views.h"

#include "app/components/controls/ui/glyph_button.h"
#include "app/components/feedback/ui/glyph_view.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/loading/ui/delayed_skeleton.h"
#include "app/components/loading/ui/skeleton_views.h"
#include "app/components/menus/ui/color_dot.h"
#include "app/components/motion/ui/fade_rise_in.h"
#include "app/components/structure/ui/app_color_text.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/notes/notes_module.h"
#include "app/features/panels/panels_module.h"
#include "app/features/settings/settings_module.h"
#include "app/features/task_lists/task_lists_module.h"
#include "toolkit/async/detached.h"
#include "toolkit/time/clock.h"
#include "toolkit/time/today.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace notes {

namespace {

// A share of the card's height, so a card 120 px high starts its entrance 6 px low.
constexpr qreal kCardEntranceShare = 0.05;

const QColor kAccent(0xE2, 0x72, 0x5B);
// Used both for setCornerRadius() and for the painted outlines, so the two stay equal when it
// changes.
constexpr qreal kRadius = 18;

// Drawn in its colour at paint time, so the muted ones follow the theme where the view sits.
QWidget *glyphLabel(char32_t glyph, int size, QColor theme::AppColors::*role, QWidget *parent)
{
    return new feedback::GlyphView(glyph, size, [role](const QWidget *w) { return theme::appColorsOf(w).*role; },
                                   parent);
}

// The colour function ignores the widget it is given, so this glyph keeps one colour in every
// theme, unlike those of glyphLabel().
QWidget *accentGlyph(char32_t glyph, int size, QWidget *parent)
{
    return new feedback::GlyphView(glyph, size, [](const QWidget *) { return kAccent; }, parent);
}

// A label of the role whose colour follows the palette in force where it sits: the views are
// built before they are placed in a themed window.
theme::TextLabel *roleLabel(const QString &text, theme::TextStyle style, QColor theme::AppColors::*role,
                            QWidget *parent)
{
    auto *label = new theme::TextLabel(text, style, parent);
    structure::followAppColor(label, role);
    return label;
}

// Joins two kinds of absence: the provider may hold no value (a null pointer), or a value that is
// itself an empty optional. Both come back as nullopt. The note is returned by value, so callers
// keep no pointer into the provider's result.
std::optional<Note> heldNote(toolkit::state::Container &container)
{
    const auto value = container.read(dailyNoteProvider);
    const std::optional<Note> *note = value.valueOrNull();
    return note ? *note : std::nullopt;
}

void openNotePage(toolkit::state::Container &container)
{
    // The path needs the note's id, so while no note is held the call does nothing.
    if (const std::optional<Note> note = heldNote(container))
        task_lists::openRoute(container, QStringLiteral("/notes/") + note->id);
}

// The text colour at the given opacity, from 0 to 1. At 0.03 it is a faint tint that darkens under
// dark text and lightens under light text, so no separate hover colour is needed per theme.
QColor onSurface(const theme::AppColors &colors, qreal alpha)
{
    QColor c = colors.text;
    c.setAlphaF(alpha);
    return c;
}

} // namespace

DailyNoteCard::DailyNoteCard(toolkit::state::Container &container, bool compact, QWidget *parent)
    : Pressable(nullptr, parent), m_container(container), m_compact(compact), m_content(new QWidget),
      m_watch(container)
{
    setObjectName(QStringLiteral("dailyNoteCard"));
    setLabel(QStringLiteral("Today's note"));
    setCornerRadius(kRadius);
    const theme::AppColors colors = theme::appColorsOf(this);
    setHoverColor(onSurface(colors, 0.03));
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(18, 14, 14, 14);
    column->setSpacing(6);
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(accentGlyph(0xEF11, 16, m_content));
    header->addWidget(roleLabel(QStringLiteral("Today's note"), {14, 700, 0, 1.3}, &theme::AppColors::text,
                                m_content));
    header->addStretch(1);
    m_edited = roleLabel(QString(), {12, 400, 0, 1.3}, &theme::AppColors::textMuted, m_content);
    header->addWidget(m_edited);
    if (m_compact) {
        m_collapse = new controls::GlyphButton(char32_t(0xE246), 16,
                                               QStringLiteral("Collapse"), [this] {
                                                   interaction::haptics::impact();
                                                   // The tap does not flip m_collapsed itself. It
                                                   // writes the opposite value to the provider, and the
                                                   // watch on that provider then calls rebuild(), which
                                                   // reads the fold back; the field thus follows the
                                                   // provider alone.
                                                   toolkit::async::runDetached(
                                                       m_container.notifier(dailyNoteCollapsedProvider).set(!m_collapsed),
                                                       QStringLiteral("[DailyNoteCollapsed] set"));
                                               });
        m_collapse->setObjectName(QStringLiteral("dailyNoteCollapse"));
        m_collapse->setIconRole(&theme::AppColors::textMuted);
        header->addWidget(m_collapse);
    } else {
        header->addWidget(glyphLabel(0xF579, 10, &theme::AppColors::textMuted, m_content));
    }
    column->addLayout(header);
    m_body = roleLabel(QString(), {13, 400, 0, 1.4}, &theme::AppColors::textSecondary, m_content);
    m_body->setMaxLines(3);
    column->addWidget(m_body);
    setChild(m_content);
    setOnTap([this] {
        // A folded card ignores taps on its surface, so only the button unfolds it.
        if (m_collapsed)
            return;
        interaction::haptics::tap();
        openNotePage(m_container);
    });
    // One generic handler serves three providers with different value types. It ignores the value
    // passed, as rebuild() reads all three itself, so the order in which they change does not
    // matter. The watches come after the widgets are made because rebuild() uses m_edited, m_body
    // and m_collapse.
    auto again = [this](const auto &) { rebuild(); };
    m_watch.on(dailyNoteProvider, again);
    m_watch.on(dailyNoteCollapsedProvider, again);
    m_watch.on(settings::dailyNoteEnabledProvider, again);
    rebuild();
}

QString DailyNoteCard::bodyText() const
{
    // isHidden() tells whether the body itself was hidden, not whether it is on screen, so the
    // text is also given while the card's window is not yet shown.
    return m_body->isHidden() ? QString() : m_body->text();
}

QString DailyNoteCard::lastEditedText() const
{
    return m_edited->text();
}

void DailyNoteCard::rebuild()
{
    const bool enabled = m_container.read(settings::dailyNoteEnabledProvider);
    const auto value = m_container.read(dailyNoteProvider);
    const std::optional<Note> *note = value.valueOrNull();
    // Nothing while off, failed or without a note; while loading the card stands without text.
    const bool shown = enabled && (value.isLoading() || (note && note->has_value()));
    setVisible(shown);
    // A hidden card keeps its last texts, fold and cursor; the rebuild that shows it again brings
    // them up to date.
    if (!shown)
        return;
    // The tests run from the outside in: the pointer, the optional, then the content, which may be
    // absent too. Content of only spaces and line breaks trims to nothing and counts as empty, so
    // the prompt shows and no edit time does.
    const bool hasContent = note && *note && !(*note)->content.value_or(QString()).trimmed().isEmpty();
    // The stored fold counts only on a compact card. If true is stored and the card is wide, this
    // gives false and the body shows, as a wide card has no button to unfold it.
    m_collapsed = m_compact && m_container.read(dailyNoteCollapsedProvider);
    m_edited->setText(hasContent ? QStringLiteral("Last edited ")
                                       + lastEditedAgo((*note)->updatedAt, toolkit::time::clock().now())
                                 : QString());
    m_edited->setVisible(hasContent);
    if (hasContent) {
        // The same label shows the preview and the prompt, so both branches set style, colour and
        // text; a setting left out of one would carry over from the other.
        m_body->setStyle({13, 400, 0, 1.4});
        structure::followAppColor(m_body, &theme::AppColors::textSecondary);
        m_body->setText(models::notePreviewLine(**note));
    } else {
        m_body->setStyle({13, 400, 0, 1.4, QColor(), true});
        structure::followAppColor(m_body, &theme::AppColors::textMuted);
        m_body->setText(QStringLiteral("Click to start writing…"));
    }
    m_body->setVisible(!m_collapsed);
    // Null on a wide card, where the constructor made no button.
    if (m_collapse) {
        // The chevron turned a quarter back while folded.
        m_collapse->setIcon(m_collapsed ? 0xE15F : 0xE246);
        // Tooltip and label name what the next tap will do, not the present state.
        m_collapse->setTooltip(m_collapsed ? QStringLiteral("Expand") : QStringLiteral("Collapse"));
        m_collapse->setLabel(m_collapsed ? QStringLiteral("Expand") : QStringLiteral("Collapse"));
    }
    setCursor(m_collapsed ? Qt::ArrowCursor : Qt::PointingHandCursor);
    // Showing or hiding the body changes the height the card wants, so the parent layout is told
    // to ask again.
    updateGeometry();
}

void DailyNoteCard::paintBackground(QPainter &painter)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half pixel puts the 1 px outline on whole pixels. For a card of 400 by 100 the path runs
    // from 16.5 to 383.5 across and 4.5 to 95.5 down, and its left edge fills just the pixel
    // column 16.
    path.addRoundedRect(QRectF(rect()).adjusted(16.5, 4.5, -16.5, -4.5), kRadius, kRadius);
    painter.fillPath(path, colors.surfaceRaised);
    // The tint is translucent and has to go over the raised surface. A folded card gets none,
    // since a tap there does nothing.
    if (isHovered() && !m_collapsed)
        painter.fillPath(path, onSurface(colors, 0.03));
    painter.setPen(QPen(colors.border, 1));
    painter.drawPath(path);
}

DailyNoteEntry::DailyNoteEntry(toolkit::state::Container &container, QWidget *parent)
    : Pressable(nullptr, parent), m_container(container), m_watch(container)
{
    setObjectName(QStringLiteral("dailyNoteEntry"));
    setLabel(QStringLiteral("Today's note"));
    setCornerRadius(kRadius);
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(18, 10, 16, 10);
    row->setSpacing(10);
    row->addWidget(accentGlyph(0xEF11, 18, content));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(roleLabel(QStringLiteral("Daily note"), {14, 700, 0, 1.3}, &theme::AppColors::text,
                               content));
    texts->addWidget(roleLabel(upcomingDateLabel(toolkit::time::todayLocalDate(), toolkit::time::todayLocalDate()),
                               {12, 400, 0, 1.3}, &theme::AppColors::textMuted, content));
    row->addLayout(texts, 1);
    m_skeleton = loading::skeletonLinesView(QStringLiteral("today's note"), {120});
    m_skeleton->setFixedSize(120, 11);
    row->addWidget(m_skeleton);
    m_dot = new menus::ColorDot([](const QWidget *w) { return theme::appColorsOf(w).accent; }, 8, content);
    m_dot->setObjectName(QStringLiteral("dailyNoteDot"));
    row->addWidget(m_dot);
    m_chevron = glyphLabel(0xE15F, 16, &theme::AppColors::textMuted, content);
    row->addWidget(m_chevron);
    setChild(content);
    setOnTap([this] {
        interaction::haptics::tap();
        // Asked at each tap, as the room for the panel can change after the entry is built. The
        // panel is opened without a note in hand; the page needs one.
        if (panels::canShowDetailPanel(m_container))
            panels::openDailyNoteInDetailPanel(m_container);
        else
            openNotePage(m_container);
    });
    auto again = [this](const auto &) { rebuild(); };
    m_watch.on(dailyNoteProvider, again);
    m_watch.on(settings::dailyNoteEnabledProvider, again);
    // Whether the panel can show decides if the entry is enabled without a note, so a change of
    // layout needs a rebuild as well.
    m_watch.on(panels::panelLayoutCoordinatorProvider, again);
    rebuild();
}

void DailyNoteEntry::rebuild()
{
    const bool enabled = m_container.read(settings::dailyNoteEnabledProvider);
    setVisible(enabled);
    if (!enabled)
        return;
    const auto value = m_container.read(dailyNoteProvider);
    const std::optional<Note> *note = value.valueOrNull();
    const bool panel = panels::canShowDetailPanel(m_container);
    const bool held = note && note->has_value();
    // The order of the tests matters. A reload with a note in hand is not "loading", so the
    // skeleton does not replace the dot. An error is tested before the content, so a value with
    // both an error and a note reads "failed".
    if (value.isLoading() && !held)
        m_state = QStringLiteral("loading");
    else if (value.hasError())
        m_state = QStringLiteral("failed");
    else if (held && !(*note)->content.value_or(QString()).trimmed().isEmpty())
        m_state = QStringLiteral("content");
    else
        m_state = QStringLiteral("empty");
    // Without the panel the entry opens the note's page, so it waits for the note.
    setEnabled(panel || held);
    m_skeleton->setVisible(m_state == QStringLiteral("loading"));
    m_dot->setVisible(m_state == QStringLiteral("content"));
    // isEnabled() is read after setEnabled() above. A failed entry therefore shows its chevron
    // when the panel can open or a note is held, and drops it when a tap would lead nowhere.
    m_chevron->setVisible(m_state == QStringLiteral("content") || m_state == QStringLiteral("empty")
                          || (m_state == QStringLiteral("failed") && isEnabled()));
}

void DailyNoteEntry::paintBackground(QPainter &painter)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // On half pixels like the card's outline, but with narrower gaps of 8 px at the sides and 2 px
    // above and below.
    path.addRoundedRect(QRectF(rect()).adjusted(8.5, 2.5, -8.5, -2.5), kRadius, kRadius);
    painter.fillPath(path, isHovered() ? colors.surfaceRaised : colors.background);
    painter.setPen(QPen(colors.borderStrong, 1));
    painter.drawPath(path);
}

void registerDailyNoteCard()
{
    task_lists::setDailyNoteCardBuilder([](toolkit::state::Container &container, bool compact, QWidget *parent) -> QWidget * {
        // Made inside its parent (shown on its own it would open as a window), the card enters
        // once, fading in as it rises from 5 % of its height below.
        auto *card = new DailyNoteCard(container, compact, parent);
        // The slot gets the wrapper, with the card inside it, so the widget returned here is not
        // itself a DailyNoteCard.
        return new motion::FadeRiseIn(card, true, {}, parent, kCardEntranceShare);
    });
}

} // namespace notes
