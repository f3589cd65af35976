/*
 * Shows the form for a new goal or sub-goal, checks it and creates the goal. The fields, the
 * chosen type, the date and the submitting flag are the state, and refresh() derives the look of
 * the form from them, so a change of state has to be followed by a call to it. submit() turns the
 * form into a request or into error texts and runs the creation detached. A form closed without a
 * created goal is kept as a draft and restored by the next dialog with the same key.
 * showGoalEditor() wraps all this in a card dialog and returns the created goal.
 */
#include "app/features/goals/ui/goal_editor_dialog.h"

#include "app/components/controls/ui/choice_chip.h"
#include "app/components/dates/state/day_labels.h"
#include "app/components/feedback/state/toast_notices.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/loading/ui/loading_spinner.h"
#include "app/components/overlay/state/draft_units.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/schedule/ui/date_dialog.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/features/goals/state/goal_mutations.h"
#include "app/features/goals/state/goal_values.h"
#include "toolkit/async/detached.h"
#include "toolkit/time/clock.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace goals {

namespace ts = toolkit::state;
using toolkit::time::LocalDate;

namespace {

constexpr int kDialogWidth = 520;
constexpr char32_t kDateIcon = 0xE23E;
constexpr char32_t kBadgeIcon = 0xF768;

// A plain QFrame line is drawn in the palette's WindowText colour, so that role is what gets the
// theme's border colour.
QFrame *editorDivider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, theme::appColorsOf(parent).border);
    line->setPalette(palette);
    return line;
}

theme::TextLabel *editorLabel(const QString &text, theme::TextStyle style, QWidget *parent)
{
    auto *shown = new theme::TextLabel(text, style, parent);
    shown->setWordWrap(true);
    return shown;
}

LocalDate todayDate()
{
    return LocalDate::of(toolkit::time::clock().now().toLocal());
}

} // namespace

// Widgets are made first and the draft is restored near the end, because setting the texts fires
// handlers that call refresh(), which touches nearly all of them.
GoalEditorDialog::GoalEditorDialog(ts::Container &container, std::optional<QString> parentId,
                                   overlay::Surface &surface, QWidget *parent)
    : QWidget(parent), m_container(container), m_parentId(std::move(parentId)), m_surface(surface)
{
    setObjectName(QStringLiteral("goalEditorDialog"));
    setMinimumWidth(kDialogWidth);
    const theme::AppColors colors = theme::appColorsOf(&surface);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(10);

    m_title = new QLineEdit(this);
    m_title->setObjectName(QStringLiteral("goalTitleField"));
    m_title->setFrame(false);
    m_title->setPlaceholderText(QStringLiteral("What do you want to achieve?"));
    m_title->setAccessibleName(QStringLiteral("Goal title"));
    m_title->setMaxLength(255);
    m_title->setFont(theme::TextStyle{18, 600}.font());
    // textChanged also fires for setText(), unlike textEdited, so a restored title enables the
    // create button just as typing does.
    connect(m_title, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(m_title, &QLineEdit::returnPressed, this, [this] { submit(); });
    column->addWidget(m_title);

    m_description = new QPlainTextEdit(this);
    m_description->setObjectName(QStringLiteral("goalDescriptionField"));
    m_description->setFrameShape(QFrame::NoFrame);
    m_description->setPlaceholderText(QStringLiteral("Description (optional)"));
    m_description->setAccessibleName(QStringLiteral("Description"));
    // Tab moves on to the next field instead of putting a tab character into the description.
    m_description->setTabChangesFocus(true);
    m_description->setFixedHeight(56);
    column->addWidget(m_description);

    column->addWidget(editorDivider(this));
    column->addWidget(editorLabel(QStringLiteral("GOAL TYPE"), theme::TextStyle{11, 600, 0.6, 1.0, colors.textMuted}, this));
    auto *chips = new QHBoxLayout;
    chips->setSpacing(6);
    for (const GoalType &type : goalTypes()) {
        // The value is copied into the callback, since the loop's reference is gone when the chip
        // is clicked.
        auto *chip = new controls::ChoiceChip(type.label, false, [this, value = type.value] { chooseType(value); }, this);
        chip->setAccessibleName(type.label + QStringLiteral(" goal type"));
        // refresh() finds the selected chip by comparing this property with m_type, so the type's
        // value is stored here and not its label.
        chip->setProperty("goalType", type.value);
        m_chips.append(chip);
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    column->addLayout(chips);
    theme::TextStyle italic{13, 400, 0, 1.0, colors.textMuted};
    italic.italic = true;
    m_typeDescription = editorLabel(QString(), italic, this);
    column->addWidget(m_typeDescription);

    m_targetBlock = new QWidget(this);
    auto *target = new QVBoxLayout(m_targetBlock);
    target->setContentsMargins(0, 0, 0, 0);
    target->addWidget(editorDivider(m_targetBlock));
    auto *targetRow = new QHBoxLayout;
    m_target = new QLineEdit(m_targetBlock);
    m_target->setObjectName(QStringLiteral("goalTargetField"));
    m_target->setAccessibleName(QStringLiteral("Target value"));
    // A complaint about the old number disappears as soon as the number is changed; the next
    // submit() checks it again.
    connect(m_target, &QLineEdit::textChanged, this, [this] {
        m_targetError->hide();
        refresh();
    });
    m_unit = new QLineEdit(m_targetBlock);
    m_unit->setObjectName(QStringLiteral("goalUnitField"));
    m_unit->setAccessibleName(QStringLiteral("Unit"));
    m_unit->setFixedWidth(120);
    targetRow->addWidget(editorLabel(QStringLiteral("Target value"), theme::TextStyle{13, 500}, m_targetBlock));
    targetRow->addWidget(m_target, 1);
    targetRow->addWidget(m_unit);
    target->addLayout(targetRow);
    m_targetError = editorLabel(QString(), theme::TextStyle{12, 500, 0, 1.0, colors.accent}, m_targetBlock);
    m_targetError->setObjectName(QStringLiteral("goalTargetError"));
    m_targetError->hide();
    target->addWidget(m_targetError);
    column->addWidget(m_targetBlock);

    m_dateBlock = new QWidget(this);
    auto *date = new QVBoxLayout(m_dateBlock);
    date->setContentsMargins(0, 0, 0, 0);
    date->addWidget(editorDivider(m_dateBlock));
    m_date = new QPushButton(m_dateBlock);
    m_date->setObjectName(QStringLiteral("goalDateButton"));
    m_date->setIcon(icons::icon(kDateIcon, 18, colors.textMuted));
    theme::setButtonVariant(m_date, theme::ButtonVariant::text);
    connect(m_date, &QPushButton::clicked, this, [this] {
        const LocalDate first = todayDate();
        // The lambda captures nothing: its closure ends with the click handler, while the
        // coroutine waits for the dialog with its parameters in its own frame. The guard is
        // checked before self is used again, as the editor may have been closed meanwhile.
        toolkit::async::runDetached(
            [](GoalEditorDialog *self, toolkit::async::Lifetime::Guard guard, LocalDate first,
               LocalDate initial) -> QCoro::Task<> {
                auto picking = schedule::pickDate(self, first, initial, first.addDays(kGoalDateRangeDays));
                const std::optional<LocalDate> picked = co_await std::move(picking);
                if (guard && picked)
                    self->setTargetDate(picked->toLocalMidnight());
            }(this, m_lifetime.guard(), first, goalPickerStart(m_targetDate, first)),
            QStringLiteral("[GoalEditor] date"));
    });
    date->addWidget(m_date, 0, Qt::AlignLeft);
    m_dateError = editorLabel(QString(), theme::TextStyle{12, 500, 0, 1.0, colors.accent}, m_dateBlock);
    m_dateError->setObjectName(QStringLiteral("goalDateError"));
    m_dateError->hide();
    date->addWidget(m_dateError);
    column->addWidget(m_dateBlock);

    column->addWidget(editorDivider(this));
    auto *bar = new QHBoxLayout;
    // A button used as a plain label: it is disabled and takes no focus, so Tab passes over it.
    auto *badge = new QPushButton(icons::icon(kBadgeIcon, 14, colors.textMuted), QStringLiteral("Goal"), this);
    badge->setEnabled(false);
    badge->setFocusPolicy(Qt::NoFocus);
    theme::setButtonVariant(badge, theme::ButtonVariant::text);
    bar->addWidget(badge);
    bar->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("goalEditorCancel"));
    theme::setButtonVariant(cancel, theme::ButtonVariant::text);
    connect(cancel, &QPushButton::clicked, this, [this] { m_surface.dismiss(); });
    m_create = new QPushButton(QStringLiteral("Create goal"), this);
    m_create->setObjectName(QStringLiteral("goalEditorCreate"));
    theme::setButtonVariant(m_create, theme::ButtonVariant::filled);
    m_create->setMinimumWidth(120);
    connect(m_create, &QPushButton::clicked, this, [this] { submit(); });
    // A child of the button and in no layout, so refresh() has to place it by hand.
    m_spinner = new loading::LoadingSpinner(16, m_create);
    m_spinner->setLabel(QStringLiteral("Creating goal"));
    m_spinner->setColor(colors.accentText);
    m_spinner->hide();
    bar->addWidget(cancel);
    bar->addWidget(m_create);
    column->addLayout(bar);

    // The widgets must all exist by now. Setting the title already runs refresh() while m_type is
    // not yet the draft's, and the refresh() at the end of the constructor puts that right.
    if (const std::optional<models::FormDraftSnapshot> draft =
            container.notifier(overlay::goalEditorDraftsProvider).draftOf(draftKey())) {
        m_title->setText(draft->title);
        m_description->setPlainText(draft->description);
        m_type = draft->goalType;
        m_target->setText(draft->targetValue);
        m_unit->setText(draft->unit);
        m_targetDate = draft->targetDate;
    }
    surface.setInitialFocus(m_title);
    // Saves the form however the surface was closed, unless a goal was created. submit() therefore
    // sets m_created before it closes the surface.
    connect(&surface, &overlay::Surface::closed, this, [this] {
        if (!m_created)
            saveDraft();
    });
    refresh();
}

GoalEditorDialog::~GoalEditorDialog()
{
    // Turns off the guards held by a running date pick or creation, which then leave the dialog
    // alone when they resume.
    m_lifetime.end();
}

// Each parent goal has a draft of its own under its id, and goals without a parent share the key
// "new". A half-written sub-goal thus does not turn up in another goal's form.
QString GoalEditorDialog::draftKey() const
{
    return m_parentId.value_or(QStringLiteral("new"));
}

// Takes the fields as typed, including those hidden for the current type, so a draft brings back a
// target that was entered before the type was switched.
models::FormDraftSnapshot GoalEditorDialog::form() const
{
    models::FormDraftSnapshot form;
    form.title = m_title->text();
    form.description = m_description->toPlainText();
    form.goalType = m_type;
    form.targetValue = m_target->text();
    form.unit = m_unit->text();
    form.targetDate = m_targetDate;
    return form;
}

void GoalEditorDialog::saveDraft()
{
    overlay::GoalEditorDrafts &drafts = m_container.notifier(overlay::goalEditorDraftsProvider);
    const models::FormDraftSnapshot now = form();
    // A form not worth keeping removes the stored draft instead of leaving it, so a text the user
    // has emptied does not come back next time.
    if (keepsGoalDraft(now))
        drafts.putDraft(draftKey(), now);
    else
        drafts.removeDraft(draftKey());
}

// Error texts belong to the previous type's fields and are hidden. The entered values stay, so
// switching from numeric to deadline and back keeps the target.
void GoalEditorDialog::chooseType(const QString &type)
{
    m_type = type;
    m_targetError->hide();
    m_dateError->hide();
    refresh();
}

void GoalEditorDialog::setTargetDate(std::optional<toolkit::time::Timestamp> date)
{
    m_targetDate = std::move(date);
    m_dateError->hide();
    refresh();
}

// Derives the whole view from the state and can be called at any point after construction. It
// changes no field's text, so calling it from the fields' own textChanged handlers does not loop.
void GoalEditorDialog::refresh()
{
    const theme::AppColors colors = theme::appColorsOf(this);
    for (controls::ChoiceChip *chip : m_chips) {
        const bool selected = chip->property("goalType").toString() == m_type;
        chip->setChipSelected(selected);
        chip->setAccessibleDescription(selected ? QStringLiteral("selected") : QString());
    }
    QString description;
    for (const GoalType &type : goalTypes())
        if (type.value == m_type)
            description = type.description;
    m_typeDescription->setText(description);
    const bool currency = m_type == QStringLiteral("currency");
    // Only currency and numeric goals ask for a target and unit here. The other types hide the
    // block, and deadline shows the date block instead.
    m_targetBlock->setVisible(currency || m_type == QStringLiteral("numeric"));
    m_target->setPlaceholderText(currency ? QStringLiteral("100000") : QStringLiteral("100"));
    m_unit->setPlaceholderText(currency ? QStringLiteral("USD") : QStringLiteral("e.g. posts, miles, books"));
    m_dateBlock->setVisible(m_type == QStringLiteral("deadline"));
    if (m_targetDate) {
        const QString day = dates::formatMonthDayYear(LocalDate::of(*m_targetDate));
        m_date->setText(day);
        m_date->setAccessibleName(QStringLiteral("Target date: ") + day);
    } else {
        m_date->setText(QStringLiteral("Pick target date"));
        m_date->setAccessibleName(QStringLiteral("Pick target date"));
    }
    QPalette datePalette = m_date->palette();
    datePalette.setColor(QPalette::ButtonText, m_targetDate ? colors.text : colors.textMuted);
    m_date->setPalette(datePalette);
    // The title is trimmed for the test, so three spaces count as empty and keep the button
    // disabled.
    m_create->setEnabled(!m_submitting && !m_title->text().trimmed().isEmpty());
    // The text gives way to the spinner while the goal is being created. The accessible name says
    // so in words, since the button then shows none.
    m_create->setText(m_submitting ? QString() : QStringLiteral("Create goal"));
    m_create->setAccessibleName(m_submitting ? QStringLiteral("Creating goal") : QStringLiteral("Create goal"));
    m_spinner->setVisible(m_submitting);
    // Centres the spinner in the button's current size: a button 120 wide with a spinner 16 wide
    // puts it at x = 52.
    m_spinner->move((m_create->width() - m_spinner->width()) / 2, (m_create->height() - m_spinner->height()) / 2);
}

void GoalEditorDialog::submit()
{
    // Return in the title field calls this too, so disabling the button would not be enough to
    // prevent a second creation while one is running.
    if (m_submitting)
        return;
    const auto outcome = goalRequestOf(form(), m_parentId, toolkit::time::clock().now());
    // The outcome holds either a request or errors. Both labels are set each time, so an error
    // that no longer applies is hidden while the other one remains.
    if (const auto *errors = std::get_if<GoalFormErrors>(&outcome)) {
        m_targetError->setText(errors->targetValue.value_or(QString()));
        m_targetError->setVisible(errors->targetValue.has_value());
        m_dateError->setText(errors->targetDate.value_or(QString()));
        m_dateError->setVisible(errors->targetDate.has_value());
        return;
    }
    // Set before refresh(), which reads it to disable the button and show the spinner.
    m_submitting = true;
    interaction::haptics::impact();
    refresh();
    // The container, request and draft key are passed in as parameters, so the creation can finish
    // and tidy up without the dialog.
    toolkit::async::runDetached(
        [](GoalEditorDialog *self, toolkit::async::Lifetime::Guard guard, ts::Container &container,
           models::CreateGoalRequest request, QString key) -> QCoro::Task<> {
            std::optional<models::Goal> created;
            std::exception_ptr failure;
            try {
                auto creating = container.notifier(goalMutationsProvider).createGoal(std::move(request));
                created = co_await std::move(creating);
            } catch (...) {
                failure = std::current_exception();
            }
            // Done before the guard is tested. If the dialog is closed during the creation, its
            // close handler stores the form as a draft, and this removes that draft once the goal
            // exists.
            if (created)
                container.notifier(overlay::goalEditorDraftsProvider).removeDraft(key);
            if (!guard)
                co_return;
            self->m_submitting = false;
            if (created) {
                // Must come before close(): both handlers of the closed signal read m_created, one
                // to skip the draft and one to return the goal.
                self->m_created = created;
                self->m_surface.close(QVariant(created->id));
                co_return;
            }
            if (failure)
                feedback::showOperationError(container, failure);
            // Reached after a failure, and also when no goal came back without an error. The
            // entries are still in the form and the button works again, so the user can retry.
            self->refresh();
        }(this, m_lifetime.guard(), m_container, std::get<models::CreateGoalRequest>(outcome), draftKey()),
        QStringLiteral("[GoalEditor] create"));
}

// Returns the created goal, or nothing if the dialog was closed before one came back. A creation
// that finishes after the closing still goes through but is not part of this result.
QCoro::Task<std::optional<models::Goal>> showGoalEditor(QWidget *context, ts::Container &container,
                                                        std::optional<QString> parentId)
{
    // Shared between this coroutine and the signal handler, because the result has to outlive the
    // dialog it is copied from.
    auto created = std::make_shared<std::optional<models::Goal>>();
    auto showing = overlay::showCardDialog(
        context,
        [&container, created, parentId](overlay::Surface &surface) {
            auto *dialog = new GoalEditorDialog(container, parentId, surface);
            QObject::connect(&surface, &overlay::Surface::closed, dialog,
                             [dialog, created] { *created = dialog->created(); });
            return dialog;
        },
        kDialogWidth + 40);
    (void)co_await std::move(showing);
    co_return *created;
}

} // namespace goals
