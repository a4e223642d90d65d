#include "game/menu/menu_notice.h"

#include "engine/graphics/camera.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/text.h"
#include "engine/system/system.h"

#include <GL/glew.h>

#include <algorithm>
#include <vector>

namespace
{
// Text height and the band's margins in design pixels (world units on the 800 by 600 view); the font is
// made at the window's scale so the line reads the same in a window and full screen.
const int kTextHeight = 15;
const float kRowHeight = 20.0f;
const float kBandPadding = 10.0f;
const float kSideMargin = 20.0f;
const int kMostRows = 3;
// Frames over which the notice fades out at its end.
const int kFadeFrames = 40;

struct Notice
{
    std::string text;
    std::vector<std::string> rows; // the text laid out to the screen's width
    unsigned int font = 0;         // owned from MenuNoticeOpen to MenuNoticeClose
    int framesLeft = 0;
};

Notice& TheNotice()
{
    static Notice notice;
    return notice;
}

// Greedy layout at spaces into rows no wider than width pixels; a word longer than a row stands alone.
std::vector<std::string> Rows(unsigned int font, const std::string& text, float width)
{
    std::vector<std::string> rows;
    std::string row;
    std::size_t at = 0;
    while (at < text.size())
    {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(at, end - at);
        const std::string longer = row.empty() ? word : row + " " + word;
        if (!row.empty() && QXGfxTextWidth(font, longer.c_str()) > width)
        {
            rows.push_back(row);
            row = word;
        }
        else
        {
            row = longer;
        }
        at = end + 1;
    }
    if (!row.empty())
        rows.push_back(row);
    if (rows.size() > kMostRows)
    {
        rows.resize(kMostRows);
        rows.back() += " ...";
    }
    return rows;
}
} // namespace

void MenuNoticePost(const std::string& line)
{
    Notice& n = TheNotice();
    n.text = line;
    n.framesLeft = kMenuNoticeFrames;
}

const std::string& MenuNoticeText()
{
    return TheNotice().text;
}

void MenuNoticeOpen()
{
    Notice& n = TheNotice();
    if (n.text.empty() || n.font != 0)
        return;
    n.font = QXGfxCreateFont("DejaVu Sans", static_cast<int>(kTextHeight * gQXScaleY + 0.5f), 1, 0);
    const float width = (static_cast<float>(QXGetWindowWidth()) - 2.0f * kSideMargin) * gQXScaleX;
    n.rows = Rows(n.font, n.text, width);
}

void MenuNoticeDraw()
{
    Notice& n = TheNotice();
    if (n.font == 0 || n.framesLeft <= 0)
        return;
    const float alpha = std::min(1.0f, static_cast<float>(n.framesLeft) / kFadeFrames);

    float camX = 0.0f, camY = 0.0f;
    QXGfxGetCamPosition(&camX, &camY);
    const float left = QXGfxGetWinMinX(), right = QXGfxGetWinMaxX(), bottom = QXGfxGetWinMinY();
    const float bandTop = bottom + 2.0f * kBandPadding + kRowHeight * static_cast<float>(n.rows.size());

    QXGfxSetRenderMode(1);
    QXGfxSetPosition(0.0f, 0.0f);
    QXGfxSetTransparency(alpha);
    // A dark band with a blood-red edge along its top.
    const unsigned int band = 0xE0080709, edge = 0xFFA3222C;
    QXGfxQuad(left, bottom, 0.0f, band, right, bottom, 0.0f, band, right, bandTop, 0.0f, band, left, bandTop,
              0.0f, band);
    QXGfxQuad(left, bandTop, 0.0f, edge, right, bandTop, 0.0f, edge, right, bandTop + 2.0f, 0.0f, edge, left,
              bandTop + 2.0f, 0.0f, edge);

    // Glyphs are drawn unblended (their alpha is not the text's to set) in colours faded towards the
    // band's black.
    QXGfxSetTransparency(1.0f);
    glDisable(GL_BLEND);
    float baseline = bandTop - kBandPadding - kRowHeight + 5.0f;
    for (const std::string& row : n.rows)
    {
        const float widthUnits = QXGfxTextWidth(n.font, row.c_str()) / gQXScaleX;
        const int x = static_cast<int>(camX - widthUnits / 2.0f);
        // A one-unit shadow under the bone-white text.
        QXGfxPrint(n.font, row.c_str(), x + 1, static_cast<int>(baseline) - 1, 0.0f, 0.0f, 0.0f);
        QXGfxPrint(n.font, row.c_str(), x, static_cast<int>(baseline), 0.91f * alpha, 0.86f * alpha,
                   0.77f * alpha);
        baseline -= kRowHeight;
    }
    glEnable(GL_BLEND);

    if (--n.framesLeft <= 0)
        n.text.clear();
}

void MenuNoticeClose()
{
    Notice& n = TheNotice();
    QXGfxDestroyFont(n.font);
    n.font = 0;
    n.rows.clear();
    n.text.clear();
    n.framesLeft = 0;
}
