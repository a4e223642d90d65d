// Frame captures and the frame limit, through the real frame bracket.
#include "tests/support/gl_environment.h"

#include "engine/graphics/graphics.h"
#include "engine/system/system.h"
#include "engine/system/test_hooks.h"

#include <GL/glew.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace
{
// Filled by ReadPng with four bytes per pixel and no row padding. At does no range check, so
// callers compare width and height with the expected size first.
struct Picture
{
    int width = 0, height = 0;
    std::vector<unsigned char> rgba; // top row first
    // At width 800, pixel (799, 599) starts at (599 * 800 + 799) * 4 = 1919996, the last four of
    // 1920000 bytes.
    const unsigned char* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Returns false when either the header or the pixels cannot be read; after a pixel failure the
// picture already has its size, so its contents count only on true.
bool ReadPng(const std::string& path, Picture* picture)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    // Set between the two libpng calls: the header read fills in the file's own format, and
    // replacing it makes the second call convert to 8-bit RGBA. PNG_IMAGE_SIZE below depends on it
    // too.
    image.format = PNG_FORMAT_RGBA;
    picture->width = static_cast<int>(image.width);
    picture->height = static_cast<int>(image.height);
    picture->rgba.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, picture->rgba.data(), 0, nullptr) != 0;
}

// Blue everywhere (with partial alpha in the buffer, which the saved picture must not keep), a red 10 by 10
// block in the top-left corner, a green one in the bottom-right.
void PaintCorners()
{
    // Painted with GL calls of its own: a frame's clear still pending comes first, not over the paint.
    QXGfxClearPending();
    glClearColor(0.0f, 0.0f, 1.0f, 0.25f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    // GL counts rows from the bottom, so y 590 to 599 of a 600-row buffer becomes rows 0 to 9 of
    // the saved picture.
    glScissor(0, 590, 10, 10);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(790, 0, 10, 10);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

void ExpectColour(const unsigned char* p, int r, int g, int b)
{
    EXPECT_EQ(p[0], r);
    EXPECT_EQ(p[1], g);
    EXPECT_EQ(p[2], b);
    // Opaque even for the blue area, which was cleared with alpha 0.25.
    EXPECT_EQ(p[3], 255);
}

class TestHooksGlTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        dir_ = ::testing::TempDir() + "qx_capture_test";
        // Each test starts without the folder: the missing-folder test relies on that, and files
        // left by an earlier run could pass for new captures.
        std::filesystem::remove_all(dir_);
    }
    void TearDown() override
    {
        unsetenv("QX_CAPTURE_DIR");
        unsetenv("QX_CAPTURE_FRAMES");
        unsetenv("QX_MAX_FRAMES");
        // Must follow the unsetenv calls, so that the hooks start again without this test's
        // settings.
        QXTestHooksInit();
        // Reaching the frame limit leaves this flag at 0, which would look like a closed window to
        // later tests.
        gQXWindowExists = 1;
        std::filesystem::remove_all(dir_);
    }
    std::string dir_;
};

TEST_F(TestHooksGlTest, CaptureIsTopRowFirstAtTheDrawableSize)
{
    std::filesystem::create_directories(dir_);
    PaintCorners();
    std::string path = dir_ + "/direct.png";
    ASSERT_TRUE(QXTestCaptureBackBuffer(path.c_str()));
    Picture picture;
    ASSERT_TRUE(ReadPng(path, &picture));
    ASSERT_EQ(picture.width, 800);
    ASSERT_EQ(picture.height, 600);
    ExpectColour(picture.At(0, 0), 255, 0, 0);
    ExpectColour(picture.At(9, 9), 255, 0, 0);
    // The red block covers columns 0 to 9, so column 10 is the first blue one; a capture shifted
    // or flipped would fail here or at the corners.
    ExpectColour(picture.At(10, 0), 0, 0, 255);
    ExpectColour(picture.At(799, 599), 0, 255, 0);
    ExpectColour(picture.At(400, 300), 0, 0, 255);
}

TEST_F(TestHooksGlTest, CaptureIntoAMissingFolderFailsWithoutACrash)
{
    std::string path = dir_ + "/no/such/folder/x.png";
    EXPECT_FALSE(QXTestCaptureBackBuffer(path.c_str()));
}

TEST_F(TestHooksGlTest, ListedFramesAreSavedBeforeTheSwapAndTheFrameLimitClosesTheWindow)
{
    setenv("QX_CAPTURE_DIR", dir_.c_str(), 1);
    setenv("QX_CAPTURE_FRAMES", "1,3", 1);
    setenv("QX_MAX_FRAMES", "4", 1);
    QXTestHooksInit();
    gQXWindowExists = 1;
    for (int frame = 0; frame < 4; ++frame)
    {
        SCOPED_TRACE(frame);
        ASSERT_EQ(QXSysDoesWindowExist(), 1);
        QXSysFrameStart();
        EXPECT_EQ(QXTestHookFrame(), frame);
        // Painted inside the bracket, so the capture made by QXSysFrameEnd has these colours to
        // find.
        PaintCorners();
        QXSysFrameEnd();
    }
    // Frames count from 0, so a limit of 4 lets frames 0 to 3 run; the assertion at the top of the
    // loop shows the window stayed open until then.
    EXPECT_EQ(QXSysDoesWindowExist(), 0);
    for (int frame = 0; frame < 4; ++frame)
    {
        char name[32];
        std::snprintf(name, sizeof name, "/frame_%06d.png", frame);
        bool listed = frame == 1 || frame == 3;
        EXPECT_EQ(std::filesystem::exists(dir_ + name), listed) << name;
        if (!listed)
            continue;
        Picture picture;
        ASSERT_TRUE(ReadPng(dir_ + name, &picture)) << name << " does not decode";
        ASSERT_EQ(picture.width, 800) << name;
        ASSERT_EQ(picture.height, 600) << name;
        ExpectColour(picture.At(0, 0), 255, 0, 0);
        ExpectColour(picture.At(799, 599), 0, 255, 0);
    }
}
} // namespace
