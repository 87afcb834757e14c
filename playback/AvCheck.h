#pragma once

#include "errors/EX.h"

// FFmpeg reports failures as negative results or null pointers; the engine
// turns each failing call into its own error kind.

// Throws EX{kind, result} when result is negative; returns the result otherwise.
inline int AvCheck(int result, int kind)
{
    if (result < 0)
        throw EX{kind, result, QString()};
    return result;
}

// Throws EX{kind, 0} when the allocation or look-up gave nothing.
template <typename T>
T* AvCheckNotNull(T* pointer, int kind)
{
    if (!pointer)
        throw EX{kind, 0, QString()};
    return pointer;
}
