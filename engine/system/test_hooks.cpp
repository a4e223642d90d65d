#include "engine/system/test_hooks.h"

void QXTestHookBeforeSwap()
{
}
