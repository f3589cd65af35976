/*
 * Supplies one large stored page and the parser that turns such text into Json for the document
 * tests. A test parses the page afresh for each document it changes, so no case sees another's
 * edits, and compares the result with a dump of the same text. Tests address blocks by position:
 * the heading is [0], the marked paragraph [1], the list with a nested item [2], the divider [6],
 * the contents block [12] and the unknown type [13]. A new block placed before the end shifts
 * those paths, and a change to the paragraph's early runs shifts the text offsets used on it.
 */
#pragma once
// Stored documents the note document tests share.

#include "toolkit/json/json.h"

namespace note_document_test {

// Every block type and inline attribute, nested blocks, a table, page data, and a type, a data key
// and a block key the application does not know, all in the compact stored form.
inline constexpr const char *kEveryBlock =
    R"({"document":{"type":"page","children":[)"
    R"({"type":"heading","data":{"level":2,"delta":[{"insert":"Plan"}]}},)"
    R"({"type":"paragraph","data":{"delta":[{"insert":"plain "},{"insert":"bold","attributes":{"bold":true}},)"
    R"({"insert":"both","attributes":{"bold":true,"italic":true}},{"insert":"under","attributes":{"underline":true}},)"
    R"({"insert":"gone","attributes":{"strikethrough":true}},{"insert":"mono","attributes":{"code":true}},)"
    R"({"insert":"link","attributes":{"href":"https://example.com"}},{"insert":"red","attributes":{"font_color":"0xffff0000","bg_color":"0x3300ff00"}},)"
    R"({"insert":"$","attributes":{"formula":"x^2"}},)"
    R"({"insert":"\ufffc","attributes":{"mention":{"type":"person","id":"p1","name":"Ann","triggerType":"at"}}},)"
    R"({"insert":"\ufffc","attributes":{"tag":{"id":"t1","name":"home","color":"#ff0000"}}},)"
    R"({"insert":"\ufffc","attributes":{"priority":{"priority":"high"}}},)"
    R"({"insert":"odd","attributes":{"sparkle":{"level":3}}}],"textDirection":"rtl","align":"center","bgColor":"0xff00ff00"}},)"
    R"({"type":"bulleted_list","children":[{"type":"bulleted_list","data":{"delta":[{"insert":"inner"}]}}],"data":{"delta":[{"insert":"outer"}]}},)"
    R"({"type":"numbered_list","data":{"number":3,"delta":[{"insert":"third"}]}},)"
    R"({"type":"todo_list","data":{"checked":true,"delta":[{"insert":"done"}]}},)"
    R"({"type":"quote","data":{"delta":[{"insert":"said"}]}},)"
    R"({"type":"divider"},)"
    R"({"type":"image","data":{"url":"https://example.com/a.png","align":"left","width":320,"height":200}},)"
    R"({"type":"table","children":[)"
    R"({"type":"table/cell","children":[{"type":"paragraph","data":{"delta":[{"insert":"a"}]}}],"data":{"colPosition":0,"rowPosition":0}},)"
    R"({"type":"table/cell","children":[{"type":"paragraph","data":{"delta":[{"insert":"c"}]}}],"data":{"colPosition":0,"rowPosition":1}},)"
    R"({"type":"table/cell","children":[{"type":"paragraph","data":{"delta":[{"insert":"b"}]}}],"data":{"colPosition":1,"rowPosition":0}},)"
    R"({"type":"table/cell","children":[{"type":"paragraph","data":{"delta":[]}}],"data":{"colPosition":1,"rowPosition":1}}],)"
    R"("data":{"rowsLen":2,"colsLen":2,"colDefaultWidth":160,"rowDefaultHeight":40,"colMinimumWidth":40,"borderWidth":1}},)"
    R"({"type":"code","data":{"delta":[{"insert":"let x = 1;"}],"language":"js","label":"Example"}},)"
    R"({"type":"callout","data":{"delta":[{"insert":"careful"}],"icon":"\ud83d\udca1","calloutType":"tip"}},)"
    R"({"type":"item_card","data":{"delta":[{"insert":"Ship it"}],"label":"Goal","example":"v1","icon":58826,"color":4294198070}},)"
    R"({"type":"toc"},)"
    R"({"type":"kanban","children":[{"type":"paragraph","data":{"delta":[{"insert":"card"}]}}],"data":{"columns":["todo","done"],"delta":[{"insert":{"embed":1}}]},"collapsed":true})"
    R"(],"data":{"pageWidth":"wide"}}})";

// Dereferences the parse result without a check, so it is meant for literals known to be valid
// JSON. Documents of the wrong shape, such as {"document":[]}, still pass through here; refusing
// them is left to the code under test. Being inline, it can be included by several test files of
// one program without clashing definitions.
inline toolkit::json::Json parseJson(const char *text)
{
    return *toolkit::json::tryParse(QByteArray(text));
}

} // namespace note_document_test
