/*
 * Picks the input probe at run time: the X11 one if DISPLAY is set and the probe reports itself
 * valid, otherwise the always-active one.
 */
#include "InputProbe.h"

#include "X11InputProbe.h"

#include <cstdio>

std::unique_ptr<InputProbe> CreateInputProbe()
{
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        auto probe = std::make_unique<X11InputProbe>();
        if (probe->isValid())
            return probe;
    }
    std::fputs("kelvara: idle detection is unavailable without an X11 display; "
               "every moment counts as activity\n",
               stderr);
    return std::make_unique<AlwaysActiveProbe>();
}
