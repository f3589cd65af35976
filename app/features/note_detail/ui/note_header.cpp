/*
 * Supplies what stands above a note's text, the title field, the facts line and the tags row, and
 * ties the first two to an editing session. The session callbacks take pointers to the owner's
 * widget pointers, so they follow whichever widgets are shown. Text set by the owner enters the
 * title silently, while other changes go out as edits. The facts line gets the note, save state
 * and word count pushed in and watches only the areas itself; the tags row reads its tags from the
 * cache and refills when they change.
 */
#include "app/features/note_detail/ui/note_header.h"

#include "app/components/dates/state/day_labels.h"
#include "app/components/feedback/ui/glyph_view.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/structure/ui/app_color_text.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/core/services/timezone_service.h"
#include "app/core/storage/list_units.h"
#include "app/features/editor/editor_module.h"
#include "app/features/note_detail/state/note_page_rules.h"
#include "app/features/note_detail/ui/note_glyphs.h"
#include "app/features/tags/tags_module.h"
#include "app/features/task_actions/task_actions_module.h"
#include "app/features/task_lists/task_lists_module.h"
#include "toolkit/async/detached.h"
#include "toolkit/time/clock.h"

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>

namespace note_detail {

namespace {

// 16.0 / 11 times the size of 11 gives a line of 16, the same as the maximum height that
// NoteFactsLine sets for itself.
const theme::TextStyle kFacts{11, 500, 0, 16.0 / 11};
const QString kSeparator = QStringLiteral("  ·  ");

class Dot final : public QWidget {
public:
    Dot() { setFixedSize(6, 6); }
    // Assigning a color does not repaint the dot; rebuild() calls update() after it. Until a
    // location is known the color is unset and the dot stays hidden.
    QColor color;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(rect());
    }
};

theme::TextLabel *factsLabel(const QString &text = {})
{
    auto *label = new theme::TextLabel(text, kFacts);
    structure::followAppColor(label, &theme::AppColors::textMuted);
    label->setMaxLines(1);
    return label;
}

} // namespace

// The double pointers name members of the page and may be followed only while the page lives. That
// is why each callback tests the guard before it dereferences them; the pointed-to widget can
// still be null and is tested next.
notes::NoteEditingSession::Options noteSessionOptions(toolkit::async::Lifetime::Guard alive,
                                                      editor::NoteEditorView *const *editorView,
                                                      NoteTitleField *const *title, NoteFactsLine *const *facts,
                                                      std::function<void()> changed)
{
    notes::NoteEditingSession::Options options;
    options.titleEditable = true;
    options.trackWordCount = true;
    // Focus in either the text or the title counts as editing.
    options.isEditing = [alive, editorView, title] {
        return alive && ((*editorView && (*editorView)->editorHasFocus()) || (*title && (*title)->hasFocus()));
    };
    options.isMounted = [alive] { return bool(alive); };
    options.onChanged = [alive, changed = std::move(changed)] {
        if (alive)
            changed();
    };
    options.onWordCount = [alive, facts](int count) {
        if (alive && *facts)
            (*facts)->setWordCount(count);
    };
    return options;
}

void bindTitleField(NoteTitleField *title, notes::NoteEditingSession *session, editor::NoteEditorView *const *editorView)
{
    title->setText(session->titleText());
    // The session is held as a plain pointer, so the owner has to keep it alive for as long as
    // this field can report edits.
    title->setOnEdited([session](const QString &text) { session->titleEdited(text); });
    // Enter in the title moves on to the text. The editor is looked up at that moment, so it may
    // be created after this call.
    title->setOnSubmitted([editorView] {
        if (*editorView)
            (*editorView)->editor()->setFocus(Qt::TabFocusReason);
    });
}

// Puts a new glyph into the button at each call, with the state captured by value. The label names
// what a tap will do, not what is: a pinned note reads "Unpin".
void showPinState(interaction::Pressable *pin, bool pinned, int glyphSize)
{
    pin->setChild(new feedback::GlyphView(pinned ? glyphs::pinned : glyphs::pin, glyphSize, [pinned](const QWidget *w) {
        const theme::AppColors colors = theme::appColorsOf(w);
        return pinned ? colors.text : colors.textMuted;
    }));
    const QString label = pinned ? QStringLiteral("Unpin") : QStringLiteral("Pin");
    pin->setLabel(label);
    pin->setTooltipText(label);
    pin->setSelected(pinned);
}

NoteTitleField::NoteTitleField(qreal size, bool wrap, QWidget *parent) : QPlainTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    // Tab moves on to the next widget instead of putting a tab character into the title.
    setTabChangesFocus(true);
    document()->setDocumentMargin(0);
    setFont(theme::TextStyle{size, 700, size >= 24 ? -0.5 : 0, 1.25}.font());
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    // With a fixed vertical policy the layout takes the height from sizeHint(), so the field grows
    // only when updateGeometry() makes the layout ask again.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The height is looked at again after each change, but the callback is skipped while setText()
    // is at work, so text coming from the session is not sent back to it as an edit.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        updateGeometry();
        if (!m_setting && m_edited)
            m_edited(toPlainText());
    });
}

void NoteTitleField::setText(const QString &text)
{
    // setPlainText() resets the cursor and the undo history. Skipping equal text keeps both when
    // the owner sets again what the user has just typed.
    if (text == toPlainText())
        return;
    m_setting = true;
    setPlainText(text);
    m_setting = false;
    updateGeometry();
}

// Without wrapping the height is one line plus 4. With wrapping, the text is laid out line by line
// and the lines are counted; an empty field is measured by its placeholder, so a long placeholder
// gets the room it needs.
int NoteTitleField::heightForWidth(int width) const
{
    const QFontMetricsF metrics(font());
    if (lineWrapMode() == QPlainTextEdit::NoWrap)
        return int(std::ceil(metrics.lineSpacing())) + 4;
    // Lines the text takes at that width, one at least.
    QTextLayout layout(toPlainText().isEmpty() ? placeholderText() : toPlainText(), font());
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The line is taken 8 px narrower than the field, but not below 40: a width of 300 is
        // measured as 292, and a width of 30 as 40.
        line.setLineWidth(std::max(40, width - 8));
        ++lines;
    }
    layout.endLayout();
    // Rounded up after multiplying: three lines at a spacing of 35.2 make 105.6, so 106 plus 4
    // gives 110.
    return int(std::ceil(std::max(1, lines) * metrics.lineSpacing())) + 4;
}

QSize NoteTitleField::sizeHint() const
{
    return {200, heightForWidth(width() > 0 ? width() : 400)};
}

void NoteTitleField::resizeEvent(QResizeEvent *event)
{
    // The hint depends on the width, so a new width can call for another height. The layout is
    // asked again only when the two differ, which ends the exchange once the height fits.
    QPlainTextEdit::resizeEvent(event);
    const int wanted = heightForWidth(width());
    if (height() != wanted)
        updateGeometry();
}

void NoteTitleField::keyPressEvent(QKeyEvent *event)
{
    // Only the key is looked at, so Shift+Enter submits as well. The event is accepted even
    // without a callback, which keeps line breaks out of the title.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (m_submitted)
            m_submitted();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void NoteTitleField::insertFromMimeData(const QMimeData *source)
{
    // A title is one line: pasted line breaks become spaces.
    QString text = source->text();
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Each line break has become one space, so two in a row leave two spaces. The insertion goes
    // through textChanged and is reported like typing.
    insertPlainText(text);
}

NoteFactsLine::NoteFactsLine(toolkit::state::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_watch(container)
{
    setObjectName(QStringLiteral("noteFactsLine"));
    setMaximumHeight(16);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *dot = new Dot;
    m_dot = dot;
    m_location = factsLabel();
    m_location->setObjectName(QStringLiteral("noteFactsLocation"));
    m_rest = factsLabel();
    m_rest->setObjectName(QStringLiteral("noteFactsDates"));
    m_status = new editor::SaveStatusLabel;
    m_status->setObjectName(QStringLiteral("noteFactsSaveStatus"));
    m_words = factsLabel();
    m_words->setObjectName(QStringLiteral("noteFactsWords"));
    m_words->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(m_dot, 0, Qt::AlignVCenter);
    m_location->setContentsMargins(4, 0, 0, 0);
    row->addWidget(m_location);
    auto *retryText = new theme::TextLabel(QStringLiteral("Retry"), kFacts);
    structure::followAppColor(retryText, &theme::AppColors::accent);
    auto *retry = new interaction::Pressable(retryText);
    retry->setObjectName(QStringLiteral("noteFactsRetry"));
    retry->setLabel(QStringLiteral("Retry saving"));
    retry->setContentsMargins(6, 0, 0, 0);
    retry->setOnTap([this] {
        if (m_retry)
            m_retry();
    });
    retry->hide();
    m_retryButton = retry;
    // The order here fixes the indices that rebuild() and setWordCount() use: separator 0 stands
    // before the dates, 1 before the save status and 2 before the word count. Retry is put right
    // behind the status, with no separator of its own.
    for (QWidget *item : {static_cast<QWidget *>(m_rest), static_cast<QWidget *>(m_status), static_cast<QWidget *>(m_words)}) {
        auto *separator = factsLabel(kSeparator);
        m_separators.append(separator);
        row->addWidget(separator);
        row->addWidget(item);
        if (item == m_status)
            row->addWidget(retry);
    }
    row->addStretch(1);
    // The name of an area or project may arrive after the note itself; this fills it in when the
    // areas change.
    m_watch.on(storage::areasWithProjectsProvider, [this](const auto &) { rebuild(); });
    rebuild();
}

NoteFactsLine::~NoteFactsLine() = default;

void NoteFactsLine::setNote(const models::Note &note)
{
    m_note = note;
    rebuild();
}

void NoteFactsLine::setSaveState(bool saving, std::optional<toolkit::time::Timestamp> savedAt, bool failed,
                                 bool onDevice)
{
    m_saving = saving;
    m_savedAt = savedAt;
    m_failed = failed;
    m_onDevice = onDevice;
    rebuild();
}

void NoteFactsLine::setWordCount(int count)
{
    // Only this item changes while typing; its width only grows.
    m_words->setText(wordCountText(count));
    // If a count once took 48 px and a shorter one needs 44, the label keeps 48, so it does not
    // jitter while typing. A count of zero hides the label and its separator but keeps the width.
    m_wordsWidth = std::max(m_wordsWidth, m_words->sizeHint().width());
    m_words->setMinimumWidth(m_wordsWidth);
    const bool shown = count > 0;
    m_words->setVisible(shown);
    m_separators[2]->setVisible(shown);
}

int NoteFactsLine::wordCountWidth() const
{
    return m_wordsWidth;
}

// Works out all items but the word count from the stored note and save state, so its callers can
// come in any order. Until setNote() has been called it changes nothing.
void NoteFactsLine::rebuild()
{
    if (!m_note)
        return;
    const models::Note &note = *m_note;
    // A location that is not loaded reads as its placeholder name and is left out.
    QString location;
    if (note.areaId || note.projectId) {
        const auto areas = m_container.read(storage::areasWithProjectsProvider);
        const QList<models::AreaWithProjects> *list = areas.valueOrNull();
        // While the areas are not loaded the location stays empty, which hides both the dot and
        // its label below.
        if (list) {
            const QList<models::Project> projects = m_container.read(task_lists::knownProjectsProvider);
            location = task_lists::noteLocationLabel(note.areaId, *list, note.projectId, projects);
            if (location == QStringLiteral("Project") || location == QStringLiteral("Area")
                || location == QStringLiteral("Inbox"))
                location.clear();
            else
                static_cast<Dot *>(m_dot)->color =
                    task_lists::noteLocationColor(note.areaId, *list, theme::appColorsOf(this).textMuted, note.projectId,
                                                  projects);
        }
    }
    m_dot->setVisible(!location.isEmpty());
    m_location->setVisible(!location.isEmpty());
    m_location->setText(location);
    m_dot->update();

    const toolkit::time::Timestamp now = toolkit::time::clock().now();
    QString dates;
    if (note.dailyNoteDate)
        dates = dates::formattedDateLabel(*note.dailyNoteDate, m_container.read(services::todayAnchorProvider).year());
    // Any sign of a save replaces the "Updated" text with the status label. A daily note then
    // shows only its date here, and for other notes this label is hidden. Without a status the
    // dates are not empty, so there is something in front of the word count in either case.
    const bool status = m_saving || m_savedAt || m_failed || m_onDevice;
    if (!status) {
        const QString updated = QStringLiteral("Updated ") + dates::relativeEditTime(note.updatedAt, now);
        dates = dates.isEmpty() ? updated : dates + kSeparator + updated;
    }
    m_rest->setText(dates);
    m_rest->setVisible(!dates.isEmpty());
    // A separator belongs to the item after it and is shown only when that item and something
    // before it are visible. With no location and no dates, a status followed by words shows
    // separator 2 alone.
    m_separators[0]->setVisible(!dates.isEmpty() && !location.isEmpty());
    m_status->setVisible(status);
    m_status->setStatus(m_saving, m_savedAt, m_failed, m_onDevice);
    // Retry is withdrawn while a new attempt is running, even though the last one failed.
    m_retryButton->setVisible(m_failed && !m_saving);
    m_separators[1]->setVisible(status && (!dates.isEmpty() || !location.isEmpty()));
    // isVisibleTo() tells whether the label itself was hidden. isVisible() would also be false
    // while the page is not on screen yet.
    m_separators[2]->setVisible(m_words->isVisibleTo(this) && (status || !dates.isEmpty() || !location.isEmpty()));
}

// Joins the items that are not hidden, in the order they are shown and with the separator used on
// screen. A status label without text is left out, so no doubled separator appears.
QString NoteFactsLine::text() const
{
    QStringList items;
    if (m_location->isVisibleTo(this))
        items << m_location->text();
    if (m_rest->isVisibleTo(this))
        items << m_rest->text();
    if (m_status->isVisibleTo(this) && !m_status->text().isEmpty())
        items << m_status->text();
    if (m_words->isVisibleTo(this))
        items << m_words->text();
    return items.join(kSeparator);
}

NoteTagsRow::NoteTagsRow(toolkit::state::Container &container, QString noteId, QWidget *parent)
    : QWidget(parent), m_container(container), m_noteId(std::move(noteId)), m_watch(container)
{
    setObjectName(QStringLiteral("noteTagsRow"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_label = new theme::TextLabel(QString(), {12, 400, 0, 1.33});
    structure::followAppColor(m_label, &theme::AppColors::textMuted);
    m_label->setMaxLines(2);
    m_press = new interaction::Pressable(m_label);
    m_press->setObjectName(QStringLiteral("noteTagsButton"));
    m_press->setCornerRadius(6);
    m_press->setOnTap([this] {
        // The ids are read at the tap, so the popover starts from the tags the note has at that
        // time, not from those it had when the row was built.
        const QStringList ids = tags::tagIdsOfEntity(m_container, {models::TaggableEntityType::note, m_noteId});
        toolkit::async::runDetached(
            tags::showTagsPopover(this, m_container, m_noteId, models::TaggableEntityType::note, ids,
                                  task_actions::windowRectOf(this, rect())),
            QStringLiteral("[NoteDetailScreen] tags"));
    });
    row->addWidget(m_press);
    row->addStretch(1);
    // The key must be the same as the one fill() reads; otherwise the row would not follow changes
    // to its own tags.
    m_watch.on(tags::entityTagsFromCacheProvider(tags::TaggedItem{models::TaggableEntityType::note, m_noteId}),
               [this](const auto &) { fill(); });
    fill();
}

NoteTagsRow::~NoteTagsRow() = default;

QString NoteTagsRow::text() const
{
    return m_label->text();
}

// Tags "work" and "home" show as "#work  #home", and the button's label reads "Tags: #work,
// #home". With no tags both say "Add tags", so the row can still be tapped.
void NoteTagsRow::fill()
{
    QStringList names;
    for (const models::Tag &tag :
         m_container.read(tags::entityTagsFromCacheProvider(tags::TaggedItem{models::TaggableEntityType::note, m_noteId})))
        names << QStringLiteral("#") + tag.name;
    const QString text = names.isEmpty() ? QStringLiteral("Add tags") : names.join(QStringLiteral("  "));
    m_label->setText(text);
    m_press->setLabel(names.isEmpty() ? text : QStringLiteral("Tags: ") + names.join(QStringLiteral(", ")));
}

} // namespace note_detail
