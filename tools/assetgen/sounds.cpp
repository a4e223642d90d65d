#include "tools/assetgen/assetgen.h"

#include <cstdio>

bool WriteSounds(const std::string&)
{
    std::fprintf(stderr, "WriteSounds: not written yet\n");
    return false;
}
