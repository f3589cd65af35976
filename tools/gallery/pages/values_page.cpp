// The value entry dialog as the goal screens open it: "Edit target" and "Update progress".

#include "tools/gallery/pages/pages.h"

#include "app/components/value_entry/ui/value_entry_dialog.h"
#include "toolkit/async/detached.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace gallery {
namespace {

using Log = std::function<void(const QString &)>;
using value_entry::ValueEntryRequest;

// Opens the value entry dialog from two buttons, each with a ready-made request, and logs what
// comes back. A request is built once with the page and copied into its button's click handler, so
// reopening a dialog starts from the same values and not from the last answer. The click starts a
// detached coroutine that waits for the dialog and then logs a cancellation or the result.
ValueEntryRequest editTarget()
{
    return {QStringLiteral("Edit target"), QStringLiteral("Save"),
            {QStringLiteral("Target value"), QStringLiteral("24"), std::nullopt}, value_entry::goalValueRule(false),
            value_entry::ValueFieldInfo{QStringLiteral("Unit (e.g. USD, books)"), QStringLiteral("books"), std::nullopt}};
}

// Unlike the target request, this one gives "%" with the value and passes true to the rule.
ValueEntryRequest updateProgress()
{
    return {QStringLiteral("Update progress"), QStringLiteral("Update"),
            {QStringLiteral("New value"), QStringLiteral("60"), QStringLiteral("%")}, value_entry::goalValueRule(true),
            value_entry::ValueFieldInfo{QStringLiteral("Note (optional)"), QString(), std::nullopt}};
}

QPushButton *opener(const QString &label, ValueEntryRequest request, const Log &log)
{
    auto *button = new QPushButton(label);
    QObject::connect(button, &QPushButton::clicked, button, [button, request, log] {
        // The lambda captures nothing and takes all it needs as parameters, which are copied into
        // the coroutine's frame. The lambda itself is gone once the click handler returns, while
        // the dialog may still be open. The QPointer becomes null if the button is destroyed, and
        // after the wait just the request and the log are used.
        auto asking = [](QPointer<QPushButton> owner, ValueEntryRequest request, Log log) -> QCoro::Task<> {
            const std::optional<value_entry::ValueEntryResult> result =
                co_await value_entry::showValueEntryDialog(owner, request);
            if (!result)
                log(request.title + QStringLiteral(": cancelled"));
            else
                log(request.title + QStringLiteral(": ") + QString::number(result->value)
                    + (result->note ? QStringLiteral(", note \"") + *result->note + QLatin1Char('"') : QString()));
        };
        toolkit::async::runDetached(asking(QPointer<QPushButton>(button), request, log), QStringLiteral("[Gallery]"));
    });
    return button;
}

} // namespace

Page valuesPage()
{
    return {QStringLiteral("values"), QStringLiteral("Value entry"), [](PageContext &context) -> QWidget * {
                auto *page = new QWidget;
                auto *layout = new QVBoxLayout(page);
                layout->addWidget(section(QStringLiteral("Goal value dialogs"),
                                          row({opener(QStringLiteral("Edit target…"), editTarget(), context.log),
                                               opener(QStringLiteral("Update progress…"), updateProgress(), context.log)})));
                layout->addStretch(1);
                return page;
            }};
}

} // namespace gallery
