// The wrapping row layout: where items land for a width, and the height it asks for.

#include "app/components/structure/ui/flow_layout.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Checks the flow layout against positions and heights that can be worked out by hand. A FlowStage
// adds one box per given width, each 20 px high by its size hint, to a layout with 8 px between
// items and 6 px between rows. The tests then ask the layout for a size or set its geometry
// directly, and read back where the boxes landed.
class FixedBox final : public QWidget {
public:
    explicit FixedBox(QSize size) : m_size(size) {}
    QSize sizeHint() const override { return m_size; }

private:
    QSize m_size;
};

struct FlowStage {
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    structure::FlowLayout *flow = new structure::FlowLayout(host.get(), 8, 6);
    std::vector<QWidget *> boxes;

    explicit FlowStage(const std::vector<int> &widths)
    {
        for (const int w : widths) {
            auto *box = new FixedBox(QSize(w, 20));
            flow->addWidget(box);
            boxes.push_back(box);
        }
    }
};

TEST(FlowLayout, WrapsWhenTheRowIsFull)
{
    struct Case {
        const char *name;
        int width;
        std::vector<QPoint> positions;
        int height;
    };
    // Three items of 40, 50 and 30 px with 8 px between them (136 px on one row).
    const Case cases[] = {
        {"all on one row", 136, {{0, 0}, {48, 0}, {106, 0}}, 20},
        {"one pixel short: the last wraps", 135, {{0, 0}, {48, 0}, {0, 26}}, 46},
        {"the second wraps, the third joins it", 90, {{0, 0}, {0, 26}, {58, 26}}, 46},
        {"narrower than one item: it still gets its row", 20, {{0, 0}, {0, 26}, {0, 52}}, 72},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FlowStage stage({40, 50, 30});
        // Height is the rows plus the gaps between them: three rows give 3 * 20 + 2 * 6 = 72. At
        // width 90 the last two items share a row, as 50 + 8 + 30 = 88 fits.
        EXPECT_EQ(stage.flow->heightForWidth(c.width), c.height);
        stage.flow->setGeometry(QRect(0, 0, c.width, c.height));
        for (std::size_t i = 0; i < c.positions.size(); ++i)
            EXPECT_EQ(stage.boxes[i]->geometry().topLeft(), c.positions[i]) << "item " << i;
    }
}

TEST(FlowLayout, HiddenItemsTakeNoPlace)
{
    FlowStage stage({40, 50, 30});
    // Hidden explicitly before the host is shown, so showing the host leaves this box hidden.
    stage.boxes[1]->hide();
    stage.host->show();
    EXPECT_EQ(stage.flow->sizeHint().width(), 40 + 8 + 30);
    stage.flow->setGeometry(QRect(0, 0, 100, 20));
    // The third box starts at 40 + 8 = 48: the hidden one takes neither its width nor a second
    // gap.
    EXPECT_EQ(stage.boxes[2]->geometry().topLeft(), QPoint(48, 0));
}

} // namespace
