#include "Zor.Placed.h"
