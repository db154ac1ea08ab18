#pragma once
// The world may use core.
#include "platform/core/Object.h"
