/*
 * Builds and paints the box around a code block, with its header and the code area. Inputs come in
 * through setInputs, which stores them and runs apply; apply pushes them to the chip, the copy
 * button, the header's visibility and the code margins. The box and the chip are drawn by free
 * functions, so code without these widgets can paint the same look.
 */
#include "app/components/editor_overlays/ui/code_block_frame.h"

#include "app/components/editor_overlays/state/code_block_header.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/theme/state/tokens.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_block.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace editor_overlays {
namespace {

constexpr char32_t kCopyGlyph = 0xF66C;
constexpr char32_t kCheckGlyph = 0xF636;
const QColor kOlive(0x7A, 0x85, 0x60);

theme::TextStyle chipStyle(const QColor &color)
{
    return theme::TextStyle{11, 500, 0, 1.3, color};
}

// The language in 11 px medium on the sunken fill, corner radius 4.
class LanguageChip final : public QWidget {
public:
    explicit LanguageChip(QWidget *parent) : QWidget(parent) {}

    void setText(const QString &text)
    {
        m_text = text;
        setAccessibleName(text);
        // The width follows the text, so the layout has to ask for the size hint again.
        updateGeometry();
        update();
    }
    [[nodiscard]] const QString &text() const { return m_text; }

    QSize sizeHint() const override
    {
        return {int(std::ceil(codeLanguageChipWidth(m_text))), 20};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        paintCodeLanguageChip(p, QRectF(rect()), m_text, theme::appColorsOf(this));
    }

private:
    QString m_text;
};

} // namespace

void paintCodeBlockBox(QPainter &p, const QRectF &box, const theme::AppColors &colors)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = colors.backgroundSunken;
    // Scales the theme colour's own alpha instead of setting it: an opaque fill becomes 0.7, one
    // at 0.5 becomes 0.35.
    fill.setAlphaF(fill.alphaF() * 0.7f);
    p.setPen(QPen(colors.border, 1));
    p.setBrush(fill);
    // The half-pixel inset centres the 1 px pen inside the box, so the border is neither cut off
    // nor smeared over two pixels.
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    p.restore();
}

qreal codeLanguageChipWidth(const QString &language)
{
    // Only measured, so the colour is left unset and the width limit is far beyond a language
    // name.
    const theme::TextBlock block(language, chipStyle({}), 1e6, 1, false);
    // Text 30.2 px wide gives 31 + 12 = 43; painting takes the 12 off again and has 31, enough for
    // the text.
    return std::ceil(block.size().width()) + 12;
}

void paintCodeLanguageChip(QPainter &p, const QRectF &chip, const QString &language, const theme::AppColors &colors)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colors.backgroundSunken);
    p.drawRoundedRect(chip, 4, 4);
    const theme::TextBlock block(language, chipStyle(colors.textSubtle), chip.width() - 12, 1, false);
    block.draw(p, QPointF(chip.left() + 6, chip.top() + (chip.height() - block.size().height()) / 2), chip.width() - 12,
               Qt::AlignLeft);
    p.restore();
}

CodeCopyButton::CodeCopyButton(QWidget *parent) : interaction::Pressable(nullptr, parent)
{
    setMinimumTarget(28);
    setCornerRadius(6);
    // Sets the label and tooltip for the first time; the flag itself is already false.
    setCopied(false);
}

void CodeCopyButton::setCopied(bool copied)
{
    m_copied = copied;
    const QString label = copied ? QStringLiteral("Copied") : QStringLiteral("Copy");
    setLabel(label);
    setTooltipText(label);
    update();
}

char32_t CodeCopyButton::glyph() const
{
    return m_copied ? kCheckGlyph : kCopyGlyph;
}

QColor CodeCopyButton::glyphColor() const
{
    return m_copied ? kOlive : theme::appColorsOf(this).textSubtle;
}

void CodeCopyButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintBackground(p);
    const QPixmap image = icons::pixmap(glyph(), 16, glyphColor(), devicePixelRatioF());
    // A 28 px button puts the glyph at 14 - 8 = 6. The target stays 16 px while the source is the
    // whole pixmap, whatever its pixel count at this device ratio.
    p.drawPixmap(QRectF(width() / 2.0 - 8, height() / 2.0 - 8, 16, 16), image, QRectF(image.rect()));
}

// Members are initialised in declaration order, so the header exists before the chip and the
// button that take it as parent.
CodeBlockFrame::CodeBlockFrame(Inputs inputs, QWidget *parent)
    : QWidget(parent), m_inputs(std::move(inputs)), m_header(new QWidget(this)), m_chip(new LanguageChip(m_header)),
      m_copy(new CodeCopyButton(m_header)), m_codeHolder(new QWidget(this)), m_column(new QVBoxLayout(this)),
      m_headerRow(new QHBoxLayout(m_header)), m_codeLayout(new QVBoxLayout(m_codeHolder))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addWidget(m_header);
    m_column->addWidget(m_codeHolder);
    m_codeLayout->setSpacing(0);
    m_headerRow->setContentsMargins(12, 6, 6, 0);
    m_headerRow->setSpacing(0);
    m_headerRow->addStretch(1);
    m_headerRow->addWidget(m_chip, 0, Qt::AlignVCenter);
    m_headerRow->addSpacing(4);
    m_headerRow->addWidget(m_copy, 0, Qt::AlignVCenter);
    apply();
}

void CodeBlockFrame::setInputs(Inputs inputs)
{
    if (inputs == m_inputs)
        return;
    m_inputs = std::move(inputs);
    apply();
}

void CodeBlockFrame::setLabelField(QWidget *field)
{
    delete m_labelField;
    m_labelField = field;
    if (field) {
        // In place of the stretch: the field fills the header's width.
        delete m_headerRow->takeAt(0);
        m_headerRow->insertWidget(0, field, 1);
    }
}

void CodeBlockFrame::setCodeArea(QWidget *area)
{
    // The QPointer is null if the old area was already destroyed elsewhere, which makes this
    // delete do nothing.
    delete m_codeArea;
    m_codeArea = area;
    if (area)
        m_codeLayout->addWidget(area);
    apply();
}

void CodeBlockFrame::setOnCopy(std::function<void()> onCopy)
{
    m_copy->setOnTap(std::move(onCopy));
}

bool CodeBlockFrame::headerShown() const
{
    return codeBlockHeaderShown(m_inputs.editable, m_inputs.label, m_inputs.language);
}

QFont CodeBlockFrame::codeFont()
{
    QFont font(QStringLiteral("monospace"));
    font.setStyleHint(QFont::Monospace);
    // QFont takes whole pixel sizes, so the token's value is rounded.
    font.setPixelSize(qRound(theme::lightTokens().text.code.size));
    // Code keeps its own spacing and weight inside text of another style.
    font.setWeight(QFont::Normal);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    return font;
}

qreal CodeBlockFrame::codeLineHeight()
{
    return 13.5 * 1.6;
}

void CodeBlockFrame::apply()
{
    m_header->setVisible(headerShown());
    // m_chip is held as a plain QWidget because the chip's class is local to this file; the
    // constructor makes it a LanguageChip, so the cast holds.
    static_cast<LanguageChip *>(m_chip)->setText(m_inputs.language);
    m_chip->setVisible(!m_inputs.language.isEmpty());
    m_copy->setCopied(m_inputs.copied);
    // Decided from the inputs, not from the header widget's visibility, which is also false while
    // a parent is hidden.
    m_codeLayout->setContentsMargins(16, headerShown() ? 4 : 16, 16, 16);
    update();
}

void CodeBlockFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintCodeBlockBox(p, QRectF(rect()), theme::appColorsOf(this));
}

} // namespace editor_overlays
