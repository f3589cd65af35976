// The block editor over a sample note: every kind of block, a table, then the compact editor of a
// task's description and a read-only copy.

#include "tools/gallery/pages/pages.h"

#include "app/features/editor/state/unified_editor_controller.h"
#include "app/features/editor/ui/block_editor_view.h"

#include <QVBoxLayout>

namespace gallery {
namespace {

using toolkit::json::Json;

// Builds a block whose text is one unformatted run. The data argument is taken by value, so a
// caller can pass extra keys such as {"level", 1} and the delta is added beside them. With no
// third argument the delta is the only key. A "delta" key passed in data would be replaced.
Json textBlock(const char *type, const char *text, Json data = Json::object())
{
    // The delta is a list even for a single run, so "Passport" is stored as [{"insert":
    // "Passport"}].
    data["delta"] = Json::array({Json{{"insert", text}}});
    return Json{{"type", type}, {"data", data}};
}

} // namespace

// Sits outside the anonymous namespace, unlike its helpers, so it has external linkage and other
// gallery sources can use the same note.
QString blockEditorSampleNote()
{
    // The cells form one flat list in row order, and each carries its own position in data. Cell
    // text is found at row * 2 + col, so row 1, column 1 takes texts[3], which is "42". The loop
    // bounds, the six texts and the rowsLen and colsLen of the table block below have to change
    // together.
    Json cells = Json::array();
    const char *texts[] = {"Item", "Cost", "Train", "42", "Hotel", "180"};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 2; ++col)
            cells.push_back(Json{{"type", "table/cell"},
                                 {"data", Json{{"rowPosition", row}, {"colPosition", col}}},
                                 {"children", Json::array({textBlock("paragraph", texts[row * 2 + col])})}});
    // These three runs carry attributes. Joined with plain runs in the next statement they read
    // "Bold, inline code and a link". textBlock can't build that paragraph, as it makes a single
    // run without attributes.
    Json bold = Json{{"insert", "Bold"}, {"attributes", Json{{"bold", true}}}};
    Json code = Json{{"insert", "code"}, {"attributes", Json{{"code", true}}}};
    Json link = Json{{"insert", "a link"}, {"attributes", Json{{"href", "https://example.com"}}}};
    Json marks{{"type", "paragraph"},
               {"data", Json{{"delta", Json::array({bold, Json{{"insert", ", inline "}}, code, Json{{"insert", " and "}}, link})}}}};
    // Blocks appear in list order. In the "Ask" paragraph the bytes EF BF BC are the UTF-8 form of
    // U+FFFC, the object replacement character. The mention, the tag and the priority each occupy
    // that one character of text, while the run's attributes say what it stands for.
    Json children = Json::array({
        textBlock("heading", "Trip to Rome", Json{{"level", 1}}),
        textBlock("paragraph", "Plans for the spring, kept in one place so nothing gets lost on the way."),
        marks,
        textBlock("heading", "Before leaving", Json{{"level", 2}}),
        textBlock("todo_list", "Book the train", Json{{"checked", true}}),
        textBlock("todo_list", "Pack the bags"),
        textBlock("bulleted_list", "Passport"),
        Json{{"type", "paragraph"},
             {"data", Json{{"delta", Json::array({Json{{"insert", "Ask "}},
                                                  Json{{"insert", "\xEF\xBF\xBC"},
                                                       {"attributes", Json{{"mention", Json{{"id", "p1"}, {"type", "person"}, {"name", "Ann"}}}}}},
                                                  Json{{"insert", " about "}},
                                                  Json{{"insert", "\xEF\xBF\xBC"},
                                                       {"attributes", Json{{"tag", Json{{"name", "travel"}}}}}},
                                                  Json{{"insert", " "}},
                                                  Json{{"insert", "\xEF\xBF\xBC"},
                                                       {"attributes", Json{{"priority", Json{{"priority", "high"}}}}}}})}}}},
        textBlock("numbered_list", "Day one: the Forum"),
        textBlock("numbered_list", "Day two: the Vatican"),
        textBlock("quote", "Rome was not built in a day."),
        Json{{"type", "divider"}},
        Json{{"type", "table"}, {"data", Json{{"rowsLen", 3}, {"colsLen", 2}}}, {"children", cells}},
        textBlock("callout", "Museums close on Mondays.", Json{{"icon", "💡"}}),
        textBlock("heading", "Level six, drawn as four", Json{{"level", 6}}),
    });
    // fromStdString decodes UTF-8, so the callout's emoji and the U+FFFC characters come through
    // whole. The blocks hang under a root "page" block inside "document".
    return QString::fromStdString(
        toolkit::json::dump(Json{{"document", Json{{"type", "page"}, {"children", children}}}}));
}

namespace {

// Each call makes a new controller from the sample, so the editors on the page don't share one.
// The view comes back without a parent, so the caller has to place it in a widget tree.
QWidget *editorOf(editor::EditorMode mode, bool readOnly, int height)
{
    auto controller = std::make_shared<editor::UnifiedEditorController>(std::nullopt, blockEditorSampleNote());
    editor::BlockEditorView::Options options;
    options.mode = mode;
    options.readOnly = readOnly;
    options.pagePadding = QMarginsF(24, 16, 24, 16);
    // The controller pointer is moved into the view and is null here afterwards.
    auto *view = new editor::BlockEditorView(std::move(controller), options);
    // This is a lower bound only, so a layout may still make the editor taller.
    view->setMinimumHeight(height);
    return view;
}

} // namespace

Page blockEditorPage()
{
    // The widgets are created when the lambda runs, not when the Page value is returned. The
    // context parameter is unnamed because this page logs nothing.
    return {QStringLiteral("block_editor"), QStringLiteral("Block editor"), [](PageContext &) -> QWidget * {
                auto *page = new QWidget;
                auto *layout = new QVBoxLayout(page);
                layout->addWidget(section(QStringLiteral("A note, every kind of block"),
                                          editorOf(editor::EditorMode::full, false, 520)));
                layout->addWidget(section(QStringLiteral("Compact, as a task's description"),
                                          editorOf(editor::EditorMode::compact, false, 192)));
                layout->addWidget(section(QStringLiteral("Read-only"), editorOf(editor::EditorMode::full, true, 260)));
                return page;
            }};
}

} // namespace gallery
