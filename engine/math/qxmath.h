// Quorvix math library: everything the engine offers for vectors, matrices, scalars and collisions.
// Depends on the headers it includes; include this one rather than the parts.
#pragma once

#include "engine/math/collision.h"
#include "engine/math/matrix3.h"
#include "engine/math/matrix4.h"
#include "engine/math/scalar.h"
#include "engine/math/vector2.h"
