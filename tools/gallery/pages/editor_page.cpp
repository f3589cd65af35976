// Editor overlays: the slash menu's panel (filtered groups with a highlight, and nothing
// matching) and code block frames (editing with a language, read-only, copied).

#include "tools/gallery/pages/pages.h"

#include "app/components/editor_overlays/ui/code_block_frame.h"
#include "app/components/editor_overlays/ui/slash_menu_panel.h"
#include "app/components/theme/ui/text_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace gallery {
namespace {

using editor_overlays::CodeBlockFrame;
using editor_overlays::SlashMenuGroup;
using editor_overlays::SlashMenuItem;

QList<SlashMenuGroup> slashGroups()
{
    // The name fills the first two fields of the item, and the keywords stay empty unless given.
    // The texts are read as Latin-1, so they should keep to characters of that set.
    const auto item = [](const char *name, char32_t icon, const char *hint, QStringList keywords = {}) {
        return SlashMenuItem{QString::fromLatin1(name), QString::fromLatin1(name), std::move(keywords), icon,
                             QString::fromLatin1(hint)};
    };
    // The query "li" used for the second panel occurs in the names of the two list items and in no
    // other name or keyword here. New entries should keep that in mind, or the panel will no
    // longer show a narrowed list.
    return {
        {QStringLiteral("Basic blocks"),
         {item("Text", 0xF230, "Plain paragraph"), item("Heading 1", 0xE364, "Big section title", {QStringLiteral("title")}),
          item("Heading 2", 0xE364, "Medium title")}},
        {QStringLiteral("Lists"),
         {item("Bulleted list", 0xF028A, "Simple list", {QStringLiteral("ul")}),
          item("To-do list", 0xE157, "Track tasks", {QStringLiteral("check")})}},
        {QStringLiteral("Media"), {item("Code block", 0xE86F, "Code with copy"), item("Quote", 0xF0A9, "Set apart")}},
    };
}

QWidget *codeArea(const QString &code)
{
    auto *label = new QLabel(code);
    // The font comes from the frame's class, so the sample code uses the typeface meant for code
    // blocks.
    label->setFont(CodeBlockFrame::codeFont());
    // The text can be selected with the mouse but not changed, and that holds for the editing
    // sample too, as the area is a plain label.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

Page editorPage()
{
    return {QStringLiteral("editor"), QStringLiteral("Editor overlays"), [](PageContext &context) -> QWidget * {
                auto *page = new QWidget;
                auto *layout = new QVBoxLayout(page);
                // A copy and not a reference, because the run and copy handlers are called long
                // after this function has returned.
                auto log = context.log;
                const auto runner = [log](const SlashMenuItem &item) { log(QStringLiteral("run ") + item.name); };

                auto *panels = new QWidget;
                auto *panelRow = new QHBoxLayout(panels);
                panelRow->setContentsMargins(0, 0, 0, 0);
                // An empty query leaves all groups in, and the number after it sets the highlight.
                // The three panels share the same groups, the same text for no matches and the
                // same runner, and differ only in query and highlight.
                panelRow->addWidget(new editor_overlays::SlashMenuPanel({slashGroups(), {}, 2, QStringLiteral("No blocks match"), runner}),
                                    0, Qt::AlignTop);
                panelRow->addWidget(new editor_overlays::SlashMenuPanel({slashGroups(), QStringLiteral("li"), 1,
                                                                         QStringLiteral("No blocks match"), runner}),
                                    0, Qt::AlignTop);
                // The query occurs in no name, keyword or hint of the groups, so this panel is
                // left with its message for no matches.
                panelRow->addWidget(new editor_overlays::SlashMenuPanel({slashGroups(), QStringLiteral("zzz"), 0,
                                                                         QStringLiteral("No blocks match"), runner}),
                                    0, Qt::AlignTop);
                panelRow->addStretch(1);
                layout->addWidget(section(QStringLiteral("Slash menu: all, \"li\", nothing matching"), panels));

                auto *frames = new QWidget;
                auto *frameColumn = new QVBoxLayout(frames);
                frameColumn->setContentsMargins(0, 0, 0, 0);
                frameColumn->setSpacing(12);
                // Each sample joins the frame's inputs with an optional label and the code. Of the
                // two flags in the inputs, the first sample sets only the first, the second sample
                // neither and the third only the second, in the order named by the section title.
                const struct {
                    CodeBlockFrame::Inputs inputs;
                    const char *label;
                    const char *code;
                } samples[] = {
                    {{QStringLiteral("cpp"), QStringLiteral("main.cpp"), true, false}, "main.cpp",
                     "int main() {\n    return 0;\n}"},
                    {{QString(), QString(), false, false}, nullptr, "SELECT * FROM tasks;"},
                    {{QStringLiteral("sh"), QString(), false, true}, nullptr, "cmake --build build"},
                };
                for (const auto &sample : samples) {
                    auto *frame = new CodeBlockFrame(sample.inputs);
                    frame->setMaximumWidth(560);
                    // A null label means that the frame gets no label field at all, which is
                    // different from an empty one. Only the first sample has a label.
                    if (sample.label)
                        frame->setLabelField(new theme::TextLabel(QString::fromLatin1(sample.label),
                                                                  theme::TextStyle{12, 500, 0, 1.3, {}}));
                    frame->setCodeArea(codeArea(QString::fromLatin1(sample.code)));
                    // The handler needs a string of its own, since sample refers to an array that
                    // is gone by the time Copy is pressed.
                    const QString code = QString::fromLatin1(sample.code);
                    // Only the first line of the code is logged, to keep the entry on one line.
                    // For the first sample that is "int main() {".
                    frame->setOnCopy([log, code] { log(QStringLiteral("copy code: ") + code.section(QLatin1Char('\n'), 0, 0)); });
                    frameColumn->addWidget(frame);
                }
                layout->addWidget(section(QStringLiteral("Code blocks: editing, read-only without header, copied"), frames));
                // The stretch takes up the spare height, so the two sections stay together at the
                // top.
                layout->addStretch(1);
                return page;
            }};
}

} // namespace gallery
