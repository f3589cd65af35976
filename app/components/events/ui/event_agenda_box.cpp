/*
 * Builds the box of a day's events as a column of cards, or a single line of text when there are
 * no events. EventAgendaBox::setInputs stores the day's data and rebuild makes fresh cards from
 * it; a card takes its inputs once, at construction, and lays out time, title and buttons from
 * them. Buttons call the actions directly, while the context menu runs as a detached coroutine
 * that checks the card is still alive before acting. Old cards are removed only through
 * deleteLater, which lets an action cause a rebuild while the card it came from is still running.
 */
#include "app/components/events/ui/event_agenda_box.h"

#include "app/components/events/state/event_agenda.h"

#include "app/components/interaction/ui/targets.h"
#include "app/components/overlay/ui/app_popup_menu.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_block.h"
#include "app/components/theme/ui/text_label.h"
#include "toolkit/async/detached.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace events {
namespace {

// Titles start here, and the empty text lines up with them.
constexpr int kTitleIndent = 62;
// Used both as the left margin of the box's layout and as the width painted, so the cards never
// cover the stripe.
constexpr int kStripe = 3;
constexpr qreal kRadius = 10;

const theme::TextStyle kCardTimeStyle{12, 600, 0, 1.3, {}};
const theme::TextStyle kCardTitleStyle{13, 500, 0, 1.35, {}};
const theme::TextStyle kActionStyle{11.5, 500, 0, 1.3, {}};

QColor slateAt(qreal alpha)
{
    QColor c = QColor::fromRgb(kSlate);
    c.setAlphaF(alpha);
    return c;
}

// A small text button of the card.
interaction::Pressable *actionButton(const QString &text, std::function<void()> onTap)
{
    auto *label = new theme::TextLabel(text, kActionStyle);
    label->setContentsMargins(6, 2, 6, 2);
    auto *button = new interaction::Pressable(label);
    button->setObjectName(text);
    button->setLabel(text);
    button->setCornerRadius(6);
    button->setMinimumTarget(22);
    button->setOnTap(std::move(onTap));
    return button;
}

// A title struck through when the user declined the event.
class CardTitle final : public QWidget {
public:
    CardTitle(QString text, bool struck, bool dimmed)
        : m_text(std::move(text)), m_struck(struck), m_dimmed(dimmed)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Rounded up, so that a fractional line height does not cut the bottom of the letters.
        setFixedHeight(int(std::ceil(kCardTitleStyle.linePixels())));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const theme::AppColors colors = theme::appColorsOf(this);
        const theme::TextBlock block(m_text, kCardTitleStyle.withColor(m_dimmed ? colors.textMuted : colors.text),
                                     width(), 1, false);
        block.draw(p, QPointF(0, 0), width(), Qt::AlignLeft);
        if (m_struck) {
            p.setPen(QPen(colors.textFaint, 1));
            const qreal y = std::round(height() / 2.0) + 0.5;
            // The strike ends with the text, or at the widget's edge when the text is wider.
            p.drawLine(QPointF(0, y), QPointF(std::min<qreal>(width(), block.size().width()), y));
        }
    }

private:
    QString m_text;
    bool m_struck;
    bool m_dimmed;
};

// One line of italic text, cut with an ellipsis.
class EmptyLine final : public QWidget {
public:
    explicit EmptyLine(QString text) : m_text(std::move(text))
    {
        setObjectName(QStringLiteral("agendaEmptyText"));
        // The text is only painted, so assistive technology learns it from this name.
        setAccessibleName(m_text);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(18);
    }
    [[nodiscard]] const QString &text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QFont f = theme::TextStyle{12.5, 500, 0, 1.4, {}}.font();
        f.setItalic(true);
        p.setFont(f);
        p.setPen(theme::appColorsOf(this).textSubtle);
        const QFontMetricsF metrics(f);
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                   metrics.elidedText(m_text, Qt::ElideRight, width()));
    }

private:
    QString m_text;
};

} // namespace

MeetingNoteCard::MeetingNoteCard(Inputs inputs, QWidget *parent)
    : QWidget(parent), m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("meetingNoteCard"));
    // Read from the member, because the inputs argument has already been moved from.
    const GoogleCalendarEvent &event = m_inputs.event;
    const theme::AppColors colors = theme::appColorsOf(this);
    // Dismissed and declined events look alike: muted colours and a struck title. Only dismissal
    // changes the buttons and the menu.
    const bool quiet = m_inputs.dismissed || models::isDeclinedByUser(event);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 8, 10, 8);
    row->setSpacing(0);

    theme::TextLabel *time = nullptr;
    if (models::isAllDayEvent(event)) {
        time = new theme::TextLabel(QStringLiteral("ALL DAY"),
                                    theme::TextStyle{9, 700, 0.4, 1.45, quiet ? colors.textMuted : colors.textSecondary});
    } else {
        const QColor color = quiet ? colors.textMuted : compactEventColor(event);
        time = new theme::TextLabel(compactEventTime(event), kCardTimeStyle.withColor(color));
    }
    time->setObjectName(QStringLiteral("meetingNoteCardTime"));
    // With the row's left margin of 14 and no spacing, this width of 48 starts the title 62 pixels
    // from the card's left edge, however long the time text is.
    time->setFixedWidth(kTitleIndent - 14);
    time->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row->addWidget(time, 0, Qt::AlignTop);

    auto *title = new CardTitle(models::eventDisplayTitle(event), quiet, quiet);
    title->setAccessibleName(models::eventDisplayTitle(event));
    auto *open = new interaction::Pressable(title);
    open->setObjectName(QStringLiteral("meetingNoteCardOpen"));
    open->setLabel(models::eventDisplayTitle(event));
    open->setCornerRadius(6);
    open->setMinimumTarget(int(std::ceil(kCardTitleStyle.linePixels())));
    // Capturing the card is fine here: the button is its child and goes with it.
    open->setOnTap([this] {
        if (m_inputs.actions.tap)
            m_inputs.actions.tap(m_inputs.event);
    });
    row->addWidget(open, 1, Qt::AlignTop);

    const MeetingNoteActions &a = m_inputs.actions;
    // A dismissed card offers Restore in place of this button. The id is checked as well, since an
    // event listed with an empty note id counts as having a note but gives the button nothing to
    // open.
    if (m_inputs.hasNote && !m_inputs.dismissed && !m_inputs.noteId.isEmpty()) {
        // Captures a copy of the actions and the id, although a is a reference here, so the
        // handler does not read the card's members while it runs.
        interaction::Pressable *note = actionButton(QStringLiteral("Open meeting note"), [a, id = m_inputs.noteId] {
            if (a.openNote)
                a.openNote(id);
        });
        note->setToolTip(QStringLiteral("Open meeting note"));
        row->addWidget(note, 0, Qt::AlignTop);
    }
    if (m_inputs.dismissed) {
        interaction::Pressable *restore = actionButton(QStringLiteral("Restore"), [a, id = event.id] {
            if (a.restore)
                a.restore(id);
        });
        restore->setToolTip(QStringLiteral("Restore"));
        row->addWidget(restore, 0, Qt::AlignTop);
    } else {
        // So that the titles line up with and without a Restore.
        auto *gap = new QWidget(this);
        gap->setFixedSize(interaction::touchTargetSize(this), interaction::touchTargetSize(this));
        row->addWidget(gap, 0, Qt::AlignTop);
    }
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

// Only the label changes for a dismissed event. The entry keeps its value, and openMenu decides
// between dismiss and restore from m_inputs.dismissed. This relies on the shared list being
// non-empty and ending with the dismiss entry.
QList<EventMenuEntry> MeetingNoteCard::menuEntries() const
{
    QList<EventMenuEntry> entries = eventMenuEntries(m_inputs.hasNote);
    if (m_inputs.dismissed)
        entries.last().label = QStringLiteral("Restore");
    return entries;
}

void MeetingNoteCard::contextMenuEvent(QContextMenuEvent *event)
{
    openMenu(event->globalPos());
}

// Collects the entries first, then starts a detached coroutine and returns without waiting for the
// user's choice.
void MeetingNoteCard::openMenu(const QPoint &globalPoint)
{
    QList<overlay::PopupMenuItem> items;
    for (const EventMenuEntry &entry : menuEntries()) {
        overlay::PopupMenuItem item;
        item.value = int(entry.value);
        item.label = entry.label;
        item.icon = QChar(char16_t(entry.icon));
        item.height = 48;
        item.mirrorIcon = entry.mirrored;
        items.append(item);
    }
    // The lambda captures nothing on purpose of lifetime: its closure is a temporary that ends
    // with this statement, while the coroutine runs on. Parameters are kept in the coroutine's own
    // frame, so the card, guard, items and position are passed that way.
    toolkit::async::runDetached(
        [](MeetingNoteCard *self, toolkit::async::Lifetime::Guard alive, QList<overlay::PopupMenuItem> items,
           overlay::MenuPosition at) -> QCoro::Task<> {
            auto choosing = overlay::showAppPopupMenu(self, std::move(items), at);
            // The card may be deleted during this wait, so self is used again only once alive has
            // been checked. An empty result means that nothing was chosen.
            const std::optional<QVariant> picked = co_await std::move(choosing);
            if (!alive || !picked)
                co_return;
            // These refer into the card and not to copies. They stay valid when an action rebuilds
            // the box, because rebuild deletes cards only later and leaves their inputs untouched.
            const MeetingNoteActions &a = self->m_inputs.actions;
            const GoogleCalendarEvent &e = self->m_inputs.event;
            switch (EventMenuChoice(picked->toInt())) {
            case EventMenuChoice::note:
                // One entry serves two actions: it opens the note when the event has one and
                // creates it otherwise. An action that was not given makes the choice do nothing.
                if (self->m_inputs.hasNote && a.openNote)
                    a.openNote(self->m_inputs.noteId);
                else if (!self->m_inputs.hasNote && a.createNote)
                    a.createNote(e);
                break;
            case EventMenuChoice::external:
                if (a.openExternally)
                    a.openExternally(e);
                else
                    toolkit::async::runDetached(
                        [](GoogleCalendarEvent event) -> QCoro::Task<> {
                            // The event came in by value, so opening the page goes on even if the
                            // card is deleted meanwhile.
                            QCoro::Task<bool> opening = openEventInCalendar(std::move(event));
                            (void)co_await std::move(opening);
                        }(e),
                        QStringLiteral("[MeetingNoteCard] open in calendar"));
                break;
            case EventMenuChoice::dismiss:
                // The same menu value means restore on a dismissed card and dismiss on the others.
                if (self->m_inputs.dismissed && a.restore)
                    a.restore(e.id);
                else if (!self->m_inputs.dismissed && a.dismiss)
                    a.dismiss(e.id);
                break;
            }
        }(this, m_lifetime.guard(), std::move(items), overlay::anchorRectOf(this, QPointF(globalPoint))),
        QStringLiteral("[MeetingNoteCard] menu"));
}

EventAgendaBox::EventAgendaBox(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("eventAgendaBox"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kStripe, 0, 0, 0);
    layout->setSpacing(0);
    // Run once with empty inputs, so that the box has its empty line, and emptyLine() is not null,
    // before the first setInputs.
    rebuild();
}

void EventAgendaBox::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    rebuild();
}

void EventAgendaBox::rebuild()
{
    // Later: the card whose button led here is still running.
    for (QWidget *old : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // Covers cards and the holder of the empty line alike. Only direct children are taken, as
        // the widgets inside them are deleted with their parent. Hiding keeps the old ones out of
        // sight until then.
        old->hide();
        old->deleteLater();
    }
    // Both are reset before anything new is made, since paintEvent, cards() and emptyLine() would
    // otherwise still use widgets that are due for deletion.
    m_cards.clear();
    m_empty = nullptr;
    // The cast holds because the constructor installs a QVBoxLayout and nothing here replaces it.
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    const QList<GoogleCalendarEvent> ordered = orderEventsForAgenda(m_inputs.events);
    // Dismissed events count here: a day whose events are all dismissed still shows its cards, so
    // that they can be restored.
    if (ordered.isEmpty()) {
        auto *holder = new QWidget(this);
        auto *row = new QHBoxLayout(holder);
        row->setContentsMargins(kTitleIndent - kStripe, 10, interaction::touchTargetSize(this), 10);
        auto *line = new EmptyLine(m_inputs.emptyText);
        row->addWidget(line);
        layout->addWidget(holder);
        m_empty = line;
        return;
    }
    for (const GoogleCalendarEvent &event : ordered) {
        // An event missing from noteByEvent gets hasNote false and an empty note id, the default
        // that value() returns.
        auto *card = new MeetingNoteCard({event, m_inputs.dismissed.contains(event.id),
                                          m_inputs.noteByEvent.contains(event.id),
                                          m_inputs.noteByEvent.value(event.id), m_inputs.actions},
                                         this);
        layout->addWidget(card);
        m_cards.append(card);
    }
}

void EventAgendaBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    p.fillPath(box, colors.slateTint);
    // The stripe on the left edge only, clipped by the rounded corners.
    p.save();
    p.setClipPath(box);
    p.fillRect(QRectF(0, 0, kStripe, height()), slateAt(0.35));
    p.restore();
    // Switched off so that the separators below stay sharp 1-pixel lines.
    p.setRenderHint(QPainter::Antialiasing, false);
    // Starts at 1, so lines appear only between cards: three cards give two, at the tops of the
    // second and third.
    for (qsizetype i = 1; i < m_cards.size(); ++i) {
        const int y = m_cards.at(i)->geometry().top();
        p.fillRect(QRect(kStripe, y, width() - kStripe, 1), slateAt(0.10));
    }
}

} // namespace events
