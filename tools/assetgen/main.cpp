// gloamfell_assetgen [--sprites|--sounds] [DATA_DIR [SHEET_DIR]]
// Rewrites the game's pictures and sounds. DATA_DIR defaults to "Data"; SHEET_DIR, where the contact
// sheet goes, defaults to "build/contact" and is never inside Data.
#include "tools/assetgen/assetgen.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    bool sprites = true;
    bool sounds = true;
    int arg = 1;
    if (arg < argc && std::strcmp(argv[arg], "--sprites") == 0)
    {
        sounds = false;
        ++arg;
    }
    else if (arg < argc && std::strcmp(argv[arg], "--sounds") == 0)
    {
        sprites = false;
        ++arg;
    }
    const std::string dataDir = arg < argc ? argv[arg++] : "Data";
    const std::string sheetDir = arg < argc ? argv[arg++] : "build/contact";

    bool ok = true;
    if (sprites)
        ok = WriteSprites(dataDir, sheetDir) && ok;
    if (sounds)
        ok = WriteSounds(dataDir) && ok;
    if (!ok)
        std::fprintf(stderr, "gloamfell_assetgen: some files could not be written\n");
    return ok ? 0 : 1;
}
