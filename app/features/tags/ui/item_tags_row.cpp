/*
 * Shows an item's tags as one pressable row: a glyph, then either the "Add tags" text or the tags
 * as chips. The row watches the item's cached tags, and each list reported goes to show(), which
 * rebuilds the chips and the label. A tap opens the popover; the row itself changes no tags.
 */
#include "app/features/tags/ui/item_tags_row.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/tags/tags_module.h"
#include "app/features/tags/ui/show_tags_popover.h"
#include "app/features/tags/ui/tag_chips.h"
#include "toolkit/async/detached.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tags {

namespace {

constexpr char32_t kItemRowGlyph = 0xE364;
constexpr int kItemRowGlyphSize = 18;

} // namespace

ItemTagsRow::ItemTagsRow(toolkit::state::Container &container, TaggedItem item, QMargins outerSpacing,
                         QWidget *parent)
    : interaction::Pressable(nullptr, parent), m_container(container), m_item(std::move(item)), m_watch(container)
{
    setObjectName(QStringLiteral("itemTagsRow"));
    setCornerRadius(8);
    setFocusPolicy(Qt::StrongFocus);
    m_body = new QWidget;
    auto *row = new QHBoxLayout(m_body);
    row->setContentsMargins(outerSpacing);
    row->setSpacing(12);
    m_glyph = new QLabel(m_body);
    m_glyph->setFixedSize(kItemRowGlyphSize, kItemRowGlyphSize);
    restyleGlyph();
    row->addWidget(m_glyph, 0, Qt::AlignTop);
    m_add = new theme::TextLabel(QStringLiteral("Add tags"), theme::TextStyle{14, 500, 0, 1.3}, m_body);
    row->addWidget(m_add, 1);
    setChild(m_body);
    setOnTap([this] { openPopover(); });
    // Set up last: show() works on the add label, the body and its layout, which must exist by the
    // first call.
    m_watch.on(entityTagsFromCacheProvider(m_item), [this](const QList<models::Tag> &tags) { show(tags); });
}

void ItemTagsRow::restyleGlyph()
{
    QPixmap pixmap = icons::pixmap(kItemRowGlyph, kItemRowGlyphSize, theme::appColorsOf(this).textMuted, devicePixelRatioF());
    // A pixmap does not follow the layout direction by itself, so it is mirrored here.
    if (layoutDirection() == Qt::RightToLeft)
        pixmap = pixmap.transformed(QTransform::fromScale(-1, 1));
    m_glyph->setPixmap(pixmap);
}

void ItemTagsRow::showEvent(QShowEvent *event)
{
    // Made before it found its place: the theme is read again once it is shown.
    restyleGlyph();
    interaction::Pressable::showEvent(event);
}

void ItemTagsRow::changeEvent(QEvent *event)
{
    // Colour and mirroring are baked into the pixmap, so each of these changes needs a new one.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange
        || event->type() == QEvent::LayoutDirectionChange)
        restyleGlyph();
    interaction::Pressable::changeEvent(event);
}

void ItemTagsRow::show(QList<models::Tag> tags)
{
    m_tags = std::move(tags);
    // Deleting the chips also takes them out of the layout. The pointer is cleared at once,
    // because an empty list returns below without making new ones.
    delete m_chips;
    m_chips = nullptr;
    m_add->setVisible(m_tags.isEmpty());
    if (m_tags.isEmpty()) {
        setLabel(QStringLiteral("Add tags"));
        return;
    }
    QStringList names;
    for (const models::Tag &tag : std::as_const(m_tags))
        names.append(tag.name);
    // The label names all the tags, whatever limit the chip list is given, for example "Tags:
    // Home, Work".
    setLabel(QStringLiteral("Tags: ") + names.join(QStringLiteral(", ")));
    m_chips = new TagChipList(m_tags, kMaxChips, m_body);
    // Clicks on a chip fall through to the row, so they open the popover as well.
    m_chips->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Index 1 is right after the glyph, before the hidden add label. The cast holds because the
    // constructor gave the body a QHBoxLayout.
    static_cast<QHBoxLayout *>(m_body->layout())->insertWidget(1, m_chips, 1);
}

QRectF ItemTagsRow::anchor() const
{
    // In the window's coordinates, not the screen's.
    return QRectF(QPointF(mapTo(window(), QPoint(0, 0))), QSizeF(size()));
}

void ItemTagsRow::openPopover()
{
    // Every id the item carries, also those of tags not loaded yet: the picker keeps them.
    toolkit::async::runDetached(showTagsPopover(this, m_container, m_item.id, m_item.kind,
                                                m_container.read(cachedEntityTagIdsProvider(m_item)), anchor()),
                                QStringLiteral("[ItemTagsRow] tags"));
}

QWidget *makeItemTagsRow(toolkit::state::Container &container, models::TaggableEntityType kind,
                         const QString &itemId, QMargins outerSpacing, QWidget *parent)
{
    return new ItemTagsRow(container, TaggedItem{kind, itemId}, outerSpacing, parent);
}

} // namespace tags
