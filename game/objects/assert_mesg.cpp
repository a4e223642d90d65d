/*
 * Prints the failed check to standard output, then exits through std::exit, which flushes that
 * text but skips destructors of the caller's locals.
 */
#include "game/objects/assert_mesg.h"

#include <cstdio>
#include <cstdlib>

void QXAssertReport(const char* expr, int line, const char* func, const char* file, const char* mesg)
{
    std::printf("QX_ASSERT_MESG: %s\nLine: %d\nFunc: %s\nFile: %s\n", expr, line, func, file);
    std::printf("%s", mesg);
    std::printf("\n");
    std::exit(1);
}
