/*
 * Lets the user tick tags for one item, or make a new one by typing its name. Typed text, tag-list
 * updates and clicks all end in rebuild(), which works out m_rows from m_tags and m_query before
 * showBody() picks between placeholder, error, text and list. A toggle or a finished create
 * changes m_selection first and then queues the whole list in the shared TagSaveChain, whose
 * single run() loop hands the lists to the caller. That loop and create() can outlast the widget,
 * so after a wait they check a lifetime guard before touching the picker.
 */
#include "app/features/tags/ui/tag_picker.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/components/feedback/ui/error_view.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/loading/ui/delayed_skeleton.h"
#include "app/components/loading/ui/skeleton_views.h"
#include "app/components/overlay/ui/app_search_field.h"
#include "app/components/overlay/ui/surface_intent.h"
#include "app/components/pickers/state/picker_highlight.h"
#include "app/components/pickers/state/swatch_palette.h"
#include "app/components/pickers/ui/colour_swatch_row.h"
#include "app/components/pickers/ui/picker_row_list.h"
#include "app/components/pickers/ui/row_paint.h"
#include "app/components/pickers/ui/themed_text.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/features/tags/state/tag_mutations.h"
#include "app/features/tags/state/tag_names.h"
#include "app/features/tags/state/tag_units.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <deque>

namespace tags {

// The saves of one picker, run one at a time in click order. It outlives the picker: a save
// chained before the picker closed still completes and still shows its failure.
struct TagSaveChain {
    TagPicker::SaveSelection save;
    // Weak, so a chain still saving does not keep the notifier alive; when lock() gives nothing,
    // the failure goes to the log instead.
    std::weak_ptr<feedback::ToastNotifier> toasts;
    // Plain pointer, valid only while pickerAlive holds; test the guard before each use.
    TagPicker *picker = nullptr;
    toolkit::async::Lifetime::Guard pickerAlive;
    // Whole selections, oldest first, not single changes. A list leaves the queue before its save
    // starts, so an empty queue during a save means nothing newer was reported.
    std::deque<QStringList> waiting;
    QStringList accepted; // the last list the caller saved
    bool running = false;

    static QCoro::Task<> run(std::shared_ptr<TagSaveChain> chain);
};

namespace {

using models::Tag;

constexpr qreal kRowInset = 16;
constexpr char32_t kSelectedCheck = 0xF636;

// The footer's strip: a 1 px border along its top.
class FooterStrip final : public QWidget {
public:
    explicit FooterStrip(QWidget *parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(QRect(0, 0, width(), 1), theme::appColorsOf(this).border);
    }
};

} // namespace

// The chain is passed by value so that the coroutine's own frame keeps it alive after the picker
// drops its m_saves. Example: with [a] accepted, clicks on b and c queue [a,b] and [a,b,c]. If the
// first save fails, the queue is not empty and the picker keeps showing all three; if the second
// then fails too, the picker returns to [a]. Had the first gone through, it would return to [a,b].
QCoro::Task<> TagSaveChain::run(std::shared_ptr<TagSaveChain> chain)
{
    chain->running = true;
    while (!chain->waiting.empty()) {
        const QStringList list = chain->waiting.front();
        chain->waiting.pop_front();
        std::exception_ptr failure;
        try {
            QCoro::Task<> saving = chain->save(list);
            co_await std::move(saving);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) {
            chain->accepted = list;
            continue;
        }
        if (const std::shared_ptr<feedback::ToastNotifier> toasts = chain->toasts.lock())
            feedback::showFailureToast(*toasts, failure);
        else
            appLog(QStringLiteral("[TagPicker] Save failed (window gone): ")
                   + toolkit::async::describeException(failure));
        // Only the last save decides what the picker shows.
        if (chain->waiting.empty() && chain->pickerAlive)
            chain->picker->restoreSelection(chain->accepted);
    }
    chain->running = false;
}

TagPicker::TagPicker(toolkit::state::Container &container, Inputs inputs, QWidget *parent)
    : QWidget(parent), m_container(container), m_createTag(std::move(inputs.createTag)),
      m_selection(inputs.tagIds),
      m_saves(std::make_shared<TagSaveChain>()), m_watch(container)
{
    setObjectName(QStringLiteral("tagPicker"));
    m_saves->save = std::move(inputs.onChanged);
    m_saves->toasts = container.notifier(feedback::currentToastProvider).weak_from_this();
    m_saves->picker = this;
    m_saves->pickerAlive = m_lifetime.guard();
    m_saves->accepted = m_selection;
    m_selection.removeDuplicates();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    overlay::AppSearchFieldOptions options;
    options.hint = QStringLiteral("Search or create");
    options.onChanged = [this](const QString &text) { setQuery(text); };
    m_search = new overlay::AppSearchField(std::move(options), this);
    auto *searchRow = new QWidget(this);
    auto *searchLayout = new QVBoxLayout(searchRow);
    searchLayout->setContentsMargins(12, 12, 12, 8);
    searchLayout->addWidget(m_search);
    layout->addWidget(searchRow);

    m_body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    m_list = new pickers::PickerRowList(
        [this](QPainter &p, const QRectF &rect, const pickers::PickerRowState &state) {
            paintRow(p, rect, state.row, state.highlighted, state.hovered);
        },
        m_body);
    m_list->setObjectName(QStringLiteral("tagPickerRows"));
    m_list->setEndPadding(0, 8);
    m_list->setOnTap([this](int row) { choose(row); });
    m_text = new pickers::ThemedText(QString(), theme::TextStyle{12, 400, 0, 1.4, QColor()},
                                     &theme::AppColors::textFaint, m_body);
    m_text->setContentsMargins(16, 12, 16, 12);
    m_skeleton = loading::skeletonLinesView(QStringLiteral("tags"), {140, 108, 164},
                                            QMarginsF(16, 8, 16, 12));
    m_skeleton->setParent(m_body);
    bodyLayout->addWidget(m_skeleton);
    bodyLayout->addWidget(m_list, 1);
    bodyLayout->addWidget(m_text);
    bodyLayout->addStretch(0);
    layout->addWidget(m_body, 1);

    m_footer = new FooterStrip(this);
    m_footer->setObjectName(QStringLiteral("tagPickerColourFooter"));
    auto *footerLayout = new QVBoxLayout(m_footer);
    footerLayout->setContentsMargins(16, 12, 16, 12);
    m_swatches = new pickers::ColourSwatchRow(
        {std::nullopt, [this](const std::optional<QString> &colour) { setNewTagColour(colour); }, 6, 20},
        m_footer);
    footerLayout->addWidget(m_swatches);
    layout->addWidget(m_footer);

    // One linear turn per 900 ms, repeated until stopped. Each step only stores the angle and
    // repaints; 225 ms in, m_spinAngle is 90 and paintRow() draws the arc from there.
    m_spinner = new QVariantAnimation(this);
    m_spinner->setStartValue(0.0);
    m_spinner->setEndValue(360.0);
    m_spinner->setDuration(900);
    m_spinner->setLoopCount(-1);
    connect(m_spinner, &QVariantAnimation::valueChanged, this, [this](const QVariant &angle) {
        m_spinAngle = angle.toReal();
        m_list->viewport()->update();
    });

    m_search->lineEdit()->installEventFilter(this);
    // Registered after all widgets exist, because the handler's rebuild() uses m_list, m_text and
    // m_footer.
    m_watch.on(tagsProvider, [this](const toolkit::state::AsyncValue<QList<Tag>> &tags) {
        m_tags = tags;
        rebuild();
    });
}

TagPicker::~TagPicker() = default;

// isHidden() looks at the label's own flag, not at whether its parents are on screen, so the text
// can be read before the picker is shown.
QString TagPicker::bodyText() const
{
    return m_text->isHidden() ? QString() : m_text->text();
}

void TagPicker::setQuery(const QString &query)
{
    // Unchanged text must stop here, since marking a query change asks for a new best match and
    // can move the highlight. It also absorbs a report of the text that create() has already
    // cleared.
    if (query == m_query)
        return;
    m_query = query;
    m_navigation.markQueryChanged();
    rebuild();
}

// Works out the rows again from m_tags, m_query and m_selection and brings list, highlight and
// body in line. Call it after any of the three has changed; it reports nothing to the caller, so
// restoreSelection() can use it without starting another save.
void TagPicker::rebuild()
{
    const QList<Tag> *tags = m_tags.valueOrNull();
    m_rows = tags ? tagPickerRows(*tags, m_query) : QList<TagRow>();
    const bool moved = m_navigation.applyPendingBestMatch(labelsOf(m_rows), m_query);
    QList<bool> selected;
    for (const TagRow &row : std::as_const(m_rows))
        selected.append(row.tag && m_selection.contains(row.tag->id));
    const QStringList labels = labelsOf(m_rows);
    // A toggle leaves the labels as they were, so the rows are not set again; a repaint is enough
    // because paintRow() reads m_selection itself.
    if (labels != m_list->rowModel().labels())
        m_list->setRows(labels, selected);
    else
        m_list->viewport()->update();
    m_list->setRowHeight(pickers::pickerRowHeight(overlay::isCompactWidth(this)));
    m_list->setHighlighted(m_navigation.highlightedIndex());
    showBody();
    // The centring runs later, when the picker may be gone or hidden; the guard is tested first so
    // that isVisible() is not called on a destroyed widget.
    if (moved) {
        m_list->centreRowAfterFrame(m_navigation.highlightedIndex(),
                                    [this, guard = m_lifetime.guard()] { return guard && isVisible(); });
    }
}

// Chooses what fills the body. A value counts first: if m_tags holds one together with an error,
// the list stays and the error view does not appear. With a value but no rows the text label
// stands in, and without a value there is either the placeholder or the error view.
void TagPicker::showBody()
{
    const bool loadingTags = !m_tags.hasValue() && !m_tags.hasError();
    const bool failed = !m_tags.hasValue() && m_tags.hasError();
    // The placeholder keeps its room even hidden: it goes once the list is there.
    if (!loadingTags && m_skeleton) {
        m_body->layout()->removeWidget(m_skeleton);
        m_skeleton->hide();
        m_skeleton->deleteLater();
        m_skeleton = nullptr;
    }
    if (failed && !m_error) {
        m_error = new feedback::ErrorView(m_tags.error()->exception, {}, true, m_body);
        static_cast<QVBoxLayout *>(m_body->layout())->insertWidget(0, m_error);
    }
    if (m_error)
        m_error->setVisible(failed);
    const bool hasRows = !m_rows.isEmpty();
    m_list->setVisible(m_tags.hasValue() && hasRows);
    const QList<Tag> *tags = m_tags.valueOrNull();
    if (tags && !hasRows) {
        m_text->setText(tags->isEmpty() ? QStringLiteral("No tags yet. Type a name to make one.")
                                        : QStringLiteral("No tag matches that."));
        m_text->show();
    } else {
        m_text->hide();
        m_text->clear();
    }
    const bool createLast = hasRows && m_rows.last().isCreate();
    m_footer->setVisible(createLast);
}

void TagPicker::toggleTag(const QString &tagId)
{
    interaction::haptics::selectionClick();
    if (m_selection.contains(tagId))
        m_selection.removeAll(tagId);
    else
        m_selection.append(tagId);
    rebuild();
    reportSelection();
}

void TagPicker::reportSelection()
{
    m_saves->waiting.push_back(m_selection);
    // QCoro tasks begin running when they are called, so run() has set running before it first
    // waits, and a report made during that wait only joins the queue.
    if (!m_saves->running)
        toolkit::async::runDetached(TagSaveChain::run(m_saves), QStringLiteral("[TagPicker] Saving tags"));
}

// Called by the chain after a failed save with an empty queue. Each toggle or create queues its
// list in the same step that changes m_selection, so no newer click is lost by overwriting it
// here.
void TagPicker::restoreSelection(const QStringList &accepted)
{
    if (m_selection == accepted)
        return;
    m_selection = accepted;
    rebuild();
}

void TagPicker::setNewTagColour(const std::optional<QString> &colour)
{
    m_newTagColour = colour;
    m_swatches->setInputs({m_newTagColour,
                           [this](const std::optional<QString> &c) { setNewTagColour(c); }, 6, 20});
    m_list->viewport()->update();
}

void TagPicker::setCreating(bool creating)
{
    m_creating = creating;
    if (creating && !lifecycle::effectiveDuration(std::chrono::milliseconds(900)).count())
        m_spinner->stop(); // reduced motion: a still arc
    else if (creating)
        m_spinner->start();
    else
        m_spinner->stop();
    m_list->viewport()->update();
}

// A second submit while a create is pending is ignored, so two quick presses of Return make one
// tag. The name is looked up after normalising; if a tag has it already, that tag is toggled,
// which takes it off when it was selected. Until the tags have loaded, the lookup runs against an
// empty list.
void TagPicker::submitQuery(const QString &text)
{
    if (m_creating)
        return;
    const QString name = normalizeTagName(text);
    if (name.isEmpty())
        return;
    const QList<Tag> *tags = m_tags.valueOrNull();
    if (const std::optional<Tag> existing = findTagByName(tags ? *tags : QList<Tag>(), name)) {
        toggleTag(existing->id);
        return;
    }
    // Set before the task starts: create() may finish without waiting, and its setCreating(false)
    // must come last.
    setCreating(true);
    toolkit::async::runDetached(create(name), QStringLiteral("[TagPicker] Creating a tag"));
}

// Asks for the tag, then selects it and resets the search. The name and colour are fixed before
// the first wait, while m_selection is read after it, so toggles made in the meantime stay in the
// reported list.
QCoro::Task<> TagPicker::create(QString name)
{
    const auto guard = m_lifetime.guard();
    TagMutations &mutations = m_container.notifier(tagMutationsProvider);
    const auto unit = mutations.lifetime();
    models::CreateTagRequest request;
    request.name = name;
    request.color = m_newTagColour;
    std::optional<Tag> created;
    std::exception_ptr failure;
    try {
        QCoro::Task<std::optional<Tag>> creating =
            m_createTag ? m_createTag(std::move(request)) : mutations.createTag(std::move(request));
        created = co_await std::move(creating);
    } catch (...) {
        failure = std::current_exception();
    }
    // Both must hold after the wait: guard for this picker's members, unit for the window's
    // notifier. If either is gone, nothing is touched, not even m_creating.
    if (!guard || !unit)
        co_return;
    if (failure) {
        feedback::showOperationError(m_container, failure);
        setCreating(false);
        co_return;
    }
    if (!created) {
        setCreating(false);
        co_return;
    }
    interaction::haptics::selectionClick();
    if (!m_selection.contains(created->id))
        m_selection.append(created->id);
    m_newTagColour.reset();
    m_swatches->setInputs({std::nullopt, [this](const std::optional<QString> &c) { setNewTagColour(c); }, 6, 20});
    // m_query is emptied before the field, so a change report from setText() finds equal text in
    // setQuery() and causes no extra rebuild. The query mark must precede rebuild(), which picks
    // the highlight for the new rows.
    m_query.clear();
    m_search->setText(QString());
    m_navigation.markQueryChanged();
    rebuild();
    reportSelection();
    setCreating(false);
}

void TagPicker::choose(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    // A copy, because toggleTag() takes the id by reference and replaces m_rows in rebuild().
    const TagRow chosen = m_rows.at(row);
    if (chosen.isCreate()) {
        submitQuery(chosen.query);
        return;
    }
    toggleTag(chosen.tag->id);
}

void TagPicker::moveHighlight(int delta)
{
    if (!m_navigation.moveHighlight(delta, int(m_rows.size())))
        return;
    m_list->setHighlighted(m_navigation.highlightedIndex());
    m_list->centreRowAfterFrame(m_navigation.highlightedIndex(),
                                [this, guard = m_lifetime.guard()] { return guard && isVisible(); });
}

void TagPicker::chooseHighlighted()
{
    if (const std::optional<int> row = m_navigation.chosenRow(int(m_rows.size())))
        choose(*row);
}

bool TagPicker::handleKey(QKeyEvent *event)
{
    // Arrows with no modifier (keypad arrows count); Enter of the main keyboard only.
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_Down:
        moveHighlight(+1);
        return true;
    case Qt::Key_Up:
        moveHighlight(-1);
        return true;
    case Qt::Key_Return:
        if (event->modifiers() & Qt::KeypadModifier)
            return false;
        chooseHighlighted();
        return true;
    default:
        return false;
    }
}

bool TagPicker::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == m_search->lineEdit()
        && handleKey(static_cast<QKeyEvent *>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

void TagPicker::keyPressEvent(QKeyEvent *event)
{
    if (handleKey(event))
        return;
    QWidget::keyPressEvent(event);
}

// Draws from left to right with x as the cursor, while right marks where text must end. In a 300
// wide row starting at 0, x is 16 and right 284; the dot moves x to 38, and a selected tag's check
// sits at 268 and pulls right back to 260, which leaves 222 for the name.
void TagPicker::paintRow(QPainter &p, const QRectF &rect, int row, bool highlighted, bool hovered) const
{
    if (row < 0 || row >= m_rows.size())
        return;
    const TagRow &entry = m_rows.at(row);
    const theme::AppColors colors = theme::appColorsOf(this);
    if (highlighted)
        p.fillRect(rect, pickers::withAlpha(colors.text, 0.04));
    else if (hovered && !(entry.isCreate() && m_creating))
        p.fillRect(rect, pickers::withAlpha(colors.text, 0.03));
    const qreal centre = rect.center().y();
    qreal x = rect.left() + kRowInset;
    qreal right = rect.right() - kRowInset;
    if (entry.isCreate()) {
        if (m_creating) {
            p.setPen(QPen(colors.accent, 2, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            // drawArc() counts in sixteenths of a degree, anticlockwise, so the minus sign turns
            // the arc clockwise and 270 * 16 is three quarters of a circle. The box shrinks by 1
            // on each side to keep the 2 wide pen inside 14 by 14.
            p.drawArc(QRectF(x, centre - 7, 14, 14).adjusted(1, 1, -1, -1), int(-m_spinAngle * 16), 270 * 16);
            x += 14 + 12;
        } else {
            if (m_newTagColour)
                pickers::paintDot(p, x, centre, 10, pickers::itemColorOrDefault(*m_newTagColour));
            else
                pickers::paintDot(p, x, centre, 10, colors.borderStrong, true);
            x += 10 + 12;
        }
        const theme::TextStyle lead{14, 500, 0, 1.3, colors.textMuted};
        const QString create = QStringLiteral("Create ");
        const qreal used = pickers::paintLine(p, create, lead, x, centre, right - x);
        const theme::TextStyle name{14, 700, 0, 1.3, colors.text};
        pickers::paintLine(p, normalizeTagName(entry.query), name, x + used, centre, right - x - used);
        return;
    }
    const Tag &tag = *entry.tag;
    const bool selected = m_selection.contains(tag.id);
    if (tag.color)
        pickers::paintDot(p, x, centre, 10, pickers::itemColorOrDefault(*tag.color));
    else
        pickers::paintDot(p, x, centre, 10, colors.borderStrong, true);
    x += 10 + 12;
    if (selected) {
        pickers::paintGlyph(p, kSelectedCheck, 16, colors.text, right - 16, centre);
        right -= 16 + 8;
    }
    const theme::TextStyle style{14, selected ? 700 : 400, 0, 1.3, colors.text};
    pickers::paintLine(p, tag.name, style, x, centre, right - x);
}

} // namespace tags
