// Loading and failure views: delayed skeletons, spinners, the error view in its full and compact
// forms, the inline notice and the warning strips, on sample data.

#include "tools/gallery/pages/pages.h"

#include "app/components/feedback/ui/error_view.h"
#include "app/components/feedback/ui/status_banners.h"
#include "app/components/feedback/ui/warning_banner.h"
#include "app/components/loading/ui/delayed_skeleton.h"
#include "app/components/loading/ui/loading_spinner.h"
#include "app/components/loading/ui/skeleton_view.h"
#include "app/components/loading/ui/skeleton_views.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme_style.h"

#include "toolkit/time/clock.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace gallery {
namespace {

// Fills a page with the views shown while data loads or after it fails, each under a caption.
// Small helpers arrange widgets in rows and columns, and others make the sample errors as
// exception pointers, the form in which the error view takes them. One builder per section puts
// these together, and the page stacks the sections. Only the builders with something to click take
// the page's context; they copy its log function into their callbacks.
QWidget *row(std::initializer_list<QWidget *> items, int spacing = 24, Qt::Alignment align = Qt::AlignTop)
{
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    // Equal stretch factors share the width evenly. The default alignment is vertical only, so
    // items still fill the width of their cell while they keep their own height at the top.
    for (QWidget *item : items)
        layout->addWidget(item, 1, align);
    return box;
}

// The caption comes first and the widget second. The returned box becomes the parent of the
// content.
QWidget *captioned(const QString &caption, QWidget *content)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto *label = new theme::TextLabel(caption, theme::TextStyle{12, 500, 0, 1.3, {}});
    label->setWordWrap(false);
    layout->addWidget(label);
    layout->addWidget(content);
    return box;
}

// Shows the placeholder shapes in two rows, with the statistics cards below them at full width.
QWidget *skeletons()
{
    const loading::SkeletonRow avatarRow{loading::SkeletonLeading::circle, 32, 220, 140, QMarginsF(0, 6, 0, 6)};
    const loading::SkeletonRow findRow{loading::SkeletonLeading::none, 0, 220, 120, QMarginsF(0, 6, 0, 6)};
    // Passes nullopt where the other two rows give 140 and 120, so a row without that value is on
    // show as well.
    const loading::SkeletonRow squareRow{loading::SkeletonLeading::square, 28, 180, std::nullopt,
                                             QMarginsF(0, 6, 0, 6)};
    auto *lists = row({captioned(QStringLiteral("List, circle leading"),
                                 loading::skeletonListView(QStringLiteral("people"), avatarRow, 4)),
                       captioned(QStringLiteral("List, no leading (in-list find)"),
                                 loading::skeletonListView(QStringLiteral("results"), findRow, 4)),
                       captioned(QStringLiteral("List, square leading"),
                                 loading::skeletonListView(QStringLiteral("projects"), squareRow, 4))});
    // The paragraph, chips and box views are wrapped in a DelayedSkeleton here, with the name of
    // what is loading. The list, lines and statistics views are placed just as their functions
    // return them.
    auto *text = row({captioned(QStringLiteral("Paragraph, 7 lines"),
                                new loading::DelayedSkeleton(loading::skeletonParagraphView(7), QStringLiteral("note"))),
                      captioned(QStringLiteral("Lines"),
                                loading::skeletonLinesView(QStringLiteral("details"), {260, 180, 220, 120})),
                      captioned(QStringLiteral("Chips and box"), [] {
                          // The lambda is called on the spot, which lets a column of two skeletons
                          // be built in the middle of the argument list.
                          auto *column = new QWidget;
                          auto *l = new QVBoxLayout(column);
                          l->setContentsMargins(0, 0, 0, 0);
                          l->setSpacing(12);
                          l->addWidget(new loading::DelayedSkeleton(loading::skeletonChipsView(), QStringLiteral("tags")));
                          l->addWidget(new loading::DelayedSkeleton(loading::skeletonBoxView(72), QStringLiteral("image")));
                          return column;
                      }())});
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);
    layout->addWidget(lists);
    layout->addWidget(text);
    layout->addWidget(captioned(QStringLiteral("Statistics, 5 cards"), loading::statisticsSkeletonView(5)));
    return box;
}

// Shows three sizes, a fixed progress, a custom colour and a spinner inside a button.
QWidget *spinners()
{
    // Room for the caption over a spinner smaller than its words.
    const auto captionedSpinner = [](const QString &caption, QWidget *content) {
        QWidget *column = captioned(caption, content);
        column->setMinimumWidth(64);
        return column;
    };
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(24);
    for (qreal size : {16.0, 20.0, 32.0}) {
        auto *spinner = new loading::LoadingSpinner(size);
        spinner->setLabel(QStringLiteral("Loading"));
        // QString::arg writes a floating-point number in its shortest form, so 16.0 gives "16 px".
        layout->addWidget(captionedSpinner(QStringLiteral("%1 px").arg(size), spinner));
    }
    auto *progress = new loading::LoadingSpinner(32);
    // Progress is a fraction, so 0.6 goes with the caption "60 %". The other spinners are given no
    // progress.
    progress->setProgress(0.6);
    layout->addWidget(captionedSpinner(QStringLiteral("60 %"), progress));
    auto *tinted = new loading::LoadingSpinner(24);
    // QColor ignores the alpha part of a plain RGB number, so the colour is opaque although the
    // number has none.
    tinted->setColor(QColor(0xB0432A));
    layout->addWidget(captionedSpinner(QStringLiteral("Coloured"), tinted));
    auto *saving = new QPushButton(QStringLiteral("Saving"));
    // The layout sits on the button itself: the spinner is a child at the left edge, while the
    // button goes on painting its own text.
    auto *inButton = new QHBoxLayout(saving);
    inButton->setContentsMargins(10, 0, 10, 0);
    auto *small = new loading::LoadingSpinner(14);
    small->setColor(QColor(Qt::white));
    inButton->addWidget(small, 0, Qt::AlignLeft | Qt::AlignVCenter);
    // The button's size hint counts its text but not the spinner, which covers the pixels from 10
    // to 24. The extra width keeps the two apart.
    saving->setMinimumWidth(120);
    layout->addWidget(captionedSpinner(QStringLiteral("In a button"), saving));
    layout->addStretch(1);
    return box;
}

// Makes the error without throwing it. The fields are moved into the exception, so they must be
// complete before the last line.
std::exception_ptr status(int code, const char *message)
{
    api::ApiRequestError::Fields fields;
    fields.statusCode = code;
    fields.message = QString::fromUtf8(message);
    return std::make_exception_ptr(api::ApiRequestError(std::move(fields)));
}

// Sets the network flag and leaves the status code at its default, since no answer came from a
// server.
std::exception_ptr noNetwork()
{
    api::ApiRequestError::Fields fields;
    fields.message = QStringLiteral("Could not reach the server. Check your connection.");
    fields.isNetworkError = true;
    return std::make_exception_ptr(api::ApiRequestError(std::move(fields)));
}

// Sets the height on the widget itself and returns the same pointer; no frame is put around it.
// The callers use one height so that views in a row line up.
QWidget *framed(QWidget *content, int height)
{
    content->setMinimumHeight(height);
    return content;
}

QWidget *errorViews(PageContext &context)
{
    // Makes a retry callback for each view. The inner lambda copies both the log and the name, so
    // it still works after this function has returned.
    const auto retry = [log = context.log](const QString &what) {
        return [log, what] { log(QStringLiteral("Try again: ") + what); };
    };
    // All three views get a retry callback, including the one for status 404. Whether a button
    // appears is therefore decided by the view from the error, not by this page.
    auto *full = row({captioned(QStringLiteral("No network, with retry"),
                                framed(new feedback::ErrorView(noNetwork(), retry(QStringLiteral("network"))), 230)),
                      captioned(QStringLiteral("Not found (no retry)"),
                                framed(new feedback::ErrorView(status(404, "This project no longer exists."),
                                                               retry(QStringLiteral("not found"))),
                                       230)),
                      captioned(QStringLiteral("Plain exception, with retry"),
                                framed(new feedback::ErrorView(std::make_exception_ptr(std::runtime_error("boom")),
                                                               retry(QStringLiteral("exception"))),
                                       230))});
    auto *compact = new QWidget;
    auto *column = new QVBoxLayout(compact);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // The last argument, true, selects the compact form; the views above leave it out.
    column->addWidget(new feedback::ErrorView(status(503, "The server is down for maintenance."),
                                              retry(QStringLiteral("banner")), true));
    // The empty braces pass no callback, the case that the message describes.
    column->addWidget(new feedback::ErrorView(status(503, "Without an action the banner offers no button."), {}, true));
    column->addWidget(new feedback::ErrorView(
        noNetwork(), retry(QStringLiteral("long banner")), true));
    auto *both = new QWidget;
    auto *bothLayout = new QVBoxLayout(both);
    bothLayout->setContentsMargins(0, 0, 0, 0);
    bothLayout->setSpacing(20);
    bothLayout->addWidget(full);
    bothLayout->addWidget(row({captioned(QStringLiteral("Compact (banner)"), compact),
                               captioned(QStringLiteral("Inline notice"),
                                         new feedback::InlineErrorNotice(QStringLiteral(
                                             "That password is too short. Use at least 8 characters, with a "
                                             "number or a symbol, and try again.")))}));
    return both;
}

// Shows the status strips twice, with everything set and with only the offline flag, and then a
// single warning with a button.
QWidget *warnings(PageContext &context)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto *both = new feedback::StatusBanners;
    // The last sync is set to 660 seconds before now, so it is 11 minutes old whenever the page is
    // built. The time comes from the toolkit's clock, so a replaced clock would move it too.
    both->setInputs({.topInset = 0,
                     .customServer = true,
                     .offline = true,
                     .lastSynced = toolkit::time::clock().now().addSeconds(-11 * 60),
                     .serverHost = QStringLiteral("tasks.example.org")});
    layout->addWidget(captioned(QStringLiteral("Custom server and offline"), both));
    auto *offline = new feedback::StatusBanners;
    // Only offline is given; lastSynced keeps its default, which is what the caption means by an
    // empty cache.
    offline->setInputs({.offline = true});
    layout->addWidget(captioned(QStringLiteral("Offline, empty cache"), offline));
    auto *action = new QPushButton(QStringLiteral("Review"));
    theme::setButtonVariant(action, theme::ButtonVariant::text);
    // The button is also the context object, so the connection ends with it. The button is made
    // first because the banner takes it as one of its inputs.
    QObject::connect(action, &QPushButton::clicked, action,
                     [log = context.log] { log(QStringLiteral("warning action: Review")); });
    auto *inline_ = new feedback::WarningBanner({0xF4AE,
                                                 QStringLiteral("Two reminders could not be scheduled."),
                                                 QStringLiteral("Warning: two reminders could not be scheduled"),
                                                 0, action, false});
    // The empty widget takes the second of two equal shares, so the banner fills only half the
    // row.
    layout->addWidget(captioned(QStringLiteral("Inline, with an action"), row({inline_, new QWidget})));
    return box;
}

} // namespace

// The 150 ms in the skeleton heading is plain text. No delay is passed from this page, so the
// heading must be changed by hand if the delay changes.
Page loadingPage()
{
    return {QStringLiteral("loading"), QStringLiteral("Loading and failure views"),
            [](PageContext &context) -> QWidget * {
                auto *page = new QWidget;
                auto *layout = new QVBoxLayout(page);
                layout->setSpacing(8);
                layout->addWidget(section(QStringLiteral("Status banners"), warnings(context)));
                layout->addWidget(section(QStringLiteral("Skeletons (after 150 ms)"), skeletons()));
                layout->addWidget(section(QStringLiteral("Spinners"), spinners()));
                layout->addWidget(section(QStringLiteral("Error views"), errorViews(context)));
                layout->addStretch(1);
                return page;
            }};
}

} // namespace gallery
