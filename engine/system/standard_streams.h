// Standard streams at start-up. A program started with standard input, output or error closed (`2>&-`,
// as some launchers and services do) would hand that descriptor to the first file or socket it opens:
// the X connection took descriptor 2, the first console line then went into the X protocol stream and
// the game hung waiting for a reply. Each closed one of descriptors 0 to 2 is opened on /dev/null
// instead, before anything else opens a descriptor. Header-only, over POSIX, so the tools can use it too.
#pragma once

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

/// Opens every closed one of descriptors 0, 1 and 2 on /dev/null (input read-only, the others
/// write-only); the open ones are left as they are. Call first thing in main.
inline void QXSysOpenClosedStandardStreams()
{
    for (int fd = 0; fd <= 2; ++fd)
    {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free descriptor is this one: the ones below it are open by now.
        const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened > fd)
        {
            dup2(opened, fd);
            close(opened);
        }
    }
}
