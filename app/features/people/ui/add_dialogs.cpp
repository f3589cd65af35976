/*
 * Builds the dialogs for adding an organization or a person, the colour and icon choosers, and the
 * chips that open a chooser or picker. Each dialog keeps its choices and its saving flag itself
 * and brings its confirm button in line through refresh(). Choosers, picker and saving run as
 * detached coroutines that can outlast the dialog, so each is given a guard from m_lifetime, which
 * the destructor ends. Confirming passes the typed texts and choices on; on success the dialog
 * stores the new record and then closes its surface with the record's id.
 */
#include "app/features/people/ui/add_dialogs.h"

#include "app/components/icons/state/selectable_icons.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/lifecycle/ui/after_frame.h"
#include "app/components/loading/ui/loading_spinner.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/overlay/ui/glyphs.h"
#include "app/components/overlay/ui/surface_intent.h"
#include "app/components/pickers/state/swatch_palette.h"
#include "app/components/pickers/ui/colour_swatch_row.h"
#include "app/components/pickers/ui/icon_choice_row.h"
#include "app/components/structure/ui/flow_layout.h"
#include "app/components/structure/ui/hairline_divider.h"
#include "app/components/theme/state/color_hex.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/features/people/state/people_units.h"
#include "app/features/people/ui/avatars.h"
#include "app/features/people/ui/organization_picker.h"
#include "app/features/people/ui/people_actions.h"
#include "toolkit/async/detached.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace people {

namespace ts = toolkit::state;

namespace {

constexpr char32_t kPaletteGlyph = 0xE1AF;
constexpr char32_t kNoColourGlyph = 0xE0E1; // block
constexpr char32_t kPersonBadgeGlyph = 0xE497;
// The size hints and the paint code of both chip classes use these two together with literal
// paddings, so a change to a padding has to be made in both places.
constexpr int kChipIcon = 18;
constexpr int kChipHeight = 32;
constexpr qreal kChipTint = 0.15;
constexpr int kChooserSwatch = 36;

// The accessible name is given apart from the placeholder, so it can leave out words such as
// "(optional)" that are only a hint to the eye. The field belongs to `parent`.
QLineEdit *borderlessField(const QString &placeholder, const QString &name, theme::TextStyle style, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setFrame(false);
    field->setPlaceholderText(placeholder);
    field->setAccessibleName(name);
    field->setFont(style.font());
    return field;
}

// A small grey mark naming the kind of item being made; it does nothing.
class KindBadge final : public QWidget {
public:
    KindBadge(char32_t glyph, QString text, QWidget *parent) : QWidget(parent), m_glyph(glyph), m_text(std::move(text))
    {
        // Read from the member, because `text` has already been moved from in the initializer
        // list.
        setAccessibleName(m_text);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        // 6 before the glyph, 14 for it, 4 between, the text, then 8 at the end: a text 70 wide
        // gives 102 by 24. paintEvent starts the text at 24, the sum of the first three, so the
        // numbers there must follow these.
        return {6 + 14 + 4 + QFontMetrics(kBadgeStyle.font()).horizontalAdvance(m_text) + 8, 24};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Looked up at each paint, not kept, so a repaint is enough to pick up changed theme
        // colours.
        const theme::AppColors colors = theme::appColorsOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = colors.text;
        fill.setAlphaF(0.06f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
        overlay::drawGlyph(painter, QRectF(6, 0, 14, height()), m_glyph, 14, colors.textMuted);
        painter.setFont(kBadgeStyle.font());
        painter.setPen(colors.textMuted);
        painter.drawText(QRectF(24, 0, width() - 28, height()), Qt::AlignVCenter | Qt::AlignLeft, m_text);
    }

private:
    // One style for measuring and painting; with two, the fixed width could cut the text.
    static inline const theme::TextStyle kBadgeStyle{12, 500};
    char32_t m_glyph;
    QString m_text;
};

QWidget *kindBadge(char32_t glyph, const QString &text, QWidget *parent)
{
    return new KindBadge(glyph, text, parent);
}

// The confirm button's look: the accent with a white label for a name that is not blank, greyed
// otherwise; a spinner in place of the label while it saves.
void showConfirm(QPushButton *button, loading::LoadingSpinner *spinner, const QString &label, const QString &busyLabel,
                 bool ready, bool submitting)
{
    // Disabled while saving as well, so a second click cannot send the same item twice.
    button->setEnabled(ready && !submitting);
    button->setText(submitting ? QString() : label);
    button->setAccessibleName(submitting ? busyLabel : label);
    // Saving counts as filled even though the button is disabled then, since the spinner is drawn
    // in the colour meant for text on the accent.
    theme::setButtonVariant(button, ready || submitting ? theme::ButtonVariant::filled : theme::ButtonVariant::outlined);
    spinner->setVisible(submitting);
    // The spinner is a child of the button but in no layout, so it is centred by hand from the
    // button's size at this moment: 132 wide with a spinner of 16 puts it at x = 58. A later
    // change of the button's size needs another call.
    spinner->move((button->width() - spinner->width()) / 2, (button->height() - spinner->height()) / 2);
}

QPushButton *confirmButton(const QString &label, QWidget *parent)
{
    auto *button = new QPushButton(label, parent);
    // showConfirm empties the label while saving; the minimum keeps the button from shrinking to
    // the width of an empty text.
    button->setMinimumWidth(132);
    return button;
}

} // namespace

// ---- rows and chips ---------------------------------------------------------------------------

AddPersonRow::AddPersonRow(std::function<void()> action, QWidget *parent)
    : AddRow(QStringLiteral("Add person"), std::move(action), parent)
{
    setObjectName(QStringLiteral("addPersonRow"));
}

AppearanceOptionChip::AppearanceOptionChip(char32_t icon, QString label, std::function<void()> onTap, QWidget *parent)
    : Pressable(nullptr, parent), m_icon(icon), m_label(std::move(label))
{
    setCornerRadius(8);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setOnTap(std::move(onTap));
    // Passes the member, as `label` was moved from in the initializer list. The chip starts
    // without a colour.
    setFace(icon, m_label, std::nullopt);
}

void AppearanceOptionChip::setFace(char32_t icon, QString label, std::optional<QColor> color)
{
    m_icon = icon;
    m_label = std::move(label);
    m_color = std::move(color);
    // The width follows the label and the size policy is fixed, so the layout has to ask for the
    // hint again; a repaint alone would leave the chip at its old width.
    updateGeometry();
    update();
}

QSize AppearanceOptionChip::sizeHint() const
{
    // Without a label the gap of 6 goes too: the chip is 8 + 18 + 8 = 34 wide, and with a label 40
    // wide it is 80.
    const int text = m_label.isEmpty() ? 0 : 6 + QFontMetrics(theme::TextStyle{13, 500}.font()).horizontalAdvance(m_label);
    return {8 + kChipIcon + text + 8, kChipHeight};
}

QSize AppearanceOptionChip::minimumSizeHint() const
{
    return sizeHint();
}

void AppearanceOptionChip::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The tint goes down first, then the shared background of the pressable, then glyph and label,
    // so the background is drawn over the tint and never over the icon or the words.
    if (m_color) {
        QColor tint = *m_color;
        tint.setAlphaF(float(kChipTint));
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    paintBackground(painter);
    // The chosen colour is used at full strength for the glyph; the label stays muted whatever the
    // colour.
    const QColor ink = m_color.value_or(colors.textMuted);
    overlay::drawGlyph(painter, QRectF(8, 0, kChipIcon, height()), m_icon, kChipIcon, ink);
    if (!m_label.isEmpty()) {
        painter.setFont(theme::TextStyle{13, 500}.font());
        painter.setPen(colors.textMuted);
        // The box starts at 32 and runs to the chip's right edge, so it also covers the end
        // padding of 8 and the measured label has room to spare.
        painter.drawText(QRectF(8 + kChipIcon + 6, 0, width() - kChipIcon - 14, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         m_label);
    }
}

// ---- the choosers -------------------------------------------------------------------------------

QCoro::Task<ColorChoice> chooseOrganizationColor(QWidget *context, std::optional<QColor> current)
{
    // The answer has three forms: no value when the dialog closed without a choice, a value that
    // is itself empty for "No color", and a colour. Callers must test the outer level before they
    // use the inner one.
    QCoro::Task<overlay::SurfaceResult> showing = overlay::showCardDialog(
        context,
        [current](overlay::Surface &surface) -> QWidget * {
            auto *content = new QWidget;
            content->setObjectName(QStringLiteral("chooseColorDialog"));
            auto *column = new QVBoxLayout(content);
            // The 20 on the left and right are the 40 in the fixed width below: 40 + 7 * 36 + 6 *
            // 10 = 352, just enough for seven swatches with their gaps. A changed margin, gap or
            // swatch size has to be carried into that sum or the rows break elsewhere.
            column->setContentsMargins(20, 16, 20, 20);
            column->setSpacing(14);
            column->addWidget(new theme::TextLabel(QStringLiteral("Choose color"), theme::TextStyle{17, 600}, content));
            auto *grid = new QWidget(content);
            auto *flow = new structure::FlowLayout(grid, 10, 10);
            flow->setContentsMargins(0, 0, 0, 0);
            // `add` runs only while the content is being built and may refer to its locals; the
            // tap handler runs later, so it holds its own copy of `value`.
            const auto add = [&](std::optional<QString> value, bool selected, const QString &name) {
                auto *swatch = new pickers::ColourSwatch(value, selected, kChooserSwatch, {}, grid);
                swatch->setLook({std::nullopt, std::nullopt, kNoColourGlyph});
                swatch->setLabel(name);
                // "No color" travels as an empty string, because a missing result already stands
                // for closing without a choice.
                swatch->setOnTap([&surface, value] { surface.close(QVariant(value.value_or(QString()))); });
                flow->addWidget(swatch);
            };
            // At most the matching swatch is marked. A current colour that equals no palette entry
            // marks none, and "No color" is marked only when there is no colour.
            add(std::nullopt, !current, QStringLiteral("No color"));
            for (const pickers::NamedColour &colour : pickers::swatchPalette())
                add(colour.hex, current && QColor(colour.hex) == *current, colour.name);
            column->addWidget(grid);
            // Seven to a row: the no-colour swatch and six, then six.
            content->setFixedWidth(40 + 7 * kChooserSwatch + 6 * 10);
            return content;
        },
        400);
    // `context` may be gone once this wait ends, so nothing after it touches the widget; the
    // callers check their own guard before using the answer.
    const overlay::SurfaceResult result = co_await std::move(showing);
    if (!result)
        co_return std::nullopt;
    const QString hex = result->toString();
    // The inner optional is spelled out on purpose: a plain nullopt here would come out as "closed
    // without a choice" and the old colour would stay.
    co_return hex.isEmpty() ? std::optional<QColor>() : std::optional<QColor>(QColor(hex));
}

// There is no entry for "no icon", so a single optional is enough: empty means closed without a
// choice. `color` is handed to the swatches so that the icons are offered in the colour picked so
// far.
QCoro::Task<std::optional<char32_t>> chooseOrganizationIcon(QWidget *context, std::optional<char32_t> current,
                                                            std::optional<QColor> color)
{
    QCoro::Task<overlay::SurfaceResult> showing = overlay::showCardDialog(
        context,
        [current, color](overlay::Surface &surface) -> QWidget * {
            auto *content = new QWidget;
            content->setObjectName(QStringLiteral("chooseIconDialog"));
            auto *column = new QVBoxLayout(content);
            // As in the colour chooser, the side margins are part of the fixed width below, here
            // with five swatches and four gaps of 8 to a row.
            column->setContentsMargins(20, 16, 20, 20);
            column->setSpacing(14);
            column->addWidget(new theme::TextLabel(QStringLiteral("Choose icon"), theme::TextStyle{17, 600}, content));
            auto *grid = new QWidget(content);
            auto *flow = new structure::FlowLayout(grid, 8, 8);
            flow->setContentsMargins(0, 0, 0, 0);
            for (const icons::SelectableIcon &icon : icons::selectableIcons()) {
                pickers::IconSwatch::Inputs inputs;
                inputs.name = icon.name;
                inputs.icon = icon.codePoint;
                // With no current icon the comparison is false for each entry, so none is marked,
                // not even the default glyph shown on the chip.
                inputs.selected = current == icon.codePoint;
                inputs.colour = color;
                const char32_t code = icon.codePoint;
                // The code point is widened to an unsigned 64-bit number to fit into the variant;
                // the end of this function reads it back with toULongLong, and the two have to
                // stay a pair.
                inputs.onTap = [&surface, code] { surface.close(QVariant(qulonglong(code))); };
                auto *swatch = new pickers::IconSwatch(inputs, grid);
                swatch->setLabel(icon.name);
                flow->addWidget(swatch);
            }
            column->addWidget(grid);
            // Five rows of five.
            content->setFixedWidth(40 + 5 * pickers::kIconChoiceSwatch + 4 * 8);
            return content;
        },
        400);
    const overlay::SurfaceResult result = co_await std::move(showing);
    if (!result)
        co_return std::nullopt;
    co_return char32_t(result->toULongLong());
}

// ---- "Add organization" ---------------------------------------------------------------------

AddOrganizationDialog::AddOrganizationDialog(ts::Container &container, overlay::Surface &surface, QWidget *parent)
    : QWidget(parent), m_container(container), m_surface(surface)
{
    setObjectName(QStringLiteral("addOrganizationDialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 14);
    column->setSpacing(6);
    m_name = borderlessField(QStringLiteral("Organization name"), QStringLiteral("Organization name"),
                             theme::TextStyle{18, 700}, this);
    m_name->setObjectName(QStringLiteral("organizationNameField"));
    column->addWidget(m_name);
    m_website = borderlessField(QStringLiteral("Website (optional)"), QStringLiteral("Website"), theme::TextStyle{14, 400},
                                this);
    m_website->setObjectName(QStringLiteral("organizationWebsiteField"));
    column->addWidget(m_website);
    column->addSpacing(6);
    column->addWidget(new structure::HairlineDivider(this));
    column->addSpacing(6);

    m_chips = new QWidget(this);
    auto *chips = new QHBoxLayout(m_chips);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(6);
    // The coroutine is a lambda without captures whose needs come in as parameters. Parameters are
    // copied into the coroutine's frame, while captures would live in the temporary lambda object
    // and be gone after the first wait. `m_color` is read at the tap, so the chooser marks the
    // colour set at that time.
    m_colorChip = new AppearanceOptionChip(kPaletteGlyph, QStringLiteral("Color"), [this] {
        toolkit::async::runDetached(
            [](AddOrganizationDialog *self, toolkit::async::Lifetime::Guard guard,
               std::optional<QColor> current) -> QCoro::Task<> {
                QCoro::Task<ColorChoice> choosing = chooseOrganizationColor(self, current);
                const ColorChoice chosen = co_await std::move(choosing);
                // The guard is tested before `self` is touched, as the dialog may have been
                // destroyed while the chooser was open. A choice of "No color" passes this test
                // and clears the colour.
                if (guard && chosen)
                    self->setChosenColor(*chosen);
            }(this, m_lifetime.guard(), m_color),
            QStringLiteral("[AddOrganizationDialog] color"));
    }, m_chips);
    m_colorChip->setObjectName(QStringLiteral("organizationColorChip"));
    // Set apart from the face text, which refresh() empties once a colour is chosen.
    m_colorChip->setLabel(QStringLiteral("Color"));
    // Works like the colour chip, with the colour passed along for the swatches.
    m_iconChip = new AppearanceOptionChip(kOrganizationGlyph, QStringLiteral("Icon"), [this] {
        toolkit::async::runDetached(
            [](AddOrganizationDialog *self, toolkit::async::Lifetime::Guard guard, std::optional<char32_t> current,
               std::optional<QColor> color) -> QCoro::Task<> {
                QCoro::Task<std::optional<char32_t>> choosing = chooseOrganizationIcon(self, current, color);
                const std::optional<char32_t> chosen = co_await std::move(choosing);
                // A closed chooser leaves the icon as it was; from here an icon can be replaced
                // but not taken away again.
                if (guard && chosen)
                    self->setChosenIcon(chosen);
            }(this, m_lifetime.guard(), m_icon, m_color),
            QStringLiteral("[AddOrganizationDialog] icon"));
    }, m_chips);
    m_iconChip->setObjectName(QStringLiteral("organizationIconChip"));
    m_iconChip->setLabel(QStringLiteral("Icon"));
    chips->addWidget(m_colorChip);
    chips->addWidget(m_iconChip);
    chips->addWidget(kindBadge(kOrganizationGlyph, QStringLiteral("Organization"), m_chips));
    chips->addStretch(1);

    m_buttons = new QWidget(this);
    auto *buttons = new QHBoxLayout(m_buttons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), m_buttons);
    m_cancel->setObjectName(QStringLiteral("addOrganizationCancel"));
    theme::setButtonVariant(m_cancel, theme::ButtonVariant::text);
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_surface.dismiss(); });
    m_add = confirmButton(QStringLiteral("Add organization"), m_buttons);
    m_add->setObjectName(QStringLiteral("addOrganizationConfirm"));
    connect(m_add, &QPushButton::clicked, this, [this] { submit(); });
    // Placed on the button without a layout; showConfirm positions it and decides when it shows.
    m_spinner = new loading::LoadingSpinner(16, m_add);
    m_spinner->setLabel(QStringLiteral("Adding organization"));
    m_spinner->setColor(theme::appColorsOf(&surface).accentText);
    m_spinner->hide();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_add);

    // Left empty here: arrange() puts the chips and buttons into its cells, and moves them when
    // the width class changes.
    m_bar = new QGridLayout;
    m_bar->setContentsMargins(0, 0, 0, 0);
    m_bar->setHorizontalSpacing(8);
    m_bar->setVerticalSpacing(10);
    column->addLayout(m_bar);

    connect(m_name, &QLineEdit::textChanged, this, [this] { refresh(); });
    // Enter in the name goes on to the website; in the website it adds.
    connect(m_name, &QLineEdit::returnPressed, this, [this] { m_website->setFocus(Qt::TabFocusReason); });
    connect(m_website, &QLineEdit::returnPressed, this, [this] {
        if (!m_name->text().trimmed().isEmpty())
            submit();
    });
    surface.setInitialFocus(m_name);
    setMinimumWidth(280);
    // Last, because arrange() and refresh() use the bar, both chips, the name field, the button
    // and the spinner without checking that they exist.
    arrange();
    refresh();
}

AddOrganizationDialog::~AddOrganizationDialog()
{
    // Ended before anything else is torn down: a chooser or a save may still be waiting, and its
    // guard has to fail before it reaches for this dialog.
    m_lifetime.end();
}

// As wide as the card allows: the surface keeps it inside the window.
QSize AddOrganizationDialog::sizeHint() const
{
    return {kAddOrganizationWidth, QWidget::sizeHint().height()};
}

// Narrow: the chips on a row of their own, the buttons below at the end; wide: one row with the
// free space between them.
void AddOrganizationDialog::arrange()
{
    const bool stacked = overlay::isCompactWidth(&m_surface);
    // Leaves early when nothing changes, as this runs on each resize and moving the widgets would
    // set off new layout work. `m_arranged` is needed for the first call, when `m_stacked` may
    // already equal the answer though the bar is still empty.
    if (m_arranged && stacked == m_stacked)
        return;
    m_arranged = true;
    m_stacked = stacked;
    // Both are taken out first, so that neither keeps its old cell beside the new one; on the
    // first call they are not in the bar yet and this does nothing.
    m_bar->removeWidget(m_chips);
    m_bar->removeWidget(m_buttons);
    m_bar->addWidget(m_chips, 0, 0);
    // Stacked puts the buttons at row 1, column 0, under the chips; otherwise they go to row 0,
    // column 1, beside them.
    m_bar->addWidget(m_buttons, stacked ? 1 : 0, stacked ? 0 : 1);
}

void AddOrganizationDialog::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
    // A resize can change the button's size, and showConfirm is what centres the spinner again.
    refresh();
}

void AddOrganizationDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Asked again on showing, since the surface may have another width now than when the dialog
    // was constructed.
    arrange();
    // Focused after the first frame, as the surface would not have it before.
    lifecycle::afterFrame(this, [this] { m_name->setFocus(Qt::OtherFocusReason); });
}

void AddOrganizationDialog::setChosenColor(std::optional<QColor> color)
{
    m_color = std::move(color);
    refresh();
}

// An empty value brings back the default organization glyph at the next refresh().
void AddOrganizationDialog::setChosenIcon(std::optional<char32_t> icon)
{
    m_icon = icon;
    refresh();
}

// Derives the look of the chips and the button from the colour, the icon, the name and the saving
// flag, and changes none of these. Code that changes one of them has to call it afterwards.
void AddOrganizationDialog::refresh()
{
    // With a colour the chips show it; the colour chip then needs no word.
    m_colorChip->setFace(kPaletteGlyph, m_color ? QString() : QStringLiteral("Color"), m_color);
    m_iconChip->setFace(m_icon.value_or(kOrganizationGlyph), QStringLiteral("Icon"), m_color);
    showConfirm(m_add, m_spinner, QStringLiteral("Add organization"), QStringLiteral("Adding organization"),
                !m_name->text().trimmed().isEmpty(), m_submitting);
}

void AddOrganizationDialog::submit()
{
    // The disabled button does not cover this: the fields stay usable during a save, so Enter in
    // the website field can still arrive here.
    if (m_submitting || m_name->text().trimmed().isEmpty())
        return;
    // The saving callback holds a bare `this`, so the guard travels in the same struct. When
    // saving ends without success, the callback with false brings the button back, and what was
    // typed is still in the fields.
    AddDialog dialog{&m_container, m_lifetime.guard(), [this](bool saving) {
                         m_submitting = saving;
                         refresh();
                     }};
    // The texts are passed as typed; the trimming above serves only the test for a blank name.
    NewOrganization input{m_name->text(), m_website->text(), m_color, m_icon};
    toolkit::async::runDetached(submitNewOrganization(std::move(dialog), std::move(input),
                                                      [this](const models::Organization &made) {
                                                          // Stored before the close, so that code reacting to
                                                          // the closing finds the record; nothing uses the
                                                          // dialog after close().
                                                          m_created = made;
                                                          m_surface.close(QVariant(made.id));
                                                      }),
                                QStringLiteral("[AddOrganizationDialog] add"));
}

// ---- the organization chip ------------------------------------------------------------------

OrganizationChoiceChip::OrganizationChoiceChip(ts::Container &container, std::function<void()> onTap, QWidget *parent)
    : Pressable(nullptr, parent), m_watch(container)
{
    setObjectName(QStringLiteral("organizationChoiceChip"));
    setCornerRadius(8);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setOnTap(std::move(onTap));
    // The active list is kept in the chip, so painting and measuring need no lookup in the
    // container. When an organization is renamed or archived the list changes, and the chip takes
    // its new text, width and colour from it.
    m_watch.on(activeOrganizationsProvider, [this](const QList<models::Organization> &active) {
        // Comes first, because text() searches this list.
        m_active = active;
        setLabel(text());
        updateGeometry();
        update();
    });
}

// The id is kept even if no active organization has it; the chip shows the fallback word until a
// list with a match arrives.
void OrganizationChoiceChip::setOrganizationId(std::optional<QString> id)
{
    m_id = std::move(id);
    setLabel(text());
    updateGeometry();
    update();
}

// The chip looks among the active organizations only: an archived one reads "Organization".
std::optional<models::Organization> OrganizationChoiceChip::shown() const
{
    if (!m_id)
        return std::nullopt;
    for (const models::Organization &organization : m_active)
        if (organization.id == *m_id)
            return organization;
    return std::nullopt;
}

QString OrganizationChoiceChip::text() const
{
    const std::optional<models::Organization> organization = shown();
    return organization ? organization->name : QStringLiteral("Organization");
}

QSize OrganizationChoiceChip::sizeHint() const
{
    return {8 + kChipIcon + 6 + QFontMetrics(theme::TextStyle{13, 500}.font()).horizontalAdvance(text()) + 10,
            kChipHeight};
}

QSize OrganizationChoiceChip::minimumSizeHint() const
{
    // Room for 40 of text: 72 in all. Together with the Preferred policy this lets the layout
    // squeeze the chip below the full name, which paintEvent then shortens.
    return {8 + kChipIcon + 6 + 40, kChipHeight};
}

void OrganizationChoiceChip::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    const std::optional<models::Organization> organization = shown();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Stays empty when no organization is shown, which leaves out the tint and turns the glyph
    // muted.
    std::optional<QColor> color;
    if (organization) {
        color = organizationColor(organization->color);
        QColor tint = *color;
        tint.setAlphaF(float(kChipTint));
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    paintBackground(painter);
    overlay::drawGlyph(painter, QRectF(8, 0, kChipIcon, height()), kOrganizationGlyph, kChipIcon,
                       color.value_or(colors.textMuted));
    const QFont font = theme::TextStyle{13, 500}.font();
    const qreal left = 8 + kChipIcon + 6;
    // What is left between the icon and the end padding of 10: a chip 72 wide leaves 30. Below 42
    // the difference would be negative, so it is held at 0.
    const qreal room = std::max(0.0, width() - left - 10);
    painter.setFont(font);
    painter.setPen(organization ? colors.text : colors.textMuted);
    // The name is cut to `room` with an ellipsis, and the box is one wider, so rounding does not
    // clip the last letter.
    painter.drawText(QRectF(left, 0, room + 1, height()), Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetricsF(font).elidedText(text(), Qt::ElideRight, room));
}

// ---- "Add person" ---------------------------------------------------------------------------

AddPersonDialog::AddPersonDialog(ts::Container &container, std::optional<QString> organizationId,
                                 overlay::Surface &surface, QWidget *parent)
    : QWidget(parent), m_container(container), m_surface(surface)
{
    setObjectName(QStringLiteral("addPersonDialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 14);
    column->setSpacing(6);
    m_name = borderlessField(QStringLiteral("Name"), QStringLiteral("Name"), theme::TextStyle{18, 700}, this);
    m_name->setObjectName(QStringLiteral("personNameField"));
    column->addWidget(m_name);
    m_email = borderlessField(QStringLiteral("Email (optional)"), QStringLiteral("Email"), theme::TextStyle{14, 400}, this);
    m_email->setObjectName(QStringLiteral("personEmailField"));
    column->addWidget(m_email);
    column->addSpacing(6);
    column->addWidget(new structure::HairlineDivider(this));
    column->addSpacing(6);

    auto *bar = new QHBoxLayout;
    bar->setSpacing(8);
    // The same guarded form as the chips of the organization dialog. `m_chip` is read inside the
    // tap handler, which runs after this assignment is done, so the picker starts from the
    // organization shown at the tap.
    m_chip = new OrganizationChoiceChip(container, [this] {
        toolkit::async::runDetached(
            [](AddPersonDialog *self, toolkit::async::Lifetime::Guard guard, std::optional<QString> current) -> QCoro::Task<> {
                QCoro::Task<std::optional<QString>> picking = showOrganizationPicker(self, self->m_container, current);
                const std::optional<QString> picked = co_await std::move(picking);
                if (guard)
                    self->pickedOrganization(picked);
            }(this, m_lifetime.guard(), m_chip->organizationId()),
            QStringLiteral("[AddPersonDialog] organization"));
    }, this);
    // Sets the organization the dialog was opened for; without one the chip reads "Organization".
    m_chip->setOrganizationId(std::move(organizationId));
    // The chip takes the free width of the bar and is also the part that gives way, so a long
    // organization name does not push the buttons out.
    bar->addWidget(m_chip, 1);
    bar->addWidget(kindBadge(kPersonBadgeGlyph, QStringLiteral("Person"), this));
    bar->addStretch(0);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("addPersonCancel"));
    theme::setButtonVariant(cancel, theme::ButtonVariant::text);
    connect(cancel, &QPushButton::clicked, this, [this] { m_surface.dismiss(); });
    bar->addWidget(cancel);
    m_add = confirmButton(QStringLiteral("Add person"), this);
    m_add->setObjectName(QStringLiteral("addPersonConfirm"));
    connect(m_add, &QPushButton::clicked, this, [this] { submit(); });
    m_spinner = new loading::LoadingSpinner(16, m_add);
    m_spinner->setLabel(QStringLiteral("Adding person"));
    m_spinner->setColor(theme::appColorsOf(&surface).accentText);
    m_spinner->hide();
    bar->addWidget(m_add);
    column->addLayout(bar);

    connect(m_name, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(m_name, &QLineEdit::returnPressed, this, [this] { m_email->setFocus(Qt::TabFocusReason); });
    // The submit itself stops for a blank name.
    connect(m_email, &QLineEdit::returnPressed, this, [this] { submit(); });
    surface.setInitialFocus(m_name);
    setMinimumWidth(280);
    refresh();
}

AddPersonDialog::~AddPersonDialog()
{
    // The picker or a save may still be waiting; their guards have to fail from here on.
    m_lifetime.end();
}

QSize AddPersonDialog::sizeHint() const
{
    return {kAddPersonWidth, QWidget::sizeHint().height()};
}

void AddPersonDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    lifecycle::afterFrame(this, [this] { m_name->setFocus(Qt::OtherFocusReason); });
}

// No value means the picker was closed without a choice and the organization stays. An empty
// string means "no organization".
void AddPersonDialog::pickedOrganization(const std::optional<QString> &picked)
{
    if (!picked)
        return;
    // The empty string becomes an empty optional here, so that the new person is sent without an
    // organization and not with a blank id.
    m_chip->setOrganizationId(picked->isEmpty() ? std::nullopt : picked);
}

void AddPersonDialog::refresh()
{
    showConfirm(m_add, m_spinner, QStringLiteral("Add person"), QStringLiteral("Adding person"),
                !m_name->text().trimmed().isEmpty(), m_submitting);
}

void AddPersonDialog::submit()
{
    // This also stops Enter in the email field, which calls submit() without a test of its own,
    // both for a blank name and during a save.
    if (m_submitting || m_name->text().trimmed().isEmpty())
        return;
    AddDialog dialog{&m_container, m_lifetime.guard(), [this](bool saving) {
                         m_submitting = saving;
                         refresh();
                     }};
    // Name and email go as typed, and the organization is the chip's id at this moment; a pick
    // made after this does not reach the person being saved.
    NewPerson input{m_name->text(), m_email->text(), m_chip->organizationId()};
    toolkit::async::runDetached(submitNewPerson(std::move(dialog), std::move(input),
                                                [this](const models::Person &made) {
                                                    // Record first, then the close, as in the
                                                    // organization dialog.
                                                    m_created = made;
                                                    m_surface.close(QVariant(made.id));
                                                }),
                                QStringLiteral("[AddPersonDialog] add"));
}

} // namespace people
