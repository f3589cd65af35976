/*
 * Lets the user pick a colour and an icon for an organization and hands the pair to a save
 * callback. The dialog keeps the choice in m_color and m_icon; a tap on a swatch changes one of
 * them, and refresh() then recomputes the preview and all marks from both, so a swatch never
 * decides by itself that it is chosen. The coroutine that opens the dialog copies the choice out
 * when the surface closes and saves it only when the result is true. A separate plain view is
 * drawn for an organization that is not found.
 */
#include "app/features/people/ui/organization_appearance.h"

#include "app/components/feedback/ui/glyph_view.h"
#include "app/components/icons/state/selectable_icons.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/overlay/ui/glyphs.h"
#include "app/components/pickers/state/swatch_palette.h"
#include "app/components/structure/ui/flow_layout.h"
#include "app/components/theme/state/color_hex.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/features/people/state/people_list_rules.h"
#include "app/features/people/ui/avatars.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace people {

namespace {

constexpr int kSwatch = 36;
constexpr qreal kSwatchRadius = 8;
constexpr char32_t kSwatchCheck = 0xE156;
constexpr char32_t kBuilding = 0xEF0B;

theme::TextLabel *caption(const QString &text, QWidget *parent)
{
    return new theme::TextLabel(text, theme::TextStyle{11, 700, 1.2, 1.2, theme::appColorsOf(parent).textMuted}, parent);
}

// Reads the stored text as a decimal number: "61195" is looked up as 61195, while "0xEF0B" fails
// in base 10 and gives none. There is no fallback glyph here, unlike in the preview, so that an
// icon which cannot be resolved marks no option instead of a wrong one.
std::optional<char32_t> catalogueGlyph(const std::optional<QString> &icon)
{
    if (!icon || icon->isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 number = icon->toLongLong(&ok, 10);
    return ok ? icons::lookupIconCodePoint(number) : std::nullopt;
}

} // namespace

// ---- swatches -------------------------------------------------------------------------------

AppearanceSwatch::AppearanceSwatch(Face face, std::function<void()> onTap, QWidget *parent)
    : Pressable(nullptr, parent), m_face(std::move(face))
{
    setCornerRadius(kSwatchRadius);
    setMinimumTarget(kSwatch);
    setFixedSize(kSwatch, kSwatch);
    setOnTap(std::move(onTap));
    // The base class keeps a selected state of its own, so the face's flag is passed on here and
    // again in setFace().
    setSelected(m_face.selected);
}

// Replaces the whole face, so a caller that wants to change the mark alone copies face(), edits
// the copy and hands it back, as refresh() does.
void AppearanceSwatch::setFace(Face face)
{
    m_face = std::move(face);
    setSelected(m_face.selected);
    update();
}

void AppearanceSwatch::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // One pixel in on each side, 36 × 36 becoming 34 × 34: a 2 px outline is centred on its path
    // and would otherwise be cut off at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (m_face.color) {
        if (m_face.selected) {
            // A soft glow in its own colour round the marked one.
            for (int ring = 3; ring >= 1; --ring) {
                QColor glow = *m_face.color;
                // Ring 3 is 6 px wide at 0.12, ring 2 is 4 px at 0.24 and ring 1 is 2 px at 0.36;
                // the widest is drawn first so that the stronger, narrower ones lie on top.
                glow.setAlphaF(0.12f * float(4 - ring));
                painter.setPen(QPen(glow, ring * 2));
                painter.setBrush(Qt::NoBrush);
                // The inset grows with the pen, so the rings share one outer edge: ring 3 runs 3
                // px inside the widget and reaches 3 px out, ring 1 runs 1 px inside and reaches 1
                // px out.
                painter.drawRoundedRect(box.adjusted(ring - 1, ring - 1, 1 - ring, 1 - ring), kSwatchRadius, kSwatchRadius);
            }
        }
        painter.setPen(m_face.selected ? QPen(colors.text, 2) : QPen(Qt::NoPen));
        painter.setBrush(*m_face.color);
        // A further pixel in, so that a rim of the glow stays visible outside the 2 px outline;
        // the fill covers the glow's inner part.
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), kSwatchRadius, kSwatchRadius);
        // Called after the fill in both branches, so that what the base class paints lies over the
        // colour and is not hidden by it.
        paintBackground(painter);
        if (m_face.selected)
            overlay::drawGlyph(painter, QRectF(rect()), kSwatchCheck, 18, Qt::white);
        return;
    }
    QColor fill = colors.backgroundSunken;
    QColor ink = colors.textSecondary;
    if (m_face.selected) {
        fill = m_face.selectedColor;
        // Only this copy is made translucent; the outline and the ink keep the chosen colour at
        // its own strength.
        fill.setAlphaF(0.30f);
        ink = m_face.selectedColor;
    }
    painter.setPen(m_face.selected ? QPen(m_face.selectedColor, 2) : QPen(Qt::NoPen));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, kSwatchRadius, kSwatchRadius);
    paintBackground(painter);
    if (!m_face.letter.isEmpty()) {
        painter.setPen(ink);
        painter.setFont(theme::TextStyle{15, 700}.font());
        painter.drawText(QRectF(rect()), Qt::AlignCenter, m_face.letter);
    } else {
        overlay::drawGlyph(painter, QRectF(rect()), m_face.glyph, 18, ink);
    }
}

// ---- the dialog -----------------------------------------------------------------------------

CustomizeOrganizationDialog::CustomizeOrganizationDialog(toolkit::state::Container &container,
                                                         const models::Organization &organization,
                                                         overlay::Surface &surface, QWidget *parent)
    : QWidget(parent), m_color(organizationColor(organization.color)),
      m_icon(organization.icon && !organization.icon->isEmpty() ? organization.icon : std::nullopt),
      m_initials(organizationInitials(organization.name))
{
    setObjectName(QStringLiteral("customizeOrganizationDialog"));
    // 320 of content plus the 20 px margin on either side, 360 in all, the same sum the surface is
    // opened with.
    setFixedWidth(kCustomizeWidth + 40);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 14);
    column->setSpacing(12);
    column->addWidget(new theme::TextLabel(QStringLiteral("Customize organization"), theme::TextStyle{17, 600}, this));
    m_preview = new OrganizationAvatarView(container, AvatarForm::preview, this);
    m_preview->setObjectName(QStringLiteral("customizePreview"));
    column->addWidget(m_preview, 0, Qt::AlignHCenter);

    column->addWidget(caption(QStringLiteral("COLOR"), this));
    auto *colors = new QWidget(this);
    auto *colorFlow = new structure::FlowLayout(colors, 8, 8);
    colorFlow->setContentsMargins(0, 0, 0, 0);
    for (const pickers::NamedColour &named : pickers::swatchPalette()) {
        const QColor color(named.hex);
        // The colour is captured by value, as the loop's variables are gone by the time of a tap.
        // Swatches are built unmarked; the refresh() at the end sets the first marks.
        auto *swatch = new AppearanceSwatch({color, {}, 0, false, {}}, [this, color] { selectColor(color); }, colors);
        swatch->setLabel(named.name);
        colorFlow->addWidget(swatch);
        m_colors.append(swatch);
    }
    column->addWidget(colors);

    column->addWidget(caption(QStringLiteral("ICON"), this));
    auto *icons = new QWidget(this);
    auto *iconFlow = new structure::FlowLayout(icons, 8, 8);
    iconFlow->setContentsMargins(0, 0, 0, 0);
    auto *initials = new AppearanceSwatch({std::nullopt, m_initials.left(1), 0, false, {}},
                                          [this] { selectIcon(std::nullopt); }, icons);
    initials->setLabel(QStringLiteral("Initials"));
    iconFlow->addWidget(initials);
    // The initials have to stay at index 0: refresh() recognises them by position, their glyph
    // being 0.
    m_icons.append(initials);
    for (const icons::SelectableIcon &icon : icons::selectableIcons()) {
        // Decimal text is the form in which the stored icon is read too, so catalogueGlyph()
        // handles a tapped icon and a loaded one alike.
        const QString text = QString::number(icon.codePoint);
        auto *option = new AppearanceSwatch({std::nullopt, {}, icon.codePoint, false, {}},
                                            [this, text] { selectIcon(text); }, icons);
        option->setLabel(icon.name);
        iconFlow->addWidget(option);
        m_icons.append(option);
    }
    column->addWidget(icons);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("customizeCancel"));
    theme::setButtonVariant(cancel, theme::ButtonVariant::text);
    theme::setButtonForeground(cancel, theme::appColorsOf(&surface).textSecondary);
    // Both buttons only close the surface, with false or true; the coroutine that opened it
    // decides what follows.
    connect(cancel, &QPushButton::clicked, this, [&surface] { surface.close(QVariant(false)); });
    auto *save = new QPushButton(QStringLiteral("Save"), this);
    save->setObjectName(QStringLiteral("customizeSave"));
    theme::setButtonVariant(save, theme::ButtonVariant::text);
    theme::setButtonForeground(save, theme::appColorsOf(&surface).accent);
    connect(save, &QPushButton::clicked, this, [&surface] { surface.close(QVariant(true)); });
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    column->addLayout(buttons);
    // Has to come last, since it writes to the preview and to both swatch lists.
    refresh();
}

// The icon options are affected as well: the marked one is filled and inked in m_color.
void CustomizeOrganizationDialog::selectColor(const QColor &color)
{
    m_color = color;
    refresh();
}

// Pass std::nullopt for the initials. An empty string is not turned into none here, as the
// constructor does for the stored icon, and would leave all the options unmarked.
void CustomizeOrganizationDialog::selectIcon(std::optional<QString> icon)
{
    m_icon = std::move(icon);
    refresh();
}

// Every tap redraws the preview and the marks; nothing is sent before Save.
void CustomizeOrganizationDialog::refresh()
{
    m_preview->setLook({m_color, m_icon ? std::optional(icons::iconForCodePoint(m_icon, kOrganizationGlyph)) : std::nullopt,
                        m_initials});
    for (AppearanceSwatch *swatch : std::as_const(m_colors)) {
        AppearanceSwatch::Face face = swatch->face();
        // Marked only on an exact match: a colour outside the palette marks none.
        face.selected = face.color && face.color->rgba() == m_color.rgba();
        swatch->setFace(face);
    }
    const std::optional<char32_t> glyph = catalogueGlyph(m_icon);
    for (int i = 0; i < m_icons.size(); ++i) {
        AppearanceSwatch::Face face = m_icons.at(i)->face();
        // An empty optional never equals a glyph, so an unresolved icon marks nothing. With a
        // glyph of 61195, only an option whose own glyph is 61195 is marked.
        face.selected = i == 0 ? !m_icon : glyph == face.glyph;
        face.selectedColor = m_color;
        m_icons.at(i)->setFace(face);
    }
}

// The organization and the callback are taken by value because the coroutine goes on after its
// caller has returned; the container is a reference and has to outlive the dialog and the save.
QCoro::Task<> openCustomizeOrganizationDialog(QWidget *context, toolkit::state::Container &container,
                                              models::Organization organization, AppearanceSave save)
{
    // Shared by this frame and the closed handler, so the choice can be read after the await
    // without touching the dialog, which may be gone by then.
    auto chosen = std::make_shared<std::pair<QColor, std::optional<QString>>>();
    QCoro::Task<overlay::SurfaceResult> showing = overlay::showCardDialog(
        context,
        [&container, organization, chosen](overlay::Surface &surface) -> QWidget * {
            auto *dialog = new CustomizeOrganizationDialog(container, organization, surface);
            // Runs whichever way the surface closes; with the dialog as the connection's context,
            // the handler is dropped should the dialog be destroyed first.
            QObject::connect(&surface, &overlay::Surface::closed, dialog, [dialog, chosen] {
                *chosen = {dialog->selectedColor(), dialog->selectedIcon()};
            });
            return dialog;
        },
        kCustomizeWidth + 40);
    const overlay::SurfaceResult result = co_await std::move(showing);
    // No result, false from Cancel, and a missing callback all end here, with the copied choice
    // unused.
    if (!result || !result->toBool() || !save)
        co_return;
    // Save with the colour 0x7A8560 and the initials passes "#7A8560" and an empty icon text.
    QCoro::Task<> saving = save(theme::colorToHexString(chosen->first), chosen->second.value_or(QString()));
    co_await std::move(saving);
}

// ---- not found ------------------------------------------------------------------------------

OrganizationNotFoundView::OrganizationNotFoundView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("organizationNotFound"));
    // The two labels keep the colours read here; the building gets a function instead, which reads
    // its colour from the widget it is given.
    const theme::AppColors colors = theme::appColorsOf(parent ? parent : this);
    auto *column = new QVBoxLayout(this);
    column->addStretch(1);
    column->addWidget(
        new feedback::GlyphView(kBuilding, 64, [](const QWidget *w) { return theme::appColorsOf(w).textFaint; }, this), 0,
        Qt::AlignHCenter);
    column->addSpacing(12);
    auto *title = new theme::TextLabel(QStringLiteral("Organization not found"), theme::TextStyle{18, 600, 0, 1.3, colors.text},
                                       this);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    column->addSpacing(4);
    auto *line = new theme::TextLabel(QStringLiteral("This organization may have been deleted"),
                                      theme::TextStyle{14, 400, 0, 1.3, colors.textSecondary}, this);
    line->setAlignment(Qt::AlignHCenter);
    column->addWidget(line);
    // Stretch 2 below against 1 above puts a third of the spare height over the block, so it sits
    // a little above the middle.
    column->addStretch(2);
}

} // namespace people
