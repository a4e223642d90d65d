// Program entry: the whole run lives in the state loop (game/state_loop.h).
#include "game/state_loop.h"

int main()
{
    return RunGloamfell();
}
