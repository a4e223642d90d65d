#include "tools/assetgen/assetgen.h"

#include <cstdio>

bool WriteSprites(const std::string&, const std::string&)
{
    std::fprintf(stderr, "WriteSprites: not written yet\n");
    return false;
}
