/*
 * Shows a centred, wrapping sentence with two underlined links. relayout() builds the text layout,
 * and both the hit tests and the child widgets laid over the links take their rectangles from it.
 * Those children give focus, keyboard and screen reader access and paint nothing but a focus
 * outline; they are made on the first show or when first asked for. Mouse, keys and accessibility
 * all end in openLink().
 */
#include "app/components/settings/ui/legal_links_line.h"

#include "app/components/interaction/ui/targets.h"
#include "app/components/settings/state/settings_links.h"
#include "app/components/theme/state/text_style.h"
#include "app/components/theme/ui/app_colors.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLine>

#include <cmath>

namespace settings {

namespace {

const theme::TextStyle kLineStyle{12, 400, 0, 1.5, {}};
const QString kTerms = QStringLiteral("Terms of Service");
const QString kPrivacy = QStringLiteral("Privacy Policy");
const QString kOpensInBrowser = QStringLiteral(", opens in browser");

// A link over its words: a screen reader reads it as a link with its own name, Tab reaches it,
// and a click, Enter or Space opens it.
class LinkTarget final : public QWidget {
public:
    LinkTarget(const QString &name, std::function<void()> open, QWidget *parent)
        : QWidget(parent), m_open(std::move(open))
    {
        setObjectName(name);
        setAccessibleName(name + kOpensInBrowser);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Letting go outside the target cancels the click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_open();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
            m_open();
            return;
        }
        // Other keys go to the base class, which ignores them so that the parent can have them.
        QWidget::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent *event) override
    {
        QWidget::focusInEvent(event);
        // The outline depends on focus, so gaining or losing it needs a repaint.
        update();
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QWidget::focusOutEvent(event);
        update();
    }
    void paintEvent(QPaintEvent *) override
    {
        if (const auto outline = interaction::focusOutlineDecoration(this, hasFocus(), 4)) {
            QPainter painter(this);
            interaction::paintOutline(painter, QRectF(rect()), *outline);
        }
    }

private:
    std::function<void()> m_open;
};

// Gives a target the link role and a press action. The action is replayed as a Return key press,
// so assistive tools open the link by the same path as the keyboard.
class LinkAccessible final : public QAccessibleWidget {
public:
    explicit LinkAccessible(QWidget *widget) : QAccessibleWidget(widget, QAccessible::Link) {}
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &action) override
    {
        if (action == pressAction()) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(widget(), &press);
        }
    }
};

QAccessibleInterface *linkFactory(const QString &, QObject *object)
{
    // The cast decides, not the class name passed in: LinkTarget has no meta-object of its own and
    // reports its base's name. Null for other objects lets Qt ask further factories.
    if (auto *target = dynamic_cast<LinkTarget *>(object))
        return new LinkAccessible(target);
    return nullptr;
}

} // namespace

LegalLinksLine::LegalLinksLine(toolkit::state::Container &container, QString prefix, QWidget *parent)
    : QWidget(parent), m_container(container)
{
    // The factory list belongs to the whole process, so the static makes the first line install it
    // and later ones skip it.
    static const bool installed = [] {
        QAccessible::installFactory(linkFactory);
        return true;
    }();
    (void)installed;
    setObjectName(QStringLiteral("legalLinksLine"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without tracking, moves arrive only while a button is down, and the hand cursor would not
    // follow a plain hover.
    setMouseTracking(true);
    m_text = prefix + QLatin1Char(' ');
    // Each start is the text's length just before the link's words are added, so the order of
    // these steps matters. With the prefix "See", the terms start at 4 with length 16, and after "
    // and " the privacy link starts at 25 with length 14.
    m_links[0] = {ProductPage::terms, int(m_text.size()), int(kTerms.size()), nullptr};
    m_text += kTerms + QStringLiteral(" and ");
    m_links[1] = {ProductPage::privacy, int(m_text.size()), int(kPrivacy.size()), nullptr};
    m_text += kPrivacy + QLatin1Char('.');
    setAccessibleName(m_text);
    relayout();
}

LegalLinksLine::~LegalLinksLine() = default;

void LegalLinksLine::openLink(ProductPage page)
{
    // An invalid URL becomes empty text here, which openLinkText answers with the error toast.
    openLinkTextDetached(m_container, productPageUrl(page).toString());
}

QWidget *LegalLinksLine::termsLink()
{
    // Makes the targets at need, so the link can be had before the line is first shown. The line
    // stays its owner.
    ensureTargets();
    return m_links[0].target;
}

QWidget *LegalLinksLine::privacyLink()
{
    ensureTargets();
    return m_links[1].target;
}

// Breaks the text into lines of a fixed height and returns the total. The font and wrapping are
// set here, so measuring and painting agree on where lines break.
qreal LegalLinksLine::layOut(QTextLayout &layout, qreal width) const
{
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.setFont(kLineStyle.font());
    layout.beginLayout();
    qreal y = 0;
    const qreal lineHeight = kLineStyle.linePixels();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // A width of zero or less is raised to 1, so the layout still gets a usable line.
        line.setLineWidth(std::max<qreal>(1, width));
        // Centres the text in its slot: with a slot of 18 and a natural height of 14, the line
        // sits 2 below the slot's top.
        line.setPosition(QPointF(0, y + (lineHeight - line.height()) / 2));
        y += lineHeight;
    }
    layout.endLayout();
    return y;
}

int LegalLinksLine::heightForWidth(int width) const
{
    // A layout of its own, so asking for a height leaves the painted one and the targets alone.
    QTextLayout layout(m_text);
    return int(std::ceil(layOut(layout, width)));
}

QSize LegalLinksLine::sizeHint() const
{
    const QFontMetricsF metrics(kLineStyle.font());
    // The whole sentence on one line, rounded up, with two pixels to spare.
    const int width = int(std::ceil(metrics.horizontalAdvance(m_text))) + 2;
    return {width, int(std::ceil(kLineStyle.linePixels()))};
}

QSize LegalLinksLine::minimumSizeHint() const
{
    return {120, int(std::ceil(kLineStyle.linePixels()))};
}

// Rebuilds everything that depends on width or theme. Colours are fixed into the layout's formats,
// so a theme change needs this as much as a resize does.
void LegalLinksLine::relayout()
{
    m_layout = std::make_unique<QTextLayout>(m_text);
    const theme::AppColors colors = theme::appColorsOf(this);
    QList<QTextLayout::FormatRange> formats;
    QTextCharFormat plain;
    plain.setForeground(colors.textMuted);
    // Covers the whole text; the link ranges added after it lay their own colour and underline on
    // top.
    formats.append({0, int(m_text.size()), plain});
    for (const Link &link : m_links) {
        QTextCharFormat format;
        format.setForeground(colors.text);
        format.setFontUnderline(true);
        formats.append({link.start, link.length, format});
    }
    m_layout->setFormats(formats);
    m_height = layOut(*m_layout, width() > 0 ? width() : sizeHint().width());
    // Must follow layOut(), since the rectangles are read from the finished lines.
    placeTargets();
    update();
}

void LegalLinksLine::ensureTargets()
{
    // Both targets are made together, so the first stands for the pair.
    if (m_links[0].target)
        return;
    m_links[0].target = new LinkTarget(kTerms, [this] { openLink(ProductPage::terms); }, this);
    m_links[1].target = new LinkTarget(kPrivacy, [this] { openLink(ProductPage::privacy); }, this);
    placeTargets();
    // A child added to a parent already on screen stays hidden until it is shown itself.
    for (const Link &link : m_links)
        link.target->show();
}

// Gives one rectangle for each line the link touches. A link over characters 25 to 39, with a
// break at 30, gives 25 to 30 on the first line and 30 to 39 on the next.
QList<QRectF> LegalLinksLine::linkRects(const Link &link) const
{
    QList<QRectF> rects;
    if (!m_layout)
        return rects;
    const int end = link.start + link.length;
    for (int i = 0; i < m_layout->lineCount(); ++i) {
        const QTextLine line = m_layout->lineAt(i);
        const int from = std::max(link.start, line.textStart());
        const int to = std::min(end, line.textStart() + line.textLength());
        if (from >= to)
            continue;
        const qreal x1 = line.cursorToX(from);
        const qreal x2 = line.cursorToX(to);
        // Takes back the centring offset from layOut(), so the rectangle fills the full line slot.
        const qreal top = line.y() - (kLineStyle.linePixels() - line.height()) / 2;
        rects.append(QRectF(std::min(x1, x2), top, std::abs(x2 - x1), kLineStyle.linePixels()));
    }
    return rects;
}

void LegalLinksLine::placeTargets()
{
    for (const Link &link : m_links) {
        if (!link.target)
            continue;
        const QList<QRectF> rects = linkRects(link);
        // A target covers only the link's first piece; clicks on a later piece reach the line
        // itself. toAlignedRect rounds outwards, so no part of the words is cut off.
        if (!rects.isEmpty())
            link.target->setGeometry(rects.first().toAlignedRect());
    }
}

std::optional<ProductPage> LegalLinksLine::linkAt(QPoint pos) const
{
    for (const Link &link : m_links)
        for (const QRectF &rect : linkRects(link))
            if (rect.contains(pos))
                return link.page;
    return std::nullopt;
}

void LegalLinksLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_layout->draw(&painter, QPointF(0, 0));
}

void LegalLinksLine::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void LegalLinksLine::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Comes before relayout(), which then places the new targets by the final layout.
    ensureTargets();
    // The theme in force where the line now stands.
    relayout();
}

void LegalLinksLine::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        relayout();
}

// A press begun on a target is also released there, so one click does not open the page twice.
void LegalLinksLine::mouseReleaseEvent(QMouseEvent *event)
{
    // The second half of a link broken over two lines.
    if (event->button() == Qt::LeftButton)
        if (const std::optional<ProductPage> page = linkAt(event->position().toPoint()))
            openLink(*page);
}

void LegalLinksLine::mouseMoveEvent(QMouseEvent *event)
{
    // Over a target the child's own cursor applies; this serves the rest of the line.
    setCursor(linkAt(event->position().toPoint()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

} // namespace settings
