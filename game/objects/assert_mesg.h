// The game's fatal assertion: a fixed report on the console, then the process ends at once with status 1.
// Depends on the C standard library only.
#pragma once

/// Prints "QX_ASSERT_MESG: <expr>", the line, the function and the file, then mesg and a newline, and
/// ends the process with exit status 1.
[[noreturn]] void QXAssertReport(const char* expr, int line, const char* func, const char* file,
                                 const char* mesg);

/// Reports and ends the process when expr is false (null). func is the name the report shows, mesg
/// its message line ("Mesg: Failed to create mesh!!").
#define QX_ASSERT_MESG(expr, func, mesg)                                                                     \
    do                                                                                                       \
    {                                                                                                        \
        if (!(expr))                                                                                         \
            QXAssertReport(#expr, __LINE__, func, __FILE__, mesg);                                           \
    } while (0)
