// Program entry: the whole run lives in the state loop (game/state_loop.h).
#include "engine/system/standard_streams.h"
#include "game/state_loop.h"

int main()
{
    QXSysOpenClosedStandardStreams();
    return RunGloamfell();
}
