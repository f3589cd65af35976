/*
 * Connects the quick add to the rest of the app by handing factories and providers to shared
 * registries. `registerModule` does the part that needs no container: user-data units, the mention
 * field maker, the settings route and two settings blocks, whose widgets are built only when their
 * callbacks run. `publishCaptureBar` does the part tied to one container, setting the opener
 * through which other features bring up the capture bar.
 */
#include "app/features/quick_add/quick_add_module.h"

#include "app/components/add_buttons/ui/show_composer.h"
#include "app/components/mention_text/ui/mention_field.h"
#include "app/components/settings/ui/settings_rows.h"
#include "app/core/session/user_data_units.h"
#include "app/features/quick_add/state/composer_draft.h"
#include "app/features/quick_add/state/quick_add_settings.h"
#include "app/features/quick_add/ui/capture_bar.h"
#include "app/features/quick_add/ui/mention_text_field.h"
#include "app/features/quick_add/ui/quick_add_settings_page.h"
#include "app/features/quick_add/ui/title_reading_section.h"
#include "app/shell/settings_host/settings_host.h"
#include "toolkit/router/route_registry.h"

namespace quick_add {

namespace {
constexpr char32_t kQuickAddGlyph = 0xF0258; // tune
} // namespace

void registerModule()
{
    session::registerUserDataUnit(40, composerDraftStore);
    session::registerUserDataUnit(41, hiddenQuickAddAttributesProvider);
    session::registerUserDataUnit(42, titleParsingEnabledProvider);
    // The fields of features this one cannot be reached from: mentions only, several lines.
    mention_text::registerMentionFieldMaker([](toolkit::state::Container &container,
                                               mention_text::MentionFieldSettings settings, QWidget *parent) {
        // Translates the neutral settings of the shared component into those of the real widget,
        // so callers need not include it. A setting added to one side has to be copied here to
        // take effect.
        quick_add_ui::MentionTextField::Settings field;
        field.hint = std::move(settings.hint);
        field.style = settings.style;
        field.minLines = settings.minLines;
        field.maxLines = settings.maxLines;
        field.onChanged = std::move(settings.onChanged);
        field.onMentionsChanged = std::move(settings.onMentionsChanged);
        field.popupAnchor = settings.popupAnchor;
        // Enter submits only for a caller that gave a handler; otherwise the widget's own default
        // stands.
        if (settings.onSubmitted) {
            field.enterSubmits = true;
            // The caller's handler takes no arguments, so the submitted text is dropped here;
            // callers follow the text through `onChanged`.
            field.onSubmitted = [submit = std::move(settings.onSubmitted)](const QString &) { submit(); };
        }
        return new quick_add_ui::MentionTextField(container, std::move(field), parent);
    });
    using namespace toolkit::router;
    addRoute(Route::page(RoutePattern(QStringLiteral("/settings/quick-add")), PageKind::instant,
                         [](const RouteState &) -> QWidget * {
                             // Asked for when the page is built, not at registration. Without a
                             // container the route still returns a widget, an empty one.
                             toolkit::state::Container *container = pageContainer();
                             return container ? static_cast<QWidget *>(new quick_add_ui::QuickAddSettingsPage(*container))
                                              : new QWidget;
                         }));
    // The row only navigates, so it ignores the container. Its path must stay equal to that of the
    // route added above.
    settings::addSettingsBlock({settings::SettingsSlot::appearance, 40, [](toolkit::state::Container &) -> QList<QWidget *> {
                                    return {settings::routeRow(QStringLiteral("customizeQuickAddRow"), kQuickAddGlyph,
                                                               QStringLiteral("Customize quick add"),
                                                               QStringLiteral("/settings/quick-add"))};
                                }});
    settings::addSettingsBlock({settings::SettingsSlot::regional, 10, [](toolkit::state::Container &container) -> QList<QWidget *> {
                                    return {new quick_add_ui::TitleReadingSection(container)};
                                }});
}

void publishCaptureBar(toolkit::state::Container &container)
{
    // The opener outlives this call, so it captures a pointer to the container, which must still
    // exist whenever the bar is opened.
    toolkit::state::Container *state = &container;
    container.notifier(add_buttons::composerOpenerProvider)
        .set([state](QWidget *context, add_buttons::ComposerPreset preset) {
            return quick_add_ui::CaptureBar::openUntilClosed(context, state, std::move(preset));
        });
}

} // namespace quick_add
