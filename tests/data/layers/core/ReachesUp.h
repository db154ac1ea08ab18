#pragma once
// A core header that reaches up to the world: the layer check must refuse it.
#include "platform/world/World.h"
