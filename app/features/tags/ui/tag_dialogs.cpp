/*
 * Builds the card dialogs that create, edit and merge tags, and the coroutines that open them,
 * confirm a delete or create a tag without a dialog. Tags are read from tagsProvider and changes
 * go through tagMutationsProvider. A dialog sends its request in a detached coroutine and closes
 * its overlay::Surface on success, which lets the opener's await go on; on failure it stays open
 * for another try. After an await a lifetime guard is tested before the dialog pointer is used,
 * because the widget can be gone by then.
 */
#include "app/features/tags/ui/tag_dialogs.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/components/feedback/state/toast_notifier.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/overlay/ui/app_search_field.h"
#include "app/components/overlay/ui/confirm_dialog.h"
#include "app/components/pickers/state/swatch_palette.h"
#include "app/components/interaction/ui/targets.h"
#include "app/components/pickers/ui/colour_swatch_row.h"
#include "app/components/pickers/ui/picker_row_list.h"
#include "app/components/pickers/ui/row_paint.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/features/tags/state/tag_mutations.h"
#include "app/features/tags/state/tag_names.h"
#include "app/features/tags/state/tag_screen_rules.h"
#include "app/features/tags/state/tag_units.h"
#include "toolkit/async/detached.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tags {

namespace ts = toolkit::state;
using models::Tag;

namespace {

constexpr auto kDeleteUndoFor = std::chrono::seconds(6);
constexpr int kMergeDialogWidth = 380;
constexpr int kCandidateHeight = 40;
constexpr char32_t kMergeCheck = 0xF636;

QColor errorColorOf(const QWidget *widget)
{
    const theme::Theme *found = theme::themeOf(widget);
    return (found ? *found : theme::buildLightTheme()).scheme.error;
}

theme::TextLabel *heading(const QString &text, qreal size, int weight, QWidget *parent)
{
    theme::TextStyle style;
    style.size = size;
    style.weight = weight;
    // No colour of its own: the label follows the theme of wherever it is shown.
    auto *label = new theme::TextLabel(text, style, parent);
    label->setWordWrap(true);
    return label;
}

QHBoxLayout *buttonRow(QPushButton *cancel, QPushButton *primary)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(cancel);
    row->addWidget(primary);
    return row;
}

// Reads the provider afresh on each call and returns the list by value, so a caller can loop over
// it without depending on the notifier's own copy.
QList<Tag> currentTags(ts::Container &container)
{
    return container.notifier(tagsProvider).current();
}

} // namespace

// ---- editor -----------------------------------------------------------------------------

TagEditorDialog::TagEditorDialog(ts::Container &container, std::optional<Tag> editing,
                                 overlay::Surface &surface, QWidget *parent)
    : QWidget(parent), m_container(container), m_editing(std::move(editing)), m_surface(surface)
{
    setObjectName(QStringLiteral("tagEditorDialog"));
    m_color = m_editing ? m_editing->color : std::nullopt;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    column->addWidget(heading(m_editing ? QStringLiteral("Edit tag") : QStringLiteral("New tag"), 18, 600, this));

    m_name = new QLineEdit(m_editing ? m_editing->name : QString(), this);
    m_name->setObjectName(QStringLiteral("tagNameField"));
    m_name->setPlaceholderText(QStringLiteral("Name"));
    m_name->setAccessibleName(QStringLiteral("Name"));
    m_name->setMaxLength(int(kMaximumTagNameLength));
    // The name field stays enabled while a save runs, unlike the buttons, so Return can still
    // arrive then and m_saving has to stop it.
    connect(m_name, &QLineEdit::returnPressed, this, [this] {
        if (!m_saving)
            submit();
    });
    column->addWidget(m_name);

    auto *colourHeading = heading(QStringLiteral("Colour"), 12, 600, this);
    column->addWidget(colourHeading);
    m_swatches = new pickers::ColourSwatchRow(
        {m_color, [this](const std::optional<QString> &color) { selectColor(color); }, 8, 28}, this);
    column->addWidget(m_swatches);

    theme::TextStyle errorStyle;
    errorStyle.size = 12;
    // Taken from the surface because the openers below build the dialog without a parent, so it
    // has no ancestor to take a theme from while its constructor runs.
    errorStyle.color = errorColorOf(&surface);
    m_error = new theme::TextLabel(QString(), errorStyle, this);
    m_error->setObjectName(QStringLiteral("tagEditorError"));
    m_error->setWordWrap(true);
    m_error->hide();
    column->addWidget(m_error);

    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    theme::setButtonVariant(m_cancel, theme::ButtonVariant::text);
    m_primary = new QPushButton(m_editing ? QStringLiteral("Save") : QStringLiteral("Create"), this);
    m_primary->setObjectName(QStringLiteral("tagEditorSubmit"));
    theme::setButtonVariant(m_primary, theme::ButtonVariant::filled);
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_surface.dismiss(); });
    connect(m_primary, &QPushButton::clicked, this, [this] { submit(); });
    column->addLayout(buttonRow(m_cancel, m_primary));
    surface.setInitialFocus(m_name);
}

TagEditorDialog::~TagEditorDialog()
{
    // Makes the guard held by a running submit() test false before the members go, so the
    // coroutine leaves without touching the destroyed dialog. The request itself is not cancelled
    // here.
    m_lifetime.end();
}

// Taken by value, so the new colour is held here before setInputs replaces what the swatch row was
// given. The row gets a whole new input set, which is why the callback and the constructor's 8 and
// 28 are repeated.
void TagEditorDialog::selectColor(std::optional<QString> color)
{
    m_color = std::move(color);
    m_swatches->setInputs({m_color, [this](const std::optional<QString> &c) { selectColor(c); }, 8, 28});
}

void TagEditorDialog::setSaving(bool saving)
{
    m_saving = saving;
    m_cancel->setEnabled(!saving);
    m_primary->setEnabled(!saving);
    m_primary->setText(saving ? QStringLiteral("Saving…")
                              : (m_editing ? QStringLiteral("Save") : QStringLiteral("Create")));
}

void TagEditorDialog::showError(const std::optional<QString> &message)
{
    m_error->setText(message.value_or(QString()));
    m_error->setVisible(message.has_value());
    theme::setFieldError(m_name, message.has_value());
}

void TagEditorDialog::submit()
{
    if (m_saving)
        return;
    // The check gets the text as typed, while the request carries the result of normalizeTagName.
    // An edit passes its tag's own id, a new tag passes none. A refusal ends here, before the
    // buttons are disabled or anything is sent.
    const std::optional<QString> refusal =
        tagEditorError(currentTags(m_container), m_editing ? std::optional(m_editing->id) : std::nullopt,
                       m_name->text());
    if (refusal) {
        showError(refusal);
        return;
    }
    showError(std::nullopt);
    setSaving(true);
    const QString name = normalizeTagName(m_name->text());
    // The lambda captures nothing and takes what it needs as parameters: those live in the
    // coroutine frame, whereas captures would die with the temporary closure at the end of this
    // statement. The dialog and the container are still held by address, so the guard covers the
    // first and the container must outlive the request.
    toolkit::async::runDetached(
        [](TagEditorDialog *self, toolkit::async::Lifetime::Guard guard, ts::Container &container,
           QString name) -> QCoro::Task<> {
            try {
                if (!self->m_editing) {
                    models::CreateTagRequest request;
                    request.name = name;
                    request.color = self->m_color;
                    auto creating = container.notifier(tagMutationsProvider).createTag(std::move(request));
                    std::optional<Tag> created = co_await std::move(creating);
                    if (!guard)
                        co_return;
                    // Must come before close(): openTagCreateDialog copies created() when the
                    // surface reports that it closed.
                    self->m_created = std::move(created);
                    self->m_surface.close(true);
                    co_return;
                }
                models::UpdateTagRequest request;
                request.name = name;
                // A chosen colour is sent, even if unchanged. A tag that had a colour and now has
                // none sends the explicit cleared. With none before and none now the field is left
                // alone, so no colour change is asked for.
                if (self->m_color)
                    request.color = *self->m_color;
                else if (self->m_editing->color)
                    request.color = models::cleared;
                auto saving = container.notifier(tagMutationsProvider).updateTag(self->m_editing->id, request);
                (void)co_await std::move(saving);
                if (guard)
                    self->m_surface.close(true);
            } catch (...) {
                if (!guard)
                    co_return;
                // Unlocks the form with the typed name and the colour kept, so the same values can
                // be sent again.
                self->setSaving(false);
                self->showError(self->m_editing ? QStringLiteral("Could not save that. Try again.")
                                                : QStringLiteral("Could not create that tag. Try again."));
                feedback::showOperationError(container, std::current_exception());
            }
        }(this, m_lifetime.guard(), m_container, name),
        QStringLiteral("[TagEditorDialog] submit"));
}

// The new tag travels through a shared optional, since the widget may be gone when the await
// resumes. It stays empty unless submit() stored a tag, so a cancel gives none.
QCoro::Task<std::optional<Tag>> openTagCreateDialog(QWidget *screen, ts::Container &container)
{
    auto created = std::make_shared<std::optional<Tag>>();
    auto showing = overlay::showCardDialog(screen, [&container, created](overlay::Surface &surface) {
        auto *dialog = new TagEditorDialog(container, std::nullopt, surface);
        // The dialog is the context object of the connection, so Qt drops the handler if the
        // dialog is destroyed first and the captured raw pointer is not used after that.
        QObject::connect(&surface, &overlay::Surface::closed, dialog,
                         [dialog, created] { *created = dialog->created(); });
        return dialog;
    });
    (void)co_await std::move(showing);
    co_return *created;
}

QCoro::Task<> openTagEditDialog(QWidget *screen, ts::Container &container, Tag tag)
{
    auto showing = overlay::showCardDialog(screen, [&container, tag](overlay::Surface &surface) {
        return new TagEditorDialog(container, tag, surface);
    });
    (void)co_await std::move(showing);
}

// ---- delete ------------------------------------------------------------------------------

QCoro::Task<bool> deleteTagWithConfirmation(QWidget *screen, ts::Container &container, Tag tag)
{
    // Taken before the first await and tied to the mutations notifier, not to the screen: once the
    // user has confirmed, only the end of the notifier stops the work.
    const auto alive = container.notifier(tagMutationsProvider).lifetime();
    auto asking = overlay::showConfirmDialog(screen, QStringLiteral("Delete tag"), deleteImpactText(tag),
                                             QStringLiteral("Delete"), true);
    const bool confirmed = co_await std::move(asking);
    if (!confirmed || !alive)
        co_return false;
    QStringList itemKeys;
    try {
        auto deleting = container.notifier(tagMutationsProvider).deleteTag(tag.id);
        itemKeys = co_await std::move(deleting);
    } catch (...) {
        if (alive)
            feedback::showOperationError(container, std::current_exception());
        co_return false;
    }
    // The tag is already deleted, so the answer is true although the notifier has ended. Only the
    // Undo toast is left out, as its restore goes through that notifier.
    if (!alive)
        co_return true;
    // Undo can run after this coroutine has returned, so its closure keeps copies of the tag and
    // the item keys and a pointer to the container, which must outlive the toast. Captures live in
    // the closure, not in the undo coroutine's frame; naming them only before the co_await means
    // the resumed part does not need the closure.
    ts::Container *target = &container;
    container.notifier(feedback::currentToastProvider)
        .present(feedback::ToastMessage(
            QStringLiteral("Deleted \"") + tag.name + QLatin1Char('"'), feedback::ToastTone::destructive,
            feedback::ToastAction::undoWith([target, tag, itemKeys]() -> QCoro::Task<> {
                try {
                    auto restoring = target->notifier(tagMutationsProvider).restoreDeletedTag(tag, itemKeys);
                    (void)co_await std::move(restoring);
                } catch (...) {
                    // A failed undo shows nothing; the lists stay as the server has them.
                }
            }),
            kDeleteUndoFor));
    co_return true;
}

// Gives none when the create throws, and also when the notifier ended during the await, even if
// the create went through. An error is reported only while the notifier lives and stillShown is
// set and returns true, so an empty function makes a failure silent.
QCoro::Task<std::optional<Tag>> createTagFromDetail(std::function<bool()> stillShown, ts::Container &container,
                                                    QString name)
{
    TagMutations *mutations = &container.notifier(tagMutationsProvider);
    const auto alive = mutations->lifetime();
    models::CreateTagRequest request;
    request.name = std::move(name);
    try {
        QCoro::Task<std::optional<Tag>> creating = mutations->createTag(std::move(request));
        std::optional<Tag> created = co_await std::move(creating);
        co_return alive ? created : std::nullopt;
    } catch (...) {
        if (alive && stillShown && stillShown())
            feedback::showOperationError(container, std::current_exception());
    }
    co_return std::nullopt;
}

// ---- merge -------------------------------------------------------------------------------

MergeTagDialog::MergeTagDialog(ts::Container &container, Tag source, overlay::Surface &surface,
                               QWidget *parent)
    : QWidget(parent), m_container(container), m_source(std::move(source)), m_surface(surface)
{
    setObjectName(QStringLiteral("mergeTagDialog"));
    setMaximumWidth(kMergeDialogWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    column->addWidget(heading(QStringLiteral("Merge \"") + m_source.name + QStringLiteral("\" into…"), 18, 600, this));
    theme::TextStyle muted;
    muted.size = 13;
    muted.color = theme::appColorsOf(&surface).textSecondary;
    auto *impact = new theme::TextLabel(mergeImpactText(m_source), muted, this);
    impact->setObjectName(QStringLiteral("mergeImpact"));
    impact->setWordWrap(true);
    column->addWidget(impact);
    // The count includes the source tag, and the test is made once, while the dialog is built. At
    // kMergeSearchAbove tags or fewer m_search stays null, and searchField() returns that.
    if (currentTags(m_container).size() > kMergeSearchAbove) {
        overlay::AppSearchFieldOptions options;
        options.hint = QStringLiteral("Find a tag…");
        options.onChanged = [this](const QString &text) { setQuery(text); };
        m_search = new overlay::AppSearchField(std::move(options), this);
        m_search->setObjectName(QStringLiteral("mergeSearch"));
        column->addWidget(m_search);
    }
    m_candidates = new pickers::PickerRowList(
        [this](QPainter &painter, const QRectF &rect, const pickers::PickerRowState &state) {
            paintCandidate(painter, rect, state.row, state.hovered);
        },
        this);
    m_candidates->setObjectName(QStringLiteral("mergeCandidates"));
    m_candidates->setRowHeight(kCandidateHeight);
    m_candidates->setMinimumHeight(160);
    // The rows take the keyboard here: there is no field to keep it when the search is absent.
    m_candidates->setFocusPolicy(Qt::StrongFocus);
    m_candidates->installEventFilter(this);
    // The highlight is set before the choice because selectTarget() runs fill(), which carries the
    // highlight over by tag id. With the focus on the list, the arrow keys go on from the tapped
    // row.
    m_candidates->setOnTap([this](int row) {
        if (row < 0 || row >= m_shown.size())
            return;
        m_candidates->setFocus(Qt::MouseFocusReason);
        m_candidates->setHighlighted(row);
        selectTarget(m_shown.at(row).id);
    });
    column->addWidget(m_candidates, 1);
    m_empty = new theme::TextLabel(QString(), muted, this);
    m_empty->setObjectName(QStringLiteral("mergeEmpty"));
    m_empty->setWordWrap(true);
    column->addWidget(m_empty);

    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    theme::setButtonVariant(m_cancel, theme::ButtonVariant::text);
    m_merge = new QPushButton(QStringLiteral("Merge"), this);
    m_merge->setObjectName(QStringLiteral("mergeSubmit"));
    theme::setButtonVariant(m_merge, theme::ButtonVariant::filled);
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_surface.close(false); });
    connect(m_merge, &QPushButton::clicked, this, [this] { mergeSelected(); });
    column->addLayout(buttonRow(m_cancel, m_merge));
    // Has to follow the creation of m_empty and both buttons, which fill() and syncButtons() use
    // without a null check. The focus choice below in turn needs the m_shown that this fills.
    fill();
    // The rows take the first focus (none of them marked at rest), not the search field.
    m_surface.setInitialFocus(m_shown.isEmpty() ? static_cast<QWidget *>(m_cancel) : m_candidates);
}

MergeTagDialog::~MergeTagDialog()
{
    m_lifetime.end();
}

void MergeTagDialog::setQuery(const QString &query)
{
    m_query = query;
    fill();
}

void MergeTagDialog::selectTarget(const QString &tagId)
{
    // Copied before fill() runs: the tap and key handlers pass a reference into m_shown, which
    // fill() clears. The target is kept as an id, so a query that hides its row does not unselect
    // it.
    m_target = tagId;
    fill();
}

QStringList MergeTagDialog::candidateIds() const
{
    QStringList ids;
    for (const Tag &tag : m_shown)
        ids.append(tag.id);
    return ids;
}

// Rebuilds the rows from the current tags, the query and the target. m_shown, labels and selected
// grow in step, so a row number means the same tag in all three; taps, keys and painting look the
// tag up in m_shown by that number.
void MergeTagDialog::fill()
{
    const QList<Tag> all = currentTags(m_container);
    // The highlight is remembered by id, as row numbers shift with the query. With rows A, B, C
    // and B highlighted at 1, a query that leaves B and C puts it at 0; one that drops B gives -1,
    // which means no highlight.
    const QString highlighted = m_candidates->highlighted() >= 0 && m_candidates->highlighted() < m_shown.size()
                                    ? m_shown.at(m_candidates->highlighted()).id
                                    : QString();
    m_shown.clear();
    QStringList labels;
    QList<bool> selected;
    for (const Tag &tag : filterTagsByQuery(all, m_query)) {
        if (tag.id == m_source.id)
            continue;
        m_shown.append(tag);
        labels.append(tag.name + QStringLiteral(", ") + QString::number(tag.usageCount));
        selected.append(m_target && *m_target == tag.id);
    }
    m_candidates->setRows(labels, selected);
    m_candidates->setHighlighted(int(candidateIds().indexOf(highlighted)));
    const bool none = m_shown.isEmpty();
    m_candidates->setVisible(!none);
    m_empty->setVisible(none);
    // With two tags and a query that matches neither, the first text is shown. With the source as
    // the only tag the size is 1, so the second text applies whatever the query is.
    if (none)
        m_empty->setText(all.size() > 1 ? QStringLiteral("No tags match \"") + m_query + QStringLiteral("\".")
                                        : QStringLiteral("You have no other tags to merge into."));
    syncButtons();
}

// Works inwards from both edges, so the name gets what is left. In a selected row from 0 to 300
// with a count 20 wide, the dot starts at 12 and the name at 34; the check takes 272 to 288, the
// count 244 to 264, and the name has 198, from 34 to 232.
void MergeTagDialog::paintCandidate(QPainter &p, const QRectF &rect, int row, bool hovered) const
{
    if (row < 0 || row >= m_shown.size())
        return;
    const Tag &tag = m_shown.at(row);
    const theme::AppColors colors = theme::appColorsOf(m_candidates);
    const bool selected = m_target && *m_target == tag.id;
    const QRectF box = rect.adjusted(0, 2, 0, -2);
    if (selected || hovered) {
        p.setPen(Qt::NoPen);
        p.setBrush(selected ? colors.accentTint : interaction::hoverFillColor(m_candidates));
        p.drawRoundedRect(box, 8, 8);
    }
    if (const auto outline = interaction::focusOutlineDecoration(
            m_candidates, m_candidates->hasFocus() && row == m_candidates->highlighted(), 8))
        interaction::paintOutline(p, box, *outline);
    const qreal centre = rect.center().y();
    qreal x = rect.left() + 12;
    qreal right = rect.right() - 12;
    pickers::paintDot(p, x, centre, 10, pickers::itemColorOrDefault(tag.color.value_or(QString())));
    x += 10 + 12;
    if (selected) {
        pickers::paintGlyph(p, kMergeCheck, 16, colors.text, right - 16, centre);
        right -= 16 + 8;
    }
    const theme::TextStyle count{13, 500, 0, 1.3, colors.textMuted};
    const QString number = QString::number(tag.usageCount);
    const qreal countWidth = pickers::lineWidth(number, count);
    pickers::paintLine(p, number, count, right - countWidth, centre, countWidth);
    right -= countWidth + 12;
    pickers::paintLine(p, tag.name, theme::TextStyle{14, selected ? 600 : 400, 0, 1.3, colors.text}, x, centre,
                       right - x);
}

bool MergeTagDialog::eventFilter(QObject *watched, QEvent *event)
{
    // With no rows the keys go to the default handling. This also keeps the upper bound of
    // std::clamp below from becoming -1, less than its lower bound.
    if (watched == m_candidates && event->type() == QEvent::KeyPress && !m_shown.isEmpty()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int current = m_candidates->highlighted();
        switch (key->key()) {
        case Qt::Key_Down:
        case Qt::Key_Up: {
            const int step = key->key() == Qt::Key_Down ? 1 : -1;
            // Without a highlight either arrow starts at row 0. The ends do not wrap: with three
            // rows, Down on row 2 gives clamp(3, 0, 2), which is 2.
            const int next = current < 0 ? 0 : std::clamp(current + step, 0, int(m_shown.size()) - 1);
            m_candidates->setHighlighted(next);
            m_candidates->scrollTo(m_candidates->rowModel().index(next));
            return true;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (current < 0 || current >= m_shown.size())
                return true;
            // The focused row merges once it is the target; before that the key picks it.
            if (m_target && *m_target == m_shown.at(current).id)
                mergeSelected();
            else
                selectTarget(m_shown.at(current).id);
            return true;
        default:
            break;
        }
    }
    // The outline in paintCandidate() depends on hasFocus(), so the rows are repainted when the
    // focus comes or goes. The event itself is still passed on.
    if (watched == m_candidates && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        m_candidates->viewport()->update();
    return QWidget::eventFilter(watched, event);
}

// Button state follows m_target and m_merging here alone, so code that changes either must call
// this, directly or through fill().
void MergeTagDialog::syncButtons()
{
    m_cancel->setEnabled(!m_merging);
    m_merge->setEnabled(m_target.has_value() && !m_merging);
    m_merge->setText(m_merging ? QStringLiteral("Merging…") : QStringLiteral("Merge"));
}

void MergeTagDialog::mergeSelected()
{
    // The keyboard reaches this method too, so a disabled Merge button is not enough to stop a
    // second merge.
    if (!m_target || m_merging)
        return;
    m_merging = true;
    syncButtons();
    // Looked up before the request, for the toast shown after the dialog has closed. It stays
    // empty if the target is not in the current list.
    QString targetName;
    for (const Tag &tag : currentTags(m_container))
        if (tag.id == *m_target)
            targetName = tag.name;
    toolkit::async::runDetached(
        [](MergeTagDialog *self, toolkit::async::Lifetime::Guard guard, ts::Container &container,
           QString targetId, QString sourceId, QString targetName) -> QCoro::Task<> {
            try {
                auto merging = container.notifier(tagMutationsProvider).mergeTags(targetId, {sourceId});
                const models::MergeTagsResponse reply = co_await std::move(merging);
                if (!guard)
                    co_return;
                // The dialog pointer is not used past this line, as closing may destroy the
                // widget; the toast needs only the container and the copied name.
                self->m_surface.close(true);
                feedback::showToast(container, mergeSummaryText(reply, targetName));
            } catch (...) {
                if (!guard)
                    co_return;
                self->m_merging = false;
                self->syncButtons();
                feedback::showOperationError(container, std::current_exception());
            }
        }(this, m_lifetime.guard(), m_container, *m_target, m_source.id, targetName),
        QStringLiteral("[MergeTagDialog] merge"));
}

QCoro::Task<bool> openMergeTagDialog(QWidget *screen, ts::Container &container, Tag source)
{
    auto showing = overlay::showCardDialog(
        screen, [&container, source](overlay::Surface &surface) {
            return new MergeTagDialog(container, source, surface);
        },
        kMergeDialogWidth);
    // No result, or the false that Cancel closes with, gives false. True comes from the
    // close(true) after a finished merge.
    const overlay::SurfaceResult result = co_await std::move(showing);
    co_return result && result->toBool();
}

} // namespace tags
