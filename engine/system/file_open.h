// Opening data files for reading. Only a regular file is opened: a named pipe, a device or a directory in
// place of a level file, a picture, a sound or an input script is refused at once, in words that say what
// it is, instead of blocking the game on the pipe or reading the directory as an empty file. A failed open
// says why (not found, permission denied, a loop of symbolic links, ...). Paths are host paths (see
// path.h). Header-only, over the C library and POSIX stat, so that every engine module and the tools can
// use it without linking more.
#pragma once

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

/// Words for what a file that is not a regular file is: "a directory", "a named pipe", ...
inline const char* QXSysFileKindWords(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a directory";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

/// Words for why a path could not be opened, from an errno value: "not found", "permission denied",
/// "a loop of symbolic links", ...; the C library's text for anything rarer.
inline std::string QXSysOpenErrorWords(int error)
{
    switch (error)
    {
    case ENOENT:
        return "not found";
    case EACCES:
    case EPERM:
        return "permission denied";
    case ELOOP:
        return "a loop of symbolic links";
    case ENOTDIR:
        return "a folder on its path is not a directory";
    case ENAMETOOLONG:
        return "the name is too long";
    default:
        return std::strerror(error);
    }
}

/// Opens the file at hostPath for reading in binary mode when it is a regular file (symbolic links
/// followed). Returns the open file, which the caller closes with fclose; otherwise null with *why set to
/// what stood in the way ("not found", "a directory", "a named pipe", "permission denied", ...).
inline std::FILE* QXSysOpenRegularFile(const char* hostPath, std::string* why)
{
    struct stat info;
    if (!hostPath || !*hostPath)
    {
        *why = "no file named";
        return nullptr;
    }
    // Checked before the open: opening a named pipe for reading waits for a writer.
    if (stat(hostPath, &info) != 0)
    {
        *why = QXSysOpenErrorWords(errno);
        return nullptr;
    }
    if (!S_ISREG(info.st_mode))
    {
        *why = QXSysFileKindWords(info.st_mode);
        return nullptr;
    }
    std::FILE* file = std::fopen(hostPath, "rb");
    if (!file)
    {
        *why = QXSysOpenErrorWords(errno);
        return nullptr;
    }
    // The path may have been replaced between the two looks; what was opened is what counts.
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode))
    {
        *why = QXSysFileKindWords(info.st_mode);
        std::fclose(file);
        return nullptr;
    }
    return file;
}

/// Reads the whole regular file at hostPath into *bytes. False with *why set when it cannot be opened (as
/// QXSysOpenRegularFile), cannot be read, or holds more than maxBytes ("larger than N bytes").
inline bool QXSysReadRegularFile(const char* hostPath, std::size_t maxBytes, std::string* bytes,
                                 std::string* why)
{
    bytes->clear();
    std::FILE* file = QXSysOpenRegularFile(hostPath, why);
    if (!file)
        return false;
    char chunk[16384];
    bool ok = true;
    for (;;)
    {
        const std::size_t n = std::fread(chunk, 1, sizeof chunk, file);
        if (bytes->size() + n > maxBytes)
        {
            *why = "larger than " + std::to_string(maxBytes) + " bytes";
            ok = false;
            break;
        }
        bytes->append(chunk, n);
        if (n < sizeof chunk)
        {
            if (std::ferror(file))
            {
                *why = std::string("cannot be read: ") + std::strerror(errno);
                ok = false;
            }
            break;
        }
    }
    std::fclose(file);
    if (!ok)
        bytes->clear();
    return ok;
}
