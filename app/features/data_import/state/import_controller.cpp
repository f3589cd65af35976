/*
 * Takes a picked export from file to preview and from preview to server, publishing each step as
 * an ImportState. pickAndRead awaits the picker and has the text made into a plan on a worker
 * thread; startImport hands that plan to the engine and turns its progress, result or exceptions
 * into states. Both remember the run token they started with and compare it before touching the
 * state after a wait. Since build raises the token, an operation from before a rebuild falls
 * silent. Errors pass through setError, which goes back to an earlier preview if there was one, so
 * the same plan can be started again.
 */
#include "app/features/data_import/state/import_controller.h"

#include "app/core/api/api_client_units.h"
#include "app/core/platform/file_selector.h"
#include "app/core/repositories/repository_units.h"
#include "app/core/sync/refresh_all.h"
#include "app/core/sync/sync_service_units.h"
#include "app/features/auth/auth_module.h"
#include "app/models/auth.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

#include <QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QtConcurrent>

namespace data_import {

namespace ts = toolkit::state;
using models::ImportPhase;

namespace {

constexpr char kLog[] = "[ImportController] ";
// pickAndRead adds a space and the reader's own message to this text; the others are shown as they
// stand.
constexpr char kNotAnExport[] = "That file couldn't be read as a TickTick export.";
constexpr char kCouldNotOpen[] =
    "That file couldn't be read as a TickTick export. Varnoset couldn't open it, check the file is still there, then try again.";
constexpr char kNeverStarted[] = "The import never got started, so nothing was created. Try again in a moment.";
constexpr char kStoppedPartway[] =
    "The import stopped partway. What was already imported stays and is skipped next time. Try again in a moment.";
constexpr char kOfflineBefore[] =
    "Varnoset can't reach the server right now, so the import stopped. Nothing was left half-done, reconnect and start it again.";
// Chosen over kOfflineBefore when the engine marked its ImportOfflineStop as partway.
constexpr char kOfflinePartway[] =
    "Varnoset can't reach the server right now, so the import stopped. What was already imported stays and is skipped next "
    "time, reconnect and start it again.";
constexpr char kSessionEnded[] =
    "Your session ended, so the import stopped. Sign in again and start it once more: anything already imported is "
    "skipped, not duplicated.";

void log(const QString &line)
{
    appLog(QString::fromLatin1(kLog) + line);
}

// Call it only inside a catch block: elsewhere std::current_exception has no exception to
// describe.
QString described()
{
    return toolkit::async::describeException(std::current_exception());
}

// What the worker made of the text: a plan, or why not.
struct Reading {
    std::shared_ptr<const ImportPlan> plan;
    std::optional<QString> notAnExport; // the reader's message
    std::optional<QString> failure;
};

// Runs on a worker thread, so it touches no controller state and returns every outcome as a value.
// Exactly one field of the Reading is filled, and pickAndRead relies on that when it tests plan,
// then notAnExport, and takes the rest as a failure.
Reading readExport(const QString &text)
{
    Reading reading;
    try {
        reading.plan = std::make_shared<const ImportPlan>(buildImportPlan(readTickTickCsv(text)));
    } catch (const TickTickParseException &error) {
        reading.notAnExport = error.message();
    } catch (...) {
        reading.failure = described();
    }
    return reading;
}

// Carries over only the file name and the plan, so an earlier error, progress or result does not
// leak into the new state. startImport also uses it as the base of its running state.
ImportState previewOf(const ImportState &state)
{
    ImportState preview;
    preview.phase = ImportPhase::preview;
    preview.fileName = state.fileName;
    preview.plan = state.plan;
    preview.total = state.plan ? state.plan->itemCount : 0;
    return preview;
}

} // namespace

QString decodeExportBytes(const QByteArray &bytes)
{
    // Stateless makes a multi-byte character cut off at the end of the file an error, instead of a
    // remainder kept for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The type must be QString and not auto: decode returns a lazy object, and the conversion that
    // sets the error flag happens on assignment.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw ImportFileSystemError(QStringLiteral("the file is not UTF-8 text"));
    return text;
}

ImportState ImportController::build()
{
    // Operations still waiting hold the old number and find themselves outdated when they resume.
    ++m_runToken;
    // Cleared here because an outdated operation no longer does it: its finish does nothing once
    // the token has moved.
    m_busy = false;
    return ImportState{};
}

void ImportController::setError(const ImportState &previous, const QString &message)
{
    // A previous state in any phase but preview, or without a plan, gives an idle state that holds
    // just the error.
    ImportState next = previous.phase == ImportPhase::preview && previous.plan ? previewOf(previous) : ImportState{};
    next.error = message;
    setState(std::move(next));
}

QCoro::Task<> ImportController::pickAndRead()
{
    // A second call while the file dialog is open or the text is being read is ignored.
    if (m_busy)
        co_return;
    const auto alive = lifetime();
    const int token = m_runToken;
    // Taken before the parsing state replaces it, so a bad second file brings back the preview of
    // the first.
    const ImportState previous = state();
    m_busy = true;
    // The lifetime is tested first, since m_runToken is a member and must not be read once the
    // controller is gone.
    const auto current = [&] { return alive && m_runToken == token; };
    // Only the current operation may release m_busy. Say a pick began under token 1, build raised
    // it to 2 and a new pick is open: the old one ending must not unlock a third.
    const auto finish = [&] {
        if (current())
            m_busy = false;
    };
    std::optional<PickedExport> picked;
    try {
        // Kept in a local across the await because the picker's coroutine reads its captured
        // selector through this function object.
        const ImportFilePicker picker = ref().read(importFilePickerProvider);
        picked = co_await picker();
    } catch (const ImportFileSystemError &error) {
        if (!current())
            co_return;
        log(QStringLiteral("could not read the picked file: ") + QString::fromUtf8(error.what()));
        setError(previous, QString::fromLatin1(kCouldNotOpen));
        finish();
        co_return;
    } catch (...) {
        if (!current())
            co_return;
        log(QStringLiteral("the file picker failed: ") + described());
        setError(previous, QString::fromLatin1(kReadFailedMessage));
        finish();
        co_return;
    }
    if (!current())
        co_return;
    // Cancelled: the state has not been changed yet, so only m_busy needs releasing.
    if (!picked) {
        finish();
        co_return;
    }
    // The new state has no plan; the old plan lives on in previous until the reading has succeeded
    // or failed.
    ImportState parsing;
    parsing.phase = ImportPhase::parsing;
    parsing.fileName = picked->fileName;
    setState(parsing);
    // On a worker: the reading line is drawn meanwhile.
    const Reading reading = co_await QtConcurrent::run([text = std::move(picked->text)] { return readExport(text); });
    if (!current())
        co_return;
    if (reading.plan) {
        ImportState preview;
        preview.phase = ImportPhase::preview;
        preview.fileName = picked->fileName;
        preview.plan = reading.plan;
        preview.total = reading.plan->itemCount;
        setState(std::move(preview));
    } else if (reading.notAnExport) {
        setError(previous, QString::fromLatin1(kNotAnExport) + u' ' + *reading.notAnExport);
    } else {
        log(QStringLiteral("could not map the export: ") + reading.failure.value_or(QString()));
        setError(previous, QString::fromLatin1(kReadFailedMessage));
    }
    finish();
}

QCoro::Task<> ImportController::startImport()
{
    const ImportState previous = state();
    // Also stops a double start: the running phase is set below before the first await, so a
    // second call finds no preview and returns.
    if (previous.phase != ImportPhase::preview || !previous.plan)
        co_return;
    const auto alive = lifetime();
    const int token = m_runToken;
    const auto current = [&] { return alive && m_runToken == token; };
    ImportState running = previewOf(previous);
    running.phase = ImportPhase::running;
    setState(running);
    try {
        const models::AuthState auth = ref().read(auth::authStateProvider);
        if (!auth.user || auth.user->id.isEmpty()) {
            log(QStringLiteral("no signed-in user; refusing to import"));
            setError(previous, QString::fromLatin1(kSessionEnded));
            co_return;
        }
        // The local pointer keeps this engine alive for the whole run, even if the provider builds
        // another meanwhile.
        const std::shared_ptr<const ImportEngine> engine = ref().read(importEngineProvider);
        std::optional<QString> stop;
        std::optional<ImportRunResult> result;
        try {
            result = co_await engine->run(
                *previous.plan,
                [this, alive, token, running](const ImportProgress &progress) {
                    // A rebuild does not cancel the engine's run, so its later reports still
                    // arrive and are dropped here. The lambda holds its values by copy because the
                    // engine keeps it in its own bookkeeping.
                    if (!alive || m_runToken != token)
                        return;
                    // Each report starts from the same running snapshot, so the waiting flag of
                    // one report does not carry over into the next.
                    ImportState next = running;
                    next.done = progress.processed;
                    next.total = progress.total;
                    next.currentEntity = progress.entity;
                    next.waiting = progress.waiting;
                    setState(std::move(next));
                },
                auth.user->id);
        } catch (const ImportOfflineStop &offline) {
            log(QStringLiteral("import stopped, offline: ") + offline.detail.value_or(QStringLiteral("offline")));
            stop = QString::fromLatin1(offline.partway ? kOfflinePartway : kOfflineBefore);
        } catch (const ImportSessionEnded &ended) {
            log(QStringLiteral("import stopped, session expired: ") + QString::fromUtf8(ended.what()));
            stop = QString::fromLatin1(kSessionEnded);
        } catch (const ImportStoppedPartway &partway) {
            log(QStringLiteral("import stopped partway: ") + QString::fromUtf8(partway.what()));
            stop = QString::fromLatin1(kStoppedPartway);
        } catch (...) {
            log(QStringLiteral("import could not start: ") + described());
            stop = QString::fromLatin1(kNeverStarted);
        }
        // One check serves success and every kind of stop, as the account may have changed while
        // the run was waiting.
        if (!current())
            co_return;
        if (stop) {
            setError(previous, *stop);
            co_return;
        }
        ImportState done = running;
        done.phase = ImportPhase::done;
        // The count is set to the full plan whatever the last report said; failed and skipped
        // items are told apart in the result.
        done.done = previous.plan->itemCount;
        done.total = previous.plan->itemCount;
        done.result = std::move(result);
        setState(std::move(done));
        // The lists show what the summary counts.
        try {
            co_await ref().container().notifier(core::sync::refreshAllProvider).refresh();
        } catch (...) {
            // Only the lifetime matters here, not the token, because nothing but a log line
            // follows.
            if (!alive)
                co_return;
            // A failed refresh leaves the done state and its summary standing, since the import
            // itself has finished.
            log(QStringLiteral("post-import resync failed: ") + described());
        }
    } catch (...) {
        if (!current())
            co_return;
        log(QStringLiteral("the import ended unexpectedly: ") + described());
        setError(previous, QString::fromLatin1(kNeverStarted));
    }
}

const ts::NotifierUnit<ImportController> importControllerProvider(QStringLiteral("importControllerProvider"),
                                                                 ts::Life::Kept);

const ts::ComputedUnit<std::shared_ptr<const ImportEngine>> importEngineProvider{
    QStringLiteral("importEngineProvider"), ts::Life::Dropped, [](ts::Ref ref) {
        // No delay or run key function is passed, so the engine falls back to its defaults.
        return std::make_shared<const ImportEngine>(std::make_shared<ImportApi>(ref.watch(api::apiClientProvider)),
                                                    ref.watch(repositories::projectRepositoryProvider),
                                                    ref.watch(core::sync::connectivityServiceProvider));
    }};

const ts::ComputedUnit<ImportFilePicker> importFilePickerProvider{
    QStringLiteral("importFilePickerProvider"), ts::Life::Dropped, [](ts::Ref ref) -> ImportFilePicker {
        return [selector = ref.watch(platform::fileSelectorProvider)]() -> QCoro::Task<std::optional<PickedExport>> {
            // Not an ImportFileSystemError, so pickAndRead shows its general read message. A file
            // that fails to open or decode below gets kCouldNotOpen instead.
            if (!selector)
                throw std::runtime_error("no file selection in this window");
            const std::optional<platform::ChosenFile> chosen =
                co_await selector->openFile(QStringLiteral("Choose your TickTick export"), {QStringLiteral("csv")});
            if (!chosen)
                co_return std::nullopt;
            QFile file(chosen->path);
            if (!file.open(QIODevice::ReadOnly))
                throw ImportFileSystemError(file.errorString());
            co_return PickedExport{decodeExportBytes(file.readAll()), chosen->name};
        };
    }};

} // namespace data_import
