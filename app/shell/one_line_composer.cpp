/*
 * Shows a single text field in a dialog and turns its text into a task. Opening it works out a
 * label from the preset, builds the widget inside an overlay surface and puts the focus in the
 * field. Enter runs submit, which copies the title and the preset into a request and starts a
 * detached coroutine; that coroutine closes the surface once the task is created. Escape dismisses
 * the surface without creating anything. The surface is looked up from the widget each time, so
 * the composer stores no pointer to it.
 */
#include "app/shell/one_line_composer.h"

#include "app/components/overlay/ui/app_search_field.h"
#include "app/components/overlay/ui/overlay_stack.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"
#include "app/core/storage/list_units.h"
#include "app/features/tasks/state/task_mutations.h"
#include "toolkit/async/detached.h"
#include "toolkit/time/timestamp.h"
#include "toolkit/time/today.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace shell {

namespace {

constexpr char16_t kGlyphAdd = 0xE047;

// Request and composer are held by value because the coroutine outlives the submit call that
// starts it; the QPointer turns null if the widget is destroyed meanwhile.
QCoro::Task<> createThenClose(toolkit::state::Container *container, models::CreateTaskRequest request,
                              QPointer<QWidget> composer)
{
    auto &mutations = container->notifier(tasks::taskMutationsProvider);
    // Taken before the wait, so that afterwards it can tell whether the notifier still exists.
    const auto guard = mutations.lifetime();
    QCoro::Task<models::Task> creating = mutations.createTask(std::move(request));
    co_await std::move(creating);
    if (!guard || !composer)
        co_return;
    // Closing with true marks a created task, unlike the dismissal on Escape.
    if (overlay::Surface *surface = overlay::Surface::of(composer))
        surface->close(QVariant(true));
}

} // namespace

// A day wins over a place: a preset with tomorrow's date and a project reads "Tomorrow". A section
// alone gives an empty label.
QString presetLabel(toolkit::state::Container &container, const ComposerPreset &preset)
{
    if (const std::optional<QDate> &date = preset.initialDate) {
        const toolkit::time::LocalDate today = toolkit::time::todayLocalDate();
        const toolkit::time::LocalDate day(date->year(), date->month(), date->day());
        if (day == today)
            return QStringLiteral("Today");
        if (day == today.addDays(1))
            return QStringLiteral("Tomorrow");
        return day.toKey();
    }
    if (!preset.projectId && !preset.areaId)
        return {};
    // Read once: the names as they stand when the composer opens.
    const auto areas = container.read(storage::areasWithProjectsProvider);
    // Without a loaded list there are no names to look up, and the label stays empty.
    if (const auto *list = areas.valueOrNull()) {
        for (const auto &area : *list) {
            // An area is tested before its own projects, so a preset naming the area Work and a
            // project inside it reads "In Work".
            if (preset.areaId && area.id == *preset.areaId)
                return QStringLiteral("In ") + area.name;
            for (const auto &project : area.projects)
                if (preset.projectId && project.id == *preset.projectId)
                    return QStringLiteral("In ") + project.name;
        }
    }
    return {};
}

OneLineComposer::OneLineComposer(toolkit::state::Container &container, ComposerPreset preset,
                                 QString label, QWidget *parent)
    : QWidget(parent), m_container(container), m_preset(std::move(preset))
{
    setObjectName(QString::fromLatin1(kObjectName));
    // Wide enough for a sentence of a title; the dialog keeps it to its maximum width.
    setMinimumWidth(kWidth);
    const theme::Tokens &tokens = theme::tokensOf(parent ? parent : this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(tokens.insets.surface, tokens.insets.surface, tokens.insets.surface,
                               tokens.insets.surface);
    layout->setSpacing(tokens.spacing.md);

    overlay::AppSearchFieldOptions options;
    options.hint = QStringLiteral("Add a task");
    options.leadingIcon = QChar(kGlyphAdd);
    // Looks the surface up when Escape is pressed, not while the composer is still being
    // constructed.
    options.onEscape = [this] {
        if (overlay::Surface *surface = overlay::Surface::of(this))
            surface->dismiss();
    };
    auto *field = new overlay::AppSearchField(std::move(options), this);
    m_edit = field->lineEdit();
    m_edit->setAccessibleName(QStringLiteral("New task title"));
    connect(m_edit, &QLineEdit::returnPressed, this, [this] { submit(); });
    layout->addWidget(field);

    const theme::Theme *shown = theme::themeOf(parent ? parent : this);
    // Without a theme in reach, the light theme's text styles stand in.
    const theme::TextTheme &text = shown ? shown->text : theme::buildLightTheme().text;
    theme::TextStyle hintStyle = text.bodySmall;
    hintStyle.color = theme::appColorsOf(parent ? parent : this).textMuted;
    const QString keys = QStringLiteral("Enter to add \u00B7 Esc to close");
    // For tomorrow the line reads "Tomorrow · Enter to add · Esc to close"; without a label only
    // the key hints remain.
    auto *hint = new theme::TextLabel(label.isEmpty() ? keys : label + QStringLiteral(" \u00B7 ") + keys,
                                      hintStyle, this);
    hint->setObjectName(QStringLiteral("composerPresetLabel"));
    hint->setMaxLines(1);
    layout->addWidget(hint);
}

void OneLineComposer::submit()
{
    const QString title = m_edit->text().trimmed();
    // A title of spaces alone is ignored and the composer stays open.
    if (title.isEmpty() || m_submitting)
        return;
    // Set before the write starts, so a second Enter during the wait cannot create the task twice.
    m_submitting = true;
    m_edit->setReadOnly(true);
    models::CreateTaskRequest request;
    request.title = title;
    if (const std::optional<QDate> &date = m_preset.initialDate) {
        // A day without a time travels as UTC midnight of that day.
        request.dueDate = toolkit::time::Timestamp::utc(date->year(), date->month(), date->day());
        request.hasDueTime = false;
    }
    request.projectId = m_preset.projectId;
    request.areaId = m_preset.areaId;
    request.sectionId = m_preset.sectionId;
    toolkit::async::runDetached(createThenClose(&m_container, std::move(request), this),
                                QStringLiteral("[QuickAdd] create task"));
}

overlay::Surface *OneLineComposer::open(QWidget *context, toolkit::state::Container &container,
                                        const ComposerPreset &preset)
{
    overlay::SurfaceSetup setup;
    setup.presentation = overlay::SurfacePresentation::dialog;
    setup.card = true;
    // Keep this at or above kWidth (520), the composer's own minimum width.
    setup.dialogMaxWidth = 560;
    const QString label = presetLabel(container, preset);
    // The builder captures the label and the preset by reference, so it must run before this
    // function returns.
    overlay::Surface *surface =
        overlay::Surface::open(context, setup, [&container, &preset, &label](overlay::Surface &s) {
            return new OneLineComposer(container, preset, label, &s);
        });
    if (surface)
        if (auto *composer = surface->findChild<OneLineComposer *>())
            surface->setInitialFocus(composer->lineEdit());
    return surface;
}

// The preset comes by value so that the coroutine owns it. With no surface to wait for, it
// completes at once.
QCoro::Task<void> OneLineComposer::openUntilClosed(QWidget *context,
                                                   toolkit::state::Container *container,
                                                   ComposerPreset preset)
{
    const QPointer<overlay::Surface> surface = open(context, *container, preset);
    if (!surface)
        co_return;
    QCoro::Task<overlay::SurfaceResult> closing = surface->result();
    co_await std::move(closing);
}

} // namespace shell
