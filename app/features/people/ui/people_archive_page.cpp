/*
 * Shows archived people or organizations as painted cards, and restores or deletes the one whose
 * button is tapped. The constructor puts a header above a stack of an empty view and a list, then
 * watches the provider for its kind; each value it receives becomes entries for show(), which
 * updates header, list and stack together. Painting, hit testing and buttonRect() share the same
 * geometry helpers, so a button is hit where it is drawn. A tap starts unarchive() or remove() as
 * a detached coroutine that can outlive the page, so after a wait it works from local copies and a
 * lifetime guard.
 */
#include "app/features/people/ui/people_archive_page.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/logo/ui/empty_state_view.h"
#include "app/components/overlay/ui/confirm_dialog.h"
#include "app/components/overlay/ui/glyphs.h"
#include "app/components/pickers/ui/picker_row_list.h"
#include "app/components/structure/ui/page_body_frame.h"
#include "app/components/structure/ui/page_header.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/features/people/state/people_list_rules.h"
#include "app/features/people/state/people_mutations.h"
#include "app/features/people/state/people_units.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace people {

namespace ts = toolkit::state;

namespace {

constexpr int kPeopleArchiveRowHeight = 72;   // a 64 px card and the 8 px between cards
constexpr int kPeopleArchiveCardHeight = 64;
constexpr int kPeopleArchiveColumnWidth = 720;
constexpr int kPeopleArchiveMark = 36;
constexpr int kPeopleArchiveButton = 32;
constexpr char32_t kPeopleArchiveEmptyGlyph = 0xEE82;
constexpr char32_t kPeopleArchiveUnarchiveGlyph = 0xEE83;
constexpr char32_t kPeopleArchiveDeleteGlyph = 0xE1BB;
const theme::TextStyle kPeopleArchiveTitleStyle{14, 500, 0, 1.3, {}};
const theme::TextStyle kPeopleArchiveSubtitleStyle{12, 400, 0, 1.3, {}};
const theme::TextStyle kPeopleArchiveInitialsStyle{11, 500, 0, 1.2, {}};

// Only exactly 1 takes the singular: 0 gives "0 items", 1 gives "1 item", 2 gives "2 items".
QString peopleArchiveCountLine(qsizetype count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" item") : QStringLiteral(" items"));
}

// The card sits at the top of its row and the leftover 8 px below it form the gap to the next one.
// Row 2 starts at 144, so its card covers 144 to 208 and the gap runs to 216. Buttons and text are
// centred on this card, not on the row.
QRectF archiveCardOf(const QRectF &row)
{
    return QRectF(row.left(), row.top(), row.width(), kPeopleArchiveCardHeight);
}

// Places the buttons from the card's right edge inwards: 12 px margin, delete, 4 px gap,
// unarchive. For a card 720 wide starting at 0, delete spans x 676 to 708 and unarchive 640 to
// 672, both y 16 to 48. Any value other than unarchive, Button::none included, gets the delete
// place, so callers must rule out none themselves.
QRectF archiveButtonIn(const QRectF &card, PeopleArchivePage::Button button)
{
    const qreal right = card.right() - 12 - (button == PeopleArchivePage::Button::unarchive ? kPeopleArchiveButton + 4 : 0);
    return QRectF(right - kPeopleArchiveButton, card.center().y() - kPeopleArchiveButton / 2.0, kPeopleArchiveButton, kPeopleArchiveButton);
}

void logArchiveFailure(const QString &what, const std::exception_ptr &error)
{
    appLog(QStringLiteral("[PeopleArchive] ") + what + QStringLiteral(" failed: ")
           + toolkit::async::describeException(error));
}

} // namespace

PeopleArchivePage::PeopleArchivePage(ts::Container &container, Kind kind, QWidget *parent)
    : QWidget(parent), m_container(container), m_kind(kind), m_watch(container)
{
    const bool people = kind == Kind::people;
    setObjectName(people ? QStringLiteral("archivedPeoplePage") : QStringLiteral("archivedOrganizationsPage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *column = new QWidget;
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 16);
    structure::PageHeader::Inputs header;
    header.title = people ? QStringLiteral("Archived people") : QStringLiteral("Archived organizations");
    // The count reads "0 items" until show() gets the first list from the provider.
    header.subtitle = peopleArchiveCountLine(0);
    header.back = structure::PageHeader::BackConfig{QStringLiteral("/settings"), false};
    m_header = new structure::PageHeader(container, header, column);
    columnLayout->addWidget(m_header);
    m_stack = new QStackedWidget(column);
    columnLayout->addWidget(m_stack, 1);
    logo::EmptyStateOptions empty;
    empty.icon = kPeopleArchiveEmptyGlyph;
    empty.title = people ? QStringLiteral("No archived people") : QStringLiteral("No archived organizations");
    m_empty = new logo::EmptyStateView(empty, m_stack);
    m_stack->addWidget(m_empty);
    m_list = new pickers::PickerRowList(
        [this](QPainter &painter, const QRectF &rect, const pickers::PickerRowState &state) {
            paintRow(painter, rect, state.row, state.hovered);
        },
        m_stack);
    m_list->setObjectName(people ? QStringLiteral("archivedPeopleList") : QStringLiteral("archivedOrganizationsList"));
    m_list->setRowHeight(kPeopleArchiveRowHeight);
    // The tap arrives relative to its row, so the row's rectangle is moved to the origin and only
    // its size is kept. In a row 720 wide, a tap at (690, 32) deletes and one at (656, 32)
    // unarchives; a tap elsewhere on the card does nothing.
    m_list->setOnTapAt([this](int row, QPointF inRow) {
        const Button button = buttonAt(QRectF(QPointF(0, 0), QSizeF(m_list->rowRect(row).size())), inRow);
        if (button == Button::unarchive)
            toolkit::async::runDetached(unarchive(row), QStringLiteral("[PeopleArchive] unarchive"));
        else if (button == Button::remove)
            toolkit::async::runDetached(remove(row), QStringLiteral("[PeopleArchive] delete"));
    });
    m_stack->addWidget(m_list);
    auto *frame = new structure::PageBodyFrame(container, column, {kPeopleArchiveColumnWidth, 20}, this);
    frame->setPageScroll(m_list);
    outer->addWidget(frame, 1);
    // The watch is set up after all the widgets exist, because its callback ends in show(), which
    // writes to the header, the list and the stack. The kind is fixed for the page's life, so just
    // one of the two providers is watched.
    if (people) {
        // Entries keep the provider's order, and the row numbers used for painting and taps are
        // indexes into them. A person without an organization gets an empty subtitle, which
        // paintRow() leaves out.
        m_watch.on(archivedPeopleProvider, [this](const QList<models::PersonWithOrg> &archived) {
            m_people = archived;
            QList<Entry> entries;
            for (const models::PersonWithOrg &person : archived)
                entries.append({person.id, person.name, person.organizationName.value_or(QString()),
                                personInitials(person.name)});
            show(std::move(entries));
        });
    } else {
        m_watch.on(archivedOrganizationsProvider, [this](const QList<models::Organization> &archived) {
            m_organizations = archived;
            QList<Entry> entries;
            for (const models::Organization &organization : archived)
                entries.append({organization.id, organization.name, organization.domain.value_or(QString()),
                                organizationInitials(organization.name)});
            show(std::move(entries));
        });
    }
}

PeopleArchivePage::~PeopleArchivePage()
{
    // Coroutines still waiting on a dialog or a write hold guards of this lifetime; ending it here
    // makes them skip what needs the page. The members go after this body in reverse order, so the
    // watch, declared last, is destroyed first, while the entries and lists its callback writes to
    // still exist.
    m_lifetime.end();
}

void PeopleArchivePage::show(QList<Entry> entries)
{
    // Replaced before setRows(), since the list is given only the titles and paintRow() looks up
    // the rest in m_entries by the same row number. The other way round, a repaint could pair new
    // rows with old entries.
    m_entries = std::move(entries);
    QStringList labels;
    for (const Entry &entry : std::as_const(m_entries))
        labels << entry.title;
    m_list->setRows(labels);
    // The inputs are built afresh rather than patched, so title and back target must be repeated
    // here along with the new count. They have to match what the constructor set, or the header
    // would change on the first update.
    structure::PageHeader::Inputs header;
    header.title = m_kind == Kind::people ? QStringLiteral("Archived people") : QStringLiteral("Archived organizations");
    header.subtitle = peopleArchiveCountLine(m_entries.size());
    header.back = structure::PageHeader::BackConfig{QStringLiteral("/settings"), false};
    m_header->setInputs(header);
    m_stack->setCurrentWidget(m_entries.isEmpty() ? m_empty : static_cast<QWidget *>(m_list));
}

QStringList PeopleArchivePage::shownNames() const
{
    QStringList names;
    for (const Entry &entry : m_entries)
        names << entry.title;
    return names;
}

// Takes the row and the point in the same coordinate space, whichever that is. The two button
// rectangles are 4 px apart and cannot overlap, so the order of the checks does not matter. The
// gap under the card belongs to neither.
PeopleArchivePage::Button PeopleArchivePage::buttonAt(QRectF row, QPointF inRow) const
{
    const QRectF card = archiveCardOf(row);
    for (const Button button : {Button::unarchive, Button::remove})
        if (archiveButtonIn(card, button).contains(inRow))
            return button;
    return Button::none;
}

QRect PeopleArchivePage::buttonRect(int row, Button button) const
{
    // An empty row rectangle means there is nothing to point at. Button::none has to be caught
    // here too, because archiveButtonIn() would answer it with the delete button's place.
    const QRect rowRect = m_list->rowRect(row);
    if (rowRect.isEmpty() || button == Button::none)
        return {};
    return archiveButtonIn(archiveCardOf(QRectF(rowRect)), button).toAlignedRect();
}

void PeopleArchivePage::paintRow(QPainter &painter, const QRectF &rect, int row, bool hovered) const
{
    // A row number outside the entries paints nothing instead of reading past the list.
    if (row < 0 || row >= m_entries.size())
        return;
    const Entry &entry = m_entries.at(row);
    const theme::AppColors colors = theme::appColorsOf(this);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = archiveCardOf(rect);
    painter.setPen(QPen(colors.border, 1));
    painter.setBrush(hovered ? colors.surfaceRaised : colors.surface);
    // A 1 px pen is centred on the path, so the half pixel inset keeps the whole stroke inside the
    // card and on pixel boundaries. Without it the border would be smeared over two pixels and
    // stick out.
    painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    const QRectF mark(card.left() + 14, card.center().y() - kPeopleArchiveMark / 2.0, kPeopleArchiveMark, kPeopleArchiveMark);
    QColor fill = colors.textSecondary;
    // The secondary text colour at 12% opacity, so the disc follows the theme and lets the card's
    // hover colour through.
    fill.setAlphaF(0.12f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(mark);
    painter.setFont(kPeopleArchiveInitialsStyle.font());
    painter.setPen(colors.text);
    // "?" stands in the entry where there are no initials to show; the glyph for the page's kind
    // is drawn in its place. The font and pen set just above serve the text branch.
    if (entry.initials == QLatin1String("?"))
        overlay::drawGlyph(painter, mark, m_kind == Kind::people ? kArchivedPersonGlyph : kArchivedOrganizationGlyph, 18,
                           colors.textSecondary);
    else
        painter.drawText(mark, Qt::AlignCenter, entry.initials);
    const qreal left = mark.right() + 12;
    // The text runs from 12 px after the mark to 8 px before the unarchive button. On a card 720
    // wide that is 62 to 632, so 570 px. On one only 120 wide the sum would be 40 - 8 - 62 = -30,
    // which is raised to 0 so that no negative width reaches the eliding or the text rectangle.
    const qreal room = std::max(0.0, archiveButtonIn(card, Button::unarchive).left() - 8 - left);
    const bool subtitle = !entry.subtitle.isEmpty();
    // Title and subtitle are centred on the card as one block; without a subtitle the title alone
    // is centred, rather than leaving a blank line under it.
    const qreal block = kPeopleArchiveTitleStyle.linePixels() + (subtitle ? kPeopleArchiveSubtitleStyle.linePixels() : 0);
    qreal y = card.center().y() - block / 2;
    painter.setFont(kPeopleArchiveTitleStyle.font());
    painter.setPen(colors.text);
    // The text is shortened to `room` but drawn in a rectangle 1 px wider, which leaves slack for
    // rounding in the measured width.
    painter.drawText(QRectF(left, y, room + 1, kPeopleArchiveTitleStyle.linePixels()), Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetricsF(kPeopleArchiveTitleStyle.font()).elidedText(entry.title, Qt::ElideRight, room));
    if (subtitle) {
        y += kPeopleArchiveTitleStyle.linePixels();
        painter.setFont(kPeopleArchiveSubtitleStyle.font());
        painter.setPen(colors.textMuted);
        painter.drawText(QRectF(left, y, room + 1, kPeopleArchiveSubtitleStyle.linePixels()), Qt::AlignVCenter | Qt::AlignLeft,
                         QFontMetricsF(kPeopleArchiveSubtitleStyle.font()).elidedText(entry.subtitle, Qt::ElideRight, room));
    }
    overlay::drawGlyph(painter, archiveButtonIn(card, Button::unarchive), kPeopleArchiveUnarchiveGlyph, 20, colors.textSecondary);
    overlay::drawGlyph(painter, archiveButtonIn(card, Button::remove), kPeopleArchiveDeleteGlyph, 20, colors.textSecondary);
    painter.restore();
}

QCoro::Task<> PeopleArchivePage::unarchive(int row)
{
    // The row is checked again here because this method is public and can be called without a tap.
    if (row < 0 || row >= m_entries.size())
        co_return;
    interaction::haptics::impact();
    // Copied, not referenced: show() can replace m_entries during the wait, most plainly when this
    // very item leaves the archive, and the toast still needs the title. The container reference
    // is taken out of the page for the same reason, as `this` may be gone by then.
    const Entry entry = m_entries.at(row);
    const auto shown = m_lifetime.guard();
    ts::Container &container = m_container;
    try {
        if (m_kind == Kind::people) {
            QCoro::Task<> writing = container.notifier(personMutationsProvider).unarchive(entry.id);
            co_await std::move(writing);
        } else {
            QCoro::Task<> writing = container.notifier(organizationMutationsProvider).unarchive(entry.id);
            co_await std::move(writing);
        }
    } catch (...) {
        // The failure is logged whether or not the page is still there; the message to the user
        // appears only if it is. The co_return keeps the "Restored" toast from following an error.
        logArchiveFailure(QStringLiteral("Unarchive"), std::current_exception());
        if (shown)
            feedback::showOperationError(container, std::current_exception());
        co_return;
    }
    if (shown)
        feedback::showToast(container, QStringLiteral("Restored ") + entry.title);
}

QCoro::Task<> PeopleArchivePage::remove(int row)
{
    if (row < 0 || row >= m_entries.size())
        co_return;
    const Entry entry = m_entries.at(row);
    const auto shown = m_lifetime.guard();
    ts::Container &container = m_container;
    // Read into a local before the first wait, since the choice of notifier comes after the
    // dialog, when m_kind can no longer be assumed to exist.
    const bool people = m_kind == Kind::people;
    if (!people) {
        // An organization that still has people is never deleted from here.
        const models::CountsByKey counts = container.read(peopleCountByOrganizationProvider);
        // An organization absent from the counts is taken to have 0 people. If the rule returns a
        // text, that text is the toast and the confirm dialog is not opened at all.
        if (const std::optional<QString> blocker =
                organizationDeleteBlocker(entry.title, counts.counts.value(entry.id, 0))) {
            feedback::showToast(container, *blocker, feedback::ToastTone::error);
            co_return;
        }
    }
    QCoro::Task<bool> asking =
        people ? overlay::showConfirmDialog(this, QStringLiteral("Delete person?"),
                                            QStringLiteral("This deletes ") + entry.title
                                                + QStringLiteral(" for good. Their tasks, notes and meetings stay in "
                                                                 "your workspace."),
                                            QStringLiteral("Delete"), true)
               : overlay::showConfirmDialog(this, QStringLiteral("Delete organization?"),
                                            QStringLiteral("This deletes ") + entry.title
                                                + QStringLiteral(" for good. You cannot undo it."),
                                            QStringLiteral("Delete"), true);
    const bool confirmed = co_await std::move(asking);
    // The page can be destroyed while the dialog is open. In that case nothing is deleted, even
    // with a confirmed answer.
    if (!confirmed || !shown)
        co_return;
    // The tick comes after the confirmation here, so a cancelled or blocked delete gives none;
    // unarchive() asks nothing and ticks at once.
    interaction::haptics::impact();
    try {
        if (people) {
            QCoro::Task<> removing = container.notifier(personMutationsProvider).remove(entry.id);
            co_await std::move(removing);
        } else {
            QCoro::Task<> removing = container.notifier(organizationMutationsProvider).remove(entry.id);
            co_await std::move(removing);
        }
    } catch (...) {
        // Success shows no toast, unlike unarchive(). A failure is logged in any case and shown
        // only while the page exists.
        logArchiveFailure(QStringLiteral("Delete"), std::current_exception());
        if (shown)
            feedback::showOperationError(container, std::current_exception());
    }
}

} // namespace people
