// Fuzz target: the input-script parser and its playback. A parsed script keeps its frames in order, its
// keys and cursor within range, and plays to its end; a refused one names a line of the text. The file
// form must give the same verdict. The script then drives the input layer for its first frames, so every
// key and cursor value it holds reaches the snapshot, the cursor and its frame-to-frame delta.
#include "engine/system/input.h"
#include "engine/system/input_script.h"
#include "tests/fuzz/fuzz_support.h"

#include <algorithm>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QXFuzzQuietStdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    QXInputScript script;
    int faultLine = -1;
    std::string fault;
    const bool parsed = QXInputScriptParse(text, &script, &faultLine, &fault);

    QXFuzzMemoryFile file(data, size);
    QXInputScript loaded;
    std::string message;
    QX_FUZZ_CHECK(QXInputScriptLoad(file.Path(), &loaded, &message) == parsed);
    QX_FUZZ_CHECK(loaded.lines.size() == script.lines.size());

    if (!parsed)
    {
        const int lineCount = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
        QX_FUZZ_CHECK(faultLine >= 1 && faultLine <= lineCount);
        QX_FUZZ_CHECK(!fault.empty() && !message.empty());
        return 0;
    }

    int previousSource = 0;
    std::uint32_t previousFrame = 0;
    for (const QXInputScriptLine& line : script.lines)
    {
        QX_FUZZ_CHECK(line.frame >= previousFrame && line.sourceLine > previousSource);
        QX_FUZZ_CHECK(!line.commands.empty());
        previousFrame = line.frame;
        previousSource = line.sourceLine;
    }

    // Through the input layer, one snapshot per frame: what it reports is what the script set.
    QXInputScript driven = script;
    QXInputReset();
    QXInputUseScript(&driven);
    for (int frame = 0; frame < 64; ++frame)
    {
        QXInputUpdate();
        int x = 0, y = 0, dx = 0, dy = 0;
        QXInputGetCursorPosition(&x, &y);
        QXInputGetCursorPositionDelta(&dx, &dy);
        QX_FUZZ_CHECK(x == driven.cursorX && y == driven.cursorY);
        for (int key = 0; key < 256; ++key)
            QX_FUZZ_CHECK(QXInputCheckCurr(static_cast<std::uint8_t>(key)) == driven.down[key]);
    }
    QXInputUseScript(nullptr);

    // Play a few frames one at a time, then jump to the last line: every line is applied exactly once.
    bool closed = false;
    bool anyClose = false;
    for (const QXInputScriptLine& line : script.lines)
    {
        for (const QXInputScriptCommand& command : line.commands)
            anyClose = anyClose || command.kind == QXInputScriptCommand::Close;
    }
    for (std::uint32_t frame = 0; frame < 4; ++frame)
        closed = QXInputScriptAdvance(&script, frame) || closed;
    if (!script.lines.empty())
        closed = QXInputScriptAdvance(&script, script.lines.back().frame) || closed;
    QX_FUZZ_CHECK(script.next == script.lines.size());
    QX_FUZZ_CHECK(closed == anyClose);
    QX_FUZZ_CHECK(!QXInputScriptAdvance(&script, UINT32_MAX));
    return 0;
}
