// Text from a data file or a setting, made safe to print inside a console line: every byte outside
// printable ASCII (control bytes, NUL, DEL, and the bytes of non-ASCII characters such as a byte-order
// mark) is shown as \xNN, and a backslash as \\, so such text can neither drive the terminal, cut the
// line short, nor hide in it. Header-only so that every module and the tools can use it.
#pragma once

#include <string>

/// bytes with everything but printable ASCII escaped as \xNN (two hex digits) and '\' as "\\".
inline std::string QXSysPrintable(const std::string& bytes)
{
    static const char kHex[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(bytes.size());
    for (char c : bytes)
    {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u == '\\')
            shown += "\\\\";
        else if (u >= 0x20 && u < 0x7F)
            shown.push_back(c);
        else
        {
            shown += "\\x";
            shown.push_back(kHex[u >> 4]);
            shown.push_back(kHex[u & 15]);
        }
    }
    return shown;
}

/// Whether text starts with the UTF-8 byte-order mark (EF BB BF), which some editors put first.
inline bool QXSysStartsWithByteOrderMark(const std::string& text)
{
    return text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0;
}
