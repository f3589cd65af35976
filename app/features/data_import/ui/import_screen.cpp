/*
 * Draws the import page for the phase the import controller is in. Buttons call the controller,
 * the watch hands its state to show(), and show() decides whether to keep the body, update it in
 * place or build it anew for the phase. The screen itself remembers only what it last drew, as a
 * phase and a plan address, plus pointers to the widgets of a running import. Leaving passes
 * through goBack(), which holds the user here while an import runs.
 */
#include "app/features/data_import/ui/import_screen.h"

#include "app/components/display/ui/collapsible_note_group.h"
#include "app/components/feedback/state/toast_notices.h"
#include "app/components/feedback/ui/error_view.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/overlay/state/count_phrase.h"
#include "app/components/structure/ui/app_color_text.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/features/data_import/state/import_texts.h"
#include "app/features/data_import/ui/import_count_tiles.h"
#include "app/features/data_import/ui/import_progress_bar.h"
#include "toolkit/async/detached.h"
#include "toolkit/router/router.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace data_import_ui {

using data_import::ImportState;
using models::ImportPhase;
using structure::followAppColor;

namespace {

constexpr char kSafeAgain[] = "Importing this file again is safe, anything already imported is skipped, not duplicated.";
// Limits the rows listed, not the count in the heading above them.
constexpr int kFailuresShown = 20;

theme::TextStyle bodyStyle()
{
    return theme::TextStyle{14, 400, 0, 1.45, {}};
}

// Every text of the body is made here, so it wraps and follows the theme's colour. The colour is
// given as a member of AppColors and not as a value, which lets followAppColor look it up again.
// An object name is set only where one is given.
theme::TextLabel *text(const QString &words, QWidget *parent, const theme::TextStyle &style = bodyStyle(),
                       structure::AppColorField color = &theme::AppColors::text, const QString &name = {})
{
    auto *label = new theme::TextLabel(words, style, parent);
    label->setWordWrap(true);
    followAppColor(label, color);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

// Preview, running and summary share this one object name, as only one of them is built at a time.
theme::TextLabel *headline(const QString &words, QWidget *parent)
{
    return text(words, parent, theme::TextStyle{18, 600, 0, 1.3, {}}, &theme::AppColors::text, QStringLiteral("importHeadline"));
}

QPushButton *button(const QString &label, theme::ButtonVariant variant, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(label, parent);
    b->setObjectName(name);
    theme::setButtonVariant(b, variant);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// Keeps the order of the warnings, one entry for each.
QList<display::CollapsibleNoteGroup::Item> itemsOf(const QList<data_import::ImportWarning> &warnings)
{
    QList<display::CollapsibleNoteGroup::Item> items;
    items.reserve(warnings.size());
    for (const data_import::ImportWarning &warning : warnings)
        items.append({warning.message, std::nullopt, warning.subject});
    return items;
}

} // namespace

ImportScreen::ImportScreen(toolkit::state::Container &container, QWidget *parent)
    : SettingsSubPage(container, QStringLiteral("importScreen"), QStringLiteral("Import from TickTick"), QString(), parent),
      m_container(container), m_watch(container)
{
    // show() writes to both the notice and the body, so both must exist before the watch at the
    // end of the constructor is set.
    m_error = new feedback::InlineErrorNotice(QString(), this);
    m_error->setObjectName(QStringLiteral("importError"));
    m_error->hide();
    column()->addWidget(m_error);
    m_body = new QWidget(this);
    auto *layout = new QVBoxLayout(m_body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(theme::tokensOf(this).spacing.lg);
    column()->addWidget(m_body);
    finish();
    toolkit::router::setBackHandler(this, [this] { return goBack(); });
    m_watch.on(data_import::importControllerProvider, [this](const ImportState &state) { show(state); });
}

ImportScreen::~ImportScreen() = default;

// Returns true when the request to go back has been dealt with and the screen stays, false when
// the caller may leave. The phase is read from the controller at that moment and not from
// m_shownPhase, which only says what was last drawn.
bool ImportScreen::goBack()
{
    const ImportPhase phase = m_container.read(data_import::importControllerProvider).phase;
    if (phase == ImportPhase::running) {
        feedback::showToast(m_container,
                            QStringLiteral("The import is still running, hang on and this screen will show you what came across."),
                            feedback::ToastTone::info);
        return true;
    }
    // A finished run is reset on the way out. The other phases are left as they are, so a preview
    // is not discarded by going back.
    if (phase == ImportPhase::done)
        m_container.notifier(data_import::importControllerProvider).reset();
    return false;
}

// Asks goBack() first, so this way out follows the same rules as the back handler. The settings
// route is the target when there is nothing to pop.
void ImportScreen::leave()
{
    if (goBack())
        return;
    toolkit::router::popOrGo(this, QStringLiteral("/settings"));
}

void ImportScreen::clearBody()
{
    QLayout *layout = m_body->layout();
    while (QLayoutItem *item = layout->takeAt(0)) {
        // The change of state may come from a click on a button in this body, so the widget must
        // outlive the running signal handler; deleteLater waits for the event loop.
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    // These point at widgets that are now on their way out. updateRunning() uses them without a
    // check, so it may run only after buildRunning() has set them again.
    m_runHeadline = nullptr;
    m_bar = nullptr;
    m_runCount = nullptr;
    m_pause = nullptr;
}

void ImportScreen::show(const ImportState &state)
{
    // Done ahead of the early returns below, so an error that arrives without a change of phase or
    // plan still appears, and one that is gone disappears.
    m_error->setMessage(state.error.value_or(QString()));
    m_error->setVisible(state.error.has_value());
    // Progress changes only texts and the bar. Rebuilding for each step would replace the bar and
    // start its sweep over.
    if (state.phase == ImportPhase::running && m_shownPhase == ImportPhase::running) {
        updateRunning(state);
        return;
    }
    // The same phase with the same plan needs no new body, and keeping it preserves which note
    // groups the user has opened. Plans are compared by address, not by content. Parsing is exempt
    // because its line shows the file name, which neither comparison covers.
    if (m_shownPhase == state.phase && m_shownPlan == state.plan.get() && state.phase != ImportPhase::parsing)
        return;
    clearBody();
    m_shownPhase = state.phase;
    m_shownPlan = state.plan.get();
    switch (state.phase) {
    case ImportPhase::idle: buildIdle(); break;
    case ImportPhase::parsing: buildParsing(state); break;
    case ImportPhase::preview:
        if (state.plan)
            buildPreview(state);
        break;
    case ImportPhase::running:
        buildRunning();
        // The fresh widgets hold no progress yet and the pause line starts out visible, so the
        // state is applied at once.
        updateRunning(state);
        break;
    case ImportPhase::done:
        // Without a result the body stays empty; the preview treats a missing plan the same way.
        if (state.result)
            buildSummary(state);
        break;
    }
}

void ImportScreen::buildIdle()
{
    auto *layout = static_cast<QVBoxLayout *>(m_body->layout());
    layout->addWidget(text(QStringLiteral("Export your data from TickTick as a CSV, then choose that file here. Varnoset reads it "
                                          "on your device and shows you exactly what it will create, nothing is imported until "
                                          "you confirm."),
                           m_body));
    layout->addWidget(text(QString::fromLatin1(kSafeAgain), m_body, bodyStyle(), &theme::AppColors::textSecondary));
    QPushButton *choose = button(QStringLiteral("Choose file\u2026"), theme::ButtonVariant::filled, QStringLiteral("importChooseFile"), m_body);
    // Choosing and reading a file goes on after the click handler returns. Its outcome comes back
    // through the watch, not through this button.
    connect(choose, &QPushButton::clicked, this, [this] {
        toolkit::async::runDetached(m_container.notifier(data_import::importControllerProvider).pickAndRead(),
                                    QStringLiteral("[ImportScreen] choose file"));
    });
    layout->addWidget(choose, 0, Qt::AlignLeft);
}

void ImportScreen::buildParsing(const ImportState &state)
{
    const QString line = state.fileName ? QStringLiteral("Reading ") + *state.fileName + QStringLiteral("\u2026")
                                        : QStringLiteral("Reading your export\u2026");
    m_body->layout()->addWidget(
        text(line, m_body, theme::TextStyle{14, 500, 0, 1.45, {}}, &theme::AppColors::textMuted, QStringLiteral("importReading")));
}

// Reads top to bottom as what was found, what will be created and what will differ, with the
// buttons last. The plan is taken by reference, and show() has checked that there is one.
void ImportScreen::buildPreview(const ImportState &state)
{
    const data_import::ImportPlan &plan = *state.plan;
    auto *layout = static_cast<QVBoxLayout *>(m_body->layout());
    if (state.fileName) {
        theme::TextLabel *from = text(QStringLiteral("From ") + *state.fileName, m_body, bodyStyle(), &theme::AppColors::textSecondary,
                                      QStringLiteral("importFileName"));
        // A long file name is held to two lines so that it does not push the headline down.
        from->setMaxLines(2);
        layout->addWidget(from);
    }
    layout->addWidget(headline(data_import::previewHeadline(plan), m_body));
    // issueSummaryLine is empty without warnings, and an empty label would still take up spacing.
    if (!plan.warnings.isEmpty())
        layout->addWidget(text(data_import::issueSummaryLine(plan.warnings), m_body, bodyStyle(), &theme::AppColors::text,
                               QStringLiteral("importIssueLine")));
    layout->addWidget(new ImportCountTiles(data_import::countTiles(data_import::planCounts(plan)), m_body));
    layout->addWidget(text(QString::fromLatin1(kSafeAgain), m_body, bodyStyle(), &theme::AppColors::textSecondary));
    if (!plan.warnings.isEmpty()) {
        QList<data_import::ImportWarning> losses;
        QList<data_import::ImportWarning> adjustments;
        // Each warning lands in exactly one of the two lists and keeps its order there. Both
        // groups are added below even when one list is empty, for instance when all warnings are
        // adjustments.
        for (const data_import::ImportWarning &warning : plan.warnings)
            (data_import::isAdjustment(warning.code) ? adjustments : losses).append(warning);
        layout->addSpacing(theme::tokensOf(this).spacing.sm);
        layout->addWidget(text(QStringLiteral("BEFORE YOU IMPORT"), m_body, theme::TextStyle{12, 600, 0.6, 1.3, {}},
                               &theme::AppColors::textMuted, QStringLiteral("importBeforeHeading")));
        auto *lossGroup = new display::CollapsibleNoteGroup(QStringLiteral("What won't come across exactly"), itemsOf(losses), true, m_body);
        lossGroup->setObjectName(QStringLiteral("importLosses"));
        layout->addWidget(lossGroup);
        auto *adjustGroup = new display::CollapsibleNoteGroup(QStringLiteral("Adjusted to fit Varnoset"), itemsOf(adjustments), false, m_body);
        adjustGroup->setObjectName(QStringLiteral("importAdjustments"));
        layout->addWidget(adjustGroup);
    }
    auto *actions = new QHBoxLayout;
    actions->setSpacing(theme::tokensOf(this).spacing.md);
    QPushButton *start = button(data_import::importButtonText(plan.itemCount), theme::ButtonVariant::filled,
                                QStringLiteral("importStart"), m_body);
    // A plan without items can be looked at but not started; choosing another file stays possible.
    start->setEnabled(plan.itemCount > 0);
    connect(start, &QPushButton::clicked, this, [this] {
        toolkit::async::runDetached(m_container.notifier(data_import::importControllerProvider).startImport(),
                                    QStringLiteral("[ImportScreen] import"));
    });
    QPushButton *other = button(QStringLiteral("Choose a different file"), theme::ButtonVariant::text,
                                QStringLiteral("importChooseOther"), m_body);
    connect(other, &QPushButton::clicked, this, [this] { m_container.notifier(data_import::importControllerProvider).reset(); });
    actions->addWidget(start);
    actions->addWidget(other);
    actions->addStretch(1);
    layout->addSpacing(theme::tokensOf(this).spacing.sm);
    layout->addLayout(actions);
}

// Creates the widgets once for the whole run and keeps pointers to those that change. Their
// contents and visibility are left to updateRunning().
void ImportScreen::buildRunning()
{
    auto *layout = static_cast<QVBoxLayout *>(m_body->layout());
    m_runHeadline = headline(data_import::runningHeadline(std::nullopt), m_body);
    layout->addWidget(m_runHeadline);
    m_bar = new ImportProgressBar(m_body);
    layout->addWidget(m_bar);
    m_runCount = text(QString(), m_body, theme::TextStyle{13, 500, 0, 1.4, {}}, &theme::AppColors::textSecondary,
                      QStringLiteral("importRunCount"));
    layout->addWidget(m_runCount);
    m_pause = text(QStringLiteral("Pausing briefly, the server asked us to slow down."), m_body, bodyStyle(),
                   &theme::AppColors::textSecondary, QStringLiteral("importPause"));
    layout->addWidget(m_pause);
    layout->addWidget(text(QStringLiteral("A large export can take a few minutes. Leave this screen open, the summary appears "
                                          "here when it finishes."),
                           m_body, bodyStyle(), &theme::AppColors::textSecondary));
}

void ImportScreen::updateRunning(const ImportState &state)
{
    static_cast<theme::TextLabel *>(m_runHeadline)->setText(data_import::runningHeadline(state.currentEntity));
    // A total of 0 means it is not known yet, and the empty share sets the bar sweeping. Otherwise
    // 3 of 12 gives 0.25; the cast to qreal keeps the division from being cut to 0.
    m_bar->setShare(state.total > 0 ? std::optional<qreal>(qreal(state.done) / state.total) : std::nullopt);
    static_cast<theme::TextLabel *>(m_runCount)
        ->setText(overlay::formatThousands(state.done) + QStringLiteral(" of ") + overlay::formatThousands(state.total));
    // Hides the count while it would read "0 of 0".
    m_runCount->setVisible(state.total > 0);
    m_pause->setVisible(state.waiting);
}

void ImportScreen::buildSummary(const ImportState &state)
{
    const data_import::ImportRunResult &result = *state.result;
    auto *layout = static_cast<QVBoxLayout *>(m_body->layout());
    layout->addWidget(headline(data_import::summaryHeadline(result), m_body));
    // Only these kinds get a tile, whatever else createdCounts holds; a kind missing there counts
    // as 0, and countTiles leaves it out. Subtasks and tags are explained in words below instead.
    QMap<QString, int> created;
    for (const char *kind : {"task", "project", "section", "note", "area"})
        created.insert(QString::fromLatin1(kind), result.createdCounts.value(QString::fromLatin1(kind)));
    layout->addWidget(new ImportCountTiles(data_import::countTiles(created), m_body));
    // Both notes below explain counts of tasks, so they are left out when the run created none,
    // for example when everything was skipped.
    const bool tasksMade = result.createdCounts.value(QStringLiteral("task")) > 0;
    if (state.plan && state.plan->checklistItemCount > 0 && tasksMade)
        layout->addWidget(text(QStringLiteral("Subtasks are counted with tasks, in Varnoset that's what they are."), m_body,
                               bodyStyle(), &theme::AppColors::textSecondary));
    if (state.plan && !state.plan->tags.isEmpty() && tasksMade)
        layout->addWidget(text(QStringLiteral("Tags came across on the tasks that wear them, so they have no count of their own."),
                               m_body, bodyStyle(), &theme::AppColors::textSecondary));
    // Skipped items are not failures: they have their own line and are not part of the created
    // counts above.
    if (result.skipped > 0) {
        auto *row = new QHBoxLayout;
        row->setSpacing(theme::tokensOf(this).spacing.sm);
        auto *check = new QLabel(m_body);
        check->setPixmap(icons::pixmap(icons::glyphs::check, 18, theme::appColorsOf(this).green, devicePixelRatioF()));
        row->addWidget(check);
        // The stretch gives the text the rest of the row, so it wraps there and the check mark
        // keeps its own width.
        row->addWidget(text(overlay::formatThousands(result.skipped) + QStringLiteral(" already imported"), m_body, bodyStyle(),
                            &theme::AppColors::text, QStringLiteral("importSkipped")),
                       1);
        layout->addLayout(row);
    }
    if (!result.failures.isEmpty()) {
        // The heading states the full number of failures even when fewer are listed, with the
        // singular for exactly 1.
        const int failed = int(result.failures.size());
        layout->addWidget(text(overlay::formatThousands(failed) + QStringLiteral(" item") + (failed == 1 ? "" : "s")
                                   + QStringLiteral(" couldn't be created"),
                               m_body, theme::TextStyle{15, 600, 0, 1.35, {}}, &theme::AppColors::text,
                               QStringLiteral("importFailedHeading")));
        QList<display::CollapsibleNoteGroup::Item> rows;
        // Lists the first failures in the order of the result, each with its kind in the singular.
        // With 23 failures, 20 are listed and the line below the list says 3 more; with 20 or
        // fewer that line is absent.
        for (int i = 0; i < std::min(failed, kFailuresShown); ++i)
            rows.append({result.failures.at(i).message, std::nullopt, data_import::kindLabel(result.failures.at(i).entity, false)});
        auto *list = new display::CollapsibleNoteGroup(QStringLiteral("Couldn't be created"), rows, true, m_body);
        list->setObjectName(QStringLiteral("importFailures"));
        // The heading above already says what the list is, so the group's own title would repeat
        // it.
        list->setHeaderHidden(true);
        layout->addWidget(list);
        if (failed > kFailuresShown)
            layout->addWidget(text(QStringLiteral("\u2026and ") + overlay::formatThousands(failed - kFailuresShown)
                                       + QStringLiteral(" more"),
                                   m_body, bodyStyle(), &theme::AppColors::textSecondary));
        layout->addWidget(text(QStringLiteral("Run the import again to retry these, anything already imported is skipped, not "
                                              "duplicated."),
                               m_body, bodyStyle(), &theme::AppColors::textSecondary));
    }
    QPushButton *done = button(QStringLiteral("Done"), theme::ButtonVariant::filled, QStringLiteral("importDone"), m_body);
    // The phase is done by now, so leave() resets the controller through goBack() and then
    // navigates away.
    connect(done, &QPushButton::clicked, this, [this] { leave(); });
    layout->addSpacing(theme::tokensOf(this).spacing.sm);
    layout->addWidget(done, 0, Qt::AlignLeft);
}

} // namespace data_import_ui
